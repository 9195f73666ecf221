/*
 * Writes the plain-text labor summary of one file, or of the whole project, into a SummarySink.
 * writeSummaryText checks its inputs, clears the sink, lets a SummaryWriter emit fixed sections,
 * then calls the sink's done. The sections run from headline costs, through labour split, quality,
 * traits, quantities and file types, then reference cost models, to quality notes. Each line is
 * printf-style text built by appendPrintf in one reused buffer and passed whole to the sink. A
 * differential run adds growth, deleted and delta figures and breaks counts out per block of both
 * versions; tables of formats and slots drive the repeated lines.
 */
#include "reports/SummaryText.h"

#include "foundation/Arithmetic.h"
#include "foundation/TextFormat.h"
#include "foundation/WorkCalendar.h"
#include "metering/FileMetrics.h"
#include "metering/Language.h"
#include "reports/ReportFormat.h"
#include "reports/ReportNames.h"
#include "reports/TextPrintf.h"
#include "settings/Cost.h"
#include "settings/EstimationSettings.h"

#include <array>
#include <cmath>
#include <functional>

namespace qvx {

namespace {

using B = BlockIndex;
using S = CounterSlot;

// One labour category: its time-and-percent line, its delta line, and the delta slot that the
// delta line prints.
struct CategoryLine {
  CategorySlot slot;
  const char16_t* labour;
  const char16_t* delta;
  DeltaSlot deltaSlot;
};

// Both the labour metrics and the labour deltas sections print these in this order; each labour
// line takes minutes and a percent, and each delta line takes one percent.
constexpr CategoryLine kCategories[] = {
    {CategorySlot::FC, u"   Flow Complexity:\t\t%d (%d%%)\r\n", u"   Flow Complexity Delta:\t%d%%\r\n", DeltaSlot::PERCENT_FC},
    {CategorySlot::OV, u"   Object Vocabulary:\t%d (%d%%)\r\n", u"   Object Vocabulary Delta:\t%d%%\r\n", DeltaSlot::PERCENT_OV},
    {CategorySlot::OC, u"   Object Conjuration:\t%d (%d%%)\r\n", u"   Object Conjuration Delta:\t%d%%\r\n", DeltaSlot::PERCENT_OC},
    {CategorySlot::AI, u"   Arithmetic Intricacy:\t%d (%d%%)\r\n", u"   Arithmetic Intricacy Delta:\t%d%%\r\n", DeltaSlot::PERCENT_AI},
    {CategorySlot::DT, u"   Data Transfer:\t\t%d (%d%%)\r\n", u"   Data Transfer Delta:\t%d%%\r\n", DeltaSlot::PERCENT_DT},
    {CategorySlot::ID, u"   Inline Data:\t\t%d (%d%%)\r\n", u"   Inline Data Delta:\t\t%d%%\r\n", DeltaSlot::PERCENT_ID},
    {CategorySlot::CS, u"   Code Structure:\t\t%d (%d%%)\r\n", u"   Code Structure Delta:\t%d%%\r\n", DeltaSlot::PERCENT_CS},
    {CategorySlot::CM, u"   Comments:\t\t%d (%d%%)\r\n", u"   Comments Delta:\t\t%d%%\r\n", DeltaSlot::PERCENT_CM},
};

struct QualityLine {
  CategorySlot slot;
  const char16_t* value;
  const char16_t* delta;
  DeltaSlot deltaSlot;
};

// The quality values come from the current whole block's category counts, and their deltas from
// the current version's delta slots.
constexpr QualityLine kQuality[] = {
    {CategorySlot::CCR, u"   Code to Comment Ratio (CCR%%):\t%d\r\n", u"   CCR Delta:\t%d\r\n", DeltaSlot::CCR},
    {CategorySlot::ECF, u"   Essential Comment Factor (ECF+):\t%d\r\n", u"   ECF Delta:\t%d\r\n", DeltaSlot::ECF},
    {CategorySlot::CSM, u"   Code Structure Modularity (CSM%%):\t%d\r\n", u"   CSM Delta:\t%d\r\n", DeltaSlot::CSM},
    {CategorySlot::LD, u"   Logic Density (LD):\t\t%d\r\n", u"   LD Delta:\t%d\r\n", DeltaSlot::LD},
    {CategorySlot::SDE, u"   Source Divergence Entropy (SDE):\t%d\r\n", u"   SDE Delta:\t%d\r\n", DeltaSlot::SDE},
    {CategorySlot::IDF, u"   Information Diversity Factor (IDF):\t%d\r\n", u"   IDF Delta:\t%d\r\n", DeltaSlot::IDF},
    {CategorySlot::OCF, u"   Object Convolution Factor (OCF):\t%d\r\n", u"   OCF Delta:\t%d\r\n", DeltaSlot::OCF},
};

// A measure of the differential quantitative section: its heading, the slots it
// sums in each block and the delta slots it prints.
struct MeasureGroup {
  const char16_t* heading;
  S first;
  int second;  // -1: one slot
  DeltaSlot delta;
  int deltaSecond;  // -1: one slot
};

constexpr MeasureGroup kCounterGroups[] = {
    {u"   Lines Populated\r\n", S::LINES, -1, DeltaSlot::LINES, -1},
    {u"   SLOC\r\n", S::SLOC, -1, DeltaSlot::SLOC, -1},
    {u"   LLOC\r\n", S::LLOC, -1, DeltaSlot::LLOC, -1},
};

// High Quality Comments adds the multi-line and single-line high-quality slots, in both the counts
// and the deltas; every other group reads one slot.
constexpr MeasureGroup kCommentGroups[] = {
    {u"   Multi Line Comments\r\n", S::MLCOMMENTS, -1, DeltaSlot::MLCOMMENTS, -1},
    {u"   Single Line Comments\r\n", S::SLCOMMENTS, -1, DeltaSlot::SLCOMMENTS, -1},
    {u"   High Quality Comments\r\n", S::HQMLCOMMENTS, int(S::HQSLCOMMENTS), DeltaSlot::HQMLCOMMENTS,
     int(DeltaSlot::HQSLCOMMENTS)},
    {u"   Strings\r\n", S::STRINGS, -1, DeltaSlot::STRINGS, -1},
    {u"   Numeric Constants\r\n", S::NUMERIC_CONSTANTS, -1, DeltaSlot::NUMERIC_CONSTANTS, -1},
};

// Holds references to the record, estimates and inputs of one writeSummaryText call, so it must
// not outlive them. m_c and m_o are the record's current and old metrics.
class SummaryWriter {
 public:
  // m_differential is set for any analysis type other than Normal, and m_scope names the record in
  // the headings.
  SummaryWriter(SummarySink& sink, const FileRecord& record, const ReportEstimates& estimates,
                bool isProject, const SummaryInputs& inputs)
      : m_sink(sink),
        m_record(record),
        m_models(estimates.Models),
        m_isProject(isProject),
        m_inputs(inputs),
        m_run(*inputs.Run),
        m_differential(m_run.AnalysisType != AnalysisType::Normal),
        m_scope(isProject ? u"Project" : u"File"),
        m_c(record.Current),
        m_o(record.Old) {}

