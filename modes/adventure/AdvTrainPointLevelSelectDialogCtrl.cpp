/*
 * Shows a train point as a wide picture with its levels on it and lets the player choose the one
 * to sweep. Opening is a chain: Init requests the train point, OnTrainPointInfo stores the reply
 * and requests the player's territories, and OnTerritoryInfo builds the level items, since owning
 * a territory is what unlocks a level. A selected item reports its level id to
 * OnClickTrainLevelItem, which redraws the award panel. The selection and its item share one level
 * record, and RefreshTrainLevelInfo replaces it in both places when new counts arrive.
 */
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "modes/adventure/AdvPrestigeAwardInfoDialogCtrl.h"
#include "modes/adventure/AdvTrainLevelSweepDialogCtrl.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "services/reddot/RedDotManager.h"
#include "services/SessionManagers.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/UIButton.h"

namespace {
using train_point::Common;
using train_point::kToastSeconds;
using train_point::SetGrey;
using train_point::SetText;

// The raw image at its texture's pixel size over its uv rectangle.
void NativeSize(eng::RawImage& image, const eng::Texture2D& texture) {
    // A texture of 1024 by 512 seen through a uv rectangle 0.5 wide and 1 high becomes 512 by 512.
    if (auto* r = image.layout_rect())
        r->set_size_delta({static_cast<float>(texture.width) * image.uv_rect.width,
                           static_cast<float>(texture.height) * image.uv_rect.height});
}

// Malformed text counts as 0, so one bad coordinate misplaces a single item and does not stop the
// whole list from being built.
float Number(const std::string& text) {
    try {
        return eng::cs::parse_float(text);
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

// ---------------------------------------------------------------- level item

void AdvTrainPointLevelItemCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvTrainPointLevelItemCtrl>& c) {
    c.field("TrainLevelImg", &AdvTrainPointLevelItemCtrl::TrainLevelImg);
    c.field("TrainLevelRawImg", &AdvTrainPointLevelItemCtrl::TrainLevelRawImg);
    c.field("TrainLevelSelectedImg", &AdvTrainPointLevelItemCtrl::TrainLevelSelectedImg);
    c.field("LockImg", &AdvTrainPointLevelItemCtrl::LockImg);
    c.field("NewUnlockTipsImg", &AdvTrainPointLevelItemCtrl::NewUnlockTipsImg);
    c.field("TrainLevelNameBgImg", &AdvTrainPointLevelItemCtrl::TrainLevelNameBgImg);
    c.field("TrainLevelName", &AdvTrainPointLevelItemCtrl::TrainLevelName);
    c.method("OnClickThis", &AdvTrainPointLevelItemCtrl::OnClickThis);
}

// Adds the item and hands it the click handler and its dialog. Returns null if the child could not
// be added, which OnTerritoryInfo answers by skipping the level.
std::shared_ptr<AdvTrainPointLevelItemCtrl> AdvTrainPointLevelItemCtrl::Show(
    eng::Transform* parent, TrainPointLevelDataPtr data, ClickHandler onClick,
    std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> dialog) {
    auto item = LogicUtils::AddHotChild<AdvTrainPointLevelItemCtrl>(parent, kPath, false);
    if (item) item->Init(std::move(data), std::move(onClick), std::move(dialog));
    return item;
}

// Looks the level's map up in the dialog's territory data on each call, so that data has to be
// filled before items are created. A closed dialog, a missing record, an unknown map and a
// territory that is not owned all count as locked.
bool AdvTrainPointLevelItemCtrl::IsUnlock() const {
    auto dialog = trainPointLevelSelectDialogCtrl.lock();
    if (!dialog || !curTrainLevelData) return false;
    const auto& dic = dialog->TerritoryDynDataDic();
    auto it = dic.find(curTrainLevelData->UnlockMapId);
    return it != dic.end() && it->second && it->second->territoryFlag == TerritoryFlag::Own;
}

// True when the territory is owned now while the level record still says locked. OnTerritoryInfo
// reports exactly these levels to the server.
bool AdvTrainPointLevelItemCtrl::IsNewUnlockInThisTime() const {
    return curTrainLevelData && IsUnlock() && !curTrainLevelData->IsUnlock;
}

void AdvTrainPointLevelItemCtrl::Init(TrainPointLevelDataPtr data, ClickHandler onClick,
                                      std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> dialog) {
    // Dialog and record are stored first, because the lock tests further down read both.
    trainPointLevelSelectDialogCtrl = dialog;
    OnClickTrainLevelItem = std::move(onClick);
    curTrainLevelData = std::move(data);
    if (!curTrainLevelData) return;
    const TrainPointLevelData& level = *curTrainLevelData;
    SetText(TrainLevelName, level.Name);
    const bool locked = !IsUnlock();
    // Cloud levels carry no lock and are not greyed, even while their territory is missing.
    UIUtils::SetShown(LockImg, locked && !level.IsCloud);
    const bool fresh = IsNewUnlockInThisTime();
    UIUtils::SetShown(NewUnlockTipsImg, fresh);
    if (fresh) {
        eng::Ref<eng::SceneObject> effect = LogicUtils::AddGameObjectChild(transform.get(), kNewUnlockEffect);
        if (effect) {
            effect->transform().set_local_scale({0.6f, 0.6f, 0.6f});
            // The effect removes itself after a delay of 2, so the item has no need to keep track
            // of it.
            eng::destroy(*effect, 2);
        }
    }
    if (locked && !level.IsCloud) {
        // One grey material serves both the picture and the name plate of this item. It is kept in
        // a member because the images refer to it for as long as they are shown.
        grayMaterial = CommonButton::NewGrayMaterial();
        for (eng::Image* image : {TrainLevelImg.get(), TrainLevelNameBgImg.get()})
            if (image && grayMaterial) image->material = eng::Ref<eng::Material>(*grayMaterial);
    }
    std::weak_ptr<AdvTrainPointLevelItemCtrl> self =
        std::static_pointer_cast<AdvTrainPointLevelItemCtrl>(shared_from_this());
    // The click sits on the object that carries the level picture. Without a button there the item
    // cannot be tapped.
    if (auto* button = TrainLevelImg ? TrainLevelImg->owner().get<eng::Button>() : nullptr)
        button->on_click.add_listener([self] {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnClickThis();
        });
    // Captures the item weakly, because the texture may arrive after the item was destroyed.
    const auto onSelected = [self](eng::Ref<eng::Texture2D> texture) {
        if (auto s = self.lock(); s && !IsNone(s)) s->OnSelectedTexture(texture);
    };
    // Clouds are loaded as textures into a raw image, other levels as sprites from the atlas. The
    // two branches differ in when the size is known, and so in when the item is placed.
    if (level.IsCloud) {
        const std::string path = "BigWorld/" + level.Img + ".png";
        if (TrainLevelRawImg) {
            eng::Ref<eng::RawImage> raw = TrainLevelRawImg;
            ZRResourcesHelper::LoadTextureToRawImage(TrainLevelRawImg.get(), path, [self, raw](eng::Ref<eng::Texture2D> tex) {
                auto s = self.lock();
                // The item, its image or the texture may be missing by the time the load ends, and
                // then there is nothing left to size.
                if (!s || IsNone(s) || !raw || !tex) return;
                NativeSize(*raw, *tex);
                // A cloud lets taps pass through, so a level lying beneath it can still be chosen.
                raw->raycast_target = false;
                // A cloud is placed once its texture has given it a size.
                s->setItemPos();
            });
        }
        if (TrainLevelSelectedImg) ZRResourcesHelper::LoadTextureToRawImage(TrainLevelSelectedImg.get(), path, onSelected);
    } else {
        if (TrainLevelImg) {
            ZRResourcesHelper::LoadSpriteToImage(TrainLevelImg.get(), kAtlas, level.Img);
            TrainLevelImg->set_native_size();
        }
        // The sprite branch places the item directly and does not wait for the selection texture.
        setItemPos();
        if (TrainLevelSelectedImg)
            ZRResourcesHelper::LoadTextureToRawImage(TrainLevelSelectedImg.get(), "NanMan/" + level.Img + ".png",
                                                     onSelected);
    }
    UIUtils::SetShown(TrainLevelNameBgImg, !level.IsCloud);
}

// Finishes the highlight when its texture arrives. The item may have been selected or deselected
// during the load, so visibility follows the flag at this moment and not the one at the start.
void AdvTrainPointLevelItemCtrl::OnSelectedTexture(eng::Ref<eng::Texture2D> texture) {
    if (!TrainLevelSelectedImg || !texture) return;
    NativeSize(*TrainLevelSelectedImg, *texture);
    UIUtils::SetShown(TrainLevelSelectedImg, isSeleceted);
}

void AdvTrainPointLevelItemCtrl::setItemPos() {
    if (!curTrainLevelData || !transform) return;
    // AnchorPos is text of the form x,y with fractions of the parent's size. For 0.25,0.6 in a
    // parent 2000 wide the item sits 500 from the left edge. A missing part counts as 0.
    const auto parts = LogicUtils::Explode(curTrainLevelData->AnchorPos, ",");
    const eng::Vec2 at{parts.size() > 0 ? Number(parts[0]) : 0, parts.size() > 1 ? Number(parts[1]) : 0};
    if (auto* r = eng::LayoutRect::of(transform->owner())) {
        // Equal minimum and maximum anchors make a single point, and the zero offset puts the item
        // right on it. The place therefore follows the picture at any size.
        r->set_anchor_min(at);
        r->set_anchor_max(at);
        r->set_anchored_position({0, 0});
    }
}

// Marks the item, plays a short growth and return, then tells the dialog. The dialog deselects the
// previous item, so this method does not look at its neighbours.
void AdvTrainPointLevelItemCtrl::SelectThisLevel() {
    isSeleceted = true;
    if (curTrainLevelData && !curTrainLevelData->IsCloud) UIUtils::SetShown(TrainLevelSelectedImg, true);
    for (eng::Transform* t : {TrainLevelImg ? &TrainLevelImg->transform() : nullptr,
                              TrainLevelSelectedImg ? &TrainLevelSelectedImg->transform() : nullptr}) {
        if (!t) continue;
        // The return to normal size starts after the first tween, and the object may be gone by
        // then. The reference is therefore resolved again in the callback and not kept as a plain
        // pointer.
        eng::Ref<eng::Transform> target(*t);
        eng::tween::scale(*t, {kSelectScale, kSelectScale, kSelectScale}, kSelectSeconds)->on_complete([target] {
            if (eng::Transform* back = target.get()) eng::tween::scale(*back, {1, 1, 1}, kSelectSeconds);
        });
    }
    // Called last, when the flag and the highlight are already set. If the dialog ignores the call
    // because the level was chosen before, the item still looks selected.
    if (OnClickTrainLevelItem && curTrainLevelData) OnClickTrainLevelItem(curTrainLevelData->Id);
}

// Switches the selection off; despite the name it does not toggle, so calling it on an unselected
// item changes nothing.
void AdvTrainPointLevelItemCtrl::InvertSelection() {
    isSeleceted = false;
    UIUtils::SetShown(TrainLevelSelectedImg, false);
}

// ---------------------------------------------------------------- dialog

void AdvTrainPointLevelSelectDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvTrainPointLevelSelectDialogCtrl>& c) {
    c.field("RawBg", &AdvTrainPointLevelSelectDialogCtrl::RawBg);
    c.field("TarinPointNameText", &AdvTrainPointLevelSelectDialogCtrl::TarinPointNameText);
    c.field("AwardTipsText", &AdvTrainPointLevelSelectDialogCtrl::AwardTipsText);
    c.field("SweepNumTipsText", &AdvTrainPointLevelSelectDialogCtrl::SweepNumTipsText);
    c.field("AwardContainerGO", &AdvTrainPointLevelSelectDialogCtrl::AwardContainerGO);
    c.field("SelectLevelContentGo", &AdvTrainPointLevelSelectDialogCtrl::SelectLevelContentGo);
    c.field("UnlockTipsPanel", &AdvTrainPointLevelSelectDialogCtrl::UnlockTipsPanel);
    c.field("SweepButton", &AdvTrainPointLevelSelectDialogCtrl::SweepButton);
    c.field("UnlockTipBtn", &AdvTrainPointLevelSelectDialogCtrl::UnlockTipBtn);
    c.field("UnlockTipBtnText", &AdvTrainPointLevelSelectDialogCtrl::UnlockTipBtnText);
    c.field("RightArrowImg", &AdvTrainPointLevelSelectDialogCtrl::RightArrowImg);
    c.field("LeftArrowImg", &AdvTrainPointLevelSelectDialogCtrl::LeftArrowImg);
    c.field("LevelSelectScrollRect", &AdvTrainPointLevelSelectDialogCtrl::LevelSelectScrollRect);
    c.field("AwardPanel", &AdvTrainPointLevelSelectDialogCtrl::AwardPanel);
    c.field("CloseBtn", &AdvTrainPointLevelSelectDialogCtrl::CloseBtn);
    c.field("PrestigeAwardInfoBtn", &AdvTrainPointLevelSelectDialogCtrl::PrestigeAwardInfoBtn);
    c.method("OnClickClose", &AdvTrainPointLevelSelectDialogCtrl::OnClickClose);
    c.method("OnClickPrestigeAwardInfoBtn", &AdvTrainPointLevelSelectDialogCtrl::OnClickPrestigeAwardInfoBtn);
}

std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> AdvTrainPointLevelSelectDialogCtrl::Self() {
    return std::static_pointer_cast<AdvTrainPointLevelSelectDialogCtrl>(shared_from_this());
}

// Returns as soon as the requests are under way. The level items appear later, when both replies
// have come in.
std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> AdvTrainPointLevelSelectDialogCtrl::Show(const std::string& trainPointId) {
    auto dialog = LogicUtils::AddHotChild<AdvTrainPointLevelSelectDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (dialog) dialog->Init(trainPointId);
    return dialog;
}

void AdvTrainPointLevelSelectDialogCtrl::Init(const std::string& trainPointId) {
    if (RedDotManager::nanman().flag()) RedDotManager::nanman().CloseNanManRedDot();
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) heads->ShowHeadFrameCommon(nullptr);
    // OnClickClose reverses this with RecoverRes.
    if (auto banner = HeadBannerCtrl::inst()) banner->ShowResAboveAll();
    eng::guarded("AdvTrainPointLevelSelectDialog blur",
                 [&] { EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get()); });
    ShowDialog();
    // With guidance pending, a mask blocks taps until the levels it refers to exist.
    // OnTerritoryInfo lifts it, as do the failed replies and the closing of the dialog.
    if (GuidanceSystemManager::Instance().CheckNeedShowGuidance(kGuidance)) maskId = AlertManager::ShowLoading();

    // The effects are collected once here and replayed by OnClickTrainLevelItem, which tests each
    // reference before use.
    SweepLightEffects.clear();
    for (UIEffect::StreamerEffect* effect : gameObject->get_all_in_children<UIEffect::StreamerEffect>(true))
        SweepLightEffects.emplace_back(effect);
    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> self = Self();
    // Each scroll movement updates the two arrows that hint at more picture on either side.
    if (LevelSelectScrollRect)
        LevelSelectScrollRect->on_value_changed.add_listener([self](eng::Vec2) {
            if (auto s = self.lock(); s && !IsNone(s)) s->CheckScrollRectContentPos();
        });

    // Has to be set before ReqTrainPointInfo, which sends it. The sweep dialog later receives the
    // same id.
    curTrainPointId = trainPointId;
    if (ZrCommonButton* sweep = Common(SweepButton)) sweep->set_ButtonTextStr(LANG(110));
    SetText(AwardTipsText, LANG(111));
    ReqTrainPointInfo();

    if (ZrCommonButton* tips = Common(UnlockTipBtn)) tips->DisableButton();
    // On a locked level this button takes the place of the sweep button and explains what is
    // missing.
    if (UnlockTipBtn)
        UnlockTipBtn->on_click.add_listener([self] {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnClickUnlockTips();
        });
    if (SweepButton)
        SweepButton->on_click.add_listener([self] {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnClickSweep();
        });
    if (CloseBtn)
        CloseBtn->on_click.add_listener([self] {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnClickClose();
        });
    if (PrestigeAwardInfoBtn)
        PrestigeAwardInfoBtn->on_click.add_listener([self] {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnClickPrestigeAwardInfoBtn();
        });
}

