#pragma once
// The socket of the game session: connects, reads and decodes frames on the
// network thread, answers the server's heartbeats there, keeps the server time,
// sends frames, and reports connect results, frames and losses to its owner.
// Every report carries the id of the attempt that made it, so the owner can drop
// those of older attempts. The owner's callbacks run on the network thread and
// must only queue (KQTcpClientManager does).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/json.h"
#include "net/TcpDefine.h"

// One received frame.
struct TcpReadData {
    uint16_t mainCmd = 0;
    uint16_t subCmd = 0;
    std::string data;
    // ZRUtils::Tick when the read that completed the frame arrived. The network
    // thread only notes the moment; the owner turns it into a tick on the main
    // thread (FillRecvTick), since the tick clock belongs to the main thread.
    int32_t recvTick = 0;
    std::chrono::steady_clock::time_point recvAt{};

    void FillRecvTick();
};

using OnKQTcpClientConnectRst = std::function<void(const std::string& connectionId, bool succuss)>;
using OnKQTcpClientRead = std::function<void(const std::string& connectionId, const TcpReadData& readData)>;
using OnKQTcpClientDisConnected = std::function<void(const std::string& connectionId, const std::string& errmsg)>;

class KQTcpClient {
public:
    KQTcpClient();
    ~KQTcpClient();
    KQTcpClient(const KQTcpClient&) = delete;
    KQTcpClient& operator=(const KQTcpClient&) = delete;

    TcpDefine::CRYPTOTYPE sendCryptType = TcpDefine::CRYPTOTYPE::CUSTOM_SYM_2;

    // Main thread. A new attempt with a new socket; returns its id. A host that
    // does not resolve is reported as a failed connect before this returns.
    std::string KQBeginConnect(const std::string& ip, int port, OnKQTcpClientConnectRst onConnectRst,
                               OnKQTcpClientRead onRead, OnKQTcpClientDisConnected onDisconnected);
    // Frames the message (null: "null") and queues the write; false when the frame
    // is too long (the connection stays) or there is no connected stream.
    bool KQBeginSend(uint16_t mainCmd, uint16_t subCmd, const eng::Json& msg);
    // The same for a message already written as JSON text.
    bool KQBeginSendText(uint16_t mainCmd, uint16_t subCmd, std::string_view jsonText);

    // Forgets the callbacks and closes the socket; the server time and the id stay.
    void Reset();
    void DestroyThis();

    int64_t ServerTime() const;
    bool isConnected() const;
    // Advances a known server time (0 stays 0).
    void RunTime(int64_t increaseTimeMS);
    const std::string& connectionId() const { return _connectionId; }

    // type 1: error, 0: information, others nothing; "KQTcpClient:" in front.
    static void log(std::string_view msg, int type);

    // ---- frame functions
    static void WriteBytesLE(eng::Bytes& frame, size_t offset, uint8_t value);
    static void WriteBytesLE(eng::Bytes& frame, size_t offset, uint16_t value);
    static void WriteBytesLE(eng::Bytes& frame, size_t offset, uint32_t value);
    static void WriteBytesLE(eng::Bytes& frame, size_t offset, eng::ByteView bytes);
    static uint8_t ReadUInt8LE(eng::ByteView frame, size_t offset);
    static uint16_t ReadUInt16LE(eng::ByteView frame, size_t offset);
    static uint32_t ReadUInt32LE(eng::ByteView frame, size_t offset);
    // The init byte XOR every byte from offset 2 to the end of the frame.
    static uint8_t computeCheckCode(eng::ByteView frame);
    // Scrambles or unscrambles a body by crypt type (2, then 1, else unchanged).
    static void EncryptoPacket(uint8_t* body, size_t length, TcpDefine::CRYPTOTYPE cryptType);
    static void DecryptoPacket(uint8_t* body, size_t length, uint8_t cryptType);

    // A whole frame for (main, sub, JSON text); none when it would be longer
    // than TCP_PACKAGE_SIZE (logged). Texts over COMPRESS_SIZE units go
    // compressed when that does not make them longer. A long text that fits a
    // frame plain is first tried on its first 4 KB: when those grow, it goes
    // plain (with the same warning) without compressing the whole.
    static std::optional<eng::Bytes> EncodePacket(uint16_t mainCmd, uint16_t subCmd, std::string_view jsonText,
                                                  TcpDefine::CRYPTOTYPE cryptType);

    struct Decoded {
        enum class Status { NeedMore, Frame, Fault };
        Status status = Status::NeedMore;
        uint16_t mainCmd = 0;
        uint16_t subCmd = 0;
        std::string text;
        size_t frameSize = 0;   // bytes to remove from the front
        std::string fault;      // the reason that closes the connection
    };
    // Decodes the frame at the front of the buffered bytes. A fault means the
    // stream can no longer be read: the header is bad, the check code does not
    // match or the body does not inflate. Nothing is logged here: the fault's
    // text is the one line of the disconnect it causes.
    static Decoded DecodePacket(eng::ByteView buffered);

private:
    struct Core;
    std::shared_ptr<Core> _core;
    std::string _connectionId;
};
