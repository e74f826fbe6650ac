// The socket's reassembly buffer fed the input in reads of varying sizes (the
// first byte picks the sizes): frames are taken whole and in order, a fault
// empties the buffer, and the buffer never holds more than it was given.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "net/KQTcpClient.h"
#include "net/NetLog.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    using C = TcpDefine::CRYPTOTYPE;
    auto a = *KQTcpClient::EncodePacket(10, 11, R"({"sendId":"a","errmsg":"","data":null})", C::CUSTOM_SYM_2);
    auto b = *KQTcpClient::EncodePacket(0, 2, R"({"cmd":"c","data":{}})", C::CUSTOM_SYM_1);
    auto big = *KQTcpClient::EncodePacket(0, 3, "[\"" + std::string(3000, 'y') + "\"]", C::CUSTOM_SYM_2);
    for (uint8_t step : {uint8_t{0}, uint8_t{7}, uint8_t{200}}) {
        eng::Bytes joined{step};
        for (const eng::Bytes* f : {&a, &b, &big, &a}) joined.insert(joined.end(), f->begin(), f->end());
        out.add("frames_step" + std::to_string(step), eng::ByteView(joined));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Read sizes cycle through 1..READ_SIZE, starting where the first byte says.
    size_t read = 1 + (data[0] * 37u) % TcpDefine::READ_SIZE;
    eng::ByteView rest = zr_fuzz::bytes(data + 1, size - 1);
    static KQFrameBuffer buffer;
    buffer.Clear();
    size_t held = 0;
    while (!rest.empty()) {
        const size_t n = std::min(read, rest.size());
        if (!buffer.Append(rest.first(n))) {
            if (buffer.size() != 0) zr_fuzz::fail("a refused read left bytes behind");
            held = 0;
        } else {
            held += n;
        }
        rest = rest.subspan(n);
        read = read % TcpDefine::READ_SIZE + 1;
        for (;;) {
            if (buffer.size() != held) zr_fuzz::fail("the buffer lost or gained bytes");
            const KQTcpClient::Decoded d = buffer.Next();
            if (d.status == KQTcpClient::Decoded::Status::NeedMore) break;
            if (d.status == KQTcpClient::Decoded::Status::Fault) {
                if (buffer.size() != 0) zr_fuzz::fail("a fault left bytes behind");
                held = 0;
                break;
            }
            if (d.frameSize > held) zr_fuzz::fail("a frame longer than the bytes held");
            held -= d.frameSize;
        }
    }
    NetLog::Flush();
    return 0;
}