// Can be called on any path and more than once: an empty id means no mask is up, and the id is
// cleared after hiding.
void AdvTrainPointLevelSelectDialogCtrl::CloseMask() {
    if (maskId.empty()) return;
    AlertManager::HideLoading(maskId);
    maskId.clear();
}

// First request of the opening chain. On an error nothing is built and the mask is lifted, so the
// player can close the dialog.
void AdvTrainPointLevelSelectDialogCtrl::ReqTrainPointInfo() {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> self = Self();
    rpc->RpcWait(
        kInfoCmd, eng::Json{{"trainPointId", curTrainPointId}, {"playerLevel", Player::LocalPlayer().Level()}},
        [self](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnTrainPointInfo(reply);
        },
        [self](const std::string& error) {
            eng::log::error(error);
            if (auto s = self.lock(); s && !IsNone(s)) s->CloseMask();
        });
}

// Stores the parts of the reply that later steps share: the purchase limits and prices, the costs
// and the award lists. The level entries themselves are passed on unparsed, because their lock
// state needs the territories.
void AdvTrainPointLevelSelectDialogCtrl::OnTrainPointInfo(const eng::Json& reply) {
    // An empty reply ends the chain here, with a message and without the mask.
    if (!reply.is_object() || reply.empty()) {
        AlertManager::ShowMini(" data error!!", kToastSeconds);
        CloseMask();
        return;
    }
    SetText(TarinPointNameText, LogicUtils::TryGetString(reply, "trainPointName"));
    // The sweep dialog reads this limit to decide whether more sweeps can be bought.
    thisTrainPointMaxPurchaseNum = LogicUtils::TryGetInt(reply, "purchaseMaxNum");
    singlePurchaseTrainNum = LogicUtils::TryGetInt(reply, "singlePurchaseTrainNum");
    purchaseConfigDic.clear();
    const eng::Json costConfig = LogicUtils::TryGetObject(reply, "purchaseCostConfig");
    // The keys are whole numbers written as text, so key 3 holds the price stored under 3. An
    // entry that cannot be read is logged and left out, and the others are still taken.
    if (costConfig.is_object())
        for (auto it = costConfig.begin(); it != costConfig.end(); ++it) {
            try {
                purchaseConfigDic[eng::cs::parse_int32(it.key())] = AwardData::Parse(it.value(), "previewResource");
            } catch (const std::exception& e) {
                eng::log::error("purchaseCostConfig " + it.key() + ": " + eng::exception_text(e));
            }
        }
    // Read as previewResource, since these lists are for display; the sweep results use
    // addResource for real gains. A missing field leaves the list as it was.
    if (reply.contains("costRes")) costResList = AwardData::Parse(reply["costRes"], "previewResource");
    if (reply.contains("certainAwardRes")) certainAwardResList = AwardData::Parse(reply["certainAwardRes"], "previewResource");
    const eng::Json levels = LogicUtils::TryGetObject(reply, "trainLevelInfos");
    // Must be read before BuildLevelList, because each level record is parsed against this list.
    if (levels.is_object() && levels.contains("prestigeAwardDataList"))
        allPrestigeAwardList = AwardData::Parse(levels["prestigeAwardDataList"], "previewResource");
    ShowCertainAwards();
    BuildLevelList(LogicUtils::TryGetListObject(levels, "levelInfo"));
}

