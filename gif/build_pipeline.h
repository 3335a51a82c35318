// The steps of an animated GIF build over a prepared frame list: space removal,
// resizing, palette creation and writing, with progress and cancel between frames.
// The program's build dialog and the command-line tool both run it. Each step's
// per-frame work runs on a few worker threads; progress, cancel and the file stay on
// the calling thread, in frame order, and the bytes do not depend on the thread count.
#pragma once

#include "app/settings_values.h"
#include "gif/build_progress.h"
#include "platform/platform.h"

struct GifBuildOptions {
  bool removeBorders = false;  // cut every frame to the content found on frame 0
  bool sharedPalette = false;  // one palette for all frames, one global colour table
  int sizeMethod = kDefaultSizeMethod;  // SizeMethod
  int sizePixel = kDefaultSizePixel;
  int threads = 0;  // worker threads: 0 one for each processor, 1 all on the calling thread
};

// Builds the GIF at path from count 24-bit frames of one size with their delays
// (hundredths of a second). Entries of frames are replaced in place when a step makes
// a new image (the old one is freed); the list stays the caller's. colourCount is
// clamped to 15..255. Returns kGifWriteOk, kGifWriteCancelled when cancelled between
// frames, or the writer's failure code.
int RunBuildPipeline(HGLOBAL* frames, int count, const char* path, int colourCount, const int* delays,
                     const GifBuildOptions& options, const ProgressSink* progress);
