// Our coders beside their peers, run in the same process on the same frames: giflib's
// encoder (EGifPutLine) against our LZW, and libjpeg driven as cjpeg drives it against
// our JPEG writer. (The engine's stages alone are stage_bench's, in both builds.)
// Usage: engine_bench NAME:FOLDER...   (each folder holds f001.bmp, f002.bmp, ...)
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

#include "bench/bench_frames.h"
#include "capture/frame_image.h"
#include "capture/jpeg_writer.h"
#include "gif/colour_reduction.h"
#include "gif/lzw_encoder.h"

namespace {

// Ours and a peer, run by turns so that both meet the same state of the machine; the best
// of each.
std::pair<double, double> BestSecondsByTurns(const std::function<void()>& ours, const std::function<void()>& peer,
                                             int runs = 7) {
  double bestOurs = 1e30, bestPeer = 1e30;
  for (int i = 0; i < runs; ++i) {
    bestOurs = std::min(bestOurs, BestSeconds(ours, 1));
    bestPeer = std::min(bestPeer, BestSeconds(peer, 1));
  }
  return {bestOurs, bestPeer};
}

void PrintRow(const char* stage, double ours, const char* peer, double theirs) {
  std::printf("  %-34s %9.1f Mpx/s   %-26s %9.1f Mpx/s   ours/peer %5.2fx\n", stage, ours, peer, theirs, ours / theirs);
}

// Top-down rows of an 8-bit frame's indices, as both LZW coders take them.
std::vector<std::vector<std::uint8_t>> IndexRows(HGLOBAL frame) {
  FrameLock lock(frame);
  std::vector<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < lock.height(); ++y) {
    const BYTE* row = lock.Row(lock.height() - 1 - y);
    rows.emplace_back(row, row + lock.width());
  }
  return rows;
}

int CountBytes(GifFileType* gif, const GifByteType*, int length) {
  *static_cast<std::size_t*>(gif->UserData) += static_cast<std::size_t>(length);
  return length;
}

// giflib encoding the frames (8 bits, 256-entry local tables) into memory.
std::size_t GiflibEncode(const std::vector<std::vector<std::vector<std::uint8_t>>>& frames, int width, int height) {
  std::size_t bytes = 0;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, CountBytes, &error);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  EGifPutScreenDesc(gif, width, height, 8, 0, nullptr);
  std::vector<GifPixelType> line(width);
  for (const auto& rows : frames) {
    EGifPutImageDesc(gif, 0, 0, width, height, false, map);
    for (const auto& row : rows) {
      std::copy(row.begin(), row.end(), line.begin());  // EGifPutLine masks the line in place
      EGifPutLine(gif, line.data(), width);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

std::size_t OurLzw(const std::vector<std::vector<std::vector<std::uint8_t>>>& frames) {
  LzwEncoder lzw;
  std::size_t bytes = 0;
  for (const auto& rows : frames) {
    LzwStartFrame(&lzw, 8);
    for (const auto& row : rows) LzwAddPixels(&lzw, row.data(), row.size());
    LzwFinishFrame(&lzw);
    bytes += lzw.length;
  }
  LzwRelease(&lzw);
  return bytes;
}

// libjpeg with the settings cjpeg uses for `-quality 80 -dct fast -sample 2x2,1x1,1x1`
// on a PPM picture, writing to the null device: cjpeg's work without its process start.
void CjpegSettingsEncode(const std::vector<std::uint8_t>& rgb, int width, int height, std::FILE* out) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 80, FALSE);
  info.dct_method = JDCT_IFAST;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

std::vector<std::uint8_t> TopDownRgb(HGLOBAL frame) {
  FrameLock lock(frame);
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < lock.height(); ++y) {
    const BYTE* row = lock.Row(lock.height() - 1 - y);
    for (int x = 0; x < lock.width(); ++x) {
      rgb.push_back(row[3 * x + 2]);
      rgb.push_back(row[3 * x + 1]);
      rgb.push_back(row[3 * x]);
    }
  }
  return rgb;
}

void RunSet(const FrameSet& set) {
  const double mpx = set.megapixels();
  std::printf("\n%s: %zu frames of %dx%d (%.1f Mpx)\n", set.name.c_str(), set.frames.size(), set.width, set.height, mpx);

  // The indexed frames both LZW coders get.
  std::vector<std::vector<std::vector<std::uint8_t>>> indexed;
  for (HGLOBAL frame : set.frames) {
    HGLOBAL reduced = ReduceFrameColours(255, frame);
    indexed.push_back(IndexRows(reduced));
    GlobalFree(reduced);
  }
  std::size_t ourBytes = 0, giflibBytes = 0;
  const auto [ours, giflib] = BestSecondsByTurns([&] { ourBytes = OurLzw(indexed); },
                                                 [&] { giflibBytes = GiflibEncode(indexed, set.width, set.height); });
  PrintRow("LZW of 8-bit frames", mpx / ours, "giflib EGifPutLine", mpx / giflib);
  std::printf("  %-34s %9zu bytes        %-26s %9zu bytes\n", "  compressed", ourBytes, "", giflibBytes);

  std::vector<std::vector<std::uint8_t>> rgb;
  for (HGLOBAL frame : set.frames) rgb.push_back(TopDownRgb(frame));
  const auto [jpegOurs, jpegPeer] = BestSecondsByTurns(
      [&] {
        for (HGLOBAL frame : set.frames) WriteJpegFrame(std::fopen("/dev/null", "wb"), frame, 80);
      },
      [&] {
        std::FILE* out = std::fopen("/dev/null", "wb");
        for (const auto& picture : rgb) CjpegSettingsEncode(picture, set.width, set.height, out);
        std::fclose(out);
      });
  PrintRow("JPEG q80 (WriteJpegFrame)", mpx / jpegOurs, "libjpeg as cjpeg drives it", mpx / jpegPeer);
  std::printf("  %-34s %9.2f ms/frame     %-26s %9.2f ms/frame\n", "", 1e3 * jpegOurs / set.frames.size(), "",
              1e3 * jpegPeer / set.frames.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: engine_bench NAME:FOLDER...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t colon = arg.find(':');
    FrameSet set;
    if (colon == std::string::npos || !LoadFrameSet(arg.substr(0, colon), arg.substr(colon + 1), &set)) return 1;
    RunSet(set);
    FreeAll(&set.frames);
  }
  return 0;
}
