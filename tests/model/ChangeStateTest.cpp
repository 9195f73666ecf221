/*
 * Tests the rules that settle a file's change state across its two versions, the combining of file
 * states into a project state, the names of states and code natures, and how CodeNatureOf
 * classifies a block. CorrectAcrossVersions reads the blocks of both versions. When a version
 * recorded as Same sits beside new, deleted or refactored text in the other version, it moves that
 * version's file count from SameBlock to ModifiedBlock and reports Modified. blockWithShares sets
 * category percentages directly so CodeNatureOf can be tested without measuring.
 */
#include "metering/FileMetrics.h"
#include "model/ChangeStates.h"
#include "model/CodeNature.h"
#include "model/TimeModel.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using B = BlockIndex;
using S = CounterSlot;
using C = CategorySlot;
using CS = ChangeState;

TEST(CorrectAcrossVersions, SameBesideDeletedTextBecomesModified)
{
    FileRecord r;
    r.Current.Blocks[B::SameBlock].Counts[S::FILES] = 1;
    r.Current.Blocks[B::SameBlock].Counts[S::TOTAL_CHARS] = 300;
    r.Old.Blocks[B::SameBlock].Counts[S::TOTAL_CHARS] = 300;
    // Old text held in Old's NewBlock counts as deleted text, so the current version cannot stay
    // Same.
    r.Old.Blocks[B::NewBlock].Counts[S::TOTAL_CHARS] = 20; // text deleted from the old version
    r.Old.Blocks[B::ModifiedBlock].Counts[S::FILES] = 1;

    // The current version claims Same, but the old one has deleted text, so both versions come
    // back Modified. Current's file count moves from SameBlock to ModifiedBlock.
    const VersionStates states = CorrectAcrossVersions(r, {CS::Same, CS::Modified});
    EXPECT_EQ(states.Current, CS::Modified);
    EXPECT_EQ(states.Old, CS::Modified);
    EXPECT_EQ(r.Current.Blocks[B::SameBlock].Counts[S::FILES], 0u);
    EXPECT_EQ(r.Current.Blocks[B::ModifiedBlock].Counts[S::FILES], 1u);
}

TEST(CorrectAcrossVersions, OldSameBesideNewTextBecomesModified)
{
    FileRecord r;
    r.Old.Blocks[B::SameBlock].Counts[S::FILES] = 1;
    r.Current.Blocks[B::RefactoredBlock].Counts[S::TOTAL_CHARS] = 5;
    r.Current.Blocks[B::RefactoredBlock].Counts[S::FILES] = 1;

    // Here the old version claims Same beside refactored text in the current version. Only the old
    // version changes state and has its file count moved.
    const VersionStates states = CorrectAcrossVersions(r, {CS::Refactored, CS::Same});
    EXPECT_EQ(states.Current, CS::Refactored);
    EXPECT_EQ(states.Old, CS::Modified);
    EXPECT_EQ(r.Old.Blocks[B::SameBlock].Counts[S::FILES], 0u);
    EXPECT_EQ(r.Old.Blocks[B::ModifiedBlock].Counts[S::FILES], 1u);
}

TEST(CorrectAcrossVersions, IdenticalVersionsStaySame)
{
    FileRecord r;
    for (FileMetrics* m : {&r.Current, &r.Old}) {
        m->Blocks[B::SameBlock].Counts[S::FILES] = 1;
        m->Blocks[B::SameBlock].Counts[S::TOTAL_CHARS] = 300;
    }
    // A full copy proves that nothing at all changes, not just the returned states.
    const FileRecord before = r;
    const VersionStates states = CorrectAcrossVersions(r, {CS::Same, CS::Same});
    EXPECT_EQ(states.Current, CS::Same);
    EXPECT_EQ(states.Old, CS::Same);
    EXPECT_EQ(r, before);
}

TEST(CombineState, Table)
{
    struct Case {
        CS p, f, expected;
    };
    // Each row is CombineState(project, file). Unknown yields to the other state, Same absorbs
    // Deleted, Refactored outranks Same, and New or Deleted mixed with another state gives
    // Modified.
    const Case cases[] = {
        {CS::Unknown, CS::Same, CS::Same},         {CS::Unknown, CS::Deleted, CS::Deleted},
        {CS::Same, CS::Deleted, CS::Same},         {CS::Deleted, CS::Same, CS::Same},
        {CS::Refactored, CS::Same, CS::Refactored}, {CS::Same, CS::Refactored, CS::Refactored},
        {CS::New, CS::Deleted, CS::Modified},      {CS::Deleted, CS::New, CS::Modified},
        {CS::New, CS::New, CS::New},               {CS::New, CS::Same, CS::Modified},
        {CS::Same, CS::Modified, CS::Modified},    {CS::Modified, CS::New, CS::Modified},
        {CS::Deleted, CS::Deleted, CS::Deleted},   {CS::Same, CS::Unknown, CS::Same},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineState(c.p, c.f), c.expected) << int(c.p) << "+" << int(c.f);

    CS project = CS::Unknown;
    // Folding from Unknown: three New files keep the project New, because New combined with New
    // stays New.
    for (CS f : {CS::New, CS::New, CS::New})
        project = CombineState(project, f);
    EXPECT_EQ(project, CS::New) << "a project of only new files is new";
}