// Shows the certain awards other than common resources; the sweep dialog lists the complete set.
// It adds to the container without clearing it, so a redraw has to empty it first, as
// OnClickTrainLevelItem does.
void AdvTrainPointLevelSelectDialogCtrl::ShowCertainAwards() {
    if (!AwardContainerGO) return;
    for (const auto& award : certainAwardResList)
        if (award && !AwardHelper::CheckCommonResID(award->ResType, award->ResId))
            AwardResItemCtrl::Show(&AwardContainerGO->transform(), award, true, nullptr, false, true, true, nullptr);
}

// Second request of the chain. The level entries travel inside the callback as a copy, because the
// first reply is gone when the territories arrive.
void AdvTrainPointLevelSelectDialogCtrl::BuildLevelList(eng::Json levelInfos) {
    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> self = Self();
    TerritoryHelper::GetPlayerTerritoryInfo(
        Player::LocalPlayer().PlayerID(),
        [self, levelInfos](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnTerritoryInfo(reply, levelInfos);
        },
        [self](const std::string&) {
            if (auto s = self.lock(); s && !IsNone(s)) s->CloseMask();
        },
        "");
}

void AdvTrainPointLevelSelectDialogCtrl::OnTerritoryInfo(const eng::Json& reply, const eng::Json& levelInfos) {
    // Filled completely before the first item is made: an item asks for its lock state while it is
    // being set up and would otherwise appear locked.
    territoryDynDataDic.clear();
    for (const eng::Json& entry : LogicUtils::TryGetListObject(reply, "playerTerritoryInfo")) {
        auto data = TerritoryDynData::Parse(entry);
        territoryDynDataDic[data->mapId] = data;
    }
    auto self = Self();
    std::shared_ptr<AdvTrainPointLevelItemCtrl> unlocked;
    // The handler is stored in the items and the items in this dialog, so a strong pointer here
    // would form a cycle and keep the dialog alive.
    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> weak = self;
    const auto onClick = [weak](const std::string& levelId) {
        if (auto s = weak.lock(); s && !IsNone(s)) s->OnClickTrainLevelItem(levelId);
    };
    eng::Transform* parent = SelectLevelContentGo ? &SelectLevelContentGo->transform() : nullptr;
    for (const eng::Json& levelMap : levelInfos) {
        TrainPointLevelDataPtr data;
        // A level that cannot be parsed is logged and skipped, and the remaining levels still
        // appear.
        try {
            data = TrainPointLevelData::Parse(levelMap, allPrestigeAwardList);
        } catch (const std::exception& e) {
            eng::log::error("trainLevelInfos: " + eng::exception_text(e));
            continue;
        }
        auto item = parent ? AdvTrainPointLevelItemCtrl::Show(parent, data, onClick, self) : nullptr;
        if (!item) continue;
        allTrainPointLevelItemCtrlList.push_back(item);
        // Overwritten by each unlocked item, so the last one in the reply's order wins. Of five
        // levels with the first three unlocked, the third is selected and brought into view.
        if (item->IsUnlock()) unlocked = item;
    }
    if (unlocked) {
        unlocked->SelectThisLevel();
        Focus(unlocked);
    } else if (!allTrainPointLevelItemCtrlList.empty()) {
        // With nothing unlocked the first level is selected all the same, so the panel has
        // content; it then shows the unlock hint in place of the sweep button.
        allTrainPointLevelItemCtrlList.front()->SelectThisLevel();
        Focus(allTrainPointLevelItemCtrlList.front());
        eng::log::error("目前未解锁任何关卡却能够进入南蛮");
    }
    std::string ids;
    // Joins the ids of newly unlocked levels with commas, as in 3,4. No comma precedes the first
    // id.
    for (const auto& item : allTrainPointLevelItemCtrlList)
        if (item->IsNewUnlockInThisTime()) ids += (ids.empty() ? "" : ",") + item->CurTrainPointLevelData()->Id;
    // Sent only if there is something to report, and no reply is awaited.
    if (!ids.empty())
        if (auto* rpc = RpcClient::inst())
            rpc->RpcWithoutBack(kUnlockCmd, eng::Json{{"trainPointId", curTrainPointId}, {"trainPointLevelIds", ids}});
    // The guidance follows once the items it may point at exist and the mask no longer blocks
    // taps.
    CloseMask();
    GuidanceSystemManager::Instance().ShowGuidance(kGuidance);
}

