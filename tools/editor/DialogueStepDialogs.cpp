/*
 * Implements the editor dialogs for the dialogue, choice, story text, alert, emotion and operator
 * steps, together with the rows their lists draw. Each dialog's OnInit builds the widget wrapper,
 * attaches handlers that write into `node`, and ends with InitFrame; Fill then puts the step's
 * values into the widgets. Showing a value can run the same handler as typing it, which is why
 * several places copy values or set their state before touching a widget. List rows are drawn by
 * index from the step's own vectors. The last function registers these classes and those of the
 * neighbouring editor files.
 */
#include "tools/editor/DialogueStepDialogs.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "fmt/format.h"
#include "tilemap/TileGrid.h"
#include "tools/editor/ConditionDialogs.h"
#include "tools/editor/ConditionItems.h"
#include "tools/editor/DialogOptionItemCtrl.h"
#include "tools/editor/FeatureStepDialogs.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/MapStepDialogs.h"
#include "tools/editor/VariableStepDialogs.h"
#include "ui/lists/UIGrid.h"
#include "ui/lists/UIList.h"
#include "ui/widgets/UILabel.h"

// ---------------------------------------------------------------- dialogue

void DialogDataItem::RegisterMembers(eng::rt::ClassBuilder<DialogDataItem>&) {}

void DialogDataItem::OnCreate() {
    UIButton::OnCreate();
    Bind();
}

// Called from both OnCreate and BindValue, in whichever order they come; the first call that finds
// a game object makes the wrapper and later ones do nothing.
void DialogDataItem::Bind() {
    if (!wrapper && gameObject) wrapper = UIWrapper::UIWrapper_DialogDataItem::BindValue(*gameObject);
}

// "#self" has a fixed picture; other names become a file name, so "Guard" gives
// "TalkerHead/Guard.png".
std::string DialogDataItem::HeadPath(const std::string& head) {
    return head == "#self" ? std::string("TalkerHead/King_1.png") : "TalkerHead/" + head + ".png";
}

void DialogDataItem::BindValue(const AdvDialogData& data) {
    // A list renders a new row before the row has woken.
    Bind();
    if (!wrapper) return;
    if (UILabel* content = wrapper->content.get()) content->set_content(data.Content);
    if (UILabel* name = wrapper->name.get()) name->set_content(data.TalkerName);
    eng::RawImage* head = wrapper->RawImage_head.get();
    if (!head) return;
    // Both an empty name and "0" mean a line without a head, so no picture is looked up for them.
    if (data.TalkeHead.empty() || data.TalkeHead == "0") {
        head->owner().set_active(false);
        return;
    }
    // An earlier line shown in this row may have hidden the picture, so it is switched on again
    // before loading.
    head->owner().set_active(true);
    ZRResourcesHelper::LoadTextureToRawImage(head, HeadPath(data.TalkeHead));
}

void DialogNodeDialog::RegisterMembers(eng::rt::ClassBuilder<DialogNodeDialog>&) {
    // Ties the step to parameter 0 of the dialog, so callers have to pass it first.
    UIParamAttribute::Mark(0, &DialogNodeDialog::node, "node");
}

void DialogNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_DialogNodeDialog>(*this);
    if (!wrapper) return;
    if (EditMap::Button* import = wrapper->import.get())
        import->onClick().add_listener(Guard<DialogNodeDialog>([](DialogNodeDialog& d) {
            if (!d.node) return;
            // The id reaches the step only on this click, not while typing. It has to be stored
            // before ShowDialogs, which reads it from the step to find the lines.
            d.node->id = d.wrapper->InputField_id ? d.wrapper->InputField_id->text() : std::string();
            d.ShowDialogs();
            d.SetDirty();
        }));
    if (UIGrid* grid = wrapper->dialogs.get())
        grid->itemRenderer.AddListener(Guard<DialogNodeDialog>([](DialogNodeDialog& d, int index, UIBase* item) {
            // The grid hands over its rows as UIBase, and the index is checked against the lines
            // the step has now, so a row of another type or beyond the end is left alone.
            auto* row = dynamic_cast<DialogDataItem*>(item);
            if (!row || !d.node || index < 0 || index >= static_cast<int>(d.node->dialogs.size())) return;
            row->BindValue(d.node->dialogs[static_cast<size_t>(index)]);
        }));
    InitFrame();
}

void DialogNodeDialog::Fill() {
    if (wrapper) ShowText(wrapper->InputField_id.get(), node->id);
    ShowDialogs();
}

