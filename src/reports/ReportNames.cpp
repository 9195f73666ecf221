/*
 * Builds the two placeholder tables that the report templates are filled from. Each name a
 * template may hold is paired with a PlaceholderRef: its kind says what to print, and its version,
 * block, slot, model and format fields say of what. NameBuilder expands a few stems into whole
 * families of names, nesting one record into two versions, each version into its blocks and
 * reference models, and each time value into four suffix forms. The project table holds the
 * project-wide names plus one record under "__", and the file table holds one record under "__F_".
 * Both tables are built on first use and then shared read-only, and counterParts and deltaParts
 * expose the arrays whose row indices the slots refer to.
 */
#include "reports/ReportNames.h"

#include "metering/CounterVector.h"
#include "metering/FileMetrics.h"
#include "metering/Language.h"

#include <array>
#include <string>

namespace qvx {

namespace {

// Marks the second slot of a part as absent: a part with kOne prints its first slot alone, while
// any other value names a second slot added to the first, as COMMENTS sums MLCOMMENTS and
// SLCOMMENTS.
constexpr uint8_t kOne = 255;

// Counter parts in name order; SCOPE_DEPTH and SCOPE_CYCLOMATIC print as "MAX_".
constexpr CounterPart kCounterParts[] = {
    {"LINES", uint8_t(CounterSlot::LINES), kOne, false},
    {"SLOC", uint8_t(CounterSlot::SLOC), kOne, false},
    {"LLOC", uint8_t(CounterSlot::LLOC), kOne, false},
    {"NUMERIC_CONSTANTS", uint8_t(CounterSlot::NUMERIC_CONSTANTS), kOne, false},
    {"FILES", uint8_t(CounterSlot::FILES), kOne, false},
    {"STRINGS", uint8_t(CounterSlot::STRINGS), kOne, false},
    {"COMMENTS", uint8_t(CounterSlot::MLCOMMENTS), uint8_t(CounterSlot::SLCOMMENTS), false},
    {"SLCOMMENTS", uint8_t(CounterSlot::SLCOMMENTS), kOne, false},
    {"MLCOMMENTS", uint8_t(CounterSlot::MLCOMMENTS), kOne, false},
    {"HQCOMMENTS", uint8_t(CounterSlot::HQMLCOMMENTS), uint8_t(CounterSlot::HQSLCOMMENTS), false},
    {"HQSLCOMMENTS", uint8_t(CounterSlot::HQSLCOMMENTS), kOne, false},
    {"HQMLCOMMENTS", uint8_t(CounterSlot::HQMLCOMMENTS), kOne, false},
    {"BRANCHES", uint8_t(CounterSlot::BRANCHES), kOne, false},
    {"CONDITIONALS", uint8_t(CounterSlot::CONDITIONALS), kOne, false},
    {"LOOPS", uint8_t(CounterSlot::LOOPS), kOne, false},
    {"ARITHMETIC_OPERATIONS", uint8_t(CounterSlot::ARITHMETIC_OPERATIONS), kOne, false},
    {"UNIQUE_CODE_WORDS", uint8_t(CounterSlot::UNIQUE_CODE_WORDS), kOne, false},
    {"CODE_WORDS", uint8_t(CounterSlot::CODE_WORDS), kOne, false},
    {"BITWISE_OPERATIONS", uint8_t(CounterSlot::BITWISE_OPERATIONS), kOne, false},
    {"CHECK_OPERATIONS", uint8_t(CounterSlot::CHECK_OPERATIONS), kOne, false},
    {"TOTAL_CHARS", uint8_t(CounterSlot::TOTAL_CHARS), kOne, false},
    {"CODE_CHARS", uint8_t(CounterSlot::CODE_CHARS), kOne, false},
    {"STRING_CHARS", uint8_t(CounterSlot::STRING_CHARS), kOne, false},
    {"NONCODE_CHARS", uint8_t(CounterSlot::NONCODE_CHARS), kOne, false},
    {"COMMENT_CHARS", uint8_t(CounterSlot::MLCOMMENT_CHARS), uint8_t(CounterSlot::SLCOMMENT_CHARS),
     false},
    {"UNFINISHED_TASKS", uint8_t(CounterSlot::UNFINISHED_TASKS), kOne, false},
    {"SCOPE_DEPTH", uint8_t(CounterSlot::SCOPE_DEPTH), kOne, true},
    {"SCOPE_CYCLOMATIC", uint8_t(CounterSlot::SCOPE_CYCLOMATIC), kOne, true},
};

// A Delta placeholder's slot is the row index in this array, not the DeltaSlot value, so
// deltaParts must hand consumers this same array; inserting a row shifts the slot of every row
// after it, and the uint8_t loop in addVersion needs fewer than 256 rows.
constexpr DeltaPart kDeltaParts[] = {
    {"COUNT_LINES", uint8_t(DeltaSlot::LINES), kOne},
    {"COUNT_SLOC", uint8_t(DeltaSlot::SLOC), kOne},
    {"COUNT_LLOC", uint8_t(DeltaSlot::LLOC), kOne},
    {"COUNT_DUPLICATE_LLOC", uint8_t(DeltaSlot::DUPLICATE_LLOC), kOne},
    {"COUNT_NUMERIC_CONSTANTS", uint8_t(DeltaSlot::NUMERIC_CONSTANTS), kOne},
    {"COUNT_STRINGS", uint8_t(DeltaSlot::STRINGS), kOne},
    {"COUNT_COMMENTS", uint8_t(DeltaSlot::MLCOMMENTS), uint8_t(DeltaSlot::SLCOMMENTS)},
    {"COUNT_MLCOMMENTS", uint8_t(DeltaSlot::MLCOMMENTS), kOne},
    {"COUNT_SLCOMMENTS", uint8_t(DeltaSlot::SLCOMMENTS), kOne},
    {"COUNT_HQCOMMENTS", uint8_t(DeltaSlot::HQMLCOMMENTS), uint8_t(DeltaSlot::HQSLCOMMENTS)},
    {"COUNT_HQMLCOMMENTS", uint8_t(DeltaSlot::HQMLCOMMENTS), kOne},
    {"COUNT_HQSLCOMMENTS", uint8_t(DeltaSlot::HQSLCOMMENTS), kOne},
    {"COUNT_CYCLO", uint8_t(DeltaSlot::CYCLO), kOne},
    {"COUNT_BRANCHES", uint8_t(DeltaSlot::BRANCHES), kOne},
    {"COUNT_CONDITIONALS", uint8_t(DeltaSlot::CONDITIONALS), kOne},
    {"COUNT_LOOPS", uint8_t(DeltaSlot::LOOPS), kOne},
    {"COUNT_ARITHMETIC_OPERATIONS", uint8_t(DeltaSlot::ARITHMETIC_OPERATIONS), kOne},
    {"COUNT_UNIQUE_CODE_WORDS", uint8_t(DeltaSlot::UNIQUE_CODE_WORDS), kOne},
    {"COUNT_CODE_WORDS", uint8_t(DeltaSlot::CODE_WORDS), kOne},
    {"COUNT_BITWISE_OPERATIONS", uint8_t(DeltaSlot::BITWISE_OPERATIONS), kOne},
    {"COUNT_CHECK_OPERATIONS", uint8_t(DeltaSlot::CHECK_OPERATIONS), kOne},
    {"COUNT_CODE_CHARS", uint8_t(DeltaSlot::CODE_CHARS), kOne},
    {"COUNT_STRING_CHARS", uint8_t(DeltaSlot::STRING_CHARS), kOne},
    {"COUNT_NONCODE_CHARS", uint8_t(DeltaSlot::NONCODE_CHARS), kOne},
    {"COUNT_COMMENT_CHARS", uint8_t(DeltaSlot::MLCOMMENT_CHARS), uint8_t(DeltaSlot::SLCOMMENT_CHARS)},
    {"PERCENT_FC", uint8_t(DeltaSlot::PERCENT_FC), kOne},
    {"PERCENT_OV", uint8_t(DeltaSlot::PERCENT_OV), kOne},
    {"PERCENT_OC", uint8_t(DeltaSlot::PERCENT_OC), kOne},
    {"PERCENT_AI", uint8_t(DeltaSlot::PERCENT_AI), kOne},
    {"PERCENT_DT", uint8_t(DeltaSlot::PERCENT_DT), kOne},
    {"PERCENT_CM", uint8_t(DeltaSlot::PERCENT_CM), kOne},
    {"PERCENT_CS", uint8_t(DeltaSlot::PERCENT_CS), kOne},
    {"PERCENT_ID", uint8_t(DeltaSlot::PERCENT_ID), kOne},
    {"CCR", uint8_t(DeltaSlot::CCR), kOne},
    {"ECF", uint8_t(DeltaSlot::ECF), kOne},
    {"CSM", uint8_t(DeltaSlot::CSM), kOne},
    {"LD", uint8_t(DeltaSlot::LD), kOne},
    {"SDE", uint8_t(DeltaSlot::SDE), kOne},
    {"IDF", uint8_t(DeltaSlot::IDF), kOne},
    {"OCF", uint8_t(DeltaSlot::OCF), kOne},
};

// Pairs a name part with the CategorySlot stored as the slot; unlike counter and delta parts the
// slot is the enum value itself, so the row order only decides the order in which names are added.
struct CategoryPart {
  const char* name;
  CategorySlot slot;
};

// All sixteen categories get a COUNT_ name in each block and a bare GTOTAL_/NTOTAL_ name in each
// version.
constexpr CategoryPart kCountCategories[] = {
    {"CYCLO", CategorySlot::CYCLO}, {"CCR", CategorySlot::CCR}, {"ECF", CategorySlot::ECF},
    {"OCF", CategorySlot::OCF},     {"LD", CategorySlot::LD},   {"SDE", CategorySlot::SDE},
    {"IDF", CategorySlot::IDF},     {"CSM", CategorySlot::CSM}, {"FC", CategorySlot::FC},
    {"OV", CategorySlot::OV},       {"OC", CategorySlot::OC},   {"AI", CategorySlot::AI},
    {"DT", CategorySlot::DT},       {"CM", CategorySlot::CM},   {"CS", CategorySlot::CS},
    {"ID", CategorySlot::ID},
};

// Only these eight categories also get TIME_ and PERCENT_ names in a block; the other eight in
// kCountCategories are counted only.
constexpr CategoryPart kLabourCategories[] = {
    {"FC", CategorySlot::FC}, {"OV", CategorySlot::OV}, {"OC", CategorySlot::OC},
    {"AI", CategorySlot::AI}, {"DT", CategorySlot::DT}, {"CM", CategorySlot::CM},
    {"CS", CategorySlot::CS}, {"ID", CategorySlot::ID},
};

struct BlockPrefix {
  const char* name;
  uint8_t block;
};

// Indexed by ModelSlot: addVersion passes the array index as the model, so this order and the enum
// order must agree.
constexpr const char* kModelPrefixes[ModelSlotCount] = {
    "COCOMO81_",     "COCOMO81INC_", "COCOMO81BASIC_", "COCOMOII2000_", "COCOMOII2000INC_",
    "COCOMOII2000NOM_", "REVIC92_",  "REVIC92INC_",    "REVIC92NOM_"};

// Rating names in ModelRatingPart order; addModel takes either the first three (CPLX, RELY, TOOL)
// or all nine.
constexpr const char* kRatingNames[] = {"CPLX", "RELY", "TOOL", "PVOL", "PREC",
                                        "FLEX", "RESL", "TEAM", "PMAT"};

// The language codes that are offered a files-by-language name; a code whose LanguageReportTag is
// empty gets no name.
constexpr uint8_t kLanguageCodes[] = {0, 10, 11, 12, 13, 14, 15, 16, 17,
                                      18, 19, 20, 21, 22, 23, 24, 25};

// Widens each byte to one UTF-16 unit, which leaves the all-ASCII names here unchanged.
std::u16string wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Adds names to a table it does not own, so the table must outlive the builder; every helper takes
// the ref by value and may change its own copy between calls.
class NameBuilder {
 public:
  explicit NameBuilder(PlaceholderTable& table) : m_table(table) {}

