/*
 * Checks the normalisation applied to settings before an analysis. DerivePrice splits the typed
 * hourly price into a pattern for FormatCost, an integer rate and a currency text.
 * NormalizeSettings gives each folder a trailing separator, checks that the folders exist and
 * decides whether the old folder is the automatic backup. It returns a validity flag with one
 * message per faulty folder, and the flags it sets feed AnalysisTypeOf and TakeRunSettings.
 */
#include "settings/Cost.h"
#include "settings/EstimationSettings.h"
#include "settings/NormalizeSettings.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qvx {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Each row traces one typed price through DerivePrice. '$50' gives the rate 50, the pattern '$%d'
// and the currency '$'. '1,500 EUR' shows the comma dropped from the number. A '%' in the typed
// text is doubled in the pattern and currency so that FormatCost prints it once. Text with no
// digits, like 'free', is its own pattern and currency with a rate of 0.
TEST(NormalizeSettings, PriceTextGivesPatternValueAndCurrency)
{
    struct Case {
        std::u16string_view typed;
        std::u16string_view pattern;
        std::int32_t value;
        std::u16string_view currency;
        std::u16string_view printed; // FormatCost of 1234567
    };
    const Case cases[] = {
        {u"$50", u"$%d", 50, u"$", u"$1234567"},
        {u"1,500 EUR", u"%d EUR", 1500, u" EUR", u"1234567 EUR"},
        {u"12.50", u"%d.50", 12, u".50", u"1234567.50"},
        {u"1,200", u"%d", 1200, u"", u"1234567"},
        {u"-40", u"%d", 0, u"", u"1234567"},
        {u"", u"", 0, u"", u"1234567"},
        {u"50 % VAT incl.", u"%d %% VAT incl.", 50, u" %% VAT incl.", u"1234567 % VAT incl."},
        {u"5 per 5", u"%d per %d", 5, u" per ", u"1234567 per 1234567"},
        {u"1-2 $", u"%d $", 0, u" $", u"1234567 $"},
        {u"free", u"free", 0, u"free", u"free"},
    };
    for (const Case& c : cases) {
        EstimationSettings s;
        s.CostPerHour = c.typed;
        // The rate is preset to 99 so that every row proves DerivePrice overwrites it, with 0 when
        // no rate is read.
        s.CostPerHourValue = 99;
        DerivePrice(s);
        EXPECT_EQ(s.CostPattern, c.pattern);
        EXPECT_EQ(s.CostPerHourValue, c.value);
        EXPECT_EQ(s.CurrencyText, c.currency);
        EXPECT_EQ(FormatCost(1234567, s), c.printed);
        EXPECT_EQ(s.CostPerHour, c.typed); // the typed text itself stays
    }
}

// 700 percent signs would double to 1400 characters, so the pattern stops at 999 and the currency
// at 499, while the leading 1 is still read as the rate.
TEST(NormalizeSettings, DerivedTextsAreCutToTheirCapacity)
{
    EstimationSettings s;
    s.CostPerHour = u"1 " + std::u16string(700, u'%');
    DerivePrice(s);
    EXPECT_EQ(s.CostPattern.size(), 999u);
    EXPECT_EQ(s.CurrencyText.size(), 499u);
    EXPECT_EQ(s.CostPerHourValue, 1);
}

// The folder gets one trailing separator whether or not it exists, so '/missing' becomes
// '/missing/', while an empty path stays empty. The root '/' is refused even though it exists.
// Without differential mode no backup is chosen and the type stays Normal.
TEST(NormalizeSettings, ProjectFolderMustExist)
{
    TempFolder dir;
    fs::create_directories(dir / "project");
    struct Case {
        std::string folder;
        bool valid;
        std::string normalised;
    };
    const Case cases[] = {
        {"", false, ""},
        {"/", false, "/"},
        {dir / "missing", false, dir / "missing/"},
        {dir / "project", true, dir / "project/"},
        {dir / "project/", true, dir / "project/"},
    };
    for (const Case& c : cases) {
        EstimationSettings s;
        s.ProjectFolder = c.folder;
        const NormalizeResult result = NormalizeSettings(s);
        EXPECT_EQ(result.valid, c.valid) << c.folder;
        EXPECT_EQ(s.ProjectFolder, c.normalised) << c.folder;
        if (c.valid)
            EXPECT_TRUE(result.messages.empty()) << c.folder;
        else
            EXPECT_EQ(result.messages, std::vector<std::u16string>{std::u16string(ProjectFolderMessage)}) << c.folder;
        EXPECT_FALSE(s.OldIsAutoBackup);
        EXPECT_TRUE(s.AutoBackupFolder.empty());
        EXPECT_EQ(AnalysisTypeOf(s), AnalysisType::Normal);
    }
}

