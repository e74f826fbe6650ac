#pragma once
// The choice widgets: a labelled toggle with a light, an on/off switch of two
// faces, a titled row of buttons that report an index, tabs whose pages are
// made the first time they open, and a dropdown filtered by a text field.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/delegate.h"
#include "engine/reflect.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "ui/lists/UIGrid.h"

// The kit toggle with a light image shown while on, a label that breaks a
// long text after its second character, and press feedback without sound.
class ZrLableToggle : public eng::Toggle, public eng::rt::Reflected {
    ZR_CLASS(ZrLableToggle, eng::rt::Reflected, "ZrLableToggle")

public:
    ZrLableToggle() = default;
    ZrLableToggle(const ZrLableToggle& other)
        : eng::Toggle(other), eng::rt::Reflected(other), LightImg(other.LightImg), LableText(other.LableText) {}
    ENG_CLONEABLE(ZrLableToggle)
    void remap(const CloneMap& map) override;

    eng::Ref<eng::Image> LightImg;
    eng::Ref<eng::Text> LableText;

    // More than three characters once trimmed: "\r\n" goes in after the second.
    void set_LableTextStr(const std::string& s);
    eng::Vec3 orignal() const { return _orignal; }

protected:
    void on_enable() override;
    void on_disable() override;
    void on_pointer_down(eng::PointerEventData& data) override;
    void on_pointer_up(eng::PointerEventData& data) override;

private:
    eng::Vec3 _orignal{};
    int _lightListener = 0;
};

// Two faces; a click on the face shown switches to the other and tells the
// listeners. Setting IsON from code tells no one.
class SwitchController : public eng::Selectable, public eng::rt::Reflected {
    ZR_CLASS(SwitchController, eng::rt::Reflected, "SwitchController")

public:
    SwitchController() : onSwitchChange(std::make_shared<eng::UiEventOf<bool>>()) {}
    SwitchController(const SwitchController& other)
        : eng::Selectable(other),
          eng::rt::Reflected(other),
          BtnON(other.BtnON),
          BtnOFF(other.BtnOFF),
          TxtTitle(other.TxtTitle),
          isON(other.isON),
          title(other.title),
          onSwitchChange(std::make_shared<eng::UiEventOf<bool>>()) {}
    ENG_CLONEABLE(SwitchController)
    void remap(const CloneMap& map) override;

    eng::Ref<eng::SceneObject> BtnON;
    eng::Ref<eng::SceneObject> BtnOFF;
    eng::Ref<eng::Text> TxtTitle;

    bool IsON() const { return isON; }
    void set_IsON(bool v);
    const std::string& Title() const { return title; }
    void set_Title(const std::string& v);
    eng::UiEventOf<bool>& OnSwitchChange() { return *onSwitchChange; }
    void set_OnSwitchChange(eng::UiEventOf<bool> e) { *onSwitchChange = std::move(e); }

    void OnBtnClickOn();
    void OnBtnClickOff();

    bool handles(eng::EventTriggerType) const override { return false; }
    void on_pointer_event(eng::EventTriggerType, eng::PointerEventData&) override {}

private:
    bool isON = false;
    std::string title = "开关";
    std::shared_ptr<eng::UiEventOf<bool>> onSwitchChange;
};

// A title and buttons bound to OnBtnSelect, each with its own index.
class SelectController : public eng::Selectable, public eng::rt::Reflected {
    ZR_CLASS(SelectController, eng::rt::Reflected, "SelectController")

public:
    SelectController() : onSwitchSelect(std::make_shared<eng::UiEventOf<int>>()) {}
    SelectController(const SelectController& other)
        : eng::Selectable(other),
          eng::rt::Reflected(other),
          TxtTitle(other.TxtTitle),
          title(other.title),
          onSwitchSelect(std::make_shared<eng::UiEventOf<int>>()) {}
    ENG_CLONEABLE(SelectController)
    void remap(const CloneMap& map) override { TxtTitle = map.remap(TxtTitle); }

    eng::Ref<eng::Text> TxtTitle;

    const std::string& Title() const { return title; }
    void set_Title(const std::string& v);
    eng::UiEventOf<int>& OnSelectChange() { return *onSwitchSelect; }
    void set_OnSelectChange(eng::UiEventOf<int> e) { *onSwitchSelect = std::move(e); }

    void OnBtnSelect(int value) { onSwitchSelect->invoke(value); }

    bool handles(eng::EventTriggerType) const override { return false; }
    void on_pointer_event(eng::EventTriggerType, eng::PointerEventData&) override {}

private:
    std::string title = "开关";
    std::shared_ptr<eng::UiEventOf<int>> onSwitchSelect;
};

// Tabs: a grid of tab buttons; opening a tab makes its page the first time
// (createPage) and shows it, closing one only hides it. Clearing the tabs
// disposes every page.
class UITabs : public UIGrid {
    ZR_CLASS(UITabs, UIGrid, "UITabs")

public:
    using CreatePage = eng::Delegate<std::shared_ptr<UIBase>(int)>;

    // The last subscriber's page is the one kept.
    void AddCreatePage(CreatePage handler) { createPage.push_back(std::move(handler)); }
    void RemoveCreatePage(const CreatePage& handler);
    BattleLogic::Event<int, UIBase*> onPageChanged;

    void TogglePage(int index) { SetSelectedIndex(index); }
    // The page of an opened tab; a tab never opened raises KeyNotFoundException.
    UIBase* GetPage(int index);
    UIBase* GetPage(UIBase* toggle);
    // Without a createPage subscriber a tab that has no page opens nothing.
    void OpenPage(int index);
    void ClosePage(int index);

protected:
    void OnCreate() override;
    void OnClear() override;

private:
    void OnValueChanged(int index);
    UIBase* PageOf(UIBase* item) const;
    std::vector<CreatePage> createPage;
    std::vector<std::pair<Hot<UIBase>, Hot<UIBase>>> pairs;
};

// The kit dropdown on its own object, with the first input field among its
// children as a filter: the options shown are the values that contain the
// filter text.
class UIDropdown : public UIBase {
    ZR_CLASS(UIDropdown, UIBase, "UIDropdown")

public:
    std::vector<std::string> options;

    const std::vector<std::string>& values() const { return _values; }
    void set_values(std::vector<std::string> v);
    // The chosen index within the options shown; -1 without a dropdown.
    int value() const;
    const std::string& option() const { return _option; }
    void set_option(std::string v) { _option = std::move(v); }
    // None until a caller sets one.
    eng::UiEventOf<int>* onValueChanged() const { return _onValueChanged.get(); }
    void set_onValueChanged(eng::UiEventOf<int> e) { _onValueChanged = std::make_shared<eng::UiEventOf<int>>(std::move(e)); }

    void UpdateOptions(const std::vector<std::string>& list);
    void OnValueChanged(int index);
    void OnInputChanged(const std::string& text);

    eng::Dropdown* dropdown() const { return _dropdown.get(); }
    eng::InputField* input() const { return _input.get(); }

protected:
    void OnCreate() override;

private:
    std::vector<std::string> _values;
    std::string _option;
    eng::Ref<eng::Dropdown> _dropdown;
    eng::Ref<eng::InputField> _input;
    std::shared_ptr<eng::UiEventOf<int>> _onValueChanged;
};
