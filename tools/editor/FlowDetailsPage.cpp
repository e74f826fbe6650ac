/*
 * Runs the details page of a single flow: its plain fields, its conditions and its list of steps.
 * OnCreate hooks up the controls, OnBind fills them from the bound flow, and the handlers write
 * changes straight back into that flow. The steps are shown through a derived list of rows, which
 * ShowEvents has to rebuild after each change to them. Steps are edited and inserted by way of
 * copies: a dialog works on its own node, and a callback carries the result into the flow. Those
 * callbacks hold the page and flow weakly, since either may be gone by then.
 */
#include "tools/editor/FlowDetailsPage.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/log.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "flow/DialogNode.h"
#include "flow/steps/BattleNode.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/CollectionSteps.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/StorySteps.h"
#include "flow/steps/TeleportNode.h"
#include "flow/steps/ValueSteps.h"
#include "framework/LogicUtils.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRCallBack.h"
#include "tools/editor/ConditionItems.h"
#include "tools/editor/EditImageDialog.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/NodeDialog.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"

// ---------------------------------------------------------------- steps and their dialogs

namespace {
// DialogNode names its dialog constant differently, which is why its entry in the table below is
// written out by hand.
template <class T>
std::pair<std::string, std::string> FlowPageDialogOf() {
    return {T::Command, T::dialog};
}
}  // namespace

std::string NodeDialogName(const Node& node) {
    // Built once, at the first call. A new step kind needs an entry here before its dialog can be
    // opened from the page.
    static const std::vector<std::pair<std::string, std::string>> dialogs{
        FlowPageDialogOf<AddEffNode>(),         FlowPageDialogOf<AlertNode>(),
        FlowPageDialogOf<BattleNode>(),         FlowPageDialogOf<CarnetNode>(),
        FlowPageDialogOf<ChangeValueNode>(),    FlowPageDialogOf<CheckDomainNode>(),
        {DialogNode::Command, DialogNode::kDialog},
        FlowPageDialogOf<EmotionNode>(),        FlowPageDialogOf<ExpandChangeValueNode>(),
        FlowPageDialogOf<JudgeNode>(),          FlowPageDialogOf<MapOccupyNode>(),
        FlowPageDialogOf<MissionProgressNode>(), FlowPageDialogOf<MuseumNode>(),
        FlowPageDialogOf<OccupyDomainNode>(),   FlowPageDialogOf<OtherNode>(),
        FlowPageDialogOf<PlotAnimNode>(),       FlowPageDialogOf<PlotTextNode>(),
        FlowPageDialogOf<RewardNode>(),         FlowPageDialogOf<SelectNode>(),
        FlowPageDialogOf<SubmitNode>(),         FlowPageDialogOf<SwitchNode>(),
        FlowPageDialogOf<TeleportNode>(),       FlowPageDialogOf<UnlockFunctionNode>()};
    const std::string key = node.key();
    for (const auto& [k, dialog] : dialogs)
        if (k == key) return dialog;
    // An empty name means that the kind has no dialog; ShowNodeDialog then returns false without a
    // warning.
    return {};
}

// The copy is made by passing Write's output through Read on a new node of the same key, so it
// holds just what those two carry. The result is null when the key does not create a Node or when
// either side throws.
std::shared_ptr<Node> CopyNode(const Node& node) {
    std::shared_ptr<Node> copy;
    try {
        copy = std::dynamic_pointer_cast<Node>(ReflectFactory::Create(node.key()));
        if (copy) copy->Read(node.Write());
    } catch (const std::exception& e) {
        eng::log::error(std::string("FlowDetailsPage: ") + e.what());
        return nullptr;
    }
    return copy;
}

