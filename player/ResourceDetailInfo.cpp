/*
 * Shows what a resource is and how many the player owns, in two forms: a popup placed at an anchor
 * and a dialog over a blurred mask. The popup is given a type and an id, reads the rest from
 * ResourceModule when it binds, then grows to fit its text and buttons. The dialog is filled by
 * Init from a record that the caller holds or that ShowPlayerRes fetches. Both list their jump
 * buttons through ListResourceForwardButtons, and the click callbacks made here hold only weak
 * pointers, so a button cannot keep a closed view alive.
 */
#include "player/ResourceDetailInfo.h"

#include "cards/CardDebris.h"
#include "data/JumpToFunctionConfig.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/layout_group.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResourceData.h"
#include "player/ResourceItem.h"
#include "player/ResourceModule.h"
#include "player/PlayerHooks.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"

namespace {

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

int64_t OwnedCount(int type, int id) {
    auto module = Modules::Get<ResourceModule>();
    auto row = module->Find([type, id](const ResourceModel& m) { return m.r_type == type && m.r_id == id; });
    return row ? row->r_num : 0;
}

// The award item of a masked dialog: no count, click or rarity, not
// clickable, enough, scaled to (0.9, 0.9, 0).
void ShowDialogItem(const eng::Ref<eng::SceneObject>& container, std::shared_ptr<AwardData> award) {
    if (!container) return;
    auto item = AwardResItemCtrl::Show(&container->transform(), std::move(award), false, {}, false, false, true, {});
    if (item && item->transform) item->transform->set_local_scale({0.9f, 0.9f, 0});
}

}  // namespace

// Old buttons are cleared first, so a refill does not pile up and an empty forward leaves the
// container bare. The result counts the rows found, not the ids: for "3,7,9" with no row for 7 it
// is 2, and the popup sizes itself by that number.
int ListResourceForwardButtons(eng::SceneObject& parent, const std::string& forward, std::function<void()> onClick,
                               bool onShowBtn) {
    LogicUtils::ClearAllOldContents(parent.transform(), true);
    std::vector<ZRSqliteParam> ids;
    for (const std::string& piece : LogicUtils::Explode(forward, ",")) ids.emplace_back(piece);
    if (ids.empty()) return 0;
    // One "?" per id, with the ids bound as parameters rather than pasted into the statement:
    // three ids give "?,?,?". The statement sets no order, so the buttons need not follow the
    // order of the ids.
    std::string marks;
    for (size_t i = 0; i < ids.size(); ++i) marks += i ? ",?" : "?";
    const ZRSqliteRows rows = ZRSqlite::inst().SqlQuery("select * from t_resourece_forward where id in (" + marks + ")", ids);
    int listed = 0;
    for (const auto& row : rows) {
        if (!row) continue;
        PlayerHooks::inst().showForwardButton(&parent.transform(), std::make_shared<JumpToFunctionConfig>(*row), onClick,
                                              onShowBtn);
        ++listed;
    }
    return listed;
}

// ---------------------------------------------------------------- the popup

void ResourceDetailInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<ResourceDetailInfoCtrl>& c) {
    // The numbers are positions in the args that Show builds, so the two lists have to change
    // together.
    UIParamAttribute::Mark(0, &ResourceDetailInfoCtrl::anchor, "anchor");
    UIParamAttribute::Mark(1, &ResourceDetailInfoCtrl::type, "type");
    UIParamAttribute::Mark(2, &ResourceDetailInfoCtrl::id, "id");
    UIParamAttribute::Mark(3, &ResourceDetailInfoCtrl::onShowBtn, "onShowBtn");
    c.field("btnShowDetail", &ResourceDetailInfoCtrl::btnShowDetail);
    c.field("ResItemContainerGo", &ResourceDetailInfoCtrl::ResItemContainerGo);
    c.field("ButtomObj", &ResourceDetailInfoCtrl::ButtomObj);
    c.field("txtName", &ResourceDetailInfoCtrl::txtName);
    c.field("txtCount", &ResourceDetailInfoCtrl::txtCount);
    c.field("txtDesc", &ResourceDetailInfoCtrl::txtDesc);
    c.field("btnDetailLabel", &ResourceDetailInfoCtrl::btnDetailLabel);
    c.method("OnClickDetail", &ResourceDetailInfoCtrl::OnClickDetail);
}

