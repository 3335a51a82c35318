#include "gif/gif_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "capture/frame_image.h"
#include "gif/frame_workers.h"
#include "gif/gif_format.h"
#include "gif/lzw_encoder.h"
#include "platform/scoped.h"  // ScopedGlobalLock

namespace {

constexpr std::size_t kFileBufferBytes = 1 << 16;
constexpr std::size_t kSubBlockBytes = 255;

// How a frame is coded: its colour count C, the LZW minimum code size K, and the colour
// table exponent T (a table of 2^T entries).
struct FrameCoding {
  int colourCount;
  int codeSize;
  int tableBits;
};

// K covers every colour index and the transparent index; T equals K except that a
// two-colour frame gets a two-entry table while its code size stays 2 (the least GIF allows).
FrameCoding CodingOf(int colourCount, std::int32_t transparentIndex) {
  const std::int64_t indices = transparentIndex < colourCount ? colourCount : std::int64_t{transparentIndex} + 1;
  int codeSize = 2;
  while (codeSize < 8 && (std::int64_t{1} << codeSize) < indices) ++codeSize;
  const int tableBits = (codeSize == 2 && colourCount == 2) ? 1 : codeSize;
  return FrameCoding{colourCount, codeSize, tableBits};
}

// Bytes of a block, gathered before one write.
struct BlockBytes {
  BYTE bytes[32 + 3 * 256];  // the largest: a frame's control block, descriptor and table
  std::size_t length = 0;

  void Add(BYTE b) { bytes[length++] = b; }
  void Add16(unsigned value) {
    Add(static_cast<BYTE>(value & 0xFF));
    Add(static_cast<BYTE>((value >> 8) & 0xFF));
  }
  void AddText(const char* text) {
    for (; *text; ++text) Add(static_cast<BYTE>(*text));
  }
  // 2^T entries of red, green, blue from the first C entries of a frame's table (blue,
  // green, red, reserved); the entries beyond C are zeros, never read from the frame.
  void AddColourTable(const RGBQUAD* colours, const FrameCoding& coding) {
    const int entries = 1 << coding.tableBits;
    for (int i = 0; i < entries; ++i) {
      if (i < coding.colourCount) {
        Add(colours[i].rgbRed);
        Add(colours[i].rgbGreen);
        Add(colours[i].rgbBlue);
      } else {
        Add(0);
        Add(0);
        Add(0);
      }
    }
  }
};

// A worker's coder: the LZW dictionary it keeps from frame to frame and one row of a 1-
// or 4-bit frame unpacked to a byte a pixel.
struct FrameCoder {
  LzwEncoder lzw;
  BYTE* rowBuffer = nullptr;

  FrameCoder() = default;
  FrameCoder(const FrameCoder&) = delete;
  FrameCoder& operator=(const FrameCoder&) = delete;
  ~FrameCoder() {
    LzwRelease(&lzw);
    std::free(rowBuffer);
  }
};

// One frame as a worker prepared it for the file: its blocks and its compressed bytes.
struct CodedFrame {
  int checked = kGifWriteOk;     // a refused frame: nothing of it is written
  int compressed = kGifWriteOk;  // a failed compression: written after the frame's blocks
  BlockBytes blocks;             // graphic control, descriptor, local table, code size
  std::uint8_t* data = nullptr;  // the compressed bytes, taken over from the coder
  std::size_t length = 0;
  std::size_t capacity = 0;  // of the block data points to

  CodedFrame() = default;
  CodedFrame(const CodedFrame&) = delete;
  CodedFrame& operator=(const CodedFrame&) = delete;
  ~CodedFrame() { std::free(data); }
};

// Everything one writer call holds; released on every exit by its destructor.
struct GifWriteContext {
  const AnimeGifInfo* job = nullptr;
  bool globalTable = false;
  std::FILE* file = nullptr;
  std::vector<FrameCoder> coders;  // one for each worker
  std::vector<CodedFrame> coded;   // one for each frame, filled ahead of the file

  // Buffers of compressed frames already written, for the coders' next frames: a new
  // buffer for every frame is grown by doubling, copied at each step, and once it
  // reaches half a megabyte Windows' heap takes it straight from the system and gives it
  // back when freed, so its pages fault in afresh every frame. Reserved for every
  // frame, so giving one back never allocates.
  struct SpareBuffer {
    std::uint8_t* data;
    std::size_t capacity;
  };
  std::mutex spareLock;
  std::vector<SpareBuffer> spare;

  // The first frame's geometry and coding: the logical screen, the global colour table
  // and, with a global table, the place of every frame's pixel rows.
  int width = 0;
  int height = 0;
  int bitCount = 0;
  FrameCoding firstCoding{};

