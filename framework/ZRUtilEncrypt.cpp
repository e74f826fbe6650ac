/*
 * Converts text to bytes and back, and passes data through a repeating XOR, DES-CBC, triple DES,
 * MD5 and Base64. The text forms turn the text into bytes, transform those and write the result as
 * Base64 or hex; the decrypting forms take the same steps backwards. The XOR key, the DES key and
 * the triple DES IV come from one shared settings object, so Configure has to run before the first
 * operation that uses them, and data is only readable under the settings it was written with.
 */
#include "framework/ZRUtilEncrypt.h"

#include <streambuf>

#include "engine/error.h"
#include "engine/text.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtils.h"
#include "framework/ZlibCompress.h"

using eng::crypto::CbcCipher;
using Stringcp::Compress::ZlibCompress;

// ---------------------------------------------------------------- encodings

namespace ZRText {
eng::Bytes GetBytes(std::string_view text, ZREncoding encoding) {
    if (encoding == ZREncoding::UTF8) {
        // Re-encoding drops what is not UTF-8 in favour of U+FFFD.
        return eng::to_bytes(eng::text::to_u8(eng::text::to_u16(text)));
    }
    // Working on UTF-16 units instead of UTF-8 bytes gives one output byte per character: "é" is
    // two bytes in UTF-8 but becomes a single "?".
    std::u16string units = eng::text::to_u16(text);
    eng::Bytes out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        // A character above U+FFFF takes two units and must not give two question marks. A lone
        // surrogate fails this test and becomes one "?" by itself.
        bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (pair) ++i;  // one character, one "?"
        out.push_back(u < 0x80 ? static_cast<uint8_t>(u) : static_cast<uint8_t>('?'));
    }
    return out;
}

std::string GetString(eng::ByteView bytes, ZREncoding encoding) {
    if (encoding == ZREncoding::UTF8) return eng::text::to_u8(eng::text::to_u16(eng::to_text(bytes)));
    std::string out;
    out.reserve(bytes.size());
    // Here each byte past 0x7F gives its own "?", so the text is as long as the input.
    for (uint8_t b : bytes) out += b < 0x80 ? static_cast<char>(b) : '?';
    return out;
}
}  // namespace ZRText

// ---------------------------------------------------------------- settings

namespace {
ZREncryptSettings& settings() { return zr_detail::ResettingStatic<ZREncryptSettings>(); }

eng::ByteView view(const std::array<uint8_t, 8>& a) { return {a.data(), a.size()}; }

// Output side of a cipher: every write goes through the cipher, whole blocks
// reach the target at once, the final block when the stream is finished.
class CipherWriter : public std::streambuf {
public:
    CipherWriter(CbcCipher::Direction direction, std::ostream& target)
        : cipher_(CbcCipher::Algorithm::Des, direction, view(settings().desKey), view(settings().desKey)),
          target_(target) {}

    // Must be called once after the last write. The cipher still holds the last block at that
    // point, and destroying the writer does not emit it.
    void FlushFinalBlock() {
        put(cipher_.finish());
        target_.flush();
    }

protected:
    // Returns the number of bytes taken in, not the number written: when the first 10 bytes are
    // encrypted, 8 go out and 2 wait in the cipher for the next call.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        put(cipher_.update(eng::ByteView(reinterpret_cast<const uint8_t*>(s), static_cast<size_t>(n))));
        return n;
    }
    // No put area is set up, so single characters arrive here and pass through the cipher as
    // one-byte writes.
    int_type overflow(int_type ch) override {
        // An eof argument carries no character to encrypt; not_eof reports success without
        // touching the cipher.
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        char c = traits_type::to_char_type(ch);
        xsputn(&c, 1);
        return ch;
    }
    // Flushes the target but leaves a partial block in the cipher, since padding may only come at
    // the very end. CopyStream flushes before RunDes finishes the cipher, so the two must stay
    // separate.
    int sync() override {
        target_.flush();
        return target_ ? 0 : -1;
    }

private:
    void put(const eng::Bytes& b) {
        if (!b.empty()) target_.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        // Tested even when there was nothing to write, so a target that has already failed is
        // noticed on the next call.
        if (!target_) throw eng::IOError("Unable to write to the output stream.");
    }
    CbcCipher cipher_;
    std::ostream& target_;
};