  void add(const std::string& name, ValueKind kind, PlaceholderRef ref = {}) {
    // The kind is stamped last, after the caller has filled the other fields, so a ref passed as
    // {} carries only the kind.
    ref.kind = static_cast<uint16_t>(kind);
    m_table.add(wide(name), ref);
  }

  // stem + "_MINUTES__", "_HOURS__", "_DAYS__", "_HHMM__", and with `raw` the same
  // four for stem + "_RAW".
  void addTime(const std::string& stem, ValueKind kind, PlaceholderRef ref, bool raw) {
    static constexpr const char* kSuffixes[] = {"_MINUTES__", "_HOURS__", "_DAYS__", "_HHMM__"};
    // The caller's bits are kept and the suffix index is ORed into the low two bits; e.g. with
    // TimeWholeDays (8) the four names get formats 8, 9, 10 and 11, and with base 0 the raw names
    // get 4 to 7.
    const uint8_t base = ref.format;
    for (uint8_t s = 0; s < 4; ++s) {
      ref.format = base | s;
      add(stem + kSuffixes[s], kind, ref);
    }
    // Spans and schedule values pass false and so get only the non-raw names.
    if (!raw) return;
    for (uint8_t s = 0; s < 4; ++s) {
      ref.format = base | TimeRaw | s;
      add(stem + "_RAW" + kSuffixes[s], kind, ref);
    }
  }

