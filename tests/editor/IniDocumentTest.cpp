/*
 * Tests IniDocument, which keeps settings text as UTF-16 and edits values by key index. Saving
 * changes only the edited bytes and keeps the input encoding: 8-bit, or UTF-16LE with its mark. A
 * UTF-8 mark is dropped and the bytes are read one by one. Further tests cover trimming,
 * properties escapes, search-based lookups, walking sections and entries, and failed loads and
 * saves.
 */
#include "editor/IniDocument.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Comments of every kind, blanks around "=", mixed line ends, a high byte and a key
// line inside a comment: only the one value may change.
const std::string kEightBit =
    "; settings of the caf\xE9\r\n"
    "[Main]\r\n"
    "Name = first \r\n"
    "\r\n"
    "# Count=99\n"
    "Count=12\r\n"
    "!bang\r\n"
    "odd line without equals\r\n"
    "[Second]\n"
    "Path=  C:\\x  \n"
    "Last=end";

// Only "Name" (index 0) and "Count" (index 1) count as keys. Comments, "!bang" and the line
// without "=" do not.
TEST(IniDocument, ChangingOneValueKeepsEveryOtherByte)
{
    TempFolder folder;
    const std::string path = folder.file("a.ini");
    writeBytes(path, kEightBit);
    IniDocument doc;
    ASSERT_TRUE(doc.Load(path));
    EXPECT_FALSE(doc.wide());
    ASSERT_TRUE(doc.SetValueOfKey(1, u"345")); // Count: the commented "Count=99" is no key
    // Save returns the number of bytes written. "12" becomes "345", so the file grows by one byte.
    EXPECT_EQ(doc.Save(path), static_cast<long long>(kEightBit.size()) + 1);

    std::string expected = kEightBit;
    expected.replace(expected.find("Count=12"), 8, "Count=345");
    EXPECT_EQ(readBytes(path), expected);
}

TEST(IniDocument, ValueReplacedBetweenItsBlanksWhenTrimmed)
{
    TempFolder folder;
    const std::string path = folder.file("t.ini");
    writeBytes(path, "  Key =  value  \r\nOther=x\r\n");
    IniDocument doc;
    // Trimming must be switched on before Load.
    doc.setTrim(true);
    ASSERT_TRUE(doc.Load(path));
    std::u16string key, value;
    ASSERT_TRUE(doc.NextEntry(key, value, true, false));
    EXPECT_EQ(key, u"Key");
    EXPECT_EQ(value, u"value");
    // The new value replaces only the text between the blanks, so the spaces around it stay.
    ASSERT_TRUE(doc.SetValueOfKey(0, u"new"));
    ASSERT_GE(doc.Save(path), 0);
    EXPECT_EQ(readBytes(path), "  Key =  new  \r\nOther=x\r\n");

    IniDocument untrimmed;
    // Without trimming, the key and value come back with their blanks.
    ASSERT_TRUE(untrimmed.Load(path));
    ASSERT_TRUE(untrimmed.NextEntry(key, value, true, false));
    EXPECT_EQ(key, u"  Key ");
    EXPECT_EQ(value, u"  new  ");
}

TEST(IniDocument, Utf16FileIsWrittenBackAsUtf16WithItsMark)
{
    TempFolder folder;
    const std::string path = folder.file("w.ini");
    const std::string euro = "\xAC\x20"; // U+20AC little-endian
    writeBytes(path, "\xFF\xFE" + test::utf16le("[S]\r\nPrice=10") + euro + test::utf16le("\r\nKey=v\r\n"));
    IniDocument doc;
    // The FF FE mark selects UTF-16LE.
    ASSERT_TRUE(doc.Load(path));
    EXPECT_TRUE(doc.wide());
    std::u16string price;
    ASSERT_TRUE(doc.GetText(u"S", u"Price", price));
    EXPECT_EQ(price, u"10\u20AC");
    // Index 1 is "Key", because "Price" is index 0.
    ASSERT_TRUE(doc.SetValueOfKey(1, u"w2"));
    ASSERT_GE(doc.Save(path), 0);
    EXPECT_EQ(readBytes(path),
              "\xFF\xFE" + test::utf16le("[S]\r\nPrice=10") + euro + test::utf16le("\r\nKey=w2\r\n"));
}

