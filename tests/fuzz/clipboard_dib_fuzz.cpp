// libFuzzer target: any bytes as a clipboard bitmap (CF_DIB), exactly their size. The
// conversion reads only inside them and gives null or a 24-bit frame the engine
// accepts, of the size the header names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "capture/clipboard_dib.h"
#include "capture/frame_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HGLOBAL frame = FrameFromPackedDib(data, size);
  if (!frame) return 0;
  {
    FrameLock lock(frame);
    if (!lock.Is24Bit() || size < 12) std::abort();
    std::int32_t width, height;
    std::memcpy(&width, data + 4, 4);
    std::memcpy(&height, data + 8, 4);
    if (lock.width() != width || lock.height() != (height < 0 ? -height : height)) std::abort();
  }
  GlobalFree(frame);
  return 0;
}
