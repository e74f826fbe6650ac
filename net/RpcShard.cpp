// Sharded payloads: data whose JSON text is longer than one frame goes in
// pieces to the shard collector of the target server, which joins them and runs
// the real command. Only the last shard carries the caller's reply handling.
#include <vector>

#include "engine/text.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "net/TcpDefine.h"

namespace {

// Cuts into pieces of at most `size` UTF-16 units, never inside a surrogate
// pair (a pair on the edge starts the next piece), so joining gives the text back.
std::vector<std::string> CutShards(const std::string& text, size_t size) {
    std::vector<std::string> shards;
    size_t begin = 0;
    size_t units = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) len = text.size() - i;
        const size_t u = len == 4 ? 2 : 1;
        if (units + u > size) {
            shards.push_back(text.substr(begin, i - begin));
            begin = i;
            units = 0;
        }
        units += u;
        i += len;
    }
    if (begin < text.size() || shards.empty()) shards.push_back(text.substr(begin));
    return shards;
}

}  // namespace

std::string RpcClient::ShardCommand(const std::string& rpcCmd) {
    return rpcCmd.substr(0, rpcCmd.find('.')) + ".public_logic_common.on_processShardData";
}

void RpcClient::RpcShard(const std::string& rpcCmd, const eng::Json& data, ZRCallBackobject cbSuccuss,
                         ZRCallBackString cbError) {
    RpcShard(rpcCmd, data, true, std::move(cbSuccuss), std::move(cbError));
}

void RpcClient::RpcShardWithoutBack(const std::string& rpcCmd, const eng::Json& data) {
    RpcShard(rpcCmd, data, false, nullptr, nullptr);
}

void RpcClient::RpcShard(const std::string& rpcCmd, const eng::Json& data, bool needBack, ZRCallBackobject cbSuccuss,
                         ZRCallBackString cbError) {
    const std::string text = eng::json::dump(data);
    const size_t size = TcpDefine::TCP_PACKAGE_SIZE;
    if (eng::text::u16_len(text) <= size) {
        RpcTcp(rpcCmd, data, needBack, false, std::nullopt, std::move(cbSuccuss), std::move(cbError));
        return;
    }
    const std::vector<std::string> shards = CutShards(text, size);
    const std::string shardCmd = ShardCommand(rpcCmd);
    const std::string dataId = ZRUtils::UUID();
    for (size_t i = 0; i < shards.size(); ++i) {
        eng::Json record = eng::Json::object();
        record["dataId"] = dataId;
        record["index"] = static_cast<int32_t>(i);
        record["shard"] = shards[i];
        if (i == 0) {
            record["count"] = static_cast<int32_t>(shards.size());
            record["realRpcCmd"] = rpcCmd;
        }
        if (i + 1 == shards.size()) {
            RpcTcp(shardCmd, record, needBack, false, std::nullopt, std::move(cbSuccuss), std::move(cbError));
            return;
        }
        // The server must never get part of a payload: the first shard that
        // cannot be sent ends the whole request, reported once.
        std::string failure;
        auto sent = RpcTcp(shardCmd, record, false, false, std::nullopt, nullptr,
                           ZRCallBackString([&failure](const std::string& msg) { failure = msg; }));
        if (!sent) {
            NetLog::Error("分片发送失败，停止发送其余分片，命令码：" + rpcCmd + "，分片：" + std::to_string(i));
            ProcessResult(rpcCmd, "", cbError, failure.empty() ? "ERROR: SEND ERROR" : failure);
            return;
        }
    }
}