TEST(IniDocument, Utf8MarkedFileIsReadByteWiseAndWrittenWithoutMark)
{
    TempFolder folder;
    const std::string path = folder.file("u.ini");
    writeBytes(path, "\xEF\xBB\xBFName=caf\xC3\xA9\n");
    IniDocument doc;
    ASSERT_TRUE(doc.Load(path));
    EXPECT_FALSE(doc.wide());
    std::u16string value;
    ASSERT_TRUE(doc.GetText(u"", u"Name", value));
    // Each byte becomes one UTF-16 unit: C3 A9 gives U+00C3 U+00A9, not é.
    EXPECT_EQ(value, std::u16string(u"caf\u00C3\u00A9")); // bytes, not decoded
    ASSERT_GE(doc.Save(path), 0);
    // The bytes are written back one per unit and the mark is dropped.
    EXPECT_EQ(readBytes(path), "Name=caf\xC3\xA9\n");
}

TEST(IniDocument, PropertiesEscapesAreDecodedAndWrittenBack)
{
    TempFolder folder;
    const std::string path = folder.file("app.properties");
    writeBytes(path, "name=caf\\u00e9\nsign=\\u20ac\nbad=\\u12G4 and \\u\nwin=C:\\\\dir\n");
    IniDocument doc;
    doc.setProperties(true);
    ASSERT_TRUE(doc.Load(path));
    std::u16string value;
    ASSERT_TRUE(doc.GetText(u"", u"name", value));
    EXPECT_EQ(value, u"caf\u00e9");
    ASSERT_TRUE(doc.GetText(u"", u"sign", value));
    EXPECT_EQ(value, u"\u20ac");
    ASSERT_TRUE(doc.GetText(u"", u"bad", value));
    EXPECT_EQ(value, u"\\u12G4 and \\u"); // not an escape: stays as written
    ASSERT_TRUE(doc.SetValueOfKey(1, u"\u0100x"));
    ASSERT_GE(doc.Save(path), 0);
    // The untouched "name" line comes back as the raw byte E9, so escapes below U+0100 are not
    // kept on save. U+0100 is written as an escape.
    EXPECT_EQ(readBytes(path), "name=caf\xE9\nsign=\\u0100x\nbad=\\u12G4 and \\u\nwin=C:\\\\dir\n");
}

TEST(IniDocument, LookupFindsSectionsAndKeysByPlainSearch)
{
    IniDocument doc;
    // setText loads the text without any file.
    doc.setText(u"Top=0\r\n[Paths]\r\nDataPath=/data\r\nPath=/bin\r\n[Other]\r\nPath=/other\r\nFlag=no\r\n"
                u"Num= -42xyz\r\nOn=yes\r\nZero=0\r\nEmpty=\r\n");
    std::u16string text;
    // A key that is the tail of an earlier key finds that earlier key's value.
    ASSERT_TRUE(doc.GetText(u"Paths", u"Path", text));
    // The search finds the first "Path=" in the section body, and that is inside "DataPath=".
    EXPECT_EQ(text, u"/data");
    ASSERT_TRUE(doc.GetText(u"Other", u"Path", text));
    EXPECT_EQ(text, u"/other");
    EXPECT_FALSE(doc.GetText(u"Paths", u"Flag", text)); // the body ends at the next section
    EXPECT_FALSE(doc.GetText(u"Missing", u"Path", text));
    // An empty section name searches the text before the first section.
    ASSERT_TRUE(doc.GetText(u"", u"Top", text));
    EXPECT_EQ(text, u"0");
    // "/data" is five characters, more than the room of 4 allowed.
    EXPECT_FALSE(doc.GetText(u"Paths", u"DataPath", text, 4)); // longer than the caller's room

    int number = 7;
    // The leading blank is skipped and digits are read up to the first non-digit, so " -42xyz"
    // gives -42.
    ASSERT_TRUE(doc.GetInteger(u"Other", u"Num", number));
    EXPECT_EQ(number, -42);
    // When the value is not a number, the call returns false and leaves the output as it was.
    EXPECT_FALSE(doc.GetInteger(u"Other", u"Flag", number));
    EXPECT_EQ(number, -42);

    const struct {
        const char16_t* key;
        bool expected;
    } bools[] = {{u"Flag", false}, {u"On", true}, {u"Zero", false}, {u"Empty", false}, {u"Path", true}};
    for (const auto& c : bools) {
        bool value = !c.expected;
        ASSERT_TRUE(doc.GetBool(u"Other", c.key, value)) << std::string(c.key, c.key + 4);
        EXPECT_EQ(value, c.expected);
    }
}

