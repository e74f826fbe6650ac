// The client's scrambler, DES file protection, digests, Base64 and zlib packing.
#include <sstream>
#include <string>
#include <vector>

#include "engine/crypto.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtils.h"
#include "framework/ZlibCompress.h"
#include "tests/support/engine_fixture.h"

namespace {

using Stringcp::Compress::ZlibCompress;

class CryptoTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZREncryptSettings s;
        s.scrambleKey = {0x11, 0x22, 0x33, 0x44, 0x55};
        s.desKey = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
        ZRUtilEncrypt::Configure(s);
    }
    static eng::Bytes Sample(size_t n) {
        eng::Bytes b(n);
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 37 + 5);
        return b;
    }
};

TEST_F(CryptoTest, ScramblerUsesTheKeyByPositionModFive) {
    eng::Bytes zeros(7, 0);
    EXPECT_EQ(ZRUtilEncrypt::ZREncrypt(zeros), (eng::Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x11, 0x22}));
    EXPECT_EQ(ZRUtilEncrypt::ZREncrypt(eng::Bytes{0xFF}), eng::Bytes{0xEE});
    EXPECT_TRUE(ZRUtilEncrypt::ZREncrypt(eng::Bytes{}).empty());
}

TEST_F(CryptoTest, ScrambleRoundTripsForBothFlags) {
    for (size_t n : {0u, 1u, 5u, 6u, 1000u}) {
        eng::Bytes x = Sample(n);
        for (bool flag : {false, true}) {
            SCOPED_TRACE(testing::Message() << "length " << n << " compress " << flag);
            auto back = ZRUtilEncrypt::ZRDecrypt(ZRUtilEncrypt::ZREncrypt(x, flag), flag);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, x);
        }
    }
    // Compressed on the way in, not inflated on the way out: the zlib stream itself.
    eng::Bytes x = Sample(300);
    auto half = ZRUtilEncrypt::ZRDecrypt(ZRUtilEncrypt::ZREncrypt(x, true), false);
    EXPECT_EQ(*half, *ZlibCompress::CompressBytes(x));
}

TEST_F(CryptoTest, HotCodeFormatIsScrambledZlib) {
    // What the packaging tool writes: zlib first, then the scrambler.
    eng::Bytes assembly = Sample(5000);
    eng::Bytes stored = ZRUtilEncrypt::Scramble(*eng::crypto::zlib_compress(assembly));
    auto loaded = ZRUtilEncrypt::ZRDecrypt(stored, true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, assembly);
    // Bytes that do not inflate give none and one log line.
    EXPECT_FALSE(ZRUtilEncrypt::ZRDecrypt(Sample(64), true));
    EXPECT_EQ(log->count(eng::LogLevel::Error, "解压异常: curindex:"), 1);
}

TEST_F(CryptoTest, TextFormsKeepAbsentAndEmpty) {
    EXPECT_EQ(ZRUtilEncrypt::ZREncrypt(std::optional<std::string>{}), std::nullopt);
    EXPECT_EQ(ZRUtilEncrypt::ZRDecrypt(std::optional<std::string>{}), std::nullopt);
    EXPECT_EQ(ZRUtilEncrypt::ZREncrypt(std::string()), std::optional<std::string>(""));
    EXPECT_EQ(ZRUtilEncrypt::ZRDecrypt(std::string()), std::optional<std::string>(""));

    const std::string script = "console.log('战斗开始');";
    for (bool flag : {false, true}) {
        auto stored = ZRUtilEncrypt::ZREncrypt(script, flag);
        ASSERT_TRUE(stored);
        EXPECT_EQ(ZRUtilEncrypt::ZRDecrypt(stored, flag), script);
    }
    // A script file is the Base64 of the scrambled UTF-8 bytes.
    EXPECT_EQ(*ZRUtilEncrypt::ZREncrypt(std::string("ab")), eng::crypto::base64_encode(eng::Bytes{'a' ^ 0x11, 'b' ^ 0x22}));
    EXPECT_THROW(ZRUtilEncrypt::ZRDecrypt(std::string("not base64!")), eng::FormatError);
    // Asked to inflate what is no zlib stream: there are no bytes to decode.
    EXPECT_THROW(ZRUtilEncrypt::ZRDecrypt(ZRUtilEncrypt::ZREncrypt(std::string("plain"), false), true), eng::Exception);
}