  // The sections run in this fixed order. The labour deltas need a differential run, and the
  // timestamps appear for a differential run or for the project.
  void write() {
    heading();
    labourDistribution();
    labourMetrics();
    if (m_differential) labourDeltas();
    if (m_differential || m_isProject) timestamps();
    quality();
    traits();
    quantities();
    languages();
    references();
    notes();
  }

 private:
  // Formats into m_line, which is cleared on each call, so the sink receives one whole line per
  // call and the buffer's storage is reused.
  void line(std::u16string_view format, std::initializer_list<PrintArg> args = {}) {
    m_line.clear();
    appendPrintf(m_line, format, args);
    m_sink.append(m_line);
  }

  const MetricsBlock& current(B block) const { return m_c.Blocks[block]; }
  const MetricsBlock& old(B block) const { return m_o.Blocks[block]; }

  std::int32_t minutesPerDay() const { return m_run.Work_minutes_per_day; }
  double daysPerWeek() const { return m_run.Work_days_per_week; }

  std::u16string cost(std::int64_t amount) const { return FormatCost(amount, m_inputs.CostPattern); }
  // Negative ticks are priced as zero.
  std::u16string costOfTicks(std::int64_t ticks) const {
    return cost(CostOfTicks(static_cast<std::uint64_t>(ticks < 0 ? 0 : ticks), m_run.CostPerHourValue));
  }
  std::u16string costOfMinutes(std::uint32_t minutes) const {
    return cost(CostOfMinutes(minutes, m_run.CostPerHourValue));
  }

