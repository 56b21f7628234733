/*
 * Keeps one process-wide list of modules, each with the resources parsed from its section, and
 * answers lookups from that list. Registering parses the section into owned copies, so lookups
 * never go back to the section's bytes. The section's start address identifies a module when it is
 * replaced or removed; the tag serves only lookups by module.
 */
#include "vcl/streaming/Resources.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "vcl/core/SysUtils.h"

namespace vcl {

namespace {

struct Module {
    const std::uint8_t* begin;
    String tag;
    std::vector<TResource> resources;
};

// Built on the first call, so start-up code of another unit can register before this unit's own
// static data is set up.
std::vector<Module>& Modules() {
    static std::vector<Module> modules;
    return modules;
}

// Joins single bytes, so p needs no alignment and the host's byte order does not matter. On
// failure p and value stay as they were.
bool ReadU32(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
    if (end - p < 4) return false;
    value =
        std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    p += 4;
    return true;
}

bool ReadBytes(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t size, const std::uint8_t*& bytes) {
    // Compared in 64 bits and before p moves, so a large size can neither wrap nor carry p past
    // end. The result points into the section; nothing is copied yet.
    if (std::uint64_t(end - p) < size) return false;
    bytes = p;
    p += size;
    return true;
}

}  // namespace

std::vector<TResource> ParseResourceSection(const std::uint8_t* begin, const std::uint8_t* end) {
    std::vector<TResource> out;
    const std::uint8_t* p = begin;
    while (p && end - p >= 4) {
        // Linkers may pad between the records of different objects.
        if (std::memcmp(p, "VRSC", 4) != 0) {
            if (*p == 0) {
                ++p;
                continue;
            }
            // Any other non-zero byte means the record boundary is lost, so parsing ends with what
            // was read so far.
            break;
        }
        p += 4;
        std::uint32_t typeLen = 0, nameLen = 0, dataLen = 0;
        const std::uint8_t *type = nullptr, *name = nullptr, *data = nullptr;
        if (!ReadU32(p, end, typeLen) || !ReadBytes(p, end, typeLen, type)) break;
        if (!ReadU32(p, end, nameLen) || !ReadBytes(p, end, nameLen, name)) break;
        if (!ReadU32(p, end, dataLen) || !ReadBytes(p, end, dataLen, data)) break;
        TResource r;
        r.Type.assign(reinterpret_cast<const char*>(type), typeLen);
        r.Name.assign(reinterpret_cast<const char*>(name), nameLen);
        r.Data.assign(data, data + dataLen);
        out.push_back(std::move(r));
        const std::uint64_t consumed = std::uint64_t(p - begin);
        // Rounds the offset from begin up to a multiple of 8: a record ending at 45 gives 52 & ~7
        // = 48, and one ending at 48 stays there.
        const std::uint64_t padded = (consumed + 7) & ~std::uint64_t(7);
        if (padded > std::uint64_t(end - begin)) break;
        p = begin + padded;
    }
    return out;
}

void RegisterModuleResources(const std::uint8_t* begin, const std::uint8_t* end, const char* moduleTag) {
    // Removing the old entry first puts the new one at the back, where FindResource looks first.
    UnregisterModuleResources(begin);
    Modules().push_back(Module{begin, moduleTag ? moduleTag : "", ParseResourceSection(begin, end)});
}

void UnregisterModuleResources(const std::uint8_t* begin) {
    auto& modules = Modules();
    modules.erase(std::remove_if(modules.begin(), modules.end(), [begin](const Module& m) { return m.begin == begin; }),
                  modules.end());
}

const TResource* FindResource(const String& type, const String& name) {
    auto& modules = Modules();
    // Modules are searched from newest to oldest, but records within a module in section order, so
    // the first of two equal records wins.
    for (auto m = modules.rbegin(); m != modules.rend(); ++m)
        for (const TResource& r : m->resources)
            if (SameText(r.Type, type) && SameText(r.Name, name)) return &r;
    return nullptr;
}

std::vector<TResource> ModuleResources(const String& moduleTag) {
    // Searches from the oldest registration, unlike FindResource: of two modules with the same
    // tag, the one registered earlier answers.
    for (const Module& m : Modules())
        if (m.tag == moduleTag) return m.resources;
    return {};
}

}  // namespace vcl
