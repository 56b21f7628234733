// Packages: component packages and the design environment's palette.
//
// A package is a shared library that carries, besides its code, resources
// that describe it (vcl/streaming/Resources.h), so that a tool can read what it is,
// what it needs and what it brings without running any of it:
//
//   RCDATA DESCRIPTION  the package's description: 16-bit characters
//                       (UTF-16LE) ending in a zero character.
//   RCDATA PACKAGEINFO  the package information, laid out below.
//   VERSION 1           the version record (named 1, as the platform names
//                       it), laid out below.
//   BITMAP <CLASS>      one palette bitmap for each component class the
//                       package registers, named after the class in capitals.
//
// The package's name is its file name without the platform's prefix and
// extension: libCorvanePkg.so is the package CorvanePkg.
//
// PACKAGEINFO. All integers are little-endian u32; names are UTF-8 and end
// in a zero byte.
//
//   Flags          package kind and module type (pf* below)
//   RequiresCount  then that many names: the packages it requires
//   ContainsCount  then that many { u8 unit flags (uf* below), name }:
//                  the units compiled into it
//   UnitCount      then that many names: the unit table, every unit the
//                  package uses in initialization order
//
// A package that is neither design-only nor run-only serves both the design
// environment and programs built with run-time packages.
//
// VERSION. The platform's version record: a VS_VERSIONINFO tree. Each node
// is { u16 length of the node with its children, u16 value length, u16 type
// (0 binary, 1 text), key in UTF-16LE ending in a zero character, padding to
// 4 bytes, value, padding to 4 bytes, children }. The root "VS_VERSION_INFO"
// holds the 52-byte fixed record (signature 0xFEEF04BD, structure version,
// file version high and low, product version high and low, then flags, OS,
// type and date) and the child "StringFileInfo", whose one table (named by
// language and code page, "040904E4") holds the text values such as
// "FileDescription", "FileVersion" and "ProductVersion"; a text value's
// length counts 16-bit characters with the terminator.
//
// Entry points. A package exports, with C linkage:
//   void Initialize()      runs the initialization of every unit in its unit
//                          table, in table order, once;
//   void Finalize()        runs their finalization in reverse order;
//   const TPackageInfoTable* GetPackageInfoTable()   its unit table.
// Each contained unit that registers components exports its procedure
// Register under the toolchain's symbol for a unit procedure, the symbol of
// `void Unit::Register()` (_ZN10untCorvane8RegisterEv for untCorvane).
//
// Start-up. A package's build carries start-up code (the unit SysInit, the
// run-time library's start-up unit, contained in every package) that runs
// when the library is mapped. When the loader maps it, the loader runs
// Initialize after checking it; when a program built with run-time packages
// links it, the start-up code initializes the units itself and finalizes
// them when the program ends.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/core/Classes.h"
#include "vcl/core/SysUtils.h"
#include "vcl/core/System.h"
#include "vcl/streaming/Resources.h"

namespace vcl {

class EPackageError : public Exception {
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Package information

// Package flags.
constexpr Cardinal pfNeverBuild = 0x00000001;
constexpr Cardinal pfDesignOnly = 0x00000002;
constexpr Cardinal pfRunOnly = 0x00000004;
constexpr Cardinal pfIgnoreDupUnits = 0x00000008;
constexpr Cardinal pfModuleTypeMask = 0xC0000000;
constexpr Cardinal pfExeModule = 0x00000000;
constexpr Cardinal pfPackageModule = 0x40000000;
constexpr Cardinal pfLibraryModule = 0x80000000;

// Unit flags of a contained unit.
constexpr Byte ufMainUnit = 0x01;     // the package's own unit
constexpr Byte ufPackageUnit = 0x02;  // a unit of the package's source
constexpr Byte ufWeakUnit = 0x04;
constexpr Byte ufImplicitUnit = 0x10;  // contained without being named (SysInit)

struct TContainedUnit {
    String Name;
    Byte Flags = 0;
    bool operator==(const TContainedUnit&) const = default;
};

struct TPackageInfo {
    Cardinal Flags = 0;
    std::vector<String> Requires;
    std::vector<TContainedUnit> Contains;
    std::vector<String> Units;  // the unit table, in initialization order
};

// Reads a PACKAGEINFO resource; EPackageError when it is malformed.
TPackageInfo ParsePackageInfo(const std::vector<Byte>& data);

// The description: 16-bit characters up to the first zero one, as UTF-8.
// EPackageError when there is no terminator or a surrogate is unpaired.
String ParseDescription(const std::vector<Byte>& data);

// ---------------------------------------------------------------------------
// Version record

struct TVersionNumber {
    Word Major = 0, Minor = 0, Release = 0, Build = 0;
    String ToString() const;  // "1.0.0.0"
    bool operator==(const TVersionNumber&) const = default;
};

struct TVersionInfo {
    TVersionNumber FileVersion;
    TVersionNumber ProductVersion;
    // The text values of the string table, in the order stored.
    std::vector<std::pair<String, String>> Strings;
    String Value(const String& key) const;  // "" when absent
};

// Reads a VERSION resource; EPackageError when it is malformed.
TVersionInfo ParseVersionInfo(const std::vector<Byte>& data);

// ---------------------------------------------------------------------------
// Palette bitmaps: device-independent bitmaps as a bitmap resource stores
// them (BITMAPINFOHEADER, colour table, pixels; no file header).

struct TBitmapInfo {
    Integer Width = 0;
    Integer Height = 0;  // positive for rows stored bottom-up
    Integer BitCount = 0;
    Cardinal Compression = 0;
    Cardinal ColorCount = 0;  // entries in the colour table
};

// Reads the header of a bitmap resource and checks that its colour table
// and pixels fit in it; EPackageError otherwise.
TBitmapInfo ParseBitmapResource(const std::vector<Byte>& data);

// The bitmap as a .bmp file: the 14-byte file header, then the resource.
std::vector<Byte> BitmapFileFromResource(const std::vector<Byte>& data);

// ---------------------------------------------------------------------------
// Package files, read without loading them

struct TPackageFile {
    String FileName;
    String Name;  // libCorvanePkg.so -> CorvanePkg
    std::vector<TResource> Resources;
    TPackageInfo Info;
    String Description;
    bool HasVersion = false;
    TVersionInfo Version;

