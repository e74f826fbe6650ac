#pragma once
// PNG encoding of a texture's pixels: 8-bit RGBA, one zlib stream, rows from
// the top as PNG stores them.
#include "engine/asset.h"
#include "engine/bytes.h"

namespace eng {

// The texture as PNG bytes; an empty texture (no size) gives none.
Bytes encode_to_png(const Texture2D& texture);

}  // namespace eng
