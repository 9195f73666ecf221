/*
 * Tests for the settings editor's options: applyCommandLine sets EditorOptions from slash switches
 * and file arguments, readOptionsFile reads them from the "[Options]" section of an IniDocument,
 * and templatePathFor derives the template file's path from the settings file. Switches count only
 * at the start of an argument, and a positive switch beats its "NO" form in either order. A longer
 * switch also acts as the shorter switch it begins with. Values given in the file or on the
 * command line may be quoted, and a value that cannot be read leaves the default in place.
 */
#include "editor/EditorOptions.h"
#include "editor/IniDocument.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

EditorOptions fromCommandLine(std::vector<std::string> arguments)
{
    EditorOptions options;
    // A known starting settings file, so a test can tell whether the command line replaced it.
    options.settingsFile = "/opt/qvx/settings.ini";
    applyCommandLine(arguments, options);
    return options;
}

TEST(EditorCommandLine, PositiveSwitchWinsOverItsNegativeForm)
{
    EXPECT_TRUE(fromCommandLine({"/NOICONS", "/ICONS"}).listTypeIcons);
    // Either order gives icons: the positive form wins.
    EXPECT_TRUE(fromCommandLine({"/ICONS", "/NOICONS"}).listTypeIcons);
    EXPECT_FALSE(fromCommandLine({"/NOICONS"}).listTypeIcons);
    EXPECT_TRUE(fromCommandLine({"/NOGRID", "/GRID"}).listGridLines);
    EXPECT_FALSE(fromCommandLine({"/NODETECT"}).autoDetectRowTypes);
}

TEST(EditorCommandLine, LongerSwitchesAlsoCountAsTheirBeginning)
{
    EditorOptions options = fromCommandLine({"/NOTITLES", "/TITLESLEFT"});
    EXPECT_TRUE(options.sectionTitlesOnLeft);
    // "/TITLESLEFT" also switches section titles on, overriding the earlier "/NOTITLES".
    EXPECT_TRUE(options.sectionTitles);

    options = fromCommandLine({"/NOTITLESLEFT"});
    EXPECT_FALSE(options.sectionTitlesOnLeft);
    // "/NOTITLESLEFT" acts as "/NOTITLES" too and clears both flags.
    EXPECT_FALSE(options.sectionTitles);

    options = fromCommandLine({"/SHOWCOMMENTS", "/NOCOMMENTSLEFT"});
    // "/NOCOMMENTSLEFT" counts as "/NOCOMMENTS", so comments end at 0 even after "/SHOWCOMMENTS".
    EXPECT_EQ(options.comments, 0);
    EXPECT_EQ(fromCommandLine({"/TIPCOMMENTS"}).comments, 2);
    EXPECT_EQ(fromCommandLine({"/COMMENTS:1", "/INDENTS:3"}).indents, 3);
}

TEST(EditorCommandLine, FilesAndValues)
{
    EditorOptions options = fromCommandLine({"myfile.ini"});
    EXPECT_EQ(options.settingsFile, "myfile.ini");
    // A bare argument on its own is the settings file; its ".ini" becomes ".ITP" for the template.
    EXPECT_EQ(templatePathFor(options), "myfile.ITP");

    options = fromCommandLine({"/home/dave/My Settings/Default.ini"});
    EXPECT_EQ(options.settingsFile, "/home/dave/My Settings/Default.ini");

    options = fromCommandLine({"/INI:\"/home/dave/my file.ini\"", "/ITP:/opt/qvx/settings.itp"});
    EXPECT_EQ(options.settingsFile, "/home/dave/my file.ini");
    EXPECT_EQ(templatePathFor(options), "/opt/qvx/settings.itp");

    options = fromCommandLine({"/INI:/a/b.ini", "/PROPERTIES:/a/c.properties"});
    EXPECT_EQ(options.settingsFile, "/a/b.ini"); // "/INI:" is applied last

    // A switch counts only at the start of an argument: a path holding "/GRID" is a path.
    options = fromCommandLine({"/INI:/srv/GRID/x.ini"});
    EXPECT_FALSE(options.listGridLines);
    EXPECT_EQ(options.settingsFile, "/srv/GRID/x.ini");

    // With a switch present, a bare first argument is not the settings file.
    options = fromCommandLine({"other.ini", "/GRID"});
    // The bare argument is ignored here and the preset file stays.
    EXPECT_EQ(options.settingsFile, "/opt/qvx/settings.ini");

    EXPECT_EQ(fromCommandLine({"/SEPARATOR:;"}).separator, u';');
    // Only the first character counts; quotes around it are removed first.
    EXPECT_EQ(fromCommandLine({"/SEPARATOR:\";\""}).separator, u';');
}

TEST(EditorCommandLine, NotifyTakesDigitsOnly)
{
    EXPECT_EQ(fromCommandLine({"/NOTIFY:4242"}).notify, std::optional<std::uint64_t>(4242));
    // A sign, letters after the digits or an empty value each leave notify unset rather than
    // reading part of the text.
    EXPECT_EQ(fromCommandLine({"/NOTIFY:-5"}).notify, std::nullopt);
    EXPECT_EQ(fromCommandLine({"/NOTIFY:12ab"}).notify, std::nullopt);
    EXPECT_EQ(fromCommandLine({"/NOTIFY:"}).notify, std::nullopt);
}

TEST(EditorOptionsFile, ReadsSectionOptions)
{
    IniDocument file;
    file.setText(u"[Options]\r\nSeparator=;x\r\nComments=2\r\nListTypeIcons=no\r\nListGridLines=1\r\n"
                 u"MainWindowWidth=800\r\nListSectionTitleColor=#102030\r\nCommentColor=0xAABBCC\r\n"
                 u"TextColor=gray\r\nMainTip=Pick\\nEdit\r\n");
    EditorOptions options;
    readOptionsFile(file, options);
    // From "Separator=;x" only the first character, ';', is taken.
    EXPECT_EQ(options.separator, u';');
    EXPECT_EQ(options.comments, 2);
    EXPECT_FALSE(options.listTypeIcons);
    EXPECT_TRUE(options.listGridLines);
    EXPECT_EQ(options.mainWindowWidth, 800);
    // Keys the section lacks keep their defaults: height -1 here, row-type detection on below.
    EXPECT_EQ(options.mainWindowHeight, -1);
    EXPECT_EQ(options.listSectionTitleColor, 0x102030u);
    // Colours are read both with "#" and with "0x" before the six hex digits.
    EXPECT_EQ(options.commentColor, 0xAABBCCu);
    EXPECT_EQ(options.textColor, 0x6E6E6Eu); // unreadable colour: the default stays
    // The escape "\n" is kept as a backslash and an 'n', not turned into a line break.
    EXPECT_EQ(options.mainTip, u"Pick\\nEdit");
    EXPECT_TRUE(options.autoDetectRowTypes);
}

TEST(EditorOptionsFile, TemplatePathReplacesTheExtension)
{
    EditorOptions options;
    const struct {
        const char* settings;
        const char* templ;
    } cases[] = {{"a/Default.ini", "a/Default.ITP"},
                 {"a/x.itp", "a/x.itp"},
                 {"/etc/app.d/conf", "/etc/app.d/conf.ITP"},
                 {"noext", "noext.ITP"}};
    for (const auto& c : cases) {
        options.settingsFile = c.settings;
        // An existing ".itp" extension is kept as written, the dot in "app.d" is not taken for an
        // extension, and a name with no extension gets ".ITP" appended.
        EXPECT_EQ(templatePathFor(options), c.templ);
    }
}

} // namespace
} // namespace qvx
