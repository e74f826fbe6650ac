#pragma once
// How the miracle building's dialogs and panels are made: a new instance of
// the screen's template under the default panel.
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/core/UIRoot.h"

namespace mira_ui {

// A new instance of `T` from its template `T::kPath`; none, logged, when the
// template or its script is missing (a template without the script is not
// left behind).
template <class T>
std::shared_ptr<T> CreateOnDefaultPanel() {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), T::kPath);
    auto script = go ? HotGameObjectExt::GetHotComponent<T>(*go) : nullptr;
    if (!script || IsNone(script)) {
        eng::log::error(std::string("no ") + T::StaticClass().full_name + " from " + T::kPath);
        if (go) eng::destroy(*go);
        return nullptr;
    }
    return script;
}

}  // namespace mira_ui
