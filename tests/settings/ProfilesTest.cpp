/*
 * Tests named settings profiles, each stored as '<name>.ini' in a settings folder under an
 * [ApplicationSettings] section. SaveProfile writes nine keys through the INI store, so other
 * sections, comments and keys in the file survive. LoadProfile reads back only the keys a file
 * holds and leaves other fields as they were, except the normalisation-derived fields it clears.
 * ReadProfileValue and WriteProfileValue handle one key at a time. Profile names are screened
 * before any path is built, and ListProfiles turns the folder's .ini files into profile names.
 */
#include "settings/ChoiceLists.h"
#include "settings/EstimationSettings.h"
#include "settings/Profiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qvx {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Settings in which every saved key differs from its default, so that a successful load can be
// told apart from the defaults.
EstimationSettings customised()
{
    EstimationSettings s;
    s.ProjectFolder = "/home/dave/stock/";
    s.OldVersionFolder = "/home/dave/stock-1.0/";
    s.CostPerHour = u"12,50 \u20ac";
    s.QualityGuarantee = 3;
    s.PlatformMaturity = 7;
    s.DebuggingTools = 6;
    s.ActionWhenDone = 17;
    s.DifferentialMode = true;
    s.File_compare_tool = "meld %1";
    return s;
}

// With no default profile file, LoadProfile returns false yet keeps the default choices and work
// week and clears the derived pattern. It asks the detector exactly once for a compare tool and
// writes nothing into the folder.
TEST(Profiles, FirstStartWithoutDefaultKeepsTheDefaults)
{
    TempFolder settingsFolder;
    EstimationSettings s;
    s.CostPattern = u"$%d"; // left from an earlier normalisation
    int detections = 0;
    const CompareToolDetector detect = [&] {
        ++detections;
        return std::string("kdiff3");
    };

    EXPECT_FALSE(LoadProfile(s, settingsFolder.path(), DefaultProfileName, detect));
    EXPECT_EQ(QualityGuaranteeName(s.QualityGuarantee), u"Alpha POC (v0.1) 1-Sigma");
    EXPECT_EQ(PlatformMaturityName(s.PlatformMaturity), u"Popular Stable and Documented");
    EXPECT_EQ(DebuggingToolsName(s.DebuggingTools), u"Complete system Step Emulator / VM / ICE");
    EXPECT_EQ(ActionWhenDoneName(s.ActionWhenDone), u"Just show summary and charts");
    EXPECT_EQ(s.Work_days_per_week, 5.0);
    EXPECT_EQ(s.Work_minutes_per_day, 300);
    EXPECT_FALSE(s.DifferentialMode);
    EXPECT_TRUE(s.ProjectFolder.empty());
    EXPECT_TRUE(s.CostPattern.empty());
    EXPECT_EQ(s.File_compare_tool, "kdiff3");
    EXPECT_EQ(detections, 1);
    EXPECT_TRUE(std::filesystem::is_empty(settingsFolder.path()));
}

// The work-week fields are changed before the save but are not written. The later load must
// therefore keep the loading object's own 6 days and 480 minutes.
TEST(Profiles, SaveChangeAndLoadBackRestoresTheNineKeysOnly)
{
    TempFolder settingsFolder;
    EstimationSettings saved = customised();
    saved.Work_days_per_week = 4.0;
    saved.Work_minutes_per_day = 420;
    ASSERT_TRUE(SaveProfile(saved, settingsFolder.path(), "Team A"));

    // A new file holds the keys in the order they are written, and no work-week keys.
    EXPECT_EQ(readBytes(settingsFolder / "Team A.ini"),
              "[ApplicationSettings]\n"
              "ProjectFolder=/home/dave/stock/\n"
              "CostPerHour=12,50 \xE2\x82\xAC\n"
              "OldVersionFolder=/home/dave/stock-1.0/\n"
              "DifferentialMode=1\n"
              "QualityGuarantee=3\n"
              "PlatformMaturity=7\n"
              "DebuggingTools=6\n"
              "ActionWhenDone=17\n"
              "File_compare_tool=meld %1\n");

    EstimationSettings loaded;
    loaded.ProjectFolder = "/elsewhere/";
    loaded.Work_days_per_week = 6.0;
    loaded.Work_minutes_per_day = 480;
    loaded.AutoBackupFolder = "/elsewhere/.Previous/";
    loaded.CurrencyText = u"$";
    int detections = 0;
    // The file names a compare tool, so the detector must not be called during this load.
    ASSERT_TRUE(LoadProfile(loaded, settingsFolder.path(), "Team A", [&] {
        ++detections;
        return std::string("kdiff3");
    }));
    EXPECT_EQ(loaded.ProjectFolder, saved.ProjectFolder);
    EXPECT_EQ(loaded.OldVersionFolder, saved.OldVersionFolder);
    EXPECT_EQ(loaded.CostPerHour, saved.CostPerHour);
    EXPECT_EQ(loaded.QualityGuarantee, 3);
    EXPECT_EQ(loaded.PlatformMaturity, 7);
    EXPECT_EQ(loaded.DebuggingTools, 6);
    EXPECT_EQ(loaded.ActionWhenDone, 17);
    EXPECT_TRUE(loaded.DifferentialMode);
    EXPECT_EQ(loaded.File_compare_tool, "meld %1");
    EXPECT_EQ(detections, 0);
    EXPECT_EQ(loaded.Work_days_per_week, 6.0);
    EXPECT_EQ(loaded.Work_minutes_per_day, 480);
    EXPECT_TRUE(loaded.AutoBackupFolder.empty());
    EXPECT_TRUE(loaded.CurrencyText.empty());
}