// With an id, the lines are read from the pool and replace those in the step; with an empty id,
// the step's own lines are shown. A failed read or an id without rows returns early and leaves
// both the step's lines and the grid as they were.
void DialogNodeDialog::ShowDialogs() {
    if (!node) return;
    if (!node->id.empty()) {
        ZRSqliteRows rows;
        // The read may throw; catching it here logs the error and keeps the exception from passing
        // through Fill or the import button's handler.
        try {
            rows = DialogNode::PoolRows(node->id);
        } catch (const std::exception& e) {
            eng::log::error(std::string("t_dialogue_pool: ") + e.what());
            return;
        }
        if (rows.empty()) return;
        node->dialogs = AdvDialogData::ParseDialogLst(rows);
    }
    // Setting the count makes the grid draw its rows through itemRenderer, so the step's lines
    // must be in place before it.
    if (UIGrid* grid = wrapper ? wrapper->dialogs.get() : nullptr) grid->set_Count(static_cast<int>(node->dialogs.size()));
}

// ---------------------------------------------------------------- choice

void SelectOptionItem::RegisterMembers(eng::rt::ClassBuilder<SelectOptionItem>&) {}

void SelectOptionItem::OnCreate() { Bind(); }

void SelectOptionItem::Bind() {
    // OnCreate and Show both come here. Returning when the wrapper exists also keeps the listeners
    // below from being attached twice, which would run each handler twice.
    if (wrapper || !gameObject) return;
    wrapper = UIWrapper::UIWrapper_SelectOptionItem::BindValue(*gameObject);
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto with = [self](auto act) {
        return [self, act](auto&&... args) {
            auto row = std::dynamic_pointer_cast<SelectOptionItem>(self.lock());
            if (!row || IsNone(row)) return;
            // The option is looked up afresh for each event. A pointer kept from an earlier one
            // would dangle once adding or deleting has replaced the step's vector.
            if (OptionData* option = row->Option()) act(*row, *option, args...);
        };
    };
    if (eng::InputField* icon = wrapper->InputField_icon.get())
        icon->on_value_changed.add_listener(
            with([](SelectOptionItem&, OptionData& option, const std::string& text) { option.icon = text; }));
    if (eng::InputField* key = wrapper->InputField_optionKey.get())
        key->on_value_changed.add_listener(with([](SelectOptionItem& row, OptionData& option, const std::string& text) {
            option.option = text;
            std::string desc;
            // The preview changes only when the language table has a text for the key; for an
            // unknown key it keeps what it showed, while the key itself is stored all the same.
            if (NodeDialog::LanguageDesc(text, desc))
                if (eng::InputField* preview = row.wrapper->InputField_option.get()) preview->set_text(desc);
        }));
    if (eng::Toggle* enable = wrapper->Toggle_enable.get())
        enable->on_value_changed.add_listener(
            with([](SelectOptionItem&, OptionData& option, bool on) { option.enable = on; }));
}

// Null when the step is gone or the index lies outside its options. The pointer is valid only
// until the options vector changes, so callers use it at once and do not keep it.
OptionData* SelectOptionItem::Option() const {
    auto node = node_.lock();
    if (!node || index_ < 0 || index_ >= static_cast<int>(node->options.size())) return nullptr;
    return &node->options[static_cast<size_t>(index_)];
}

void SelectOptionItem::Show(const std::shared_ptr<SelectNode>& node, int index) {
    // The step and index are set before any widget is touched. The handlers run by the lines below
    // find their option through these two, and with the old pair they would write this option's
    // text into the one the row showed before.
    node_ = node;
    index_ = index;
    // A list renders a new row before the row has woken.
    Bind();
    const OptionData* option = Option();
    if (!wrapper || !option) return;
    // Copies: each line below may write the option back through its handler.
    const OptionData shown = *option;
    NodeDialog::ShowText(wrapper->InputField_icon.get(), shown.icon);
    NodeDialog::ShowText(wrapper->InputField_optionKey.get(), shown.option);
    if (eng::Toggle* enable = wrapper->Toggle_enable.get()) enable->set_is_on(shown.enable);
}

void SelectNodeDialog::RegisterMembers(eng::rt::ClassBuilder<SelectNodeDialog>&) {
    UIParamAttribute::Mark(0, &SelectNodeDialog::node, "node");
}

void SelectNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_SelectNodeDialog>(*this);
    if (!wrapper) return;
    TextField<SelectNodeDialog>(wrapper->InputField_head.get(),
                                [](SelectNodeDialog& d, const std::string& text) { d.node->head = text; });
    // The third argument, whether the key has a language row, is ignored for the name and the
    // description: an unknown key is stored too.
    KeyField<SelectNodeDialog>(wrapper->InputField_nameKey.get(), wrapper->InputField_name.get(),
                               [](SelectNodeDialog& d, const std::string& text, bool) {
                                   d.node->name = text;
                                   d.SetDirty();
                               });
    KeyField<SelectNodeDialog>(wrapper->InputField_descKey.get(), wrapper->InputField_desc.get(),
                               [](SelectNodeDialog& d, const std::string& text, bool) {
                                   d.node->desc = text;
                                   d.SetDirty();
                               });
    if (UIList* list = wrapper->options.get()) {
        list->itemRenderer.AddListener(Guard<SelectNodeDialog>([](SelectNodeDialog& d, int index, UIBase* item) {
            if (auto* row = dynamic_cast<SelectOptionItem*>(item)) row->Show(d.node, index);
        }));
        // Choosing and releasing a row share one method, which sorts out the order in which the
        // two events arrive.
        list->onClick.AddListener(Guard<SelectNodeDialog>([](SelectNodeDialog& d, int index, UIBase*) { d.Selected(index, true); }));
        list->offClick.AddListener(
            Guard<SelectNodeDialog>([](SelectNodeDialog& d, int index, UIBase*) { d.Selected(index, false); }));
    }
    if (EditMap::Button* add = wrapper->addBtn.get())
        add->onClick().add_listener(Guard<SelectNodeDialog>([](SelectNodeDialog& d) { d.AddOption(); }));
    if (EditMap::Button* del = wrapper->deleteBtn.get())
        del->onClick().add_listener(Guard<SelectNodeDialog>([](SelectNodeDialog& d) { d.DeleteOption(); }));
    InitFrame();
}

// Expects `node` to be set; only the wrapper is tested.
void SelectNodeDialog::Fill() {
    ShowText(wrapper ? wrapper->InputField_head.get() : nullptr, node->head);
    ShowText(wrapper ? wrapper->InputField_nameKey.get() : nullptr, node->name);
    ShowText(wrapper ? wrapper->InputField_descKey.get() : nullptr, node->desc);
    ShowOptions();
}

void SelectNodeDialog::ShowOptions() {
    if (UIList* list = wrapper ? wrapper->options.get() : nullptr) list->set_Count(static_cast<int>(node->options.size()));
}

// A release counts only for the row that is current. Going from row 2 to row 5, the choice of 5
// may come before the release of 2: current_option is then 5, the release of 2 does not match, and
// 5 stays chosen. In the other order the choice is cleared first and then set to 5.
void SelectNodeDialog::Selected(int index, bool on) {
    if (on) current_option = static_cast<size_t>(index);
    else if (current_option == static_cast<size_t>(index)) current_option.reset();
    // Delete can be pressed only while a row is chosen.
    if (EditMap::Button* del = wrapper ? wrapper->deleteBtn.get() : nullptr) del->set_enable(current_option.has_value());
    SetDirty();
}

void SelectNodeDialog::AddOption() {
    if (!node) return;
    std::vector<OptionData> options = node->options;
    options.push_back(OptionData::Init("", "", false));
    // The whole vector is replaced, which ends any pointer obtained from Option(). Rows are not
    // harmed, as they keep the step and an index.
    node->options = std::move(options);
    ShowOptions();
    SetDirty();
}

void SelectNodeDialog::DeleteOption() {
    // The index is tested again because the options may have become fewer since the row was
    // chosen.
    if (!node || !current_option || *current_option >= node->options.size()) return;
    std::vector<OptionData> options = node->options;
    // Options behind the removed one move up: with four options, deleting index 1 turns the old 2
    // and 3 into 1 and 2. ShowOptions then passes the new count to the list.
    options.erase(options.begin() + static_cast<std::ptrdiff_t>(*current_option));
    node->options = std::move(options);
    // Without this, a second click on delete would remove the option that has just moved into the
    // freed place.
    current_option.reset();
    ShowOptions();
    SetDirty();
}

// ---------------------------------------------------------------- story text and alert

void PlotTextNodeDialog::RegisterMembers(eng::rt::ClassBuilder<PlotTextNodeDialog>&) {
    UIParamAttribute::Mark(0, &PlotTextNodeDialog::node, "node");
}

void PlotTextNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_PlotTextNodeDialog>(*this);
    if (!wrapper) return;
    // Only an existing key reaches the step; nothing here enables Apply.
    KeyField<PlotTextNodeDialog>(wrapper->InputField_TitleKey.get(), wrapper->InputField_title.get(),
                                 [](PlotTextNodeDialog& d, const std::string& text, bool hasRow) {
                                     if (hasRow) d.node->title = text;
                                 });
    KeyField<PlotTextNodeDialog>(wrapper->InputField_key.get(), wrapper->InputField_desc.get(),
                                 [](PlotTextNodeDialog& d, const std::string& text, bool hasRow) {
                                     if (hasRow) d.node->desc = text;
                                 });
    InitFrame();
}