// Returns true once the dialog is shown. On false, done has not been called and will not be, so a
// caller must not wait for it.
bool ShowNodeDialog(const std::string& dialog, const std::shared_ptr<Node>& node, std::function<void()> done) {
    const eng::rt::TypeInfo* type = dialog.empty() ? nullptr : eng::rt::Registry::get().find(dialog);
    std::shared_ptr<UIDialog> made = type ? UIDialog::CreateDialog(*type) : nullptr;
    if (!made) {
        // A kind without a dialog, or one the editor has not made yet.
        if (!dialog.empty()) eng::log::warning("FlowDetailsPage: the step dialog " + dialog + " is not built");
        return false;
    }
    // The order is part of the contract: the step dialogs mark their node as parameter 0, and the
    // callback follows it.
    const eng::rt::Args args{
        eng::rt::Any(node),
        eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(std::move(done)), eng::rt::type_of<ZRCallBackVoid>())};
    UIUtils::ShowModal(made, &args);
    return true;
}

// ---------------------------------------------------------------- the page

const std::vector<std::string>& FlowDetailsPage::TriggerLabels() {
    // The position is the numeric FlowTrigger value, since the dropdown index is cast to the enum
    // and back. Picking the fifth label stores 4, so the labels cannot be reordered without the
    // enum.
    static const std::vector<std::string> labels{"无", "点击触发", "玩家到达", "玩家接触", "自动", "自动(仅一次)", "障碍物"};
    return labels;
}

const std::vector<int>& FlowDetailsPage::MarkerBits() {
    // Parallel to the toggles in MarkerToggle, entry by entry. The values jump from 128 to 1024;
    // bits 256 and 512 have no toggle here, and the handlers leave them as they are.
    static const std::vector<int> bits{1, 2, 4, 8, 16, 32, 64, 128, 1024};
    return bits;
}

void FlowDetailsPage::RegisterMembers(eng::rt::ClassBuilder<FlowDetailsPage>&) {
    UIParamAttribute::Mark(0, &FlowDetailsPage::flow, "flow");
}

// Turns the flat step list into rows with an end marker for each open level. Take a group at level
// 0, a step at level 1 and a plain step at level 0: the rows are group, step, marker (index 2,
// level 1), last step, marker (index 3, level 0). A marker's index and level are those a step
// inserted there will get.
std::vector<EventData> FlowDetailsPage::GetEvents(const Flow& flow) {
    std::vector<EventData> rows;
    const Node* previous = nullptr;
    int n = 0;
    // The deepest level open after a step: one below a group, else the step's own. A group with no
    // members therefore still gets a marker, which gives a place to insert its first one.
    auto open = [](const Node& p) { return p.level + (dynamic_cast<const GroupNode*>(&p) ? 1 : 0); };
    // Closes levels from the deepest outwards, both ends included, and adds nothing when from is
    // less than to. n is captured by reference, so a marker carries the index of the step that
    // comes next.
    auto close = [&rows, &n](int from, int to) {
        for (int level = from; level >= to; --level) rows.push_back({n, level, false, true, kEndMarker});
    };
    for (const auto& s : flow.nodes()) {
        if (!s) continue;
        if (previous) close(open(*previous), s->level + 1);
        rows.push_back({n, s->level, true, s->enable(), s->log()});
        ++n;
        previous = s.get();
    }
    if (previous) close(open(*previous), 1);
    // The closing marker at level 0 is added even for an empty flow, so there is always a row at
    // which to append.
    rows.push_back({n, 0, false, true, kEndMarker});
    return rows;
}

UIGrid* FlowDetailsPage::grid() const { return wrapper ? wrapper->events.get() : nullptr; }

eng::Toggle* FlowDetailsPage::MarkerToggle(size_t i) const {
    if (!wrapper) return nullptr;
    // Same order as MarkerBits, because both are read with the same index.
    const eng::Ref<eng::Toggle>* toggles[] = {&wrapper->Toggle_nametop,    &wrapper->Toggle_namebottom, &wrapper->Toggle_flagGreen,
                                              &wrapper->Toggle_flagyellowE, &wrapper->Toggle_flagyellowQ, &wrapper->Toggle_flaggrayQ,
                                              &wrapper->Toggle_flagbattle,  &wrapper->Toggle_flaghammer, &wrapper->Toggle_nametopboss};
    return i < std::size(toggles) ? toggles[i]->get() : nullptr;
}

