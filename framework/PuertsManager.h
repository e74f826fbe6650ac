#pragma once
// Owner of the one JavaScript environment: a persistent engine component on
// the scene object "_PuertsManager", made on first use.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/js.h"
#include "engine/scene.h"

class PuertsManager final : public eng::Behaviour {
public:
    PuertsManager() = default;

    // The manager; made again when its scene object was destroyed.
    static PuertsManager& inst();

    // A new environment over a new ZRPuertsLoader, replacing the previous one,
    // then the entry module "app". An error of the module (missing, failing)
    // passes to the caller.
    void Init();

    // Runs a program text under the chunk name "chunk"; script errors raise
    // JsError. Without an environment (before Init) InvalidOperationException.
    void Eval(const std::string& eval_str);
    // The same, taking the program's value as a T (a script value, a number,
    // a text or a bool).
    template <class T>
    T Eval(const std::string& eval_str) {
        eng::js::Value v = RequireEnv().eval_value(eval_str, kChunkName);
        if constexpr (std::is_same_v<T, eng::js::Value>) return v;
        else if constexpr (std::is_same_v<T, bool>) return v.as_bool();
        else if constexpr (std::is_same_v<T, std::string>) return v.as_string();
        else return static_cast<T>(v.as_number());
    }

    // The environment, or null before Init.
    eng::js::Env* jsEnv() const { return _jsEnv.get(); }
    // The same; before Init InvalidOperationException.
    eng::js::Env& RequireEnv() const;

    static constexpr const char* kEntryModule = "app";
    static constexpr const char* kChunkName = "chunk";

protected:
    void on_destroy() override;

private:
    std::unique_ptr<eng::js::Env> _jsEnv;
};
