// The bytes that introduce the blocks of a GIF stream, shared by the writer and the
// reader.
#pragma once

#include "platform/platform.h"

constexpr BYTE kGifExtensionIntroducer = 0x21;
constexpr BYTE kGifGraphicControlLabel = 0xF9;
constexpr BYTE kGifCommentLabel = 0xFE;
constexpr BYTE kGifApplicationLabel = 0xFF;
constexpr BYTE kGifImageSeparator = 0x2C;
constexpr BYTE kGifTrailer = 0x3B;