void AdvTrainPointLevelSelectDialogCtrl::Focus(std::shared_ptr<AdvTrainPointLevelItemCtrl> item) {
    // A coroutine needs an active object to run on, so focusing starts at once only when the
    // dialog is visible.
    if (gameObject && gameObject->active_in_hierarchy()) {
        StartCoroutine(FocusToLevelPoint(item));
        return;
    }
    // Hidden while the blurred background is captured: focus once shown.
    eng::log::info("FocusToLevelPoint: the dialog is inactive");
    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> self = Self();
    // The callback is kept by the dialog itself, so it refers to the dialog weakly to avoid a
    // cycle. The item is held strongly until the callback has run.
    OnEnableCb.push_back([self, item] {
        if (auto s = self.lock(); s && !IsNone(s)) s->StartCoroutine(s->FocusToLevelPoint(item));
    });
}

void AdvTrainPointLevelSelectDialogCtrl::OnEnable() {
    // The list is taken over before any callback runs. A callback that adds another one then
    // neither disturbs this loop nor is lost: the new one waits for the next time the dialog is
    // enabled.
    auto callbacks = std::move(OnEnableCb);
    OnEnableCb.clear();
    for (auto& cb : callbacks) cb();
}

// Scrolls the picture so that the level stands in the middle of the view. It is a coroutine
// because the view has no usable width until the layout has run.
eng::Routine AdvTrainPointLevelSelectDialogCtrl::FocusToLevelPoint(std::shared_ptr<AdvTrainPointLevelItemCtrl> item) {
    eng::LayoutRect* view = LevelSelectScrollRect ? eng::LayoutRect::of(LevelSelectScrollRect->owner()) : nullptr;
    float width = 0;
    // Waits at least one frame and goes on until the view reaches the least width. The view is
    // looked up again each time, as it may change or vanish between frames, and a missing view
    // counts as width 0.
    do {
        co_await eng::end_of_frame();
        view = LevelSelectScrollRect ? eng::LayoutRect::of(LevelSelectScrollRect->owner()) : nullptr;
        width = view ? view->rect().width : 0;
    } while (width < kLeastViewWidth);
    eng::LayoutRect* picture = SelectLevelContentGo ? eng::LayoutRect::of(*SelectLevelContentGo) : nullptr;
    // Tested after the wait, since picture, item or record may be missing by then.
    if (!picture || !item || !item->CurTrainPointLevelData()) co_return;
    // Uses the same anchor text as setItemPos, but just the x part, because the picture is moved
    // sideways only. Unreadable text counts as the left edge.
    const auto parts = LogicUtils::Explode(item->CurTrainPointLevelData()->AnchorPos, ",");
    float ax = 0;
    if (!parts.empty()) {
        try {
            ax = eng::cs::parse_float(parts[0]);
        } catch (const std::exception&) {
            ax = 0;
        }
    }
    // With a view 1000 wide, a picture 3000 wide and an anchor of 0.5, the offset is 500 - 1500 =
    // -1000. The level, 1500 from the picture's left edge, then appears at 500, the middle of the
    // view.
    picture->set_anchored_position({width * 0.5f - picture->rect().width * ax, 0});
}

