/*
 * Checks the UTF-16 text helpers and the path-string helpers. The text helpers replace text, edit
 * ranges, read a command-line switch value and turn an amount into a format string. The path
 * helpers split and trim file names and find the folder of the running program. Each case runs a
 * helper on a literal input and compares the text edited in place.
 */
#include "foundation/PathText.h"
#include "foundation/TextEdit.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace qvx {
namespace {

TEST(TextEdit, ReplaceAllInPlaceResumesAfterTheReplacement)
{
    std::u16string text = u"aXbXc";
    // The search resumes after the inserted text, so X to XX gives 2 replacements rather than
    // looping; an empty search text replaces nothing and returns 0.
    EXPECT_EQ(replaceAllInPlace(text, u"X", u"XX"), 2);
    EXPECT_EQ(text, u"aXXbXXc");
    EXPECT_EQ(replaceAllInPlace(text, u"XX", u"XX"), 2);
    EXPECT_EQ(replaceAllInPlace(text, u"", u"!"), 0);
    EXPECT_EQ(replaceAllInPlace(text, u"XX", u""), 2);
    EXPECT_EQ(text, u"abc");
}

TEST(TextEdit, RangeEdits)
{
    std::u16string text = u"hello";
    // The arguments are start, count and new text: 3 units from 1 ("ell") become "ipp".
    replaceAtInPlace(text, 1, 3, u"ipp");
    EXPECT_EQ(text, u"hippo");
    replaceAtInPlace(text, 0, 1, u"wh");
    EXPECT_EQ(text, u"whippo");
    deleteChars(text, 4, 100);
    EXPECT_EQ(text, u"whip");
    // deleteChars clamps its count to the end and ignores a start past the end.
    deleteChars(text, 10, 1);
    // 3 copies of '-' go in at index 1.
    insertFill(text, u'-', 1, 3);
    EXPECT_EQ(text, u"w---hip");
    prependText(text, u">");
    appendUnit(text, u'<');
    EXPECT_EQ(text, u">w---hip<");
    EXPECT_TRUE(startsWith(text, u">w-"));
    EXPECT_FALSE(startsWith(text, u">W"));
    // A prefix longer than the text is never matched.
    EXPECT_FALSE(startsWith(u"ab", u"abc"));
}

TEST(TextEdit, SwitchValue)
{
    struct Case {
        const char16_t* commandLine;
        const char16_t* switchText;
        const char16_t* value;
    };
    // A quoted value may hold spaces and runs to the closing quote or the end of the text; an
    // unquoted value ends at a space or tab, so the second case stops at /home/my.
    const Case cases[] = {
        {u"quorvex /P:\"/home/my projects/x\" /D", u"/P:", u"/home/my projects/x"},
        {u"quorvex /P:/home/my projects/x", u"/P:", u"/home/my"},
        {u"quorvex /S:fast\t/H", u"/S:", u"fast"},
        {u"quorvex /S:last", u"/S:", u"last"},
        {u"quorvex /P:\"unterminated", u"/P:", u"unterminated"},
        {u"quorvex /H", u"/S:", u""},
    };
    for (const Case& c : cases) {
        // "stale" shows that out is always overwritten, with empty text when the switch is absent,
        // and that the count returned is its length.
        std::u16string out = u"stale";
        const std::size_t n = switchValue(c.commandLine, c.switchText, u'"', out);
        EXPECT_EQ(out, c.value);
        EXPECT_EQ(n, out.size());
    }
}

TEST(TextEdit, ParseAmountFormat)
{
    struct Case {
        const char16_t* text;
        bool ok;
        const char16_t* format;
        std::int64_t number;
    };
    // Each number becomes %d, even when repeated, and a literal % becomes %%. Commas are dropped
    // even when no digit is found, which gives false. "1-2" also becomes %d but is no valid
    // integer, so the number keeps 7.
    const Case cases[] = {
        {u"$1,250 per hour", true, u"$%d per hour", 1250},
        {u"EUR 80", true, u"EUR %d", 80},
        {u"-45 %", true, u"%d %%", -45},
        {u"12 or 12", true, u"%d or %d", 12},
        {u"1-2 each", true, u"%d each", 7},  // not a valid integer: number unchanged
        {u"no, digits", false, u"no digits", 7},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        std::int64_t number = 7;
        EXPECT_EQ(parseAmountFormat(text, number), c.ok);
        EXPECT_EQ(text, c.format);
        EXPECT_EQ(number, c.number);
    }
}

TEST(PathText, Parts)
{
    EXPECT_EQ(fileNamePart("/a/b/name.tar.gz"), "name.tar.gz");
    EXPECT_EQ(fileNamePart("plain"), "plain");
    // The extension is taken from the file name only, and a trailing dot gives none.
    EXPECT_EQ(extensionPart("/a/b/name.tar.gz"), "gz");
    EXPECT_EQ(extensionPart("/a/b.d/Makefile"), "");  // a dot in a folder is no extension
    EXPECT_EQ(extensionPart("x."), "");
}

TEST(PathText, Edits)
{
    struct Case {
        void (*edit)(std::string&);
        const char* in;
        const char* out;
    };
    // addSeparator leaves an empty path empty and never doubles a slash, dropStem keeps both the
    // folder and the extension, and folderOfCommand keeps surrounding quotes and leaves a bare
    // name unchanged.
    const Case cases[] = {
        {addSeparator, "/a/b", "/a/b/"},
        {addSeparator, "/a/b/", "/a/b/"},
        {addSeparator, "", ""},
        {dropFolder, "/a/b/c.txt", "c.txt"},
        {dropFolder, "c.txt", "c.txt"},
        {dropExtension, "/a/b/c.tar.gz", "/a/b/c.tar"},
        {dropExtension, "/a.b/c", "/a.b/c"},
        {dropStem, "/a/report.htm", "/a/.htm"},
        {dropStem, "/a/report", "/a/"},
        {folderOfCommand, "/usr/bin/tool", "/usr/bin"},
        {folderOfCommand, "\"/opt/my tools/tool\"", "\"/opt/my tools\""},
        {folderOfCommand, "tool", "tool"},
    };
    for (const Case& c : cases) {
        std::string path = c.in;
        c.edit(path);
        EXPECT_EQ(path, c.out) << c.in;
    }
    std::string path = "/a/b/c";
    // keepFolder cuts after the last slash and returns false, leaving the text alone, when there
    // is no slash.
    EXPECT_TRUE(keepFolder(path));
    EXPECT_EQ(path, "/a/b/");
    path = "c";
    EXPECT_FALSE(keepFolder(path));
    EXPECT_EQ(path, "c");
}

TEST(PathText, ProgramFolderHoldsThisTest)
{
    const std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The folder must end in '/' and hold the running test executable, test_foundation, executable
    // by this process.
    EXPECT_EQ(::access((folder + "test_foundation").c_str(), X_OK), 0) << folder;
}

}  // namespace
}  // namespace qvx