void FlowDetailsPage::OnCreate() {
    if (!gameObject) return;
    try {
        // A template that does not match is logged and leaves wrapper null. The page's other
        // methods check for that and do nothing.
        wrapper = UIWrapper::UIWrapper_FlowDetailsPage::BindValue(*gameObject);
    } catch (const std::exception& e) {
        eng::log::error(std::string("FlowDetailsPage: ") + e.what());
    }
    if (!wrapper) return;
    // The controls keep these handlers, so a strong pointer here would let the page keep itself
    // alive.
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Handlers reach the page only while it lives and holds its flow.
    auto guard = [self](auto f) {
        return [self, f](auto&&... args) {
            auto page = std::dynamic_pointer_cast<FlowDetailsPage>(self.lock());
            if (!page || IsNone(page) || !page->flow) return;
            // The flow is looked up at each event and not captured, so the handlers wired once
            // here follow the page when it is bound to another flow.
            f(*page, *page->flow, std::forward<decltype(args)>(args)...);
        };
    };
    if (eng::Dropdown* trigger = wrapper->Dropdown_trigger.get()) {
        // Options already in the template are removed first; otherwise the indexes would not line
        // up with TriggerLabels.
        trigger->clear_options();
        trigger->add_options(TriggerLabels());
        trigger->on_value_changed.add_listener(
            guard([](FlowDetailsPage&, Flow& flow, int index) { flow.trigger = static_cast<FlowTrigger>(index); }));
    }
    if (eng::InputField* key = wrapper->InputField_nameKey.get())
        key->on_value_changed.add_listener(guard([](FlowDetailsPage& page, Flow& flow, const std::string& text) {
            flow.nameKey = text;
            page.ShowName();
        }));
    if (eng::Toggle* reverse = wrapper->Toggle_reverse.get())
        reverse->on_value_changed.add_listener(guard([](FlowDetailsPage& page, Flow& flow, bool on) {
            // The picture in the button is mirrored in place and not created again. Child 0 is the
            // sprite ShowPreview put there, and a flow without an image has none.
            flow.reverse = on;
            eng::Button* npc = page.wrapper->Btn_npc.get();
            if (npc && npc->owner().transform().child_count() > 0)
                EditImageDialog::Mirror(npc->owner().transform().child(0).owner());
        }));
    if (eng::Toggle* terrian = wrapper->Toggle_terrian.get())
        terrian->on_value_changed.add_listener(guard([](FlowDetailsPage&, Flow& flow, bool on) { flow.terrian = on; }));
    if (eng::Toggle* light = wrapper->Toggle_light.get())
        light->on_value_changed.add_listener(guard([](FlowDetailsPage&, Flow& flow, bool on) { flow.light = on; }));
    for (size_t i = 0; i < MarkerBits().size(); ++i)
        if (eng::Toggle* marker = MarkerToggle(i)) {
            const int bit = MarkerBits()[i];
            marker->on_value_changed.add_listener(guard([bit](FlowDetailsPage&, Flow& flow, bool on) {
                // Changes this toggle's bit alone. With ui at 5, switching off bit 4 leaves 1, and
                // switching on bit 16 gives 21.
                flow.ui = on ? (flow.ui | bit) : (flow.ui & ~bit);
            }));
        }
    if (eng::Button* npc = wrapper->Btn_npc.get())
        npc->on_click.add_listener(guard([](FlowDetailsPage& page, Flow&) { page.PickImage(); }));
    if (EditMap::Button* insert = wrapper->insertEventBtn.get())
        insert->onClick().add_listener(guard([](FlowDetailsPage& page, Flow&) { page.InsertSelected(); }));
    if (EditMap::Button* remove = wrapper->deleteEventBtn.get())
        remove->onClick().add_listener(guard([](FlowDetailsPage& page, Flow&) { page.DeleteSelected(); }));
    if (UIGrid* list = grid())
        list->itemRenderer.AddListener([self](int index, UIBase* item) {
            auto page = std::dynamic_pointer_cast<FlowDetailsPage>(self.lock());
            if (page && !IsNone(page)) page->RenderRow(index, item);
        });
}

