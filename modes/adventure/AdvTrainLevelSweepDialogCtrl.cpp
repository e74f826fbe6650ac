/*
 * Takes one train point level from a sweep click to the summary of its gains. CheckTrainSweep
 * tests counts and cost locally and asks the server, OnCheckReply takes over the updated level
 * record, and SweepBattleCorps sends the second request. That reply fills _advSweepAwardDataList,
 * which the coroutine UpdateTrainSweepDragPanel plays as AdvSweepAwardListItemCtrl entries. The
 * sweep buttons are hidden before the first request and come back in the error handlers or at the
 * end of the playback. Request callbacks hold the dialog weakly, so it may be closed while a reply
 * is still on its way.
 */
#include "modes/adventure/AdvTrainLevelSweepDialogCtrl.h"

#include <algorithm>

#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/adventure/AdvPrestigeAwardInfoDialogCtrl.h"
#include "modes/adventure/AdvPurchaseSweepNumDialogCtrl.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/ResCostItem.h"
#include "player/ResSimpleItem.h"
#include "player/ResourceData.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "services/SessionManagers.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/scroll/ScrollRectCtrl.h"
#include "ui/widgets/StyledButtons.h"

namespace {
using train_point::Common;
using train_point::kToastSeconds;
using train_point::SetGrey;
using train_point::SetText;
constexpr int kCommon = static_cast<int>(ResourceType::COMMON);
// Ids within ResourceType::COMMON. An id alone does not identify a resource, so the code below
// tests the type before it compares an id.
constexpr int kGold = 2, kWood = 3, kPlayerExp = 4, kHeroCardExp = 6;

void ClearNow(const eng::Ref<eng::SceneObject>& parent) { train_point::ClearChildren(parent.get()); }

// The player's amount of a resource; no record counts as 0.
int64_t Owned(const AwardData& award) {
    auto module = Modules::ResourceModule();
    // Without the module the amount reads as 0, so a sweep with a positive cost counts as
    // unaffordable.
    if (!module) return 0;
    const int type = static_cast<int>(award.ResType);
    auto row = module->Find([&](const ResourceModel& m) { return m.r_type == type && m.r_id == award.ResId; });
    return row ? row->r_num : 0;
}

// Connects a click to a script method through a weak pointer, so the listener does not keep the
// script alive and a late click does nothing. Listeners add up: a caller that can run more than
// once has to remove the old ones first, as ShowSweepNum does for the purchase button.
template <class Script>
void Wire(const eng::Ref<eng::Button>& button, const std::shared_ptr<Script>& script, std::function<void(Script&)> onClick) {
    if (!button) return;
    std::weak_ptr<Script> weak = script;
    button->on_click.add_listener([weak, onClick] {
        if (auto s = weak.lock(); s && !IsNone(s)) onClick(*s);
    });
}
}  // namespace

// ---------------------------------------------------------------- list item

void AdvSweepAwardListItemCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvSweepAwardListItemCtrl>& c) {
    c.field("Title", &AdvSweepAwardListItemCtrl::Title);
    c.field("AwardResContainer", &AdvSweepAwardListItemCtrl::AwardResContainer);
}

// The result is parsed before this returns, so the caller can read CommonAwardList at once. The
// remaining awards are drawn later, when ShowAwardResInfo runs. Returns null if the child could
// not be added.
std::shared_ptr<AdvSweepAwardListItemCtrl> AdvSweepAwardListItemCtrl::Show(eng::Transform* parent,
                                                                         std::shared_ptr<AdvSweepAwardData> sweepAwardData) {
    auto item = LogicUtils::AddHotChild<AdvSweepAwardListItemCtrl>(parent, kPath, false);
    if (item) item->Init(std::move(sweepAwardData));
    return item;
}

// Builds the summary from the same template. It gets no _sweepAwardData, so ShowAwardResInfo has
// nothing to play on such an entry and its awards are drawn right here.
std::shared_ptr<AdvSweepAwardListItemCtrl> AdvSweepAwardListItemCtrl::ShowAllCommontAward(
    eng::Transform* parent, const AwardData::List& commonAwardDatas) {
    auto item = LogicUtils::AddHotChild<AdvSweepAwardListItemCtrl>(parent, kPath, false);
    if (item) item->InitCommonAwardList(commonAwardDatas);
    return item;
}

