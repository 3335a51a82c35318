// One palette for a whole recording: a histogram gathered over all frames, which
// weighs colours by how brightness changes along runs of one hue, then the same
// selection as a frame's own palette. State is process-wide, rebuilt by each build.
// Frames may be counted on several threads, each into counts of its own that are added
// to the recording's afterwards: a frame's weights depend on that frame alone and the
// sums are exact integers, so the histogram is the same in any order.
#pragma once

#include <cstdint>

#include "gif/colour_reduction.h"
#include "platform/platform.h"

// The counts of some frames, kept apart from the recording's histogram.
struct SharedPaletteCounts {
  std::int64_t counts[kColourCells];
};

// Forgets the previous palette and histogram; the palette will have at most colourCount
// entries (15..256; the pipeline keeps it within 15..255). Outside that range the
// selection chooses nothing and the palette stays empty, so mapping onto it fails.
void StartSharedPalette(int colourCount);

// Counts one frame's colours into the shared histogram; frames that are not 24-bit add nothing.
void AddFrameToSharedPalette(HGLOBAL frame);

// Counts one frame's colours into counts, as AddFrameToSharedPalette would into the
// histogram. Safe on any thread between StartSharedPalette and SelectSharedPalette, each
// thread with its own counts (zeroed by the caller before the first frame).
void CountFrameForSharedPalette(HGLOBAL frame, SharedPaletteCounts* counts);

// Adds counts gathered by CountFrameForSharedPalette to the shared histogram.
void AddSharedPaletteCounts(const SharedPaletteCounts& counts);

// Chooses the palette from the histogram (whose counts it consumes), black and white
// always among its colours.
void SelectSharedPalette();

// The palette chosen last, in colour-table order (blue, green, red, 0), and its size.
const RGBQUAD* SharedPalette(int* count);
