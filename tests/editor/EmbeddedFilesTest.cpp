/*
 * Tests a container of named files appended to a program image. The test builds a fake image of
 * filler bytes, plants a stray signature in it, and appends the output of BuildContainer.
 * EmbeddedFileSize and ReadEmbeddedFile then look records up by name and return 0 for anything
 * missing, too large or damaged. Further tests cover scrambling by key, bitmap checks and the real
 * built program.
 */
#include "editor/EmbeddedFiles.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qvx {
namespace {

using test::TempFolder;

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

/// A fake program: some code bytes, a stray signature, then the container.
std::string program(const EmbeddedFiles& files,
                    const std::vector<std::pair<std::string, std::vector<unsigned char>>>& records)
{
    // The image is 300000 filler bytes. The 12 signature bytes sit at offsets 102398 to 102409, so
    // they cross offset 102400.
    std::string image(300000, '\x90');
    const char stray[] = "\xBE\xBA\xDC\xAC\xBE\xBA\xDC\xAC\x10\x00\x00\x00";
    // The length is explicit because the literal holds zero bytes and ends in a NUL terminator.
    image.replace(102398, sizeof stray - 1, stray, sizeof stray - 1); // across a block edge
    const auto container = files.BuildContainer(records);
    image.append(container.begin(), container.end());
    return image;
}

const std::string kLongName = "a-name-much-longer-than-thirty-nine-characters.txt";

class EmbeddedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("prog");
        test::writeBytes(path, program(files, {{"options.ini", bytesOf("[Options]\nIndents=2\n")},
                                               {"banner.bmp", bytesOf(std::string(5000, 'B'))},
                                               {kLongName, bytesOf("long")}}));
    }
    TempFolder folder;
    EmbeddedFiles files;
    std::string path;
};

TEST_F(EmbeddedFilesTest, FindsFilesByName)
{
    // 20 is the length of "[Options]\nIndents=2\n". A missing name and a missing file both give 0.
    EXPECT_EQ(files.EmbeddedFileSize(path, "options.ini"), 20u);
    EXPECT_EQ(files.EmbeddedFileSize(path, "banner.bmp"), 5000u);
    EXPECT_EQ(files.EmbeddedFileSize(path, "missing.txt"), 0u);
    EXPECT_EQ(files.EmbeddedFileSize(folder.file("nothing"), "options.ini"), 0u);

    char buffer[16000];
    ASSERT_EQ(files.ReadEmbeddedFile(path, "options.ini", buffer, sizeof buffer), 20u);
    EXPECT_EQ(std::string(buffer, 20), "[Options]\nIndents=2\n");
    // Only the first 39 characters of a name count.
    EXPECT_EQ(files.ReadEmbeddedFile(path, kLongName.substr(0, 39) + "-other", buffer, sizeof buffer), 4u);
}

TEST_F(EmbeddedFilesTest, NamesAndContentsAreStoredScrambled)
{
    const std::string image = test::readBytes(path);
    EXPECT_EQ(image.find("options.ini"), std::string::npos);
    EXPECT_EQ(image.find("Indents"), std::string::npos);
    // With another key the names do not match.
    EXPECT_EQ(EmbeddedFiles(std::vector<unsigned char>{1, 2, 3}).EmbeddedFileSize(path, "options.ini"), 0u);
    // An empty key scrambles nothing.
    const EmbeddedFiles plain{std::vector<unsigned char>{}};
    // An empty key leaves the contents readable in the image.
    test::writeBytes(path, program(plain, {{"readme", bytesOf("hello")}}));
    EXPECT_NE(test::readBytes(path).find("hello"), std::string::npos);
    char buffer[8];
    EXPECT_EQ(plain.ReadEmbeddedFile(path, "readme", buffer, sizeof buffer), 5u);
}

TEST_F(EmbeddedFilesTest, SmallBufferFailsWithoutReading)
{
    // The buffer is one byte short of the 5000-byte record. The read returns 0 and leaves every
    // byte of the buffer untouched.
    std::vector<char> buffer(4999, 'x');
    EXPECT_EQ(files.ReadEmbeddedFile(path, "banner.bmp", buffer.data(), buffer.size()), 0u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(4999, 'x'));
}

TEST_F(EmbeddedFilesTest, DamagedContentsReadAsAbsent)
{
    std::string image = test::readBytes(path);
    // A one-bit change in the last record makes only that record absent; the earlier records still
    // read.
    image[image.size() - 2] ^= 0x01; // inside the last record's contents
    test::writeBytes(path, image);
    char buffer[64];
    EXPECT_EQ(files.ReadEmbeddedFile(path, kLongName, buffer, sizeof buffer), 0u);
    EXPECT_EQ(files.ReadEmbeddedFile(path, "options.ini", buffer, sizeof buffer), 20u);

    // A container cut short is not taken: its length no longer fits the file.
    image.resize(image.size() - 30);
    test::writeBytes(path, image);
    EXPECT_EQ(files.EmbeddedFileSize(path, "options.ini"), 0u);
}

TEST(EmbeddedBitmap, OnlyUncompressedBitmapsAreAccepted)
{
    // Byte 10 is the pixel-data offset, 54 being the 14-byte file header plus a 40-byte info
    // header. Byte 30 is the compression field.
    std::vector<unsigned char> bmp(64, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[10] = 54;
    EXPECT_TRUE(isPlainBitmap(bmp.data(), bmp.size()));
    bmp[30] = 1; // RLE
    EXPECT_FALSE(isPlainBitmap(bmp.data(), bmp.size()));
    bmp[30] = 0;
    // A 37-byte length is refused even though the header bytes are valid.
    EXPECT_FALSE(isPlainBitmap(bmp.data(), 37));
    bmp[0] = 'X';
    EXPECT_FALSE(isPlainBitmap(bmp.data(), bmp.size()));
}

TEST(EmbeddedFilesOfSetwright, ProgramCarriesItsOptionsAndBanner)
{
    // Reads the program the build produced, with the default key. The banner must be more than 38
    // bytes and pass the bitmap check.
    const std::string program = std::string(QVX_BIN_DIR) + "/setwright";
    const EmbeddedFiles files;
    const std::uint32_t size = files.EmbeddedFileSize(program, "banner.bmp");
    ASSERT_GT(size, 38u);
    std::vector<unsigned char> banner(size);
    ASSERT_EQ(files.ReadEmbeddedFile(program, "banner.bmp", banner.data(), banner.size()), size);
    EXPECT_TRUE(isPlainBitmap(banner.data(), banner.size()));
    std::vector<unsigned char> options(16000);
    EXPECT_GT(files.ReadEmbeddedFile(program, "options.ini", options.data(), options.size()), 0u);
}

} // namespace
} // namespace qvx
