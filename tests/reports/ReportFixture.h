/*
 * Builds the fixed inputs shared by the report tests: run settings for a chosen analysis type, one
 * modified C++ file record filled block by block, and a set of reference estimates. The summary
 * and report-set tests compare generated text against strings worked out from these values, so
 * changing a number here changes expected output in both test files. As the expected texts show,
 * block times are in sixths of a minute and estimate efforts are in minutes.
 */
#pragma once
// A small analysed project for the report tests: records with chosen values whose
// printed forms are worked out by hand in the tests.

#include "foundation/Stamps.h"
#include "metering/FileMetrics.h"
#include "reports/ModelText.h"
#include "settings/EstimationSettings.h"

#include <string>

namespace qvx::testing {

inline RunSettings runSettings(AnalysisType type) {
  RunSettings run;
  run.VersionText = u"Pro v2.10";
  run.ProjectFolder = "/home/dave/stock/";
  run.OldVersionFolder = "/home/dave/stock-1.0/";
  run.CurrencyText = u"$";
  // At 50 per hour, the record's 15 work hours print as $750 and its 10 coding hours as $500.
  run.CostPerHourValue = 50;
  run.Work_days_per_week = 5.0;
  // 480 minutes is the "net 8.0 hours a day" in the span note; 900 work minutes over 480 is 1.875,
  // shown as 2 days.
  run.Work_minutes_per_day = 480;
  run.AnalysisType = type;
  return run;
}

/// One record: a change of 15 hours (900 minutes) split 10 / 3 / 2 hours.
inline FileRecord sampleRecord() {
  using B = BlockIndex;
  using S = CounterSlot;
  FileRecord r;
  r.State = ChangeState::Modified;
  r.Language = LanguageType::Cpp;
  FileMetrics& c = r.Current;
  FileMetrics& o = r.Old;
  c.Path = "/home/dave/stock/src/store.cpp";
  o.Path = "/home/dave/stock-1.0/src/store.cpp";
  c.StorageSize = 3000;
  o.StorageSize = 5048;
  c.FileTime = stampFromDate(2026, 3, 3, 9, 5);
  o.FileTime = stampFromDate(2026, 2, 27, 10, 0);
  // 5705 / 60 = 95.08, printed as 95.1 span raw hours.
  r.TimeSpan = c.FileTime - o.FileTime;  // 5705 minutes

  MetricsBlock& x = c.Blocks[B::ChangeBlock];
  // 5400 / 6 = 900 minutes = 15 hours; coding 3600 / 6 = 600 minutes (10 hours, 67%), debugging
  // 180 minutes, testing 120 minutes.
  x.TotalTime = 5400;
  x.CodingTime = 3600;
  x.DebuggingTime = 1080;
  x.TestingTime = 720;
  x.CategoryTimes[CategorySlot::FC] = 1800;
  x.CategoryTimes[CategorySlot::OV] = 720;
  x.CategoryPercents[CategorySlot::FC] = 33;
  x.CategoryPercents[CategorySlot::OV] = 13;
  x.Counts[S::FILES] = 1;
  x.Counts[S::LINES] = 120;
  x.Counts[S::SLOC] = 90;
  x.Counts[S::LLOC] = 70;
  x.Counts[S::MLCOMMENTS] = 3;
  x.Counts[S::SLCOMMENTS] = 10;
  x.Counts[S::HQMLCOMMENTS] = 2;
  x.Counts[S::HQSLCOMMENTS] = 3;
  x.Counts[S::STRINGS] = 8;
  x.Counts[S::NUMERIC_CONSTANTS] = 12;
  x.Counts[S::SCOPE_DEPTH] = 4;

  MetricsBlock& w = c.Blocks[B::WholeBlock];
  // 7200 / 6 = 1200 minutes, the 20.0 total work hours; the old whole block's 5760 gives the 16.0
  // previous total.
  w.TotalTime = 7200;
  w.CategoryCounts[CategorySlot::CCR] = 12;
  w.CategoryCounts[CategorySlot::ECF] = 40;
  w.CategoryCounts[CategorySlot::CSM] = 95;
  w.CategoryCounts[CategorySlot::LD] = 30;
  w.CategoryCounts[CategorySlot::SDE] = 50;
  w.CategoryCounts[CategorySlot::IDF] = 70;
  w.CategoryCounts[CategorySlot::OCF] = 5;
  w.CategoryCounts[CategorySlot::CYCLO] = 9;
  w.Counts[S::SCOPE_CYCLOMATIC] = 6;
  w.Counts[S::SCOPE_DEPTH] = 4;
  w.Counts[S::LINES] = 150;
  w.Counts[S::SLOC] = 110;
  w.Counts[S::LLOC] = 85;
  // No FILES in the whole block: the record gets no quality notes, whatever the rules.
  c.Blocks[B::DuplicateBlock].Counts[S::LLOC] = 4;
  c.Blocks[B::ChangedDuplicateBlock].Counts[S::LLOC] = 1;
  c.Blocks[B::NewBlock].Counts[S::FILES] = 1;
  c.Blocks[B::NewBlock].Counts[S::LINES] = 20;
  c.Blocks[B::ModifiedBlock].Counts[S::FILES] = 2;
  c.Blocks[B::ModifiedBlock].Counts[S::LINES] = 30;
  c.Blocks[B::SameBlock].Counts[S::FILES] = 3;
  c.Blocks[B::SameBlock].Counts[S::LINES] = 100;
  // 1800 / 6 = 300 minutes, the 5.0 growth hours costing $250.
  c.Blocks[B::GrowthBlock].TotalTime = 1800;
  c.ChangePercent = 60;
  c.GrowthPercent = 25;
  c.DeletedPercent = 10;
  c.Deltas[DeltaSlot::PERCENT_FC] = 5;
  c.Deltas[DeltaSlot::PERCENT_OV] = -3;
  c.Deltas[DeltaSlot::CCR] = 2;
  c.Deltas[DeltaSlot::ECF] = -4;
  c.Deltas[DeltaSlot::LINES] = 10;
  c.Deltas[DeltaSlot::SLOC] = 10;
  c.Deltas[DeltaSlot::LLOC] = 5;
  c.Deltas[DeltaSlot::DUPLICATE_LLOC] = 1;

  MetricsBlock& ow = o.Blocks[B::WholeBlock];
  ow.TotalTime = 5760;
  ow.Counts[S::FILES] = 6;
  ow.Counts[S::LINES] = 140;
  ow.Counts[S::SLOC] = 100;
  ow.Counts[S::LLOC] = 80;
  ow.Counts[S::SCOPE_DEPTH] = 5;
  ow.Counts[S::SCOPE_CYCLOMATIC] = 6;
  // The old version's new block is what the differential summary prints as deleted: 720 / 6 = 120
  // minutes is 2.0 hours, and its one file and 10 lines fill the Deleted rows.
  o.Blocks[B::NewBlock].TotalTime = 720;
  o.Blocks[B::NewBlock].Counts[S::FILES] = 1;
  o.Blocks[B::NewBlock].Counts[S::LINES] = 10;
  o.Blocks[B::DuplicateBlock].Counts[S::LLOC] = 3;
  return r;
}

/// Reference estimates with round efforts.
inline ReportEstimates sampleEstimates() {
  ReportEstimates e;
  // 1500 minutes prints as 25.0 hours ($1250) and Models[2]'s 1200 as 20.0 hours ($1000);
  // EffectiveKdsi 0.07 prints with one decimal as 0.1.
  CostModel& cocomo = e.Models[0];
  cocomo.Effort = 1500;
  cocomo.EffectiveKdsi = 0.07;
  cocomo.Mode = ModeOrganic;
  cocomo.RELY = RatingNormal;
  cocomo.CPLX = RatingHigh;
  cocomo.TOOL = RatingLow;
  e.Models[2].Effort = 1200;
  CostModel& ii = e.Models[3];
  ii.Effort = 900;
  ii.EffectiveKdsi = 0.07;
  ii.RELY = ii.CPLX = ii.TOOL = RatingNormal;
  ii.PVOL = RatingLow;
  e.Models[5].Effort = 600;
  CostModel& revic = e.Models[6];
  revic.Mode = ModeEmbedded;
  revic.RELY = revic.CPLX = revic.TOOL = RatingNormal;
  CostModel& nominal = e.Models[8];
  // 1000, 120, 220 and 1340 minutes print as 16.7, 2.0, 3.7 and 22.3 hours; 1340 / 60 × 50 =
  // 1116.7 becomes the $1117 total cost.
  nominal.BasicEffort = 1000;
  nominal.RequirementsReview = 120;
  nominal.TestAndEvaluation = 220;
  nominal.Effort = 1340;
  return e;
}

}  // namespace qvx::testing