std::shared_ptr<ResourceDetailInfoCtrl> ResourceDetailInfoCtrl::Show(eng::LayoutRect* anchor, int type, int id,
                                                                     bool onShowBtn,
                                                                     std::function<void()> onclickForwardCB) {
    auto root = UIRoot::Instance();
    if (!root || !root->transform) return nullptr;
    const eng::rt::Args args{eng::rt::Any(eng::Ref<eng::LayoutRect>(anchor)), eng::rt::Any(type), eng::rt::Any(id),
                             eng::rt::Any(onShowBtn)};
    auto popup = UIUtils::CreateUIElementWithParams<ResourceDetailInfoCtrl>(root->transform.get(), PATH, args);
    // Set only after the popup is created. That is early enough even for buttons made while
    // binding, because they read the member at the click and do not copy it.
    popup->onclickForwardCB = std::move(onclickForwardCB);
    UIUtils::ShowPopup(popup, anchor, UGUISide::Top);
    return popup;
}

eng::Vec2 ResourceDetailInfoCtrl::PopupSize() {
    eng::LayoutRect* rect = rectTransform();
    return rect ? rect->rect().size() : eng::Vec2{};
}

void ResourceDetailInfoCtrl::SetPopupSize(eng::Vec2 size) {
    eng::LayoutRect* rect = rectTransform();
    if (!rect) return;
    rect->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, size.x);
    rect->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, size.y);
}

void ResourceDetailInfoCtrl::OnBind() {
    const int64_t owned = OwnedCount(type, id);
    auto entry = Modules::Get<ResourceModule>()->Get(type, id);
    const ResRecord record(type, id, owned);
    // The description's height before any text is set; the popup later grows by the difference to
    // the height with the real text.
    const float h1 = txtDesc ? txtDesc->preferred_height() : 0;
    if (type == static_cast<int>(ResourceType::CardDebris)) {
        // A debris entry also gives the needed count, shown as owned/needed. When the module has
        // no such entry, the name and description stay as the template has them and the owned
        // count is shown alone.
        if (auto debris = std::dynamic_pointer_cast<const CardDebrisInfo>(entry)) {
            SetText(txtName, debris->name);
            SetText(txtCount, LANG(247) + LogicUtils::ConvertResNumToString(owned) + "/" +
                                  LogicUtils::ConvertResNumToString(debris->needCount));
            SetText(txtDesc, debris->desc);
        } else {
            SetText(txtCount, LANG(247) + LogicUtils::ConvertResNumToString(owned));
        }
        SetText(btnDetailLabel, LANG(248));
    } else {
        auto reward = std::dynamic_pointer_cast<const RewardInfo>(entry);
        if (reward) SetText(txtName, reward->name);
        SetText(txtCount, LANG(247) + LogicUtils::ConvertResNumToString(owned));
        if (reward) SetText(txtDesc, reward->desc);
        ShowForwardButton(reward ? reward->forward : std::string());
    }
    if (ResItemContainerGo) {
        auto item = UIUtils::CreateUIElement<ResourceItem>(&ResItemContainerGo->transform(), kItemPath);
        if (item->transform) item->transform->set_local_scale({0.9f, 0.9f, 0.9f});
        item->BindValue(record, false, true);
    }
    // Read again because ShowForwardButton may have enlarged the popup already; the text's growth
    // comes on top. A height of 300 with a description going from 40 to 100 becomes 300 + 60 + 50
    // = 410.
    _normalSize = PopupSize();
    const float h2 = txtDesc ? txtDesc->preferred_height() : 0;
    SetPopupSize({_normalSize.x, _normalSize.y + (h2 - h1) + 50});
}

