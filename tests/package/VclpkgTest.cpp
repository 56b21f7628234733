// vclpkg, the least design environment, and a program built with run-time
// packages, run as their users run them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include "tests/package/PackageTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace package_test;

namespace {
// Runs the command-line tool and two host programs through Vclpkg and RunProgram, then checks the
// exit code, output and error text that come back in a ProcessRun. Most expected texts are
// compared whole, so a change of wording, spacing or line order in a program has to be matched
// here. Each test starts its own run and leaves nothing for the next; files go to a temporary
// directory. Q turns a std::string path into the QString that the argument lists take.
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TEST(Vclpkg, InfoReadsThePackageFile) {
    const ProcessRun run = Vclpkg({"info", Q(PackagePath)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Each line is looked up on its own, so the order of the lines is not checked, while the
    // closing newline makes the end of each line count.
    for (const char* line : {
             "Package: CorvanePkg\n",
             "Description: TCorvane 1.0\n",
             "Kind: design-time and run-time\n",
             "Requires: vcl40\n",
             "Contains: CorvanePkg (main unit), untCorvane, SysInit (implicit)\n",
             "File version: 1.0.0.0\n",
             "Product version: 1.0.0.0\n",
             "File description: TCorvane\n",
             "  BITMAP TCORVANE (392 bytes, 24 x 24, 4 bits per pixel)\n",
             "  BITMAP TVALUEDATA (392 bytes, 24 x 24, 4 bits per pixel)\n",
         }) {
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << "in\n" << run.Out;
    }
    // The Units line is checked by its end alone, so other units may come before untCorvane
    // without breaking the test. The text ", untCorvane" has 12 characters, hence the start 12
    // before the newline and a length of 13 that takes the newline in.
    const auto units = run.Out.find("Units: ");
    ASSERT_NE(units, std::string::npos);
    EXPECT_EQ(run.Out.substr(run.Out.find('\n', units) - 12, 13), ", untCorvane\n");
}

// A package that could not be loaded can still be read: info runs none of
// its code.
TEST(Vclpkg, InfoReadsAPackageItCouldNotLoad) {
    // The same package makes install fail with exit code 1 further down. Here the missing
    // requirement is merely listed and the exit code stays 0.
    const ProcessRun run = Vclpkg({"info", Q(TestPackage("TestMissingPkg"))});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("Requires: vcl40, vclmissing\n"), std::string::npos) << run.Out;
}

TEST(Vclpkg, InstallListsSamplesWithTCorvaneThenTValueData) {
    const ProcessRun run = Vclpkg({"install", Q(PackagePath)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_FALSE(run.Crashed);
    // Comparing the whole output fixes the order of the two classes and also rules out a third
    // entry on the page.
    EXPECT_EQ(run.Out,
              "Installed CorvanePkg: TCorvane 1.0\n"
              "Page Samples:\n"
              "  TCorvane (bitmap 24 x 24)\n"
              "  TValueData (bitmap 24 x 24)\n");
}

TEST(Vclpkg, InstallRefusesAPackageWhoseRequirementIsMissing) {
    const ProcessRun run = Vclpkg({"install", Q(TestPackage("TestMissingPkg"))});
    EXPECT_EQ(run.ExitCode, 1);
    // A refused package must leave standard output empty: the message goes to the error stream,
    // and no half-finished listing comes before it.
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "vclpkg: Cannot load package TestMissingPkg: required package vclmissing was not found\n");
}

TEST(Vclpkg, ExtractedBitmapIsABmpFileImageReadersOpen) {
    QTemporaryDir dir;
    for (const char* name : {"TCORVANE", "TVALUEDATA"}) {
        SCOPED_TRACE(name);
        const std::string file = dir.path().toStdString() + "/" + name + ".bmp";
        const ProcessRun run = Vclpkg({"bitmap", Q(PackagePath), name, Q(file)});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::string bmp = corvane_test::ReadFile(file);
        const std::vector<std::uint8_t> bytes(bmp.begin(), bmp.end());
        // A 24 x 24 image at 4 bits takes 12 bytes a row, 288 in all. With the 40-byte header and
        // 16 colours of 4 bytes that gives the 392 bytes info reports, and the 14-byte file header
        // brings the file to 406.
        ASSERT_EQ(bytes.size(), 406u);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(U32(bytes, 2), 406u);   // bfSize
        EXPECT_EQ(U32(bytes, 6), 0u);     // reserved
        EXPECT_EQ(U32(bytes, 10), 118u);  // bfOffBits: 14 + 40 + 64
        // The resource holds the bitmap without its file header, so everything from byte 14 on
        // must equal the resource byte for byte.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 14, bytes.end()),
                  ResourceData(PackagePath, "BITMAP", name));

        // A reader independent of the tool opens the file. Row 0 is the top in QImage although BMP
        // rows normally run bottom up, so (0, 23) is the bottom left corner.
        const QImage image(Q(file));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(24, 24));
        EXPECT_EQ(image.pixel(0, 23), qRgb(192, 192, 192));
        EXPECT_EQ(image.pixel(12, 0), qRgb(192, 192, 192));
    }
}

TEST(Vclpkg, RefusesWhatItCannotDo) {
    QTemporaryDir dir;
    struct Case {
        QStringList Args;
        int ExitCode;
        // An empty text stands for the usage message, which is then searched for in the error
        // output instead of being compared whole.
        std::string Err;
    } const cases[] = {
        {{}, 2, ""},
        {{"frobnicate", Q(PackagePath)}, 2, ""},
        {{"bitmap", Q(PackagePath), "TNOTHING", dir.path() + "/x.bmp"},
         1,
         "vclpkg: CorvanePkg has no bitmap TNOTHING\n"},
        {{"bitmap", Q(PackagePath), "TCORVANE", dir.path() + "/no/such/dir/x.bmp"},
         1,
         "vclpkg: Cannot write " + dir.path().toStdString() + "/no/such/dir/x.bmp\n"},
        {{"info", Q(VCLPKG)},
         1,
         "vclpkg: " + std::string(VCLPKG) + " is not a package: it has no package information\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const ProcessRun run = Vclpkg(c.Args);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        if (!c.Err.empty())
            EXPECT_EQ(run.Err, c.Err);
        else
            EXPECT_NE(run.Err.find("usage: vclpkg"), std::string::npos);
    }
}

namespace {
// The block of one object in a form description, from its "object" line to
// its "end".
std::string ObjectBlock(const std::string& form, const std::string& header) {
    // The header must be given with its leading spaces, because they set the indent of the "end"
    // to look for. Objects nested inside are indented further, so their "end" lines do not match.
    // An unknown header gives an empty string, which fails the caller's comparison.
    const auto begin = form.find(header);
    if (begin == std::string::npos) return {};
    const std::string indent = header.substr(0, header.find_first_not_of(' '));
    const auto end = form.find("\n" + indent + "end\n", begin);
    // The length added is the indent plus 5, for the newline before "end" and the four characters
    // of "end" with its newline: 7 for an indent of two. Without a matching "end" the rest of the
    // form is returned.
    return end == std::string::npos ? form.substr(begin) : form.substr(begin, end + indent.size() + 5 - begin);
}
}  // namespace

TEST(Vclpkg, DroppedAreaIsStoredWithoutBevelCaptionOrRows) {
    const ProcessRun run = Vclpkg({"drop", Q(PackagePath), "TCorvane"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n') + 1), "object Form1: TForm\n");
    EXPECT_EQ(run.Out.substr(run.Out.size() - 4), "end\n");
    const std::string block = ObjectBlock(run.Out, "  object Corvane1: TCorvane\n");
    EXPECT_EQ(block,
              "  object Corvane1: TCorvane\n"
              "    Left = 8\n"
              "    Top = 8\n"
              "    Width = 185\n"
              "    Height = 41\n"
              "    BevelOuter = bvNone\n"
              "    IniSection = 'Corvane'\n"
              "  end\n")
        << run.Out;
    // These two searches cover the whole form and not just the block, so a row stored outside the
    // area's own object would be noticed too.
    EXPECT_EQ(run.Out.find("Caption"), std::string::npos);
    EXPECT_EQ(run.Out.find("TValueRow"), std::string::npos);
}

TEST(Vclpkg, DroppedDataComponentIsStoredUnderTheForm) {
    const ProcessRun run = Vclpkg({"drop", Q(PackagePath), "TValueData"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The exact block also shows that no position or size is stored for this component, unlike the
    // area above.
    EXPECT_EQ(ObjectBlock(run.Out, "  object ValueData1: TValueData\n"),
              "  object ValueData1: TValueData\n"
              "    IniSection = 'ValueData'\n"
              "  end\n")
        << run.Out;
}

TEST(Vclpkg, DropRefusesAClassThatIsNotOnThePalette) {
    const ProcessRun run = Vclpkg({"drop", Q(PackagePath), "TButton"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "vclpkg: TButton is not on the palette of CorvanePkg\n");
}

// The example host links the package instead of compiling the unit in.
TEST(RuntimePackages, HostBuiltWithThePackageRuns) {
    const ProcessRun run = RunProgram(RUNTIME_HOST, {});
    EXPECT_FALSE(run.Crashed) << run.Err;
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "package: TCorvane 1.0\n"
              "caption: Right click to add a row\n"
              "context menu: yes\n"
              "rows: 1, cells: 2\n"
              "item 1 Load: value 50, average 30\n"
              "item 2 Memory: value 75, average 85\n");
}

TEST(RuntimePackages, LinkedPackageIsInitializedBeforeMainAndFinalizedAfterIt) {
    // The units finish in the reverse of the order they start in, and both lists lie outside the
    // lines main prints.
    const std::string start = "init OrderA\ninit OrderB\ninit OrderC\nmain: 4 units\n";
    const std::string end = "end of main\nfinal OrderC\nfinal OrderB\nfinal OrderA\n";
    const ProcessRun plain = RunProgram(LINKED_HOST, {});
    EXPECT_EQ(plain.ExitCode, 0) << plain.Err;
    EXPECT_EQ(plain.Out, start + end);
    // The loader finds the package already there and leaves its units to
    // the program.
    const ProcessRun loading = RunProgram(LINKED_HOST, {Q(TestPackage("TestOrderPkg"))});
    EXPECT_EQ(loading.ExitCode, 0) << loading.Err;
    // Loading and unloading add just their own two lines. If the loader ran the units again,
    // "init" lines would appear before "loaded", and finalizing them on unload would put "final"
    // lines before "end of main".
    EXPECT_EQ(loading.Out, start + "loaded\nunloaded\n" + end);
}
