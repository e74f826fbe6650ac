/*
 * Turns buff ids into passive skills and puts them on screen in three ways: a read-only grid, a
 * pick dialog for one tile, and a short text rising over the map. Both dialogs get their skills
 * from ExpeditionBuffSkills. The pick dialog runs in two server steps: the pool reply builds the
 * items, whose toggles write selectBuffId, and the confirm reply updates the scene's tile record
 * and buff list before the dialog hides. Listeners and reply handlers hold weak pointers and check
 * them first, because a dialog can be gone by the time they run.
 */
#include "modes/expedition/ExpeditionBuffDialogs.h"

#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/toggle.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimer.h"
#include "modes/expedition/ExpeditionAdventureSceneCtrl.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "net/RpcClient.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/StyledButtons.h"

// The whole id list goes into one query, so the result follows the rows found and not the ids
// passed. Callers must not match skills to ids by index; the pick dialog uses the skill's own ID
// instead.
std::vector<std::shared_ptr<SkillInfo>> ExpeditionBuffSkills(const std::vector<std::string>& buffIds) {
    std::vector<std::shared_ptr<SkillInfo>> skills;
    if (buffIds.empty()) return skills;
    for (const ZRSqliteRowPtr& row : ZRSqlite::inst().CacheQuery("t_skill_passive_mem_map", "id_mem_map", buffIds)) {
        if (!row) continue;
        // The try sits inside the loop so that a row which can't be built costs only its own
        // skill: it is logged and the remaining rows still load.
        try {
            auto skill = SkillInfo::InitSkill(std::make_shared<const SkillBase>(*row, SkType::Passive), 1);
            // The type given above belongs to the SkillBase; the SkillInfo carries its own field,
            // set here so that it doesn't depend on what InitSkill chose.
            skill->skType = SkType::Passive;
            skills.push_back(std::move(skill));
        } catch (const std::exception& e) {
            eng::log::warning("expedition buff skipped: " + eng::exception_text(e));
        }
    }
    return skills;
}

void ExpeditionBuffExhibitionDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionBuffExhibitionDialogCtrl>& c) {
    c.field("MaskBtn", &ExpeditionBuffExhibitionDialogCtrl::MaskBtn);
    c.field("BuffContainerGo", &ExpeditionBuffExhibitionDialogCtrl::BuffContainerGo);
    c.field("Btn_close", &ExpeditionBuffExhibitionDialogCtrl::Btn_close);
    c.field("TitleText", &ExpeditionBuffExhibitionDialogCtrl::TitleText);
}

std::shared_ptr<ExpeditionBuffExhibitionDialogCtrl> ExpeditionBuffExhibitionDialogCtrl::Show(
    const std::vector<std::string>& buffIdList) {
    auto dialog = LogicUtils::AddHotChild<ExpeditionBuffExhibitionDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (dialog) dialog->Init(buffIdList);
    return dialog;
}

void ExpeditionBuffExhibitionDialogCtrl::Init(const std::vector<std::string>& buffIdList) {
    if (TitleText) TitleText->set_text(LANG(479));
    // The dialog holds its buttons and the buttons hold these listeners, so a shared pointer in
    // the capture could keep the dialog alive in a cycle. shared_from_this also means Init must
    // run on an object already owned by a shared_ptr, never from a constructor.
    std::weak_ptr<ExpeditionBuffExhibitionDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionBuffExhibitionDialogCtrl>(shared_from_this());
    for (eng::Button* button : {MaskBtn.get(), Btn_close.get()})
        if (button)
            button->on_click.add_listener([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
            });
    eng::Transform* container = BuffContainerGo ? &BuffContainerGo->transform() : nullptr;
    for (const auto& skill : ExpeditionBuffSkills(buffIdList))
        CardDetailSkillInfoItemCtrl::Show(container, nullptr, nullptr, skill, 0, true, true);
    // Fills the grid with empty items, counted from the ids passed and not from the skills found.
    // With 5 ids, slot runs from 5 to 11 and adds 7 empty items; with 12 or more ids it adds none.
    for (int slot = static_cast<int>(buffIdList.size()); slot < kSlots; ++slot)
        CardDetailSkillInfoItemCtrl::Show(container, nullptr, nullptr, nullptr, 0, true, false);
}