  // Names one block of a version under prefix b, e.g. "__GTOTAL_" or "__F_OLD_NEW_"; ref arrives
  // with version and block already set, and only slot changes here.
  void addBlock(const std::string& b, PlaceholderRef ref) {
    add(b + "COST_FORMATTED__", ValueKind::BlockCostFormatted, ref);
    add(b + "COST__", ValueKind::BlockCost, ref);
    // kParts is indexed by LabourPart, so index 0 is "TIME": the cost and percent loops start at
    // LabourCoding, and only the time loop includes LabourTotal, giving b+"TIME_MINUTES__" and its
    // siblings for the whole block.
    static constexpr const char* kParts[] = {"TIME", "CODING", "DEBUGGING", "TESTING"};
    for (uint8_t part = LabourCoding; part <= LabourTesting; ++part) {
      ref.slot = part;
      add(b + kParts[part] + "_COST__", ValueKind::BlockPartCost, ref);
    }
    for (uint8_t part = LabourTotal; part <= LabourTesting; ++part) {
      ref.slot = part;
      addTime(b + kParts[part], ValueKind::BlockPartTime, ref, true);
    }
    for (uint8_t part = LabourCoding; part <= LabourTesting; ++part) {
      ref.slot = part;
      add(b + kParts[part] + "_PERCENT__", ValueKind::BlockPartPercent, ref);
    }
    // Maximum parts drop the group word: SCOPE_DEPTH becomes b+"MAX_SCOPE_DEPTH" in the count,
    // time and percent families alike, while LINES becomes b+"COUNT_LINES".
    const auto counterName = [&b](const CounterPart& part, const char* group) {
      return b + (part.maximum ? "MAX_" : group) + part.name;
    };
    // The slot is the row index into kCounterParts, the same array counterParts exposes, not the
    // CounterSlot value.
    for (uint8_t i = 0; i < std::size(kCounterParts); ++i) {
      ref.slot = i;
      add(counterName(kCounterParts[i], "COUNT_") + "__", ValueKind::CounterCount, ref);
    }
    for (uint8_t i = 0; i < std::size(kCounterParts); ++i) {
      ref.slot = i;
      addTime(counterName(kCounterParts[i], "TIME_"), ValueKind::CounterTime, ref, true);
    }
    for (uint8_t i = 0; i < std::size(kCounterParts); ++i) {
      ref.slot = i;
      add(counterName(kCounterParts[i], "PERCENT_") + "__", ValueKind::CounterPercent, ref);
    }
    // Category slots hold the CategorySlot value, so these names stay correct whatever the row
    // order.
    for (const CategoryPart& part : kCountCategories) {
      ref.slot = uint8_t(part.slot);
      add(b + "COUNT_" + part.name + "__", ValueKind::CategoryCount, ref);
    }
    for (const CategoryPart& part : kLabourCategories) {
      ref.slot = uint8_t(part.slot);
      addTime(b + "TIME_" + part.name, ValueKind::CategoryTime, ref, true);
    }
    for (const CategoryPart& part : kLabourCategories) {
      ref.slot = uint8_t(part.slot);
      add(b + "PERCENT_" + part.name + "__", ValueKind::CategoryPercent, ref);
    }
  }

