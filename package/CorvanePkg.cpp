// The package's own unit: its unit table and the entry points the package
// loader calls. The components themselves are the unit untCorvane, compiled
// into this library; its Register puts them on the palette.
#include <iterator>

#include "vcl/packages/Packages.h"

namespace {

// Every unit the package uses, in initialization order, the component unit
// last. The run-time library's and the class library's units are imported
// from vcl40, which initializes them when it is loaded, so they have no work
// here; neither the start-up unit, whose work (registering this module's
// resources) is done when the library is mapped, nor the package's own unit,
// nor the component unit has any.
constexpr vcl::TPackageUnitEntry Units[] = {
    {"System", nullptr, nullptr},     {"SysInit", nullptr, nullptr},  {"Windows", nullptr, nullptr},
    {"SysUtils", nullptr, nullptr},   {"Classes", nullptr, nullptr},  {"Graphics", nullptr, nullptr},
    {"Controls", nullptr, nullptr},   {"ExtCtrls", nullptr, nullptr}, {"Menus", nullptr, nullptr},
    {"StdCtrls", nullptr, nullptr},   {"Buttons", nullptr, nullptr},  {"Dialogs", nullptr, nullptr},
    {"Forms", nullptr, nullptr},      {"IniFiles", nullptr, nullptr}, {"CorvanePkg", nullptr, nullptr},
    {"untCorvane", nullptr, nullptr},
};

vcl::TPackageUnits PackageUnits(Units, static_cast<vcl::Integer>(std::size(Units)));

}  // namespace

extern "C" {

void Initialize() { PackageUnits.Initialize(); }

void Finalize() { PackageUnits.Finalize(); }

const vcl::TPackageInfoTable* GetPackageInfoTable() { return PackageUnits.Table(); }

}  // extern "C"