TEST_F(CryptoTest, DesLengthsAndRoundTrip) {
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 16u, 4097u}) {
        SCOPED_TRACE(n);
        eng::Bytes x = Sample(n);
        eng::Bytes c = ZRUtilEncrypt::DESEncrypt(x);
        EXPECT_EQ(c.size(), 8 * (n / 8 + 1));
        EXPECT_EQ(ZRUtilEncrypt::DESDecrypt(c), x);
    }
    // Key and IV are the setting's bytes.
    const auto& key = ZRUtilEncrypt::Settings().desKey;
    eng::ByteView k(key.data(), key.size());
    EXPECT_EQ(ZRUtilEncrypt::DESEncrypt(Sample(20)), eng::crypto::des_cbc_encrypt(k, k, Sample(20)));
}

TEST_F(CryptoTest, DesDecryptRejectsBadInput) {
    eng::Bytes c = ZRUtilEncrypt::DESEncrypt(Sample(10));
    EXPECT_THROW(ZRUtilEncrypt::DESDecrypt(eng::Bytes(c.begin(), c.end() - 1)), eng::crypto::CryptoError);
    EXPECT_THROW(ZRUtilEncrypt::DESDecrypt(eng::Bytes{}), eng::crypto::CryptoError);
    ZREncryptSettings other = ZRUtilEncrypt::Settings();
    other.desKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    ZRUtilEncrypt::Configure(other);
    // A wrong key almost always leaves bad padding; this pair does.
    EXPECT_THROW(ZRUtilEncrypt::DESDecrypt(c), eng::crypto::CryptoError);
}

TEST_F(CryptoTest, DesStreamFormsMatchByteForms) {
    eng::Bytes x = Sample(10000);  // several 4096-byte blocks
    std::stringstream in(std::string(x.begin(), x.end()));
    std::stringstream out;
    ZRUtilEncrypt::DESEncrypt(in, out);
    std::string cipher = out.str();
    EXPECT_EQ(eng::to_bytes(cipher), ZRUtilEncrypt::DESEncrypt(x));

    std::stringstream cin(cipher), plain;
    ZRUtilEncrypt::DESDecrypt(cin, plain);
    EXPECT_EQ(eng::to_bytes(plain.str()), x);

    std::stringstream bad(cipher.substr(0, cipher.size() - 3)), sink;
    EXPECT_THROW(ZRUtilEncrypt::DESDecrypt(bad, sink), eng::crypto::CryptoError);
}