  void addModel(const std::string& m, uint8_t model, PlaceholderRef ref) {
    ref.model = model;
    add(m + "EKDSI__", ValueKind::ModelEkdsi, ref);
    add(m + "LOC__", ValueKind::ModelLoc, ref);
    add(m + "MODEL__", ValueKind::ModelName, ref);
    addTime(m + "TOTAL", ValueKind::ModelTotal, ref, true);
    add(m + "TOTAL_COST__", ValueKind::ModelTotalCost, ref);
    add(m + "TOTAL_COST_FORMATTED__", ValueKind::ModelTotalCostFormatted, ref);
    // Adds count rating names and then count _VALUE names, each with slot set to the rating index;
    // e.g. a count of 3 gives CPLX, RELY and TOOL, then CPLX_VALUE, RELY_VALUE and TOOL_VALUE.
    const auto ratings = [&](uint8_t count) {
      for (uint8_t r = 0; r < count; ++r) {
        ref.slot = r;
        add(m + kRatingNames[r] + "__", ValueKind::ModelRating, ref);
      }
      for (uint8_t r = 0; r < count; ++r) {
        ref.slot = r;
        add(m + kRatingNames[r] + "_VALUE__", ValueKind::ModelRatingValue, ref);
      }
    };
    // The model decides the name set: COCOMO81 and its incremental form get three ratings and a
    // mode, the basic form gets only the mode, and the three COCOMOII2000 forms get all nine
    // ratings and no mode.
    switch (model) {
      case ModelCocomo81:
      case ModelCocomo81Incremental:
        ratings(3);
        add(m + "MODE__", ValueKind::ModelMode, ref);
        break;
      case ModelCocomo81Basic:
        add(m + "MODE__", ValueKind::ModelMode, ref);
        break;
      case ModelCocomoII2000:
      case ModelCocomoII2000Incremental:
      case ModelCocomoII2000Nominal:
        ratings(9);
        break;
      // Reached by the three REVIC92 slots, which get three phase times in addition to three
      // ratings and a mode.
      default: {
        static constexpr const char* kPhases[] = {"DEVELOPMENT", "REVIEW", "EVALUATION"};
        for (uint8_t phase = 0; phase < 3; ++phase) {
          ref.slot = phase;
          addTime(m + kPhases[phase], ValueKind::ModelPhase, ref, true);
        }
        ratings(3);
        add(m + "MODE__", ValueKind::ModelMode, ref);
        break;
      }
    }
  }

