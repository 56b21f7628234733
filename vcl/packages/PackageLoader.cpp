// The package loader: unit tables and their start-up, loading and unloading
// packages, and running what they register.
#include "vcl/packages/Packages.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "vcl/packages/internal/LoadedPackage.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Unit tables

String UnitProcSymbol(const String& unitName, const String& procName) {
    // Builds the C++ symbol of a nested function: each name follows its length in bytes, E closes
    // the nesting and v stands for no parameters. Unit "Abc" with "Register" gives
    // _ZN3Abc8RegisterEv.
    return "_ZN" + IntToStr(Int64(unitName.size())) + unitName + IntToStr(Int64(procName.size())) + procName + "Ev";
}

namespace {
// Counted by LoadInProgress objects, whose destructor takes the count back even when an exception
// passes.
int loadsInProgress = 0;

struct LoadInProgress {
    LoadInProgress() { ++loadsInProgress; }
    ~LoadInProgress() { --loadsInProgress; }
};
}  // namespace

bool PackageLoadInProgress() { return loadsInProgress > 0; }

// Under LoadPackage the units are left alone here, because the loader first compares the unit
// table with the package information and only then calls the Initialize entry point.
TPackageUnits::TPackageUnits(const TPackageUnitEntry* units, Integer count) : FTable{count, units} {
    if (!PackageLoadInProgress()) Initialize();
}

TPackageUnits::~TPackageUnits() {
    try {
        // Does nothing when the units were finalized earlier, since FInitialized is then 0.
        // Without the catch, an exception leaving a destructor would end the process.
        Finalize();
    } catch (...) {
        // The program is ending; there is no one left to tell.
    }
}

void TPackageUnits::Initialize() {
    try {
        // FInitialized is both the position in the table and the number of units to undo. It grows
        // only after a unit succeeds: if the second of three raises, it is 1 and just the first is
        // finalized. Units without an initialization are counted too.
        while (FInitialized < FTable.UnitCount) {
            const TPackageUnitEntry& unit = FTable.UnitInfo[FInitialized];
            if (unit.Initialization) unit.Initialization();
            ++FInitialized;
        }
    } catch (...) {
        try {
            Finalize();
        } catch (...) {
            // The initialization error is the one to report.
        }
        throw;
    }
}

