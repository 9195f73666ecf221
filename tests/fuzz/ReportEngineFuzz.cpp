// Runs arbitrary report templates through the report engine: generated in place
// with an all-files block, and appended to a cumulative report several times.

#include "FuzzFiles.h"
#include "reports/ReportEngine.h"
#include "reports/ReportFixture.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Project {
    // Builds one fixed project: sample totals and three sample files whose paths contain quote and
    // angle-bracket characters.
    Project()
    {
        run = qvx::testing::runSettings(qvx::AnalysisType::DifferentialCumulative);
        totals.Project = qvx::testing::sampleRecord();
        for (int i = 0; i < 3; ++i) {
            qvx::FileRecord file = qvx::testing::sampleRecord();
            file.Current.Path = "/home/dave/stock/src/\"file\"<" + std::to_string(i) + ">.cpp";
            files.push_back(file);
        }
        // The pointers into files are taken only after all three are pushed, because a later
        // push_back could move the elements. The vector is not changed afterwards.
        for (const qvx::FileRecord& file : files)
            list.push_back(&file);
        inputs.Totals = &totals;
        inputs.Run = &run;
        inputs.CostPattern = u"$%d";
    }
    qvx::RunSettings run;
    qvx::ProjectTotals totals;
    std::vector<qvx::FileRecord> files;
    qvx::ReportFileList list;
    qvx::ReportInputs inputs;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qvx;
    static fuzz::ScratchFolder folder("report");
    // Static, so it is built once and shared by every input, while its inputs keep pointing into
    // its own fields.
    static const Project project;
    const DateTime now{2026, 12, 16, 9, 5, 7};

    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    const int appends = in.ConsumeIntegralInRange(0, 3);
    std::string text = in.ConsumeRemainingBytesAsString();
    // When utf16 is set, a UTF-16 little-endian byte order mark goes in front of the bytes.
    if (utf16)
        text.insert(0, "\xff\xfe");

    ReportEngine engine(project.inputs, {}, now);
    const std::string report = folder.path("report.html");
    fuzz::writeBytes(report, text);
    // The fuzzed text is written as report.html and generated over itself.
    engine.generateInPlace(report, &project.list);

    const std::string templatePath = folder.path("template.xls");
    const std::string cumulative = folder.path("cumulative.xls");
    fuzz::writeBytes(templatePath, text);
    // The cumulative file is removed first, so each input starts without one and appends to it 0
    // to 3 times.
    std::remove(cumulative.c_str());
    for (int i = 0; i < appends; ++i)
        engine.appendReport(templatePath, cumulative);
    return 0;
}
