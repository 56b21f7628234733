// Packages: component packages and the design environment's palette.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/core/Classes.h"
#include "vcl/core/SysUtils.h"
#include "vcl/core/System.h"
#include "vcl/streaming/Resources.h"

namespace vcl {

/// A package file that cannot be read or is malformed, or a package that
/// cannot be loaded or unloaded; the message names the file or package and
/// the reason.
class EPackageError : public Exception {
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Package information

// Package flags (TPackageInfo::Flags). The loader reads none of them; they
// are kept for tools that show what a package is.
constexpr Cardinal pfNeverBuild = 0x00000001;      ///< Built by hand only, never by a dependant's build.
constexpr Cardinal pfDesignOnly = 0x00000002;      ///< For the design environment only.
constexpr Cardinal pfRunOnly = 0x00000004;         ///< For programs built with run-time packages only.
constexpr Cardinal pfIgnoreDupUnits = 0x00000008;  ///< A unit contained in another package too is allowed.
constexpr Cardinal pfModuleTypeMask = 0xC0000000;  ///< The bits that hold the module type (pf*Module).
constexpr Cardinal pfExeModule = 0x00000000;       ///< Module type: a program.
constexpr Cardinal pfPackageModule = 0x40000000;   ///< Module type: a package.
constexpr Cardinal pfLibraryModule = 0x80000000;   ///< Module type: a plain library.

// Unit flags of a contained unit (TContainedUnit::Flags).
constexpr Byte ufMainUnit = 0x01;      ///< The package's own unit.
constexpr Byte ufPackageUnit = 0x02;   ///< A unit of the package's source.
constexpr Byte ufWeakUnit = 0x04;      ///< A weakly packaged unit, which may also be in other packages.
constexpr Byte ufImplicitUnit = 0x10;  ///< Contained without being named (SysInit).

/// A unit compiled into a package, as its package information lists it.
struct TContainedUnit {
    String Name;     ///< The unit's name (UTF-8).
    Byte Flags = 0;  ///< Its uf* flags.
    /// Equal when name and flags are.
    bool operator==(const TContainedUnit&) const = default;
};

/// A package's PACKAGEINFO resource: what it is, what it needs and what it
/// brings.
///
/// All integers are little-endian u32; names are UTF-8 and end in a zero
/// byte.
/// @code{.unparsed}
///   Flags          package kind and module type (pf* below)
///   RequiresCount  then that many names: the packages it requires
///   ContainsCount  then that many { u8 unit flags (uf* below), name }:
///                  the units compiled into it
///   UnitCount      then that many names: the unit table, every unit the
///                  package uses in initialization order
/// @endcode
///
/// A package that is neither design-only nor run-only serves both the design
/// environment and programs built with run-time packages.
struct TPackageInfo {
    Cardinal Flags = 0;                    ///< Package kind and module type (pf* constants).
    std::vector<String> Requires;          ///< The names of the packages it requires, in the order stored.
    std::vector<TContainedUnit> Contains;  ///< The units compiled into it, in the order stored.
    std::vector<String> Units;             ///< The unit table, in initialization order.
};

/// Reads a PACKAGEINFO resource; EPackageError when it is malformed.
///
/// Malformed: it ends inside a field, a name has no terminating zero, or a
/// count is more than the bytes left could hold (refused before anything is
/// allocated for it). Bytes after the unit table are ignored.
TPackageInfo ParsePackageInfo(const std::vector<Byte>& data);

/// The description: 16-bit characters up to the first zero one, as UTF-8.
/// EPackageError when there is no terminator or a surrogate is unpaired.
///
/// The resource RCDATA DESCRIPTION holds it as UTF-16LE ending in a zero
/// character; bytes after the terminator are ignored.
String ParseDescription(const std::vector<Byte>& data);

// ---------------------------------------------------------------------------
// Version record

/// A four-part version number, as the version record stores it.
struct TVersionNumber {
    /// The first part, most significant.
    Word Major = 0, Minor = 0, Release = 0, Build = 0;
    /** @var Minor
        The second part. */
    /** @var Release
        The third part. */
    /** @var Build
        The fourth part, least significant. */
    /// The four parts with dots between them: "1.0.0.0".
    String ToString() const;
    /// Equal when all four parts are.
    bool operator==(const TVersionNumber&) const = default;
};

/// What a package's version record says.
///
/// The record (resource VERSION 1, named 1 as the platform names it) is the
/// platform's version record: a VS_VERSIONINFO tree. Each node is { u16
/// length of the node with its children, u16 value length, u16 type (0
/// binary, 1 text), key in UTF-16LE ending in a zero character, padding to 4
/// bytes, value, padding to 4 bytes, children }. The root "VS_VERSION_INFO"
/// holds the 52-byte fixed record (signature 0xFEEF04BD, structure version,
/// file version high and low, product version high and low, then flags, OS,
/// type and date) and the child "StringFileInfo", whose one table (named by
/// language and code page, "040904E4") holds the text values such as
/// "FileDescription", "FileVersion" and "ProductVersion"; a text value's
/// length counts 16-bit characters with the terminator.
struct TVersionInfo {
    TVersionNumber FileVersion;     ///< The file version of the fixed record.
    TVersionNumber ProductVersion;  ///< The product version of the fixed record.
    /// The text values of the string table, in the order stored: key and
    /// value, UTF-8. The entries of every table of every "StringFileInfo"
    /// are listed.
    std::vector<std::pair<String, String>> Strings;
    /// The first text value whose key is exactly key (case counts); "" when
    /// absent.
    String Value(const String& key) const;
};

/// Reads a VERSION resource; EPackageError when it is malformed.
///
/// Malformed: a node whose length runs past its parent, a key without a
/// terminator, a value past its node, an unpaired surrogate, a tree nested
/// too deeply, a root other than "VS_VERSION_INFO", or a fixed record that
/// is short or lacks its signature.
TVersionInfo ParseVersionInfo(const std::vector<Byte>& data);

// ---------------------------------------------------------------------------
// Palette bitmaps: device-independent bitmaps as a bitmap resource stores
// them (BITMAPINFOHEADER, colour table, pixels; no file header).

/// What the header of a palette bitmap says.
struct TBitmapInfo {
    Integer Width = 0;         ///< Width in pixels, 1 to 32768.
    Integer Height = 0;        ///< Height in pixels: positive for rows stored bottom-up, negative for top-down.
    Integer BitCount = 0;      ///< Bits per pixel: 1, 4, 8, 16, 24 or 32.
    Cardinal Compression = 0;  ///< The header's compression code (0 for none).
    /// Entries in the colour table: the header's count, or 2 to the power
    /// BitCount when that is 0 and BitCount is at most 8; at most 256.
    Cardinal ColorCount = 0;
};

/// Reads the header of a bitmap resource and checks that its colour table
/// and pixels fit in it; EPackageError otherwise.
///
/// Refused too: a header shorter than 40 bytes, more than one plane, a bit
/// count or size outside TBitmapInfo's ranges. Only an uncompressed
/// bitmap's pixels are checked against the data's size.
TBitmapInfo ParseBitmapResource(const std::vector<Byte>& data);

/// The bitmap as a .bmp file: the 14-byte file header, then the resource.
///
/// The pixels are taken to start right after the header, the colour masks
/// that follow a 40-byte header whose colours they give (BI_BITFIELDS, and
/// BI_ALPHABITFIELDS with a fourth), and the colour table.
/// @throws EPackageError when ParseBitmapResource refuses the data, or the
///   file would pass 4 GB.
std::vector<Byte> BitmapFileFromResource(const std::vector<Byte>& data);

// ---------------------------------------------------------------------------
// Package files, read without loading them

/// Everything a package file says of itself, read without loading it.
///
/// A package is a shared library that carries, besides its code, resources
/// that describe it (vcl/streaming/Resources.h), so that a tool can read what
/// it is, what it needs and what it brings without running any of it:
/// @code{.unparsed}
///   RCDATA DESCRIPTION  the package's description: 16-bit characters
///                       (UTF-16LE) ending in a zero character.
///   RCDATA PACKAGEINFO  the package information (TPackageInfo).
///   VERSION 1           the version record (TVersionInfo).
///   BITMAP <CLASS>      one palette bitmap for each component class the
///                       package registers, named after the class in capitals.
/// @endcode
///
/// The package's name is its file name without the platform's prefix and
/// extension: libCorvanePkg.so is the package CorvanePkg.
struct TPackageFile {
    String FileName;                   ///< The file name as it was given.
    String Name;                       ///< The package's name: libCorvanePkg.so gives CorvanePkg.
    std::vector<TResource> Resources;  ///< Every resource of the file, in the section's order.
    TPackageInfo Info;                 ///< The package information.
    String Description;                ///< The description; empty when the package has none.
    bool HasVersion = false;           ///< True when the package has a version record.
    TVersionInfo Version;              ///< The version record; all zero and empty without one.