void TPackageUnits::Finalize() {
    std::exception_ptr first;
    while (FInitialized > 0) {
        // Counted down before the call, so a finalization that raises is not run a second time.
        --FInitialized;
        const TPackageUnitEntry& unit = FTable.UnitInfo[FInitialized];
        if (!unit.Finalization) continue;
        try {
            unit.Finalization();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// ---------------------------------------------------------------------------
// The loader

namespace {

// The module the loader itself lives in is the run-time package.
const char* const RunTimePackage = "vcl40";

// Owning pointers keep each TPackage at a fixed address, so the handles given to callers survive
// when the vector grows or loses an element. A package appears here only once it is fully loaded.
std::vector<std::unique_ptr<TPackage>>& Packages() {
    static std::vector<std::unique_ptr<TPackage>> packages;
    return packages;
}

// Paths are added after a successful dlopen and not removed on unload, matching the library, which
// stays mapped.
std::set<String>& MappedByLoader() {
    static std::set<String> paths;
    return paths;
}

// Names of the packages being loaded, outermost first, to refuse cycles.
std::vector<String>& LoadStack() {
    static std::vector<String> stack;
    return stack;
}

TPackage* FindLoaded(const String& name) {
    for (const auto& p : Packages())
        if (SameText(p->File.Name, name)) return p.get();
    return nullptr;
}

// Whether the program itself was linked with the package, under its plain
// name or a versioned one (libCorvanePkg.so.1, as installed libraries are
// named where the development files are not).
bool LinkedIntoProcess(const String& name) {
    bool linked = false;
    // The lambda captures nothing so that it can be passed as a C callback; the wanted name and
    // the result travel through data instead.
    const auto visit = [](struct dl_phdr_info* info, size_t, void* data) -> int {
        auto& [wanted, found] = *static_cast<std::pair<const String*, bool*>*>(data);
        // The main program is listed with an empty name, which is skipped. Returning 1 ends the
        // walk at the first match.
        if (info->dlpi_name && *info->dlpi_name && SameText(PackageNameOf(info->dlpi_name), *wanted)) {
            *found = true;
            return 1;
        }
        return 0;
    };
    std::pair<const String*, bool*> data{&name, &linked};
    ::dl_iterate_phdr(visit, &data);
    return linked;
}

// The file of a required package in a folder: lib<name>.so, or where only
// the run-time files are installed, the versioned lib<name>.so.<version>
// (the one with the shortest version, the name the linker records).
String RequiredPackageFile(const String& folder, const String& name) {
    // The folder is put in front as it is, so it must be empty or end in a separator.
    const String plain = folder + "lib" + name + ".so";
    if (FileExists(plain)) return plain;
    String best;
    std::error_code error;
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    // With the error code, a folder that cannot be opened yields no entries, and the result is
    // empty instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const String file = entry.path().filename().string();
        const String stem = "lib" + name + ".so.";
        if (file.size() <= stem.size() || file.compare(0, stem.size(), stem) != 0) continue;
        const String version = file.substr(stem.size());
        // Only digits and dots may follow: libX.so.1.2 passes, libX.so.1.bak does not.
        if (version.find_first_not_of("0123456789.") != String::npos) continue;
        if (!entry.is_regular_file(error) && !entry.is_symlink(error)) continue;
        // All candidates share the same stem, so the shortest file name has the shortest version:
        // .so.1 beats .so.1.0. On a tie the one listed first stays.
        if (best.empty() || file.size() < ExtractFileName(best).size()) best = folder + file;
    }
    return best;
}

String DlError() {
    // dlerror clears the message as it returns it, so it is called once and the result kept.
    const char* e = ::dlerror();
    return e ? e : "unknown error";
}

void* OwnSymbol(void* handle, const String& symbol) {
    ::dlerror();
    void* sym = ::dlsym(handle, symbol.c_str());
    if (!sym) return nullptr;
    // dlsym also searches the libraries the package depends on; only the
    // package's own symbols count.
    struct link_map* own = nullptr;
    struct link_map* found = nullptr;
    Dl_info info{};
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0) return nullptr;
    if (::dladdr1(sym, &info, reinterpret_cast<void**>(&found), RTLD_DL_LINKMAP) == 0) return nullptr;
    // Both pointers name the loaded object, one for the handle and one for the address found. If
    // they differ, the symbol came from a dependency, and a package lacking Finalize, say, would
    // otherwise run that of another.
    return found == own ? sym : nullptr;
}

// Gives back one use of each package, last acquired first. UnloadPackage calls this in turn for a
// package's own requirements, so a whole chain is released.
void Release(std::vector<TPackage*>& required) {
    while (!required.empty()) {
        TPackage* p = required.back();
        required.pop_back();
        try {
            UnloadPackage(p);
        } catch (...) {
            // A requirement's finalization error does not hide the error
            // that made us give the package up.
        }
    }
}

}  // namespace

TPackage* LoadPackage(const String& fileName) {
    char* resolved = ::realpath(fileName.c_str(), nullptr);
    if (!resolved) throw EPackageError("Cannot load package " + fileName + ": " + std::strerror(errno));
    const String path = resolved;
    std::free(resolved);

    // Links are resolved by now, so two names of one file meet here. This path returns before
    // anything is read or initialized again.
    for (const auto& p : Packages()) {
        if (p->Path == path) {
            ++p->Uses;
            return p.get();
        }
    }

    auto pkg = std::make_unique<TPackage>();
    pkg->Path = path;
    // Read from the file without mapping it, so the refusals below happen before any of the
    // package's code can run.
    pkg->File = ReadPackageFile(path);
    const String name = pkg->File.Name;
    auto fail = [&name](const String& why) -> EPackageError {
        return EPackageError("Cannot load package " + name + ": " + why);
    };

    if (SameText(name, RunTimePackage)) throw fail("it is the run-time package, which is always loaded");
    if (TPackage* other = FindLoaded(name)) throw fail("a package of that name is already loaded from " + other->Path);
    // A package being loaded is not yet in Packages(), so FindLoaded cannot see a cycle. If A
    // requires B and B requires A, the second attempt at A finds its name on the stack.
    for (const String& loading : LoadStack())
        if (SameText(loading, name)) throw fail("it requires itself through the packages it requires");

    // Requirements first: nothing of the package runs until all are there.
    LoadStack().push_back(name);
    struct PopStack {
        ~PopStack() { LoadStack().pop_back(); }
    } popStack;
    try {
        // The order of preference is a package already loaded, then a file next to this one, then
        // a library the program links. The last is not put in Required, so it is never released
        // from here.
        for (const String& required : pkg->File.Info.Requires) {
            if (SameText(required, RunTimePackage)) continue;
            if (TPackage* loaded = FindLoaded(required)) {
                ++loaded->Uses;
                pkg->Required.push_back(loaded);
                continue;
            }
            const String candidate = RequiredPackageFile(ExtractFilePath(path), required);
            if (!candidate.empty()) {
                pkg->Required.push_back(LoadPackage(candidate));
                continue;
            }
            if (LinkedIntoProcess(required)) continue;
            throw fail("required package " + required + " was not found");
        }
    } catch (...) {
        // Gives back only the requirements gathered before the failure.
        Release(pkg->Required);
        throw;
    }

    try {
        // Mapped already, and not by an earlier load (which leaves it
        // mapped): the program links it.
        if (void* linked = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
            // Without the look at MappedByLoader, a package loaded a second time would pass for
            // one the program links, and UnloadPackage would skip its Finalize.
            pkg->LinkedByProgram = !MappedByLoader().count(path);
            ::dlclose(linked);
        }
        {
            // Covers just the dlopen, during which the package's TPackageUnits constructor may run
            // and must see PackageLoadInProgress() as true.
            LoadInProgress inProgress;
            // The package stays mapped after its last unload: the class
            // registry and the meta-type system keep pointers into it.
            pkg->Handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        }
        if (!pkg->Handle) throw fail(DlError());
        MappedByLoader().insert(path);
        pkg->InitializeProc = reinterpret_cast<TPackageInitProc>(OwnSymbol(pkg->Handle, "Initialize"));
        pkg->FinalizeProc = reinterpret_cast<TPackageInitProc>(OwnSymbol(pkg->Handle, "Finalize"));
        auto tableProc = reinterpret_cast<TGetPackageInfoTableProc>(OwnSymbol(pkg->Handle, "GetPackageInfoTable"));
        if (!pkg->InitializeProc || !pkg->FinalizeProc || !tableProc)
            throw fail("it does not export Initialize, Finalize and GetPackageInfoTable");
        const TPackageInfoTable* table = tableProc();
        // The counts are compared first, so the loop can index both tables safely; it stops at the
        // first name that differs.
        bool matches = table && table->UnitCount >= 0 && size_t(table->UnitCount) == pkg->File.Info.Units.size();
        for (Integer i = 0; matches && i < table->UnitCount; ++i)
            matches = table->UnitInfo[i].Name && pkg->File.Info.Units[size_t(i)] == table->UnitInfo[i].Name;
        if (!matches) throw fail("its unit table does not match its package information");
        try {
            // For a package already started by the program, an entry point built on TPackageUnits
            // finds every unit initialized and does nothing.
            pkg->InitializeProc();
        } catch (const std::exception& e) {
            throw fail(String("initialization failed: ") + e.what());
        }
    } catch (...) {
        // Handle is null when the mapping itself failed. FinalizeProc is not called, as
        // TPackageUnits::Initialize undoes its own units when one raises.
        if (pkg->Handle) ::dlclose(pkg->Handle);
        Release(pkg->Required);
        throw;
    }
    // Added only now, after its requirements, so a package loaded for another comes before it in
    // the list.
    Packages().push_back(std::move(pkg));
    return Packages().back().get();
}

void RegisterPackage(TPackage* package) {
    if (!package || package->Registered) return;
    TPackage*& registering = palette::RegisteringPackage();
    // The previous value is kept and put back on both ways out, so a registration begun inside
    // another does not lose the outer package.
    TPackage* const outer = registering;
    registering = package;
    try {
        for (const TContainedUnit& unit : package->File.Info.Contains) {
            auto proc =
                reinterpret_cast<TRegisterProc>(OwnSymbol(package->Handle, UnitProcSymbol(unit.Name, "Register")));
            // A contained unit without its own Register is simply passed over.
            if (proc) proc();
        }
    } catch (...) {
        registering = outer;
        palette::RemoveEntriesOf(package);
        throw;
    }
    registering = outer;
    package->Registered = true;
}

void UnloadPackage(TPackage* package) {
    auto& packages = Packages();
    // The pointer is only compared until it is found in the list, so null or an already unloaded
    // package is refused without being read.
    auto it = std::find_if(packages.begin(), packages.end(), [package](const auto& p) { return p.get() == package; });
    if (it == packages.end()) throw EPackageError("Cannot unload a package that is not loaded");
    if (--package->Uses > 0) return;

    // Taken off the list before Finalize runs, so the package can no longer be found as loaded;
    // doomed keeps the object alive until the end.
    std::unique_ptr<TPackage> doomed = std::move(*it);
    packages.erase(it);
    palette::RemoveEntriesOf(package);
    std::exception_ptr error;
    try {
        if (!doomed->LinkedByProgram) doomed->FinalizeProc();
    } catch (...) {
        // Held back so that the handle and the requirements are still released. The requirements
        // go last, since the package's Finalize may still use them.
        error = std::current_exception();
    }
    ::dlclose(doomed->Handle);
    Release(doomed->Required);
    if (error) std::rethrow_exception(error);
}

const TPackageFile& PackageFile(const TPackage* package) { return package->File; }

void* GetPackageProc(const TPackage* package, const String& symbol) {
    return package ? OwnSymbol(package->Handle, symbol) : nullptr;
}

std::vector<String> LoadedPackageNames() {
    // LoadPackage refuses the run-time package, so it is never in Packages() and has to be added
    // here.
    std::vector<String> names{RunTimePackage};
    for (const auto& p : Packages()) names.push_back(p->File.Name);
    return names;
}

}  // namespace vcl