  // Multiplies by 1/360: six ticks make a minute, so 360 make an hour, and 3600 ticks give 10.0
  // hours.
  static double hours(std::int64_t ticks) { return static_cast<double>(ticks) * 0.002777777777777778; }

  // Whole work hours per day come from minutes per day with truncation, so 450 minutes count as 7,
  // and under 60 minutes the day count is 0. A positive quotient is rounded up: 3600 ticks over 8
  // hours is 1.25, plus 0.999999, truncated to 2 days, while an exact 1.0 stays 1. A quotient of
  // zero or less is truncated toward zero.
  std::int64_t workDays(std::int64_t ticks) const {
    const std::int64_t perDay = minutesPerDay() / 60;
    if (perDay == 0) return 0;
    const double x = hours(ticks) / static_cast<double>(perDay);
    return static_cast<std::int64_t>(x > 0 ? x + 0.999999 : x - 0.000001);
  }

  // Turns ticks into work minutes, then workToCalendar spreads them over the work week into
  // calendar minutes for the raw-hours line.
  std::int64_t rawMinutes(std::int64_t ticks) const {
    return workToCalendar(ticks / 6, minutesPerDay(), daysPerWeek());
  }

  // The change block's total time is the headline for every run. A differential run then adds
  // growth, deleted, total and previous-total hours, where deleted is the old version's NewBlock
  // time.
  void heading() {
    if (m_differential) {
      const std::u16string_view type = m_run.AnalysisType == AnalysisType::Differential
                                           ? u"Differential"
                                           : u"Differential Cumulative";
      line(u"%s %s Labor Summary\r\n", {m_scope, type});
      line(u"  Change\r\n");
    } else {
      line(u"%s Labor Summary\r\n", {m_scope});
    }
    const std::int64_t change = current(B::ChangeBlock).TotalTime;
    line(u"    Work Cost:\t%s\r\n", {costOfTicks(change)});
    line(u"    Work Hours:\t%.1f (%u days)\r\n", {hours(change), workDays(change)});
    const std::int64_t raw = rawMinutes(change);
    // Raw hours are calendar minutes divided by 60, and daysUp gives the day count for those
    // minutes.
    line(u"    Raw Hours:\t%.1f (%u days)\r\n", {static_cast<double>(raw) * (1.0 / 60), daysUp(raw)});
    if (!m_differential) return;
    line(u"    Percent:\t%d%%\r\n", {std::int64_t(m_c.ChangePercent)});
    const std::int64_t growth = current(B::GrowthBlock).TotalTime;
    line(u"  Growth\r\n");
    line(u"    Work Cost:\t%s\r\n", {costOfTicks(growth)});
    line(u"    Work Hours:\t%.1f\r\n", {hours(growth)});
    line(u"    Percent:\t%d%%\r\n", {std::int64_t(m_c.GrowthPercent)});
    line(u"  Deleted\r\n");
    line(u"    Work Hours:\t%.1f\r\n", {hours(old(B::NewBlock).TotalTime)});
    line(u"    Percent:\t%d%%\r\n", {std::int64_t(m_c.DeletedPercent)});
    line(u" Total\r\n");
    line(u"   Work Hours:\t%.1f\r\n", {hours(current(B::WholeBlock).TotalTime)});
    line(u" Previous Total\r\n");
    line(u"   Work Hours:\t%.1f\r\n", {hours(old(B::WholeBlock).TotalTime)});
  }