// Splits one sweep's awards in two: gold, wood and hero card experience go to CommonAwardList for
// the summary, the rest stays in awardDataList for the entry itself. Meant to run once per entry,
// since CommonAwardList is appended to and not cleared.
void AdvSweepAwardListItemCtrl::Init(std::shared_ptr<AdvSweepAwardData> sweepAwardData) {
    _sweepAwardData = std::move(sweepAwardData);
    if (!_sweepAwardData) return;
    SetText(Title, _sweepAwardData->Title);
    awardDataList = AwardData::Parse(_sweepAwardData->AwardRes, "addResource");
    // Runs from the back so that an erase shifts just the elements already visited. With gold, a
    // card and wood, i = 2 moves wood, i = 1 keeps the card and i = 0 moves gold: awardDataList
    // ends as the card alone, and CommonAwardList holds wood, then gold.
    for (size_t i = awardDataList.size(); i-- > 0;) {
        const auto& award = awardDataList[i];
        if (!award || award->ResType != ResourceType::COMMON) continue;
        // Player experience is also COMMON but is left in the entry, where ShowAwardResInfo draws
        // it as a slider.
        if (award->ResId != kGold && award->ResId != kWood && award->ResId != kHeroCardExp) continue;
        // The copy has to come before the erase: award is a reference into awardDataList, and
        // erasing element i invalidates it.
        CommonAwardList.push_back(award);
        awardDataList.erase(awardDataList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AdvSweepAwardListItemCtrl::InitCommonAwardList(const AwardData::List& commonAwardDatas) {
    SetText(Title, LANG(187));
    if (!AwardResContainer) return;
    // Takes the container's own grid if it has one and adds one otherwise. The settings below
    // apply in both cases, so the summary looks the same whatever the template brings.
    auto* grid = AwardResContainer->get<eng::GridLayoutGroup>();
    if (!grid) grid = &AwardResContainer->add<eng::GridLayoutGroup>();
    grid->constraint = eng::GridLayoutGroup::Constraint::Flexible;
    grid->cell_size = {200, 120};
    for (const auto& award : commonAwardDatas) CommonSimpleResItem::Show(&AwardResContainer->transform(), award);
}

// Plays the awards one after another. The factor arrives by value, so a speed-up click during an
// entry changes its award pauses no more and takes hold from the next wait of the dialog on.
eng::Routine AdvSweepAwardListItemCtrl::ShowAwardResInfo(float animSpeed) {
    if (!_sweepAwardData || _sweepAwardData->AwardRes.is_null()) co_return;
    // The loop is suspended between awards, so it walks its own copy and does not depend on
    // awardDataList staying unchanged.
    const AwardData::List awards = awardDataList;
    for (const auto& award : awards) {
        // Looked up again for each award because the container may have gone during the wait.
        eng::Transform* parent = AwardResContainer ? &AwardResContainer->transform() : nullptr;
        std::shared_ptr<AwardResItemCtrl> shown;
        if (award && parent) {
            if (award->ResType == ResourceType::COMMON && award->ResId == kPlayerExp) {
                // The slider needs the level-up details that came with the sweep. Without an
                // object there the experience award is not drawn, but its pause below still
                // passes.
                const eng::Json& info = _sweepAwardData->PlayerExpUpInfoDic;
                if (info.is_object())
                    shown = AwardResItemCtrl::ShowSlider(parent, award, AwardSliderData::Parse(LANG(188), info));
            } else {
                shown = AwardResItemCtrl::Show(parent, award, true, nullptr, false, true, true, nullptr);
            }
        }
        if (shown) shown->transform->set_local_scale({kItemScale, kItemScale, 1});
        // With speed 0.1 this is 0.1 seconds at the normal factor of 1 and 0.04 seconds at the
        // fast factor of 0.4.
        co_await eng::wait_seconds(speed * animSpeed);
    }
}

// ---------------------------------------------------------------- dialog

void AdvTrainLevelSweepDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvTrainLevelSweepDialogCtrl>& c) {
    // The strings are separate from the C++ names and tie the members to the template, so they
    // keep their spelling, SweepTemTimeBtn included, when a member is renamed.
    c.field("Bg", &AdvTrainLevelSweepDialogCtrl::Bg);
    c.field("TrainLevelImg", &AdvTrainLevelSweepDialogCtrl::TrainLevelImg);
    c.field("TrainPointName", &AdvTrainLevelSweepDialogCtrl::TrainPointName);
    c.field("SweepNumText", &AdvTrainLevelSweepDialogCtrl::SweepNumText);
    c.field("CertainAwardLabelText", &AdvTrainLevelSweepDialogCtrl::CertainAwardLabelText);
    c.field("PrestigeAwardLabelText", &AdvTrainLevelSweepDialogCtrl::PrestigeAwardLabelText);
    c.field("AwardInfoParent", &AdvTrainLevelSweepDialogCtrl::AwardInfoParent);
    c.field("CertainAwardContainer", &AdvTrainLevelSweepDialogCtrl::CertainAwardContainer);
    c.field("PrestigeAwardContainer", &AdvTrainLevelSweepDialogCtrl::PrestigeAwardContainer);
    c.field("SweepInfoParent", &AdvTrainLevelSweepDialogCtrl::SweepInfoParent);
    c.field("SweepAwardItemContainer", &AdvTrainLevelSweepDialogCtrl::SweepAwardItemContainer);
    c.field("PrestigeAwardDragPanelScrollCtrl", &AdvTrainLevelSweepDialogCtrl::PrestigeAwardDragPanelScrollCtrl);
    c.field("SweepDragPanelScrollCtrl", &AdvTrainLevelSweepDialogCtrl::SweepDragPanelScrollCtrl);
    c.field("SweepOnceBtn", &AdvTrainLevelSweepDialogCtrl::SweepOnceBtn);
    c.field("SweepTemTimeBtn", &AdvTrainLevelSweepDialogCtrl::SweepTemTimeBtn);
    c.field("SweepOnceCostResContainerGo", &AdvTrainLevelSweepDialogCtrl::SweepOnceCostResContainerGo);
    c.field("SweepTenTimeCostResContainerGo", &AdvTrainLevelSweepDialogCtrl::SweepTenTimeCostResContainerGo);
    c.field("Btn", &AdvTrainLevelSweepDialogCtrl::Btn);
    c.field("PurchaseSweepNumBtn", &AdvTrainLevelSweepDialogCtrl::PurchaseSweepNumBtn);
    c.field("PurchaseSweepNumImage", &AdvTrainLevelSweepDialogCtrl::PurchaseSweepNumImage);
    c.field("SpeedUpBtn", &AdvTrainLevelSweepDialogCtrl::SpeedUpBtn);
    c.field("CloseBtn", &AdvTrainLevelSweepDialogCtrl::CloseBtn);
    c.method("OnClickClose", &AdvTrainLevelSweepDialogCtrl::OnClickClose);
}

// Works only while a shared_ptr owns the dialog, so not from a constructor. The static cast is
// sound because the object is this very class.
std::shared_ptr<AdvTrainLevelSweepDialogCtrl> AdvTrainLevelSweepDialogCtrl::Self() {
    return std::static_pointer_cast<AdvTrainLevelSweepDialogCtrl>(shared_from_this());
}

bool AdvTrainLevelSweepDialogCtrl::IsExisted() {
    for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs()) {
        auto d = dialog.lock();
        // The dialog list holds weak entries, and a dialog may still be referenced after its scene
        // object was destroyed. Both cases are passed over, so a closed sweep dialog does not
        // count as existing.
        if (!d || IsNone(d) || !d->gameObject || d->gameObject->destroyed()) continue;
        if (auto sweep = HotGameObjectExt::GetHotComponent<AdvTrainLevelSweepDialogCtrl>(*d->gameObject);
            sweep && !IsNone(sweep))
            return true;
    }
    return false;
}

// Receives level, awards and costs from the caller and makes no request of its own. Returns null
// when the dialog could not be created, so callers have to test the result before using it.
std::shared_ptr<AdvTrainLevelSweepDialogCtrl> AdvTrainLevelSweepDialogCtrl::Show(
    TrainPointLevelDataPtr selectLevelData, const AwardData::List& certainAwardResList,
    const AwardData::List& costResList, const std::string& curTrainPointId,
    std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog) {
    auto dialog = LogicUtils::AddHotChild<AdvTrainLevelSweepDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!dialog) return nullptr;
    dialog->Init(std::move(selectLevelData), certainAwardResList, costResList, curTrainPointId, std::move(selectDialog));
    return dialog;
}

