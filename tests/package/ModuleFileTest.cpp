// Reading package files and their records is bounded and safe: a damaged
// file or record is refused with EPackageError, never read past its end.
#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "tests/package/PackageTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace package_test;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Copying the bytes out, instead of casting a pointer, lets the offset be unaligned for T. Nothing
// checks the range here, so the caller must know that the whole T lies inside the image.
template <typename T>
T Get(const std::string& image, size_t at) {
    T v{};
    std::memcpy(&v, image.data() + at, sizeof v);
    return v;
}
// Overwrites bytes in place and never makes the image longer, so the offset plus the size of T
// must already lie within it.
template <typename T>
void Put(std::string& image, size_t at, T v) {
    std::memcpy(image.data() + at, &v, sizeof v);
}

// The offset of the section header of "vcl_resources" in the image.
size_t ResourceSectionHeader(const std::string& image) {
    const auto eh = Get<Elf64_Ehdr>(image, 0);
    // The header of the section name table sits at its index in the section header table: with
    // e_shoff 1000, e_shstrndx 5 and 64-byte entries it is read at 1320.
    const auto names = Get<Elf64_Shdr>(image, eh.e_shoff + size_t(eh.e_shstrndx) * eh.e_shentsize);
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        const size_t at = eh.e_shoff + i * eh.e_shentsize;
        const auto sh = Get<Elf64_Shdr>(image, at);
        // A section's sh_name is an offset into the name table, not a pointer. The offsets are
        // followed unchecked, so this must run on the image before it is damaged.
        if (std::strcmp(image.data() + names.sh_offset + sh.sh_name, "vcl_resources") == 0) return at;
    }
    // Zero can stand for "not found" because the ELF header occupies that offset. The callers
    // assert on it before using the result.
    return 0;
}

}  // namespace

TEST(ModuleFile, DamagedFilesAreRefused) {
    const std::string original = corvane_test::ReadFile(TestPackage("TestOrderPkg"));
    ASSERT_GT(original.size(), sizeof(Elf64_Ehdr));
    const auto eh = Get<Elf64_Ehdr>(original, 0);
    const size_t resources = ResourceSectionHeader(original);
    ASSERT_NE(resources, 0u);

    // The lambdas receive a full copy of the file and patch one thing each. An e_shoff of size - 8
    // starts inside the file but ends outside it. An e_shoff of 2^64 - 17 wraps when one 64-byte
    // header is added, giving 47, which a plain "end <= size" check would accept.
    struct Case {
        const char* What;
        std::function<void(std::string&)> Damage;
    } const cases[] = {
        {"empty", [](std::string& f) { f.clear(); }},
        {"not ELF", [](std::string& f) { f[1] = 'X'; }},
        {"cut after the header", [](std::string& f) { f.resize(sizeof(Elf64_Ehdr)); }},
        {"cut in half", [](std::string& f) { f.resize(f.size() / 2); }},
        {"32-bit class", [](std::string& f) { f[EI_CLASS] = ELFCLASS32; }},
        {"section headers past the end",
         [](std::string& f) { Put<Elf64_Off>(f, offsetof(Elf64_Ehdr, e_shoff), f.size() - 8); }},
        {"section header offset overflows",
         [](std::string& f) { Put<Elf64_Off>(f, offsetof(Elf64_Ehdr, e_shoff), ~Elf64_Off{0} - 16); }},
        {"short section headers", [](std::string& f) { Put<Elf64_Half>(f, offsetof(Elf64_Ehdr, e_shentsize), 8); }},
        {"huge section count", [](std::string& f) { Put<Elf64_Half>(f, offsetof(Elf64_Ehdr, e_shnum), 0xFFF0); }},
        {"name table out of range",
         [&eh](std::string& f) { Put<Elf64_Half>(f, offsetof(Elf64_Ehdr, e_shstrndx), Elf64_Half(eh.e_shnum + 3)); }},
        {"resources past the end",
         [resources](std::string& f) { Put<Elf64_Off>(f, resources + offsetof(Elf64_Shdr, sh_offset), f.size()); }},
        {"resources of huge size",
         [resources](std::string& f) {
             // This is 2^63 - 1: added to a small offset it does not wrap, so it has to be caught
             // by comparison with the file's size.
             Put<Elf64_Xword>(f, resources + offsetof(Elf64_Shdr, sh_size), ~Elf64_Xword{0} / 2);
         }},
        {"section name outside the table",
         [resources](std::string& f) { Put<Elf64_Word>(f, resources + offsetof(Elf64_Shdr, sh_name), 0x7FFFFFFF); }},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh copy for each case keeps one damage from hiding behind another.
        std::string image = original;
        c.Damage(image);
        const std::string file = dir.path().toStdString() + "/libDamaged.so";
        corvane_test::WriteFile(file, image);
        EXPECT_THROW(vcl::ReadModuleResources(file), vcl::EPackageError);
        EXPECT_THROW(vcl::LoadPackage(file), vcl::EPackageError);
    }
}