  // Each part prints its share of the change block's total, its whole hours as ticks/360
  // truncated, and its cost; for example, 1000 coding ticks print 2 hrs.
  void labourDistribution() {
    const MetricsBlock& x = current(B::ChangeBlock);
    line(u"\r\n%s Labor Distribution\r\n", {m_scope});
    const auto part = [&](std::u16string_view format, std::int32_t ticks) {
      line(format, {percent(ticks, x.TotalTime), std::int64_t(ticks / 360), costOfTicks(ticks)});
    };
    part(u"   Coding:\t\t%d%%, %d hrs, %s\r\n", x.CodingTime);
    part(u"   Debugging:\t%d%%, %d hrs, %s\r\n", x.DebuggingTime);
    part(u"   Testing:\t\t%d%%, %d hrs, %s\r\n", x.TestingTime);
  }

  void labourMetrics() {
    const MetricsBlock& x = current(B::ChangeBlock);
    line(u"\r\n%s Statistical Labor Metrics (in minutes)\r\n", {m_scope});
    // Minutes are ticks divided by 6 and truncated.
    line(u"Total Programmer Time:\t%d (100%%)\r\n", {std::int64_t(x.TotalTime / 6)});
    for (const CategoryLine& c : kCategories) {
      line(c.labour, {std::int64_t(x.CategoryTimes[c.slot] / 6), std::int64_t(x.CategoryPercents[c.slot])});
    }
  }

  void labourDeltas() {
    line(u"\r\n%s Labor Deltas\r\n", {m_scope});
    for (const CategoryLine& c : kCategories) line(c.delta, {std::int64_t(m_c.Deltas[c.deltaSlot])});
  }

  // Span from prefers the old version's file time, and span to the current one's; each falls back
  // to the other when zero, so with one timestamp missing both ends show the same date.
  void timestamps() {
    line(u"\r\n%s Timestamp Measurements\r\n", {m_scope});
    const MinuteStamp from = m_o.FileTime != 0 ? m_o.FileTime : m_c.FileTime;
    const MinuteStamp to = m_c.FileTime != 0 ? m_c.FileTime : m_o.FileTime;
    line(u"   Span from:\t%s\r\n", {dateText(from)});
    line(u"   Span to:\t%s\r\n", {dateText(to)});
    const std::int64_t span = m_record.TimeSpan;
    line(u"   Span Raw Hours:\t\t%.1f (%u days)\r\n", {static_cast<double>(span) * (1.0 / 60), daysUp(span)});
    // The work day count divides work minutes by minutes per day with ceilDiv, and is 0 when
    // minutes per day is 0.
    const std::int64_t work = calendarToWork(span, minutesPerDay(), daysPerWeek());
    line(u"   Span Work Hours:\t%.1f (%u days)\r\n",
         {static_cast<double>(work) * (1.0 / 60), minutesPerDay() == 0 ? 0 : ceilDiv(work, minutesPerDay())});
    line(u"   (based on net %.1f hours a day, %.2f days a week)\r\n",
         {static_cast<double>(minutesPerDay()) * (1.0 / 60), daysPerWeek()});
    // Warns only when the current time is set and is earlier than the old one.
    if (m_c.FileTime != 0 && m_c.FileTime < m_o.FileTime) {
      line(u"   WARNING: old version has newer timestamp\r\n");
    }
  }