  GifWriteContext() = default;
  GifWriteContext(const GifWriteContext&) = delete;
  GifWriteContext& operator=(const GifWriteContext&) = delete;
  ~GifWriteContext() {
    // A file left by a failed call is closed, not deleted.
    if (file) std::fclose(file);
    for (const SpareBuffer& buffer : spare) std::free(buffer.data);
  }
};

// Gives a coder without an output buffer one the file is done with, when there is one.
void TakeSpareBuffer(GifWriteContext* gif, LzwEncoder* lzw) {
  std::lock_guard<std::mutex> hold(gif->spareLock);
  if (lzw->output || gif->spare.empty()) return;
  lzw->output = gif->spare.back().data;
  lzw->capacity = gif->spare.back().capacity;
  lzw->length = 0;
  gif->spare.pop_back();
}

// Keeps the buffer of a frame just written for a coder's next frame.
void GiveBackBuffer(GifWriteContext* gif, CodedFrame* frame) {
  {
    std::lock_guard<std::mutex> hold(gif->spareLock);
    if (gif->spare.size() < gif->spare.capacity()) {
      gif->spare.push_back({frame->data, frame->capacity});
      frame->data = nullptr;
    }
  }
  std::free(frame->data);
  frame->data = nullptr;
}

bool Put(GifWriteContext* gif, const void* bytes, std::size_t count) {
  return std::fwrite(bytes, 1, count, gif->file) == count;
}

bool Put(GifWriteContext* gif, const BlockBytes& block) { return Put(gif, block.bytes, block.length); }

// Locks the frame image. A frame that cannot be locked at all is a memory fault; one
// whose header does not fit its block is treated like a frame of the wrong depth.
int LockFrame(std::optional<FrameLock>* frame, HGLOBAL image, int wrongDepthResult) {
  frame->emplace(image);
  if ((*frame)->ok()) return kGifWriteOk;
  ScopedGlobalLock probe(image);
  return probe ? wrongDepthResult : kGifWriteNoMemory;
}

int WriteHeader(GifWriteContext* gif, const FrameLock& first) {
  BlockBytes block;
  block.AddText("GIF87a");
  block.Add16(static_cast<unsigned>(gif->width));
  block.Add16(static_cast<unsigned>(gif->height));
  if (gif->globalTable) {
    block.Add(static_cast<BYTE>(0xF0 | (gif->firstCoding.tableBits - 1)));
    block.Add(0);  // background colour index
    block.Add(0);  // pixel aspect ratio
    block.AddColourTable(first.colours(), gif->firstCoding);
  } else {
    block.Add(0x00);
    block.Add(0);
    block.Add(0);
  }
  if (!Put(gif, block)) return kGifWriteFileError;

  BlockBytes extensions;
  extensions.Add(kGifExtensionIntroducer);
  extensions.Add(kGifCommentLabel);
  extensions.Add(3);
  extensions.AddText("MII");
  extensions.Add(0);
  // One frame does not animate, so only a longer job gets the endless loop.
  if (gif->job->frameCount > 1) {
    extensions.Add(kGifExtensionIntroducer);
    extensions.Add(kGifApplicationLabel);
    extensions.Add(11);
    extensions.AddText("NETSCAPE2.0");
    extensions.Add(3);
    extensions.Add(1);
    extensions.Add16(0);  // loop count 0: for ever
    extensions.Add(0);
  }
  return Put(gif, extensions) ? kGifWriteOk : kGifWriteFileError;
}

// Where the locked frame's pixel rows start, or null when they do not lie inside its block.
// With a global table they follow the first frame's number of colour-table entries, as all
// frames of such a job are to have the first frame's table; a later frame with a shorter
// table must still hold all its rows after that offset.
const BYTE* PixelRows(const GifWriteContext& gif, const FrameLock& frame, HGLOBAL image) {
  if (!gif.globalTable) return frame.pixels();
  const std::size_t offset = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * static_cast<std::size_t>(gif.firstCoding.colourCount);
  if (offset + frame.layout().imageBytes > GlobalSize(image)) return nullptr;
  return reinterpret_cast<const BYTE*>(frame.header()) + offset;
}

// Feeds the frame's pixels to the coder from the top row of the picture (the last row
// stored) down, left to right; 1- and 4-bit rows are unpacked to a byte a pixel first.
int CompressFrame(const GifWriteContext& gif, FrameCoder* coder, const BYTE* rows, std::size_t stride, int codeSize) {
  const int width = gif.width;
  int result = LzwStartFrame(&coder->lzw, codeSize);
  for (int row = 0; result == kLzwOk && row < gif.height; ++row) {
    const BYTE* stored = rows + stride * static_cast<std::size_t>(gif.height - 1 - row);
    const BYTE* pixels = stored;
    if (gif.bitCount == 4) {
      for (int x = 0; x < width; ++x) coder->rowBuffer[x] = (x & 1) ? (stored[x >> 1] & 0x0F) : (stored[x >> 1] >> 4);
      pixels = coder->rowBuffer;
    } else if (gif.bitCount == 1) {
      for (int x = 0; x < width; ++x) coder->rowBuffer[x] = (stored[x >> 3] >> (7 - (x & 7))) & 1;
      pixels = coder->rowBuffer;
    }
    result = LzwAddPixels(&coder->lzw, pixels, static_cast<std::size_t>(width));
  }
  if (result == kLzwOk) result = LzwFinishFrame(&coder->lzw);
  switch (result) {
    case kLzwOk: return kGifWriteOk;
    case kLzwNoMemory: return kGifWriteNoMemory;
    default: return kGifWriteBadFrame;
  }
}

// Checks frame index and codes it into gif->coded[index], on a worker thread: it reads
// the job and the first frame's geometry, writes only the frame's own entry and takes a
// spare buffer under its lock. The compressed bytes are taken from the coder, which
// starts its next frame with a buffer the file is done with, or a new one.
void CodeFrame(GifWriteContext* gif, FrameCoder* coder, int index) {
  const AnimeGifFrame& entry = gif->job->frames[index];
  CodedFrame& out = gif->coded[index];
  std::optional<FrameLock> locked;
  out.checked = LockFrame(&locked, entry.image, index > 0 ? kGifWriteFrameMismatch : kGifWriteBadFrame);
  if (out.checked != kGifWriteOk) return;
  const FrameLock& frame = *locked;
  if (frame.width() != gif->width || frame.height() != gif->height || frame.layout().bitCount != gif->bitCount) {
    out.checked = kGifWriteFrameMismatch;
    return;
  }
  const BYTE* rows = PixelRows(*gif, frame, entry.image);
  if (!rows) {
    out.checked = kGifWriteFrameMismatch;
    return;
  }

  const std::int32_t transparent = gif->job->transparentIndex;
  const FrameCoding coding = gif->globalTable ? gif->firstCoding : CodingOf(frame.layout().colourCount, transparent);

  BlockBytes& block = out.blocks;
  // Graphic control: restore to background after the frame, no user input, the delay.
  block.Add(kGifExtensionIntroducer);
  block.Add(kGifGraphicControlLabel);
  block.Add(4);
  block.Add(static_cast<BYTE>(0x08 | (transparent >= 0 ? 1 : 0)));
  // A longer delay than the field holds is written as the longest, never wrapped to a short one.
  block.Add16(static_cast<std::uint32_t>(std::clamp<std::int32_t>(entry.delay, 0, 0xFFFF)));
  block.Add(transparent >= 0 ? static_cast<BYTE>(transparent & 0xFF) : 0);
  block.Add(0);
  // Image descriptor: the whole logical screen, not interlaced.
  block.Add(kGifImageSeparator);
  block.Add16(0);
  block.Add16(0);
  block.Add16(static_cast<unsigned>(gif->width));
  block.Add16(static_cast<unsigned>(gif->height));
  if (gif->globalTable) {
    block.Add(0x00);
  } else {
    block.Add(static_cast<BYTE>(0x80 | (coding.tableBits - 1)));
    block.AddColourTable(frame.colours(), coding);
  }
  block.Add(static_cast<BYTE>(coding.codeSize));

  // The frame is compressed whole in memory, then written in sub-blocks.
  TakeSpareBuffer(gif, &coder->lzw);
  out.compressed = CompressFrame(*gif, coder, rows, frame.stride(), coding.codeSize);
  if (out.compressed != kGifWriteOk) return;
  out.data = coder->lzw.output;
  out.length = coder->lzw.length;
  out.capacity = coder->lzw.capacity;
  coder->lzw.output = nullptr;
  coder->lzw.length = 0;
  coder->lzw.capacity = 0;
}

// Writes a coded frame on the calling thread. A refused frame leaves the file ending
// after the frame before it.
int WriteFrame(GifWriteContext* gif, int index) {
  CodedFrame& frame = gif->coded[index];
  if (frame.checked != kGifWriteOk) return frame.checked;
  if (!Put(gif, frame.blocks)) return kGifWriteFileError;
  if (frame.compressed != kGifWriteOk) return frame.compressed;

  // The sub-blocks go to the file a batch at a time: two small writes for each cost
  // more than copying them, most of all in the Windows build's C runtime.
  constexpr std::size_t kBatchBlocks = 64;
  BYTE batch[kBatchBlocks * (kSubBlockBytes + 1)];
  const BYTE* data = frame.data;
  std::size_t left = frame.length;
  while (left > 0) {
    std::size_t staged = 0;
    for (std::size_t block = 0; block < kBatchBlocks && left > 0; ++block) {
      const std::size_t length = left < kSubBlockBytes ? left : kSubBlockBytes;
      batch[staged] = static_cast<BYTE>(length);
      std::memcpy(batch + staged + 1, data, length);
      staged += length + 1;
      data += length;
      left -= length;
    }
    if (!Put(gif, batch, staged)) return kGifWriteFileError;
  }
  // The bytes are written: the buffer goes back at once, so only frames not yet written
  // hold one.
  GiveBackBuffer(gif, &frame);
  const BYTE terminator = 0;
  return Put(gif, &terminator, 1) ? kGifWriteOk : kGifWriteFileError;
}

int WriteGif(const AnimeGifInfo* job, const char* path, const ProgressSink* progress, bool globalTable, int workers) {
  // The frame count is checked before the file is made, so a job without frames leaves
  // no file; one above the array's size is refused the same way rather than read past it.
  if (!job || job->frameCount < 1 || job->frameCount > kMostGifFrames) return kGifWriteBadFrame;
  if (!path) return kGifWriteFileError;
  workers = std::clamp(workers, 1, static_cast<int>(job->frameCount));

  GifWriteContext gif;
  gif.job = job;
  gif.globalTable = globalTable;

  gif.file = std::fopen(path, "wb");
  if (!gif.file) return kGifWriteFileError;
  std::setvbuf(gif.file, nullptr, _IOFBF, kFileBufferBytes);

  {
    std::optional<FrameLock> first;
    const int locked = LockFrame(&first, job->frames[0].image, kGifWriteBadFrame);
    if (locked != kGifWriteOk) return locked;
    const FrameLayout& layout = first->layout();
    if (layout.bitCount != 1 && layout.bitCount != 4 && layout.bitCount != 8) return kGifWriteBadFrame;
    gif.width = layout.width;
    gif.height = layout.height;
    gif.bitCount = layout.bitCount;
    gif.firstCoding = CodingOf(layout.colourCount, job->transparentIndex);

    // Every coder's memory is had before anything is written.
    gif.coders = std::vector<FrameCoder>(static_cast<std::size_t>(workers));
    for (FrameCoder& coder : gif.coders) {
      if (LzwAllocate(&coder.lzw) != kLzwOk) return kGifWriteNoMemory;
      if (gif.bitCount < 8) {
        coder.rowBuffer = static_cast<BYTE*>(std::malloc(static_cast<std::size_t>(gif.width)));
        if (!coder.rowBuffer) return kGifWriteNoMemory;
      }
    }
    gif.coded = std::vector<CodedFrame>(static_cast<std::size_t>(job->frameCount));
    gif.spare.reserve(static_cast<std::size_t>(job->frameCount));

    const int header = WriteHeader(&gif, *first);
    if (header != kGifWriteOk) return header;
  }

  // Progress runs 0, 100/n, ... and never reaches 100 here; the cancel is read after
  // the report, before any byte of frame i.
  int result = kGifWriteOk;
  FrameStep step;
  step.work = [&gif](int worker, int i) { CodeFrame(&gif, &gif.coders[worker], i); };
  step.take = [&gif, &result](int i) {
    result = WriteFrame(&gif, i);
    return result == kGifWriteOk;
  };
  if (RunFrameStep(job->frameCount, workers, progress, step) == FrameStepEnd::kCancelled) return kGifWriteCancelled;
  if (result != kGifWriteOk) return result;

  if (!Put(&gif, &kGifTrailer, 1)) return kGifWriteFileError;
  // Buffered bytes reach the file only here: a failure to store them is a short write too.
  std::FILE* file = gif.file;
  gif.file = nullptr;
  return std::fclose(file) == 0 ? kGifWriteOk : kGifWriteFileError;
}

}  // namespace

int WriteGifWithGlobalTable(const AnimeGifInfo* job, const char* path, const ProgressSink* progress, int workers) {
  return WriteGif(job, path, progress, true, workers);
}

int WriteGifWithLocalTables(const AnimeGifInfo* job, const char* path, const ProgressSink* progress, int workers) {
  return WriteGif(job, path, progress, false, workers);
}
