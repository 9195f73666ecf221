/*
 * Checks the lookup tables that turn stored choice indexes into display names, the rule that
 * derives the analysis type from two flags of EstimationSettings, and the RunSettings snapshot
 * that TakeRunSettings copies out of the settings for a run. Each name lookup is probed at both
 * ends of its list and just past them. An empty string stands for an index with no name.
 */
#include "settings/ChoiceLists.h"
#include "settings/EstimationSettings.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(ChoiceLists, NamesByIndexAndNothingOutside)
{
    EXPECT_EQ(QualityGuaranteeName(0), u"Alpha POC (v0.1) 1-Sigma");
    EXPECT_EQ(QualityGuaranteeName(7), u"Life Critical (v1.999) 7-Sigma");
    EXPECT_EQ(PlatformMaturityName(0), u"Popular Stable and Documented");
    EXPECT_EQ(PlatformMaturityName(7), u"Experimental and Poorly documented");
    EXPECT_EQ(DebuggingToolsName(0), u"Complete system Step Emulator / VM / ICE");
    EXPECT_EQ(DebuggingToolsName(6), u"None");
    EXPECT_EQ(ActionWhenDoneName(0), u"Just show summary and charts");
    EXPECT_EQ(ActionWhenDoneName(17), u"Exit the application");

    // The lists differ in length: the quality and maturity lists end at 7, the debugging list at 6
    // and the action list at 17. Each out-of-range probe is therefore checked against its own
    // list.
    for (std::int32_t outside : {-1, 8, 1000}) {
        EXPECT_TRUE(QualityGuaranteeName(outside).empty()) << outside;
        EXPECT_TRUE(PlatformMaturityName(outside).empty()) << outside;
    }
    EXPECT_TRUE(DebuggingToolsName(7).empty());
    EXPECT_TRUE(ActionWhenDoneName(18).empty());
    EXPECT_TRUE(ActionWhenDoneName(-1).empty());
}

TEST(AnalysisType, FollowsDifferentialModeAndBackup)
{
    EstimationSettings s;
    EXPECT_EQ(AnalysisTypeOf(s), AnalysisType::Normal);
    s.OldIsAutoBackup = true; // ignored without differential mode
    EXPECT_EQ(AnalysisTypeOf(s), AnalysisType::Normal);
    s.DifferentialMode = true;
    EXPECT_EQ(AnalysisTypeOf(s), AnalysisType::DifferentialCumulative);
    s.OldIsAutoBackup = false;
    EXPECT_EQ(AnalysisTypeOf(s), AnalysisType::Differential);

    EXPECT_EQ(AnalysisTypeName(AnalysisType::Normal), u"Normal");
    EXPECT_EQ(AnalysisTypeName(AnalysisType::Differential), u"Differential");
    EXPECT_EQ(AnalysisTypeName(AnalysisType::DifferentialCumulative), u"Differential Cumulative");
    // A value cast from outside the three enumerators yields an empty name rather than falling
    // back to one of them.
    EXPECT_TRUE(AnalysisTypeName(static_cast<AnalysisType>(3)).empty());
}

TEST(RunSettings, CopyTakesTheRunFieldsAndCutsTheCurrency)
{
    EstimationSettings s;
    s.ProjectFolder = "/p/";
    s.OldVersionFolder = "/p/.Previous/";
    s.DifferentialMode = true;
    s.OldIsAutoBackup = true;
    s.CostPerHourValue = 75;
    s.Work_days_per_week = 4.5;
    s.Work_minutes_per_day = 420;
    // 60 characters of currency go in and 49 come out, so the run copy keeps at most 49 units of
    // the currency text.
    s.CurrencyText = std::u16string(60, u'x');

    const RunSettings run = TakeRunSettings(s);
    EXPECT_EQ(run.VersionText, u"Pro v2.10");
    EXPECT_EQ(run.ProjectFolder, "/p/");
    EXPECT_EQ(run.OldVersionFolder, "/p/.Previous/");
    EXPECT_EQ(run.CurrencyText, std::u16string(49, u'x'));
    EXPECT_EQ(run.CostPerHourValue, 75);
    EXPECT_EQ(run.Work_days_per_week, 4.5);
    EXPECT_EQ(run.Work_minutes_per_day, 420);
    EXPECT_EQ(run.AnalysisType, AnalysisType::DifferentialCumulative);

    // A value-initialised RunSettings starts at zero minutes per day and the Normal analysis type.
    const RunSettings cleared{};
    EXPECT_EQ(cleared.Work_minutes_per_day, 0);
    EXPECT_EQ(cleared.AnalysisType, AnalysisType::Normal);
}

} // namespace
} // namespace qvx