void AdvTrainPointLevelSelectDialogCtrl::CheckScrollRectContentPos() {
    eng::LayoutRect* picture = SelectLevelContentGo ? eng::LayoutRect::of(*SelectLevelContentGo) : nullptr;
    if (!picture) return;
    // The offset falls as the view moves to the right. A small value therefore means there is
    // picture to the left, and a large one that there is picture to the right; the two arrows are
    // decided separately.
    const float x = picture->anchored_position().x;
    UIUtils::SetShown(LeftArrowImg, x <= kLeftArrowX);
    UIUtils::SetShown(RightArrowImg, x >= kRightArrowX);
}

// Finds the item through its current record, so it still works after RefreshTrainLevelInfo has
// replaced that record. Returns null for an unknown id, which callers have to test.
std::shared_ptr<AdvTrainPointLevelItemCtrl> AdvTrainPointLevelSelectDialogCtrl::ItemOf(const std::string& levelId) const {
    for (const auto& item : allTrainPointLevelItemCtrlList)
        if (item && item->CurTrainPointLevelData() && item->CurTrainPointLevelData()->Id == levelId) return item;
    return nullptr;
}

void AdvTrainPointLevelSelectDialogCtrl::ShowSweepNumTips() {
    if (!selectTrainLevelData) return;
    const TrainPointLevelData& level = *selectTrainLevelData;
    // With 4 of 10 sweeps used the number is a green 6; with all 10 used it is a red 0.
    SetText(SweepNumTipsText,
            CompositeFormat::FillPlaceholders(LANG(114), {level.SweepNumUsed < level.SweepNumTotal ? train_point::kGreen : train_point::kRed,
                                            std::to_string(level.SweepNumTotal - level.SweepNumUsed)}));
}

