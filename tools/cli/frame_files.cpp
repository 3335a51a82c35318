#include "tools/cli/frame_files.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <jpeglib.h>

#include "capture/frame_image.h"
#include "gif/gif_reader.h"
#include "gif/resize.h"
#include "platform/scoped.h"
#include "platform/whole_file.h"

namespace {

std::uint32_t Read32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Read16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::size_t kBmpFileHeader = 14;
constexpr std::size_t kBmpHeaders = kBmpFileHeader + 40;

// Pixel rows go from the file into the frame in chunks of whole rows through one small
// buffer, never through a block of the whole file: under Wine every large block is
// mapped afresh and each of its pages faults (twice when a file is read into it), which
// made reading frames take twice as long as natively; the frame's own pages are written
// once, by the copy.
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

// head holds the file's first kBmpHeaders bytes (fewer when size is smaller).
HGLOBAL LoadBmp(std::FILE* file, const BYTE* head, std::size_t size, std::string* reason) {
  if (size < kBmpHeaders) {
    *reason = "not a supported bitmap: the BMP headers are cut short";
    return nullptr;
  }
  const BYTE* info = head + kBmpFileHeader;
  const std::uint32_t infoSize = Read32(info);
  const std::int32_t width = static_cast<std::int32_t>(Read32(info + 4));
  const std::int32_t height = static_cast<std::int32_t>(Read32(info + 8));
  const std::uint16_t bits = Read16(info + 14);
  const std::uint32_t compression = Read32(info + 16);
  // The later header versions (V4, V5) add colour-space fields in front of the same rows.
  if (infoSize < 40 || infoSize > size - kBmpFileHeader || bits != 24 || compression != BI_RGB) {
    *reason = "not a supported bitmap: only uncompressed 24-bit BMP files are read";
    return nullptr;
  }
  const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
  if (width < 1 || width > kLargestFrameSide || rows < 1 || rows > kLargestFrameSide) {
    *reason = "not a supported bitmap: its size is out of range";
    return nullptr;
  }
  const std::size_t stride = RowStride(width, 24);
  const std::uint64_t offset = Read32(head + 10);
  if (offset + static_cast<std::uint64_t>(stride) * rows > size) {
    *reason = "not a supported bitmap: its pixel rows run past the end of the file";
    return nullptr;
  }
  const std::size_t rowsPerChunk = std::max<std::size_t>(1, kChunkBytes / stride);
  std::unique_ptr<BYTE[]> chunk(new (std::nothrow) BYTE[rowsPerChunk * stride]);
  OwnedGlobal frame(NewFrameImage(width, static_cast<int>(rows), 24, 0));
  {
    FrameLock lock(frame.get());
    if (!chunk || !lock.ok()) {
      *reason = "out of memory";
      return nullptr;  // the lock goes before the block
    }
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
      *reason = "cannot be read";
      return nullptr;
    }
    for (int first = 0; first < rows;) {
      const int count = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(rowsPerChunk), rows - first));
      if (std::fread(chunk.get(), stride, static_cast<std::size_t>(count), file) != static_cast<std::size_t>(count)) {
        *reason = "cannot be read";
        return nullptr;
      }
      if (height > 0) {
        // Bottom-up, as frames store them: the chunk's rows lie one after another there too.
        std::memcpy(lock.Row(first), chunk.get(), stride * static_cast<std::size_t>(count));
      } else {
        // A negative height stores the top row first; frames always store the bottom row first.
        for (int i = 0; i < count; ++i) {
          std::memcpy(lock.Row(static_cast<int>(rows) - 1 - first - i), chunk.get() + stride * static_cast<std::size_t>(i),
                      stride);
        }
      }
      first += count;
    }
  }
  return frame.release();
}

struct JpegErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegErrorExit*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

// The library's errors come back through longjmp, which skips destructors: so this
// function holds nothing in C++ owners and releases the frame by hand on that path.
HGLOBAL DecodeJpeg(const BYTE* file, std::size_t size, std::string* reason) {
  jpeg_decompress_struct info;
  JpegErrorExit error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  HGLOBAL volatile frame = nullptr;
  BYTE* volatile pixels = nullptr;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    if (pixels) GlobalUnlock(frame);
    if (frame) GlobalFree(frame);
    *reason = std::string("not a supported bitmap: ") + error.message;
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;  // frame images store blue, green, red
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
  frame = NewFrameImage(width, height, 24, 0);
  if (!frame) {
    jpeg_destroy_decompress(&info);
    *reason = "not a supported bitmap: its size is out of range";
    return nullptr;
  }
  pixels = static_cast<BYTE*>(GlobalLock(frame));
  if (!pixels) {
    jpeg_destroy_decompress(&info);
    GlobalFree(frame);
    *reason = "out of memory";
    return nullptr;
  }
  BYTE* const rows = pixels + sizeof(BITMAPINFOHEADER);
  const std::size_t stride = RowStride(width, 24);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rows + stride * (height - 1 - info.output_scanline);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  GlobalUnlock(frame);
  return frame;
}

HGLOBAL LoadGif(const BYTE* file, std::size_t size, std::string* reason) {
  HGLOBAL image = nullptr;
  const int result = ReadGifImage(file, size, &image);
  if (result != kGifReadOk) {
    *reason = "not a supported bitmap: the GIF reader refused it (code " + std::to_string(result) + ")";
    return nullptr;
  }
  HGLOBAL frame = TemplateToFrame(image);
  if (!frame) *reason = "out of memory";
  return frame;
}

}  // namespace

HGLOBAL LoadFrameFile(const std::string& path, std::string* reason) {
  BYTE head[kBmpHeaders] = {};
  {
    long size = -1;
    ScopedFile file(std::fopen(path.c_str(), "rb"));
    if (file && std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
      *reason = "cannot be read";
      return nullptr;
    }
    const std::size_t headBytes = std::fread(head, 1, sizeof head, file.get());
    if (headBytes >= 2 && head[0] == 'B' && head[1] == 'M') {
      return LoadBmp(file.get(), head, static_cast<std::size_t>(size), reason);
    }
  }
  // JPEG and GIF files go to their decoders whole.
  std::size_t length = 0;
  OwnedGlobal whole(ReadWholeFile(path.c_str(), &length));
  ScopedGlobalLock bytes(whole.get());
  if (!bytes) {
    *reason = "cannot be read";
    return nullptr;
  }
  const BYTE* file = bytes.data();
  if (length >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) return DecodeJpeg(file, length, reason);
  if (length >= 6 && std::memcmp(file, "GIF8", 4) == 0) return LoadGif(file, length, reason);
  *reason = "not a supported bitmap: expected a 24-bit BMP, JPEG or GIF file";
  return nullptr;
}
