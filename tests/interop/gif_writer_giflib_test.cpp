// Every GIF the writers make, read back by giflib: the same indices, palettes, delays,
// disposal, transparency and loop as went in.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif/gif_writer.h"
#include "tests/support/test_frames.h"

namespace {

using Writer = int (*)(const AnimeGifInfo*, const char*, const ProgressSink*, int workers);

// Each entry takes three draws from the shared generator, red then green then blue, so every call
// advances it and the palettes and frames that follow depend on the order of calls.
std::vector<Rgb> RandomPalette(std::mt19937* random, int colours) {
  std::uniform_int_distribution<int> channel(0, 255);
  std::vector<Rgb> palette;
  for (int i = 0; i < colours; ++i) {
    palette.push_back(Rgb{static_cast<std::uint8_t>(channel(*random)), static_cast<std::uint8_t>(channel(*random)),
                          static_cast<std::uint8_t>(channel(*random))});
  }
  return palette;
}

// Video-like content: flat bands that move from frame to frame, with a noisy patch.
UniqueFrame MakeFrame(std::mt19937* random, int width, int height, int bits, const std::vector<Rgb>& palette, int frame) {
  // The caller keeps colours at one or more, since the distribution below spans 0 to colours-1.
  const int colours = static_cast<int>(palette.size());
  std::uniform_int_distribution<int> pick(0, colours - 1);
  return MakeIndexedFrame(width, height, bits, palette, [&](int x, int y) {
    // Pixels right of the middle column and below the middle row get a random index: the noisy
    // patch.
    if (x > width / 2 && y > height / 2) return pick(*random);
    // The bands move three pixels per frame. For example, frame 2 at x=0, y=14 gives (6/9 + 14/7)
    // % colours = 2 % colours, which is 0 for two colours.
    return ((x + 3 * frame) / 9 + y / 7) % colours;
  });
}

// Owns the giflib handle. If the open fails, gif stays null, the destructor closes nothing and the
// caller's assertion catches it.
struct GifFile {
  GifFileType* gif = nullptr;
  explicit GifFile(const std::string& path) {
    int error = 0;
    gif = DGifOpenFileName(path.c_str(), &error);
  }
  ~GifFile() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

// The table holds 2^T entries: T is the code size that covers the colours and the
// transparent index, or 1 for two colours.
int TableBits(int colours, int transparent) {
  // An index beyond the palette widens the table. For example, 3 colours with transparent 7 need 8
  // indices, so the code size is 3. With no transparency (-1), the colour count alone decides.
  const int indices = transparent < colours ? colours : transparent + 1;
  int codeSize = 2;
  while (codeSize < 8 && (1 << codeSize) < indices) ++codeSize;
  // Two colours stop at code size 2 but take a one-bit table. One colour also stays at 2, so it
  // gets a table of 4.
  return codeSize == 2 && colours == 2 ? 1 : codeSize;
}

void ExpectColourMap(const ColorMapObject* map, const std::vector<Rgb>& palette, int transparent, const std::string& what) {
  ASSERT_NE(map, nullptr) << what;
  // The table must have 2^T entries. Entries past the palette must read back as black, as checked
  // below.
  EXPECT_EQ(map->ColorCount, 1 << TableBits(static_cast<int>(palette.size()), transparent)) << what;
  for (int i = 0; i < map->ColorCount; ++i) {
    const Rgb expected = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{0, 0, 0};
    const GifColorType got = map->Colors[i];
    EXPECT_EQ((Rgb{got.Red, got.Green, got.Blue}), expected) << what << ", entry " << i;
  }
}

// Returns the first block of that function whose data starts with the given bytes. The pointer is
// into the image's block array, so the next element is the block that follows it in the file.
const ExtensionBlock* FindExtension(const SavedImage& image, int function, const char* start) {
  for (int i = 0; i < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = image.ExtensionBlocks[i];
    if (block.Function == function && block.ByteCount >= static_cast<int>(std::strlen(start)) &&
        std::memcmp(block.Bytes, start, std::strlen(start)) == 0) {
      return &block;
    }
  }
  return nullptr;
}

struct Case {
  int width, height, bits, frames, transparent;
};

void CheckWriter(Writer write, bool globalTable, const Case& c, std::mt19937* random, int workers = 1) {
  SCOPED_TRACE(std::string(globalTable ? "global" : "local") + " table, " + std::to_string(c.width) + "x" +
               std::to_string(c.height) + ", " + std::to_string(c.bits) + " bits, " + std::to_string(c.frames) + " frames");
  // Palettes of every size the depth allows; a global table serves all frames.
  std::uniform_int_distribution<int> colourCount(c.bits == 1 ? 1 : 2, 1 << c.bits);
  // This is drawn even for local tables, so both writers consume the generator alike before the
  // frames.
  const std::vector<Rgb> shared = RandomPalette(random, colourCount(*random));
  std::vector<std::vector<Rgb>> palettes;
  std::vector<UniqueFrame> frames;
  auto job = std::make_unique<AnimeGifInfo>();
  // Fields this test does not set stay zero.
  std::memset(job.get(), 0, sizeof *job);
  job->transparentIndex = c.transparent;
  job->frameCount = c.frames;
  for (int f = 0; f < c.frames; ++f) {
    palettes.push_back(globalTable ? shared : RandomPalette(random, colourCount(*random)));
    frames.push_back(MakeFrame(random, c.width, c.height, c.bits, palettes.back(), f));
    job->frames[f].image = frames.back().get();
    // Frame 1's delay lies past the 16-bit field, while the others grow by 7 per frame. The check
    // near the end expects 0xFFFF for it, not the wrapped value 5.
    job->frames[f].delay = f == 1 ? 0x10005 : 3 + 7 * f;
  }

  const std::string path = TempPath("writer-giflib.gif");
  ASSERT_EQ(write(job.get(), path.c_str(), nullptr, workers), kGifWriteOk);
  GifFile file(path);
  ASSERT_NE(file.gif, nullptr);
  // Reads every image with its extension blocks into SavedImages, which the checks below walk.
  ASSERT_EQ(DGifSlurp(file.gif), GIF_OK);
  GifFileType* gif = file.gif;
  EXPECT_EQ(gif->SWidth, c.width);
  EXPECT_EQ(gif->SHeight, c.height);
  ASSERT_EQ(gif->ImageCount, c.frames);
  if (globalTable) {
    ExpectColourMap(gif->SColorMap, shared, c.transparent, "global table");
  } else {
    EXPECT_EQ(gif->SColorMap, nullptr);
  }

  const SavedImage& first = gif->SavedImages[0];
  EXPECT_NE(FindExtension(first, COMMENT_EXT_FUNC_CODE, "MII"), nullptr);
  const ExtensionBlock* loop = FindExtension(first, APPLICATION_EXT_FUNC_CODE, "NETSCAPE2.0");
  // Several frames need the NETSCAPE2.0 block followed by a three-byte sub-block: id 1, then a
  // loop count of 0 stored little-endian, which means forever. A single frame must carry no loop
  // block.
  if (c.frames > 1) {
    ASSERT_NE(loop, nullptr);
    ASSERT_LT(loop + 1, first.ExtensionBlocks + first.ExtensionBlockCount);
    EXPECT_EQ(loop[1].Function, CONTINUE_EXT_FUNC_CODE);
    ASSERT_EQ(loop[1].ByteCount, 3);
    EXPECT_EQ(std::vector<int>(loop[1].Bytes, loop[1].Bytes + 3), std::vector<int>({1, 0, 0})) << "loop for ever";
  } else {
    EXPECT_EQ(loop, nullptr);
  }

  for (int f = 0; f < c.frames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const SavedImage& image = gif->SavedImages[f];
    EXPECT_EQ(image.ImageDesc.Left, 0);
    EXPECT_EQ(image.ImageDesc.Top, 0);
    EXPECT_EQ(image.ImageDesc.Width, c.width);
    EXPECT_EQ(image.ImageDesc.Height, c.height);
    EXPECT_FALSE(image.ImageDesc.Interlace);
    if (globalTable) {
      EXPECT_EQ(image.ImageDesc.ColorMap, nullptr);
    } else {
      ExpectColourMap(image.ImageDesc.ColorMap, palettes[f], c.transparent, "local table");
    }
    // Row-major with stride width, which holds because the image was checked as not interlaced.
    std::vector<int> indices, expected;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        indices.push_back(image.RasterBits[y * c.width + x]);
        expected.push_back(IndexAt(frames[f].get(), x, y));
      }
    }
    EXPECT_EQ(indices, expected);

