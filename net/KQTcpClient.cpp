/*
 * Runs one TCP connection at a time, cuts its byte stream into frames and answers heartbeats.
 * KQBeginConnect drops the previous attempt, stores the callbacks and opens a socket;
 * ConnectCallback starts the first read, and TCPReadCallBack decodes the frames, hands them to
 * onRead and starts the next read. State lives in a shared Core, where the current socket
 * identifies the attempt: a completion for another socket reports nothing to the callbacks. The
 * mutex guards the socket and the callbacks, and is released before a callback runs or a socket is
 * closed.
 */
#include "net/KQTcpClient.h"

#include <array>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/error.h"
#include "engine/net_tcp.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "net/NetTick.h"

namespace {

// The server's heartbeat text as a signed 64-bit decimal integer: white space
// around it and one sign allowed, nothing else.
int64_t ParseServerTime(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = s.size();
    while (b < e && space(s[b])) ++b;
    while (e > b && space(s[e - 1])) --e;
    bool negative = false;
    if (b < e && (s[b] == '-' || s[b] == '+')) negative = s[b++] == '-';
    if (b == e) throw eng::FormatError("Input string was not in a correct format.");
    uint64_t v = 0;
    // A negative number may reach 2^63, one more than a positive one.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    for (size_t i = b; i < e; ++i) {
        if (s[i] < '0' || s[i] > '9') throw eng::FormatError("Input string was not in a correct format.");
        const uint64_t digit = static_cast<uint64_t>(s[i] - '0');
        // Tested before multiplying, so v cannot overflow: with v at 922337203685477580 and no
        // minus sign, a digit of 7 still fits and 8 throws.
        if (v > (limit - digit) / 10) throw eng::OverflowError("Value was either too large or too small for an Int64.");
        v = v * 10 + digit;
    }
    // Negated while unsigned, since 2^63 has no positive int64_t.
    return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

std::string MessageOf(const std::exception& e) {
    if (auto* ours = dynamic_cast<const eng::Exception*>(&e)) return ours->message();
    return e.what();
}

}  // namespace

void TcpReadData::FillRecvTick() {
    const auto waited = std::chrono::steady_clock::now() - recvAt;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(waited).count();
    // Dates the arrival back from now: a frame handled 30 ms after its read gets the present tick
    // less 30.
    recvTick = NetTick::Minus(ZRUtils::Tick(), ms < 0 ? 0 : ms);
}

// Held by shared_ptr so that pending socket handlers keep it alive after the KQTcpClient is gone.
struct KQTcpClient::Core : std::enable_shared_from_this<Core> {
    using Socket = std::shared_ptr<eng::net::TcpSocket>;

    struct Attempt {
        std::string id;
        OnKQTcpClientConnectRst onConnectRst;
        OnKQTcpClientRead onRead;
        OnKQTcpClientDisConnected onDisconnected;
    };

    // Not recursive: a callback may call Reset or KQBeginConnect, which lock it again, so
    // callbacks must run unlocked.
    std::mutex m;
    // Guarded by m: the current attempt.
    Attempt attempt;
    Socket tcp;

    // Network thread only: the reassembly buffer (made once, reused by every
    // attempt) and the buffer every read lands in.
    KQFrameBuffer recvBuffer;
    std::array<uint8_t, TcpDefine::READ_SIZE> stateBuffer{};

    // Written by the network thread and by RunTime, hence atomic. It starts at 0, and no reset
    // clears it.
    std::atomic<int64_t> serverTime{0};

    static const eng::Bytes& HeartAnswer() {
        static const eng::Bytes frame = *EncodePacket(TcpDefine::TCP_MAIN_CMD_KN, TcpDefine::TCP_CMD_HEART, "null",
                                                      TcpDefine::CRYPTOTYPE::CUSTOM_SYM_2);
        return frame;
    }

    bool IsCurrent(const Socket& sock) {
        std::lock_guard lock(m);
        return tcp == sock;
    }
    // The callbacks of the attempt `sock` belongs to; none once it is not current.
    std::optional<Attempt> CurrentAttempt(const Socket& sock) {
        std::lock_guard lock(m);
        if (tcp != sock) return std::nullopt;
        return attempt;
    }

    // Closes the attempt of `sock` when it is still the current one.
    void ResetIf(const Socket& sock) {
        KQTcpClient::log("call Reset()", 0);
        Socket closing;
        {
            std::lock_guard lock(m);
            if (tcp != sock) return;
            // Dropped before the close, so a read that ends because of it finds no callbacks to
            // run.
            attempt.onConnectRst = nullptr;
            attempt.onRead = nullptr;
            attempt.onDisconnected = nullptr;
            closing = std::move(tcp);
            tcp = nullptr;
        }
        // The buffer belongs to the network thread; after a reset from another thread,
        // ConnectCallback clears it before the next attempt reads.
        if (eng::net::on_network_thread()) recvBuffer.Clear();
        if (closing) closing->close();
    }

