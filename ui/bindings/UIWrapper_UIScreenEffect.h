#pragma once
// The binding of the click-effect template: its normal and its unreachable look.
#include "engine/object.h"
#include "engine/scene.h"

struct UIWrapper_UIScreenEffect {
    eng::Ref<eng::SceneObject> GO_enable;
    eng::Ref<eng::SceneObject> GO_disable;

    static UIWrapper_UIScreenEffect BindValue(eng::SceneObject& go) {
        UIWrapper_UIScreenEffect w;
        if (auto* t = go.transform().find("GO_enable")) w.GO_enable = eng::Ref<eng::SceneObject>(t->owner());
        if (auto* t = go.transform().find("GO_disable")) w.GO_disable = eng::Ref<eng::SceneObject>(t->owner());
        return w;
    }
};