// The hand-kept file has other sections, comments, a key with spaces around '=', a work-week key
// and CRLF line ends. A save may change only the values of the nine keys inside
// [ApplicationSettings], so the ProjectFolder under [Window] stays as it was. The spaced key keeps
// its layout and trailing spaces.
TEST(Profiles, SaveKeepsEverythingElseOfAHandKeptFile)
{
    TempFolder settingsFolder;
    const std::string original = readBytes(QVX_FIXTURES_DIR "/settings/hand-kept.ini");
    ASSERT_FALSE(original.empty());
    writeBytes(settingsFolder / "Default.ini", original);

    EstimationSettings s = customised();
    s.CostPerHour = u"$55";
    ASSERT_TRUE(SaveProfile(s, settingsFolder.path(), "Default"));

    EXPECT_EQ(readBytes(settingsFolder / "Default.ini"),
              "; Profile kept by hand: every line of this file must survive a save.\r\n"
              "\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "ProjectFolder=/not/this/one\r\n"
              "\r\n"
              "[ApplicationSettings]\r\n"
              "# chosen by the customer\r\n"
              "ProjectFolder = /home/dave/stock/   \r\n"
              "CostPerHour=$55\r\n"
              "Work_days_per_week=4.5\r\n"
              "OldVersionFolder=/home/dave/stock-1.0/\r\n"
              "DifferentialMode=1\r\n"
              "QualityGuarantee=3\r\n"
              "PlatformMaturity=7\r\n"
              "DebuggingTools=6\r\n"
              "ActionWhenDone=17\r\n"
              "File_compare_tool=meld %1\r\n"
              "\r\n"
              "; the next section is not ours\r\n"
              "[Other]\r\n"
              "CostPerHour=other\r\n");

    EstimationSettings loaded;
    // The work-week key the save did not touch is still read back, since a load takes every key
    // the file holds.
    ASSERT_TRUE(LoadProfile(loaded, settingsFolder.path(), "Default"));
    EXPECT_EQ(loaded.Work_days_per_week, 4.5);
    EXPECT_EQ(loaded.CostPerHour, u"$55");
}

// Integers may be decimal with an optional sign, or hexadecimal after '0x' or '#'. Reading stops
// at the first character that does not fit, so '12abc' gives 12. Text with no usable digits
// returns 0 and leaves the target at 5. '0xFFFFFFFF' wraps to -1 in 32 bits, while decimals beyond
// the range are held at the int32 limits.
TEST(Profiles, IntegerValueForms)
{
    TempFolder dir;
    const std::string file = dir / "p.ini";
    struct Case {
        const char* stored;
        int converted;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"0x3", 1, 3},          {"#3", 1, 3},           {"#ff", 1, 255},      {"0x1F", 1, 31},
        {"42", 1, 42},          {"-40", 1, -40},        {"+8", 1, 8},         {"12abc", 1, 12},
        {"abc", 0, 5},          {"", 0, 5},             {"0xZZ", 0, 5},       {"#", 0, 5},
        {"0xFFFFFFFF", 1, -1},  {"99999999999", 1, 2147483647},               {"-99999999999", 1, -2147483648},
    };
    for (const Case& c : cases) {
        writeBytes(file, std::string("[ApplicationSettings]\nQualityGuarantee=") + c.stored + "\n");
        std::int32_t value = 5;
        EXPECT_EQ(ReadProfileValue(file, "QualityGuarantee", value), c.converted) << c.stored;
        EXPECT_EQ(value, c.expected) << c.stored;
    }
}