void PlotTextNodeDialog::Fill() {
    // Copies: the first line may change the step through its handler.
    const std::string title = node->title, desc = node->desc;
    if (!title.empty()) ShowText(wrapper ? wrapper->InputField_TitleKey.get() : nullptr, title);
    if (!desc.empty()) ShowText(wrapper ? wrapper->InputField_key.get() : nullptr, desc);
}

void AlertNodeDialog::RegisterMembers(eng::rt::ClassBuilder<AlertNodeDialog>&) {
    UIParamAttribute::Mark(0, &AlertNodeDialog::node, "node");
}

void AlertNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_AlertNodeDialog>(*this);
    if (!wrapper) return;
    // Unlike the story text, the alert takes the key whether or not it has a language row, and
    // marks the dialog as changed.
    KeyField<AlertNodeDialog>(wrapper->InputField_key.get(), wrapper->InputField_content.get(),
                              [](AlertNodeDialog& d, const std::string& text, bool) {
                                  d.node->text = text;
                                  d.SetDirty();
                              });
    InitFrame(true);
}

void AlertNodeDialog::Fill() {
    if (!node->text.empty()) ShowText(wrapper ? wrapper->InputField_key.get() : nullptr, node->text);
}

// ---------------------------------------------------------------- emotion

void EmotionNodeDialog::RegisterMembers(eng::rt::ClassBuilder<EmotionNodeDialog>&) {
    UIParamAttribute::Mark(0, &EmotionNodeDialog::node, "node");
}

// A position in this list is cast to Emotion and back, so the order must stay that of the type's
// values. The static vector is built once, so the returned reference stays valid.
const std::vector<std::string>& EmotionNodeDialog::EmotionOptions() {
    static const std::vector<std::string> options{"None",  "Surprised", "Doubt",   "Pleasure",    "Motivated", "Anger",
                                                  "Sweat", "Hesitate",  "Silence", "Inspiration", "Asleep"};
    return options;
}

// Gets the tag back out of a label of the target list. For "03:  Guard" the part behind the first
// colon is "  Guard", and without its leading blanks "Guard". A label with no colon, or with only
// blanks behind it, gives an empty tag.
std::string EmotionNodeDialog::TagOf(const std::string& option) {
    const size_t colon = option.find(':');
    if (colon == std::string::npos) return "";
    std::string rest = option.substr(colon + 1);
    // The tag ends at a second colon if there is one; otherwise find gives npos and substr takes
    // all the rest.
    rest = rest.substr(0, rest.find(':'));
    const size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : rest.substr(start);
}

void EmotionNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_EmotionNodeDialog>(*this);
    if (!wrapper) return;
    if (eng::Dropdown* targets = wrapper->Dropdown_id.get()) {
        // The handler needs the list itself to read the label, and holds it by a reference it can
        // test when the event comes.
        eng::Ref<eng::Dropdown> ref(targets);
        targets->on_value_changed.add_listener(Guard<EmotionNodeDialog>([ref](EmotionNodeDialog& d, int index) {
            const eng::Dropdown* list = ref.get();
            // The id comes from options2id and the tag from the label, so the index has to lie
            // within both. They can differ in length: OnHide empties options2id but leaves the
            // labels.
            if (!d.node || !list || index < 0 || index >= static_cast<int>(d.options2id.size()) ||
                index >= static_cast<int>(list->options.size()))
                return;
            d.node->id = d.options2id[static_cast<size_t>(index)];
            // Entry 0 thus stores "#self" as the id and "玩家" as the tag.
            d.node->tag = TagOf(list->options[static_cast<size_t>(index)].text);
            d.SetDirty();
        }));
    }
    FixedList<EmotionNodeDialog>(wrapper->Dropdown_emotion.get(), EmotionOptions(),
                                 [](EmotionNodeDialog& d, int index) { d.node->emotion = static_cast<Emotion>(index); });
    FloatField<EmotionNodeDialog>(wrapper->InputField_duration.get(),
                                  [](EmotionNodeDialog& d, float v) { d.node->duration = v; });
    InitFrame();
}