  // Starts from a fresh ref, so the version's own names carry only the version index; each family
  // below copies it and sets its own block or slot.
  void addVersion(const std::string& p, uint8_t version) {
    PlaceholderRef ref;
    ref.version = version;
    add(p + "FULL_FILENAME__", ValueKind::FullFilename, ref);
    add(p + "GTOTAL_STORAGE_SIZE__", ValueKind::StorageSize, ref);
    add(p + "NTOTAL_STORAGE_SIZE__", ValueKind::StorageSize, ref);
    add(p + "GTOTAL_STORAGE_SIZE_FORMATTED__", ValueKind::StorageSizeFormatted, ref);
    add(p + "NTOTAL_STORAGE_SIZE_FORMATTED__", ValueKind::StorageSizeFormatted, ref);
    add(p + "FILETIME_DATE_YYYYMMDD__", ValueKind::FileDate, ref);
    add(p + "FILETIME_DATE_MMDDYYYY__", ValueKind::FileDateUs, ref);
    add(p + "FILETIME_TIME_HHMM__", ValueKind::FileTimeShort, ref);
    addTime(p + "ACTUAL", ValueKind::Actual, ref, true);

    // Each block works on its own copy of ref, so the block index set here never reaches the
    // percent, delta or model names.
    const auto block = [&](const char* prefix, uint8_t index) {
      PlaceholderRef b = ref;
      b.block = index;
      addBlock(p + prefix, b);
    };
    const auto percent = [&](const char* name, VersionPercentField field) {
      PlaceholderRef r = ref;
      r.slot = field;
      add(p + name, ValueKind::VersionPercent, r);
    };
    block("GTOTAL_", uint8_t(BlockIndex::WholeBlock));
    block("NTOTAL_", uint8_t(BlockIndex::NetBlock));
    block("NCHANGE_", uint8_t(BlockIndex::ChangeBlock));
    percent("NCHANGE_PERCENT__", PercentChange);
    block("NEW_", uint8_t(BlockIndex::NewBlock));
    percent("NEW_GPERCENT__", PercentNewOfNet);
    percent("NEW_NPERCENT__", PercentNewOfChange);
    block("MODIFIED_", uint8_t(BlockIndex::ModifiedBlock));
    percent("MODIFIED_GPERCENT__", PercentModifiedOfNet);
    percent("MODIFIED_NPERCENT__", PercentModifiedOfChange);
    block("SAME_", uint8_t(BlockIndex::SameBlock));
    percent("SAME_GPERCENT__", PercentSameOfNet);
    block("REFACTORED_", uint8_t(BlockIndex::RefactoredBlock));
    percent("REFACTORED_GPERCENT__", PercentRefactoredOfNet);
    percent("REFACTORED_NPERCENT__", PercentRefactoredOfChange);
    block("NTOTAL_DUPLICATE_", uint8_t(BlockIndex::DuplicateBlock));
    block("NCHANGE_DUPLICATE_", uint8_t(BlockIndex::ChangedDuplicateBlock));
    percent("DUPLICATE_GPERCENT__", PercentDuplicate);
    // DELETED_ reads kDeletedBlock rather than a BlockIndex of this version.
    block("DELETED_", kDeletedBlock);
    percent("DELETED_PERCENT__", PercentDeleted);
    block("GROWTH_", uint8_t(BlockIndex::GrowthBlock));
    percent("GROWTH_PERCENT__", PercentGrowth);

    for (uint8_t i = 0; i < std::size(kDeltaParts); ++i) {
      PlaceholderRef r = ref;
      r.slot = i;
      add(p + "DELTA_" + kDeltaParts[i].name + "__", ValueKind::Delta, r);
    }
    // Every model slot is named, so each version holds all nine model families.
    for (uint8_t model = 0; model < ModelSlotCount; ++model) {
      addModel(p + kModelPrefixes[model], model, ref);
    }
    const auto nature = [&](const char* prefix, BlockIndex index) {
      PlaceholderRef r = ref;
      r.block = uint8_t(index);
      add(p + prefix + "CODE_NATURE_VALUE__", ValueKind::CodeNatureValue, r);
      add(p + prefix + "CODE_NATURE__", ValueKind::CodeNatureName, r);
    };
    nature("GTOTAL_", BlockIndex::WholeBlock);
    nature("NTOTAL_", BlockIndex::NetBlock);
    nature("NCHANGE_", BlockIndex::ChangeBlock);
    // These bare names such as "__GTOTAL_CYCLO__" differ from the block family's
    // "__GTOTAL_COUNT_CYCLO__" only by the missing COUNT_, and both map to CategoryCount with the
    // same block and slot.
    for (const CategoryPart& part : kCountCategories) {
      PlaceholderRef r = ref;
      r.slot = uint8_t(part.slot);
      r.block = uint8_t(BlockIndex::WholeBlock);
      add(p + "GTOTAL_" + part.name + "__", ValueKind::CategoryCount, r);
      r.block = uint8_t(BlockIndex::NetBlock);
      add(p + "NTOTAL_" + part.name + "__", ValueKind::CategoryCount, r);
    }
  }