// DifferentialMode changes only on a number: 7 turns it on, 0 turns it off and text leaves it
// alone. Days must be a finite number, and leading spaces and a plus sign are accepted. Empty,
// text or 'nan' values keep the old setting.
TEST(Profiles, LoadReadsOnlyWhatTheFileHolds)
{
    TempFolder settingsFolder;
    struct Case {
        const char* lines;
        bool differential;
        double days;
        std::int32_t minutes;
        std::int32_t quality;
    };
    // Each case starts from differential on, 5.5 days of 400 minutes and quality 2.
    const Case cases[] = {
        {"DifferentialMode=7\n", true, 5.5, 400, 2},
        {"DifferentialMode=0\n", false, 5.5, 400, 2},
        {"DifferentialMode=abc\n", true, 5.5, 400, 2},
        {"QualityGuarantee=abc\n", true, 5.5, 400, 2},
        {"QualityGuarantee=#3\n", true, 5.5, 400, 3},
        {"Work_days_per_week=4.25\nWork_minutes_per_day=450\n", true, 4.25, 450, 2},
        {"Work_days_per_week=\nWork_minutes_per_day=\n", true, 5.5, 400, 2},
        {"Work_days_per_week=abc\n", true, 5.5, 400, 2},
        {"Work_days_per_week=nan\n", true, 5.5, 400, 2},
        {"Work_days_per_week= +6\n", true, 6.0, 400, 2},
    };
    for (const Case& c : cases) {
        writeBytes(settingsFolder / "p.ini", std::string("[ApplicationSettings]\n") + c.lines);
        EstimationSettings s;
        s.DifferentialMode = true;
        s.Work_days_per_week = 5.5;
        s.Work_minutes_per_day = 400;
        s.QualityGuarantee = 2;
        ASSERT_TRUE(LoadProfile(s, settingsFolder.path(), "p")) << c.lines;
        EXPECT_EQ(s.DifferentialMode, c.differential) << c.lines;
        EXPECT_EQ(s.Work_days_per_week, c.days) << c.lines;
        EXPECT_EQ(s.Work_minutes_per_day, c.minutes) << c.lines;
        EXPECT_EQ(s.QualityGuarantee, c.quality) << c.lines;
    }
}

// Writing to an absent file creates it with the section, and an empty text is stored as an empty
// value. Reading returns the count of characters taken and replaces the target only when that
// count is above zero. An empty value, a missing key or an absent file therefore leaves the target
// as it was.
TEST(Profiles, TextValuesReplaceOnlyWhenNotEmpty)
{
    TempFolder dir;
    const std::string file = dir / "p.ini";
    ASSERT_TRUE(WriteProfileValue(file, "ProjectFolder", std::string_view("/a/b/")));
    ASSERT_TRUE(WriteProfileValue(file, "CostPerHour", std::u16string_view(u"")));
    ASSERT_TRUE(WriteProfileValue(file, "ActionWhenDone", -3));
    EXPECT_EQ(readBytes(file), "[ApplicationSettings]\nProjectFolder=/a/b/\nCostPerHour=\nActionWhenDone=-3\n");

    std::string folder = "kept";
    EXPECT_EQ(ReadProfileValue(file, "ProjectFolder", folder), 5u);
    EXPECT_EQ(folder, "/a/b/");
    std::u16string price = u"kept";
    EXPECT_EQ(ReadProfileValue(file, "CostPerHour", price), 0u);
    EXPECT_EQ(price, u"kept");
    EXPECT_EQ(ReadProfileValue(file, "Missing", price), 0u);
    EXPECT_EQ(ReadProfileValue(dir / "absent.ini", "ProjectFolder", folder), 0u);
    EXPECT_EQ(folder, "/a/b/");

    // A 5000-character value is read back cut to 4095 characters, and the returned count reports
    // the cut length.
    writeBytes(file, "[ApplicationSettings]\nProjectFolder=" + std::string(5000, 'x') + "\n");
    EXPECT_EQ(ReadProfileValue(file, "ProjectFolder", folder), 4095u);
}