void EmotionNodeDialog::Fill() {
    ShowIndex(wrapper->Dropdown_emotion.get(), static_cast<int>(node->emotion));
    ShowFloat(wrapper->InputField_duration.get(), node->duration);
    eng::Dropdown* targets = wrapper->Dropdown_id.get();
    if (!targets) return;
    // `texts` and options2id run in parallel: position i in one is the label of position i in the
    // other, so each addition must go to both. The first two entries are there with or without a
    // map.
    std::vector<std::string> texts{"01:  玩家", "02:  本事件"};
    options2id = {"#self", "#current"};
    if (const std::shared_ptr<TileGrid>& map = EditTileMapUIView::current())
        for (const std::shared_ptr<TileUnit>& unit : map->units) {
            // A unit is addressed by its tag, so one without a tag cannot be a target and gets no
            // entry.
            if (!unit || unit->tag().empty()) continue;
            // The number is taken before the label is added: with the two fixed entries present,
            // the first tagged unit becomes "03:", padded to two digits.
            texts.push_back(fmt::format("{:02}:  {}", texts.size() + 1, unit->tag()));
            options2id.push_back(unit->tag());
        }
    // The ids are complete before the list is refilled, so a handler run by the selection below
    // finds the id that belongs to its index.
    targets->clear_options();
    targets->add_options(texts);
    const std::string id = node->id;
    if (id.empty()) return ShowIndex(targets, 0);
    for (size_t i = 0; i < options2id.size(); ++i)
        if (options2id[i] == id) return ShowIndex(targets, static_cast<int>(i));
    // An id that no entry has, such as a tag no unit on the current map carries, also shows entry
    // 0, but with false as the last argument, unlike the two cases above.
    ShowIndex(targets, 0, false);
}

void EmotionNodeDialog::OnHide() {
    node = nullptr;
    // With no ids left, a late event from the target list fails the range check and changes
    // nothing.
    options2id.clear();
    NodeDialog::OnHide();
}

// ---------------------------------------------------------------- operators

void EditOtherNodeDialog::RegisterMembers(eng::rt::ClassBuilder<EditOtherNodeDialog>&) {
    UIParamAttribute::Mark(0, &EditOtherNodeDialog::node, "node");
}

void EditOtherNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_EditOtherNodeDialog>(*this);
    if (!wrapper) return;
    // The step stores the operator's text and not its position, so the order of the list does not
    // matter to it.
    TextList<EditOtherNodeDialog>(wrapper->Dropdown_operator.get(), OtherNode::operators,
                                  [](EditOtherNodeDialog& d, const std::string& text) { d.node->_operator = text; });
    InitFrame();
}

// Looks the entry up by text, the form in which the handler stores it.
void EditOtherNodeDialog::Fill() { ShowOptionText(wrapper->Dropdown_operator.get(), node->_operator); }

void AddEffNodeDialog::RegisterMembers(eng::rt::ClassBuilder<AddEffNodeDialog>&) {
    UIParamAttribute::Mark(0, &AddEffNodeDialog::node, "node");
}

void AddEffNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_AddEffNodeDialog>(*this);
    if (!wrapper) return;
    // Works as in the dialog above, with the operators taken from AddEffNode's own list.
    TextList<AddEffNodeDialog>(wrapper->Dropdown_operator.get(), AddEffNode::operators(),
                               [](AddEffNodeDialog& d, const std::string& text) { d.node->_operator = text; });
    InitFrame();
}

void AddEffNodeDialog::Fill() { ShowOptionText(wrapper->Dropdown_operator.get(), node->_operator); }

// ---------------------------------------------------------------- registry

void RegisterEditorStepDialogClasses() {
    eng::rt::register_class<NodeDialog>();
    eng::rt::register_class<DialogDataItem>();
    eng::rt::register_class<DialogNodeDialog>();
    eng::rt::register_class<SelectOptionItem>();
    eng::rt::register_class<SelectNodeDialog>();
    eng::rt::register_class<PlotTextNodeDialog>();
    eng::rt::register_class<AlertNodeDialog>();
    eng::rt::register_class<EmotionNodeDialog>();
    eng::rt::register_class<EditOtherNodeDialog>();
    eng::rt::register_class<AddEffNodeDialog>();
    // The condition items and the answer row have no registration function of their own, so they
    // are added here.
    eng::rt::register_class<ConditionGlobalVarsItem>();
    eng::rt::register_class<ConditionLevelItem>();
    eng::rt::register_class<ConditionToggleItem>();
    eng::rt::register_class<ConditionOtherItem>();
    eng::rt::register_class<DialogOptionItemCtrl>();
    // The variable, map and feature dialogs keep their own lists; calling them here lets one call
    // register all these groups.
    RegisterVariableStepDialogClasses();
    RegisterMapStepDialogClasses();
    RegisterFeatureStepDialogClasses();
}
