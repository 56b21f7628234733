// Format with any format string and one floating-point argument, as a cell
// formats its value with the item's display format. The input is eight
// bytes of the value followed by the format string. A malformed format
// raises EConvertError; anything else escaping, a crash or a sanitizer
// report is a fault.
#include <cstdint>
#include <cstring>

#include "vcl/core/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double value = 0.0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    const vcl::String format(reinterpret_cast<const char*>(data), size);
    try {
        const vcl::String text = vcl::Format(format, {value});
        // The routine promises bounded results whatever the widths say: a
        // conversion takes two bytes of the format at the least and gives at
        // most its width and its precision (each capped at 4096) and the
        // number's own digits.
        const std::size_t conversions = format.size() / 2 + 1;
        if (text.size() > 64 * 1024 + conversions * (2 * 4096 + 512)) __builtin_trap();
    } catch (const vcl::EConvertError&) {
    }
    return 0;
}
