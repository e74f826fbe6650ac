// Digests, ciphers, Base64, GUIDs and zlib streams of the engine layer.
#include <set>
#include <string>

#include "engine/crypto.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/guid_form.h"

namespace {

using namespace eng::crypto;

// Reads two digits per byte, so an odd last digit is dropped without an error, and std::stoi
// throws if a pair does not begin with a hex digit.
eng::Bytes FromHex(std::string_view h) {
    eng::Bytes out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(EngineCrypto, Md5KnownAnswersAndIncremental) {
    EXPECT_EQ(hex(md5(eng::Bytes{})), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex(md5(eng::as_bytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    Md5Stream s;
    s.update(eng::as_bytes("message "));
    // An empty piece must leave the state alone; the result is the digest of "message digest" in
    // one go.
    s.update(eng::as_bytes(""));
    s.update(eng::as_bytes("digest"));
    EXPECT_EQ(hex(s.finish()), "f96b697d7cb7938d525a2f31aaf161d0");
    // finish also resets the stream, so a second call gives the digest of empty input, the same as
    // the first check.
    EXPECT_EQ(hex(s.finish()), "d41d8cd98f00b204e9800998ecf8427e");  // starts over
    EXPECT_EQ(hex(eng::Bytes{0x0A, 0xFF}, true), "0AFF");
}

TEST(EngineCrypto, DesCbcPublishedVector) {
    // The CBC example of FIPS 81: "Now is the time for all ".
    eng::Bytes key = FromHex("0123456789abcdef"), iv = FromHex("1234567890abcdef");
    CbcCipher enc(CbcCipher::Algorithm::Des, CbcCipher::Direction::Encrypt, key, iv);
    eng::Bytes blocks = enc.update(eng::as_bytes("Now is the time for all "));
    EXPECT_EQ(hex(blocks), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    // The 24 bytes of text fill three blocks exactly, and padding still adds a fourth; without it
    // a decryptor could not tell padding from data. That is why the whole below is 32 bytes.
    EXPECT_EQ(enc.finish().size(), 8u);  // one block of padding only
    eng::Bytes whole = des_cbc_encrypt(key, iv, eng::as_bytes("Now is the time for all "));
    EXPECT_EQ(whole.size(), 32u);
    EXPECT_EQ(eng::to_text(des_cbc_decrypt(key, iv, whole)), "Now is the time for all ");
}

TEST(EngineCrypto, CbcPiecesEqualTheWhole) {
    eng::Bytes key = FromHex("133457799bbcdff1"), iv = FromHex("0001020304050607");
    // 1000 bytes are 125 full blocks, so the ciphertext has 1008 bytes with its padding block. The
    // cast wraps the counter at 256.
    eng::Bytes plain(1000);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i);
    eng::Bytes whole = des_cbc_encrypt(key, iv, plain);
    CbcCipher dec(CbcCipher::Algorithm::Des, CbcCipher::Direction::Decrypt, key, iv);
    eng::Bytes out;
    // Pieces of 7 bytes keep falling across the 8-byte block borders, so the cipher has to carry
    // partial blocks and the chaining value from one update to the next.
    for (size_t at = 0; at < whole.size(); at += 7) {
        eng::Bytes part = dec.update(eng::ByteView(whole).subspan(at, std::min<size_t>(7, whole.size() - at)));
        out.insert(out.end(), part.begin(), part.end());
    }
    // Padding can be removed only when the end is known, so whatever was held back comes out here
    // and must be appended.
    eng::Bytes tail = dec.finish();
    out.insert(out.end(), tail.begin(), tail.end());
    EXPECT_EQ(out, plain);
}

TEST(EngineCrypto, CipherRefusals) {
    eng::Bytes key = FromHex("133457799bbcdff1"), iv(8, 0);
    // The refusals come from the sizes and the key itself, since the plaintext is empty: a 7-byte
    // key, a 4-byte IV, a weak key, and for triple DES 20 bytes, which is neither two keys nor
    // three. The decryption fails because 12 bytes are not whole blocks.
    EXPECT_THROW(des_cbc_encrypt(eng::Bytes(7, 1), iv, eng::Bytes{}), CryptoError);
    EXPECT_THROW(des_cbc_encrypt(key, eng::Bytes(4, 0), eng::Bytes{}), CryptoError);
    EXPECT_THROW(des_cbc_encrypt(FromHex("0101010101010101"), iv, eng::Bytes{}), CryptoError);  // weak key
    EXPECT_THROW(des3_cbc_encrypt(eng::Bytes(20, 1), iv, eng::Bytes{}), CryptoError);
    EXPECT_THROW(des_cbc_decrypt(key, iv, eng::Bytes(12, 0)), CryptoError);
    // Triple DES with K1 = K2 = K3 is single DES: a cross-check of both paths.
    eng::Bytes k3 = key;
    k3.insert(k3.end(), key.begin(), key.end());
    k3.insert(k3.end(), key.begin(), key.end());
    EXPECT_EQ(des3_cbc_encrypt(k3, iv, eng::as_bytes("same")), des_cbc_encrypt(key, iv, eng::as_bytes("same")));
    // The 16-byte form gives K1 and K2 and uses K1 again as K3, so with equal halves it also comes
    // down to single DES.
    eng::Bytes k2(key.begin(), key.end());
    k2.insert(k2.end(), key.begin(), key.end());
    EXPECT_EQ(des3_cbc_encrypt(k2, iv, eng::as_bytes("same")), des_cbc_encrypt(key, iv, eng::as_bytes("same")));
}

TEST(EngineCrypto, Base64) {
    struct Case {
        const char* plain;
        const char* text;
    };
    for (auto c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(base64_encode(eng::as_bytes(c.plain)), c.text);
        EXPECT_EQ(base64_decode(c.text), eng::to_bytes(c.plain));
    }
    // Line breaks inside the text are skipped and do not count towards the groups of four.
    EXPECT_EQ(base64_decode("Zm9v\r\nYmFy"), eng::to_bytes("foobar"));
    // In turn: an incomplete group, data after padding, one padding sign too many, a character
    // outside the alphabet, and padding without data.
    for (const char* bad : {"Zm9", "Zm=v", "Zg===", "Z!==", "===="}) EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
}

TEST(EngineCrypto, GuidForm) {
    // The set drops duplicates, so a size of 100 at the end means that no GUID came twice.
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string g = new_guid();
        EXPECT_TRUE(testing_support::is_guid_text(g, true)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(EngineCrypto, ZlibStreamInPieces) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line of a replay record\n";
    auto packed = zlib_compress(eng::as_bytes(text));
    ASSERT_TRUE(packed);
    ZlibStream z(ZlibStream::Mode::Inflate);
    eng::Bytes out;
    // Output is taken after each 5-byte write. Nothing is taken after finish, so the text must
    // already be complete once the last piece has gone in.
    for (size_t at = 0; at < packed->size(); at += 5) {
        z.write(eng::ByteView(*packed).subspan(at, std::min<size_t>(5, packed->size() - at)));
        eng::Bytes part = z.take_output();
        out.insert(out.end(), part.begin(), part.end());
    }
    z.finish();
    EXPECT_EQ(eng::to_text(out), text);
    // Data after the stream's end is ignored.
    eng::Bytes trailing = *packed;
    trailing.push_back(0x42);
    EXPECT_EQ(zlib_inflate(trailing), eng::to_bytes(text));
    // The second argument caps the output size. One byte less than the text needs gives no result
    // at all, not a shortened one.
    EXPECT_EQ(zlib_inflate(*packed, text.size() - 1), std::nullopt);
    EXPECT_EQ(zlib_inflate(eng::Bytes{}), std::nullopt);  // no stream at all
}

}  // namespace