void AdvTrainPointLevelSelectDialogCtrl::OnClickTrainLevelItem(const std::string& levelId) {
    // Runs before the early return below, so a tap on the level already chosen still gives a
    // visible response.
    for (const auto& effect : SweepLightEffects)
        if (effect) effect->Play();
    // Choosing the same level again would rebuild an identical panel, so it stops here. Clouds are
    // excepted and go through the full redraw each time.
    if (selectTrainLevelData && selectTrainLevelData->Id == levelId && !selectTrainLevelData->IsCloud) return;
    train_point::ClearChildren(AwardContainerGO.get());
    // The old item must be found before selectTrainLevelData is replaced, as that record holds the
    // only trace of the previous choice.
    if (selectTrainLevelData)
        if (auto old = ItemOf(selectTrainLevelData->Id)) old->InvertSelection();
    auto item = ItemOf(levelId);
    if (!item) return;
    selectTrainLevelData = item->CurTrainPointLevelData();
    const TrainPointLevelData& level = *selectTrainLevelData;
    const bool unlocked = item->IsUnlock();
    // Exactly one of the two is offered: the unlock hint for a locked level, the sweep button for
    // an unlocked one.
    UIUtils::SetShown(UnlockTipsPanel, !unlocked);
    if (SweepButton) SweepButton->owner().set_active(unlocked);
    if (!unlocked) SetText(UnlockTipBtnText, LANG(112) + train_point::MapName(level.UnlockMapId));
    ShowSweepNumTips();
    // The container was emptied above, so the certain awards come first and the level's own
    // uncertain awards follow further down.
    ShowCertainAwards();
    if (AwardPanel) {
        // The animation is started on each new choice, whether or not the panel was already
        // visible; the first choice also has to switch the panel on.
        AwardPanel->PlayAnimation();
        if (!AwardPanel->owner().active_self()) AwardPanel->owner().set_active(true);
    }
    if (AwardContainerGO)
        for (const auto& entry : level.UncertaintyAwardList) {
            if (!entry || !entry->PrestigeAward) continue;
            // Common resources are left out here as they are among the certain awards; the sweep
            // dialog shows them as ranges.
            if (AwardHelper::CheckCommonResID(entry->PrestigeAward->ResType, entry->PrestigeAward->ResId)) continue;
            AwardResItemCtrl::ShowWithIncomeNumber(&AwardContainerGO->transform(), entry->PrestigeAward,
                                                   entry->minToMaxNumber, true, true);
        }
    SetText(AwardTipsText, LANG(113) + level.Name);
}