  // Record names take no version; the version families are then added twice, plainly for version 0
  // and under "OLD_" for version 1, so "__NTOTAL_COST__" reads the current version and
  // "__OLD_NTOTAL_COST__" the old one.
  void addRecord(const std::string& s) {
    add(s + "DELTA_STORAGE_SIZE__", ValueKind::DeltaStorageSize);
    add(s + "DELTA_STORAGE_SIZE_FORMATTED__", ValueKind::DeltaStorageSizeFormatted);
    add(s + "DELTA_MAX_SCOPE_DEPTH__", ValueKind::DeltaMaxScopeDepth);
    add(s + "DELTA_MAX_SCOPE_CYCLOMATIC__", ValueKind::DeltaMaxScopeCyclomatic);
    PlaceholderRef whole;
    whole.format = TimeWholeDays;
    // The raw span uses TimeWholeDays so its days are 1440 minutes, while the work span passes a
    // default ref and is printed against the work week.
    addTime(s + "FILETIME_DIFF_RAW", ValueKind::RecordSpanRaw, whole, false);
    addTime(s + "FILETIME_DIFF", ValueKind::RecordSpanWork, {}, false);
    // Of the record's own times, only this one also gets _RAW names.
    addTime(s + "ACTUAL_TIME_OR_FILETIME", ValueKind::ActualOrFiletime, {}, true);
    add(s + "STATE__", ValueKind::StateName);
    add(s + "GTOTAL_COUNT_QUALITY_NOTES__", ValueKind::NoteCount);
    add(s + "NTOTAL_COUNT_QUALITY_NOTES__", ValueKind::NoteCount);
    add(s + "GTOTAL_TEXT_QUALITY_NOTES__", ValueKind::NoteText);
    add(s + "NTOTAL_TEXT_QUALITY_NOTES__", ValueKind::NoteText);
    add(s + "TYPE_NAME__", ValueKind::TypeName);
    addVersion(s, 0);
    addVersion(s + "OLD_", 1);
  }

