// The design environment's palette: pages of component classes, each class
// with the package that registered it.
#include "vcl/packages/Packages.h"

#include <algorithm>

#include "vcl/packages/internal/LoadedPackage.h"

namespace vcl {

namespace {

// The pages and their classes, each class with the package that put it
// there.
struct PaletteEntry {
    const TComponentClass* Class;
    TPackage* Owner;
};
struct PalettePageEntries {
    String Name;
    std::vector<PaletteEntry> Entries;
};
std::vector<PalettePageEntries>& Pages() {
    static std::vector<PalettePageEntries> pages;
    return pages;
}

}  // namespace

namespace palette {

TPackage*& RegisteringPackage() {
    static TPackage* registering = nullptr;
    return registering;
}

void RemoveEntriesOf(TPackage* owner) {
    auto& pages = Pages();
    for (auto& page : pages)
        page.Entries.erase(std::remove_if(page.Entries.begin(), page.Entries.end(),
                                          [owner](const PaletteEntry& e) { return e.Owner == owner; }),
                           page.Entries.end());
    pages.erase(
        std::remove_if(pages.begin(), pages.end(), [](const PalettePageEntries& p) { return p.Entries.empty(); }),
        pages.end());
}

}  // namespace palette

void RegisterComponents(const String& page, const std::vector<const TComponentClass*>& classes) {
    auto& pages = Pages();
    auto target = std::find_if(pages.begin(), pages.end(), [&page](const auto& p) { return p.Name == page; });
    if (target == pages.end()) {
        pages.push_back(PalettePageEntries{page, {}});
        target = pages.end() - 1;
    }
    for (const TComponentClass* c : classes) {
        if (!c) continue;
        RegisterClass(c);
        // A class of the same name registered again takes the old one's
        // place, as it does in the class registry.
        const String name = ClassNameOf(c);
        bool replaced = false;
        for (auto& p : pages)
            for (auto& e : p.Entries)
                if (SameText(ClassNameOf(e.Class), name)) {
                    e = PaletteEntry{c, palette::RegisteringPackage()};
                    replaced = true;
                }
        if (!replaced) target->Entries.push_back(PaletteEntry{c, palette::RegisteringPackage()});
    }
    if (target->Entries.empty()) pages.erase(target);
}

std::vector<TPalettePage> Palette() {
    std::vector<TPalettePage> out;
    for (const auto& p : Pages()) {
        TPalettePage page{p.Name, {}};
        for (const auto& e : p.Entries) page.Classes.push_back(e.Class);
        out.push_back(std::move(page));
    }
    return out;
}

const TComponentClass* FindPaletteClass(const String& className) {
    for (const auto& p : Pages())
        for (const auto& e : p.Entries)
            if (SameText(ClassNameOf(e.Class), className)) return e.Class;
    return nullptr;
}

const TResource* PaletteBitmap(const TComponentClass* componentClass) {
    if (!componentClass) return nullptr;
    const String name = UpperCase(ClassNameOf(componentClass));
    for (const auto& p : Pages())
        for (const auto& e : p.Entries)
            if (e.Class == componentClass)
                return e.Owner ? e.Owner->File.Resource("BITMAP", name) : FindResource("BITMAP", name);
    return nullptr;
}

}  // namespace vcl
