/*
 * Lets the player pick one of the preset card groups and hands the choice to a callback. Showing
 * the dialog builds one record per group and one row per record. A row's click goes through its
 * weak link to the dialog, which calls the callback and then closes itself, so a dialog reports at
 * most one choice through its rows when they are clicked in turn.
 */
#include "modes/adventure/AdvPlayerCorpsSelectDialog.h"

#include <utility>

#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/scroll/ScrollRectCtrl.h"

// Takes only the number and name; the hero count is filled in by initDialogPage.
AdvSelectedCorpsData::AdvSelectedCorpsData(const CardGroupModel& group)
    : CorpsGroupNum(group.Num), CorpsName(group.Name) {}

// ---------------------------------------------------------------- dialog

void AdvPlayerCorpsSelectDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvPlayerCorpsSelectDialogCtrl>& c) {
    c.field("DragPanelScrollCtrl", &AdvPlayerCorpsSelectDialogCtrl::DragPanelScrollCtrl);
    c.field("Container", &AdvPlayerCorpsSelectDialogCtrl::Container);
    c.method("OnClickClose", &AdvPlayerCorpsSelectDialogCtrl::OnClickClose);
}

std::shared_ptr<AdvPlayerCorpsSelectDialogCtrl> AdvPlayerCorpsSelectDialogCtrl::Show(
    eng::SceneObject* container, CallBackAdvSelectedCorpsData onSelectedClickBack) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(container ? &container->transform() : nullptr, kPath);
    auto dialog = go ? HotGameObjectExt::GetHotComponent<AdvPlayerCorpsSelectDialogCtrl>(*go) : nullptr;
    if (!dialog) {
        eng::log::error(std::string("no corps selection from ") + kPath);
        return nullptr;
    }
    // The callback and rows are set up here, so a returned dialog is ready for clicks. A caller
    // that gets null has had no callback stored.
    dialog->initDialogPage(std::move(onSelectedClickBack));
    return dialog;
}

void AdvPlayerCorpsSelectDialogCtrl::initDialogPage(CallBackAdvSelectedCorpsData callback) {
    onSelectedClickBack = std::move(callback);
    _records.clear();
    for (const auto& group : CardGroupManager::inst().GetPresetGroups()) {
        // Empty entries are skipped; the other groups keep the manager's order in both records and
        // rows.
        if (!group) continue;
        auto data = std::make_shared<AdvSelectedCorpsData>(*group);
        // Each comparison adds 1 for a filled slot and 0 for an empty one, so the ids "a", "" and
        // "b" add 2.
        for (const auto& pcid : group->Pcids) data->CorpsHeroCount += !pcid.empty();
        _records.push_back(std::move(data));
    }
    auto self = std::static_pointer_cast<AdvPlayerCorpsSelectDialogCtrl>(shared_from_this());
    for (const auto& data : _records) AdvSelectedPlayerCorpsItemCtrl::Show(Container.get(), self, data);
    // Comes after the rows are added, so that the scroll control works with the filled list.
    if (auto* scroll = DragPanelScrollCtrl ? DragPanelScrollCtrl->get<ScrollRectCtrl>() : nullptr)
        scroll->SetConnectSizeDelta();
}

void AdvPlayerCorpsSelectDialogCtrl::OnSelectedClick(std::shared_ptr<AdvSelectedCorpsData> data) {
    // One record per dialog: a second click in the same frame finds it closed.
    if (_closed) return;
    // The callback may be empty, in which case a click just closes the dialog. It runs before the
    // close, while the dialog's object still exists.
    if (onSelectedClickBack) onSelectedClickBack(std::move(data));
    OnClickClose();
}

void AdvPlayerCorpsSelectDialogCtrl::OnClickClose() {
    // The flag is set before the object is destroyed, so a row clicked after the close button
    // reports nothing either.
    _closed = true;
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- list item

void AdvSelectedPlayerCorpsItemCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvSelectedPlayerCorpsItemCtrl>& c) {
    c.field("ShowContent", &AdvSelectedPlayerCorpsItemCtrl::ShowContent);
}

std::shared_ptr<AdvSelectedPlayerCorpsItemCtrl> AdvSelectedPlayerCorpsItemCtrl::Show(
    eng::SceneObject* parentObj, const std::shared_ptr<AdvPlayerCorpsSelectDialogCtrl>& parentCtrl,
    std::shared_ptr<AdvSelectedCorpsData> data) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parentObj ? &parentObj->transform() : nullptr, kPath);
    auto item = go ? HotGameObjectExt::GetHotComponent<AdvSelectedPlayerCorpsItemCtrl>(*go) : nullptr;
    if (!item) {
        eng::log::error(std::string("no corps item from ") + kPath);
        return nullptr;
    }
    item->init(std::move(data), parentCtrl);
    return item;
}

// Stores the record and the dialog, then wires the click. The button is looked up on the row's own
// object; without one the row still shows its name but cannot be chosen.
void AdvSelectedPlayerCorpsItemCtrl::init(std::shared_ptr<AdvSelectedCorpsData> data,
                                          const std::shared_ptr<AdvPlayerCorpsSelectDialogCtrl>& parent) {
    curData = std::move(data);
    parentCtrl = parent;
    if (ShowContent) ShowContent->text = curData ? curData->CorpsName : "";
    if (auto* button = gameObject ? gameObject->get<eng::Button>() : nullptr) {
        // Held weakly because the button belongs to the row's own object: a strong reference in
        // its listener would keep the row alive.
        std::weak_ptr<AdvSelectedPlayerCorpsItemCtrl> self =
            std::static_pointer_cast<AdvSelectedPlayerCorpsItemCtrl>(shared_from_this());
        button->on_click.add_listener([self] {
            if (auto item = self.lock()) item->OnClickItem();
        });
    }
}

// A row without a record ignores the click, and so does one whose dialog is already gone. The
// record is shared with the callback, so the receiver may keep it after the dialog closes.
void AdvSelectedPlayerCorpsItemCtrl::OnClickItem() {
    if (!curData) return;
    if (auto parent = parentCtrl.lock()) parent->OnSelectedClick(curData);
}
