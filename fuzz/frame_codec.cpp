// One frame of the game session decoded from raw bytes: header checks, check
// code, unscrambling and capped inflate. A decoded frame re-encodes to a frame
// that decodes to the same text.
#include <string>

#include "engine/bytes.h"
#include "fuzz/fuzz_support.h"
#include "net/KQTcpClient.h"
#include "net/NetLog.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    using C = TcpDefine::CRYPTOTYPE;
    out.add("reply", *KQTcpClient::EncodePacket(10, 11, R"({"sendId":"a","errmsg":"","data":{"x":1}})", C::CUSTOM_SYM_2));
    out.add("push_sym1", *KQTcpClient::EncodePacket(0, 2, R"({"cmd":"c","data":[1,2]})", C::CUSTOM_SYM_1));
    out.add("heartbeat_plain", *KQTcpClient::EncodePacket(0, 1, "1700000000000", C::NONE));
    out.add("compressed", *KQTcpClient::EncodePacket(10, 11, "{\"t\":\"" + std::string(2000, 'x') + "\"}", C::CUSTOM_SYM_2));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const KQTcpClient::Decoded d = KQTcpClient::DecodePacket(zr_fuzz::bytes(data, size));
    if (d.status == KQTcpClient::Decoded::Status::Frame) {
        if (d.frameSize < TcpDefine::TCP_HEADSIZE || d.frameSize > size) zr_fuzz::fail("frame size out of the input");
        auto again = KQTcpClient::EncodePacket(d.mainCmd, d.subCmd, d.text, TcpDefine::CRYPTOTYPE::CUSTOM_SYM_2);
        if (again) {
            const KQTcpClient::Decoded back = KQTcpClient::DecodePacket(*again);
            if (back.status != KQTcpClient::Decoded::Status::Frame || back.text != d.text ||
                back.mainCmd != d.mainCmd || back.subCmd != d.subCmd)
                zr_fuzz::fail("a re-encoded frame does not decode to its text");
        }
    }
    NetLog::Flush();
    return 0;
}