TEST_F(CryptoTest, Md5Forms) {
    EXPECT_EQ(ZRUtils::GetMD5(std::string()), "");
    EXPECT_EQ(ZRUtils::GetMD5(std::nullopt), "");
    EXPECT_EQ(ZRUtilEncrypt::MD5Encrypt(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ZRUtils::GetMD5(std::string("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ZRUtilEncrypt::MD5Encrypt("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // Bytes 4..11 of 900150983cd24fb0d6963f7d28e17f72, upper case.
    EXPECT_EQ(ZRUtilEncrypt::MD5Encrypt16("abc", ZREncoding::UTF8), "3CD24FB0D6963F7D");
    std::stringstream s("xxabc");
    s.ignore(2);  // from the current position
    EXPECT_EQ(ZRUtilEncrypt::MD5Encrypt(s), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ZRUtilFile::GetMD5HashFromBytes(std::nullopt), std::nullopt);
    EXPECT_EQ(ZRUtilFile::GetMD5HashFromBytes(eng::to_bytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(CryptoTest, Base64Forms) {
    EXPECT_EQ(ZRUtilEncrypt::Base64Encrypt("中文"), "5Lit5paH");
    EXPECT_EQ(ZRUtilEncrypt::Base64Decrypt("5Lit5paH"), "中文");
    EXPECT_EQ(ZRUtilEncrypt::Base64Encrypt("é", ZREncoding::ASCII), "Pw==");  // "?"
    EXPECT_THROW(ZRUtilEncrypt::Base64Decrypt("abc"), eng::FormatError);
}

TEST_F(CryptoTest, TripleDes) {
    const std::string key16 = "0123456789abcdef", key24 = "0123456789abcdefghijklmn";
    for (const auto& key : {key16, key24}) {
        std::string c = ZRUtilEncrypt::DES3Encrypt("order 42", key);
        EXPECT_EQ(eng::crypto::base64_decode(c)->size(), 16u);
        EXPECT_EQ(ZRUtilEncrypt::DES3Decrypt(c, key), std::optional<std::string>("order 42"));
    }
    EXPECT_THROW(ZRUtilEncrypt::DES3Encrypt("x", "short"), eng::crypto::CryptoError);
    EXPECT_THROW(ZRUtilEncrypt::DES3Decrypt("AAAA", "short"), eng::crypto::CryptoError);
    // Failures are none, never an empty plain text.
    EXPECT_EQ(ZRUtilEncrypt::DES3Decrypt("not base64!", key16), std::nullopt);
    EXPECT_EQ(ZRUtilEncrypt::DES3Decrypt("AAAAAAAAAAA=", key16), std::nullopt);  // 8 bytes, bad padding
    std::string empty = ZRUtilEncrypt::DES3Encrypt("", key16);
    EXPECT_EQ(ZRUtilEncrypt::DES3Decrypt(empty, key16), std::optional<std::string>(""));
}

// ---------------------------------------------------------------- zlib

TEST_F(CryptoTest, ZlibEmptyInputAndHeader) {
    auto packed = ZlibCompress::CompressBytes(eng::Bytes{});
    ASSERT_TRUE(packed);
    ASSERT_GE(packed->size(), 2u);
    EXPECT_EQ((*packed)[0], 0x78);
    EXPECT_EQ((*packed)[1], 0x9C);  // default level, 15-bit window
    auto back = ZlibCompress::DecompressBytes(*packed);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
}

TEST_F(CryptoTest, ZlibGarbageGivesNoneAndOneLine) {
    eng::Bytes garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(ZlibCompress::DecompressBytes(garbage), std::nullopt);
    auto lines = log->texts(eng::LogLevel::Error);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "解压异常: curindex:0 inputLen:10， readlen:10， errmsg:ZlibException: incorrect header check");
    log->clear();
    // A cut stream is a failure too, never a silent partial result.
    eng::Bytes packed = *ZlibCompress::CompressBytes(Sample(2000));
    packed.resize(packed.size() / 2);
    EXPECT_EQ(ZlibCompress::DecompressBytes(packed), std::nullopt);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "解压异常: curindex:"), 1);
}

TEST_F(CryptoTest, ZlibOutputCap) {
    eng::Bytes big(100000, 'a');
    eng::Bytes packed = *ZlibCompress::CompressBytes(big);
    EXPECT_LT(packed.size(), 1000u);
    EXPECT_EQ(ZlibCompress::DecompressBytes(packed, 99999), std::nullopt);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "exceeds the limit"), 1);
    auto exact = ZlibCompress::DecompressBytes(packed, 100000);
    ASSERT_TRUE(exact);
    EXPECT_EQ(*exact, big);
    // The scrambler's inflate honours a cap as well.
    EXPECT_EQ(ZRUtilEncrypt::ZRDecrypt(ZRUtilEncrypt::ZREncrypt(big, true), true, 50000), std::nullopt);
}

TEST_F(CryptoTest, ZlibTextAndStreamForms) {
    const std::string body = R"({"name":"张三","list":[1,2,3]})";
    auto packed = ZlibCompress::CompressString(body);
    ASSERT_TRUE(packed);
    EXPECT_EQ(ZlibCompress::DecompressString(*packed), body);
    EXPECT_THROW(ZlibCompress::DecompressString("%%%"), eng::FormatError);
    EXPECT_EQ(ZlibCompress::DecompressString(eng::crypto::base64_encode(eng::Bytes{9, 9, 9, 9})), std::nullopt);
    // Bytes that are not UTF-8 read as U+FFFD, each on its own.
    auto odd = ZlibCompress::CompressBytes(eng::Bytes{'a', 0xFF, 0xC3, 'b', 0xE5, 0xBC, 0xA0});
    ASSERT_TRUE(odd);
    EXPECT_EQ(ZlibCompress::DecompressString(eng::crypto::base64_encode(*odd)), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b张");

    std::stringstream src(body);
    auto z = ZlibCompress::CompressStream(src);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->tellg(), static_cast<std::streamoff>(z->str().size()));  // positioned at its end
    z->seekg(0);
    auto plain = ZlibCompress::DecompressStream(*z);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->str(), body);
}

}  // namespace
