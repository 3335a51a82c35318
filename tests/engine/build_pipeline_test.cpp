/*
 * Runs the GIF build pipeline on synthetic 24-bit recordings, writes a file under a temporary
 * path, and reads it back with ReadGifFile to check sizes and palettes. ProgressLog receives the
 * step and percent callbacks through a ProgressSink, records them in order, notes any report from
 * another thread, and can request a cancel at a chosen step and percent. The tests check the
 * report sequence, the frames the pipeline leaves in the caller's list, and cancel handling. They
 * also check that any thread count gives the same file bytes and the same reports as one thread.
 * Each test frees its frames with FreeAll.
 */
#include "gif/build_pipeline.h"

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gif/gif_reader.h"
#include "gif/gif_writer.h"
#include "gif/resize.h"
#include "tests/support/test_frames.h"

namespace {

// What the progress dialog would have shown: each step name and each percentage, and
// whether every report came on the thread that started the build.
struct ProgressLog {
  // Step names and percentages, interleaved in the order they arrived, with percents stored as
  // decimal text.
  std::vector<std::string> events;
  // The current step, needed to match cancelStep; it is updated by SetStep.
  BuildStep step = BuildStep::Trimming;
  // -1 matches no step, so by default no cancel is requested.
  int cancelStep = -1, cancelPercent = -1;
  // Captured when the log is built on the test's thread; any report from elsewhere sets
  // otherThread.
  std::thread::id caller = std::this_thread::get_id();
  bool otherThread = false;

  static void SetStep(void* context, BuildStep step) {
    auto* log = static_cast<ProgressLog*>(context);
    log->otherThread |= std::this_thread::get_id() != log->caller;
    log->step = step;
    log->events.push_back(BuildStepName(step));
  }
  // The cancel is requested inside the report itself, so the pipeline must notice it before the
  // next frame. That is why the cancel test expects "50" as the last event.
  static void Report(void* context, int percent) {
    auto* log = static_cast<ProgressLog*>(context);
    log->otherThread |= std::this_thread::get_id() != log->caller;
    log->events.push_back(std::to_string(percent));
    if (static_cast<int>(log->step) == log->cancelStep && percent == log->cancelPercent) RequestCancel();
  }
  // The sink keeps a pointer to this log, so the log must outlive the build it watches.
  ProgressSink Sink() { return ProgressSink{&SetStep, &Report, this}; }
};

// A recording of count frames of a gradient with a moving dot, 24-bit, width x height.
std::vector<HGLOBAL> Recording(int count, int width, int height) {
  std::vector<HGLOBAL> frames;
  for (int i = 0; i < count; ++i) {
    frames.push_back(MakeFrame24(width, height, [=](int x, int y) {
                       // The red dot moves one pixel right per frame, so no two frames are equal.
                       if (x == 5 + i && y == 5) return Rgb{255, 0, 0};
                       return Rgb{static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                                  static_cast<std::uint8_t>((x + y) & 0xFF)};
                     }).release());
  }
  return frames;
}

void FreeAll(std::vector<HGLOBAL>& frames) {
  for (HGLOBAL frame : frames) GlobalFree(frame);
  frames.clear();
}

// Eight delays of 25 cover the largest recording used here, which has 7 frames.
const std::vector<int> kDelays(8, 25);

}  // namespace