    /// The resource of this type and name (both compared without regard to
    /// ASCII case), or nullptr. Valid as long as this object is.
    const TResource* Resource(const String& type, const String& name) const;
};

/// The package name of a file name: the file part without "lib" and ".so".
///
/// A versioned name loses its version too (libCorvanePkg.so.1 gives
/// CorvanePkg); a name without ".so" loses its last extension.
String PackageNameOf(const String& fileName);

/// The resources of a module file: the section "vcl_resources" of an ELF
/// file, read from the file alone. EPackageError when the file cannot be read
/// or is not a well-formed ELF file; an empty list when it has no resources.
///
/// Only 64-bit little-endian files are read, and a resource section of at
/// most 64 MB. The file is opened before it is checked to be a regular file,
/// so a named pipe at fileName blocks the call until a writer opens it.
std::vector<TResource> ReadModuleResources(const String& fileName);

/// Reads everything a package says of itself. EPackageError when the file is
/// not a package (no PACKAGEINFO) or one of its records is malformed.
/// Description and version record are optional.
TPackageFile ReadPackageFile(const String& fileName);

// ---------------------------------------------------------------------------
// Unit tables and entry points

/// One unit of a package's unit table.
struct TPackageUnitEntry {
    const char* Name;          ///< The unit's name, as the package information's unit table has it.
    void (*Initialization)();  ///< Its initialization; null when the unit has none here.
    void (*Finalization)();    ///< Its finalization; null when the unit has none here.
};

/// A package's unit table, as its GetPackageInfoTable entry point returns
/// it.
///
/// Entry points. A package exports, with C linkage:
/// @code{.unparsed}
///   void Initialize()      runs the initialization of every unit in its unit
///                          table, in table order, once;
///   void Finalize()        runs their finalization in reverse order;
///   const TPackageInfoTable* GetPackageInfoTable()   its unit table.
/// @endcode
/// Each contained unit that registers components exports its procedure
/// Register under the toolchain's symbol for a unit procedure, the symbol of
/// `void Unit::Register()` (_ZN10untCorvane8RegisterEv for untCorvane).
struct TPackageInfoTable {
    Integer UnitCount;                  ///< The number of entries in UnitInfo.
    const TPackageUnitEntry* UnitInfo;  ///< The units, in initialization order.
};

/// A package's Initialize or Finalize entry point.
using TPackageInitProc = void (*)();
/// A package's GetPackageInfoTable entry point.
using TGetPackageInfoTableProc = const TPackageInfoTable* (*)();
/// A unit's Register procedure.
using TRegisterProc = void (*)();

/// The symbol of the unit procedure Unit::Proc() with no arguments.
/// ("_ZN10untCorvane8RegisterEv" for untCorvane and Register.) The names
/// are not checked to be identifiers.
String UnitProcSymbol(const String& unitName, const String& procName);

/// What a package's start-up code and entry points are built from: the unit
/// table and how many of its units are initialized.
///
/// Start-up. A package's build carries start-up code (the unit SysInit, the
/// run-time library's start-up unit, contained in every package) that runs
/// when the library is mapped. When the loader maps it, the loader runs
/// Initialize after checking it; when a program built with run-time packages
/// links it, the start-up code initializes the units itself and finalizes
/// them when the program ends.
class TPackageUnits {
public:
    /// Start-up: when the loader is not mapping this package (it was linked
    /// into a program), initializes the units at once.
    ///
    /// units must stay valid as long as this object (a static table). An
    /// exception from a unit's initialization passes on, as Initialize says.
    TPackageUnits(const TPackageUnitEntry* units, Integer count);
    /// At the end of the program: finalizes what is still initialized.
    /// An exception a finalization raises is swallowed.
    ~TPackageUnits();
    /// Not copyable: the object stands for the package's own units.
    TPackageUnits(const TPackageUnits&) = delete;
    /// Not assignable.
    TPackageUnits& operator=(const TPackageUnits&) = delete;

