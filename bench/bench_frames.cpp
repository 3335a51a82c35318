/*
 * Loads numbered BMP frames into a FrameSet for the benchmarks, frees them, and times work by its
 * fastest run. LoadFrameSet fills frames and paths in step and takes the set's size from the first
 * frame; FreeAll gives the frames back.
 */
#include "bench/bench_frames.h"

#include <algorithm>
#include <cstdio>
#ifndef _WIN32
#include <chrono>
#endif

#include "capture/frame_image.h"
#include "tools/cli/frame_files.h"

bool LoadFrameSet(const std::string& name, const std::string& folder, FrameSet* set) {
  set->name = name;
  for (int number = 1;; ++number) {
    char file[24];
    std::snprintf(file, sizeof file, "/f%03d.bmp", number);
    const std::string path = folder + file;
    // Opening the file first tells a missing number, which ends the set, from a file LoadFrameFile
    // cannot read, which fails it.
    if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
      std::fclose(probe);
    } else {
      break;
    }
    std::string reason;
    HGLOBAL frame = LoadFrameFile(path, &reason);
    if (!frame) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
      return false;
    }
    set->frames.push_back(frame);
    set->paths.push_back(path);
  }
  if (set->frames.empty()) {
    std::fprintf(stderr, "%s: no frames f001.bmp, f002.bmp, ...\n", folder.c_str());
    return false;
  }
  FrameLock first(set->frames[0]);
  set->width = first.width();
  set->height = first.height();
  return true;
}

void FreeAll(std::vector<HGLOBAL>* frames) {
  for (HGLOBAL frame : *frames) {
    if (frame) GlobalFree(frame);
  }
  frames->clear();
}

namespace {

// The Windows build reads the performance counter itself: <chrono> does not compile with
// its Shift-JIS execution character set (a micro sign in the library's literals).
double NowSeconds() {
#ifdef _WIN32
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  // Counter ticks over ticks per second; only differences between two calls are used, so the
  // starting point does not matter.
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
#else
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

}  // namespace

double BestSeconds(const std::function<void()>& work, int runs) {
  // With runs of zero or less the result stays 1e30.
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const double start = NowSeconds();
    work();
    best = std::min(best, NowSeconds() - start);
  }
  return best;
}