// With 4 frames each step reports 0, 25, 50 and 75 before each frame. Trimming shows no
// percentages because border removal is off. Size method 2 at 20 pixels turns 40 x 30 into 20 x
// 15.
TEST(BuildPipelineTest, ShowsEachStepAndReportsBeforeEveryFrame) {
  std::vector<HGLOBAL> frames = Recording(4, 40, 30);
  ProgressLog log;
  const ProgressSink sink = log.Sink();
  const std::string path = TempPath("steps.gif");
  GifBuildOptions options;
  options.sizeMethod = 2;
  options.sizePixel = 20;
  ASSERT_EQ(RunBuildPipeline(frames.data(), 4, path.c_str(), 255, kDelays.data(), options, &sink), kGifWriteOk);
  const std::vector<std::string> expected = {
      "トリミング",
      "サイズの変更", "0", "25", "50", "75",
      "パレット作成", "0", "25", "50", "75",
      "アニメGIF作成", "0", "25", "50", "75"};
  EXPECT_EQ(log.events, expected);
  // The list now holds the resized frames; the originals were freed.
  for (HGLOBAL frame : frames) EXPECT_EQ(FrameWidth(frame), 20);
  HGLOBAL first = nullptr;
  ASSERT_EQ(ReadGifFile(path.c_str(), &first), kGifReadOk);
  EXPECT_EQ(FrameWidth(first), 20);
  EXPECT_EQ(FrameHeight(first), 15);
  GlobalFree(first);
  FreeAll(frames);
}

// A 40-pixel-wide recording under a limit of 40 needs no resizing, so the step must not appear at
// all.
TEST(BuildPipelineTest, SkipsResizingWhenTheWidthIsWithinTheLimit) {
  std::vector<HGLOBAL> frames = Recording(2, 40, 30);
  ProgressLog log;
  const ProgressSink sink = log.Sink();
  GifBuildOptions options;
  options.sizeMethod = 1;
  options.sizePixel = 40;
  const std::string path = TempPath("limit.gif");
  ASSERT_EQ(RunBuildPipeline(frames.data(), 2, path.c_str(), 255, kDelays.data(), options, &sink), kGifWriteOk);
  for (const std::string& event : log.events) EXPECT_NE(event, "サイズの変更");
  options.sizePixel = 0;  // a nonsensical setting skips the step instead of dividing by zero
  ASSERT_EQ(RunBuildPipeline(frames.data(), 2, path.c_str(), 255, kDelays.data(), options, nullptr), kGifWriteOk);
  EXPECT_EQ(FrameWidth(frames[0]), 40);
  FreeAll(frames);
}

// Frame 0's flat bands cover rows 0..15 and 64..79, leaving 80 - 32 = 48 rows. Frame 1 is cut to
// the same rows although it has no bands.
TEST(BuildPipelineTest, SpaceRemovalIsDecidedOnTheFirstFrame) {
  // Frame 0 has flat 16-pixel bands above and below its content; frame 1 has none,
  // and is cut all the same.
  std::vector<HGLOBAL> frames;
  frames.push_back(MakeFrame24(80, 80, [](int x, int y) {
                     if (y < 16 || y >= 64) return Rgb{0, 0, 255};
                     return Rgb{static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 3), 9};
                   }).release());
  frames.push_back(MakeFrame24(80, 80, [](int x, int y) {
                     return Rgb{static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y), 200};
                   }).release());
  GifBuildOptions options;
  options.removeBorders = true;
  const std::string path = TempPath("space.gif");
  ASSERT_EQ(RunBuildPipeline(frames.data(), 2, path.c_str(), 63, kDelays.data(), options, nullptr), kGifWriteOk);
  for (HGLOBAL frame : frames) {
    EXPECT_EQ(FrameWidth(frame), 80);
    EXPECT_EQ(FrameHeight(frame), 48);
  }
  FreeAll(frames);
}

// Runs once with a palette per frame and once with a shared palette; both must give the same table
// layout.
TEST(BuildPipelineTest, SixteenColoursReachReductionAsFifteen) {
  for (bool shared : {false, true}) {
    std::vector<HGLOBAL> frames = Recording(2, 64, 64);
    GifBuildOptions options;
    options.sharedPalette = shared;
    const std::string path = TempPath("sixteen.gif");
    ASSERT_EQ(RunBuildPipeline(frames.data(), 2, path.c_str(), 15, kDelays.data(), options, nullptr), kGifWriteOk);
    HGLOBAL first = nullptr;
    ASSERT_EQ(ReadGifFile(path.c_str(), &first), kGifReadOk);
    // The palette is sorted darkest first, so a full palette of 15 ends with white.
    const std::vector<Rgb> table = ColourTable(first);
    ASSERT_EQ(table.size(), 16u) << "15 colours take a table of 16 entries";
    EXPECT_EQ(table[14], (Rgb{255, 255, 255})) << (shared ? "shared" : "per frame");
    EXPECT_EQ(table[15], (Rgb{0, 0, 0})) << "the entry beyond the palette is unused";
    int highest = 0;
    for (int y = 0; y < 64; ++y) {
      // Checks that no pixel uses index 15, the unused slot past the 15 colours.
      for (int x = 0; x < 64; ++x) highest = std::max(highest, IndexAt(first, x, y));
    }
    EXPECT_LE(highest, 14);
    GlobalFree(first);
    FreeAll(frames);
  }
}

