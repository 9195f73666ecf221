/*
 * Fills report templates from a run's results. generateReport reads a template, replaces the
 * project names, expands the all-files block, and writes under a partial name that is then renamed
 * into place. appendReport keeps a cumulative report in which each run adds one section before a
 * tail. Every fill builds a ValueSource for the project or one record and hands
 * appendPlaceholderValue to the substitution. The ValueSource copies m_escape, so m_escape is set
 * from the report path before any substitution.
 */
#include "reports/ReportEngine.h"

#include "foundation/Arithmetic.h"
#include "metering/FileMetrics.h"
#include "reports/ReportNames.h"
#include "reports/ReportValues.h"
#include "settings/EstimationSettings.h"
#include "text/TextFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qvx {

namespace {

constexpr std::u16string_view kAllFilesBegin = u"__ALLFILES_BEGIN__";
constexpr std::u16string_view kAllFilesEnd = u"__ALLFILES_END__";
constexpr std::u16string_view kAppendStart = u"__APPEND_START__";
constexpr std::u16string_view kAppendEnd = u"__APPEND_END__";
constexpr char16_t kByteOrderMark = 0xFEFF;

// A count of zero or less gives an empty text and success.
bool readWhole(TextFile& file, std::u16string& text) {
  const std::int64_t count = file.charCount();
  text.clear();
  if (count <= 0) return true;
  return file.readUnits(text, static_cast<size_t>(count)) >= -1;
}

// Writes the text in the file's encoding; a UTF-16 file gets its mark first when
// `mark` is set. False when not all of it was written (a full disk).
bool writeText(TextFile& file, std::u16string_view text, bool mark) {
  if (mark && file.isUtf16() && file.writeUnits(std::u16string_view(&kByteOrderMark, 1)) != 1) return false;
  return file.writeUnits(text) == text.size();
}

}  // namespace

ReportEngine::ReportEngine(const ReportInputs& inputs, StopRequest stop, DateTime now)
    : m_inputs(inputs), m_stop(std::move(stop)), m_now(now) {}

bool ReportEngine::differential() const {
  return m_inputs.Run->AnalysisType != AnalysisType::Normal;
}

ReportEstimates ReportEngine::estimatesFor(const FileRecord& record) const {
  const RunSettings& run = *m_inputs.Run;
  // Only whole hours per day count: 450 minutes per day give 7 hours. A negative monthly figure
  // becomes 0, and the hours are turned into minutes per person-month.
  const std::int64_t hours = perMonth(run.Work_days_per_week, run.Work_minutes_per_day / 60);
  return reportEstimates(record.Current, differential(),
                         static_cast<std::uint32_t>(60 * (hours < 0 ? 0 : hours)));
}

bool ReportEngine::substituteProject(std::u16string& text, const ReportEstimates& estimates,
                                     bool utf16) const {
  if (stopped()) return false;
  const PlaceholderTable& table = projectPlaceholders();
  const ValueSource source{&m_inputs, &m_inputs.Totals->Project, &estimates, m_now, utf16, m_escape};
  substitutePlaceholders(text, table, [&](size_t index, std::u16string& out) {
    appendPlaceholderValue(table.ref(index), source, out);
  });
  return true;
}

void ReportEngine::substituteProjectPlain(std::u16string& text, const ReportEstimates& estimates,
                                          bool utf16) const {
  const PlaceholderTable& table = projectPlaceholders();
  const ValueSource source{&m_inputs, &m_inputs.Totals->Project, &estimates, m_now, utf16, m_escape};
  substitutePlaceholdersPlain(text, table, [&](size_t index, std::u16string& out) {
    appendPlaceholderValue(table.ref(index), source, out);
  });
}

void ReportEngine::substituteRecord(std::u16string& text, const FileRecord& record,
                                    const ReportEstimates& estimates, bool utf16) const {
  // The text is moved into the template and then cleared, because a moved-from string is left
  // unspecified and the row is appended into it.
  const PlaceholderTemplate row(std::move(text), filePlaceholders());
  text.clear();
  appendRecord(row, record, estimates, utf16, text);
}

void ReportEngine::appendRecord(const PlaceholderTemplate& row, const FileRecord& record,
                                const ReportEstimates& estimates, bool utf16, std::u16string& out) const {
  const PlaceholderTable& table = filePlaceholders();
  const ValueSource source{&m_inputs, &record, &estimates, m_now, utf16, m_escape};
  row.appendFilled([&](size_t index, std::u16string& value) { appendPlaceholderValue(table.ref(index), source, value); },
                   out);
}

void ReportEngine::substituteRecordPlain(std::u16string& text, const FileRecord& record,
                                         const ReportEstimates& estimates, bool utf16) const {
  const PlaceholderTable& table = filePlaceholders();
  const ValueSource source{&m_inputs, &record, &estimates, m_now, utf16, m_escape};
  substitutePlaceholdersPlain(text, table, [&](size_t index, std::u16string& out) {
    appendPlaceholderValue(table.ref(index), source, out);
  });
}

bool ReportEngine::expandAllFiles(std::u16string& text, const ReportFileList& files,
                                  bool utf16) const {
  const size_t begin = text.find(kAllFilesBegin);
  if (begin == std::u16string::npos) return false;
  const size_t bodyStart = begin + kAllFilesBegin.size();
  // Only the first begin marker counts, and the end marker is searched after it.
  const size_t end = text.find(kAllFilesEnd, bodyStart);
  // A begin marker without an end marker is no block at all.
  if (end == std::u16string::npos || end == bodyStart) return false;

  // The row is parsed once and filled per record, and null entries are skipped. A stop returns
  // before the text is touched, because the block is replaced only after the loop.
  const PlaceholderTemplate row(text.substr(bodyStart, end - bodyStart), filePlaceholders());
  std::u16string output;
  for (const FileRecord* record : files) {
    if (stopped()) return false;
    if (record) appendRecord(row, *record, estimatesFor(*record), utf16, output);
  }
  text.replace(begin, end + kAllFilesEnd.size() - begin, output);
  return true;
}