    const TResource* Resource(const String& type, const String& name) const;
};

// The package name of a file name: the file part without "lib" and ".so".
String PackageNameOf(const String& fileName);

// The resources of a module file: the section "vcl_resources" of an ELF
// file, read from the file alone. EPackageError when the file cannot be read
// or is not a well-formed ELF file; an empty list when it has no resources.
std::vector<TResource> ReadModuleResources(const String& fileName);

// Reads everything a package says of itself. EPackageError when the file is
// not a package (no PACKAGEINFO) or one of its records is malformed.
TPackageFile ReadPackageFile(const String& fileName);

// ---------------------------------------------------------------------------
// Unit tables and entry points

struct TPackageUnitEntry {
    const char* Name;
    void (*Initialization)();  // null when the unit has none here
    void (*Finalization)();
};

struct TPackageInfoTable {
    Integer UnitCount;
    const TPackageUnitEntry* UnitInfo;
};

using TPackageInitProc = void (*)();
using TGetPackageInfoTableProc = const TPackageInfoTable* (*)();
using TRegisterProc = void (*)();

// The symbol of the unit procedure Unit::Proc() with no arguments.
String UnitProcSymbol(const String& unitName, const String& procName);

// What a package's start-up code and entry points are built from: the unit
// table and how many of its units are initialized.
class TPackageUnits {
public:
    // Start-up: when the loader is not mapping this package (it was linked
    // into a program), initializes the units at once.
    TPackageUnits(const TPackageUnitEntry* units, Integer count);
    // At the end of the program: finalizes what is still initialized.
    ~TPackageUnits();
    TPackageUnits(const TPackageUnits&) = delete;
    TPackageUnits& operator=(const TPackageUnits&) = delete;

    // Initializes the units not yet initialized, in table order. When one
    // raises, the ones before it are finalized in reverse order and the
    // exception passes on.
    void Initialize();
    // Finalizes the initialized units in reverse order; every one runs even
    // when one raises, and the first exception passes on afterwards.
    void Finalize();
    const TPackageInfoTable* Table() const { return &FTable; }

private:
    TPackageInfoTable FTable;
    Integer FInitialized = 0;
};

// True while LoadPackage maps a package.
bool PackageLoadInProgress();

// ---------------------------------------------------------------------------
// Loading packages

class TPackage;

// Loads a package: reads its package information from the file, refuses it
// (EPackageError, nothing of it run) when a required package is neither
// loaded nor found as lib<name>.so (or, where only the run-time files are
// installed, lib<name>.so.<version>) next to it, loads those it finds first,
// then maps it and runs its Initialize. Loading a loaded package again
// counts one more use of it.
TPackage* LoadPackage(const String& fileName);
// Calls Register of each contained unit that has one, in contained order,
// once per load; what it registers on the palette belongs to the package.
void RegisterPackage(TPackage* package);
// One use less; at the last, takes the package's classes off the palette,
// runs Finalize and unloads what it loaded for it.
void UnloadPackage(TPackage* package);

const TPackageFile& PackageFile(const TPackage* package);
// An exported symbol of the package itself; null when it has none.
void* GetPackageProc(const TPackage* package, const String& symbol);
// The names of the packages present: vcl40 and those loaded.
std::vector<String> LoadedPackageNames();

// ---------------------------------------------------------------------------
// The palette

struct TPalettePage {
    String Name;
    std::vector<const TComponentClass*> Classes;
};

// Registers the classes with the class registry and puts them on the page,
// which is created after the existing pages when it is new.
void RegisterComponents(const String& page, const std::vector<const TComponentClass*>& classes);

// The pages in the order they were first registered, each with its classes
// in registration order.
std::vector<TPalettePage> Palette();
// The palette entry of a class by name; null when it is not on the palette.
const TComponentClass* FindPaletteClass(const String& className);
// The class's palette bitmap: the bitmap named after it in capitals in the
// package that registered it (or in any module, for classes registered by
// the program); null when there is none.
const TResource* PaletteBitmap(const TComponentClass* componentClass);

}  // namespace vcl