// Empty names, '.', '..', names with a separator, absolute paths and names holding a NUL are
// refused before any file is touched. Neither 'Settings.ini' beside the folder nor '../x' can be
// reached. A refused save explains itself in the problem text, and a refused load leaves the
// settings unchanged.
TEST(Profiles, RefusedNamesWriteAndReadNothing)
{
    TempFolder root;
    const std::string settingsFolder = root / "Settings/";
    std::filesystem::create_directories(settingsFolder);
    writeBytes(root / "Settings.ini", "[ApplicationSettings]\nProjectFolder=/outside/\n");
    writeBytes(root / "x.ini", "[ApplicationSettings]\nProjectFolder=/outside/\n");

    const std::string names[] = {"", ".", "..", "../x", "sub/name", "/tmp/x", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        EstimationSettings s = customised();
        std::u16string problem;
        EXPECT_FALSE(SaveProfile(s, settingsFolder, name, &problem)) << name;
        EXPECT_NE(problem.find(u"cannot be used as a settings profile name"), std::u16string::npos) << name;

        problem.clear();
        EXPECT_FALSE(LoadProfile(s, settingsFolder, name, {}, &problem)) << name;
        EXPECT_FALSE(problem.empty()) << name;
        EXPECT_EQ(s.ProjectFolder, "/home/dave/stock/") << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(settingsFolder));
    EXPECT_EQ(readBytes(root / "x.ini"), "[ApplicationSettings]\nProjectFolder=/outside/\n");
    // Only the listed forms are refused, so a name that merely starts with two dots is accepted.
    EXPECT_TRUE(ProfileNameProblem("Team A").empty());
    EXPECT_TRUE(ProfileNameProblem("..hidden").empty());
}

// An empty settings folder is refused rather than resolved against the working directory. That
// directory is switched to an empty temporary folder to prove nothing is written there.
TEST(Profiles, UnknownSettingsFolderReadsAndWritesNothing)
{
    TempFolder cwd;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path());
    EstimationSettings s = customised();
    EXPECT_FALSE(SaveProfile(s, "", DefaultProfileName));
    EXPECT_FALSE(LoadProfile(s, "", DefaultProfileName));
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
    EXPECT_EQ(s.ProjectFolder, "/home/dave/stock/");
}

// Only files with the .ini extension in any letter case are listed, without the extension, here as
// 'Big Team' then 'Default'. Temporary files, other extensions and a folder named like a profile
// are left out, the listing does not go into subfolders, and a missing folder gives an empty list.
TEST(Profiles, ListShowsProfileFilesByName)
{
    TempFolder settingsFolder;
    writeBytes(settingsFolder / "Default.ini", "");
    writeBytes(settingsFolder / "Big Team.INI", "");
    writeBytes(settingsFolder / ".Default.ini.tmp-1-0", "");
    writeBytes(settingsFolder / "notes.txt", "");
    writeBytes(settingsFolder / "nested.ini/Inner.ini", "");
    EXPECT_EQ(ListProfiles(settingsFolder.path()), (std::vector<std::string>{"Big Team", "Default"}));
    EXPECT_TRUE(ListProfiles(settingsFolder / "missing").empty());
}

} // namespace
} // namespace qvx

namespace qvx {
namespace {

// The shipped working profile carries the work-week keys, so that they can be edited in the
// settings editor (which shows only the keys a file holds); loading it gives the defaults.
TEST(Profiles, ShippedDefaultHoldsTheDefaultsAndTheWorkWeek)
{
    // Loads the profile shipped in the source tree; the preset 1 day, 1 minute and quality 4 must
    // all be replaced by the file's values.
    const std::string shipped = QVX_SOURCE_DIR "/data/Settings/";
    EstimationSettings s;
    s.Work_days_per_week = 1.0;
    s.Work_minutes_per_day = 1;
    s.QualityGuarantee = 4;
    ASSERT_TRUE(LoadProfile(s, shipped, DefaultProfileName));
    EXPECT_EQ(s.Work_days_per_week, 5.0);
    EXPECT_EQ(s.Work_minutes_per_day, 300);
    EXPECT_EQ(s.QualityGuarantee, 0);
    EXPECT_FALSE(s.DifferentialMode);
    EXPECT_TRUE(s.ProjectFolder.empty());
    std::string days;
    // The count 3 is the length of the stored text '5.0', showing the work-week key is present in
    // the shipped file exactly as written.
    EXPECT_EQ(ReadProfileValue(shipped + "Default.ini", "Work_days_per_week", days), 3u);
    EXPECT_EQ(days, "5.0");
}

} // namespace
} // namespace qvx