namespace {

// The frame sizes of a list, to compare what builds leave behind.
std::vector<std::pair<int, int>> Sizes(const std::vector<HGLOBAL>& frames) {
  std::vector<std::pair<int, int>> sizes;
  for (HGLOBAL frame : frames) sizes.emplace_back(FrameWidth(frame), FrameHeight(frame));
  return sizes;
}

}  // namespace

// With several threads, frames after the cancelled one may already have been made; they
// are freed (the sanitizer build sees a leak) and the list is left as one thread leaves it.
TEST(BuildPipelineTest, CancelEndsEveryStepAtTheNextFrame) {
  // Trimming only reports percentages when border removal is on, so that case enables it.
  struct Case {
    BuildStep step;
    bool removeBorders, sharedPalette;
  } cases[] = {
      {BuildStep::Trimming, true, false},
      {BuildStep::Resizing, false, false},
      {BuildStep::Palette, false, false},
      {BuildStep::Palette, false, true},
      {BuildStep::Writing, false, false},
      {BuildStep::Writing, false, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> oneThreadEvents;
    std::vector<std::pair<int, int>> oneThreadSizes;
    // One thread runs first and sets the reference that 3 and 8 threads must match.
    for (int threads : {1, 3, 8}) {
      SCOPED_TRACE(std::string(BuildStepName(c.step)) + ", " + std::to_string(threads) + " threads");
      std::vector<HGLOBAL> frames = Recording(4, 80, 80);
      // Give frame 0 borders, so that space removal has work to do.
      GlobalFree(frames[0]);
      frames[0] = MakeFrame24(80, 80, [](int x, int y) {
                    return (y < 8) ? Rgb{1, 2, 3} : Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0};
                  }).release();
      ProgressLog log;
      log.cancelStep = static_cast<int>(c.step);
      // 50 percent of 4 frames is the report before frame 2, so frames 0 and 1 have been
      // processed.
      log.cancelPercent = 50;
      const ProgressSink sink = log.Sink();
      GifBuildOptions options;
      options.removeBorders = c.removeBorders;
      options.sharedPalette = c.sharedPalette;
      options.sizeMethod = 2;
      options.sizePixel = 40;
      options.threads = threads;
      const std::string path = TempPath("cancel.gif");
      EXPECT_EQ(RunBuildPipeline(frames.data(), 4, path.c_str(), 255, kDelays.data(), options, &sink),
                kGifWriteCancelled);
      EXPECT_EQ(log.events.back(), "50") << "nothing is reported after the cancel";
      // The pipeline must clear the cancel request once it has acted on it, or the next build
      // would stop at once.
      EXPECT_FALSE(IsCancelRequested()) << "the cancel was read";
      EXPECT_FALSE(log.otherThread);
      if (threads == 1) {
        oneThreadEvents = log.events;
        oneThreadSizes = Sizes(frames);
      } else {
        EXPECT_EQ(log.events, oneThreadEvents);
        EXPECT_EQ(Sizes(frames), oneThreadSizes);
      }
      FreeAll(frames);
    }
  }
}