    void safeConnected(const Socket& sock, bool succuss, const std::string& errmsg) {
        auto a = CurrentAttempt(sock);
        if (!a) return;
        // Runs on a copy, so the callback may reset or reconnect; ResetIf then no longer finds
        // this socket current and leaves a new attempt alone.
        if (a->onConnectRst) a->onConnectRst(a->id, succuss);
        if (!succuss) {
            KQTcpClient::log(errmsg.empty() ? "safeConnected unknown msg" : errmsg, 1);
            ResetIf(sock);
        }
    }

    void safeDisconnected(const Socket& sock, const std::string& msg, bool debugError) {
        KQTcpClient::log(msg, debugError ? 1 : 0);
        // A socket this side has closed is no longer current, so its late read ends here with just
        // the log line.
        auto a = CurrentAttempt(sock);
        if (!a) return;
        if (a->onDisconnected) a->onDisconnected(a->id, msg);
        ResetIf(sock);
    }

    bool asyncread(const Socket& sock) {
        // Closed by this side meanwhile (a reset or a teardown): nothing to report.
        if (sock->closed()) return false;
        if (!sock->connected()) {
            KQTcpClient::log("连接发生错误asyncread.......不可读.....", 1);
            return false;
        }
        auto self = shared_from_this();
        // The handler owns a share of Core, and with it the buffer being read into.
        sock->read_some(stateBuffer, [self, sock](std::error_code ec, size_t n) { self->TCPReadCallBack(sock, ec, n); });
        return true;
    }

    void ConnectCallback(const Socket& sock, std::error_code ec) {
        KQTcpClient::log("call ConnectCallback", 0);
        // A stale attempt's completion must not fail the attempt that replaced it.
        if (!IsCurrent(sock)) {
            KQTcpClient::log("ConnectCallback：不是当前TCP", 1);
            sock->close();
            return;
        }
        if (ec) {
            safeConnected(sock, false, "连接发生错误，错误消息:SocketException: " + ec.message());
            return;
        }
        KQTcpClient::log("连接成功", 0);
        if (!sock->connected()) {
            safeConnected(sock, false, "连接发生错误ConnCallBack.......未连接.....");
            return;
        }
        KQTcpClient::log("工作流获取成功", 0);
        recvBuffer.Clear();
        // The first read is started before success is reported, so a socket that cannot be read
        // counts as a failed connect.
        if (asyncread(sock)) safeConnected(sock, true, "");
        else safeConnected(sock, false, "不可读");
    }

    // A failed write is only logged: the read side notices a broken stream.
    void TCPWriteCallBack(const Socket& sock, std::error_code ec) {
        if (!ec) return;
        if (sock->closed() || !sock->connected()) KQTcpClient::log("TCPWriteCallBack err code : 0", 1);
        else if (!IsCurrent(sock)) KQTcpClient::log("TCPWriteCallBack err code : 1", 1);
    }

    void TCPReadCallBack(const Socket& sock, std::error_code ec, size_t n) {
        if (sock->closed()) {
            safeDisconnected(sock, "TCPReadCallBack err code : 0", false);
            return;
        }
        auto a = CurrentAttempt(sock);
        if (!a) {
            KQTcpClient::log("TCPReadCallBack err code : 1", 1);
            sock->close();
            return;
        }
        try {
            // End of stream, or a read of no bytes without an error, means the server has closed
            // its side.
            if (eng::net::is_eof(ec) || (!ec && n < 1)) {
                safeDisconnected(sock, "TCPReadCallBack err code : 3", true);
                return;
            }
            if (ec) throw std::system_error(ec);
            if (!recvBuffer.Append(eng::ByteView(stateBuffer.data(), n))) {
                safeDisconnected(sock, "TCPReadCallBack err : BUFFER空间不足！", true);
                return;
            }
            // One arrival time for every frame of this read, taken before the callbacks can delay
            // the later ones.
            const auto recvAt = std::chrono::steady_clock::now();
            // A read may hold several frames or part of one; the incomplete rest stays in
            // recvBuffer for the next read.
            for (;;) {
                Decoded d = recvBuffer.Next();
                if (d.status == Decoded::Status::NeedMore) break;
                if (d.status == Decoded::Status::Fault) {
                    safeDisconnected(sock, d.fault, true);
                    return;
                }
                if (d.mainCmd == TcpDefine::TCP_MAIN_CMD_KN && d.subCmd == TcpDefine::TCP_CMD_HEART) {
                    // A heartbeat that is not a number throws, and the connection is dropped
                    // before an answer is sent.
                    serverTime = ParseServerTime(d.text);
                    KQTcpClient::log("收到心跳包，发送反馈心跳包...", 0);
                    sock->write(HeartAnswer());
                } else if (a->onRead) {
                    // recvTick is not set here; FillRecvTick works it out from recvAt.
                    TcpReadData data;
                    data.mainCmd = d.mainCmd;
                    data.subCmd = d.subCmd;
                    data.data = std::move(d.text);
                    data.recvAt = recvAt;
                    a->onRead(a->id, data);
                }
            }
            // Does nothing when a callback has closed the socket meanwhile.
            asyncread(sock);
        } catch (const std::exception& e) {
            safeDisconnected(sock, "TCPReadCallBack err code : 4, " + MessageOf(e), true);
        }
    }
};

