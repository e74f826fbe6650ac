/*
 * Switches two kinds of tab button between lit and unlit and reports the chosen tab. A LanternBtn
 * follows the controller it inherits: state changes reach LanternState, which sets the look, plays
 * the click sound and renames the object. A LanterTagBtnCtrl follows its toggle instead: GetTagBtn
 * makes the object, Init fills it and ties the toggle to the parent's group, and from then on
 * OnToggle lights the lantern and hands CurrentType to the callback.
 */
#include "ui/widgets/LanternButtons.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "presentation/audio/AudioManager.h"
#include "ui/widgets/TitleText.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

// ---------------------------------------------------------------- LanternBtn

void LanternBtn::RegisterMembers(eng::rt::ClassBuilder<LanternBtn>& c) { (void)c; }

void LanternBtn::OnCreate() {
    UIButton::OnCreate();
    type = ButtonType::RadioButton;
    if (gameObject) wrapper = UIWrapper_LanternBtn::BindValue(*gameObject);
    controller().onValueChanged.AddListener(ENG_METHOD(this, LanternBtn::LanternState));
    controller().set_selectedValue(BTN_STATE_UP);
    // Set directly, so the unlit look holds even if writing the up state raises no change.
    Look(false);
}

void LanternBtn::Look(bool down) {
    for (UIImage* img : {wrapper.light.get(), wrapper.selected.get()})
        if (img && img->gameObject) img->gameObject->set_active(down);
    if (UIImage* icon = wrapper.icon.get()) icon->set_color(down ? kDownIcon : kUpIcon);
    if (UILabel* title = wrapper.title.get()) title->set_color(down ? kDownTitle : kUpTitle);
}

void LanternBtn::LanternState(const std::string& state) {
    // States other than up and down keep the current look and only rename the object.
    if (state == BTN_STATE_UP) {
        Look(false);
    } else if (state == BTN_STATE_DOWN) {
        Look(true);
        AudioManager::PlayClip(kClickSound);
    }
    if (gameObject) gameObject->set_name(state);
}

eng::SceneObject* LanternBtn::reddot() const { return FindChild("reddot"); }

void LanternBtn::set_title(const std::string& v) {
    eng::SceneObject* child = FindChild("title");
    if (!child) return;
    if (auto label = HotGameObjectExt::GetHotComponent<UILabel>(*child)) label->set_content(titletext::BreakAfterSecond(v));
}

// ---------------------------------------------------------------- LanterTagBtnCtrl

eng::ToggleGroup* TagParentToggleGroup(const HotBehaviour& tab) {
    eng::Transform* parent = tab.gameObject ? tab.gameObject->transform().parent() : nullptr;
    eng::ToggleGroup* group = parent ? parent->owner().get<eng::ToggleGroup>() : nullptr;
    if (!group) eng::log::error("LanterTagBtn父对象未设置togglegroup");
    return group;
}

void LanterTagBtnCtrl::RegisterMembers(eng::rt::ClassBuilder<LanterTagBtnCtrl>& c) {
    c.field("Name", &LanterTagBtnCtrl::Name);
    c.field("LightImg", &LanterTagBtnCtrl::LightImg);
    c.field("FunctionImg", &LanterTagBtnCtrl::FunctionImg);
    c.field("toggle", &LanterTagBtnCtrl::toggle);
    c.field("CurrentType", &LanterTagBtnCtrl::CurrentType);
    c.field("RedPoint", &LanterTagBtnCtrl::RedPoint);
}

std::shared_ptr<LanterTagBtnCtrl> LanterTagBtnCtrl::GetTagBtn(eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kTemplate);
    if (!go) return nullptr;
    return HotGameObjectExt::GetHotComponent<LanterTagBtnCtrl>(*go);
}

void LanterTagBtnCtrl::Init(const std::string& type, const std::string& typeName, const std::string& atlasName,
                            const std::string& spriteName, ClickCallBack callBack, const eng::rt::Any&) {
    CurrentType = type;
    if (Name) Name->set_text(typeName);
    if (FunctionImg) {
        ZRResourcesHelper::LoadSpriteToImage(FunctionImg.get(), atlasName, spriteName);
        if (FunctionImg) FunctionImg->set_native_size();
    }
    // "ABCD" is shown as "AB", a line break and "CD"; "ABC" stays whole.
    if (Name) Name->set_text(titletext::BreakAfterSecond(Name->text));
    clickCallBack = std::move(callBack);
    eng::ToggleGroup* group = TagParentToggleGroup(*this);
    // By now the text, sprite and callback are in place; without a group or a toggle no listener
    // is added.
    if (!group || !toggle) return;
    toggle->set_group(group);
    // The listener holds a weak reference, so the toggle does not keep the button alive. Call Init
    // once per button, since each call adds another listener.
    std::weak_ptr<LanterTagBtnCtrl> weak = std::static_pointer_cast<LanterTagBtnCtrl>(shared_from_this());
    toggle->on_value_changed.add_listener([weak](bool on) {
        if (auto self = weak.lock()) self->OnToggle(on);
    });
}

void LanterTagBtnCtrl::Reload() {
    if (!toggle) return;
    // Switching the toggle on runs the callback through OnToggle, so it must not be called here as
    // well. A tab already on has no change to report, so its callback is called directly below.
    if (!toggle->is_on()) return toggle->set_is_on(true);
    if (clickCallBack) clickCallBack(CurrentType);
}

void LanterTagBtnCtrl::OnToggle(bool on) {
    if (LightImg) LightImg->owner().set_active(on);
    if (on && clickCallBack) clickCallBack(CurrentType);
}
