/*
 * Turns clicks, selections and typed text into visible state and then into events for listeners.
 * The toggle and the switch show or hide scene objects to match a bool. The tabs keep tab and page
 * pairs, which opening fills, closing leaves alone and clearing empties. The dropdown keeps the
 * full values beside the options now shown, which the filter rebuilds and a chosen index refers
 * to.
 */
#include "ui/widgets/ChoiceWidgets.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/text.h"
#include "engine/tween/shortcuts.h"
#include "framework/ZRUtils.h"
#include "ui/widgets/TitleText.h"

// ---------------------------------------------------------------- labelled toggle

void ZrLableToggle::RegisterMembers(eng::rt::ClassBuilder<ZrLableToggle>& c) {
    c.method("set_LableTextStr", &ZrLableToggle::set_LableTextStr);
}

// The copy constructor takes over the source's references; they are swapped here for the clone's
// own image and text, so a new reference member needs a line here too.
void ZrLableToggle::remap(const CloneMap& map) {
    eng::Toggle::remap(map);
    LightImg = map.remap(LightImg);
    LableText = map.remap(LableText);
}

void ZrLableToggle::on_enable() {
    eng::Toggle::on_enable();
    eng::Ref<ZrLableToggle> self(*this);
    // The handle is kept so that on_disable can take this listener off again; without that, each
    // enable would add one more.
    _lightListener = on_value_changed.add_listener([self](bool on) {
        if (self && self->LightImg) self->LightImg->owner().set_active(on);
    });
}

void ZrLableToggle::on_disable() {
    on_value_changed.remove_listener(_lightListener);
    eng::Toggle::on_disable();
}

void ZrLableToggle::set_LableTextStr(const std::string& s) {
    if (eng::Text* t = LableText.get()) t->set_text(titletext::BreakAfterSecond(s));
}

void ZrLableToggle::on_pointer_down(eng::PointerEventData& data) {
    eng::Toggle::on_pointer_down(data);
    eng::Transform& t = owner().transform();
    // The rest scale is taken once, on the first press; a zero vector means not yet taken. A press
    // during the tween back thus still aims at 0.95 of the rest scale, not of a half-restored one.
    if (_orignal == eng::Vec3{}) _orignal = t.local_scale();
    eng::tween::scale(t, _orignal * 0.95f, 0.1f);
}

void ZrLableToggle::on_pointer_up(eng::PointerEventData& data) {
    eng::Toggle::on_pointer_up(data);
    eng::tween::scale(owner().transform(), _orignal * 1.0f, 0.1f);
}

// ---------------------------------------------------------------- switch and select

void SwitchController::RegisterMembers(eng::rt::ClassBuilder<SwitchController>& c) {
    c.method("OnBtnClickOn", &SwitchController::OnBtnClickOn);
    c.method("OnBtnClickOff", &SwitchController::OnBtnClickOff);
}

void SwitchController::remap(const CloneMap& map) {
    BtnON = map.remap(BtnON);
    BtnOFF = map.remap(BtnOFF);
    TxtTitle = map.remap(TxtTitle);
}

void SwitchController::set_IsON(bool v) {
    isON = v;
    if (BtnON) BtnON->set_active(v);
    if (BtnOFF) BtnOFF->set_active(!v);
}

void SwitchController::set_Title(const std::string& v) {
    title = v;
    if (eng::Text* t = TxtTitle.get()) t->set_text(ZRUtils::Text(*t, v));
}

// The click comes from the face shown while on, so it turns the switch off. The state changes
// before the event, so a listener that reads IsON gets the new value.
void SwitchController::OnBtnClickOn() {
    set_IsON(false);
    onSwitchChange->invoke(false);
}

void SwitchController::OnBtnClickOff() {
    set_IsON(true);
    onSwitchChange->invoke(true);
}

void SelectController::RegisterMembers(eng::rt::ClassBuilder<SelectController>& c) {
    c.method("OnBtnSelect", &SelectController::OnBtnSelect);
}

void SelectController::set_Title(const std::string& v) {
    title = v;
    if (eng::Text* t = TxtTitle.get()) t->set_text(ZRUtils::Text(*t, v));
}

// ---------------------------------------------------------------- tabs

void UITabs::RegisterMembers(eng::rt::ClassBuilder<UITabs>& c) { c.method("TogglePage", &UITabs::TogglePage); }

void UITabs::RemoveCreatePage(const CreatePage& handler) {
    auto it = std::find(createPage.begin(), createPage.end(), handler);
    if (it != createPage.end()) createPage.erase(it);
}

void UITabs::OnCreate() {
    pairs.clear();
    UIGrid::OnCreate();
    onSelectedValueChanged.AddListener(ENG_METHOD(this, UITabs::OnValueChanged));
}

