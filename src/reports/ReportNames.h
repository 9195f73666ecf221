#pragma once
// The placeholder names of the report templates, in replacement order, with what
// each one stands for.

#include "reports/Placeholders.h"

#include <cstdint>

namespace qvx {

/// What a placeholder prints; the other fields of PlaceholderRef say of what.
/// version: 0 the record's current version, 1 its old version.
/// block: a BlockIndex, or kDeletedBlock for the other version's NewBlock.
/// format: a time suffix (TimeFormat bits) for the time kinds.
enum class ValueKind : uint16_t {
  // Project-wide.
  SoftwareVersion,
  CostModelDetails,
  ProjectFolder,
  OldFolder,
  AnalysisTypeValue,
  AnalysisTypeName,
  PricePerHour,
  PricePerHourFormatted,
  OffDaysPerYear,
  DaysPerWeek,
  CostUnits,
  EmptyText,
  WorktimePerDay,   ///< time
  CurrentSpanRaw,   ///< time
  CurrentSpanWork,  ///< time
  OldSpanRaw,       ///< time
  OldSpanWork,      ///< time
  TodayUs,
  Today,
  NowTime,
  NowTimeShort,
  ProjectNoteCount,
  ProjectNoteText,
  PlatformMaturityName,
  DebuggingToolsName,
  QualityGuaranteeName,
  PlatformMaturityValue,
  DebuggingToolsValue,
  QualityGuaranteeValue,
  DeltaCountFiles,
  FilesByLanguage,     ///< slot: language code
  OldFilesByLanguage,  ///< slot: language code
  // One record.
  DeltaStorageSize,
  DeltaStorageSizeFormatted,
  DeltaMaxScopeDepth,
  DeltaMaxScopeCyclomatic,
  RecordSpanRaw,     ///< time
  RecordSpanWork,    ///< time
  ActualOrFiletime,  ///< time
  StateName,
  NoteCount,
  NoteText,
  TypeName,
  // One version of a record.
  FullFilename,
  StorageSize,
  StorageSizeFormatted,
  FileDate,
  FileDateUs,
  FileTimeShort,
  Actual,          ///< time
  VersionPercent,  ///< slot: VersionPercentField
  Delta,           ///< slot: index into the delta part table
  CodeNatureValue, ///< block
  CodeNatureName,  ///< block
  // One block of a version.
  BlockCostFormatted,
  BlockCost,
  BlockPartCost,     ///< slot: LabourPart
  BlockPartTime,     ///< slot: LabourPart; time
  BlockPartPercent,  ///< slot: LabourPart
  CounterCount,      ///< slot: index into the counter part table
  CounterTime,       ///< slot: counter part; time
  CounterPercent,    ///< slot: counter part
  CategoryCount,     ///< slot: CategorySlot
  CategoryTime,      ///< slot: CategorySlot; time
  CategoryPercent,   ///< slot: CategorySlot
  // One reference model (model: index into ReferenceEstimates order of the names).
  ModelEkdsi,
  ModelLoc,
  ModelName,
  ModelTotal,           ///< time
  ModelTotalCost,
  ModelTotalCostFormatted,
  ModelRating,          ///< slot: ModelRatingPart
  ModelRatingValue,     ///< slot: ModelRatingPart
  ModelMode,
  ModelPhase,           ///< slot: 0 development, 1 review, 2 evaluation; time
};

inline constexpr uint8_t kDeletedBlock = 10;

/// Labour parts of a block.
enum LabourPart : uint8_t { LabourTotal = 0, LabourCoding, LabourDebugging, LabourTesting };

/// The ratio fields of a FileMetrics printed as percentages.
enum VersionPercentField : uint8_t {
  PercentChange,
  PercentNewOfNet,
  PercentNewOfChange,
  PercentModifiedOfNet,
  PercentModifiedOfChange,
  PercentSameOfNet,
  PercentRefactoredOfNet,
  PercentRefactoredOfChange,
  PercentDuplicate,
  PercentDeleted,
  PercentGrowth,
};

/// Ratings of a reference model.
enum ModelRatingPart : uint8_t { RatingCPLX, RatingRELY, RatingTOOL, RatingPVOL, RatingPREC,
                                 RatingFLEX, RatingRESL, RatingTEAM, RatingPMAT };

/// Time suffix bits of PlaceholderRef::format.
enum TimeFormat : uint8_t {
  TimeMinutes = 0,
  TimeHours = 1,
  TimeDays = 2,
  TimeHhmm = 3,
  TimeSuffixMask = 3,
  TimeRaw = 4,        ///< the calendar time the work spans, days of 1440 minutes
  TimeWholeDays = 8,  ///< the minutes are calendar minutes: days of 1440 minutes
};

/// A counter name part: the slot (or the sum of two slots) it prints.
struct CounterPart {
  const char* name;
  uint8_t first;
  uint8_t second;  ///< 255 when the part is one slot
  bool maximum;    ///< printed with "MAX_" in place of the group
};

/// A delta name part: the DeltaValues slot (or the sum of two slots) it prints.
struct DeltaPart {
  const char* name;
  uint8_t first;
  uint8_t second;  ///< 255 when the part is one slot
};

/// The counter parts in their order.
const CounterPart* counterParts(size_t& count);
/// The delta parts in their order.
const DeltaPart* deltaParts(size_t& count);

/// The model prefixes in name order and the ReferenceEstimates model each one reads.
enum ModelSlot : uint8_t {
  ModelCocomo81,
  ModelCocomo81Incremental,
  ModelCocomo81Basic,
  ModelCocomoII2000,
  ModelCocomoII2000Incremental,
  ModelCocomoII2000Nominal,
  ModelRevic92,
  ModelRevic92Incremental,
  ModelRevic92Nominal,
  ModelSlotCount,
};

/// Every "__" name: the project-wide names and the project record's names.
const PlaceholderTable& projectPlaceholders();
/// Every "__F_" name: one file of the all-files block.
const PlaceholderTable& filePlaceholders();

}  // namespace qvx