void ResourceDetailInfoCtrl::ShowForwardButton(const std::string& forward) {
    _normalSize = PopupSize();
    if (forward.empty() || !btnShowDetail) return;
    // The buttons sit inside the popup, so a strong pointer in their callback could keep the popup
    // alive through its own children.
    std::weak_ptr<ResourceDetailInfoCtrl> weak = std::static_pointer_cast<ResourceDetailInfoCtrl>(shared_from_this());
    const int n = ListResourceForwardButtons(
        *btnShowDetail, forward,
        [weak] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (self->onclickForwardCB) self->onclickForwardCB();
            self->Dispose();
        },
        onShowBtn);
    if (ButtomObj) ButtomObj->set_active(n > 0);
    float cell = 0, spacing = 0;
    if (auto* grid = btnShowDetail->get<eng::GridLayoutGroup>()) cell = grid->cell_size.y, spacing = grid->spacing.y;
    // Room for one grid row per button, 50 more if there are any, and 50 in either case. With a
    // height of 300, cells of 60, spacing of 10 and 2 buttons: 300 + 140 + 50 + 50 = 540. An empty
    // forward has returned above and leaves the size alone.
    SetPopupSize({_normalSize.x, _normalSize.y + (cell + spacing) * static_cast<float>(n) + (n > 0 ? 50.f : 0.f) + 50});
    // Placement depends on the popup's size, so it follows the resize.
    if (anchor) AutoAnchor::SetAutoAnchor(anchor.get(), rectTransform(), UGUISide::Top);
}

void ResourceDetailInfoCtrl::OnClickDetail() { eng::log::error("OnClickDetail"); }

// ---------------------------------------------------------------- the masked dialog

void ResourceMaskDetailInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<ResourceMaskDetailInfoCtrl>& c) {
    c.field("MaskBg", &ResourceMaskDetailInfoCtrl::MaskBg);
    c.field("btnShowDetail", &ResourceMaskDetailInfoCtrl::btnShowDetail);
    c.field("ResItemContainerGo", &ResourceMaskDetailInfoCtrl::ResItemContainerGo);
    c.field("ButtomObj", &ResourceMaskDetailInfoCtrl::ButtomObj);
    c.field("txtName", &ResourceMaskDetailInfoCtrl::txtName);
    c.field("txtCount", &ResourceMaskDetailInfoCtrl::txtCount);
    c.field("txtDesc", &ResourceMaskDetailInfoCtrl::txtDesc);
    c.field("btnDetailLabel", &ResourceMaskDetailInfoCtrl::btnDetailLabel);
    c.method("OnClickDetail", &ResourceMaskDetailInfoCtrl::OnClickDetail);
}

void ResourceMaskDetailInfoCtrl::ShowPlayerRes(ResourceType resType, int resId) {
    // forceNet is true, so the count comes from the server even when the pool holds a fresh one.
    // The dialog is created only once the answer is there, so a failure leaves nothing on screen.
    UtilResManager::GetMyRes(
        {{static_cast<int>(resType), resId}},
        [resType](const std::vector<std::shared_ptr<ResourceData>>& records) {
            // An answer may hold no record: then there is nothing to show.
            if (records.empty() || !records.front()) return;
            // Cards get no dialog here; the test comes before CreateIn so that no unfilled dialog
            // is left on the panel.
            if (resType == ResourceType::CARD) return;
            const ResourceData& record = *records.front();
            auto dialog = CreateIn();
            if (!dialog) return;
            if (resType == ResourceType::CardDebris) dialog->Init(CardDebrisData(record));
            else dialog->Init(record);
        },
        [](const std::string& error) { eng::log::error(error); }, true);
}

