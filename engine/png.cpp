/*
 * Builds a PNG image in memory: pixels go row by row into one raw buffer, which is compressed and
 * then wrapped, after the signature and header, in chunks that carry their own length and
 * checksum.
 */
#include "engine/png.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/crypto.h"

namespace eng {

namespace {

void PutBigEndian(Bytes& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}

// The checksum covers the type and the data but not the length, so those two are joined first.
void PutChunk(Bytes& out, std::string_view type, ByteView data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, crypto::crc32(typed));
}

// Clamped before scaling so that values outside 0 to 1 do not wrap in the byte; 0.5 gives 127.5,
// rounded to 128.
uint8_t ChannelByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Bytes encode_to_png(const Texture2D& texture) {
    if (texture.width <= 0 || texture.height <= 0) return {};
    const auto w = static_cast<uint32_t>(texture.width), h = static_cast<uint32_t>(texture.height);
    Bytes raw;
    raw.reserve((static_cast<size_t>(w) * 4 + 1) * h);
    // Row 0 is the bottom of the texture, so the last row goes first.
    for (int row = texture.height - 1; row >= 0; --row) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < texture.width; ++x) {
            const Color c = texture.pixel(x, row);
            for (float v : {c.r, c.g, c.b, c.a}) raw.push_back(ChannelByte(v));
        }
    }
    const auto packed = crypto::zlib_compress(raw);
    if (!packed) return {};

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    PutBigEndian(header, w);
    PutBigEndian(header, h);
    // Eight bits per channel, colour type 6 (RGBA), then standard compression and filtering, and
    // no interlacing.
    for (uint8_t b : {uint8_t{8}, uint8_t{6}, uint8_t{0}, uint8_t{0}, uint8_t{0}}) header.push_back(b);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", *packed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace eng
