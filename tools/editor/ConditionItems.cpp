/*
 * Builds the inline rows through which the flow page edits a condition object it shares with the
 * flow, with no working copy and no confirm step. Each item finds its widgets, attaches listeners
 * that write into the condition, and afterwards sets the widgets from it, so the first display
 * runs through the same handlers as a user's edit. The listeners hold the item weakly and check it
 * and its condition on each event. The variable item is wired once in OnCreate and can be given
 * another condition through BindValue, while the other three are made by Create, which runs Init
 * on the new instance.
 */
#include "tools/editor/ConditionItems.h"

#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "tools/editor/ConditionDialogs.h"
#include "tools/editor/NodeDialog.h"

namespace {

// The component T at `path` below the item, or none.
template <class T>
eng::Ref<T> ConditionItemChild(const HotBehaviour& item, const char* path) {
    // An item without a transform and a path that leads nowhere both end in an empty reference, so
    // callers test the result before they use it.
    eng::Transform* t = item.transform ? item.transform->find(path) : nullptr;
    if (!t) return {};
    // A scene object is the owner itself and not a component on it, so it cannot be fetched
    // through get<T>(); the branch is chosen at compile time.
    if constexpr (std::is_same_v<T, eng::SceneObject>) return eng::Ref<T>(&t->owner());
    else return eng::Ref<T>(t->owner().template get<T>());
}

// The canvas group that greys `content`, added when the template has none.
eng::CanvasGroup* ConditionItemGroup(eng::SceneObject* content) {
    if (!content) return nullptr;
    // The group is looked up before one is added, so greying the same content again and again
    // keeps using one group.
    if (auto* group = content->get<eng::CanvasGroup>()) return group;
    return &content->add<eng::CanvasGroup>();
}

// The value field of the variable and level items: empty text is 0, a whole
// number is stored, anything else keeps the value.
bool ConditionItemValue(const std::string& text, int& out) {
    // Callers write `out` to the condition only on true: "" gives 0 and true, "12" gives 12 and
    // true.
    if (text.empty()) {
        out = 0;
        return true;
    }
    return NodeDialog::ParseNumber(text, out);
}

// The script T of a new instance of `path` under `parent`; none (logged) when
// the template is missing or carries no T.
template <class T>
std::shared_ptr<T> ConditionItemMake(eng::Transform* parent, const char* path) {
    eng::Ref<eng::SceneObject> go = parent ? LogicUtils::CreatePrefab(*parent, path) : LogicUtils::CreatePrefab(path);
    if (!go) return nullptr;
    auto item = HotGameObjectExt::GetHotComponent<T>(*go);
    // A script pointer can be set and still count as none, so both tests are needed before the
    // item is handed out.
    if (!item || IsNone(item)) {
        eng::log::error(std::string(T::StaticClass().full_name) + " is missing on " + path);
        return nullptr;
    }
    return item;
}

// The enable toggle of the level and switch items: the flag, and the
// content greyed while it is off.
template <class Item>
void ConditionItemEnable(Item& item) {
    // The listener is stored in the toggle; a strong pointer here would keep the item alive for as
    // long as the toggle holds the listener. The condition must be set before this function is
    // called, which each Init ensures by returning early on null.
    std::weak_ptr<HotBehaviour> self = item.weak_from_this();
    // The item comes in as an argument so that the listener can pass the one it has just locked,
    // and the direct call at the end can pass `item`.
    auto grey = [](Item& it, bool on) {
        if (eng::CanvasGroup* group = ConditionItemGroup(it.GO_content.get())) group->interactable = on;
    };
    if (eng::Toggle* toggle = item.Toggle_enable.get())
        toggle->on_value_changed.add_listener([self, grey](bool on) {
            // weak_from_this belongs to the HotBehaviour base, so the locked pointer is cast back
            // to the item's own type; it is null once the item is gone.
            auto it = std::dynamic_pointer_cast<Item>(self.lock());
            if (!it || IsNone(it) || !it->condition) return;
            it->condition->enable = on;
            grey(*it, on);
        });
    if (eng::Toggle* toggle = item.Toggle_enable.get()) toggle->set_is_on(item.condition->enable);
    // A toggle already showing the flag raised nothing: grey it here.
    grey(item, item.condition->enable);
}

}  // namespace

// ---------------------------------------------------------------- variable item

void ConditionGlobalVarsItem::RegisterMembers(eng::rt::ClassBuilder<ConditionGlobalVarsItem>&) {}