// ---------------------------------------------------------------- pick

void ExpeditionBuffItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionBuffItemCtrl>& c) {
    c.field("BuffContainerGo", &ExpeditionBuffItemCtrl::BuffContainerGo);
    c.field("SelectMarkImg", &ExpeditionBuffItemCtrl::SelectMarkImg);
    c.field("BuffNameText", &ExpeditionBuffItemCtrl::BuffNameText);
    c.field("BuffDesText", &ExpeditionBuffItemCtrl::BuffDesText);
    c.field("BuffToggle", &ExpeditionBuffItemCtrl::BuffToggle);
}

std::shared_ptr<ExpeditionBuffItemCtrl> ExpeditionBuffItemCtrl::Show(eng::Transform* parent,
                                                                     std::shared_ptr<::SkillInfo> skill,
                                                                     Selected OnSelected) {
    auto item = LogicUtils::AddHotChild<ExpeditionBuffItemCtrl>(parent, kPath);
    if (item) item->Init(std::move(skill), std::move(OnSelected));
    return item;
}

// A null skill is tolerated: the id becomes an empty string and both texts keep what the template
// holds.
void ExpeditionBuffItemCtrl::Init(std::shared_ptr<::SkillInfo> skill, Selected OnSelected) {
    if (SelectMarkImg) SelectMarkImg->set_active(false);
    skillInfo = std::move(skill);
    const std::string id = skillInfo ? std::to_string(skillInfo->ID) : std::string();
    if (BuffToggle) {
        // The listener gets its own copies of the mark reference, the id and the callback, so it
        // needs neither the item nor its lifetime.
        eng::Ref<eng::SceneObject> mark = SelectMarkImg;
        BuffToggle->on_value_changed.add_listener([mark, id, OnSelected](bool on) {
            if (mark) mark->set_active(on);
            if (OnSelected) OnSelected(id);
        });
    }
    CardDetailSkillInfoItemCtrl::Show(BuffContainerGo ? &BuffContainerGo->transform() : nullptr, nullptr, nullptr,
                                      skillInfo, 0, false, false);
    if (skillInfo && skillInfo->skBase) {
        if (BuffNameText) BuffNameText->set_text(skillInfo->skBase->Name);
        if (BuffDesText) BuffDesText->set_text(SkillHelper::ProcessSkillDesc(*skillInfo, 1));
    }
    // Joins the toggle group found on the parent object, which is what makes the picks exclude
    // each other. The item must already be under its parent here, as it is when created through
    // Show.
    eng::Transform* parent = gameObject->transform().parent();
    if (BuffToggle && parent)
        if (auto* group = parent->owner().get<eng::ToggleGroup>()) BuffToggle->set_group(group);
}

void ExpeditionBuffSelectDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionBuffSelectDialogCtrl>& c) {
    c.field("MaskRawImg", &ExpeditionBuffSelectDialogCtrl::MaskRawImg);
    c.field("TitleText", &ExpeditionBuffSelectDialogCtrl::TitleText);
    c.field("TipsText", &ExpeditionBuffSelectDialogCtrl::TipsText);
    c.field("ConfirmBtn", &ExpeditionBuffSelectDialogCtrl::ConfirmBtn);
    c.field("BuffContainerGo", &ExpeditionBuffSelectDialogCtrl::BuffContainerGo);
    c.field("CloseBtn", &ExpeditionBuffSelectDialogCtrl::CloseBtn);
}

std::shared_ptr<ExpeditionBuffSelectDialogCtrl> ExpeditionBuffSelectDialogCtrl::Show(const std::string& tileId,
                                                                                   ExpeditionAdventureSceneCtrl* scene) {
    auto dialog = LogicUtils::AddHotChild<ExpeditionBuffSelectDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (dialog) dialog->Init(tileId, scene);
    return dialog;
}