void RunDes(CbcCipher::Direction direction, std::istream& input, std::ostream& output) {
    CipherWriter writer(direction, output);
    std::ostream cipherStream(&writer);
    // An ostream catches what its buffer throws and just sets badbit; with badbit in the mask it
    // rethrows the original exception.
    cipherStream.exceptions(std::ios::badbit);  // a cipher error must reach the caller
    ZRUtilStream::CopyStream(input, cipherStream);
    writer.FlushFinalBlock();
}

eng::Bytes RunDes(CbcCipher::Direction direction, eng::ByteView bytes) {
    const auto& key = settings().desKey;
    // Uses the same key and IV pairing as CipherWriter, so what one form encrypts the other can
    // decrypt.
    return direction == CbcCipher::Direction::Encrypt ? eng::crypto::des_cbc_encrypt(view(key), view(key), bytes)
                                                      : eng::crypto::des_cbc_decrypt(view(key), view(key), bytes);
}
}  // namespace

const ZREncryptSettings& ZRUtilEncrypt::Settings() { return settings(); }
void ZRUtilEncrypt::Configure(const ZREncryptSettings& s) { settings() = s; }

// ---------------------------------------------------------------- scrambler

eng::Bytes ZRUtilEncrypt::Scramble(eng::ByteView bytes) {
    const auto& key = settings().scrambleKey;
    eng::Bytes out(bytes.begin(), bytes.end());
    // The position in the whole buffer picks the key byte, so data must be unscrambled from its
    // first byte on: with five key bytes, byte 7 meets key[2].
    for (size_t i = 0; i < out.size(); ++i) out[i] ^= key[i % key.size()];
    return out;
}

eng::Bytes ZRUtilEncrypt::ZREncrypt(eng::ByteView rscBytes, bool needCompress) {
    if (!needCompress) return Scramble(rscBytes);
    // Compression has to come before scrambling, because ZRDecrypt unscrambles first and inflates
    // afterwards.
    auto packed = ZlibCompress::CompressBytes(rscBytes);
    if (!packed) throw eng::InvalidOperationError("compression failed");
    return Scramble(*packed);
}

std::optional<eng::Bytes> ZRUtilEncrypt::ZRDecrypt(eng::ByteView rscBytes, bool needDecompress, size_t outputCap) {
    eng::Bytes plain = Scramble(rscBytes);
    if (!needDecompress) return plain;
    // outputCap goes to the inflater alone; without decompression it has no effect.
    return ZlibCompress::DecompressBytes(plain, outputCap);
}

std::optional<std::string> ZRUtilEncrypt::ZREncrypt(const std::optional<std::string>& input, bool needCompress) {
    if (!input || input->empty()) return input;
    // Scrambled bytes are no longer valid text, hence Base64 as the last step. The order is UTF-8
    // bytes, optional compression, XOR, Base64.
    return eng::crypto::base64_encode(ZREncrypt(ZRText::GetBytes(*input), needCompress));
}

std::optional<std::string> ZRUtilEncrypt::ZRDecrypt(const std::optional<std::string>& input, bool needDecompress) {
    if (!input || input->empty()) return input;
    auto bytes = eng::crypto::base64_decode(*input);
    if (!bytes) throw eng::FormatError("The input is not a valid Base-64 string.");
    auto plain = ZRDecrypt(*bytes, needDecompress);
    // In this form nullopt already stands for absent input, so a failed decompression is turned
    // into an exception to keep the two apart.
    if (!plain) throw eng::ArgumentNullError("Value cannot be null. (Parameter 'bytes')");
    return ZRText::GetString(*plain);
}

// ---------------------------------------------------------------- Base64

std::string ZRUtilEncrypt::Base64Encrypt(std::string_view input, ZREncoding encode) {
    return eng::crypto::base64_encode(ZRText::GetBytes(input, encode));
}