  // The values come from the whole block; the delta lines are added only for a differential run.
  void quality() {
    const MetricsBlock& w = current(B::WholeBlock);
    line(u"\r\nCode Quality Metrics\r\n");
    line(u"   Code Quality Notes Total:\t\t%d\r\n", {std::int64_t(m_c.QualityNoteCount)});
    for (const QualityLine& q : kQuality) line(q.value, {std::int64_t(w.CategoryCounts[q.slot])});
    line(u"+ means more is better\r\n");
    line(u"- means less is better\r\n");
    line(u"% means optimal is 100\r\n");
    if (!m_differential) return;
    line(u"\r\nCode Quality Deltas\r\n");
    for (const QualityLine& q : kQuality) line(q.delta, {std::int64_t(m_c.Deltas[q.deltaSlot])});
  }

  void traits() {
    line(u"\r\nCode Traits\r\n");
    line(u"   Code Nature:\t%s\r\n", {codeNatureName(codeNatureOf(current(B::WholeBlock)))});
    // Change nature and code state are printed only for differential runs.
    if (!m_differential) return;
    line(u"   Change Nature:\t%s\r\n", {codeNatureName(codeNatureOf(current(B::ChangeBlock)))});
    line(u"   Code State:\t%s\r\n", {changeStateName(static_cast<std::uint32_t>(m_record.State))});
  }

  // The value lines of a differential group: New, Modified, Refactored, Deleted,
  // Same, Total, Previous Total, then the delta.
  void groupValues(const std::array<std::int64_t, 7>& v, std::int64_t delta) {
    line(u"     New:\t\t%u\r\n", {v[0]});
    line(u"     Modified:\t%u\r\n", {v[1]});
    line(u"     Refactored:\t%u\r\n", {v[2]});
    line(u"     Deleted:\t%u\r\n", {v[3]});
    line(u"     Same:\t\t%u\r\n", {v[4]});
    line(u"     Total:\t\t%u\r\n", {v[5]});
    line(u"     Previous Total:\t%u\r\n", {v[6]});
    line(u"     Delta:\t\t%d\r\n", {delta});
  }

  // Returns seven values in the order groupValues prints them: current New, Modified and
  // Refactored, old New as Deleted, then current Same, current Whole and old Whole.
  std::array<std::int64_t, 7> blockValues(const std::function<std::int64_t(const MetricsBlock&)>& of) const {
    return {of(current(B::NewBlock)), of(current(B::ModifiedBlock)), of(current(B::RefactoredBlock)),
            of(old(B::NewBlock)),     of(current(B::SameBlock)),     of(current(B::WholeBlock)),
            of(old(B::WholeBlock))};
  }

  // Sums the group's one or two count slots in 32 bits for each block, and its one or two delta
  // slots, then prints the seven-line block breakdown and the delta.
  void measureGroup(const MeasureGroup& g) {
    line(g.heading);
    const auto of = [&](const MetricsBlock& k) {
      std::uint32_t value = k.Counts[g.first];
      if (g.second >= 0) value += k.Counts[static_cast<size_t>(g.second)];
      return std::int64_t(value);
    };
    std::int32_t delta = m_c.Deltas[g.delta];
    if (g.deltaSecond >= 0) delta += m_c.Deltas[static_cast<size_t>(g.deltaSecond)];
    groupValues(blockValues(of), delta);
  }

  // The value is printed as a number, and the unit text is made from magnitude, which the caller
  // passes as a non-negative value.
  void sizeLine(std::u16string_view format, std::int64_t value, std::int64_t magnitude) {
    const std::u16string size = sizeText(sizeUnit(magnitude), magnitude);
    line(format, {value, size});
  }