// The tile id has to be stored before ShowBuffList, which sends it in its request. The confirm
// button is greyed at the end and stays so until a toggle reports a change.
void ExpeditionBuffSelectDialogCtrl::Init(const std::string& tile, ExpeditionAdventureSceneCtrl* owner) {
    tileId = tile;
    // The scene is kept as a weak pointer, so the dialog doesn't prolong its life and has to lock
    // it again when the confirm reply arrives.
    if (owner) scene = std::static_pointer_cast<ExpeditionAdventureSceneCtrl>(owner->shared_from_this());
    if (BuffContainerGo)
        if (auto* group = BuffContainerGo->get<eng::ToggleGroup>()) BuffToggleGroup = eng::Ref<eng::ToggleGroup>(*group);
    eng::guarded("ExpeditionBuffSelectDialog blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), MaskRawImg.get()); });
    std::weak_ptr<ExpeditionBuffSelectDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionBuffSelectDialogCtrl>(shared_from_this());
    auto close = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
    };
    // The blurred background is a RawImage without a click event of its own, so the listener goes
    // on a Button on the same object, if there is one.
    if (MaskRawImg)
        if (auto* button = MaskRawImg->owner().get<eng::Button>()) button->on_click.add_listener(close);
    if (TitleText) TitleText->set_text(LANG(480));
    if (TipsText) TipsText->set_text(LANG(481));
    if (ConfirmBtn)
        ConfirmBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickConfirm();
        });
    if (CloseBtn) CloseBtn->on_click.add_listener(close);
    ShowBuffList();
    if (auto* confirm = Confirm()) confirm->DisableButton();
}

// Null when the button is unset or is not a ZrCommonButton, so callers check the result before
// changing its look.
ZrCommonButton* ExpeditionBuffSelectDialogCtrl::Confirm() const { return dynamic_cast<ZrCommonButton*>(ConfirmBtn.get()); }

// Asks the server for the tile's pool and builds the items in the reply. On failure the error is
// only logged: the dialog stays open with no items and can still be closed.
void ExpeditionBuffSelectDialogCtrl::ShowBuffList() {
    std::weak_ptr<ExpeditionBuffSelectDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionBuffSelectDialogCtrl>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kPoolCmd, eng::Json{{"tileId", tileId}},
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            std::vector<std::string> ids;
            const eng::Json pool = LogicUtils::TryGetObject(reply, "buffPool");
            if (pool.is_array()) {
                for (const eng::Json& id : pool)
                    if (!id.is_null()) ids.push_back(ZRJson::ToText(id));
            } else {
                eng::log::warning(std::string(kPoolCmd) + ": \"buffPool\" is no list, read as empty");
            }
            eng::Transform* container = self->BuffContainerGo ? &self->BuffContainerGo->transform() : nullptr;
            for (const auto& skill : ExpeditionBuffSkills(ids)) {
                auto item = ExpeditionBuffItemCtrl::Show(container, skill, [weak](const std::string& id) {
                    auto dialog = weak.lock();
                    if (!dialog || IsNone(dialog)) return;
                    // Nothing here empties selectBuffId again, so after the first toggle change
                    // there is a pick to send and the button stays enabled.
                    dialog->selectBuffId = id;
                    if (auto* confirm = dialog->Confirm()) confirm->EnableButton();
                });
                if (!item) continue;
                // The key is the same text the item passes to its callback, so OnClickConfirm can
                // find the picked item by selectBuffId.
                self->buffDic[std::to_string(skill->ID)] = item;
                if (item->BuffToggle && self->BuffToggleGroup) item->BuffToggle->set_group(self->BuffToggleGroup.get());
            }
        },
        [](const std::string& error) { eng::log::error(std::string(kPoolCmd) + " failed: " + error); });
}

