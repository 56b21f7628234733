// vclpkg: the least design environment. It reads a package as the design
// environment sees it, installs it on the palette, drops a component on a
// design form and writes the form, and extracts palette bitmaps.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "vcl/forms/Forms.h"
#include "vcl/packages/Packages.h"
#include "vcl/streaming/FormWriter.h"

namespace {

using namespace vcl;

// Returns 2, so a caller can tell a wrong command line from a command that failed, for which main
// returns 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: vclpkg info PACKAGE             what the package file says of itself\n"
                 "       vclpkg install PACKAGE          load it, register it, list the palette\n"
                 "       vclpkg drop PACKAGE CLASS       drop CLASS on a design form, write the form\n"
                 "       vclpkg bitmap PACKAGE NAME FILE write the bitmap NAME to FILE as a .bmp\n");
    return 2;
}

// The separator goes in front of an item once out holds text, so "rtl" and "vcl" give "rtl, vcl"
// and an empty list gives an empty string.
String Join(const std::vector<String>& items) {
    String out;
    for (const String& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// The order of the tests decides: flags with both bits set read as design-time only, and flags
// with neither read as both kinds.
String Kind(Cardinal flags) {
    if (flags & pfDesignOnly) return "design-time only";
    if (flags & pfRunOnly) return "run-time only";
    return "design-time and run-time";
}

// Gives the parser's error message in place of the size, so one unreadable bitmap does not end
// Info's listing. A DIB with its rows stored top-down has a negative height; -24 is shown as 24.
String BitmapSize(const TResource& r) {
    try {
        const TBitmapInfo info = ParseBitmapResource(r.Data);
        const Integer height = info.Height < 0 ? -info.Height : info.Height;
        return IntToStr(info.Width) + " x " + IntToStr(height) + ", " + IntToStr(info.BitCount) + " bits per pixel";
    } catch (const EPackageError& e) {
        return e.Message();
    }
}

// Works from what ReadPackageFile returns and, unlike Install and Drop, neither loads nor
// registers the package.
int Info(const String& fileName) {
    const TPackageFile pkg = ReadPackageFile(fileName);
    std::printf("Package: %s\n", pkg.Name.c_str());
    std::printf("File: %s\n", pkg.FileName.c_str());
    std::printf("Description: %s\n", pkg.Description.c_str());
    std::printf("Kind: %s\n", Kind(pkg.Info.Flags).c_str());
    std::printf("Requires: %s\n", Join(pkg.Info.Requires).c_str());
    std::vector<String> contains;
    // A unit with both flags set is listed as the main unit, since that flag is tested first.
    for (const TContainedUnit& u : pkg.Info.Contains)
        contains.push_back(u.Name + ((u.Flags & ufMainUnit)       ? " (main unit)"
                                     : (u.Flags & ufImplicitUnit) ? " (implicit)"
                                                                  : ""));
    std::printf("Contains: %s\n", Join(contains).c_str());
    std::printf("Units: %s\n", Join(pkg.Info.Units).c_str());
    if (pkg.HasVersion) {
        std::printf("File version: %s\n", pkg.Version.FileVersion.ToString().c_str());
        std::printf("Product version: %s\n", pkg.Version.ProductVersion.ToString().c_str());
        std::printf("File description: %s\n", pkg.Version.Value("FileDescription").c_str());
    }
    std::printf("Resources:\n");
    for (const TResource& r : pkg.Resources) {
        // The bracket stays open here so that a bitmap's size can follow the byte count; the
        // printf below closes it.
        String line = "  " + r.Type + " " + r.Name + " (" + IntToStr(Int64(r.Data.size())) + " bytes";
        if (r.Type == "BITMAP") line += ", " + BitmapSize(r);
        std::printf("%s)\n", line.c_str());
    }
    return 0;
}

void PrintPalette() {
    for (const TPalettePage& page : Palette()) {
        std::printf("Page %s:\n", page.Name.c_str());
        for (const TComponentClass* c : page.Classes) {
            const TResource* bitmap = PaletteBitmap(c);
            String shown = "no bitmap";
            // A class without a bitmap and one whose bitmap cannot be parsed are reported
            // differently, and neither stops the listing.
            if (bitmap) {
                try {
                    const TBitmapInfo info = ParseBitmapResource(bitmap->Data);
                    shown = "bitmap " + IntToStr(info.Width) + " x " +
                            IntToStr(info.Height < 0 ? -info.Height : info.Height);
                } catch (const EPackageError& e) {
                    shown = "bad bitmap: " + e.Message();
                }
            }
            std::printf("  %s (%s)\n", ClassNameOf(c).c_str(), shown.c_str());
        }
    }
}

// LoadPackage stands outside the try because there is nothing to unload if it throws. From there
// on each path unloads the package once, and its name and the palette are printed while it is
// still loaded.
int Install(const String& fileName) {
    TPackage* pkg = LoadPackage(fileName);
    try {
        RegisterPackage(pkg);
        std::printf("Installed %s: %s\n", PackageFile(pkg).Name.c_str(), PackageFile(pkg).Description.c_str());
        PrintPalette();
    } catch (...) {
        UnloadPackage(pkg);
        throw;
    }
    UnloadPackage(pkg);
    return 0;
}

// The name the designer gives the first component of a class on a form:
// the class name without its T, numbered from 1 past the names taken.
String NewComponentName(const TComponent* form, const String& className) {
    // The size test keeps a class named just "T" from ending up with an empty base.
    const String base =
        className.size() > 1 && (className[0] == 'T' || className[0] == 't') ? className.substr(1) : className;
    // Takes the lowest free number: with Button1 and Button3 on the form, TButton gives Button2.
    for (Integer n = 1;; ++n) {
        const String name = base + IntToStr(n);
        if (!form->FindComponent(name)) return name;
    }
}

// Drops a component of the class on a new form in design state, as the
// designer does at the point (8, 8), and prints what the designer stores.
int Drop(const String& fileName, const String& className) {
    Application->Initialize();
    TPackage* pkg = LoadPackage(fileName);
    // Declared outside the try because it has to outlive both the form and the package; it is
    // printed after the unload.
    String text;
    try {
        RegisterPackage(pkg);
        const TComponentClass* componentClass = FindPaletteClass(className);
        if (!componentClass) throw EPackageError(className + " is not on the palette of " + PackageFile(pkg).Name);
        // Owned inside the try block, so a throw destroys the form during unwinding, before the
        // handler below unloads the package.
        std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetName("Form1");
        // Set before the component exists, so it is in design state from
        // its constructor on.
        form->SetDesigning(true);
        TComponent* dropped = componentClass->Create(form.get());
        dropped->SetName(NewComponentName(form.get(), ClassNameOf(componentClass)));
        // A component that is not a TControl has no parent or bounds to set, and is only named and
        // written.
        if (auto* control = dynamic_cast<TControl*>(dropped)) {
            // A parent the control already has after its creation is kept.
            if (!control->Parent()) control->SetParent(form.get());
            control->SetBounds(8, 8, control->Width(), control->Height());
        }
        text = WriteComponentText(form.get());
    } catch (...) {
        // Unloads on failure too, then passes the exception on for main to report.
        UnloadPackage(pkg);
        throw;
    }
    // The form and what it owns are gone before the package is unloaded.
    UnloadPackage(pkg);
    // fputs rather than printf, since a percent sign in the form's text must not be read as a
    // format.
    std::fputs(text.c_str(), stdout);
    return 0;
}

int Bitmap(const String& fileName, const String& name, const String& outName) {
    const TPackageFile pkg = ReadPackageFile(fileName);
    const TResource* r = pkg.Resource("BITMAP", name);
    if (!r) throw EPackageError(pkg.Name + " has no bitmap " + UpperCase(name));
    // Converted before the output is opened, so a resource that makes this throw leaves an
    // existing file untouched.
    const std::vector<Byte> file = BitmapFileFromResource(r->Data);
    std::ofstream out(outName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing flushes what is still buffered, so the one test below covers a failed open, write or
    // flush.
    out.close();
    if (!out) throw EPackageError("Cannot write " + outName);
    std::printf("Wrote %s (%zu bytes)\n", outName.c_str(), file.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<String> args(argv + 1, argv + argc);
    try {
        // Each command needs its exact number of arguments; "info" without a package falls through
        // to Usage.
        if (args.size() == 2 && args[0] == "info") return Info(args[1]);
        if (args.size() == 2 && args[0] == "install") return Install(args[1]);
        if (args.size() == 3 && args[0] == "drop") return Drop(args[1], args[2]);
        if (args.size() == 4 && args[0] == "bitmap") return Bitmap(args[1], args[2], args[3]);
        return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vclpkg: %s\n", e.what());
        return 1;
    }
}