TEST(IniDocument, WalksSectionsEntriesAndComments)
{
    IniDocument doc;
    doc.setText(u"a=1\n;note\n\n[One]\nb=2\n[Two]\r\n#c=3\r\nd=4");
    std::u16string key, value, name;
    // The third argument stops the walk at a section header, and the fourth returns comments. A
    // comment comes back with an empty key and its text after the marker, and blank lines are
    // skipped.
    ASSERT_TRUE(doc.NextEntry(key, value, true, true));
    EXPECT_EQ(key + u"=" + value, u"a=1");
    ASSERT_TRUE(doc.NextEntry(key, value, true, true));
    EXPECT_EQ(key, u"");
    EXPECT_EQ(value, u"note");
    EXPECT_FALSE(doc.NextEntry(key, value, true, true)); // stops at [One]
    // NextSection moves past the header that stopped the walk.
    ASSERT_TRUE(doc.NextSection(name));
    EXPECT_EQ(name, u"One");
    ASSERT_TRUE(doc.NextEntry(key, value, true, false));
    EXPECT_EQ(key, u"b");
    EXPECT_FALSE(doc.NextEntry(key, value, true, false));
    ASSERT_TRUE(doc.NextSection(name));
    EXPECT_EQ(name, u"Two");
    // With comments off, "#c=3" is skipped.
    ASSERT_TRUE(doc.NextEntry(key, value, true, false)); // the comment is skipped
    EXPECT_EQ(key + u"=" + value, u"d=4");
    EXPECT_FALSE(doc.NextSection(name));

    doc.Rewind();
    int entries = 0;
    // With the third argument false, the walk crosses section headers: a, b and d make 3.
    while (doc.NextEntry(key, value, false, false))
        ++entries;
    EXPECT_EQ(entries, 3);
    EXPECT_TRUE(doc.HasSection(u"Two"));
    // Section names are matched case-sensitively.
    EXPECT_FALSE(doc.HasSection(u"two"));
    EXPECT_TRUE(doc.SetValueOfKey(2, u"5"));
    // There are only three keys, so index 3 does not exist.
    EXPECT_FALSE(doc.SetValueOfKey(3, u"x"));
    // Only "4" changed; the mixed line ends stay as they were.
    EXPECT_EQ(doc.text(), u"a=1\n;note\n\n[One]\nb=2\n[Two]\r\n#c=3\r\nd=5");
}

TEST(IniDocument, LoadAndSaveFailures)
{
    TempFolder folder;
    IniDocument doc;
    EXPECT_FALSE(doc.Load(folder.file("missing.ini")));
    writeBytes(folder.file("empty.ini"), "");
    // An empty file fails to load, just like a missing one.
    EXPECT_FALSE(doc.Load(folder.file("empty.ini")));

    doc.setText(u"K=v\n");
    // One missing folder level is created; two are not.
    EXPECT_EQ(doc.Save(folder.file("new/k.ini")), 4);
    EXPECT_EQ(readBytes(folder.file("new/k.ini")), "K=v\n");
    EXPECT_EQ(doc.Save(folder.file("a/b/k.ini")), -1);
    // An empty document is written as an empty file, which is not a failure.
    IniDocument empty;
    EXPECT_EQ(empty.Save(folder.file("e.ini")), 0);
}

TEST(IniDocument, LoadFromMemoryTakesTheUtf16Mark)
{
    // The sizes are explicit because the literals hold zero bytes. With the mark, the pairs are
    // read as UTF-16LE, so 01 01 gives U+0101.
    const char wide[] = "\xFF\xFE[\0O\0]\0\n\0K\0=\0\x01\x01";
    IniDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(wide, sizeof wide - 1));
    EXPECT_EQ(doc.text(), u"[O]\nK=\u0101");
    // Without a mark, each byte becomes one unit, so E9 gives U+00E9.
    const char narrow[] = "[O]\nK=\xE9";
    ASSERT_TRUE(doc.LoadFromMemory(narrow, sizeof narrow - 1));
    EXPECT_EQ(doc.text(), u"[O]\nK=\u00E9");
}

} // namespace
} // namespace qvx