    /// Initializes the units not yet initialized, in table order. When one
    /// raises, the ones before it are finalized in reverse order and the
    /// exception passes on.
    ///
    /// Calling it again once all are initialized does nothing.
    void Initialize();
    /// Finalizes the initialized units in reverse order; every one runs even
    /// when one raises, and the first exception passes on afterwards.
    ///
    /// Afterwards no unit counts as initialized, so Initialize starts over.
    void Finalize();
    /// The unit table, for the package's GetPackageInfoTable. Owned by this
    /// object.
    const TPackageInfoTable* Table() const { return &FTable; }

private:
    TPackageInfoTable FTable;
    Integer FInitialized = 0;
};

/// True while LoadPackage maps a package (its start-up code runs then).
bool PackageLoadInProgress();

// ---------------------------------------------------------------------------
// Loading packages

/// A package the loader loaded: an opaque handle that LoadPackage returns and
/// the other package functions take. Valid until its last UnloadPackage.
class TPackage;

/// Loads a package: reads its package information from the file, refuses it
/// (EPackageError, nothing of it run) when a required package is neither
/// loaded nor found as lib\<name\>.so (or, where only the run-time files are
/// installed, lib\<name\>.so.\<version\>) next to it, loads those it finds first,
/// then maps it and runs its Initialize. Loading a loaded package again
/// counts one more use of it.
///
/// A required package the program itself links is accepted as it is, and
/// the run-time package vcl40 is always there. "Again" means the same file
/// once links are resolved; a package of the same name from another file is
/// refused, as are the run-time package itself, a package that requires
/// itself through others, one whose file cannot be mapped, one that lacks
/// the entry points Initialize, Finalize and GetPackageInfoTable or whose
/// unit table differs from its package information, and one whose
/// Initialize raises (the message then carries the reason). On a refusal
/// the packages loaded for it are unloaded again. The package's code stays
/// mapped after its last unload. Not safe to call from several threads at
/// once.
TPackage* LoadPackage(const String& fileName);
/// Calls Register of each contained unit that has one, in contained order,
/// once per load; what it registers on the palette belongs to the package.
///
/// Nothing for nullptr or a package registered already. When a Register
/// raises, what the package put on the palette is taken off again, the
/// package stays loaded and unregistered, and the exception passes on.
void RegisterPackage(TPackage* package);
/// One use less; at the last, takes the package's classes off the palette,
/// runs Finalize and unloads what it loaded for it.
///
/// A package the program links is not finalized here (the program does
/// that at its end). The classes stay in the class registry. An exception
/// from Finalize passes on after the package and its requirements are
/// released.
/// @throws EPackageError "Cannot unload a package that is not loaded" for
///   nullptr or a package already unloaded.
void UnloadPackage(TPackage* package);

/// What the package's file says of itself; package must be loaded (not
/// nullptr).
const TPackageFile& PackageFile(const TPackage* package);
/// An exported symbol of the package itself; null when it has none.
///
/// Symbols of the libraries the package depends on do not count. nullptr
/// too for a null package.
void* GetPackageProc(const TPackage* package, const String& symbol);
/// The names of the packages present: vcl40 and those loaded.
/// vcl40 comes first, then the others in the order they were loaded.
std::vector<String> LoadedPackageNames();

// ---------------------------------------------------------------------------
// The palette

/// One page of the design environment's palette.
struct TPalettePage {
    String Name;                                  ///< The page's name, as registered.
    std::vector<const TComponentClass*> Classes;  ///< Its classes, in registration order.
};

/// Registers the classes with the class registry and puts them on the page,
/// which is created after the existing pages when it is new.
///
/// Page names compare exactly (case counts). A class whose name is on the
/// palette already (ignoring ASCII case) takes the old entry's place on the
/// old entry's page, not on this one, and belongs to the package
/// registering it. Null classes are skipped; a new page left empty is not
/// made. Called from a package's Register, the entries belong to that
/// package and leave with it. Not safe to call from several threads at once.
void RegisterComponents(const String& page, const std::vector<const TComponentClass*>& classes);

/// The pages in the order they were first registered, each with its classes
/// in registration order. A page whose classes have all left is gone.
std::vector<TPalettePage> Palette();
/// The palette entry of a class by name; null when it is not on the palette.
/// The name is compared without namespace and without regard to ASCII case.
const TComponentClass* FindPaletteClass(const String& className);
/// The class's palette bitmap: the bitmap named after it in capitals in the
/// package that registered it (or in any module, for classes registered by
/// the program); null when there is none.
///
/// The resource stays valid while that package is loaded (or the module
/// registered).
const TResource* PaletteBitmap(const TComponentClass* componentClass);

}  // namespace vcl
