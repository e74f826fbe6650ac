#pragma once
// The museum dialog's tab buttons: the area tabs, made at run time from a
// template, and the item and animal tabs of the dialog's own template. Each is
// a toggle of its parent's toggle group with a selection mark and a badge;
// the dialog reads and sets the fields directly.
#include <functional>
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/UIBase.h"

// The fields and the wiring both tab classes share.
class MuseumTabParts {
public:
    using Callback = std::function<void(const std::string&)>;

    eng::Ref<eng::Text> name;
    eng::Ref<eng::SceneObject> selectImage;
    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::SceneObject> RedPoint;

protected:
    // The caption, then the toggle joins the group of `self`'s parent: on shows
    // the mark and calls `cb(type)`, off hides it. Without a group the error is
    // logged and the tab stays unwired.
    void InitTab(HotBehaviour& self, const std::string& type, const std::string& typeName, Callback cb);
};

class MuseumSelectAreaCtrl : public HotBehaviour, public MuseumTabParts {
    ZR_CLASS(MuseumSelectAreaCtrl, HotBehaviour, "MuseumSelectAreaCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Museum/MuseumSelectArea";

    // A new area tab under `parent`; none when the template or its script is missing.
    static std::shared_ptr<MuseumSelectAreaCtrl> GetTagBtn(eng::Transform* parent);
    void Init(const std::string& type, const std::string& typeName, Callback cb) {
        InitTab(*this, type, typeName, std::move(cb));
    }
};

class MuseumTypeSelectCtrl : public UIBase, public MuseumTabParts {
    ZR_CLASS(MuseumTypeSelectCtrl, UIBase, "MuseumTypeSelectCtrl")

public:
    void Init(const std::string& type, const std::string& typeName, Callback cb) {
        InitTab(*this, type, typeName, std::move(cb));
    }
};

// Registers the museum's script classes.
void RegisterMuseumClasses();