  void quantities() {
    line(u"\r\nQuantitative %s Metrics\r\n", {m_scope});
    const MetricsBlock& x = current(B::ChangeBlock);
    const MetricsBlock& w = current(B::WholeBlock);
    // A normal run prints single values. Most counts come from the change block; the cyclomatic
    // total and maximum scope cyclomatic come from the whole block, and duplicate LLOC from the
    // duplicate block.
    if (!m_differential) {
      line(u"   Files:\t\t\t%u\r\n", {std::int64_t(x.Counts[S::FILES])});
      line(u"   %s Date:\t\t%s\r\n", {m_scope, dateText(m_c.FileTime)});
      line(u"   %s Size:\t\t%u (%s)\r\n",
           {m_scope, std::int64_t(m_c.StorageSize), sizeText(sizeUnit(std::uint32_t(m_c.StorageSize)), std::uint32_t(m_c.StorageSize))});
      line(u"   Lines Populated:\t\t%u\r\n", {std::int64_t(x.Counts[S::LINES])});
      line(u"   SLOC:\t\t\t%u\r\n", {std::int64_t(x.Counts[S::SLOC])});
      line(u"   LLOC:\t\t\t%u\r\n", {std::int64_t(x.Counts[S::LLOC])});
      line(u"   LLOC Duplicates:\t\t%u\r\n", {std::int64_t(current(B::DuplicateBlock).Counts[S::LLOC])});
      line(u"   Multi Line Comments:\t%u\r\n", {std::int64_t(x.Counts[S::MLCOMMENTS])});
      line(u"   Single Line Comments:\t%u\r\n", {std::int64_t(x.Counts[S::SLCOMMENTS])});
      line(u"   High Quality Comments:\t%u\r\n",
           {std::int64_t(std::uint32_t(x.Counts[S::HQMLCOMMENTS] + x.Counts[S::HQSLCOMMENTS]))});
      line(u"   Strings:\t\t\t%u\r\n", {std::int64_t(x.Counts[S::STRINGS])});
      line(u"   Numeric Constants:\t%u\r\n", {std::int64_t(x.Counts[S::NUMERIC_CONSTANTS])});
      line(u"   Cyclomatic Complexity-1:\t%u\r\n", {std::int64_t(w.CategoryCounts[CategorySlot::CYCLO])});
      line(u"   Max. Scope Depth:\t%u\r\n", {std::int64_t(x.Counts[S::SCOPE_DEPTH])});
      line(u"   Max. Scope Cyclomatic:\t%u\r\n", {std::int64_t(w.Counts[S::SCOPE_CYCLOMATIC])});
      return;
    }
    const MetricsBlock& ow = old(B::WholeBlock);
    line(u"   Files\r\n");
    const auto files = [](const MetricsBlock& k) { return std::int64_t(k.Counts[S::FILES]); };
    // The files delta is the current whole block's file count minus the old one's.
    groupValues(blockValues(files), files(w) - files(ow));

    line(u"   %s Size\r\n", {m_scope});
    const std::int64_t size = m_c.StorageSize;
    const std::int64_t oldSize = m_o.StorageSize;
    sizeLine(u"     Total:\t\t%u (%s)\r\n", size, size < 0 ? -size : size);
    sizeLine(u"     Previous Total:\t%u (%s)\r\n", oldSize, oldSize < 0 ? -oldSize : oldSize);
    const std::int64_t d = size - oldSize;
    // sizeText gets the absolute difference, so a shrink needs its own format to show the minus
    // sign: 1000 against 1500 bytes prints -500, then "-" and the size text for 500.
    sizeLine(d >= 0 ? u"     Delta:\t\t%d (%s)\r\n" : u"     Delta:\t\t%d (-%s)\r\n", d, d < 0 ? -d : d);

    for (const MeasureGroup& g : kCounterGroups) measureGroup(g);

    line(u"   Duplicate LLOC\r\n");
    line(u"     Change:\t%u\r\n", {std::int64_t(current(B::ChangedDuplicateBlock).Counts[S::LLOC])});
    line(u"     Total:\t\t%u\r\n", {std::int64_t(current(B::DuplicateBlock).Counts[S::LLOC])});
    line(u"     Previous Total:\t%u\r\n", {std::int64_t(old(B::DuplicateBlock).Counts[S::LLOC])});
    line(u"     Delta:\t\t%d\r\n", {std::int64_t(m_c.Deltas[DeltaSlot::DUPLICATE_LLOC])});

    for (const MeasureGroup& g : kCommentGroups) measureGroup(g);

    line(u"   Cyclomatic Complexity-1\r\n");
    const auto cyclo = [](const MetricsBlock& k) { return std::int64_t(k.CategoryCounts[CategorySlot::CYCLO]); };
    groupValues(blockValues(cyclo), m_c.Deltas[DeltaSlot::CYCLO]);

    // Maxima get only totals and a delta, computed here as current minus old, with no per-block
    // breakdown.
    const auto maximum = [&](std::u16string_view heading, S slot) {
      line(heading);
      const std::int64_t now = w.Counts[slot];
      const std::int64_t before = ow.Counts[slot];
      line(u"     Total:\t\t%u\r\n", {now});
      line(u"     Previous Total:\t%u\r\n", {before});
      line(u"     Delta:\t\t%d\r\n", {now - before});
    };
    maximum(u"   Max. Scope Depth\r\n", S::SCOPE_DEPTH);
    maximum(u"   Max. Scope Cyclomatic\r\n", S::SCOPE_CYCLOMATIC);
  }