// Called by the sweep dialog after its check reply, with a record rebuilt from the server's
// counts. The item, and the selection if it is the same level, both get the new record; otherwise
// the next sweep would start from old counts.
void AdvTrainPointLevelSelectDialogCtrl::RefreshTrainLevelInfo(TrainPointLevelDataPtr newTrainLevelData) {
    if (!newTrainLevelData) return;
    auto item = ItemOf(newTrainLevelData->Id);
    if (!item) {
        eng::log::warning("没有找到ID为" + newTrainLevelData->Id + "的扫荡关卡");
        return;
    }
    item->SetCurTrainPointLevelData(newTrainLevelData);
    if (selectTrainLevelData && selectTrainLevelData->Id == newTrainLevelData->Id) selectTrainLevelData = newTrainLevelData;
    // Redraws the count of the selected level, whichever level was updated.
    ShowSweepNumTips();
}

void AdvTrainPointLevelSelectDialogCtrl::OnClickSweep() {
    // Hands over the current record together with the awards and costs from the first reply, so
    // the sweep dialog opens without a request. Before a level is chosen there is just a message.
    if (selectTrainLevelData)
        AdvTrainLevelSweepDialogCtrl::Show(selectTrainLevelData, certainAwardResList, costResList, curTrainPointId, Self());
    else
        AlertManager::ShowMini(LANG(116), kToastSeconds);
}

void AdvTrainPointLevelSelectDialogCtrl::OnClickUnlockTips() {
    if (!selectTrainLevelData) return;
    // Names both the territory that is needed and the level it would open.
    AlertManager::ShowMini(CompositeFormat::FillPlaceholders(LANG(115), {train_point::MapName(selectTrainLevelData->UnlockMapId),
                                                           selectTrainLevelData->Name}),
                           kToastSeconds);
}

void AdvTrainPointLevelSelectDialogCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
    // Gives back the banner state that Init changed with ShowResAboveAll.
    if (auto banner = HeadBannerCtrl::inst()) banner->RecoverRes();
}

void AdvTrainPointLevelSelectDialogCtrl::OnClickPrestigeAwardInfoBtn() { AdvPrestigeAwardInfoDialogCtrl::Show(Self()); }

void AdvTrainPointLevelSelectDialogCtrl::OnDestroy() {
    // A dialog closed before its replies arrive can no longer be reached by their callbacks, so
    // the mask has to be lifted here or it would stay on screen.
    CloseMask();
    HotBaseDialog::OnDestroy();
}
