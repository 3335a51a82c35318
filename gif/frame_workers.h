// Per-frame steps of a build on a few worker threads. The calling thread (the GUI
// thread in the program) stays the only one that reports progress, reads the cancel
// flag and takes the frames' results, always in frame order, so what a build makes
// and reports does not depend on how many threads made it.
#pragma once

#include <functional>

#include "gif/build_progress.h"

// The number of processors, at least 1: the threads a build uses when none is asked for.
int ProcessorCount();

// The workers a step over count frames gets when threads are asked for (0: one for
// each processor): never more than there are frames, at least 1.
int FrameWorkers(int threads, int count);

struct FrameStep {
  // Makes frame's result. Runs on any worker thread, frames in any order; it touches only
  // that frame's inputs and results and the scratch of worker (0 .. workers - 1), which
  // one thread at a time uses.
  std::function<void(int worker, int frame)> work;
  // Takes frame's result on the calling thread, in frame order, once its work is done.
  // False ends the step there. May be empty.
  std::function<bool(int frame)> take;
};

enum class FrameStepEnd { kDone, kCancelled, kStopped };

// Runs step over frames 0 .. count - 1 with the given number of workers. Before taking
// frame i the calling thread reports i * 100 / count and reads the cancel flag (a null
// sink does neither); a cancel, or a take that returns false, ends the step there: no
// frame is started after it and the workers are waited for. Results made ahead of the
// end are not taken; the step's owner frees them. With one worker everything runs on the
// calling thread, frame after frame. Otherwise workers run at most their number of
// frames plus two ahead of the last frame taken, so results waiting to be taken stay few.
FrameStepEnd RunFrameStep(int count, int workers, const ProgressSink* progress, const FrameStep& step);
