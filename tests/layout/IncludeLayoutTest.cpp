// The include structure of the source tree: vcl's subsystems include
// downward only (core, files, graphics, controls, streaming, forms,
// packages), the components stand on vcl, the Qt face on both, and every
// other folder (programs, tests, tools) on anything. No file comes back to
// itself through its includes, no public header includes an internal one
// (an installed header would not compile without the internals), and the
// library itself uses the subsystem paths, not the flat ones kept for
// programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// File -> the project files it includes, paths relative to the root.
using IncludeGraph = std::map<std::string, std::vector<std::string>>;

// The position in this list is the layer: Rank returns the index, so core is 0 and packages is 6.
// Moving a name changes which includes are allowed, and an eighth entry would share rank 7 with
// the kept flat paths.
const std::vector<std::string> kSubsystems = {"core",      "files", "graphics", "controls",
                                              "streaming", "forms", "packages"};

// rfind with start position 0 can match at the very beginning alone, so the rest of the string is
// not searched.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The flat vcl/X.h paths kept for existing programs.
bool IsKeptPath(const std::string& file) { return StartsWith(file, "vcl/") && file.find('/', 4) == std::string::npos; }

bool IsInternal(const std::string& file) { return file.find("/internal/") != std::string::npos; }

// Higher ranks stand on lower ones.
int Rank(const std::string& file) {
    if (StartsWith(file, "vcl/")) {
        // Has to come before the folder lookup: without a second slash, substr would take
        // "Controls.h" of "vcl/Controls.h" as the folder and the lookup would end at -1. Rank 7
        // lies above the subsystems (0 to 6) and below the components (10).
        if (IsKeptPath(file)) return 7;
        // For "vcl/graphics/internal/CanvasEngine.h" the slash is found at 12, so 8 characters
        // from position 4 give "graphics"; an internal file thus has the rank of its subsystem.
        const std::string sub = file.substr(4, file.find('/', 4) - 4);
        const auto it = std::find(kSubsystems.begin(), kSubsystems.end(), sub);
        return it == kSubsystems.end() ? -1 : static_cast<int>(it - kSubsystems.begin());
    }
    if (StartsWith(file, "components/")) return 10;
    if (StartsWith(file, "qt/")) return 20;
    return 30;
}

bool IsLibrary(const std::string& file) {
    return StartsWith(file, "vcl/") || StartsWith(file, "components/") || StartsWith(file, "qt/");
}

bool IsHeader(const std::string& file) { return file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0; }

// Applies the rules for single includes first, then looks for circles over the whole graph.
// Problems are collected rather than stopping at the first one, and since the graph is a sorted
// map they come out in the same order on each run.
std::vector<std::string> CheckLayout(const IncludeGraph& graph) {
    std::vector<std::string> problems;
    for (const auto& [file, includes] : graph) {
        if (Rank(file) < 0) problems.push_back(file + " is in no subsystem of vcl/");
        for (const std::string& target : includes) {
            // Strictly greater, so files of the same layer may include each other.
            // vcl/core/Classes.cpp (0) including vcl/graphics/Graphics.h (2) is reported.
            if (Rank(target) > Rank(file)) problems.push_back(file + " includes " + target + ", a layer above it");
            // The rank test does not catch this for components and qt, whose ranks 10 and 20 lie
            // above 7. A kept path may itself include another kept path.
            if (IsLibrary(file) && !IsKeptPath(file) && IsKeptPath(target))
                problems.push_back(file + " includes " + target + ", a path kept for programs only");
            // Source files and internal headers may include internals; the rule is for headers
            // that a program can include itself.
            if (IsLibrary(file) && IsHeader(file) && !IsInternal(file) && IsInternal(target))
                problems.push_back(file + ", a public header, includes the internal " + target);
        }
    }
    // Circles: a depth-first walk that meets a file still on its path.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    // The state tells that a circle has closed; this list, in walking order, tells which files
    // form it.
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& file) {
        state[file] = 1;
        path.push_back(file);
        // An included file that is no key of the graph has no includes to follow and simply ends
        // the walk there. The hand-written graphs of the cases below rely on this.
        const auto it = graph.find(file);
        if (it != graph.end()) {
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    // The circle starts where the walk first met the file, not at the start of the
                    // path: with D, A, B, C on the path and C including A, the text is "A -> B ->
                    // C -> A" without D.
                    std::string circle;
                    for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p)
                        circle += *p + " -> ";
                    problems.push_back("circle: " + circle + next);
                } else if (state[next] == 0) {
                    visit(next);
                }
            }
        }
        path.pop_back();
        // Leaving the path is not the same as being unvisited: a header reached again through a
        // second includer is no circle, and its includes need no second walk. Were it still 1,
        // that second arrival would be reported.
        state[file] = 2;
    };
    // Starts from each file not yet reached, since the graph may fall into parts that do not
    // include one another.
    for (const auto& entry : graph)
        if (state[entry.first] == 0) visit(entry.first);
    return problems;
}

// Keeps hidden folders and build trees out of the graph. A build tree with another name is
// recognised by the CMakeCache.txt that CMake leaves in it.
bool SkippedFolder(const fs::path& dir) {
    const std::string name = dir.filename().string();
    return name.empty() || name[0] == '.' || StartsWith(name, "build") || fs::exists(dir / "CMakeCache.txt");
}