void AdvTrainLevelSweepDialogCtrl::Init(TrainPointLevelDataPtr selectLevelData,
                                        const AwardData::List& certainAwards, const AwardData::List& costs,
                                        const std::string& trainPointId,
                                        std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog) {
    eng::guarded("AdvTrainLevelSweepDialog blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), Bg.get()); });
    // Registered ahead of ShowDialog, so the callback is already in place whenever the opening
    // finishes.
    addFinishCallback([] { GuidanceSystemManager::Instance().ShowGuidance(kGuidance); });
    ShowDialog();

    auto self = Self();
    if (SpeedUpBtn) {
        eng::SceneObject& speedUp = SpeedUpBtn->owner();
        // Stays hidden until UpdateTrainSweepDragPanel starts to play results, and is hidden again
        // when that ends.
        speedUp.set_active(false);
        // Above the routine's loading mask, which it must stay tappable over.
        auto* canvas = speedUp.get<eng::Canvas>();
        if (!canvas) canvas = &speedUp.add<eng::Canvas>();
        // The sorting order of a nested canvas counts only with override_sorting set; without it
        // the button would stay in its parent's order, below the mask.
        canvas->override_sorting = true;
        canvas->sorting_order = AlertManager::kSortingOrder + 1;
        // A canvas of its own needs its own raycaster as well, or the button would be drawn above
        // the mask and still receive no taps.
        if (!speedUp.get<eng::GraphicRaycaster>()) speedUp.add<eng::GraphicRaycaster>();
        Wire<AdvTrainLevelSweepDialogCtrl>(SpeedUpBtn, self, [](AdvTrainLevelSweepDialogCtrl& d) { d.OnClickSpeedUp(); });
    }

    curTrainLevelData = std::move(selectLevelData);
    certainAwardResList = certainAwards;
    costResList = costs;
    curTrainPointId = trainPointId;
    // Held weakly, so this dialog does not keep the select dialog alive. Each use has to lock it
    // and cope with its absence.
    advTrainPointLevelSelectDialogCtrl = selectDialog;
    SetText(CertainAwardLabelText, LANG(96));
    SetText(PrestigeAwardLabelText, LANG(97));
    if (ZrCommonButton* once = Common(SweepOnceBtn)) once->set_ButtonTextStr(LANG(98));
    if (ZrCommonButton* many = Common(SweepTemTimeBtn)) many->set_ButtonTextStr(LANG(99));
    // The single button has a fixed count of 1, while the multiple button works out its count at
    // the moment of the click, from the surplus and the resources owned then.
    Wire<AdvTrainLevelSweepDialogCtrl>(SweepOnceBtn, self, [](AdvTrainLevelSweepDialogCtrl& d) { d.CheckTrainSweep(1); });
    Wire<AdvTrainLevelSweepDialogCtrl>(SweepTemTimeBtn, self,
                                       [](AdvTrainLevelSweepDialogCtrl& d) { d.OnClickTrainSweepManyTimes(); });
    Wire<AdvTrainLevelSweepDialogCtrl>(CloseBtn, self, [](AdvTrainLevelSweepDialogCtrl& d) { d.OnClickClose(); });

    ShowLevelAndAwards();

    if (auto banner = HeadBannerCtrl::inst(); banner && banner->transform) {
        // The position must be read before the banner is moved to the end, because OnClickClose
        // uses it to put the banner back.
        headBannerIndex = banner->transform->sibling_index();
        banner->transform->set_as_last_sibling();
        banner->ClosePlayerHead();
        UIUtils::SetShown(banner->CommonContainer, false);
    }
    // Comes after the level, the train point id and the select dialog are stored: it reads the
    // cost by that id and the purchase limit from that dialog.
    ShowSweepNum();
}

// Draws the parts that do not change during the dialog's life. It adds children without clearing
// the containers, so it belongs to Init alone; RefreshUI redraws just the counts and costs.
void AdvTrainLevelSweepDialogCtrl::ShowLevelAndAwards() {
    if (!curTrainLevelData) return;
    SetText(TrainPointName, curTrainLevelData->Name);
    if (TrainLevelImg) {
        ZRResourcesHelper::LoadSpriteToImage(TrainLevelImg.get(), "NanMan", curTrainLevelData->Img);
        // The native size comes from the sprite, so the sprite is loaded first. The factor 1.5 is
        // then applied as scale and leaves that size alone.
        TrainLevelImg->set_native_size();
        TrainLevelImg->transform().set_local_scale({1.5f, 1.5f, 1});
    }
    eng::Transform* certain = CertainAwardContainer ? &CertainAwardContainer->transform() : nullptr;
    eng::Transform* prestige = PrestigeAwardContainer ? &PrestigeAwardContainer->transform() : nullptr;
    if (certain)
        for (const auto& award : certainAwardResList) CommonSimpleResItem::Show(certain, award);
    for (const auto& entry : curTrainLevelData->UncertaintyAwardList) {
        if (!entry || !entry->PrestigeAward) continue;
        const AwardData& award = *entry->PrestigeAward;
        // An uncertain award goes by its kind: a common resource joins the certain awards as a
        // range from least to most, anything else goes to the prestige list with its number text.
        if (AwardHelper::CheckCommonResID(award.ResType, award.ResId)) {
            const auto [least, most] = entry->MinMax();
            if (certain) CommonSimpleResItem::ShowAsRange(certain, entry->PrestigeAward, least, most);
        } else if (prestige) {
            AwardResItemCtrl::ShowWithIncomeNumber(prestige, entry->PrestigeAward, entry->minToMaxNumber, true, false);
        }
    }
    if (PrestigeAwardDragPanelScrollCtrl) PrestigeAwardDragPanelScrollCtrl->SetConnectSizeDelta();
}

// A surplus of 7 gives 7, and 12 gives 10. A surplus of 0 also gives 10, so the greyed button
// still shows the price of a full multiple sweep.
int AdvTrainLevelSweepDialogCtrl::MultipleSweepCount(int surplus) {
    return surplus <= 9 && surplus != 0 ? surplus : kMaxMultipleSweep;
}

// The limit belongs to the select dialog, which got it from the server. If that dialog is gone the
// result is 0, and the comparison with PurchaseNumUsed then offers no further purchase.
int32_t AdvTrainLevelSweepDialogCtrl::MaxPurchase() const {
    auto select = advTrainPointLevelSelectDialogCtrl.lock();
    return select && !IsNone(select) ? select->ThisTrainPointMaxPurchaseNum() : 0;
}

// Tests the cost list that ShowSweepNum filled, so that has to have run before. Each resource must
// cover the whole count: at 5 per sweep, 3 sweeps need 15, and owning 14 fails. An empty list is
// affordable at any count.
bool AdvTrainLevelSweepDialogCtrl::Affordable(int count) const {
    for (const auto& cost : sweepCost)
        if (cost && Owned(*cost) < cost->Count * count) return false;
    return true;
}

void AdvTrainLevelSweepDialogCtrl::RefreshUI(TrainPointLevelDataPtr selectLevelData) {
    // A null record means redraw with the one already held.
    if (selectLevelData) curTrainLevelData = std::move(selectLevelData);
    ShowSweepNum();
}

void AdvTrainLevelSweepDialogCtrl::ShowSweepNum() {
    if (!curTrainLevelData) return;
    const TrainPointLevelData& level = *curTrainLevelData;
    // The grey state is cleared first, so a refresh after a purchase or a gain can bring the
    // buttons back.
    SetGrey(SweepOnceBtn, false);
    SetGrey(SweepTemTimeBtn, false);

    sweepCost.clear();
    // The cost is read from the local table by train point id and kept in sweepCost, which
    // Affordable uses afterwards. It is rebuilt on each refresh.
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(train_point::kInfoTable, "id", curTrainPointId);
    const std::string* costText = row ? row->Find("costRes") : nullptr;
    // A missing row, an empty text or a text without a result leaves sweepCost empty, and then
    // cost does not limit the sweep on this side.
    if (costText && !costText->empty())
        sweepCost = UtilResManager::PreviewAwardByAwardStr(*costText).value_or(AwardData::List{});
    ClearNow(SweepOnceCostResContainerGo);
    ClearNow(SweepTenTimeCostResContainerGo);
    const int n = MultipleSweepCount(level.SurplusSweepNum());
    bool grey = level.SurplusSweepNum() < 1;
    for (const auto& cost : sweepCost) {
        if (!cost) continue;
        if (SweepOnceCostResContainerGo)
            ResCostItem::Show(&SweepOnceCostResContainerGo->transform(), *cost, false, true, true, true);
        // Cloned so that the multiplied count does not reach sweepCost, which must stay the price
        // of one sweep because Affordable multiplies it itself. A cost of 5 with n = 10 shows 5 on
        // one side and 50 on the other.
        auto many = AwardData::Clone(*cost);
        many->Count = cost->Count * n;
        if (SweepTenTimeCostResContainerGo)
            ResCostItem::Show(&SweepTenTimeCostResContainerGo->transform(), *many, false, true, true, true);
        // Grey depends on the price of a single sweep, for both buttons. If one sweep is
        // affordable the multiple button stays lit, since its click lowers the count to what the
        // player can pay.
        if (Owned(*cost) < cost->Count) grey = true;
    }
    if (grey) {
        SetGrey(SweepOnceBtn, true);
        SetGrey(SweepTemTimeBtn, true);
    }
    // With 3 of 10 sweeps used the text is green and says 7; with 10 of 10 used it is red and says
    // 0.
    const bool spent = level.SweepNumUsed == level.SweepNumTotal;
    SetText(SweepNumText, CompositeFormat::FillPlaceholders(LANG(100), {spent ? train_point::kRed : train_point::kGreen,
                                                          std::to_string(level.SweepNumTotal - level.SweepNumUsed)}));
    if (PurchaseSweepNumBtn) {
        // This method runs on each refresh, and Wire adds a listener each time. Without the
        // removal one tap would open several purchase dialogs after a few refreshes.
        PurchaseSweepNumBtn->on_click.remove_all_listeners();
        Wire<AdvTrainLevelSweepDialogCtrl>(PurchaseSweepNumBtn, Self(),
                                           [](AdvTrainLevelSweepDialogCtrl& d) { d.OnClickPurchaseSweepNum(); });
        const bool purchasable = level.PurchaseNumUsed < MaxPurchase();
        PurchaseSweepNumBtn->owner().set_active(purchasable);
        UIUtils::SetShown(PurchaseSweepNumImage, purchasable);
    }
}

// Hiding the buttons is also what keeps a second sweep from being started while one is under way,
// so a path that hides them has to show them again when it ends.
void AdvTrainLevelSweepDialogCtrl::ShowButtons(bool shown) {
    if (SweepOnceBtn) SweepOnceBtn->owner().set_active(shown);
    if (SweepTemTimeBtn) SweepTemTimeBtn->owner().set_active(shown);
    UIUtils::SetShown(Btn, shown);
}

void AdvTrainLevelSweepDialogCtrl::OnClickTrainSweepManyTimes() {
    if (!curTrainLevelData) return;
    const int n = MultipleSweepCount(curTrainLevelData->SurplusSweepNum());
    // Looks for the largest count the player can pay, from n downwards. With n = 10, a cost of 5
    // and 32 owned, 10 to 7 fail and 6 is taken, since it needs 30.
    for (int k = n; k >= 1; --k)
        if (Affordable(k)) {
            CheckTrainSweep(k);
            return;
        }
    // Not even one sweep is affordable. The full count is passed on so that CheckTrainSweep shows
    // its refusal message.
    CheckTrainSweep(n);
}

void AdvTrainLevelSweepDialogCtrl::CheckTrainSweep(int trainSweepCount) {
    if (!curTrainLevelData) return;
    const TrainPointLevelData& level = *curTrainLevelData;
    int refusal = 0;
    // With a total of 10 and 8 used, a count of 3 is refused because 11 exceeds 10. The message is
    // 102 while more sweeps can still be bought and 101 once the purchases are used up.
    if (level.SweepNumTotal < level.SweepNumUsed + trainSweepCount)
        refusal = level.PurchaseNumUsed < MaxPurchase() ? 102 : 101;
    // Tested last and overwrites the earlier result, so a lack of resources is what the player is
    // told when both conditions fail.
    if (!Affordable(trainSweepCount)) refusal = 103;
    if (refusal != 0) {
        AlertManager::ShowMini(LANG(refusal), kToastSeconds);
        return;
    }
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    // Done after the local refusals and just before the request, so a refused click leaves the
    // buttons as they were.
    ShowButtons(false);
    std::weak_ptr<AdvTrainLevelSweepDialogCtrl> self = Self();
    rpc->RpcWait(
        kCheckCmd, eng::Json{{"trainPointId", curTrainPointId}, {"trainLevelId", level.Id}, {"trainSweepCount", trainSweepCount}},
        [self, trainSweepCount](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnCheckReply(reply, trainSweepCount);
        },
        [self](const std::string& error) {
            eng::log::error(error);
            if (auto s = self.lock(); s && !IsNone(s)) s->ShowButtons(true);
        });
}

// Reads checkEnoughState, which is either the word error or a number as text; the sweep goes on
// for the number 1 alone. The other outcomes show the buttons again and stop here.
void AdvTrainLevelSweepDialogCtrl::OnCheckReply(const eng::Json& reply, int count) {
    const std::string state = LogicUtils::TryGetString(reply, "checkEnoughState");
    const bool hasUpdate = reply.is_object() && reply.contains("updateTrainLevelInfo");
    auto select = advTrainPointLevelSelectDialogCtrl.lock();
    if (select && IsNone(select)) select.reset();
    // Builds the new record from the current one and the reply. It may be called only when
    // hasUpdate is true, and the branches below test that first.
    const auto rebuilt = [&] {
        return TrainPointLevelData::UpdateDynamicData(*curTrainLevelData, reply["updateTrainLevelInfo"]);
    };
    if (state == "error") {
        AlertManager::ShowMini(LANG(104), kToastSeconds);
        // A refusal can still bring newer counts. Both dialogs take them over, so the next click
        // is judged by the server's figures.
        if (hasUpdate) {
            auto level = rebuilt();
            if (select) select->RefreshTrainLevelInfo(level);
            RefreshUI(level);
        }
        ShowButtons(true);
        return;
    }
    int value = 0;
    try {
        // Text that is no number, an empty one included, ends as 0 and is handled as a refusal.
        value = eng::cs::parse_int32(state);
    } catch (const std::exception&) {
        value = 0;
    }
    if (value != 1) {
        AlertManager::ShowMini(LANG(105), kToastSeconds);
        ShowButtons(true);
        return;
    }
    // A go-ahead without the updated record is not followed up, because the sweep and both dialogs
    // take their level from it.
    if (!hasUpdate) {
        eng::log::warning(LANG(106));
        ShowButtons(true);
        return;
    }
    // Cleared before the sweep, since its reply appends to the list and the results of the
    // previous sweep would be played again.
    _advSweepAwardDataList.clear();
    curTrainLevelData = rebuilt();
    if (select) select->RefreshTrainLevelInfo(curTrainLevelData);
    SweepBattleCorps(count);
}

// Requires a level record, which OnCheckReply has just stored. Swaps the award panel for the
// result panel and removes the entries of an earlier sweep before it asks for new ones.
void AdvTrainLevelSweepDialogCtrl::SweepBattleCorps(int trainSweepCount) {
    UIUtils::SetShown(AwardInfoParent, false);
    UIUtils::SetShown(SweepInfoParent, true);
    ClearNow(SweepAwardItemContainer);
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<AdvTrainLevelSweepDialogCtrl> self = Self();
    rpc->RpcWait(
        kSweepCmd,
        eng::Json{{"trainPointId", curTrainPointId},
                  {"trainLevelId", curTrainLevelData->Id},
                  {"playerLevel", Player::LocalPlayer().Level()},
                  {"sweepCount", trainSweepCount}},
        [self](const eng::Json& reply) {
            auto s = self.lock();
            if (!s || IsNone(s)) return;
            const eng::Json list = LogicUtils::TryGetListObject(reply, "dataList");
            int i = 0;
            for (const eng::Json& element : list) {
                ++i;
                // The costs are applied for the whole list in this loop, before RefreshUI, so that
                // the affordability check sees the amounts after payment. The gains follow later,
                // as each entry is created.
                if (element.is_object() && element.contains("costRes"))
                    ResourceSystem::DeserializeResourceByNetRst(element["costRes"], false);
                s->_advSweepAwardDataList.push_back(
                    AdvSweepAwardData::Parse(CompositeFormat::FillPlaceholders(LANG(107), {std::to_string(i)}), element));
            }
            s->RefreshUI(s->curTrainLevelData);
            // Started on the dialog, so the playback ends with it.
            s->StartCoroutine(s->UpdateTrainSweepDragPanel());
        },
        [self](const std::string& error) {
            AlertManager::ShowMini(error, kToastSeconds);
            if (auto s = self.lock(); s && !IsNone(s)) s->ShowButtons(true);
        });
}

eng::Routine AdvTrainLevelSweepDialogCtrl::UpdateTrainSweepDragPanel() {
    if (SpeedUpBtn) SpeedUpBtn->owner().set_active(true);
    // A mask left from an earlier playback is released before its id is overwritten; afterwards
    // nothing could hide it any more.
    if (!sweepLoadingId.empty()) AlertManager::HideLoading(sweepLoadingId);
    sweepLoadingId = AlertManager::ShowLoading();
    AwardData::List summary;
    const auto results = _advSweepAwardDataList;
    for (size_t i = 0; i < results.size(); ++i) {
        eng::Transform* parent = SweepAwardItemContainer ? &SweepAwardItemContainer->transform() : nullptr;
        // Creating the entry parses its awards, so the gains of a sweep are booked at the moment
        // its entry appears.
        auto item = parent ? AdvSweepAwardListItemCtrl::Show(parent, results[i]) : nullptr;
        if (item) {
            for (const auto& award : item->CommonAwardList) {
                if (!award) continue;
                // Adds up common awards of the same type and id: 100 gold from one sweep and 50
                // from the next become one line of 150. The first one is cloned, because later
                // additions would otherwise change the award inside its entry.
                auto same = std::find_if(summary.begin(), summary.end(), [&](const std::shared_ptr<AwardData>& a) {
                    return a->ResType == award->ResType && a->ResId == award->ResId;
                });
                if (same != summary.end()) (*same)->Count += award->Count;
                else summary.push_back(AwardData::Clone(*award));
            }
            item->transform->set_as_first_sibling();
            if (SweepDragPanelScrollCtrl) SweepDragPanelScrollCtrl->SetConnectSizeDelta();
            // Waits until the entry has shown its awards, so entries never play side by side.
            co_await item->StartCoroutine(item->ShowAwardResInfo(animSpeed));
        }
        // The factor is read afresh here, so a speed-up click already shortens this pause: 0.2
        // seconds normally, 0.08 at the fast factor.
        co_await eng::wait_seconds(animSpeed * kEntrySeconds);
        // Skipped after the last entry; the summary below does the final slide.
        if (i + 1 < results.size() && SweepDragPanelScrollCtrl) SweepDragPanelScrollCtrl->Slide(1);
        AudioManager::PlayClip(kSound);
    }
    // Sweeps without gold, wood or hero card experience get no summary entry.
    if (!summary.empty() && SweepAwardItemContainer) {
        auto total = AdvSweepAwardListItemCtrl::ShowAllCommontAward(&SweepAwardItemContainer->transform(), summary);
        if (SweepDragPanelScrollCtrl) SweepDragPanelScrollCtrl->Slide(1);
        if (total) total->transform->set_as_first_sibling();
    }
    ShowButtons(true);
    if (SpeedUpBtn) SpeedUpBtn->owner().set_active(false);
    // The speed-up holds for one playback, and the next starts at normal speed.
    animSpeed = 1;
    AlertManager::HideLoading(sweepLoadingId);
    // An empty id means no mask is up, so OnDestroy does not hide this one a second time.
    sweepLoadingId.clear();
    FunctionUnlockManager::Instance().ShowAllUnlockContentImmediately({});
}

void AdvTrainLevelSweepDialogCtrl::OnClickPurchaseSweepNum() {
    if (!curTrainLevelData) return;
    auto select = advTrainPointLevelSelectDialogCtrl.lock();
    // The limit is tested again at the click, because a purchase may have been made or the select
    // dialog closed since the button was drawn.
    if (select && !IsNone(select) && curTrainLevelData->PurchaseNumUsed < select->ThisTrainPointMaxPurchaseNum())
        AdvPurchaseSweepNumDialogCtrl::Show(select, Self());
    else
        AlertManager::ShowMini(LANG(108), kToastSeconds);
}

void AdvTrainLevelSweepDialogCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
    // Undoes what Init did to the banner's place and its common resources. The index is the one
    // saved before the banner was moved.
    if (auto banner = HeadBannerCtrl::inst(); banner && banner->transform) {
        banner->transform->set_sibling_index(headBannerIndex);
        UIUtils::SetShown(banner->CommonContainer, true);
    }
}

void AdvTrainLevelSweepDialogCtrl::OnDestroy() {
    // A routine stopped with its dialog never reaches its end: its mask goes here.
    if (!sweepLoadingId.empty()) AlertManager::HideLoading(sweepLoadingId);
    sweepLoadingId.clear();
    HotBaseDialog::OnDestroy();
}

// Registers the scripts of the whole train point group in one call; a new script class of this
// group gets its line here.
void RegisterTrainPointClasses() {
    eng::rt::register_class<AdvTrainPointLevelItemCtrl>();
    eng::rt::register_class<AdvTrainPointLevelSelectDialogCtrl>();
    eng::rt::register_class<AdvSweepAwardListItemCtrl>();
    eng::rt::register_class<AdvTrainLevelSweepDialogCtrl>();
    eng::rt::register_class<AdvPurchaseSweepNumDialogCtrl>();
    eng::rt::register_class<AdvTrainPointLevelAwardPreviewItemCtrl>();
    eng::rt::register_class<AdvPrestigeAwardInfoDialogCtrl>();
}
