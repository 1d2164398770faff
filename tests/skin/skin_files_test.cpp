// The committed skin pictures are what the windows' descriptions expect: uncompressed 24-bit BMPs
// of fixed sizes, a 32 x 32 icon of 16 colours, and the directory list's 16 x 16 folder glyphs of
// 16 colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadSkinFile(const std::string& name) {
    std::ifstream in(std::string(ZANDRI_SOURCE_DIR) + "/skin/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

struct Picture {
    const char* file;
    int width;
    int height;
    std::size_t fileSize;
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.file; }

class SkinPicture : public testing::TestWithParam<Picture> {};

TEST_P(SkinPicture, IsAnUncompressed24BitBmpOfItsSize) {
    const Picture& want = GetParam();
    const auto bytes = ReadSkinFile(want.file);
    ASSERT_EQ(bytes.size(), want.fileSize) << want.file;
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(U32(bytes, 2), want.fileSize);
    EXPECT_EQ(U32(bytes, 10), 54u);  // pixels follow the two headers: no colour table
    EXPECT_EQ(U32(bytes, 14), 40u);
    EXPECT_EQ(static_cast<int>(U32(bytes, 18)), want.width);
    EXPECT_EQ(static_cast<int>(U32(bytes, 22)), want.height);  // positive: rows stored bottom-up
    EXPECT_EQ(U16(bytes, 26), 1u);
    EXPECT_EQ(U16(bytes, 28), 24u);
    EXPECT_EQ(U32(bytes, 30), 0u);
}

INSTANTIATE_TEST_SUITE_P(Skin, SkinPicture,
                         testing::Values(Picture{"background.bmp", 400, 350, 420054},
                                         Picture{"install.bmp", 402, 21, 25422}, Picture{"info.bmp", 402, 21, 25422},
                                         Picture{"about.bmp", 402, 21, 25422}, Picture{"exit.bmp", 402, 21, 25422},
                                         Picture{"dir.bmp", 195, 20, 11814}, Picture{"ok.bmp", 195, 20, 11814}),
                         [](const testing::TestParamInfo<Picture>& info) {
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

class FolderGlyph : public testing::TestWithParam<const char*> {};

TEST_P(FolderGlyph, IsA16By16BmpOf16ColoursWithATransparentCorner) {
    const auto bytes = ReadSkinFile(GetParam());
    // Headers, 16 colours, 16 rows of 8 bytes.
    ASSERT_EQ(bytes.size(), 14u + 40 + 64 + 128);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(U32(bytes, 10), 14u + 40 + 64);
    EXPECT_EQ(U32(bytes, 18), 16u);
    EXPECT_EQ(U32(bytes, 22), 16u);
    EXPECT_EQ(U16(bytes, 28), 4u);
    EXPECT_EQ(U32(bytes, 30), 0u);
    // The bottom-left pixel, the glyph's transparent colour, is the first of the rows stored.
    const unsigned corner = bytes[14 + 40 + 64] >> 4;
    const std::size_t entry = 14 + 40 + 4 * corner;
    EXPECT_EQ(bytes[entry + 2] << 16 | bytes[entry + 1] << 8 | bytes[entry], 0xFF00FF) << "magenta";
}

INSTANTIATE_TEST_SUITE_P(Skin, FolderGlyph, testing::Values("folder_open.bmp", "folder_closed.bmp"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             const std::string file = info.param;
                             return file.substr(0, file.find('.'));
                         });

TEST(SkinIcon, HoldsOne32By32PictureOf16Colours) {
    const auto bytes = ReadSkinFile("icon.ico");
    // Directory, entry, header, 16 colours, 4-bit pixels and the 1-bit mask.
    ASSERT_EQ(bytes.size(), 6u + 16 + 40 + 64 + 512 + 128);
    EXPECT_EQ(U16(bytes, 2), 1u);  // an icon, not a cursor
    EXPECT_EQ(U16(bytes, 4), 1u);
    EXPECT_EQ(bytes[6], 32);
    EXPECT_EQ(bytes[7], 32);
    EXPECT_EQ(bytes[8], 16);
    EXPECT_EQ(U16(bytes, 12), 4u);
    EXPECT_EQ(U32(bytes, 18), 22u);
    EXPECT_EQ(U32(bytes, 22 + 4), 32u);
    EXPECT_EQ(U32(bytes, 22 + 8), 64u);  // colour rows and mask rows together
    EXPECT_EQ(U16(bytes, 22 + 14), 4u);
}

}  // namespace
