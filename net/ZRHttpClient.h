#pragma once
// The two HTTP transport clients: post a text, a JSON text or a form and hand
// the answer's body, or an error text, to callbacks in a later frame, with a
// time-out measured by the client itself. ZRHttpClient serves start-up and the
// HTTP RPC client, KQHttpClient the account service; both share one behaviour
// (HttpTransportClient), each on its own persistent object "KQHttpClient".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/delegate.h"
#include "engine/http.h"
#include "engine/json.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"

class HttpTransportClient : public eng::Behaviour {
public:
    using OnFinishedDownloadText = eng::Delegate<void(const std::string& stringDownloaded, int32_t size)>;
    using OnFinishedDownloadTextError = eng::Delegate<void(const std::string& err)>;

    static constexpr float kPostTimeout = 12.0f;
    static constexpr float kFormTimeout = 10.0f;

    // Each returns at once; exactly one callback follows in a later frame.
    // logBody false keeps the bodies of this request out of the log (sign-in
    // requests carry passwords); every logged body is redacted anyway.
    void wwwPost(const std::string& url, const std::string& msg, OnFinishedDownloadText onFinishedDownload,
                 OnFinishedDownloadTextError onError, bool logBody = true);
    void wwwPostJson(const std::string& url, const std::string& json, OnFinishedDownloadText onFinishedDownload,
                     OnFinishedDownloadTextError onError, bool logBody = true);
    // One field per member of the object, in its order, with the value's text
    // form (texts as they are, True/False, numbers culture-invariant, null "").
    void wwwPostForm(const std::string& url, const eng::Json& dic, OnFinishedDownloadText onFinishedDownload,
                     OnFinishedDownloadTextError onError, bool logBody = true);

    // The text a form field carries for a value.
    static std::string FormText(const eng::Json& value);

protected:
    HttpTransportClient() : eng::Behaviour(0) {}

    // The singleton of T on a persistent object of its own, made on first use
    // and again once that object was destroyed.
    template <class T>
    static T* Instance(eng::Ref<T>& slot) {
        if (T* c = slot.get()) return c;
        auto go = eng::SceneObject::create("KQHttpClient");
        eng::keep_across_loads(*go);
        T& c = go->template add<T>();
        slot = eng::Ref<T>(&c);
        return &c;
    }

private:
    void Start(std::shared_ptr<eng::http::Request> request, const std::string& url, float timeout,
               OnFinishedDownloadText onFinishedDownload, OnFinishedDownloadTextError onError, bool logBody);
    eng::Routine Download(std::shared_ptr<eng::http::Request> request, std::string url, float timeout,
                          OnFinishedDownloadText onFinishedDownload, OnFinishedDownloadTextError onError,
                          bool logBody);
};

class ZRHttpClient final : public HttpTransportClient {
public:
    static ZRHttpClient* GetInstance() { return Instance(_inst); }

private:
    static eng::Ref<ZRHttpClient> _inst;
};