std::shared_ptr<ResourceMaskDetailInfoCtrl> ResourceMaskDetailInfoCtrl::Show(const ResourceData& data) {
    auto dialog = CreateIn();
    if (dialog) dialog->Init(data);
    return dialog;
}

std::shared_ptr<ResourceMaskDetailInfoCtrl> ResourceMaskDetailInfoCtrl::Show(const CardDebrisData& data) {
    auto dialog = CreateIn();
    if (dialog) dialog->Init(data);
    return dialog;
}

// Null when the root, its default panel or the template is missing, which each caller tests before
// Init. The dialog comes back unfilled, so Init has to follow.
std::shared_ptr<ResourceMaskDetailInfoCtrl> ResourceMaskDetailInfoCtrl::CreateIn() {
    auto ctrl = UIRootCtrl::inst();
    if (!ctrl || !ctrl->defaultPanel) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(&ctrl->defaultPanel->transform(), PATH, -1, "", false);
    if (!go) return nullptr;
    return HotGameObjectExt::RequireHotComponent<ResourceMaskDetailInfoCtrl>(*go);
}

void ResourceMaskDetailInfoCtrl::Init(const ResourceData& data) {
    SetText(txtName, data.name());
    SetText(txtCount, LANG(247) + std::to_string(data.num()));
    SetText(txtDesc, data.desc());
    // The item view draws an AwardData, so the record's fields are copied into one; the dialog
    // keeps no link to the record and does not follow later changes.
    auto award = std::make_shared<AwardData>();
    award->ResType = static_cast<ResourceType>(data.type());
    award->ResId = data.id();
    award->ResName = data.name();
    award->Rarity = data.rarity();
    award->Desc = data.desc();
    award->ImgPath = data.img();
    award->Count = data.num();
    ShowDialogItem(ResItemContainerGo, std::move(award));
    ShowForwardButton(data.forward());
}

void ResourceMaskDetailInfoCtrl::Init(const CardDebrisData& data) {
    SetText(txtName, data.name.value_or(""));
    SetText(txtCount, LANG(247) + std::to_string(data.ownCount) + "/" + std::to_string(data.needCount));
    SetText(txtDesc, data.desc.value_or(""));
    auto award = std::make_shared<AwardData>();
    award->ResType = ResourceType::CardDebris;
    award->ResId = data.id;
    award->ResName = data.name;
    award->Rarity = static_cast<int>(data.rarity);
    award->Desc = data.desc;
    award->ImgPath = data.img;
    // A copy of its own, so the item does not depend on the caller's object living on.
    award->CardDebrisAwardData = std::make_shared<CardDebrisData>(data);
    ShowDialogItem(ResItemContainerGo, std::move(award));
    SetText(btnDetailLabel, LANG(248));
    ShowForwardButton(data.forward.value_or(""));
}

void ResourceMaskDetailInfoCtrl::ShowForwardButton(const std::string& forward) {
    // The blur and the click that closes the dialog are set up whether or not there is a forward,
    // and both Init forms end here. Each call adds another listener, so a dialog should be filled
    // once.
    if (MaskBg) {
        EffectUtils::ShowBlurEffect(gameObject.get(), MaskBg.get());
        if (auto* button = MaskBg->owner().get<eng::Button>()) {
            std::weak_ptr<ResourceMaskDetailInfoCtrl> weak =
                std::static_pointer_cast<ResourceMaskDetailInfoCtrl>(shared_from_this());
            button->on_click.add_listener([weak] {
                auto self = weak.lock();
                if (self && !IsNone(self) && self->gameObject) eng::destroy_now(*self->gameObject);
            });
        }
    }
    // The buttons get an empty callback, so nothing here closes the dialog on a jump, unlike in
    // the popup.
    if (btnShowDetail) ListResourceForwardButtons(*btnShowDetail, forward, {}, false);
}

void ResourceMaskDetailInfoCtrl::OnClickDetail() { eng::log::error("OnClickDetail"); }
