#pragma once
// A request sent under a loading mask for a view that may be gone when its
// answer comes: the answer reaches the view only while it lives, and a late
// one still closes the mask (the view's own handlers close it otherwise).
#include <memory>
#include <string>

#include "framework/HotBehaviour.h"
#include "net/RpcClient.h"
#include "ui/alerts/AlertManager.h"

template <class T>
void MaskedRpc(RpcClient& rpc, const std::string& cmd, const eng::Json& data, const std::weak_ptr<T>& weak,
               const std::string& mask, void (T::*onReply)(const eng::Json&),
               void (T::*onError)(const std::string&)) {
    rpc.Rpc(
        cmd, data,
        [weak, mask, onReply](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return AlertManager::HideLoading(mask);
            ((*self).*onReply)(reply);
        },
        [weak, mask, onError](const std::string& err) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return AlertManager::HideLoading(mask);
            ((*self).*onError)(err);
        });
}