std::string ZRUtilEncrypt::Base64Decrypt(std::string_view input, ZREncoding encode) {
    auto bytes = eng::crypto::base64_decode(input);
    if (!bytes) throw eng::FormatError("The input is not a valid Base-64 string.");
    // Decoded bytes that are not valid in the chosen encoding come back as U+FFFD or "?", so this
    // form suits text and not binary data.
    return ZRText::GetString(*bytes, encode);
}

// ---------------------------------------------------------------- DES

eng::Bytes ZRUtilEncrypt::DESEncrypt(eng::ByteView rscBytes) { return RunDes(CbcCipher::Direction::Encrypt, rscBytes); }
eng::Bytes ZRUtilEncrypt::DESDecrypt(eng::ByteView encryptBytes) {
    return RunDes(CbcCipher::Direction::Decrypt, encryptBytes);
}
void ZRUtilEncrypt::DESEncrypt(std::istream& input, std::ostream& output) {
    RunDes(CbcCipher::Direction::Encrypt, input, output);
}
void ZRUtilEncrypt::DESDecrypt(std::istream& input, std::ostream& output) {
    RunDes(CbcCipher::Direction::Decrypt, input, output);
}

// ---------------------------------------------------------------- MD5

std::string ZRUtilEncrypt::MD5Encrypt(std::string_view input, ZREncoding encode) {
    return eng::crypto::hex(eng::crypto::md5(ZRText::GetBytes(input, encode)));
}

std::string ZRUtilEncrypt::MD5Encrypt(std::istream& stream) {
    eng::crypto::Md5Stream md5;
    char buf[4096];
    // The last short read fails but still leaves its bytes in gcount: a 5000-byte stream gives
    // 4096, then a failed read with 904, then 0, which ends the loop.
    while (stream.read(buf, sizeof buf) || stream.gcount() > 0)
        md5.update(eng::ByteView(reinterpret_cast<const uint8_t*>(buf), static_cast<size_t>(stream.gcount())));
    return eng::crypto::hex(md5.finish());
}

std::string ZRUtilEncrypt::MD5Encrypt16(std::string_view input, ZREncoding encode) {
    auto digest = eng::crypto::md5(ZRText::GetBytes(input, encode));
    // Of the 16 digest bytes the middle 8 are used, which are hex digits 9 to 24 of the full form.
    return eng::crypto::hex(eng::ByteView(digest.data() + 4, 8), true);
}

// ---------------------------------------------------------------- triple DES

namespace {
eng::Bytes Des3Key(std::string_view key) {
    // The length is checked after conversion, so it counts characters: a non-ASCII character in
    // the key becomes one "?" and counts once.
    eng::Bytes k = ZRText::GetBytes(key, ZREncoding::ASCII);
    if (k.size() != 16 && k.size() != 24)
        throw eng::crypto::CryptoError("Specified key is not a valid size for this algorithm.");
    return k;
}
}  // namespace

std::string ZRUtilEncrypt::DES3Encrypt(std::string_view data, std::string_view key) {
    eng::Bytes k = Des3Key(key);
    const auto& iv = settings().des3Iv;
    return eng::crypto::base64_encode(
        eng::crypto::des3_cbc_encrypt(k, view(iv), ZRText::GetBytes(data, ZREncoding::ASCII)));
}

std::optional<std::string> ZRUtilEncrypt::DES3Decrypt(std::string_view data, std::string_view key) {
    // Checked outside the try block, so a key of the wrong length throws instead of ending up as
    // nullopt like bad Base64 or bad padding.
    eng::Bytes k = Des3Key(key);
    auto cipher = eng::crypto::base64_decode(data);
    if (!cipher) return std::nullopt;
    try {
        const auto& iv = settings().des3Iv;
        return ZRText::GetString(eng::crypto::des3_cbc_decrypt(k, view(iv), *cipher), ZREncoding::ASCII);
    } catch (const eng::crypto::CryptoError&) {
        return std::nullopt;
    }
}