void FlowDetailsPage::OnBind() {
    if (!wrapper || !flow) return;
    // Holds on to one flow for the whole fill, even if a handler set off by a control below
    // rebinds the page.
    const std::shared_ptr<Flow> shown = flow;
    NodeDialog::ShowText(wrapper->InputField_nameKey.get(), shown->nameKey);
    ShowName();
    if (eng::Dropdown* trigger = wrapper->Dropdown_trigger.get()) trigger->set_value(static_cast<int>(shown->trigger));
    // Copied before the controls are set, because setting a toggle can run the handlers that write
    // these same fields.
    const bool reverse = shown->reverse, terrian = shown->terrian, light = shown->light;
    const int ui = shown->ui;
    // Set without notifying, since the handler would mirror whatever picture is still in the
    // button. ShowPreview below applies the reversal to the new one.
    if (eng::Toggle* t = wrapper->Toggle_reverse.get()) t->set_is_on_without_notify(reverse);
    if (eng::Toggle* t = wrapper->Toggle_terrian.get()) t->set_is_on(terrian);
    if (eng::Toggle* t = wrapper->Toggle_light.get()) t->set_is_on(light);
    // A ui value of 1025 is 1024 + 1, so it ticks the first and the last toggle.
    for (size_t i = 0; i < MarkerBits().size(); ++i)
        if (eng::Toggle* t = MarkerToggle(i)) t->set_is_on((ui & MarkerBits()[i]) != 0);
    ShowEvents();
    ShowPreview(shown->image);
    if (eng::SceneObject* parent = wrapper->GO_condsParent.get()) {
        // Items of the previously bound flow go first, or they would pile up with each bind.
        LogicUtils::ClearAllOldContents(parent->transform(), true, {});
        for (const auto& condition : shown->conditions) CreateConditionItem(condition);
    }
}

void FlowDetailsPage::ShowName() {
    if (!wrapper || !flow) return;
    std::string desc;
    // When the key gives no text, the flow's own name is shown instead.
    if (!NodeDialog::LanguageDesc(flow->nameKey, desc)) desc = flow->name;
    NodeDialog::ShowText(wrapper->InputField_name.get(), desc);
}

void FlowDetailsPage::ShowPreview(const std::string& image) {
    eng::Button* npc = wrapper ? wrapper->Btn_npc.get() : nullptr;
    if (!npc) return;
    // The old sprite is removed before the test for an empty name, so a flow without an image
    // leaves the button blank.
    LogicUtils::ClearAllOldContents(npc->owner().transform(), true, {});
    // A reversed flow's preview is mirrored, whether bound or picked.
    if (!image.empty()) EditImageDialog::InstantiateSprite(npc->owner().transform(), image, flow && flow->reverse);
}

void FlowDetailsPage::PickImage() {
    auto picker = EditTileMapUIView::EditImageDialog();
    if (!picker || !flow) {
        eng::log::warning("FlowDetailsPage: the editor has not made the image picker");
        return;
    }
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // The pick belongs to the flow for which the picker was opened. If the page has moved to
    // another flow in the meantime, the first one still gets the image and only the preview is
    // skipped.
    std::weak_ptr<Flow> bound = flow;
    ZRCallBackString picked([self, bound](const std::string& name) {
        auto page = std::dynamic_pointer_cast<FlowDetailsPage>(self.lock());
        auto f = bound.lock();
        if (!f) return;
        f->image = name;
        if (page && !IsNone(page) && page->flow == f) page->ShowPreview(name);
    });
    const eng::rt::Args args{eng::rt::Any(flow->image),
                             eng::rt::Any::boxed(std::make_shared<ZRCallBackString>(std::move(picked)),
                                                 eng::rt::type_of<ZRCallBackString>())};
    UIUtils::Show(picker, &args);
}

