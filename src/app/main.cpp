// quorvex: sizes a software project from its source code and estimates the programmer time and
// cost it represents. "/H" runs the analysis without a window.
#include "app/CommandLine.h"
#include "app/HeadlessView.h"
#include "app/RunController.h"
#include "app/StopSignals.h"
#include "reports/ReportSet.h"
#include "settings/AppFolders.h"
#include "settings/Log.h"
#include "settings/Profiles.h"
#include "settings/Utf8Text.h"
#include "foundation/PathText.h"

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kCaption = "Quorvex Pro v2.10";
constexpr int kExitBadCommandLine = 64;
constexpr auto kTimerPeriod = std::chrono::milliseconds(300);

/// The analysis threads allocate and free buffers sized by each file. With glibc's defaults,
/// memory freed at the end of one file is given back to the system and faulted in afresh for
/// the next; on the JavaScript corpus that cost about 6 % of the run. Freed memory up to these
/// sizes is kept for reuse instead.
void keepFreedMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // blocks below this come from the heap
  mallopt(M_TRIM_THRESHOLD, 128 << 20);  // free space at the heap's top kept up to this
  mallopt(M_TOP_PAD, 16 << 20);          // the heap grows by this much more each time
}

/// Applies the switches that follow the loading of the "Default" profile, in their order.
void applySwitches(const qvx::CommandLine& cl, qvx::RunController& controller) {
  qvx::EstimationSettings& settings = controller.settings();
  if (cl.profile && !cl.profile->empty()) controller.loadProfile(*cl.profile);
  if (cl.projectFolder) qvx::ApplyFolderValue(*cl.projectFolder, settings.ProjectFolder);
  if (cl.oldFolder) qvx::ApplyFolderValue(*cl.oldFolder, settings.OldVersionFolder);
  if (cl.differential) settings.DifferentialMode = true;
  if (cl.analyze || cl.hidden) controller.postCommand(qvx::kCommandStartOrStop);
}

/// The hidden run: the same run control as the window, with standard output as its summary pane.
/// SIGINT or SIGTERM stops the run as the window's "Stop" would (without asking): it ends at
/// its next check, says so on standard output and in the log, and the program exits with 1.
int runHidden(const qvx::CommandLine& cl) {
  qvx::EstimationSettings settings;
  const qvx::AppFolders folders = qvx::InitAppFolders(settings);
  qvx::HeadlessView view(stdout, isatty(STDERR_FILENO) ? stderr : nullptr);
  qvx::DesktopReportOpener opener;
  qvx::RunController controller(view, folders, opener);
  controller.settings() = settings;
  controller.setUnattended(true);
  controller.setHiddenRun(true);
  controller.setExitWhenDone(true);
  // Nothing draws rows, so the workers need not pause for them.
  controller.run().PauseForRows = false;
  controller.run().AnalysisThreads = cl.jobs;
  controller.loadProfile(std::string(qvx::DefaultProfileName));
  applySwitches(cl, controller);
  controller.markReady();
  qvx::catchStopSignals(controller.run().StopRequest);

  int stopSignal = 0;
  while (!controller.closed()) {
    const std::optional<qvx::Message> message = controller.queue().waitNext(kTimerPeriod);
    // Before the message: a worker the signal stopped may have posted it, and the run must
    // count as interrupted when its end is handled.
    if (stopSignal == 0 && (stopSignal = qvx::caughtStopSignal()) != 0) {
      qvx::releaseStopSignals();  // from now on a signal ends the program at once
      controller.interrupt();
    }
    if (message) {
      controller.handle(*message);
    } else {
      controller.onTimer();
    }
    // A start that was refused leaves nothing running and nothing to wait for: end as the
    // when-done action would have.
    if (!controller.closed() && !controller.busy() && controller.queue().pending() == 0)
      controller.command(qvx::kCommandExit);
  }

  qvx::releaseStopSignals();

  const int status = controller.exitStatus();
  if (stopSignal != 0) {
    const std::string text = std::string("Stopped by ") + qvx::stopSignalName(stopSignal) + " before the run was complete.";
    std::printf("%s\n", text.c_str());
    qvx::LogMessage(controller.settings().ProjectFolder, qvx::utf8ToUtf16(text));
    return status;
  }
  const std::u16string summary = controller.projectSummary();
  if (!summary.empty()) {
    const std::string& project = controller.run().Results.Settings.ProjectFolder;
    const std::string reports = qvx::reportRoot(project);
    std::fputs(qvx::HeadlessView::plainText(summary).c_str(), stdout);
    std::printf("\nReports: %s\n", reports.c_str());
    // The log tells what an unattended run did, also when nothing went wrong.
    qvx::LogMessage(project, (status == 0 ? u"Analysis done, reports written to " : u"Analysis done, some reports failed in ") +
                                 qvx::utf8ToUtf16(reports));
  }
  return status;
}

#ifdef QVX_WITH_WINDOW
/// The window lives in a module beside the program, so that a hidden run loads no Qt library.
int runWindowModule(const qvx::CommandLine& cl, int argc, char** argv) {
  const std::string module = qvx::programFolder() + "/quorvex_window.so";
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "quorvex: cannot load the window (%s); run the analysis with /H (see --help)\n", ::dlerror());
    return 1;
  }
  using RunWindow = int (*)(const qvx::CommandLine*, int, char**);
  const auto run = reinterpret_cast<RunWindow>(::dlsym(handle, "quorvexRunWindow"));
  if (run == nullptr) {
    std::fprintf(stderr, "quorvex: %s has no window entry\n", module.c_str());
    return 1;
  }
  return run(&cl, argc, argv);  // the module stays loaded until the program ends
}
#endif

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemoryForReuse();
  const qvx::CommandLine cl = qvx::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    std::fprintf(stderr, "quorvex: %s\n\n%s", cl.error.c_str(), qvx::CommandLineUsage());
    return kExitBadCommandLine;
  }
  if (cl.version) {
    std::printf("%s\n", kCaption);
    return 0;
  }
  if (cl.help) {
    std::printf("%s\n\n%s", kCaption, qvx::CommandLineUsage());
    return 0;
  }
  // The hidden run needs no display and never starts Qt.
  if (cl.hidden) return runHidden(cl);
#ifdef QVX_WITH_WINDOW
  return runWindowModule(cl, argc, argv);
#else
  std::fprintf(stderr, "quorvex: this build has no window; run the analysis with /H (see --help)\n");
  return 1;
#endif
}