void UITabs::OnValueChanged(int index) {
    // Closing comes first, so that if both indices name the same tab its page still ends up shown.
    ClosePage(selectedIndex());
    OpenPage(index);
}

UIBase* UITabs::PageOf(UIBase* item) const {
    for (auto& [tab, page] : pairs)
        if (tab.get() == item) return page.get();
    return nullptr;
}

void UITabs::ClosePage(int index) {
    UIBase* item = GetItemByIndex(index);
    if (!item) return;
    if (UIBase* page = PageOf(item); page && page->gameObject) page->gameObject->set_active(false);
}

void UITabs::OpenPage(int index) {
    std::shared_ptr<UIBase> item = GetItem(index);
    if (!item) return;
    UIBase* page = PageOf(item.get());
    if (!page) {
        if (createPage.empty()) return;
        std::shared_ptr<UIBase> made;
        // Iterates over a copy, since a handler may add or remove subscribers while it runs. Each
        // result replaces the one before, so a null from the last handler opens nothing.
        auto handlers = createPage;
        for (auto& h : handlers)
            if (h) made = h(index);
        if (!made) return;
        pairs.emplace_back(Hot<UIBase>(item), Hot<UIBase>(made));
        page = made.get();
    }
    if (page->gameObject) page->gameObject->set_active(true);
    onPageChanged.Call(index, page);
}

UIBase* UITabs::GetPage(UIBase* toggle) {
    for (auto& [tab, page] : pairs)
        if (tab.get() == toggle) return page.get();
    throw eng::KeyNotFoundError("The given key was not present in the dictionary.");
}

UIBase* UITabs::GetPage(int index) { return GetPage(GetItemByIndex(index)); }

void UITabs::OnClear() {
    // The list is emptied before the pages are disposed, so a Dispose that reaches back into the
    // tabs finds no half-disposed pairs.
    auto made = std::move(pairs);
    pairs.clear();
    for (auto& [tab, page] : made)
        if (auto p = page.lock(); !IsNone(p)) p->Dispose();
}

// ---------------------------------------------------------------- dropdown

void UIDropdown::RegisterMembers(eng::rt::ClassBuilder<UIDropdown>& c) {
    c.method("OnValueChanged", &UIDropdown::OnValueChanged);
    c.method("OnInputChanged", &UIDropdown::OnInputChanged);
}

void UIDropdown::OnCreate() {
    if (!gameObject) return;
    if (auto* d = gameObject->get<eng::Dropdown>()) _dropdown = eng::Ref<eng::Dropdown>(*d);
    if (auto* i = gameObject->get_in_children<eng::InputField>(true)) _input = eng::Ref<eng::InputField>(*i);
    // The listeners hold a weak pointer, so they do not keep the widget alive.
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    if (eng::InputField* i = _input.get())
        i->on_value_changed.add_listener([self](const std::string& text) {
            if (auto d = std::dynamic_pointer_cast<UIDropdown>(self.lock()); !IsNone(d)) d->OnInputChanged(text);
        });
    if (eng::Dropdown* d = _dropdown.get())
        d->on_value_changed.add_listener([self](int index) {
            if (auto w = std::dynamic_pointer_cast<UIDropdown>(self.lock()); !IsNone(w)) w->OnValueChanged(index);
        });
}

void UIDropdown::set_values(std::vector<std::string> v) {
    _values = std::move(v);
    UpdateOptions(_values);
}

int UIDropdown::value() const {
    const eng::Dropdown* d = _dropdown.get();
    return d ? d->value() : -1;
}

void UIDropdown::UpdateOptions(const std::vector<std::string>& list) {
    eng::Dropdown* d = _dropdown.get();
    if (!d) return;
    const std::vector<std::string> shown = list;  // `list` may be `options` itself
    d->set_value(-1);
    d->clear_options();
    // Replaced before index 0 is set below, so a change reported by that call is looked up in the
    // new list. With an empty list OnValueChanged rejects index 0 and the last option text stays.
    options = shown;
    d->add_options(shown);
    d->set_value(0);
}

// The index counts within the options shown, not within _values: with values ab, cd, bc and filter
// c, index 0 is cd. An index outside the list, such as -1, is ignored.
void UIDropdown::OnValueChanged(int index) {
    if (index < 0 || index >= static_cast<int>(options.size())) return;
    _option = options[index];
    if (_onValueChanged) _onValueChanged->invoke(index);
}

// Filters the full values rather than the options shown, so deleting a letter brings entries back.
// The match is case-sensitive, and an empty text matches every value.
void UIDropdown::OnInputChanged(const std::string& text) {
    std::vector<std::string> shown;
    for (const std::string& v : _values)
        if (v.find(text) != std::string::npos) shown.push_back(v);
    UpdateOptions(shown);
}
