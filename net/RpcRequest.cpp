/*
 * Builds the record of one RPC call and turns it into the JSON that goes on the wire. The
 * constructor draws a fresh sendId and signs it together with uid and token, so each record
 * carries a signature of its own. serialize() gives the record as a tree and serializeText() gives
 * it as finished text, and both have to describe the same eight keys. The RpcCommon helpers at the
 * end stand apart from the record and work on raw bytes.
 */
#include "net/RpcRequest.h"

#include <fstream>

#include "engine/crypto.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"

RpcRequest::RpcRequest(std::string language_, std::string uid_, const std::string& token, bool needBack_,
                       std::string rpcCmd_, eng::Json data_, std::string waitUUID, std::optional<eng::Json> options_,
                       ZRCallBackobject cbSuccuss_, ZRCallBackString cbError_)
    : language(std::move(language_)),
      sendId(ZRUtils::UUID()),
      uid(std::move(uid_)),
      needBack(needBack_),
      rpcCmd(std::move(rpcCmd_)),
      data(std::move(data_)),
      options(std::move(options_)),
      __waitUUID(std::move(waitUUID)),
      __sendTime(ZRUtils::Tick()),
      cbSuccuss(std::move(cbSuccuss_)),
      cbError(std::move(cbError_)) {
    // Signs from the members, since uid_ was already moved from in the initialiser list and may be
    // empty by now.
    sign = Sign(sendId, uid, token);
}

std::string RpcRequest::Sign(const std::string& sendId, const std::string& uid, const std::string& token) {
    return ZRUtils::GetMD5(sendId + uid + token);
}

eng::Json RpcRequest::serialize() const {
    eng::Json out = eng::Json::object();
    out["language"] = language;
    out["sendId"] = sendId;
    out["uid"] = uid;
    out["sign"] = sign;
    out["needBack"] = needBack ? "1" : "0";
    out["rpcCmd"] = rpcCmd;
    out["data"] = data;
    // Absent options still produce the key, with a JSON null as its value.
    out["options"] = options ? *options : eng::Json();
    return out;
}

// Must stay in step with serialize(): a key added, renamed or reordered there needs the same
// change here.
std::string RpcRequest::serializeText() const {
    // Dumping each string as a JSON value adds the quotes and escapes, so a quote or a backslash
    // in a field cannot break the text.
    auto text = [](const std::string& v) { return eng::json::dump(eng::Json(v)); };
    std::string out;
    out.reserve(160 + rpcCmd.size());
    out += "{\"language\":" + text(language);
    out += ",\"sendId\":" + text(sendId);
    out += ",\"uid\":" + text(uid);
    out += ",\"sign\":" + text(sign);
    out += needBack ? ",\"needBack\":\"1\"" : ",\"needBack\":\"0\"";
    out += ",\"rpcCmd\":" + text(rpcCmd);
    out += ",\"data\":" + eng::json::dump(data);
    out += ",\"options\":" + (options ? eng::json::dump(*options) : std::string("null"));
    out += '}';
    return out;
}

eng::Bytes RpcCommon::Keys() {
    const auto& key = ZRUtilEncrypt::Settings().desKey;
    return eng::Bytes(key.begin(), key.end());
}

eng::Bytes RpcCommon::KQEncrypt(eng::ByteView bytes) {
    const eng::Bytes key = Keys();
    return eng::crypto::des_cbc_encrypt(key, key, bytes);
}

eng::Bytes RpcCommon::KQDecrypt(eng::ByteView bytes) {
    const eng::Bytes key = Keys();
    return eng::crypto::des_cbc_decrypt(key, key, bytes);
}

std::string RpcCommon::WriteToFile(const std::string& fullLocalPath, eng::ByteView bytes) {
    std::ofstream out(fullLocalPath, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing by hand flushes the buffered bytes while the result can still be tested; left to the
    // destructor, a failed flush would go unnoticed and "" would be returned.
    if (out) out.close();
    if (!out) {
        std::string message = "Could not write the file \"" + fullLocalPath + "\".";
        NetLog::Error("WriteToFile Exception : " + message);
        return message;
    }
    return "";
}