  void languages() {
    // A file summary, or a project summary without totals, prints only the record's own language.
    if (!m_isProject || !m_inputs.Totals) {
      line(u"\r\n   File Type:\t\t%s\r\n", {wide(LanguageName(m_record.Language))});
      return;
    }
    line(u"\r\nFile Type Distribution\r\n");
    const ProjectTotals& totals = *m_inputs.Totals;
    // A differential run lists a language when either version has files in it; a normal run lists
    // it only when the current version does.
    for (unsigned code = 0; code < LanguageCodeCount; ++code) {
      const std::int64_t now = totals.CurrentFilesByLanguage[code];
      const std::int64_t before = totals.OldFilesByLanguage[code];
      const std::u16string name = wide(LanguageName(code));
      if (m_differential) {
        if (now == 0 && before == 0) continue;
        line(u"   %s\r\n", {name});
        line(u"     Total:\t\t%u\r\n", {now});
        line(u"     Previous Total:\t%u\r\n", {before});
        continue;
      }
      if (now == 0) continue;
      std::u16string label = u"   " + name + u":";
      // Pads the label with (20 − length)/8 tabs, rounded up: a 7-character label gets (13 + 7) /
      // 8 = 2 tabs, and a label of 20 characters or more gets none.
      if (label.size() < 20) label.append((20 - label.size() + 7) / 8, u'\t');
      line(u"%s%u\r\n", {label, now});
    }
  }

  // Widens each byte to one UTF-16 unit, without decoding UTF-8.
  static std::u16string wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

  void ratingLines(const CostModel& model) {
    line(u"   Required reliability (RELY):\t%s\r\n", {ModelTermText(model.RELY)});
    line(u"   Product complexity (CPLX):\t%s\r\n", {ModelTermText(model.CPLX)});
    line(u"   Use of tools (TOOL):\t%s\r\n", {ModelTermText(model.TOOL)});
  }

  // Efforts are stored in minutes and printed as hours with one decimal.
  void revicLines(const CostModel& model) {
    const auto h = [](std::uint32_t minutes) { return static_cast<double>(minutes) * (1.0 / 60); };
    line(u"   Basic Effort:\t\t%.1f Hours\r\n", {h(model.BasicEffort)});
    line(u"   Requirements Review:\t%.1f Hours\r\n", {h(model.RequirementsReview)});
    line(u"   Test and Evaluation:\t%.1f Hours\r\n", {h(model.TestAndEvaluation)});
    line(u"   Total Effort:\t\t%.1f Hours\r\n", {h(model.Effort)});
    line(u"   Total Cost:\t\t%s\r\n", {costOfMinutes(model.Effort)});
  }