void FlowDetailsPage::CreateConditionItem(const std::shared_ptr<Condition>& condition) {
    eng::SceneObject* parentObject = wrapper ? wrapper->GO_condsParent.get() : nullptr;
    if (!parentObject || !condition) return;
    eng::Transform* parent = &parentObject->transform();
    // The branches go by the condition's runtime type, and the first cast that succeeds decides
    // the item.
    if (auto vars = std::dynamic_pointer_cast<GlobalVarsCondition>(condition)) {
        if (auto item = UIUtils::CreateUIElement<ConditionGlobalVarsItem>(parent, ConditionGlobalVarsItem::kPath))
            item->BindValue(vars);
    } else if (auto level = std::dynamic_pointer_cast<LevelCondition>(condition)) {
        ConditionLevelItem::Create(parent, level);
    } else if (auto toggle = std::dynamic_pointer_cast<ToggleCondition>(condition)) {
        ConditionToggleItem::Create(parent, toggle);
    } else if (auto other = std::dynamic_pointer_cast<OtherCondition>(condition)) {
        ConditionOtherItem::Create(parent, other);
    }
    // Other kinds have no item and stay in the flow as they are.
}

void FlowDetailsPage::ShowEvents() {
    if (!flow) return;
    // The rows are replaced before the count is set, because RenderRow reads events when the grid
    // draws.
    events = GetEvents(*flow);
    if (UIGrid* list = grid()) list->set_Count(RowCount());
}

void FlowDetailsPage::RenderRow(int index, UIBase* item) {
    auto* row = dynamic_cast<UIButton*>(item);
    if (!row || index < 0 || index >= RowCount()) return;
    const EventData& data = events[static_cast<size_t>(index)];
    // One tab per level. The clamp matters because a negative level converted to size_t would ask
    // for an enormous string.
    row->set_title(std::string(static_cast<size_t>(std::max(data.level, 0)), '\t') + data.log);
    row->set_enable(data.enable);
    // Rows are pooled: the double-click acts on this row's data only.
    row->onDoubleClick().remove_all_listeners();
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Captures the row index, and EditRow looks the data up again at the time of the double-click.
    row->onDoubleClick().add_listener([self, index] {
        auto page = std::dynamic_pointer_cast<FlowDetailsPage>(self.lock());
        if (page && !IsNone(page) && page->flow) page->EditRow(index);
    });
}

void FlowDetailsPage::EditRow(int row) {
    if (!flow || row < 0 || row >= RowCount()) return;
    const EventData data = events[static_cast<size_t>(row)];
    // A marker has no step to edit, so a double-click on it starts an insertion at that place.
    if (!data.exist) {
        InsertAt(row, true);
        return;
    }
    if (data.index < 0 || data.index >= static_cast<int>(flow->nodes().size())) return;
    std::shared_ptr<Node> step = flow->nodes()[static_cast<size_t>(data.index)];
    // Dialogs write into their node as the user types. Working on a copy leaves the flow's step
    // untouched until the callback runs.
    std::shared_ptr<Node> copy = step ? CopyNode(*step) : nullptr;
    if (!copy) return;
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    std::weak_ptr<Node> weakStep = step;
    std::weak_ptr<Flow> bound = flow;
    ShowNodeDialog(NodeDialogName(*step), copy, [self, weakStep, bound, copy] {
        auto s = weakStep.lock();
        auto f = bound.lock();
        if (!s || !f) return;
        // The existing object is refilled and not replaced, so it keeps its place in the flow and
        // other pointers to it stay valid. The group update follows, so that it works on the new
        // content, and the rows are rebuilt last.
        s->Read(copy->Write());
        s->UpdateGroup(*f);
        auto page = std::dynamic_pointer_cast<FlowDetailsPage>(self.lock());
        if (page && !IsNone(page) && page->flow == f) page->ShowEvents();
    });
}