// Wires the widgets before any condition is known: the handlers drop their events until BindValue
// has set one. Without a game object the wrapper stays null, and the methods below test for that.
void ConditionGlobalVarsItem::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_ConditionGlobalVarsItem::BindValue(*gameObject);
    canvasGroup = eng::Ref<eng::CanvasGroup>(gameObject->get_in_children<eng::CanvasGroup>(true));
    // Without a group in the template one is put on the item's own object, so ShowEnable has
    // something to switch.
    if (!canvasGroup) canvasGroup = eng::Ref<eng::CanvasGroup>(&gameObject->add<eng::CanvasGroup>());
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Wraps a handler so that it runs only for a live item with a condition. The event's arguments
    // are passed on as they come, so one wrapper serves the bool, text, index and argument-free
    // events.
    auto with = [self](auto act) {
        return [self, act](auto&&... args) {
            auto it = std::dynamic_pointer_cast<ConditionGlobalVarsItem>(self.lock());
            if (it && !IsNone(it) && it->condition) act(*it, args...);
        };
    };
    if (eng::Toggle* toggle = wrapper->Toggle_enable.get())
        toggle->on_value_changed.add_listener(with([](ConditionGlobalVarsItem& it, bool on) {
            it.condition->enable = on;
            it.ShowEnable();
        }));
    if (eng::InputField* field = wrapper->InputField_value.get())
        field->on_value_changed.add_listener(with([](ConditionGlobalVarsItem& it, const std::string& text) {
            int v = 0;
            if (ConditionItemValue(text, v)) it.condition->value = v;
        }));
    if (eng::Dropdown* list = wrapper->Dropdown_operation.get()) {
        // The template's own options must go first: the chosen index is stored as the operation,
        // so label 0 has to stand at position 0.
        list->clear_options();
        list->add_options(ConditionOperations());
        list->on_value_changed.add_listener(with([](ConditionGlobalVarsItem& it, int op) {
            // A negative index is no operation; the condition keeps the one it had.
            if (op >= 0) it.condition->operation = op;
        }));
    }
    if (UIButton* button = wrapper->valueBtn.get())
        button->onClick().add_listener(with([](ConditionGlobalVarsItem& it) { it.ChooseVariable(); }));
}

// May be called again with another condition. The listeners read `condition` when an event
// arrives, so they follow the change without being attached anew.
void ConditionGlobalVarsItem::BindValue(const std::shared_ptr<GlobalVarsCondition>& value) {
    condition = value;
    if (!condition || !wrapper) return;
    // Called directly because a toggle that already shows the flag raises no event, which would
    // leave the group and the button in their earlier state.
    ShowEnable();
    // Copies: each line below writes its value back through its handler.
    const bool enable = condition->enable;
    const int shown = condition->value, operation = condition->operation;
    if (eng::Toggle* toggle = wrapper->Toggle_enable.get()) toggle->set_is_on(enable);
    NodeDialog::ShowNumber(wrapper->InputField_value.get(), shown);
    NodeDialog::ShowIndex(wrapper->Dropdown_operation.get(), operation);
    ShowVariable();
}

// No condition counts as off. The group and the variable button are set from the same flag, so
// they cannot disagree.
void ConditionGlobalVarsItem::ShowEnable() {
    const bool on = condition && condition->enable;
    if (canvasGroup) canvasGroup->interactable = on;
    if (UIButton* button = wrapper ? wrapper->valueBtn.get() : nullptr) button->set_enable(on);
}

// The caption is built from the variable's index, not from the condition's name, so it has to be
// refreshed whenever the index changes.
void ConditionGlobalVarsItem::ShowVariable() {
    if (UIButton* button = wrapper ? wrapper->valueBtn.get() : nullptr)
        button->set_title(condition ? NodeDialog::VariableLabel(condition->index) : std::string());
}

// Reached only through the guarded click handler, so the condition is set here. The pick may
// arrive later, when the item is gone or bound anew; the callback therefore checks again and
// writes to the condition bound at that moment.
void ConditionGlobalVarsItem::ChooseVariable() {
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    NodeDialog::PickVariable(condition->index, [self](int index) {
        auto it = std::dynamic_pointer_cast<ConditionGlobalVarsItem>(self.lock());
        if (!it || IsNone(it) || !it->condition) return;
        // The number only; the condition's name stays as it was.
        it->condition->index = index;
        it->ShowVariable();
    });
}

// ---------------------------------------------------------------- level, switch and rule items

void ConditionLevelItem::RegisterMembers(eng::rt::ClassBuilder<ConditionLevelItem>&) {}

// The result may be null, so callers test it; an item that is returned has already been wired and
// filled.
std::shared_ptr<ConditionLevelItem> ConditionLevelItem::Create(eng::Transform* parent,
                                                               const std::shared_ptr<LevelCondition>& condition) {
    auto item = ConditionItemMake<ConditionLevelItem>(parent, kPath);
    if (item) item->Init(condition);
    return item;
}

