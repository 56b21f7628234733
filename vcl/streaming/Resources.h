// Resources: named data embedded in a module (the executable or a package),
// as the platform's resource sections carry form descriptions, bitmaps and
// package information.
//
// Each resource is one record in the ELF section "vcl_resources" of its
// module, so a tool can read them from the file without loading it:
//   "VRSC", u32 type length, type, u32 name length, name, u32 data length,
//   data, zero padding to a multiple of 8. Integers are little-endian.
// At run time every module registers its section when it is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/core/System.h"

namespace vcl {

struct TResource {
    String Type;  // "RCDATA", "BITMAP", "FORM", ...
    String Name;  // upper case, as the platform stores names
    std::vector<std::uint8_t> Data;
};

// Parses the records of one section image; stops at the first malformed
// record and reports what it could read.
std::vector<TResource> ParseResourceSection(const std::uint8_t* begin, const std::uint8_t* end);

// Called by each module's start-up code with its section's bounds; the
// module tag names the module (its file name) for lookups by module.
void RegisterModuleResources(const std::uint8_t* begin, const std::uint8_t* end, const char* moduleTag);
void UnregisterModuleResources(const std::uint8_t* begin);

// Finds a resource by type and name (names compare without regard to case)
// in every registered module, the most recently registered first.
const TResource* FindResource(const String& type, const String& name);

// The resources registered by one module.
std::vector<TResource> ModuleResources(const String& moduleTag);

}  // namespace vcl