void FlowDetailsPage::InsertSelected() {
    UIGrid* list = grid();
    if (!list) return;
    const int selected = list->selectedIndex();
    // With nothing selected the index is negative and no insertion starts.
    if (selected < 0 || selected >= RowCount()) return;
    InsertAt(selected, false);
}

void FlowDetailsPage::InsertAt(int row, bool fromMarker) {
    auto picker = EditTileMapUIView::NodeSelectDialog();
    if (!flow || row < 0 || row >= RowCount()) return;
    if (!picker) {
        eng::log::warning("FlowDetailsPage: the editor has not made the step picker");
        return;
    }
    // Copied by value because the callback runs later, when ShowEvents may have replaced the rows.
    // A new step goes in before the row's step, at the same level; on a group's end marker it
    // becomes the group's last member.
    const EventData data = events[static_cast<size_t>(row)];
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    std::weak_ptr<Flow> bound = flow;
    // The step this insertion made; a later callback fills it again.
    auto inserted = std::make_shared<std::weak_ptr<Node>>();
    // inserted is a shared handle, so copies of this callback agree on which step was made. It
    // points weakly and does not keep a deleted step alive.
    NodeCallBack picked([self, bound, data, inserted, fromMarker, row](std::shared_ptr<Node> t) {
        auto f = bound.lock();
        if (!f || !t) return;
        // Set on t before the branches, since both of them take their content from t.
        t->level = data.level;
        std::shared_ptr<Node> step = inserted->lock();
        const auto& nodes = f->nodes();
        // A step made earlier but since removed from the flow counts as gone, so confirming again
        // inserts a new one.
        if (!step || std::find(nodes.begin(), nodes.end(), step) == nodes.end()) {
            // The flow gets its own copy, because t stays with the dialog, which may go on
            // changing it.
            step = CopyNode(*t);
            if (!step) return;
            f->Insert(data.index, step);
            *inserted = step;
        } else {
            step->Read(t->Write());
        }
        step->UpdateGroup(*f);
        auto page = std::dynamic_pointer_cast<FlowDetailsPage>(self.lock());
        // The flow has been changed by this point; a page that is gone or shows another flow only
        // misses the refresh.
        if (!page || IsNone(page) || page->flow != f) return;
        page->ShowEvents();
        if (UIGrid* list = page->grid()) list->SetSelectedIndex(fromMarker ? page->RowCount() - 2 : row);
    });
    const eng::rt::Args args{eng::rt::Any::boxed(std::make_shared<NodeCallBack>(std::move(picked)), eng::rt::type_of<NodeCallBack>())};
    UIUtils::ShowModal(picker, &args);
}

void FlowDetailsPage::DeleteSelected() {
    UIGrid* list = grid();
    if (!list || !flow) return;
    const int i = list->selectedIndex();
    if (i < 0 || i >= RowCount()) return;
    const EventData data = events[static_cast<size_t>(i)];
    // Markers fail this test, so deleting one changes nothing in the flow.
    if (data.exist && data.index >= 0 && data.index < static_cast<int>(flow->nodes().size())) {
        // This pointer keeps the step alive after Remove, so that it can still update its group.
        std::shared_ptr<Node> step = flow->nodes()[static_cast<size_t>(data.index)];
        flow->Remove(step);
        if (step) step->UpdateGroup(*flow);
        ShowEvents();
    }
    // The same index now holds the following row. If that is the final marker, the selection moves
    // up: with two steps and a marker, deleting row 1 leaves two rows and selects row 0. Deleting
    // the only step gives -1.
    list->SetSelectedIndex(i == RowCount() - 1 ? i - 1 : i);
}

// ---------------------------------------------------------------- the kind picker

void NodeSelectDialog::RegisterMembers(eng::rt::ClassBuilder<NodeSelectDialog>&) {
    UIParamAttribute::Mark(0, &NodeSelectDialog::callback, "callback");
}