    GraphicsControlBlock control{};
    // Decodes image f's graphic control extension. Failing here means the frame had none.
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, f, &control), GIF_OK);
    EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND);
    EXPECT_FALSE(control.UserInputFlag);
    EXPECT_EQ(control.DelayTime, std::min(job->frames[f].delay, 0xFFFF));  // held to the field, not wrapped
    // A negative transparent index in the job means no transparent colour in the file.
    EXPECT_EQ(control.TransparentColor, c.transparent >= 0 ? c.transparent : NO_TRANSPARENT_COLOR);
  }
}

}  // namespace

TEST(GifWriterGiflibTest, GiflibReadsBackWhatWentIn) {
  std::mt19937 random(1234);
  // Each case is width, height, bits, frames and transparent index. An index such as 5 at 4 bits
  // may fall beyond a small palette, which widens the table.
  const Case cases[] = {
      {1, 1, 8, 1, -1},     {1, 1, 1, 2, -1},   {7, 3, 1, 3, -1},     {7, 3, 4, 3, -1},    {33, 17, 8, 4, -1},
      {33, 17, 4, 2, 5},    {31, 9, 1, 5, 1},   {101, 57, 8, 12, -1}, {640, 360, 8, 4, -1}, {640, 360, 4, 2, -1},
      {640, 360, 1, 2, -1}, {63, 40, 8, 3, 7},
  };
  // One generator serves every call, so each writer gets different random content, reproducible
  // from the seed.
  for (const Case& c : cases) {
    CheckWriter(WriteGifWithGlobalTable, true, c, &random);
    CheckWriter(WriteGifWithLocalTables, false, c, &random);
  }
}

TEST(GifWriterGiflibTest, AFullJobOfFrames) {
  std::mt19937 random(77);
  const Case full = {48, 27, 8, kMostGifFrames, -1};
  // Coded on three threads, each with a dictionary that runs on from its own earlier frames.
  CheckWriter(WriteGifWithGlobalTable, true, full, &random, 3);
  // The generator has moved on, so these frames and palettes differ from the global-table run.
  CheckWriter(WriteGifWithLocalTables, false, full, &random, 3);
}
