// LoadedPackage: what the loader keeps of a package it loaded, and what
// the loader and the palette share of it: the classes a package's Register
// procedures put on the palette belong to that package, and leave the
// palette when it is unloaded. Internal to vcl/packages/PackageLoader.cpp and
// vcl/packages/Palette.cpp; vcl/packages/Packages.h is the interface.
#pragma once

#include <vector>

#include "vcl/packages/Packages.h"

namespace vcl {

class TPackage {
public:
    TPackageFile File;
    String Path;  // canonical
    void* Handle = nullptr;
    TPackageInitProc InitializeProc = nullptr;
    TPackageInitProc FinalizeProc = nullptr;
    int Uses = 1;
    bool Registered = false;
    // Linked into the program, which initialized it at start and finalizes
    // it at its end.
    bool LinkedByProgram = false;
    std::vector<TPackage*> Required;  // the packages it holds a use of
};

namespace palette {

// The package whose Register procedures are running (null for the program's
// own registrations): what they register belongs to it.
TPackage*& RegisteringPackage();

// Takes the classes that `owner` put on the palette off it again.
void RemoveEntriesOf(TPackage* owner);

}  // namespace palette

}  // namespace vcl
