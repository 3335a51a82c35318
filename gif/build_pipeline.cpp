#include "gif/build_pipeline.h"

#include <algorithm>
#include <vector>

#include "capture/frame_image.h"
#include "gif/colour_reduction.h"
#include "gif/frame_workers.h"
#include "gif/gif_writer.h"
#include "gif/resize.h"
#include "gif/shared_palette.h"
#include "gif/trim.h"

namespace {

// Runs a step that makes a new image of each frame (make returns null when it makes
// nothing) and puts it in the frame's place in frame order, the old image freed, so a
// cancelled step leaves the list as a one-thread build leaves it. Images made ahead of a
// cancel are freed.
bool ReplaceEachFrame(HGLOBAL* frames, int count, int workers, const ProgressSink* progress,
                      const std::function<HGLOBAL(HGLOBAL frame)>& make) {
  std::vector<HGLOBAL> made(static_cast<std::size_t>(count), nullptr);
  FrameStep step;
  step.work = [&](int, int i) { made[i] = make(frames[i]); };
  step.take = [&](int i) {
    // A step that made nothing leaves the frame as it was.
    if (made[i]) ReplaceFrame(&frames[i], made[i]);
    made[i] = nullptr;
    return true;
  };
  const FrameStepEnd end = RunFrameStep(count, workers, progress, step);
  for (HGLOBAL image : made) {
    if (image) GlobalFree(image);
  }
  return end == FrameStepEnd::kDone;
}

// Space removal: the content rectangle of frame 0 (the credit frame when there is
// one) is cut from every frame.
bool RemoveSpace(HGLOBAL* frames, int count, int workers, const ProgressSink* progress) {
  RECT content;
  if (!FindContentRect(frames[0], &content)) return true;
  return ReplaceEachFrame(frames, count, workers, progress, [content](HGLOBAL frame) {
    RECT cut = content;
    return CropFrame(frame, &cut);
  });
}

// The target size is computed once, from frame 0, and used for every frame.
bool ResizeFrames(HGLOBAL* frames, int count, int workers, const GifBuildOptions& options,
                  const ProgressSink* progress) {
  int width, height;
  {
    FrameLock first(frames[0]);
    if (!first.ok()) return true;
    if (!ResizeTarget(options.sizeMethod, options.sizePixel, first.width(), first.height(), &width, &height)) {
      return true;
    }
  }
  ReportStep(progress, BuildStep::Resizing);
  return ReplaceEachFrame(frames, count, workers, progress,
                          [width, height](HGLOBAL frame) { return ResizeFrame(frame, width, height); });
}

// Each worker counts its frames apart; the sums are exact, so the histogram is the
// one a count of every frame in order gives.
bool MapToSharedPalette(const HGLOBAL* frames, AnimeGifInfo* job, int colourCount, int workers,
                        const ProgressSink* progress) {
  StartSharedPalette(colourCount);
  std::vector<SharedPaletteCounts> counts(static_cast<std::size_t>(workers));  // zeroed
  FrameStep counting;
  counting.work = [&](int worker, int i) { CountFrameForSharedPalette(frames[i], &counts[worker]); };
  if (RunFrameStep(job->frameCount, workers, progress, counting) != FrameStepEnd::kDone) return false;
  for (const SharedPaletteCounts& part : counts) AddSharedPaletteCounts(part);
  SelectSharedPalette();
  int paletteSize;
  const RGBQUAD* palette = SharedPalette(&paletteSize);
  // Mapping is not interrupted: cancel is honoured only before and after it, and it
  // reports nothing.
  FrameStep mapping;
  mapping.work = [&](int, int i) { job->frames[i].image = MapFrameToPalette(palette, frames[i], paletteSize); };
  RunFrameStep(job->frameCount, workers, nullptr, mapping);
  return true;
}

bool ReduceEachFrame(const HGLOBAL* frames, AnimeGifInfo* job, int colourCount, int workers,
                     const ProgressSink* progress) {
  FrameStep reduction;
  reduction.work = [&](int, int i) { job->frames[i].image = ReduceFrameColours(colourCount, frames[i]); };
  return RunFrameStep(job->frameCount, workers, progress, reduction) == FrameStepEnd::kDone;
}

void FreeIndexedFrames(AnimeGifInfo* job) {
  for (int i = 0; i < job->frameCount; ++i) {
    if (job->frames[i].image) GlobalFree(job->frames[i].image);
    job->frames[i].image = nullptr;
  }
}

}  // namespace

int RunBuildPipeline(HGLOBAL* frames, int count, const char* path, int colourCount, const int* delays,
                     const GifBuildOptions& options, const ProgressSink* progress) {
  if (count < 1 || count > kMostGifFrames) return kGifWriteBadFrame;
  const int workers = FrameWorkers(options.threads, count);

  // The first status reads "トリミング" whether or not borders are removed.
  ReportStep(progress, BuildStep::Trimming);
  if (options.removeBorders && !RemoveSpace(frames, count, workers, progress)) return kGifWriteCancelled;
  if (!ResizeFrames(frames, count, workers, options, progress)) return kGifWriteCancelled;

  AnimeGifInfo job{};
  for (int i = 0; i < count; ++i) job.frames[i].delay = delays[i];
  colourCount = std::clamp(colourCount, 15, 255);
  job.transparentIndex = -1;
  job.frameCount = count;
  ReportStep(progress, BuildStep::Palette);

  int result;
  if (options.sharedPalette) {
    if (!MapToSharedPalette(frames, &job, colourCount, workers, progress)) {
      result = kGifWriteCancelled;
    } else {
      ReportStep(progress, BuildStep::Writing);
      result = WriteGifWithGlobalTable(&job, path, progress, workers);
    }
  } else {
    if (!ReduceEachFrame(frames, &job, colourCount, workers, progress)) {
      result = kGifWriteCancelled;
    } else {
      ReportStep(progress, BuildStep::Writing);
      result = WriteGifWithLocalTables(&job, path, progress, workers);
    }
  }
  FreeIndexedFrames(&job);
  return result;
}
