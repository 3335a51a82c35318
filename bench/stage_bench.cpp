// Throughput of each stage of a GIF build, and of the whole build, in megapixels per
// second; built natively and for Windows, so bench/run_stage_bench.sh can run both on the
// same frames and set the figures side by side. Stages are called directly, on one thread;
// the whole build runs on one thread and on all processors.
// Usage: stage_bench WORK_FOLDER NAME:FOLDER...
// Prints one line a stage: set, stage, Mpx/s, separated by tabs. Files written (the GIF
// and JPEG stages) go into WORK_FOLDER.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_frames.h"
#include "capture/frame_image.h"
#include "capture/jpeg_writer.h"
#include "gif/build_pipeline.h"
#include "gif/colour_reduction.h"
#include "gif/gif_writer.h"
#include "gif/lzw_encoder.h"
#include "gif/resize.h"
#include "gif/shared_palette.h"
#include "gif/trim.h"
#include "tools/cli/frame_files.h"

namespace {

// Times a stage and prints its line: the best of at least 5 runs, and of more for a short
// stage (up to 50, about half a second in all), whose best run a busy machine spoils
// more easily. FRIMBOLA_BENCH_ONLY, when set, is part of the name of the one stage to
// run, for a profiler.
void TimeStage(const FrameSet& set, const char* stage, const std::function<void()>& work) {
  const char* only = std::getenv("FRIMBOLA_BENCH_ONLY");
  if (only && *only && !std::strstr(stage, only)) return;
  const double first = BestSeconds(work, 1);
  const int runs = std::clamp(static_cast<int>(0.5 / std::max(first, 1e-6)), 5, 50);
  const double seconds = std::min(first, BestSeconds(work, runs - 1));
  std::printf("%s\t%s\t%.1f\n", set.name.c_str(), stage, set.megapixels() / seconds);
  std::fflush(stdout);
}

// The first frame's top-down rows of indices go to the coder as the GIF writer hands them.
std::size_t Compress(LzwEncoder* lzw, HGLOBAL frame) {
  FrameLock lock(frame);
  LzwStartFrame(lzw, 8);
  for (int y = lock.height() - 1; y >= 0; --y) LzwAddPixels(lzw, lock.Row(y), static_cast<std::size_t>(lock.width()));
  LzwFinishFrame(lzw);
  return lzw->length;
}

void RunSet(const FrameSet& set, const std::string& work) {
  std::vector<HGLOBAL> made;
  const int count = static_cast<int>(set.frames.size());

  TimeStage(set, "trimming (content + crop)", [&] {
    for (HGLOBAL frame : set.frames) {
      RECT content;
      if (!FindContentRect(frame, &content)) content = RECT{8, 8, set.width - 8, set.height - 8};
      made.push_back(CropFrame(frame, &content));
    }
    FreeAll(&made);
  });
  TimeStage(set, "motion rectangle", [&] {
    RECT moving;
    for (int i = 1; i < count; ++i) FindMotionRect(set.frames[i - 1], set.frames[i], &moving);
  });
  TimeStage(set, "resize 2/3 (bilinear)", [&] {
    for (HGLOBAL frame : set.frames) made.push_back(ResizeFrame(frame, set.width * 2 / 3, set.height * 2 / 3));
    FreeAll(&made);
  });
  TimeStage(set, "resize 1/3 (box average)", [&] {
    for (HGLOBAL frame : set.frames) made.push_back(ResizeFrame(frame, set.width / 3, set.height / 3));
    FreeAll(&made);
  });
  TimeStage(set, "colour reduction, 255 per frame", [&] {
    for (HGLOBAL frame : set.frames) made.push_back(ReduceFrameColours(255, frame));
    FreeAll(&made);
  });
  TimeStage(set, "shared palette 255: counting", [&] {
    StartSharedPalette(255);
    for (HGLOBAL frame : set.frames) AddFrameToSharedPalette(frame);
    SelectSharedPalette();
  });
  int paletteSize;
  const RGBQUAD* palette = SharedPalette(&paletteSize);
  TimeStage(set, "shared palette 255: mapping", [&] {
    for (HGLOBAL frame : set.frames) made.push_back(MapFrameToPalette(palette, frame, paletteSize));
    FreeAll(&made);
  });

  AnimeGifInfo job{};
  job.transparentIndex = -1;
  job.frameCount = count;
  for (int i = 0; i < count; ++i) job.frames[i] = AnimeGifFrame{ReduceFrameColours(255, set.frames[i]), 10};
  TimeStage(set, "LZW of 8-bit frames", [&] {
    LzwEncoder lzw;
    for (int i = 0; i < count; ++i) Compress(&lzw, job.frames[i].image);
    LzwRelease(&lzw);
  });
  const std::string gif = work + "/stage.gif";
  TimeStage(set, "GIF writing (LZW + file)", [&] { WriteGifWithLocalTables(&job, gif.c_str(), nullptr); });
  for (int i = 0; i < count; ++i) GlobalFree(job.frames[i].image);

  const std::string jpeg = work + "/stage.jpg";
  TimeStage(set, "JPEG q80 (WriteJpegFrame + file)", [&] {
    for (HGLOBAL frame : set.frames) WriteJpegFrame(std::fopen(jpeg.c_str(), "wb"), frame, 80);
  });
  // What the file a frame costs by itself, in the JPEG stage's and the BMP stage's units:
  // making it and closing it again, as often as there are frames.
  TimeStage(set, "a file a frame: fopen + fclose only", [&] {
    for (std::size_t i = 0; i < set.frames.size(); ++i) {
      if (std::FILE* file = std::fopen(jpeg.c_str(), "wb")) std::fclose(file);
    }
  });

  // The whole build as the program runs it, and frimbola-cli once its frames are read: the
  // pipeline over frames in memory, without the process start, on one thread and on one
  // worker for each processor.
  const std::vector<int> delays(set.frames.size(), 10);
  std::vector<HGLOBAL> frames = set.frames;  // none of the options below replaces a frame
  for (const bool shared : {false, true}) {
    for (const int threads : {1, 0}) {
      GifBuildOptions options;
      options.sharedPalette = shared;
      options.threads = threads;
      const std::string stage = std::string(shared ? "whole build, shared palette" : "whole build, palette per frame") +
                                (threads == 1 ? ", 1 thread" : ", all processors");
      TimeStage(set, stage.c_str(),
                [&] { RunBuildPipeline(frames.data(), count, gif.c_str(), 255, delays.data(), options, nullptr); });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: stage_bench WORK_FOLDER NAME:FOLDER...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t colon = arg.find(':');
    FrameSet set;
    if (colon == std::string::npos) {
      std::fprintf(stderr, "stage_bench: %s: expected NAME:FOLDER\n", arg.c_str());
      return 2;
    }
    // Reading the frame files is a stage too: the set's files are read once more, as
    // frimbola-cli reads the files it is given, and timed.
    if (!LoadFrameSet(arg.substr(0, colon), arg.substr(colon + 1), &set)) return 1;
    TimeStage(set, "frame-file reading (BMP)", [&] {
      std::vector<HGLOBAL> again;
      std::string reason;
      for (const std::string& path : set.paths) again.push_back(LoadFrameFile(path, &reason));
      FreeAll(&again);
    });
    RunSet(set, argv[1]);
    FreeAll(&set.frames);
  }
  return 0;
}
