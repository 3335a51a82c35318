// The GIF build of the program: what the recording as a whole decides (the file,
// the delays, the moving area, the credit frame), the pipeline under the progress
// dialog, and the hand-off to the clip companion. Every build that starts consumes
// the recording, whether it succeeds or not.
#include "gif/anime_gif.h"

#include "app/app.h"
#include "app/paths.h"
#include "app/run_state.h"
#include "app/settings.h"
#include "capture/frame_store.h"
#include "capture/jpeg_frame.h"
#include "companion/companion.h"
#include "gif/build_command.h"
#include "gif/build_pipeline.h"
#include "gif/credit_screen.h"
#include "gif/gif_writer.h"
#include "gif/progress_dialog.h"
#include "ui/gif_panel.h"

namespace {

const char kBuildTitle[] = PROGRAM_NAME " [アニメGIFの作成]";

// The companion question is a modal box: messages dispatched meanwhile may ask for
// another build, which would ask again behind it.
bool questionOpen = false;

bool EnoughFrames() { return GetFrameCount() > (HasOption(OF_CREDIT) ? 1 : 0); }

// The progress dialog's window, destroyed on every way out.
class ProgressWindow {
 public:
  explicit ProgressWindow(HWND owner) : dialog_(OpenProgressDialog(owner, kBuildTitle)) {}
  ~ProgressWindow() {
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
  }
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
  HWND get() const { return dialog_; }

 private:
  HWND dialog_;
};

// Cuts the recorded frames to the area that moves. There is no cancel here: the
// pipeline's dialog clears the flag when it opens.
void CutToMovingArea(HWND owner, const Recording& recording, int firstRecorded) {
  ProgressWindow dialog(owner);
  ProgressSink sink = ProgressDialogSink(dialog.get());
  ReportStep(&sink, BuildStep::Trimming);
  ExtractMotion(recording.frames, recording.count, firstRecorded, &sink);
}

// Runs the build over the whole recording; true when the file was written.
bool BuildRecording(HWND owner, const Recording& recording, const char* path) {
  const bool credit = HasOption(OF_CREDIT);
  const int count = recording.count;
  const int colourCount = ColourCount(ReadColourSetting());

  int delays[kFrameListSize];
  MakeDelayList(recording.times, count, ReadAnimeTimer(), GetIntervalTimer(), HasOption(OF_FOLLOWTIMES), delays);

  // A window resized while it was recorded gives frames of another size: they take
  // the first frame's, and the recording builds.
  FitFramesToFirst(recording.frames, count);
  if (HasOption(OF_MOTION) && count > (credit ? 2 : 1)) CutToMovingArea(owner, recording, credit ? 1 : 0);

  if (credit && !recording.frames[0]) {
    delays[0] = ReadCreditTime();
    ComposeCreditFrame(owner, recording.frames);
  }
  return BuildAnimeGif(owner, recording.frames, count, path, colourCount, delays) == 1;
}

}  // namespace

int BuildAnimeGif(HWND owner, HGLOBAL* frames, int count, const char* path, int colourCount, const int* delays) {
  GifBuildOptions options;
  options.removeBorders = HasOption(OF_REMOVEBORDERS);
  options.sharedPalette = HasOption(OF_SHAREDPALETTE);
  options.sizeMethod = ReadSizeMethod();
  options.sizePixel = ReadSizePixel();

  // A writer that fails has left what it wrote so far: a broken GIF under the next
  // number. The file goes again when this build made it; one that was there before
  // the build is left alone.
  const bool existed = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
  int result;
  {
    ProgressWindow dialog(owner);
    ProgressSink sink = ProgressDialogSink(dialog.get());
    result = RunBuildPipeline(frames, count, path, colourCount, delays, options, &sink);
  }
  if (result == kGifWriteOk) return 1;
  if (!existed) DeleteFileA(path);
  ShowWarning(kWarnGifFailed, owner);
  return 0;
}

void CreateAnimeGif(HWND owner) {
  if (RunStateHas(RS_BUILDING) || questionOpen) return;
  if (!EnoughFrames()) return;

  bool handOff = false;
  if (HasOption(OF_PINDLE)) {
    if (PindleIsEditing()) {
      handOff = true;
    } else {
      questionOpen = true;
      const bool yes = QueryYesNo(MessageText(kAskPindleNotEditing), owner);
      questionOpen = false;
      // Frames may have been cleared while the question was open.
      if (!yes || !EnoughFrames()) return;
    }
  }

  RunStateScope building(RS_BUILDING);
  // Held for the whole build: the main window's destruction in the middle of it
  // leaves the frames to the build, which frees them below.
  const Recording recording = HoldRecording();

  char path[kPathSize + 32];
  if (handOff && !GetPindleGifPath(path)) handOff = false;
  bool named = handOff || FormatNumberedFileName(path, sizeof path, GetOutputFolder(), GetFilePrefix(),
                                                 GetFileCount(), "gif");
  if (!named) {
    // An output folder and prefix too long for a file name: nothing can be written.
    ShowWarning(kWarnGifFailed, owner);
  } else if (BuildRecording(owner, recording, path)) {
    if (handOff) {
      NotifyPindleFileReady();
    } else {
      AdvanceFileCount();
    }
  }

  ReleaseRecording();
  ClearFrameList();
  NotifyGifPanel();
}
