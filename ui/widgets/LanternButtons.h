#pragma once
// The lantern-shaped tab buttons at the side of feature screens. LanternBtn
// is a radio button with a light, a selection frame, an icon, a title and a
// red dot; LanterTagBtnCtrl is a lantern on the kit's toggle that joins the
// toggle group of its parent. Both break titles longer than three
// characters into two lines after the second.
#include <functional>
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "ui/bindings/UIWrapper_LanternBtn.h"
#include "ui/widgets/UIButton.h"

class LanternBtn : public UIButton {
    ZR_CLASS(LanternBtn, UIButton, "LanternBtn")

public:
    static constexpr eng::Color kUpIcon{150 / 255.0f, 75 / 255.0f, 37 / 255.0f, 1};
    static constexpr eng::Color kUpTitle{122 / 255.0f, 55 / 255.0f, 21 / 255.0f, 1};
    static constexpr eng::Color kDownIcon{208 / 255.0f, 76 / 255.0f, 28 / 255.0f, 1};
    static constexpr eng::Color kDownTitle{251 / 255.0f, 51 / 255.0f, 31 / 255.0f, 1};

    UIWrapper_LanternBtn wrapper;

    // The "reddot" child's object, or none.
    eng::SceneObject* reddot() const;
    void set_title(const std::string& v) override;

protected:
    void OnCreate() override;

private:
    void LanternState(const std::string& state);
    void Look(bool down);
};

// The toggle group on the parent of a tab's object; none, with the error
// "LanterTagBtn父对象未设置togglegroup" logged, without one.
eng::ToggleGroup* TagParentToggleGroup(const HotBehaviour& tab);

class LanterTagBtnCtrl : public UIBase {
    ZR_CLASS(LanterTagBtnCtrl, UIBase, "LanterTagBtnCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/CommonItem/Btnlanter";
    using ClickCallBack = std::function<void(const std::string&)>;

    // Set on the template.
    eng::Ref<eng::Text> Name;
    eng::Ref<eng::Image> LightImg;
    eng::Ref<eng::Image> FunctionImg;
    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::SceneObject> RedPoint;
    std::string CurrentType;

    // A lantern under `parent`; none when the template or its script is missing.
    static std::shared_ptr<LanterTagBtnCtrl> GetTagBtn(eng::Transform* parent);
    // `redPointInfo` is the caller's red-dot information; the button keeps none of it.
    void Init(const std::string& type, const std::string& typeName, const std::string& atlasName,
              const std::string& spriteName, ClickCallBack clickCallBack, const eng::rt::Any& redPointInfo = {});
    // Turned off and on again: the callback runs once whether the tab was on
    // or not (a group that keeps one tab on would refuse the switch-off).
    void Reload();

private:
    void OnToggle(bool on);
    ClickCallBack clickCallBack;
};
