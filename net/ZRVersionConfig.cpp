/*
 * Turns the data of the version answer into a ZRVersionConfig, field by field. The small helpers
 * look up a key, read its value as text and convert that, and they raise an error naming the key
 * when this fails. Parse() fills a local record and returns it only at the end, so an error part
 * way through leaves the caller with no half-read configuration.
 */
#include "net/ZRVersionConfig.h"

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/ZRUtilEncrypt.h"
#include "net/RpcHttpClient.h"

namespace {

// The result refers into data and is valid only as long as data lives and is not changed.
const eng::Json& Required(const eng::Json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end()) throw eng::KeyNotFoundError(std::string("the version information has no \"") + key + "\"");
    return *it;
}

std::string Text(const eng::Json& data, const char* key) { return RpcHttpClient::TextOf(Required(data, key)); }

int32_t Int(const eng::Json& data, const char* key) {
    // Going through the text form lets 7 and "7" be read by the same parser.
    const std::string text = Text(data, key);
    try {
        return eng::cs::parse_int32(text);
    } catch (const eng::Exception&) {
        // Replaces the parser's own error with one that names the key and shows the offending
        // text.
        throw eng::FormatError(std::string("\"") + key + "\" is not a decimal integer: " + text);
    }
}

// Empty pieces that Split hands back, as between the semicolons of "a;;b", stay in the list only
// with keepEmpty.
std::vector<std::string> Addresses(const std::string& text, bool keepEmpty) {
    std::vector<std::string> out;
    for (auto& piece : HotHelper::Split(text, ';'))
        if (keepEmpty || !piece.empty()) out.push_back(std::move(piece));
    return out;
}

}  // namespace

ZRVersionConfig ZRVersionConfig::Parse(const eng::Json& data) {
    if (!data.is_object()) throw eng::FormatError("the version information is not an object");
    ZRVersionConfig c;
    c.dllVersion = Int(data, "dllVersion");
    c.dllMd5 = Text(data, "dllMD5");
    c.dllDownloadUrls = Addresses(Text(data, "dllDownloadUrls"), true);
    // The one optional key: if it is missing or empty, hotfixLua stays empty and nothing is
    // decoded.
    if (auto it = data.find("hotfixLua"); it != data.end()) {
        const std::string lua = RpcHttpClient::TextOf(*it);
        if (!lua.empty()) {
            eng::log::info("luabase64 解析");
            try {
                c.hotfixLua = ZRUtilEncrypt::Base64Decrypt(lua);
            } catch (const eng::Exception& e) {
                throw eng::FormatError("\"hotfixLua\" is not Base64: " + e.message());
            }
        }
    }
    c.staticLibVersion = Int(data, "staticLibVersion");
    c.staticDownloadUrls = Addresses(Text(data, "staticDownloadUrls"), false);
    c.bundleVer = Int(data, "bundleVer");
    c.bundleUrl = Text(data, "bundleUrl");
    // Without an address the version just read is dropped and set to 0. This test also protects
    // back(), which must not be called on an empty string. Just one trailing slash is removed:
    // "packs/" becomes "packs".
    if (c.bundleUrl.empty()) c.bundleVer = 0;
    else if (c.bundleUrl.back() == '/') c.bundleUrl.pop_back();
    // Fixed here, not read from the answer.
    c.bundleType = ZRBundleType::Split;
    eng::log::info("分包类型：" + ZRBundleTypeName(c.bundleType));
    return c;
}