// An empty old folder in differential mode becomes the '.Previous/' folder inside the project and
// is marked as the backup.
TEST(NormalizeSettings, EmptyOldFolderBecomesTheAutomaticBackup)
{
    TempFolder dir;
    fs::create_directories(dir / "project");
    EstimationSettings s;
    s.ProjectFolder = dir / "project";
    s.DifferentialMode = true;

    const NormalizeResult result = NormalizeSettings(s);
    EXPECT_TRUE(result.valid); // the backup does not exist yet: the run creates it
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(s.AutoBackupFolder, dir / "project/.Previous/");
    EXPECT_EQ(s.OldVersionFolder, dir / "project/.Previous/");
    EXPECT_TRUE(s.OldIsAutoBackup);
    EXPECT_EQ(AnalysisTypeOf(s), AnalysisType::DifferentialCumulative);
    EXPECT_EQ(TakeRunSettings(s).AnalysisType, AnalysisType::DifferentialCumulative);
}

// A path counts as the backup only when it ends in a separator and names the project's '.Previous'
// folder, matched without regard to letter case in both the project part and the last part. The
// path is then rewritten with the canonical '.Previous' spelling. Any other old folder must exist
// to be valid.
TEST(NormalizeSettings, OldFolderChoices)
{
    TempFolder dir;
    fs::create_directories(dir / "project");
    fs::create_directories(dir / "release-1.0");
    struct Case {
        std::string old;
        bool valid;
        bool backup;
        std::string normalised;
    };
    const Case cases[] = {
        // the backup typed in another letter case is still the backup, under its own name
        {dir / "project/.PREVIOUS/", true, true, dir / "project/.Previous/"},
        {dir / "Project/.previous/", true, true, dir / "project/.Previous/"},
        // without its trailing separator it is just a folder, and it does not exist
        {dir / "project/.Previous", false, false, dir / "project/.Previous/"},
        {dir / "release-1.0", true, false, dir / "release-1.0/"},
        {dir / "release-2.0/", false, false, dir / "release-2.0/"},
    };
    for (const Case& c : cases) {
        EstimationSettings s;
        s.ProjectFolder = dir / "project/";
        s.OldVersionFolder = c.old;
        s.DifferentialMode = true;
        const NormalizeResult result = NormalizeSettings(s);
        EXPECT_EQ(result.valid, c.valid) << c.old;
        EXPECT_EQ(s.OldIsAutoBackup, c.backup) << c.old;
        EXPECT_EQ(s.OldVersionFolder, c.normalised) << c.old;
        if (c.valid)
            EXPECT_TRUE(result.messages.empty()) << c.old;
        else
            EXPECT_EQ(result.messages, std::vector<std::u16string>{std::u16string(OldFolderMessage)}) << c.old;
        EXPECT_EQ(AnalysisTypeOf(s), c.backup ? AnalysisType::DifferentialCumulative : AnalysisType::Differential);
    }
}

// Both folder checks run even after the first one fails, and the messages come in the order
// project folder, then old folder.
TEST(NormalizeSettings, BothFoldersWrongGiveBothMessages)
{
    TempFolder dir;
    EstimationSettings s;
    s.ProjectFolder = dir / "gone";
    s.OldVersionFolder = dir / "also-gone";
    s.DifferentialMode = true;
    const NormalizeResult result = NormalizeSettings(s);
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(result.messages, (std::vector<std::u16string>{std::u16string(ProjectFolderMessage),
                                                            std::u16string(OldFolderMessage)}));
}

// Turning differential mode off and normalising again clears both the backup flag and the backup
// folder, so the run returns to Normal.
TEST(NormalizeSettings, LeavingDifferentialModeForgetsTheBackup)
{
    TempFolder dir;
    EstimationSettings s;
    s.ProjectFolder = dir.path();
    s.DifferentialMode = true;
    NormalizeSettings(s);
    ASSERT_TRUE(s.OldIsAutoBackup);
    s.DifferentialMode = false;
    EXPECT_TRUE(NormalizeSettings(s).valid);
    EXPECT_FALSE(s.OldIsAutoBackup);
    EXPECT_TRUE(s.AutoBackupFolder.empty());
    EXPECT_EQ(TakeRunSettings(s).AnalysisType, AnalysisType::Normal);
}

} // namespace
} // namespace qvx

namespace qvx {
namespace {

// A number too large for 32 bits is held at the largest int32 value, 2147483647, rather than
// wrapping.
TEST(NormalizeSettings, PriceBeyondTheIntegerRangeStopsAtItsEnd)
{
    EstimationSettings s;
    s.CostPerHour = u"99999999999";
    DerivePrice(s);
    EXPECT_EQ(s.CostPerHourValue, 2147483647);
}

} // namespace
} // namespace qvx
