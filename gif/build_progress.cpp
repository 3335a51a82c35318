/*
 * Keeps the build's cancel flag in one atomic shared by the dialog, the signal handler and the
 * build, and forwards step and percent reports to an optional sink; ReportProgress checks the flag
 * right after each report, so a cancel set during report() is seen there.
 */
#include "gif/build_progress.h"

#include <atomic>

namespace {

// Atomic: the command-line tool's signal handler sets it.
std::atomic<int> CancelRequested{0};

}  // namespace

void RequestCancel() { CancelRequested = 1; }
void ClearCancelRequest() { CancelRequested = 0; }
// exchange reads and clears in one step, so a request arriving between them is not lost.
bool TakeCancelRequest() { return CancelRequested.exchange(0) != 0; }
bool IsCancelRequested() { return CancelRequested != 0; }

const char* BuildStepName(BuildStep step) {
  switch (step) {
    case BuildStep::Trimming: return "トリミング";
    case BuildStep::Resizing: return "サイズの変更";
    case BuildStep::Palette: return "パレット作成";
    case BuildStep::Writing: return "アニメGIF作成";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

void ReportStep(const ProgressSink* sink, BuildStep step) {
  if (sink && sink->setStep) sink->setStep(sink->context, step);
}

void ReportPercent(const ProgressSink* sink, int percent) {
  if (sink && sink->report) sink->report(sink->context, percent);
}

bool ReportProgress(const ProgressSink* sink, int percent) {
  if (!sink) return false;
  ReportPercent(sink, percent);
  return TakeCancelRequest();
}
