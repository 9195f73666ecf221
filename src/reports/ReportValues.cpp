/*
 * Turns one placeholder reference into report text. appendPlaceholderValue reads the run settings,
 * the project totals, one file record and the cost-model estimates from a ValueSource. It appends
 * the value picked by the reference's kind, slot, block, model, version and format fields. Text
 * from outside, such as paths and the currency text, goes through appendEscaped with the escape
 * that TextEscapeFor picks from the report's extension, so HTML, spreadsheet XML and JSON reports
 * keep their syntax. Small switch helpers map a slot code to one field of a metrics block, file
 * metrics or cost model, and each falls back to one field for any code it does not list.
 */
#include "reports/ReportValues.h"

#include "foundation/Arithmetic.h"
#include "foundation/TextFormat.h"
#include "foundation/WorkCalendar.h"
#include "metering/FileMetrics.h"
#include "metering/Language.h"
#include "reports/ModelText.h"
#include "reports/ReportEngine.h"
#include "reports/ReportFormat.h"
#include "reports/ReportNames.h"
#include "settings/ChoiceLists.h"
#include "settings/Cost.h"
#include "settings/EstimationSettings.h"

#include <cstdlib>

namespace qvx {

namespace {

// Marks the second half of a DeltaPart or CounterPart pair as unused: a second slot is added to
// the first only when the pair's second index differs from this value.
constexpr uint8_t kOne = 255;

// Writes the sign itself and hands sizeText only the magnitude, so a difference of -2048 bytes
// becomes "-" followed by the text sizeText makes for 2048.
void appendSize(std::u16string& out, std::int64_t bytes) {
  const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(bytes));
  if (bytes < 0) out.push_back(u'-');
  out += sizeText(sizeUnit(magnitude), magnitude);
}

// Clamps a negative tick count to zero before it is priced, so a negative part time never yields a
// negative cost.
std::int64_t positive(std::int32_t ticks) { return ticks < 0 ? 0 : ticks; }

// Picks the tick count of one labour part; any part code other than coding, debugging or testing
// gives the block's total time.
std::int64_t partTicks(const MetricsBlock& block, uint8_t part) {
  switch (part) {
    case LabourCoding: return block.CodingTime;
    case LabourDebugging: return block.DebuggingTime;
    case LabourTesting: return block.TestingTime;
    default: return block.TotalTime;
  }
}

// Maps a percentage field code to the file's stored percentage; a code not listed reads
// GrowthPercent.
std::uint32_t versionPercent(const FileMetrics& m, uint8_t field) {
  switch (field) {
    case PercentChange: return m.ChangePercent;
    case PercentNewOfNet: return m.NewPercentOfNet;
    case PercentNewOfChange: return m.NewPercentOfChange;
    case PercentModifiedOfNet: return m.ModifiedPercentOfNet;
    case PercentModifiedOfChange: return m.ModifiedPercentOfChange;
    case PercentSameOfNet: return m.SamePercentOfNet;
    case PercentRefactoredOfNet: return m.RefactoredPercentOfNet;
    case PercentRefactoredOfChange: return m.RefactoredPercentOfChange;
    case PercentDuplicate: return m.DuplicatePercent;
    case PercentDeleted: return m.DeletedPercent;
    default: return m.GrowthPercent;
  }
}

// Reads a cost model's rating level for a rating code; any code other than the eight listed falls
// through to PMAT.
std::uint32_t ratingLevel(const CostModel& model, uint8_t rating) {
  switch (rating) {
    case RatingCPLX: return model.CPLX;
    case RatingRELY: return model.RELY;
    case RatingTOOL: return model.TOOL;
    case RatingPVOL: return model.PVOL;
    case RatingPREC: return model.PREC;
    case RatingFLEX: return model.FLEX;
    case RatingRESL: return model.RESL;
    case RatingTEAM: return model.TEAM;
    default: return model.PMAT;
  }
}

// Uses the same code mapping as ratingLevel, but returns the numeric multiplier or scale value,
// which is printed with two decimals.
double ratingValue(const CostModel& model, uint8_t rating) {
  switch (rating) {
    case RatingCPLX: return model.CplxMultiplier;
    case RatingRELY: return model.RelyMultiplier;
    case RatingTOOL: return model.ToolMultiplier;
    case RatingPVOL: return model.PvolMultiplier;
    case RatingPREC: return model.PrecValue;
    case RatingFLEX: return model.FlexValue;
    case RatingRESL: return model.ReslValue;
    case RatingTEAM: return model.TeamValue;
    default: return model.PmatValue;
  }
}

// Phase 0 is the basic effort and phase 1 the requirements review; every other phase code reads
// the test-and-evaluation minutes.
std::uint32_t phaseMinutes(const CostModel& model, uint8_t phase) {
  switch (phase) {
    case 0: return model.BasicEffort;
    case 1: return model.RequirementsReview;
    default: return model.TestAndEvaluation;
  }
}

/// A path or other outside text, escaped for the report.
void appendOutsideText(std::u16string& out, std::string_view path, const ValueSource& source) {
  // With no escaping, the decoded path can go straight into out. Otherwise it is decoded into a
  // scratch string first, so that only the path is escaped and not what out already holds.
  if (source.Escape == TextEscape::None) {
    appendPath(out, path, source.Utf16);
    return;
  }
  std::u16string text;
  appendPath(text, path, source.Utf16);
  appendEscaped(out, text, source.Escape);
}

// Compares the tail of text with suffix, lowering only ASCII capitals in text, so suffix must
// already be lower case: "REPORT.HTML" matches ".html". A text shorter than the suffix never
// matches.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

// Markup extensions are checked first, then JSON ones; any other extension, or none, leaves
// outside text unescaped, as for plain text and CSV.
TextEscape TextEscapeFor(std::string_view reportPath) {
  for (const char* markup : {".htm", ".html", ".xls", ".xml", ".xhtml", ".svg"})
    if (endsWithNoCase(reportPath, markup)) return TextEscape::Markup;
  for (const char* json : {".json", ".jsonl"})
    if (endsWithNoCase(reportPath, json)) return TextEscape::Json;
  return TextEscape::None;
}

void appendEscaped(std::u16string& out, std::u16string_view text, TextEscape escape) {
  for (const char16_t c : text) {
    if (escape == TextEscape::Markup) {
      switch (c) {
        case u'&': out += u"&amp;"; continue;
        case u'<': out += u"&lt;"; continue;
        case u'>': out += u"&gt;"; continue;
        case u'"': out += u"&quot;"; continue;
        case u'\'': out += u"&#39;"; continue;
        default: break;
      }
    } else if (escape == TextEscape::Json) {
      if (c == u'"' || c == u'\\') {
        // Only the backslash is added here; the character itself is added by the shared append at
        // the end of the loop.
        out += u'\\';
      } else if (c < 0x20) {
        static constexpr char16_t kHex[] = u"0123456789abcdef";
        out += u"\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        continue;
      }
    }
    out += c;
  }
}

void appendPlaceholderValue(const PlaceholderRef& ref, const ValueSource& source,
                            std::u16string& out) {
  // Inputs, Run, Totals and Record are dereferenced without checks, so the caller must fill all
  // four; Estimates is read only by the model kinds.
  const ReportInputs& inputs = *source.Inputs;
  const RunSettings& run = *inputs.Run;
  const ProjectTotals& totals = *inputs.Totals;
  const FileRecord& record = *source.Record;
  const WorkWeek week{run.Work_minutes_per_day, run.Work_days_per_week};
  const std::int32_t price = run.CostPerHourValue;
  const bool differential = run.AnalysisType != AnalysisType::Normal;
  // Version 0 reads the current version as x and the old one as y; any other version swaps them,
  // so the same kinds serve both versions.
  const FileMetrics& x = ref.version == 0 ? record.Current : record.Old;
  const FileMetrics& y = ref.version == 0 ? record.Old : record.Current;
  // kDeletedBlock reads the other version's NewBlock instead of a block of x; any other block
  // value indexes x's blocks directly.
  const auto block = [&]() -> const MetricsBlock& {
    if (ref.block == kDeletedBlock) return y.Blocks[BlockIndex::NewBlock];
    return x.Blocks[static_cast<size_t>(ref.block)];
  };
  const auto cost = [&](std::int64_t amount) { out += FormatCost(amount, inputs.CostPattern); };
  // Converts a calendar span in minutes into work minutes, using the run's minutes per day and
  // days per week.
  const auto spanWork = [&](std::uint32_t span) {
    return calendarToWork(span, run.Work_minutes_per_day, run.Work_days_per_week);
  };
  const auto model = [&]() -> const CostModel& { return source.Estimates->Models[ref.model]; };
  // Collects a record's quality notes, joined with no separator, and returns their count together
  // with the text.
  const auto notes = [&](const FileRecord& r) {
    std::u16string text;
    const std::uint32_t count = qualityNotesText(r, &text, u"");
    return std::pair(count, text);
  };
  // Reads entry i of the project's current settings snapshot: entry 0 feeds the quality-guarantee
  // kinds, entry 1 platform maturity and entry 2 debugging tools.
  const auto snapshot = [&](size_t i) {
    return static_cast<std::int32_t>(totals.Project.Current.SettingsSnapshot[i]);
  };
  const auto term = [&](unsigned code) { out += ModelTermText(code); };

  // Every case returns right after appending; a kind that is not listed falls out of the switch
  // and appends nothing.
  switch (static_cast<ValueKind>(ref.kind)) {
    case ValueKind::SoftwareVersion: out += run.VersionText; return;
    case ValueKind::CostModelDetails: out += u"HXT + DQL"; return;
    case ValueKind::ProjectFolder: appendOutsideText(out, run.ProjectFolder, source); return;
    case ValueKind::OldFolder:
      // A normal run has no old version, so the old folder stays empty for it.
      if (differential) appendOutsideText(out, run.OldVersionFolder, source);
      return;
    case ValueKind::AnalysisTypeValue: appendNumber(out, static_cast<int>(run.AnalysisType)); return;
    case ValueKind::AnalysisTypeName: out += AnalysisTypeName(run.AnalysisType); return;
    case ValueKind::PricePerHour: appendNumber(out, price); return;
    case ValueKind::PricePerHourFormatted: cost(price); return;
    case ValueKind::OffDaysPerYear: out += u"0"; return;
    case ValueKind::DaysPerWeek: appendFixed(out, run.Work_days_per_week, 1); return;
    case ValueKind::CostUnits: appendEscaped(out, run.CurrencyText, source.Escape); return;
    case ValueKind::EmptyText: return;
    case ValueKind::WorktimePerDay: appendTime(out, run.Work_minutes_per_day, ref.format, week); return;
    case ValueKind::CurrentSpanRaw: appendTime(out, inputs.CurrentSpan, ref.format, week); return;
    case ValueKind::CurrentSpanWork: appendTime(out, spanWork(inputs.CurrentSpan), ref.format, week); return;
    case ValueKind::OldSpanRaw: appendTime(out, inputs.OldSpan, ref.format, week); return;
    case ValueKind::OldSpanWork: appendTime(out, spanWork(inputs.OldSpan), ref.format, week); return;
    case ValueKind::TodayUs: out += usTodayText(source.Now); return;
    case ValueKind::Today: out += todayText(source.Now); return;
    case ValueKind::NowTime: out += nowTimeText(source.Now); return;
    // Keeps only the first five characters of the time text.
    case ValueKind::NowTimeShort: out += nowTimeText(source.Now).substr(0, 5); return;
    case ValueKind::ProjectNoteCount: appendNumber(out, notes(totals.Project).first); return;
    case ValueKind::ProjectNoteText: out += notes(totals.Project).second; return;
    case ValueKind::PlatformMaturityName: out += PlatformMaturityName(snapshot(1)); return;
    case ValueKind::DebuggingToolsName: out += DebuggingToolsName(snapshot(2)); return;
    case ValueKind::QualityGuaranteeName: out += QualityGuaranteeName(snapshot(0)); return;
    case ValueKind::PlatformMaturityValue: appendNumber(out, snapshot(1)); return;
    case ValueKind::DebuggingToolsValue: appendNumber(out, snapshot(2)); return;
    case ValueKind::QualityGuaranteeValue: appendNumber(out, snapshot(0)); return;
    case ValueKind::DeltaCountFiles: appendNumber(out, inputs.FileCountDelta); return;
    case ValueKind::FilesByLanguage: appendNumber(out, totals.CurrentFilesByLanguage[ref.slot]); return;
    case ValueKind::OldFilesByLanguage: appendNumber(out, totals.OldFilesByLanguage[ref.slot]); return;

    case ValueKind::DeltaStorageSize:
      // Subtracts in 64 bits, so a current size smaller than the old one gives a negative
      // difference.
      appendNumber(out, std::int64_t(record.Current.StorageSize) - record.Old.StorageSize);
      return;
    case ValueKind::DeltaStorageSizeFormatted:
      appendSize(out, std::int64_t(record.Current.StorageSize) - record.Old.StorageSize);
      return;
    case ValueKind::DeltaMaxScopeDepth:
    case ValueKind::DeltaMaxScopeCyclomatic: {
      const CounterSlot slot = static_cast<ValueKind>(ref.kind) == ValueKind::DeltaMaxScopeDepth
                                   ? CounterSlot::SCOPE_DEPTH
                                   : CounterSlot::SCOPE_CYCLOMATIC;
      // Both maxima come from the whole block of each version, and the value printed is current
      // minus old.
      appendNumber(out, std::int64_t(record.Current.Blocks[BlockIndex::WholeBlock].Counts[slot]) -
                            std::int64_t(record.Old.Blocks[BlockIndex::WholeBlock].Counts[slot]));
      return;
    }
    case ValueKind::RecordSpanRaw: appendTime(out, record.TimeSpan, ref.format, week); return;
    case ValueKind::RecordSpanWork: appendTime(out, spanWork(record.TimeSpan), ref.format, week); return;
    case ValueKind::ActualOrFiletime: {
      // Actual time is in ticks, six to a minute, so 600 ticks print as 100 minutes. A zero actual
      // time falls back to the record's calendar span, converted to work minutes.
      const std::int64_t minutes = record.Current.ActualTime != 0 ? record.Current.ActualTime / 6
                                                                  : spanWork(record.TimeSpan);
      appendTime(out, minutes, ref.format, week);
      return;
    }
    case ValueKind::StateName: out += changeStateName(static_cast<uint32_t>(record.State)); return;
    case ValueKind::NoteCount: appendNumber(out, record.Current.QualityNoteCount); return;
    case ValueKind::NoteText: out += notes(record).second; return;
    case ValueKind::TypeName: appendLatin(out, LanguageName(record.Language)); return;

    case ValueKind::FullFilename:
      // Prefers x's path and uses y's path when x's is empty.
      appendOutsideText(out, x.Path.empty() ? y.Path : x.Path, source);
      return;
    case ValueKind::StorageSize: appendNumber(out, static_cast<std::uint32_t>(x.StorageSize)); return;
    case ValueKind::StorageSizeFormatted: appendSize(out, x.StorageSize); return;
    case ValueKind::FileDate:
      // A zero file time means there is no timestamp, so the date and time kinds print nothing for
      // it.
      if (x.FileTime != 0) out += dateText(x.FileTime);
      return;
    case ValueKind::FileDateUs:
      if (x.FileTime != 0) out += usDateText(x.FileTime);
      return;
    case ValueKind::FileTimeShort:
      if (x.FileTime != 0) out += timeText(x.FileTime).substr(0, 5);
      return;
    case ValueKind::Actual: appendTime(out, x.ActualTime / 6, ref.format, week); return;
    case ValueKind::VersionPercent: appendNumber(out, versionPercent(x, ref.slot)); return;
    case ValueKind::Delta: {
      size_t count = 0;
      // The slot selects a pair of delta indices. The second index is added only when it is not
      // kOne, and the sum is printed as a signed 32-bit value.
      const DeltaPart& part = deltaParts(count)[ref.slot];
      std::int64_t value = x.Deltas[static_cast<size_t>(part.first)];
      if (part.second != kOne) value += x.Deltas[static_cast<size_t>(part.second)];
      appendNumber(out, static_cast<std::int32_t>(value));
      return;
    }
    case ValueKind::CodeNatureValue: appendNumber(out, codeNatureOf(block())); return;
    case ValueKind::CodeNatureName: out += codeNatureName(codeNatureOf(block())); return;

    // The cost kinds price the block's total ticks at the run's hourly price; only the part cost
    // clamps negative ticks to zero first.
    case ValueKind::BlockCostFormatted: cost(CostOfTicks(block().TotalTime, price)); return;
    case ValueKind::BlockCost: appendNumber(out, CostOfTicks(block().TotalTime, price)); return;
    case ValueKind::BlockPartCost:
      appendNumber(out, CostOfTicks(positive(partTicks(block(), ref.slot)), price));
      return;
    // Part times are divided by 6 to turn ticks into the minutes that appendTime takes.
    case ValueKind::BlockPartTime: appendTime(out, partTicks(block(), ref.slot) / 6, ref.format, week); return;
    case ValueKind::BlockPartPercent:
      appendNumber(out, percent(partTicks(block(), ref.slot), block().TotalTime));
      return;
    case ValueKind::CounterCount:
    case ValueKind::CounterTime:
    case ValueKind::CounterPercent: {
      size_t count = 0;
      const CounterPart& part = counterParts(count)[ref.slot];
      const ValueKind kind = static_cast<ValueKind>(ref.kind);
      // Counts, times and time percents share one slot table. The kind chooses which vector of the
      // block is read, and only the time kind is divided by 6 into minutes.
      const CounterVector& vector = kind == ValueKind::CounterCount  ? block().Counts
                                    : kind == ValueKind::CounterTime ? block().Times
                                                                     : block().TimePercents;
      std::uint32_t value = vector[static_cast<size_t>(part.first)];
      if (part.second != kOne) value += vector[static_cast<size_t>(part.second)];
      if (kind == ValueKind::CounterTime) {
        appendTime(out, value / 6, ref.format, week);
      } else {
        appendNumber(out, value);
      }
      return;
    }
    case ValueKind::CategoryCount: appendNumber(out, block().CategoryCounts[static_cast<size_t>(ref.slot)]); return;
    case ValueKind::CategoryTime:
      appendTime(out, block().CategoryTimes[static_cast<size_t>(ref.slot)] / 6, ref.format, week);
      return;
    case ValueKind::CategoryPercent: appendNumber(out, block().CategoryPercents[static_cast<size_t>(ref.slot)]); return;

    // The model kinds read the estimates' cost model number ref.model. Its effort is in minutes
    // and is priced with CostOfMinutes.
    case ValueKind::ModelEkdsi: appendFixed(out, model().EffectiveKdsi, 2); return;
    case ValueKind::ModelLoc: appendNumber(out, model().Size); return;
    case ValueKind::ModelName: term(model().Kind); return;
    case ValueKind::ModelTotal: appendTime(out, model().Effort, ref.format, week); return;
    case ValueKind::ModelTotalCost: appendNumber(out, CostOfMinutes(model().Effort, price)); return;
    case ValueKind::ModelTotalCostFormatted: cost(CostOfMinutes(model().Effort, price)); return;
    // term writes the text of a model code, here the rating level chosen by the slot.
    case ValueKind::ModelRating: term(ratingLevel(model(), ref.slot)); return;
    case ValueKind::ModelRatingValue: appendFixed(out, ratingValue(model(), ref.slot), 2); return;
    case ValueKind::ModelMode: term(model().Mode); return;
    case ValueKind::ModelPhase: appendTime(out, phaseMinutes(model(), ref.slot), ref.format, week); return;
  }
}

}  // namespace qvx