// Each call attaches a further set of listeners, so it belongs once to a fresh instance, as Create
// does it. A widget missing from the template leaves its reference empty, and its part is skipped.
void ConditionLevelItem::Init(const std::shared_ptr<LevelCondition>& value) {
    condition = value;
    Toggle_enable = ConditionItemChild<eng::Toggle>(*this, "Toggle_enable");
    GO_content = ConditionItemChild<eng::SceneObject>(*this, "GO_content");
    InputField_value = ConditionItemChild<eng::InputField>(*this, "GO_content/InputField_value");
    Dropdown_operation = ConditionItemChild<eng::Dropdown>(*this, "GO_content/Dropdown_operation");
    if (!condition) return;
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Gives the handlers the live item or null. The shared pointer it returns also keeps the item
    // alive until the handler is done.
    auto item = [self] {
        auto it = std::dynamic_pointer_cast<ConditionLevelItem>(self.lock());
        return it && !IsNone(it) && it->condition ? it : nullptr;
    };
    if (eng::InputField* field = InputField_value.get())
        field->on_value_changed.add_listener([item](const std::string& text) {
            int v = 0;
            if (auto it = item(); it && ConditionItemValue(text, v)) it->condition->value = v;
        });
    if (eng::Dropdown* list = Dropdown_operation.get()) {
        list->clear_options();
        list->add_options(ConditionOperations());
        list->on_value_changed.add_listener([item](int op) {
            if (auto it = item(); it && op >= 0) it->condition->operation = op;
        });
    }
    const int shown = condition->value, operation = condition->operation;
    // Follows the wiring of the other widgets, and the value and operation have been read by now,
    // so no handler can alter what is shown next.
    ConditionItemEnable(*this);
    NodeDialog::ShowNumber(InputField_value.get(), shown);
    NodeDialog::ShowIndex(Dropdown_operation.get(), operation);
}

void ConditionToggleItem::RegisterMembers(eng::rt::ClassBuilder<ConditionToggleItem>&) {}

std::shared_ptr<ConditionToggleItem> ConditionToggleItem::Create(eng::Transform* parent,
                                                                 const std::shared_ptr<ToggleCondition>& condition) {
    auto item = ConditionItemMake<ConditionToggleItem>(parent, kPath);
    if (item) item->Init(condition);
    return item;
}

void ConditionToggleItem::Init(const std::shared_ptr<ToggleCondition>& value) {
    condition = value;
    Toggle_enable = ConditionItemChild<eng::Toggle>(*this, "Toggle_enable");
    GO_content = ConditionItemChild<eng::SceneObject>(*this, "GO_content");
    Dropdown_toggle = ConditionItemChild<eng::Dropdown>(*this, "GO_content/Dropdown_toggle");
    if (!condition) return;
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    if (eng::Dropdown* list = Dropdown_toggle.get()) {
        list->clear_options();
        // The index is cast straight to ToggleValue, so these labels must stay in the order of
        // that type's values.
        list->add_options({"A", "B", "C", "D"});
        list->on_value_changed.add_listener([self](int toggle) {
            auto it = std::dynamic_pointer_cast<ConditionToggleItem>(self.lock());
            if (it && !IsNone(it) && it->condition && toggle >= 0) it->condition->toggle = static_cast<ToggleValue>(toggle);
        });
    }
    // The same cast the other way round: the stored switch becomes the list position.
    const int shown = static_cast<int>(condition->toggle);
    ConditionItemEnable(*this);
    NodeDialog::ShowIndex(Dropdown_toggle.get(), shown);
}

void ConditionOtherItem::RegisterMembers(eng::rt::ClassBuilder<ConditionOtherItem>&) {}

std::shared_ptr<ConditionOtherItem> ConditionOtherItem::Create(eng::Transform* parent,
                                                               const std::shared_ptr<OtherCondition>& condition) {
    auto item = ConditionItemMake<ConditionOtherItem>(parent, kPath);
    if (item) item->Init(condition);
    return item;
}

void ConditionOtherItem::Init(const std::shared_ptr<OtherCondition>& value) {
    condition = value;
    Toggle_enable = ConditionItemChild<eng::Toggle>(*this, "Toggle_enable");
    // This field lies directly under the item, not under GO_content as in the level item.
    InputField_value = ConditionItemChild<eng::InputField>(*this, "InputField_value");
    if (!condition) return;
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto item = [self] {
        auto it = std::dynamic_pointer_cast<ConditionOtherItem>(self.lock());
        return it && !IsNone(it) && it->condition ? it : nullptr;
    };
    // Only the flag: nothing is greyed.
    if (eng::Toggle* toggle = Toggle_enable.get())
        toggle->on_value_changed.add_listener([item](bool on) {
            if (auto it = item()) it->condition->enable = on;
        });
    if (eng::InputField* field = InputField_value.get())
        field->on_value_changed.add_listener([item](const std::string& text) {
            // The rule's id is free text: it is stored as typed, the empty text included, with no
            // number check.
            if (auto it = item()) it->condition->id = text;
        });
    const bool enable = condition->enable;
    const std::string id = condition->id;
    if (eng::Toggle* toggle = Toggle_enable.get()) toggle->set_is_on(enable);
    NodeDialog::ShowText(InputField_value.get(), id);
}