  // Prints COCOMO 81 basic and intermediate, COCOMO II 2000 nominal and intermediate, and REVIC
  // 9.2 nominal and full models from the nine-model array, each effort converted from minutes to
  // hours.
  void references() {
    const auto h = [](std::uint32_t minutes) { return static_cast<double>(minutes) * (1.0 / 60); };
    const CostModel& basic = m_models[ModelCocomo81Basic];
    const CostModel& cocomo = m_models[ModelCocomo81];
    line(u"\r\nReference COCOMO estimates\r\n");
    line(u"   Work (basic model):\t%.1f Hours\r\n", {h(basic.Effort)});
    line(u"   Work (intermediate model):\t%.1f Hours\r\n", {h(cocomo.Effort)});
    line(u"   Cost (basic model):\t%s\r\n", {costOfMinutes(basic.Effort)});
    line(u"   Cost (intermediate model):\t%s\r\n", {costOfMinutes(cocomo.Effort)});
    line(u"   Intermediate Parameters\r\n");
    line(u"   Effective KDSI:\t\t%.1f\r\n", {cocomo.EffectiveKdsi});
    line(u"   Model Type:\t\t%s\r\n", {ModelTermText(cocomo.Mode)});
    ratingLines(cocomo);

    const CostModel& nominal = m_models[ModelCocomoII2000Nominal];
    const CostModel& ii = m_models[ModelCocomoII2000];
    line(u"\r\nReference COCOMO II 2000 estimates\r\n");
    line(u"   Work (nominal):\t\t%.1f Hours\r\n", {h(nominal.Effort)});
    line(u"   Work (intermediate model):\t%.1f Hours\r\n", {h(ii.Effort)});
    line(u"   Cost (nominal):\t\t%s\r\n", {costOfMinutes(nominal.Effort)});
    line(u"   Cost (intermediate model):\t%s\r\n", {costOfMinutes(ii.Effort)});
    line(u"   Intermediate Parameters\r\n");
    line(u"   Effective KDSI:\t\t%.1f\r\n", {ii.EffectiveKdsi});
    ratingLines(ii);
    line(u"   Platform Volatility (PVOL):\t%s\r\n", {ModelTermText(ii.PVOL)});

    line(u"\r\nReference REVIC 9.2 Nominal estimates\r\n");
    revicLines(m_models[ModelRevic92Nominal]);
    const CostModel& revic = m_models[ModelRevic92];
    line(u"\r\nReference REVIC 9.2 estimates\r\n");
    revicLines(revic);
    line(u"   Parameters\r\n");
    line(u"   Effective KDSI:\t\t%.1f\r\n", {revic.EffectiveKdsi});
    line(u"   Model Type:\t\t%s\r\n", {ModelTermText(revic.Mode)});
    ratingLines(revic);
  }

  // The notes are joined with CRLF and appended straight to the sink rather than through line, so
  // their text is never read as a format string.
  void notes() {
    std::u16string text;
    const std::uint32_t count = qualityNotesText(m_record, &text, u"\r\n");
    line(u"\r\n%s Quality Notes (%u)\r\n", {m_scope, std::int64_t(count)});
    m_sink.append(text);
  }

  SummarySink& m_sink;
  const FileRecord& m_record;
  const std::array<CostModel, 9>& m_models;
  bool m_isProject;
  const SummaryInputs& m_inputs;
  const RunSettings& m_run;
  bool m_differential;
  std::u16string_view m_scope;
  const FileMetrics& m_c;
  const FileMetrics& m_o;
  std::u16string m_line;
};

}  // namespace

// Fails without touching the sink when the record or the run settings are missing, while Totals
// may be null. Otherwise the sink is cleared before the text is written and told done after it.
bool writeSummaryText(SummarySink& sink, const FileRecord* record, const ReportEstimates& estimates,
                      bool isProject, const SummaryInputs& inputs) {
  if (!record || !inputs.Run) return false;
  sink.clear();
  SummaryWriter(sink, *record, estimates, isProject, inputs).write();
  sink.done();
  return true;
}

}  // namespace qvx