namespace {

// A recording whose frame 0 has flat borders and whose frames differ in content and in
// how compressible they are: noise fills the coder's dictionary (a clear code), flat
// areas make long runs, so each thread's coder carries a different history into its frames.
std::vector<HGLOBAL> VariedRecording(int count) {
  std::vector<HGLOBAL> frames;
  for (int i = 0; i < count; ++i) {
    frames.push_back(MakeFrame24(90, 70, [i](int x, int y) {
                       // Frame 0 alone gets a flat top of 6 rows and a flat right strip of 6
                       // columns, for border removal.
                       if (i == 0 && (y < 6 || x >= 84)) return Rgb{10, 20, 30};
                       if (i % 3 == 1 && y > 20) return Noise(x, y, static_cast<std::uint32_t>(i));
                       if (i % 3 == 2 && x < 40) return Rgb{static_cast<std::uint8_t>(40 * i), 128, 0};
                       return Rgb{static_cast<std::uint8_t>(x * 255 / 90), static_cast<std::uint8_t>(y * 3 + i),
                                  static_cast<std::uint8_t>((x * y + 7 * i) & 0xFF)};
                     }).release());
  }
  return frames;
}

}  // namespace

// 127 colours for 7 frames. Every combination of border removal, palette sharing and size method
// is checked across thread counts.
TEST(BuildPipelineTest, AnyNumberOfThreadsWritesTheBytesOfOne) {
  constexpr int kFrames = 7;
  struct SizeCase {
    int method, pixel;
  } sizes[] = {
      {kSizeKeep, 0},
      {kSizeLimitWidth, 60},   // bilinear, shrinking
      {kSizeFixWidth, 30},     // box average
      {kSizeFitSquare, 150},   // bilinear, enlarging
  };
  for (bool removeBorders : {false, true}) {
    for (bool sharedPalette : {false, true}) {
      for (const SizeCase& size : sizes) {
        std::vector<std::uint8_t> oneThread;
        std::vector<std::string> oneThreadEvents;
        // The list includes 0 and more threads than frames. Since 1 comes first, the reference
        // bytes exist before any comparison.
        for (int threads : {1, 2, 3, 8, 0, kFrames + 5}) {
          SCOPED_TRACE("borders " + std::to_string(removeBorders) + ", shared " + std::to_string(sharedPalette) +
                       ", size method " + std::to_string(size.method) + ", " + std::to_string(threads) + " threads");
          std::vector<HGLOBAL> frames = VariedRecording(kFrames);
          GifBuildOptions options;
          options.removeBorders = removeBorders;
          options.sharedPalette = sharedPalette;
          options.sizeMethod = size.method;
          options.sizePixel = size.pixel;
          options.threads = threads;
          ProgressLog log;
          const ProgressSink sink = log.Sink();
          const std::string path = TempPath("threads.gif");
          ASSERT_EQ(RunBuildPipeline(frames.data(), kFrames, path.c_str(), 127, kDelays.data(), options, &sink),
                    kGifWriteOk);
          FreeAll(frames);
          EXPECT_FALSE(log.otherThread) << "reports come only on the calling thread";
          if (threads == 1) {
            oneThread = ReadFileBytes(path);
            oneThreadEvents = log.events;
            ASSERT_FALSE(oneThread.empty());
          } else {
            EXPECT_TRUE(ReadFileBytes(path) == oneThread);
            EXPECT_EQ(log.events, oneThreadEvents) << "the same reports in frame order";
          }
        }
      }
    }
  }
}

// Colour settings of 3 and 1000 are still accepted, while a count of zero frames is refused with
// kGifWriteBadFrame. {} gives default options.
TEST(BuildPipelineTest, ClampsTheColourCountAndRefusesAnEmptyList) {
  std::vector<HGLOBAL> frames = Recording(1, 32, 32);
  const std::string path = TempPath("clamp.gif");
  EXPECT_EQ(RunBuildPipeline(frames.data(), 1, path.c_str(), 3, kDelays.data(), {}, nullptr), kGifWriteOk);
  EXPECT_EQ(RunBuildPipeline(frames.data(), 1, path.c_str(), 1000, kDelays.data(), {}, nullptr), kGifWriteOk);
  EXPECT_EQ(RunBuildPipeline(frames.data(), 0, path.c_str(), 255, kDelays.data(), {}, nullptr), kGifWriteBadFrame);
  FreeAll(frames);
}
