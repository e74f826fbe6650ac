/*
 * Sends HTTP posts and waits for their answers in a routine that looks at the transfer once per
 * frame. The three post methods differ only in how they build the request and how long they wait;
 * all of them go through Start() into Download(). Download() ends by calling either the success or
 * the error callback, and a callback that is not set is skipped.
 */
#include "net/ZRHttpClient.h"

#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "net/NetTick.h"

eng::Ref<ZRHttpClient> ZRHttpClient::_inst;

namespace {

// A transfer whose waiter stops (time-out, destroyed client) is ended with it.
struct AbortOnExit {
    std::shared_ptr<eng::http::Request> request;
    // Runs on every way out of Download(), so abort() is also called on a transfer that has
    // finished or was already aborted by the time-out.
    ~AbortOnExit() {
        if (request) request->abort();
    }
};

// With logging off only the size shows, such as "(42 bytes, not logged)".
std::string BodyForLog(const std::string& text, bool logBody) {
    return logBody ? text : "(" + std::to_string(text.size()) + " bytes, not logged)";
}

}  // namespace

std::string HttpTransportClient::FormText(const eng::Json& value) {
    // Has to come before the dump at the end, which would put the text in quotes.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_null()) return "";
    if (value.is_number_float()) return zr_numtext::Double(value.get<double>());
    // What is left, whole numbers, arrays and objects, goes out as its JSON text.
    return eng::json::dump(value);
}

void HttpTransportClient::wwwPost(const std::string& url, const std::string& msg,
                                  OnFinishedDownloadText onFinishedDownload, OnFinishedDownloadTextError onError,
                                  bool logBody) {
    NetLog::Info("发送http消息, url:" + url + ", msg:" + BodyForLog(msg, logBody));
    Start(eng::http::Request::post(url, msg), url, kPostTimeout, std::move(onFinishedDownload), std::move(onError),
          logBody);
}

void HttpTransportClient::wwwPostJson(const std::string& url, const std::string& json,
                                      OnFinishedDownloadText onFinishedDownload, OnFinishedDownloadTextError onError,
                                      bool logBody) {
    NetLog::Info("发送http消息, url:" + url + ", msg:" + BodyForLog(json, logBody));
    // The Content-Type header is all that sets this apart from wwwPost().
    Start(eng::http::Request::post(url, json, {{"Content-Type", "application/json"}}), url, kPostTimeout,
          std::move(onFinishedDownload), std::move(onError), logBody);
}

void HttpTransportClient::wwwPostForm(const std::string& url, const eng::Json& dic,
                                      OnFinishedDownloadText onFinishedDownload, OnFinishedDownloadTextError onError,
                                      bool logBody) {
    eng::http::Fields fields;
    // Anything but an object gives no fields, and the form is still posted, empty.
    if (dic.is_object())
        for (const auto& [key, value] : dic.items()) fields.emplace_back(key, FormText(value));
    NetLog::Info("发送http消息：url:" + url + ", msg:" + BodyForLog(eng::json::dump(dic), logBody));
    Start(eng::http::Request::post_form(url, fields), url, kFormTimeout, std::move(onFinishedDownload),
          std::move(onError), logBody);
}

void HttpTransportClient::Start(std::shared_ptr<eng::http::Request> request, const std::string& url, float timeout,
                                OnFinishedDownloadText onFinishedDownload, OnFinishedDownloadTextError onError,
                                bool logBody) {
    start_routine(Download(std::move(request), url, timeout, std::move(onFinishedDownload), std::move(onError),
                           logBody));
}

// Takes its arguments by value because the routine is suspended between frames and outlives the
// call that started it; references would dangle.
eng::Routine HttpTransportClient::Download(std::shared_ptr<eng::http::Request> request, std::string url,
                                           float timeout, OnFinishedDownloadText onFinishedDownload,
                                           OnFinishedDownloadTextError onError, bool logBody) {
    AbortOnExit guard{request};
    const int32_t start = ZRUtils::Tick();
    for (;;) {
        // The time-out is checked first: an answer in the frame the time-out
        // passes counts as late.
        if (static_cast<double>(timeout) * 1000.0 < NetTick::Elapsed(ZRUtils::Tick(), start)) {
            // The limit itself still passes: with 12 seconds the wait goes on at 12000 and ends at
            // 12001.
            request->abort();
            if (onError) onError("HTTP TIMEOUT");
            co_return;
        }
        if (request->done()) break;
        co_await eng::next_frame();
    }
    if (request->error().empty()) {
        const std::string& text = request->body();
        NetLog::Info("收到http消息:" + BodyForLog(text, logBody));
        // The size handed over counts bytes, not characters.
        if (onFinishedDownload) onFinishedDownload(text, static_cast<int32_t>(text.size()));
    } else {
        // A time-out reports "HTTP TIMEOUT", while a failed transfer arrives with the prefix "HTTP
        // ERROR: ", so the receiver can tell the two apart.
        const std::string error = request->error();
        NetLog::Error("WWW请求失败！" + url + ", error: " + error);
        if (onError) onError("HTTP ERROR: " + error);
    }
}