IncludeGraph ReadTree(const fs::path& root) {
    IncludeGraph graph;
    // Takes quoted includes, with the path in group 1; system headers in angle brackets do not
    // match. The anchor at the line start passes over an include behind a comment sign.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<fs::path> folders;
    // Source files lying directly in the root are not read, just those in its folders.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory() && !SkippedFolder(entry.path())) folders.push_back(entry.path());
    for (const fs::path& folder : folders) {
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_directory()) {
                // The continue below skips the folder as an entry; this call is what stops the
                // iterator from descending into it.
                if (SkippedFolder(it->path())) it.disable_recursion_pending();
                continue;
            }
            const std::string ext = it->path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = fs::relative(it->path(), root).generic_string();
            // Creates the entry even when the file includes nothing, so that CheckLayout still
            // sees the file and checks its folder.
            std::vector<std::string>& includes = graph[file];
            std::ifstream in(it->path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include)) continue;
                // From the root, as the project writes them, or beside the file.
                for (const fs::path& candidate : {root / m[1].str(), it->path().parent_path() / m[1].str()}) {
                    if (fs::exists(candidate)) {
                        // Resolving both paths removes any ".." of an include written relative to
                        // its file, so the target is spelled like the keys of the graph. An
                        // include found in neither place is left out.
                        includes.push_back(
                            fs::relative(fs::canonical(candidate), fs::canonical(root)).generic_string());
                        break;
                    }
                }
            }
        }
    }
    return graph;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) out << "  " << line << "\n";
    return out.str();
}

// A case that breaks the layout must break exactly one rule, as the test asserts a single problem.
// That is why UnknownSubsystem includes nothing: its rank of -1 would make an include of a known
// layer a second problem.
struct LayoutCase {
    const char* name;
    IncludeGraph graph;
    const char* problem;  // a part of the one problem expected; nullptr for none
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class IncludeLayoutRules : public testing::TestWithParam<LayoutCase> {};

TEST_P(IncludeLayoutRules, FindsWhatBreaksTheLayout) {
    const std::vector<std::string> problems = CheckLayout(GetParam().graph);
    if (GetParam().problem == nullptr) {
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    } else {
        ASSERT_EQ(problems.size(), 1u) << Joined(problems);
        EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
    }
}

// The lambda at the end turns the names into parts of the test names, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeLayoutRules,
    testing::Values(
        LayoutCase{
            "Downward", {{"vcl/controls/Controls.h", {"vcl/graphics/Graphics.h", "vcl/core/Classes.h"}}}, nullptr},
        LayoutCase{"BackUp", {{"vcl/core/Classes.cpp", {"vcl/graphics/Graphics.h"}}}, "a layer above it"},
        LayoutCase{"ComponentsOnQt", {{"components/Corvane.cpp", {"qt/CorvaneWidget.h"}}}, "a layer above it"},
        LayoutCase{
            "TestsOnAnything", {{"tests/vcl/GraphicsTest.cpp", {"vcl/graphics/internal/CanvasEngine.h"}}}, nullptr},
        LayoutCase{"PublicOnInternal",
                   {{"vcl/graphics/Graphics.h", {"vcl/graphics/internal/CanvasEngine.h"}}},
                   "includes the internal"},
        LayoutCase{
            "SourceOnInternal", {{"vcl/graphics/Graphics.cpp", {"vcl/graphics/internal/CanvasEngine.h"}}}, nullptr},
        LayoutCase{"LibraryOnKeptPath", {{"components/Corvane.cpp", {"vcl/Controls.h"}}}, "kept for programs"},
        LayoutCase{"ProgramOnKeptPath", {{"examples/host/main.cpp", {"vcl/Controls.h"}}}, nullptr},
        LayoutCase{"UnknownSubsystem", {{"vcl/widgets/Grid.h", {}}}, "no subsystem"},
        LayoutCase{"Circle",
                   {{"vcl/graphics/A.h", {"vcl/graphics/B.h"}},
                    {"vcl/graphics/B.h", {"vcl/graphics/C.h"}},
                    {"vcl/graphics/C.h", {"vcl/graphics/A.h"}}},
                   "circle: vcl/graphics/A.h -> vcl/graphics/B.h -> vcl/graphics/C.h -> vcl/graphics/A.h"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(IncludeLayout, TheSourceTreeRunsOneWay) {
    const IncludeGraph graph = ReadTree(CORVANE_SOURCE_DIR);
    // The walk found the tree: a check of nothing would pass too.
    ASSERT_TRUE(graph.count("vcl/controls/Controls.cpp")) << "no vcl/controls/Controls.cpp under " CORVANE_SOURCE_DIR;
    // Finding the files is not enough: if no include were recognised, the graph would have no
    // edges and pass. One include known to be there shows that the lines are read as well.
    const std::vector<std::string>& controls = graph.at("vcl/controls/Controls.cpp");
    EXPECT_NE(std::find(controls.begin(), controls.end(), "vcl/controls/Controls.h"), controls.end());
    const std::vector<std::string> problems = CheckLayout(graph);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

}  // namespace