 private:
  PlaceholderTable& m_table;
};

// Some values have two names, e.g. "__ANALYSIS_TYPE__" and "__ANALYSIS_TYPE_NAME__", and the three
// project text names share the EmptyText kind.
PlaceholderTable buildProjectTable() {
  PlaceholderTable table;
  NameBuilder n(table);
  n.add("__SOFTWARE_VERSION__", ValueKind::SoftwareVersion);
  n.add("__COST_MODEL_DETAILS__", ValueKind::CostModelDetails);
  n.add("__PROJECT_FOLDER__", ValueKind::ProjectFolder);
  n.add("__OLD_FOLDER__", ValueKind::OldFolder);
  n.add("__ANALYSIS_TYPE_VALUE__", ValueKind::AnalysisTypeValue);
  n.add("__ANALYSIS_TYPE__", ValueKind::AnalysisTypeName);
  n.add("__ANALYSIS_TYPE_NAME__", ValueKind::AnalysisTypeName);
  n.add("__PRICE_PER_HOUR__", ValueKind::PricePerHour);
  n.add("__PRICE_PER_HOUR_FORMATTED__", ValueKind::PricePerHourFormatted);
  n.add("__OFF_DAYS_PER_YEAR__", ValueKind::OffDaysPerYear);
  n.add("__WORKTIME_DAYS_PER_WEEK__", ValueKind::DaysPerWeek);
  n.add("__COST_UNITS__", ValueKind::CostUnits);
  n.add("__PROJECT_TYPE__", ValueKind::EmptyText);
  n.add("__PROJECT_DEVELOPER__", ValueKind::EmptyText);
  n.add("__PROJECT_COMMENT__", ValueKind::EmptyText);
  // The project's own record uses the bare "__" prefix, giving names such as "__GTOTAL_COST__" and
  // "__OLD_GTOTAL_COST__".
  n.addRecord("__");
  PlaceholderRef whole;
  whole.format = TimeWholeDays;
  n.addTime("__WORKTIME_PER_DAY", ValueKind::WorktimePerDay, whole, false);
  n.addTime("__CURRENT_VER_FILETIME_DIFF_RAW", ValueKind::CurrentSpanRaw, whole, false);
  n.addTime("__CURRENT_VER_FILETIME_DIFF", ValueKind::CurrentSpanWork, {}, false);
  n.addTime("__OLD_VER_FILETIME_DIFF_RAW", ValueKind::OldSpanRaw, whole, false);
  n.addTime("__OLD_VER_FILETIME_DIFF", ValueKind::OldSpanWork, {}, false);
  n.add("__CURRENT_DATE_MMDDYYYY__", ValueKind::TodayUs);
  n.add("__CURRENT_DATE_YYYYMMDD__", ValueKind::Today);
  n.add("__CURRENT_TIME_HHMMSS__", ValueKind::NowTime);
  n.add("__CURRENT_TIME_HHMM__", ValueKind::NowTimeShort);
  n.add("__PROJECT_COUNT_QUALITY_NOTES__", ValueKind::ProjectNoteCount);
  n.add("__PROJECT_TEXT_QUALITY_NOTES__", ValueKind::ProjectNoteText);
  n.add("__PLATFORM_MATURITY__", ValueKind::PlatformMaturityName);
  n.add("__PLATFORM_MATURITY_NAME__", ValueKind::PlatformMaturityName);
  n.add("__DEBUGGING_TOOLS__", ValueKind::DebuggingToolsName);
  n.add("__DEBUGGING_TOOLS_NAME__", ValueKind::DebuggingToolsName);
  n.add("__QUALITY_GUARANTEE__", ValueKind::QualityGuaranteeName);
  n.add("__QUALITY_GUARANTEE_NAME__", ValueKind::QualityGuaranteeName);
  n.add("__PLATFORM_MATURITY_VALUE__", ValueKind::PlatformMaturityValue);
  n.add("__DEBUGGING_TOOLS_VALUE__", ValueKind::DebuggingToolsValue);
  n.add("__QUALITY_GUARANTEE_VALUE__", ValueKind::QualityGuaranteeValue);
  n.add("__DELTA_COUNT_FILES__", ValueKind::DeltaCountFiles);
  // Current-version names come first, then the old ones, each over every language that has a tag;
  // e.g. a code with tag T adds "__NTOTAL_COUNT_FILES_T" and later "__OLD_NTOTAL_COUNT_FILES_T",
  // both with the code as slot.
  for (const bool old : {false, true}) {
    for (const uint8_t code : kLanguageCodes) {
      const std::string_view tag = LanguageReportTag(code);
      if (tag.empty()) continue;
      PlaceholderRef ref;
      ref.slot = code;
      n.add(std::string(old ? "__OLD_NTOTAL_COUNT_FILES_" : "__NTOTAL_COUNT_FILES_") +
                std::string(tag),
            old ? ValueKind::OldFilesByLanguage : ValueKind::FilesByLanguage, ref);
    }
  }
  // finish is called after the last add and before the table is returned.
  table.finish();
  return table;
}

// Holds only one record's names under "__F_", which the all-files block fills once per file.
PlaceholderTable buildFileTable() {
  PlaceholderTable table;
  NameBuilder n(table);
  n.addRecord("__F_");
  table.finish();
  return table;
}

}  // namespace

// Exposes the array that the CounterCount, CounterTime and CounterPercent slots index, and returns
// its row count through count.
const CounterPart* counterParts(size_t& count) {
  count = std::size(kCounterParts);
  return kCounterParts;
}

// Exposes the array that Delta slots index, and returns its row count through count.
const DeltaPart* deltaParts(size_t& count) {
  count = std::size(kDeltaParts);
  return kDeltaParts;
}

// Built on the first call; C++ makes concurrent first calls wait for that single build, and later
// calls share the same table.
const PlaceholderTable& projectPlaceholders() {
  static const PlaceholderTable table = buildProjectTable();
  return table;
}

const PlaceholderTable& filePlaceholders() {
  static const PlaceholderTable table = buildFileTable();
  return table;
}

}  // namespace qvx
