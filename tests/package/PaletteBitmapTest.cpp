// The two palette bitmaps as the package carries them: header fields, the
// colour table, the pixels against the source art, and what tells them apart.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>

#include "tests/package/PackageTestSupport.h"

using namespace package_test;

namespace {

constexpr int Size = 24;
using Pixels = std::array<std::array<int, Size>, Size>;  // [y][x], top row first

// Palette indexes of the resource's pixels; rows are stored bottom-up, the
// left pixel of a byte in its high nibble.
Pixels Decode(const std::vector<std::uint8_t>& dib) {
    Pixels p{};
    const size_t bits = 40 + 16 * 4;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const std::uint8_t b = dib.at(bits + size_t(Size - 1 - y) * 12 + size_t(x / 2));
            p[size_t(y)][size_t(x)] = x % 2 == 0 ? b >> 4 : b & 0x0F;
        }
    return p;
}

// The source art in the repository, read with its own legend.
Pixels ReadArt(const std::string& name) {
    std::ifstream in(SOURCE_DIR "/package/bitmaps/" + name + ".txt");
    std::map<char, int> legend;
    Pixels p{};
    std::string line;
    bool picture = false;
    int y = 0;
    while (std::getline(in, line)) {
        if (picture) {
            if (line.empty()) continue;
            EXPECT_EQ(line.size(), size_t(Size));
            for (int x = 0; x < Size && x < int(line.size()) && y < Size; ++x)
                p[size_t(y)][size_t(x)] = legend.count(line[size_t(x)]) ? legend[line[size_t(x)]] : -1;
            ++y;
        } else if (line == "picture:") {
            picture = true;
        } else if (line.size() > 4 && line[0] != '#' && line.substr(1, 3) == " = ") {
            legend[line[0]] = std::stoi(line.substr(4));
        }
    }
    EXPECT_EQ(y, Size) << name;
    return p;
}

constexpr std::uint8_t StandardColours[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
constexpr int Silver = 7;

class PaletteBitmap : public ::testing::TestWithParam<const char*> {
protected:
    std::vector<std::uint8_t> Dib() const { return ResourceData(PackagePath, "BITMAP", GetParam()); }
};

}  // namespace

TEST_P(PaletteBitmap, HeaderIsAFourBitTwentyFourSquareDib) {
    const auto d = Dib();
    ASSERT_EQ(d.size(), 392u);
    EXPECT_EQ(U32(d, 0), 40u);    // biSize
    EXPECT_EQ(U32(d, 4), 24u);    // biWidth
    EXPECT_EQ(U32(d, 8), 24u);    // biHeight, positive: bottom-up
    EXPECT_EQ(U16(d, 12), 1u);    // biPlanes
    EXPECT_EQ(U16(d, 14), 4u);    // biBitCount
    EXPECT_EQ(U32(d, 16), 0u);    // biCompression BI_RGB
    EXPECT_EQ(U32(d, 20), 288u);  // biSizeImage
    EXPECT_EQ(U32(d, 32), 16u);   // biClrUsed
    EXPECT_EQ(U32(d, 36), 0u);    // biClrImportant
}

TEST_P(PaletteBitmap, ColourTableIsTheStandardSixteenInOrder) {
    const auto d = Dib();
    ASSERT_EQ(d.size(), 392u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const size_t at = 40 + size_t(i) * 4;
        EXPECT_EQ(d[at + 2], StandardColours[i][0]);  // RGBQUAD: blue, green, red, 0
        EXPECT_EQ(d[at + 1], StandardColours[i][1]);
        EXPECT_EQ(d[at + 0], StandardColours[i][2]);
        EXPECT_EQ(d[at + 3], 0);
    }
}

TEST_P(PaletteBitmap, BackgroundIsSilverFromTheBottomLeftPixelOn) {
    const auto d = Dib();
    ASSERT_EQ(d.size(), 392u);
    // The first pixel stored is the bottom-left one.
    EXPECT_EQ(d[104] >> 4, Silver);
    const Pixels p = Decode(d);
    for (int i = 0; i < Size; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[0][size_t(i)], Silver);
        EXPECT_EQ(p[Size - 1][size_t(i)], Silver);
        EXPECT_EQ(p[size_t(i)][0], Silver);
        EXPECT_EQ(p[size_t(i)][Size - 1], Silver);
    }
}

TEST_P(PaletteBitmap, PixelsAreTheSourceArt) {
    const auto d = Dib();
    ASSERT_EQ(d.size(), 392u);
    const Pixels art = ReadArt(GetParam());
    const Pixels p = Decode(d);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            ASSERT_EQ(p[size_t(y)][size_t(x)], art[size_t(y)][size_t(x)]) << "at x " << x << ", y " << y;
    // The picture's parts: the navy tab, the white and grey frame, the cyan
    // column, the red lines, the yellow box and black digits.
    std::set<int> used;
    for (const auto& row : p) used.insert(row.begin(), row.end());
    EXPECT_EQ(used, (std::set<int>{0, 4, 7, 8, 9, 11, 14, 15}));
}

INSTANTIATE_TEST_SUITE_P(Package, PaletteBitmap, ::testing::Values("TCORVANE", "TVALUEDATA"));

TEST(PaletteBitmaps, ValueDataDiffersOnlyWhereTheWordDataIsDrawn) {
    const auto corvane = ResourceData(PackagePath, "BITMAP", "TCORVANE");
    const auto data = ResourceData(PackagePath, "BITMAP", "TVALUEDATA");
    ASSERT_EQ(corvane.size(), 392u);
    ASSERT_EQ(data.size(), 392u);
    // Headers and colour tables are the same.
    EXPECT_TRUE(std::equal(corvane.begin(), corvane.begin() + 104, data.begin()));
    const Pixels a = Decode(corvane), b = Decode(data);
    int differing = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            if (a[size_t(y)][size_t(x)] == b[size_t(y)][size_t(x)]) continue;
            ++differing;
            SCOPED_TRACE(testing::Message() << "x " << x << ", y " << y);
            EXPECT_EQ(b[size_t(y)][size_t(x)], 0) << "the letters are black";
            EXPECT_GE(y, Size / 2) << "the word is across the lower part";
        }
    // Four letters of a 3 x 5 font or larger change far more than a stray pixel.
    EXPECT_GE(differing, 20);
}