std::vector<std::string> NodeSelectDialog::Kinds() {
    // These three kinds are kept out of the picker; the remaining keyed subclasses of Node are
    // offered.
    const std::vector<std::string> hidden{CustomNode::Command, RandomNode::Command, GroupNode::Command};
    return ReflectFactory::GetSubClassKeys(Node::StaticClass(), [hidden](const std::string& key) {
        return std::find(hidden.begin(), hidden.end(), key) == hidden.end();
    });
}

void NodeSelectDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_NodeSelectDialog>(*this);
    if (!wrapper) return;
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Gives the handlers the live dialog or null, so a late grid or button event after its end
    // does nothing.
    auto dialog = [self] {
        auto d = std::dynamic_pointer_cast<NodeSelectDialog>(self.lock());
        return d && !IsNone(d) ? d : nullptr;
    };
    if (EditMap::Frame* frame = wrapper->Frame.get())
        if (UIButton* close = frame->closeBtn())
            close->onClick().add_listener([dialog] {
                if (auto d = dialog()) d->Hide();
            });
    if (UIGrid* grid = wrapper->selects.get()) {
        grid->itemRenderer.AddListener([dialog](int index, UIBase* item) {
            auto d = dialog();
            if (!d || !item || !item->gameObject || index < 0 || index >= static_cast<int>(d->keys.size())) return;
            auto row = UIWrapper::UIWrapper_NodeSelectItem::BindValue(*item->gameObject);
            if (row && row->Text_title) row->Text_title->set_text(d->keys[static_cast<size_t>(index)]);
        });
        grid->onClick.AddListener([dialog](int index, UIBase*) {
            if (auto d = dialog()) d->Choose(index);
        });
    }
}

void NodeSelectDialog::OnShown() {
    if (!wrapper) return;
    if (EditMap::Frame* frame = wrapper->Frame.get()) frame->set_title(kTitle);
    // Collected again at each showing, and before the count is set, because the row renderer reads
    // keys.
    keys = Kinds();
    if (UIGrid* grid = wrapper->selects.get()) grid->set_Count(static_cast<int>(keys.size()));
}

void NodeSelectDialog::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(keys.size())) return;
    std::shared_ptr<Node> step;
    try {
        step = std::dynamic_pointer_cast<Node>(ReflectFactory::Create(keys[static_cast<size_t>(index)]));
    } catch (const std::exception& e) {
        eng::log::error(std::string("NodeSelectDialog: ") + e.what());
    }
    // A kind that could not be created leaves the picker open for another choice.
    if (!step) return;
    // The callback bound at this showing answers this kind's dialog.
    NodeCallBack answer = callback;
    // The new step goes to its dialog directly, without a copy, as no flow holds it yet. The
    // insertion waits for that dialog's callback; choosing a kind here inserts nothing by itself.
    ShowNodeDialog(NodeDialogName(*step), step, [answer, step] {
        if (answer) answer(step);
    });
    Hide();
}

// ---------------------------------------------------------------- tab and option buttons

void FlowTabButton::RegisterMembers(eng::rt::ClassBuilder<FlowTabButton>&) {}

void FlowTabButton::OnCreate() {
    // Remembered before the base class runs, because its OnCreate may change whether the mark is
    // shown.
    const bool shown = selected_GO && selected_GO->active_self();
    EditMap::RadioButton::OnCreate();
    const std::string& state = controller().selectedValue();
    // If the controller is in neither the up nor the down state, the mark goes back to how the
    // template had it.
    if (state != BTN_STATE_UP && state != BTN_STATE_DOWN) UIUtils::SetShown(selected_GO, shown);
}

void OptionButton::RegisterMembers(eng::rt::ClassBuilder<OptionButton>&) {}

void OptionButton::OnCreate() {
    if (gameObject)
        if (eng::SceneObject* mark = FindChild("selected")) selected_GO = mark;
    EditMap::RadioButton::OnCreate();
}
