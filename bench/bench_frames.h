// What the benchmarks share: a frame set read from BMP files, and timing by the best of
// a few runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct FrameSet {
  std::string name;
  std::vector<HGLOBAL> frames;
  std::vector<std::string> paths;  // the file each frame was read from
  int width = 0, height = 0;
  double megapixels() const { return static_cast<double>(width) * height * frames.size() / 1e6; }
};

// Reads FOLDER/f001.bmp, f002.bmp, ... (as bench/bench_lib.sh makes them) up to the first
// missing number. False, with a message on stderr, when a file is unreadable or there is none.
bool LoadFrameSet(const std::string& name, const std::string& folder, FrameSet* set);

// Frees every frame of the list and empties it.
void FreeAll(std::vector<HGLOBAL>* frames);

// The best of a few runs, in seconds: the least disturbed by the rest of the machine.
double BestSeconds(const std::function<void()>& work, int runs = 5);