void ExpeditionBuffSelectDialogCtrl::OnClickConfirm() {
    if (selectBuffId.empty()) {
        AlertManager::ShowMini(LANG(482), 1.7f);
        return;
    }
    std::weak_ptr<ExpeditionBuffSelectDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionBuffSelectDialogCtrl>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kConfirmCmd, eng::Json{{"tileId", tileId}, {"buffId", selectBuffId}},
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // If the scene is gone, the record, the buff list and the animation are skipped, but
            // the toast still shows and the dialog still hides.
            auto owner = self->scene.lock();
            if (owner && !IsNone(owner)) {
                auto& records = owner->BattleTileInfoDic();
                // Uses find rather than operator[], which would insert an empty record for an
                // unknown tile.
                if (auto it = records.find(self->tileId); it != records.end() && it->second) it->second->SetGetAward(true);
                std::vector<std::string> list;
                // If "buffList" is not an array, the list stays empty and RefreshBuffList is still
                // called with it.
                const eng::Json buffs = LogicUtils::TryGetListObject(reply, "buffList");
                if (buffs.is_array())
                    for (const eng::Json& id : buffs)
                        if (!id.is_null()) list.push_back(ZRJson::ToText(id));
                owner->RefreshBuffList(std::move(list));
            }
            const auto it = self->buffDic.find(self->selectBuffId);
            const auto item = it != self->buffDic.end() ? it->second : nullptr;
            const auto skill = item ? item->SkillInfo() : nullptr;
            AlertManager::ShowMini(LANG(187) + (skill && skill->skBase ? skill->skBase->Name : std::string()), 1.7f);
            // The animation starts from the picked item's place on screen, so the position is read
            // before HideDialog.
            if (owner && !IsNone(owner) && item && !IsNone(item))
                owner->ShowBuffFlgAnim(item->transform->position(), skill);
            self->HideDialog();
        },
        [weak](const std::string& error) {
            // A failed confirmation also closes the dialog, leaving the scene's tile record and
            // buff list as they were.
            eng::log::error(std::string(kConfirmCmd) + " failed: " + error);
            if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
        });
}

// ---------------------------------------------------------------- pick-up text

void ExpeditionBuffPickupAnimCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionBuffPickupAnimCtrl>& c) {
    c.field("BuffImg", &ExpeditionBuffPickupAnimCtrl::BuffImg);
    c.field("BuffNameText", &ExpeditionBuffPickupAnimCtrl::BuffNameText);
}

// Returns null without an anchor, so the branches for a missing anchor in Init matter only to
// direct callers.
std::shared_ptr<ExpeditionBuffPickupAnimCtrl> ExpeditionBuffPickupAnimCtrl::Show(eng::Transform* anchor,
                                                                               const std::string& contentStr) {
    if (!anchor) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*anchor, kPath);
    if (!go) return nullptr;
    auto ctrl = HotGameObjectExt::GetHotComponent<ExpeditionBuffPickupAnimCtrl>(*go);
    if (!ctrl || IsNone(ctrl)) {
        eng::log::error(std::string("ExpeditionBuffPickupAnimCtrl is missing on ") + kPath);
        return nullptr;
    }
    ctrl->Init(anchor, contentStr);
    return ctrl;
}

void ExpeditionBuffPickupAnimCtrl::Init(eng::Transform* anchor, const std::string& contentStr) {
    parenTransform = anchor ? eng::Ref<eng::Transform>(anchor) : eng::Ref<eng::Transform>();
    eng::Transform& self = gameObject->transform();
    if (anchor) {
        self.set_local_scale(anchor->local_scale());
        if (auto* sprite = anchor->owner().get<ZRTMSpriteImpl>()) {
            // The sprite has one delegate: chained, and inert once this text is gone.
            const ZRCallBackVoid before = sprite->OnScaleXChanged;
            std::weak_ptr<ExpeditionBuffPickupAnimCtrl> weak =
                std::static_pointer_cast<ExpeditionBuffPickupAnimCtrl>(shared_from_this());
            sprite->OnScaleXChanged = ZRCallBackVoid([before, weak] {
                if (before) before();
                if (auto text = weak.lock(); text && !IsNone(text)) text->OnScaleXChanged();
            });
        }
    }
    if (BuffNameText) BuffNameText->set_text(contentStr);
    // The position must be set before the tween, whose target is computed from the current local
    // y: starting at 30, the text ends at 130.
    if (anchor) self.set_position(anchor->position());
    else self.set_local_position({0, 0, 0});
    eng::tween::move_local_y(self, self.local_position().y + 100, 2);
    eng::Ref<eng::SceneObject> go = gameObject;
    // The delay outlasts the 2 second tween by 0.1 seconds, so the rise can finish first. The
    // timer holds the scene object rather than this controller, and checks it in case it was
    // destroyed earlier.
    ZRTimer::Delay(2.1f, [go] {
        if (go) eng::destroy(*go);
    });
}

// Copies the anchor's whole local scale, sign included, so a mirrored anchor mirrors the text's
// local scale too.
void ExpeditionBuffPickupAnimCtrl::OnScaleXChanged() {
    if (parenTransform && gameObject) gameObject->transform().set_local_scale(parenTransform->local_scale());
}
