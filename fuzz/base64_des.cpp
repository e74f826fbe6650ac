// Base64 and the DES forms that protect the build configuration and stored
// downloads: a value or the system's error, and a decrypted value encrypts
// back to the input.
#include <sstream>

#include "engine/crypto.h"
#include "engine/error.h"
#include "framework/ZRUtilEncrypt.h"
#include "fuzz/fuzz_support.h"

namespace {
// 24 characters, the key length of Triple DES with three 8-byte keys. The "des3" seed and the
// DES3Decrypt call must share it, or the seed would no longer decrypt.
constexpr std::string_view kKey24 = "0123456789abcdefFEDCBA98";

}  // namespace

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    // The same text goes through each encoding, so every reader below starts with an input in its
    // own form.
    const std::string config = R"({"versionAddress":["http://127.0.0.1/v"],"productId":"p","version":"1.0.0"})";
    out.add("base64", eng::crypto::base64_encode(eng::as_bytes(config)));
    out.add("des", eng::ByteView(ZRUtilEncrypt::DESEncrypt(eng::as_bytes(config))));
    out.add("des3", ZRUtilEncrypt::DES3Encrypt(config, kKey24));
    out.add("scrambled_text", *ZRUtilEncrypt::ZREncrypt(std::optional<std::string>(config), true));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = zr_fuzz::text(data, size);
    const eng::ByteView in = zr_fuzz::bytes(data, size);
    if (auto b = eng::crypto::base64_decode(text)) {
        // The decoded bytes are compared, not the text, because different Base64 texts can stand
        // for the same bytes.
        const auto again = eng::crypto::base64_decode(eng::crypto::base64_encode(*b));
        if (!again || *again != *b) zr_fuzz::fail("Base64 does not read back");
    }
    // Every call has a guard of its own, so an input that one form refuses still reaches the
    // others.
    zr_fuzz::guarded([&] { ZRUtilEncrypt::Base64Decrypt(text); });
    zr_fuzz::guarded([&] {
        // The comparison is reached only if decryption returns. It relies on encryption giving the
        // same bytes each time for the same plain text.
        const eng::Bytes plain = ZRUtilEncrypt::DESDecrypt(in);
        if (ZRUtilEncrypt::DESEncrypt(plain) != eng::Bytes(in.begin(), in.end()))
            zr_fuzz::fail("DES does not encrypt back to its input");
    });
    zr_fuzz::guarded([&] {
        // Gives the same bytes to the stream overload; its output is not compared.
        std::istringstream input{std::string(text)};
        std::ostringstream output;
        ZRUtilEncrypt::DESDecrypt(input, output);
    });
    zr_fuzz::guarded([&] { ZRUtilEncrypt::DES3Decrypt(text, kKey24); });
    zr_fuzz::guarded([&] { ZRUtilEncrypt::ZRDecrypt(std::optional<std::string>(std::string(text)), true); });
    return 0;
}
