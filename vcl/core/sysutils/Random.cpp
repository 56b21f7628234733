#include "vcl/core/SysUtils.h"

#include <chrono>
#include <cstdint>

namespace vcl {

Cardinal RandSeed = 0;

// Every call steps the generator, also one with an empty range, so that the
// sequence depends only on how often it was called.
Integer Random(Integer range) {
    RandSeed = RandSeed * 0x08088405u + 1u;
    if (range <= 0) return 0;
    return static_cast<Integer>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint64_t>(range)) >> 32);
}

void Randomize() {
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    RandSeed = static_cast<Cardinal>(ticks ^ (ticks >> 32));
}

}  // namespace vcl