KQTcpClient::KQTcpClient() : _core(std::make_shared<Core>()) {}

KQTcpClient::~KQTcpClient() {
    Core::Socket closing;
    {
        std::lock_guard lock(_core->m);
        // The callbacks go together with the socket, so the owner hears nothing about this close.
        _core->attempt = {};
        closing = std::move(_core->tcp);
        _core->tcp = nullptr;
    }
    if (closing) closing->close();
}

void KQTcpClient::log(std::string_view msg, int type) {
    // Types other than 0 and 1 write nothing.
    if (type == 1) NetLog::Error("KQTcpClient:" + std::string(msg));
    else if (type == 0) NetLog::Info("KQTcpClient:" + std::string(msg));
}

std::string KQTcpClient::KQBeginConnect(const std::string& ip, int port, OnKQTcpClientConnectRst onConnectRst,
                                        OnKQTcpClientRead onRead, OnKQTcpClientDisConnected onDisconnected) {
    // The previous attempt ends without its callbacks being called.
    Reset();
    _connectionId = ZRUtils::UUID();
    {
        std::lock_guard lock(_core->m);
        _core->attempt = {_connectionId, std::move(onConnectRst), std::move(onRead), std::move(onDisconnected)};
    }
    try {
        std::vector<eng::net::Address> addresses = eng::net::resolve(ip);
        const bool v6 = addresses.front().v6;
        log(std::string("地址族：") + (v6 ? "InterNetworkV6" : "InterNetwork"), 0);
        auto sock = eng::net::TcpSocket::create(v6);
        log(std::string(v6 ? "开始tcp连接ipv6: " : "开始tcp连接default: ") + ip + ":" + std::to_string(port), 0);
        {
            std::lock_guard lock(_core->m);
            // Made current before the connect starts, or ConnectCallback would take it for a stale
            // socket and close it.
            _core->tcp = sock;
        }
        // A port outside the 16-bit range would wrap to some other port.
        if (port < 1 || port > 65535)
            throw eng::ArgumentOutOfRangeError("Specified argument was out of the range of valid values. (Parameter 'port')");
        sock->connect(std::move(addresses), port, [core = _core, sock](std::error_code ec) {
            core->ConnectCallback(sock, ec);
        });
    } catch (const std::exception& e) {
        Core::Socket current;
        {
            std::lock_guard lock(_core->m);
            // Null when resolving or creating the socket failed. tcp is null too, so the attempt
            // still counts as current and onConnectRst hears of the failure, before this method
            // has returned the id.
            current = _core->tcp;
        }
        _core->safeConnected(current, false, "KQBeginConnect ERROR: " + MessageOf(e));
    }
    return _connectionId;
}

bool KQTcpClient::KQBeginSend(uint16_t mainCmd, uint16_t subCmd, const eng::Json& msg) {
    return KQBeginSendText(mainCmd, subCmd, msg.is_null() ? std::string("null") : eng::json::dump(msg));
}

bool KQTcpClient::KQBeginSendText(uint16_t mainCmd, uint16_t subCmd, std::string_view jsonText) {
    Core::Socket sock;
    {
        std::lock_guard lock(_core->m);
        sock = _core->tcp;
    }
    if (!sock || !sock->connected()) {
        _core->safeDisconnected(sock, "KQBeginSend: 不满足条件：workStream != null && workStream.CanWrite", true);
        return false;
    }
    try {
        std::optional<eng::Bytes> frame = EncodePacket(mainCmd, subCmd, jsonText, sendCryptType);
        // A message that yields no frame leaves the connection open, while an exception here ends
        // the attempt.
        if (!frame) return false;
        sock->write(std::move(*frame), [core = _core, sock](std::error_code ec) { core->TCPWriteCallBack(sock, ec); });
        return true;
    } catch (const std::exception& e) {
        _core->safeDisconnected(sock, "KQBeginSend: " + MessageOf(e), true);
        return false;
    }
}

void KQTcpClient::Reset() {
    Core::Socket current;
    {
        std::lock_guard lock(_core->m);
        current = _core->tcp;
    }
    // ResetIf compares again under the lock, so an attempt started in between is left alone.
    _core->ResetIf(current);
}

void KQTcpClient::DestroyThis() {
    log("DestroyThis!", 0);
    Reset();
}

int64_t KQTcpClient::ServerTime() const { return _core->serverTime.load(); }

bool KQTcpClient::isConnected() const {
    std::lock_guard lock(_core->m);
    return _core->tcp && _core->tcp->connected();
}

void KQTcpClient::RunTime(int64_t increaseTimeMS) {
    // 0 stays 0: without a heartbeat there is no time to advance. When the exchange fails, t is
    // reloaded and the step is added to the new value: at 1000 with a step of 50, a heartbeat of
    // 2000 landing meanwhile gives 2050.
    int64_t t = _core->serverTime.load();
    // A heartbeat that lands meanwhile wins over the local advance.
    while (t != 0 && !_core->serverTime.compare_exchange_weak(t, t + increaseTimeMS)) {
    }
}