bool ReportEngine::generateInPlace(const std::string& reportPath, const ReportFileList* files) {
  return generateReport(reportPath, reportPath, files);
}

bool ReportEngine::generateReport(const std::string& sourcePath, const std::string& reportPath,
                                  const ReportFileList* files) {
  bool utf16 = false;
  std::u16string text;
  {
    TextFile source;
    // The source is closed before anything is written, so the template may be the report file
    // itself.
    if (!source.openRead(sourcePath)) return false;
    utf16 = source.isUtf16();
    readWhole(source, text);
  }
  m_escape = TextEscapeFor(reportPath);
  if (!substituteProject(text, estimatesFor(m_inputs.Totals->Project), utf16)) return false;
  if (files) {
    // A template without a block is not an error. A stop inside the expansion is caught by the
    // check that follows.
    expandAllFiles(text, *files, utf16);
    if (stopped()) return false;
  }

  // The report is written beside its final name and renamed into place once whole, so a stop,
  // a full disk or an end of the program never leaves a cut or unfilled report under that name.
  const std::string partial = reportPath + std::string(kPartialReportMark) + std::to_string(::getpid());
  TextFile report;
  const bool written = report.create(partial, utf16) && writeText(report, text, false);
  report.close();
  // On POSIX, rename replaces an existing report in one step. On any failure the partial file is
  // removed.
  if (!written || ::rename(partial.c_str(), reportPath.c_str()) != 0) {
    ::unlink(partial.c_str());
    return false;
  }
  return true;
}

bool isPartialReportName(std::string_view name) {
  // The last mark must be followed by digits only: "a.qvx-partial-42" matches, while
  // "a.qvx-partial-" and "a.qvx-partial-4x" do not.
  const std::size_t mark = name.rfind(kPartialReportMark);
  if (mark == std::string_view::npos) return false;
  const std::string_view number = name.substr(mark + kPartialReportMark.size());
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

// The template splits into a head before "__APPEND_START__", a section after it, and a tail after
// "__APPEND_END__". A new report gets the head. Each run then writes its section where the
// previous tail began and writes the tail again, so the next run finds the report ending with it.
bool ReportEngine::appendReport(const std::string& templatePath, const std::string& reportPath) {
  m_escape = TextEscapeFor(reportPath);
  std::u16string text;
  bool utf16 = false;
  {
    TextFile source;
    if (!source.openRead(templatePath)) return false;
    utf16 = source.isUtf16();
    readWhole(source, text);
  }
  const size_t slash = reportPath.rfind('/');
  if (slash != std::string::npos && !createFolderPath(reportPath.substr(0, slash))) return false;

  // The tail is written exactly as the template has it, after every section.
  std::u16string tail;
  const size_t endMarker = text.find(kAppendEnd);
  // A marker at the very start leaves the text whole, and no tail is cut.
  if (endMarker != std::u16string::npos && endMarker > 0) {
    tail = text.substr(endMarker + kAppendEnd.size());
    text.resize(endMarker);
  }
  // Project names are filled in the head and section only; the tail was cut off before this and
  // stays literal.
  if (!substituteProject(text, estimatesFor(m_inputs.Totals->Project), utf16)) return false;

  std::u16string_view head;
  std::u16string_view section = text;
  const size_t startMarker = text.find(kAppendStart);
  if (startMarker != std::u16string::npos) {
    head = std::u16string_view(text).substr(0, startMarker);
    section = std::u16string_view(text).substr(startMarker + kAppendStart.size());
  }

  TextFile report;
  std::int64_t keep = 0;
  // What the report held before this section: a failed write cuts it back to that.
  std::error_code error;
  const bool existed = fileExists(reportPath);
  // A size that cannot be read ends the call before the report is touched.
  const std::uintmax_t previousSize = existed ? std::filesystem::file_size(reportPath, error) : 0;
  if (error) return false;
  // Restores the report as it was. A new report is removed. An existing one is cut back to its old
  // size and, when the section was to go over the tail, the tail is written back at its old place.
  // Always returns false.
  const auto undo = [&] {
    report.close();
    if (!existed) {
      std::filesystem::remove(reportPath, error);
      return false;
    }
    // The section may have been written over the old tail: put the tail back.
    std::filesystem::resize_file(reportPath, previousSize, error);
    if (keep > 0 && report.openReadWrite(reportPath) && report.seekBackFromEnd(keep)) report.writeUnits(tail);
    report.close();
    return false;
  };
  if (!existed) {
    if (!report.create(reportPath, utf16)) return false;
    if (!head.empty() && !writeText(report, head, false)) return undo();
    report.close();
  } else {
    keep = static_cast<std::int64_t>(tail.size());
  }
  // An existing report that cannot be opened is left as it was; a new one is removed.
  if (!report.openReadWrite(reportPath)) return existed ? false : undo();
  if (keep > 0) {
    // Write over the old tail only when the report still ends with it; a report
    // whose end was edited keeps everything and gets the new section after it.
    std::u16string end;
    if (!report.seekBackFromEnd(keep) || report.readUnits(end, static_cast<size_t>(keep)) != keep ||
        end != tail) {
      keep = 0;
    }
  }
  // Starts writing over the matched tail, or after the old end when keep is 0.
  report.seekBackFromEnd(keep);
  if (!writeText(report, section, false) || !writeText(report, tail, false)) return undo();
  return true;
}

}  // namespace qvx