TEST(ChangeStateName, Names)
{
    const std::pair<unsigned, std::u16string_view> cases[] = {
        {0, u"Unknown"}, {1, u"New"},      {2, u"Same"},    {3, u"Refactored"},
        {4, u"Modified"}, {5, u"Deleted"}, {6, u"Unknown"}, {255, u"Unknown"},
    };
    for (auto [code, name] : cases) {
        // The output starts as "x" to show that the name overwrites it. Codes 0, 6 and 255 all
        // come back as "Unknown".
        std::u16string out = u"x";
        ChangeStateName(code, &out);
        EXPECT_EQ(out, name) << code;
    }
    // A null output pointer is accepted without writing anything.
    ChangeStateName(1, nullptr);
}

MetricsBlock blockWithShares(std::uint32_t total, std::uint32_t noncode,
                             std::initializer_list<std::pair<CategorySlot, std::uint32_t>> shares)
{
    // Only total and non-code characters are set, so CodeNatureOf sees exactly the given shares
    // without MeasureBlock.
    MetricsBlock b;
    b.Counts[S::TOTAL_CHARS] = total;
    b.Counts[S::NONCODE_CHARS] = noncode;
    for (auto [slot, share] : shares)
        b.CategoryPercents[slot] = share;
    return b;
}

TEST(CodeNatureOf, FirstRuleThatApplies)
{
    struct Case {
        const char* name;
        MetricsBlock block;
        CodeNature expected;
    };
    // CodeNatureOf applies its rules in order, and the cases bracket the limits. AI 6 against 5
    // separates Algorithm from DataManipulation, FC 39 against 38 separates DataManipulation from
    // DataIO, and CM 8 against 7 beside inline data separates HardcodedData from Normal.
    const Case cases[] = {
        {"no characters", blockWithShares(0, 0, {{C::AI, 50}}), CodeNature::None},
        {"markup only", blockWithShares(80, 80, {{C::AI, 50}}), CodeNature::NonCode},
        {"arithmetic", blockWithShares(80, 10, {{C::AI, 6}, {C::FC, 60}}), CodeNature::Algorithm},
        {"arithmetic at 5", blockWithShares(80, 0, {{C::AI, 5}, {C::FC, 39}}), CodeNature::DataManipulation},
        {"flow at 38", blockWithShares(80, 0, {{C::FC, 38}, {C::DT, 11}}), CodeNature::DataIO},
        {"all comments", blockWithShares(80, 0, {{C::CM, 100}}), CodeNature::Document},
        {"inline data", blockWithShares(80, 0, {{C::ID, 51}, {C::CS, 40}, {C::CM, 8}}), CodeNature::HardcodedData},
        {"inline data with other time", blockWithShares(80, 0, {{C::ID, 51}, {C::CS, 40}, {C::CM, 7}}),
         CodeNature::Normal},
        {"plain", blockWithShares(80, 0, {{C::CS, 70}}), CodeNature::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeNatureOf(c.block), c.expected) << c.name;
}

TEST(CodeNatureOf, CommentsOnlyIsADocumentUnlessItCarriesTheFile)
{
    MetricsBlock comments;
    comments.Counts[S::SLCOMMENTS] = 3;
    comments.Counts[S::SLCOMMENT_CHARS] = 120;
    comments.Counts[S::TOTAL_CHARS] = 130;
    comments.Counts[S::LINES] = 3;
    // MeasureBlock with default factors fills the category shares from the counts, and the comment
    // time fills the whole share.
    MeasureBlock(comments, {});
    EXPECT_EQ(CodeNatureOf(comments), CodeNature::Document);

    comments.Counts[S::FILES] = 1; // the whole-file block: the file itself is Code Structure time
    // The block is measured again so that the file's own time enters the shares, which means
    // comments no longer take all of them.
    MeasureBlock(comments, {});
    EXPECT_NE(CodeNatureOf(comments), CodeNature::Document);
}

TEST(CodeNatureName, Names)
{
    // Code 9 lies past the table and falls back to "None", like code 0. The output starts as
    // "stale" to show that it is overwritten.
    const std::pair<unsigned, std::u16string_view> cases[] = {
        {0, u"None"}, {1, u"Non-Code"}, {2, u"Normal"}, {3, u"Data I/O Oriented"},
        {4, u"Data Manipulation Oriented"}, {5, u"Algorithm Oriented"}, {6, u"Hardcoded Data"},
        {7, u"Skelaton Oriented"}, {8, u"Document"}, {9, u"None"},
    };
    for (auto [code, name] : cases) {
        std::u16string out = u"stale";
        CodeNatureName(code, &out);
        EXPECT_EQ(out, name) << code;
    }
}

} // namespace
} // namespace qvx