// A path that names no regular file is refused at once: a named pipe is not
// waited on for a writer.
TEST(ModuleFile, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const std::string pipe = dir.path().toStdString() + "/libPipe.so";
    // Opening a pipe for blocking reading waits until some process opens it for writing, and here
    // none does.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Should a read wait on the pipe after all, a writer comes after a while
    // and the test fails rather than hangs.
    std::atomic<bool> done{false};
    std::atomic<bool> unblocked{false};
    // Polls the flag every 100 ms for up to 100 rounds, about ten seconds, so a passing test
    // spends little time in the join.
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        unblocked = true;
        // One round for each of the three calls that could be waiting on the pipe, with a pause
        // for the next one to reach it.
        for (int round = 0; round < 3; ++round) {
            // With O_NONBLOCK the open fails at once when nobody is reading, so the watchdog
            // cannot get stuck itself. When a reader is waiting, open and close release it with an
            // end of file.
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    for (const std::string& path : {pipe, dir.path().toStdString()}) {
        SCOPED_TRACE(path);
        // These checks must not return early: leaving the test before the join would destroy a
        // joinable thread and end the whole process.
        EXPECT_THROW(vcl::ReadModuleResources(path), vcl::EPackageError);
        EXPECT_THROW(vcl::ReadPackageFile(path), vcl::EPackageError);
        EXPECT_THROW(vcl::LoadPackage(path), vcl::EPackageError);
    }
    // Must come before the join, or the watchdog would run its full time and set the failure flag.
    done = true;
    watchdog.join();
    EXPECT_FALSE(unblocked) << "a read waited on the named pipe";
}

// Only the record inside the section is damaged, while the ELF structure stays intact. Listing the
// resources therefore yields an empty list, but reading the file as a package throws because its
// package information is gone.
TEST(ModuleFile, DamagedResourceRecordsLeaveTheFileWithoutPackageInformation) {
    std::string image = corvane_test::ReadFile(TestPackage("TestOrderPkg"));
    const size_t header = ResourceSectionHeader(image);
    ASSERT_NE(header, 0u);
    const auto sh = Get<Elf64_Shdr>(image, header);
    // The first record's type length now claims more than the section holds.
    ASSERT_EQ(image.compare(sh.sh_offset, 4, "VRSC"), 0);
    Put<std::uint32_t>(image, sh.sh_offset + 4, 0x7FFFFFF0);
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/libDamaged.so";
    corvane_test::WriteFile(file, image);
    EXPECT_TRUE(vcl::ReadModuleResources(file).empty());
    EXPECT_THROW(vcl::ReadPackageFile(file), vcl::EPackageError);
}

TEST(PackageRecords, MalformedPackageInformationIsRefused) {
    // Little-endian layout: flags 0x40000000, one required name "v", one contained unit with flag
    // byte 1 and name "u", then a unit table with the one name "u". The first 17 bytes end just
    // before the unit table's count, which is where the last case below cuts.
    const Bytes valid{0, 0, 0, 0x40, 1, 0, 0, 0, 'v', 0, 1, 0, 0, 0, 1, 'u', 0, 1, 0, 0, 0, 'u', 0};
    const vcl::TPackageInfo info = vcl::ParsePackageInfo(valid);
    EXPECT_EQ(info.Requires, std::vector<vcl::String>{"v"});
    ASSERT_EQ(info.Contains.size(), 1u);
    EXPECT_EQ(info.Contains[0].Flags, 1);
    EXPECT_EQ(info.Units, std::vector<vcl::String>{"u"});

    // The huge count claims 4294967295 names with two bytes left. It must end in EPackageError;
    // any other exception, such as a failed allocation, fails the test.
    struct Case {
        const char* What;
        Bytes Data;
    } const cases[] = {
        {"empty", {}},
        {"flags cut short", {0, 0}},
        {"huge requires count", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'v', 0}},
        {"name without terminator", {0, 0, 0, 0, 1, 0, 0, 0, 'v', 'c', 'l'}},
        {"contains missing", {0, 0, 0, 0, 1, 0, 0, 0, 'v', 0}},
        {"contained unit cut short", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"unit table missing", Bytes(valid.begin(), valid.begin() + 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_THROW(vcl::ParsePackageInfo(c.Data), vcl::EPackageError);
    }
}

// The pair D83D DE00 decodes as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four bytes
// in UTF-8.
TEST(PackageRecords, DescriptionsDecodeSixteenBitTextAndRefuseBrokenText) {
    // "é" and U+1F600 as a surrogate pair.
    EXPECT_EQ(vcl::ParseDescription({0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(vcl::ParseDescription({'A', 0, 0, 0, 'B', 0}), "A") << "the text ends at the first zero character";
    // In order: no data, no terminator, half a character, a high surrogate followed by a letter,
    // and a low surrogate on its own.
    const Bytes bad[] = {{}, {'A', 0}, {'A'}, {0x3D, 0xD8, 'A', 0, 0, 0}, {0x00, 0xDE, 0, 0}};
    for (const Bytes& b : bad) {
        SCOPED_TRACE(testing::PrintToString(b));
        EXPECT_THROW(vcl::ParseDescription(b), vcl::EPackageError);
    }
}

TEST(PackageRecords, MalformedVersionRecordsAreRefused) {
    const Bytes good = ResourceData(PackagePath, "VERSION", "1");
    ASSERT_FALSE(good.empty());
    // The undamaged record must parse, otherwise the refusals below would prove nothing about the
    // damage.
    EXPECT_NO_THROW(vcl::ParseVersionInfo(good));
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Damage;
    } const cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut short", [](Bytes& b) { b.resize(b.size() / 2); }},
        {"root longer than the record",
         [](Bytes& b) {
             b[0] = 0xFF;
             b[1] = 0xFF;
         }},
        {"root too short to hold itself",
         [](Bytes& b) {
             // Four bytes do not even cover the node's three leading 16-bit fields.
             b[0] = 4;
             b[1] = 0;
         }},
        {"bad signature", [](Bytes& b) { b[40] ^= 0xFF; }},
        {"child of zero length",
         [](Bytes& b) {
             // The fixed record starts at 40 and is 52 bytes long, so the first child's length is
             // at 92. A walk that advanced by a length of zero would stay on the same child
             // forever.
             b[92] = 0;
             b[93] = 0;
         }},
        {"child longer than its parent",
         [](Bytes& b) {
             b[92] = 0xF0;
             b[93] = 0xFF;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Bytes b = good;
        c.Damage(b);
        EXPECT_THROW(vcl::ParseVersionInfo(b), vcl::EPackageError);
    }
}

// A bitmap whose colours are given by masks keeps them between its header
// and its pixels; the file made of it points past them.
TEST(PackageRecords, ABitmapFileStartsItsPixelsPastTheColourMasks) {
    Bytes resource;
    auto u16 = [&](unsigned v) {
        resource.push_back(std::uint8_t(v));
        resource.push_back(std::uint8_t(v >> 8));
    };
    // Low half first, so 0x07E0 is stored as E0 07 00 00.
    auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u32(40);  // the header's size
    u32(2);   // width
    u32(1);   // height
    u16(1);   // planes
    u16(16);  // bits per pixel
    u32(3);   // masks give the colours
    // Two pixels of two bytes fill the row to a multiple of four, so it needs no padding.
    u32(4);   // the pixels' size
    u32(0);
    u32(0);
    u32(0);  // colours used
    u32(0);
    u32(0xF800);  // red, green and blue masks: five, six and five bits
    u32(0x07E0);
    u32(0x001F);
    u16(0xF800);  // a red pixel, a blue one
    u16(0x001F);
    const Bytes file = vcl::BitmapFileFromResource(resource);
    // A 14-byte file header goes in front and the resource follows whole: 14 + 56 + 0 masks aside,
    // 40 + 12 + 4 bytes make 70 in all.
    ASSERT_EQ(file.size(), 14 + resource.size());
    const unsigned pixelsAt = file[10] | (file[11] << 8) | (file[12] << 16) | (unsigned(file[13]) << 24);
    // The pixels start at 66. Without the 12 bytes of masks the offset would be 54, and a reader
    // would take the masks for pixels.
    EXPECT_EQ(pixelsAt, 14u + 40u + 12u);
    const QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()), "BMP");
    ASSERT_FALSE(image.isNull());
    // A full five-bit channel is 31, expected here as 31 * 8 = 248 and not stretched to 255.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0xF8, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0xF8));
}

// The good bitmap is 40 bytes of header, 64 of colour table and 24 rows of 12 bytes, 392 in all,
// and 406 with the file header. A height of 25 would need 300 bytes of pixels where 288 exist, and
// setting byte 33 raises the colour count from 16 to 4112.
TEST(PackageRecords, BitmapsWhosePixelsDoNotFitAreRefused) {
    const Bytes good = ResourceData(PackagePath, "BITMAP", "TCORVANE");
    ASSERT_EQ(good.size(), 392u);
    EXPECT_EQ(vcl::BitmapFileFromResource(good).size(), 406u);
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Damage;
    } const cases[] = {
        {"header size too small", [](Bytes& b) { b[0] = 12; }},
        {"header larger than the data", [](Bytes& b) { b[1] = 0x10; }},
        {"pixels cut short", [](Bytes& b) { b.resize(391); }},
        {"taller than its pixels", [](Bytes& b) { b[8] = 25; }},
        {"two planes", [](Bytes& b) { b[12] = 2; }},
        {"three bits per pixel", [](Bytes& b) { b[14] = 3; }},
        {"colour table too large", [](Bytes& b) { b[33] = 0x10; }},
        {"zero width", [](Bytes& b) { b[4] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Bytes b = good;
        c.Damage(b);
        EXPECT_THROW(vcl::ParseBitmapResource(b), vcl::EPackageError);
        EXPECT_THROW(vcl::BitmapFileFromResource(b), vcl::EPackageError);
    }
}
