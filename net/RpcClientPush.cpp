// Pushes (broadcasts) and server requests of RpcClient.
#include "engine/error.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"

// A command has one listener at a time, because the table is keyed by cmd.
void RpcClient::On(const std::string& cmd, ZRCallBackobject cbReadBroadCast) {
    // HandleBroadcast calls the stored listener without testing it, so an empty one must never
    // enter the table.
    if (!cbReadBroadCast) {
        NetLog::Error("监听命令失败:" + cmd + "，未监听！");
        return;
    }
    _dicBroadcastListener.Set(cmd, std::move(cbReadBroadCast));
    NetLog::Info("广播命令（" + cmd + "）开始监听...");
}

void RpcClient::RemoveOn(const std::string& cmd) {
    _dicBroadcastListener.Remove(cmd);
    NetLog::Info("广播命令（" + cmd + "）监听移除成功");
}

void RpcClient::OnServerRequest(const std::string& cmd, RpcCommon::CallbackObjectAndCallBackCommon handler) {
    // Refused for the same reason: HandleServerRequest calls what it finds unchecked. A command
    // left unbound here is still answered, with the not-listened error.
    if (!handler) {
        NetLog::Error("监听命令失败" + cmd + "，未监听");
        return;
    }
    _dicServerRequestListener.Set(cmd, std::move(handler));
}

void RpcClient::RemoveOnServerRequest(const std::string& cmd) {
    _dicServerRequestListener.Remove(cmd);
    NetLog::Info("广播命令（" + cmd + "）监听移除成功");
}

// Nothing goes back to the server for a push, so a message that cannot be used ends here with a
// log line only.
void RpcClient::HandleBroadcast(const TcpReadData& frame) {
    const std::string& text = frame.data;
    std::optional<eng::Json> parsed = ParseMessage(text, true);
    if (!parsed) return;
    eng::Json& dic = *parsed;
    if (!dic.contains("data") || !dic.contains("cmd")) {
        NetLog::Error("没有找到data或者cmd字段，解析失败的消息:" + text);
        return;
    }
    NetLog::Guarded("error！ 广播逻辑处理失败: ", [&] {
        const std::string cmd = TextOf(dic["cmd"]);
        const eng::Json& data = dic["data"];
        NetLog::Info("收到广播消息，命令码：【" + cmd + "】，数据内容：" + eng::json::dump(data));
        const ZRCallBackobject* found = _dicBroadcastListener.Find(cmd);
        if (!found) {
            NetLog::Warning("error! 收到未监听的命令：" + cmd);
            return;
        }
        // The listener may replace itself while it runs.
        ZRCallBackobject listener = *found;
        // Raised only once a listener was found: a push nobody is bound to is logged and never
        // reaches this event.
        OnRpcBackWithObjData.Invoke(data);
        listener(data);
    });
}

// Unlike a push, a request is parsed inside the guard, and malformed ones throw, so that each
// failure is logged once under the same prefix.
void RpcClient::HandleServerRequest(const TcpReadData& frame) {
    const std::string& text = frame.data;
    NetLog::Guarded("error！ 服务器主动请求逻辑处理失败: ", [&] {
        eng::Json dic;
        try {
            dic = eng::json::parse(text);
        } catch (const eng::Exception& e) {
            throw eng::FormatError("JSON PARSE ERROR: " + e.message() + "\n ERR_MSG: " + text);
        }
        // sendId is the only thing that ties an answer to its request, so without it none can be
        // sent.
        if (!dic.is_object() || !dic.contains("sendId")) throw eng::ArgumentError("NO sendId:" + text);
        if (!dic.contains("data") || !dic.contains("cmd")) throw eng::ArgumentError("NO DATA OR CMD:" + text);
        const std::string sendId = TextOf(dic["sendId"]);
        const std::string cmd = TextOf(dic["cmd"]);
        const eng::Json data = dic["data"];
        NetLog::Info("收到服务器主动请求消息，命令码：【" + cmd + "】，数据内容：" + eng::json::dump(data));
        const RpcCommon::CallbackObjectAndCallBackCommon* found = _dicServerRequestListener.Find(cmd);
        if (!found) {
            NetLog::Error("error! 收到未监听的请求：" + cmd);
            // The server waits on this sendId, so an unbound command is answered at once: for cmd
            // "foo" the error is "ERROR_NO_LISTEN: foo" and the data an empty object.
            AnswerServerRequest(sendId, "ERROR_NO_LISTEN: " + cmd, eng::Json::object());
            return;
        }
        RpcCommon::CallbackObjectAndCallBackCommon handler = *found;
        // The answer may come later; by then this client may be gone.
        eng::Ref<RpcClient> self(this);
        // sendId is captured by value because the handler may keep the callback and call it long
        // after this function has returned.
        handler(data, ZRCallBackCommon([self, sendId](const std::string& err, const eng::Json& obj) {
                    if (RpcClient* c = self.get()) c->AnswerServerRequest(sendId, err, obj);
                }));
    });
}

// The answer travels as an ordinary outgoing command that expects no reply and shows no wait box.
// The server's sendId sits inside its data, as text: a request with the number 7 is answered with
// "7".
void RpcClient::AnswerServerRequest(const std::string& sendId, const std::string& err, const eng::Json& obj) {
    eng::Json answer = eng::Json::object();
    answer["sendId"] = sendId;
    answer["errMsg"] = err;
    answer["data"] = obj;
    RpcTcp(RpcCommon::RPC_REQUEST_CLIENT_RESPONSE, answer, false, false, std::nullopt, nullptr, nullptr);
}
