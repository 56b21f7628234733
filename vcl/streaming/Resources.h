// Resources: named data embedded in a module (the executable or a package),
// as the platform's resource sections carry form descriptions, bitmaps and
// package information.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/core/System.h"

namespace vcl {

/// One named piece of data embedded in a module.
///
/// Each resource is one record in the ELF section "vcl_resources" of its
/// module, so a tool can read them from the file without loading it:
/// "VRSC", u32 type length, type, u32 name length, name, u32 data length,
/// data, zero padding to a multiple of 8 (counted from the section's start).
/// Integers are little-endian. At run time every module registers its
/// section when it is loaded.
struct TResource {
    String Type;  ///< The kind of data: "RCDATA", "BITMAP", "FORM", ...
    String Name;  ///< The name, upper case, as the platform stores names (kept as the record holds it).
    std::vector<std::uint8_t> Data;  ///< The data, copied out of the section.
};

/// Parses the records of one section image; stops at the first malformed
/// record and reports what it could read.
///
/// Zero bytes between records (a linker's padding) are skipped. Nothing is
/// read for a null begin. Every length is checked against end, so any bytes
/// may be given.
std::vector<TResource> ParseResourceSection(const std::uint8_t* begin, const std::uint8_t* end);

/// Called by each module's start-up code with its section's bounds; the
/// module tag names the module (its file name) for lookups by module.
///
/// The records are copied out of the section. A module registered again
/// with the same begin replaces its earlier registration and counts as the
/// most recent. Not safe to call from several threads at once.
void RegisterModuleResources(const std::uint8_t* begin, const std::uint8_t* end, const char* moduleTag);
/// Forgets the resources of the module whose section starts at begin (its
/// shutdown code calls it); nothing when it is not registered.
void UnregisterModuleResources(const std::uint8_t* begin);

/// Finds a resource by type and name (names compare without regard to case)
/// in every registered module, the most recently registered first.
///
/// The type compares without regard to ASCII case too. nullptr when no
/// module has it. The pointer stays valid until its module is unregistered.
const TResource* FindResource(const String& type, const String& name);

/// The resources registered by one module, in the section's order (a copy);
/// empty when no module has this tag. The tag compares exactly.
std::vector<TResource> ModuleResources(const String& moduleTag);

}  // namespace vcl
