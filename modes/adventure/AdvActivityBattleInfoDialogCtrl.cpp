/*
 * Shows one activity battle with its enemy, awards, level and team conditions and the player's
 * deck choice, and starts the fight. Show creates the dialog and Init fills it from the battle
 * record, after which ShowEnemy asks the server for details that OnDetail turns into awards and a
 * boss cool-down. The deck list and the battle button share curCardgroup: clicks in the list set
 * it, and OnClickBattle passes its number on once the server has agreed. The cool-down shares
 * isInBossChallengeCD with the button in the same way. Server replies reach the dialog through
 * weak pointers, so one that arrives after the dialog is gone does nothing.
 */
#include "modes/adventure/AdvActivityBattleInfoDialogCtrl.h"

#include <exception>
#include <initializer_list>
#include <optional>
#include <utility>

#include "battle/BattleModule.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/CardGroupHelper.h"
#include "cards/widgets/CardGroupItemWideCtrl.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/TimeSystem.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "services/SessionManagers.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace {

constexpr float kToastTime = 1.7f;

void ActivityToast(const std::string& text) { AlertManager::ShowMini(text, kToastTime); }

// Two overloads: this one switches an object itself, the template below switches the object that
// owns a component. An unset reference is ignored, so callers need no check of their own.
void SetShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}
template <class C>
void SetShown(const eng::Ref<C>& c, bool shown) {
    if (c) c->owner().set_active(shown);
}

std::string CurrentMap() { return TilemapDialog::Current_Map_ID().value_or(""); }

// Without a team the list is empty, so loops over the members simply do nothing.
std::vector<std::shared_ptr<AdvPlayerData>> Members() {
    auto team = TeamManager::Instance().CurrenTeamCtrl();
    return team ? team->members() : std::vector<std::shared_ptr<AdvPlayerData>>{};
}

// The limit itself is still allowed: with a limit of 30, a member at level 30 passes and one at 31
// makes this true.
bool AnyMemberAbove(int limit) {
    for (const auto& m : Members())
        if (m && m->Level > limit) return true;
    return false;
}

}  // namespace

// Each string repeats its member's spelling letter for letter, CardGrounpNameText and
// CardGroupListPanle included, so a renamed member needs its string looked at too.
void AdvActivityBattleInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvActivityBattleInfoDialogCtrl>& c) {
    c.field("MonsterHalfBodyImg", &AdvActivityBattleInfoDialogCtrl::MonsterHalfBodyImg);
    c.field("MonsterNameText", &AdvActivityBattleInfoDialogCtrl::MonsterNameText);
    c.field("MonsterLevelText", &AdvActivityBattleInfoDialogCtrl::MonsterLevelText);
    c.field("AwardTipsText", &AdvActivityBattleInfoDialogCtrl::AwardTipsText);
    c.field("NeedTeamTipsText", &AdvActivityBattleInfoDialogCtrl::NeedTeamTipsText);
    c.field("NeedLevelTipsText", &AdvActivityBattleInfoDialogCtrl::NeedLevelTipsText);
    c.field("BossDamageTipsText", &AdvActivityBattleInfoDialogCtrl::BossDamageTipsText);
    c.field("BossChallengeCountDownText", &AdvActivityBattleInfoDialogCtrl::BossChallengeCountDownText);
    c.field("ExploitValueText", &AdvActivityBattleInfoDialogCtrl::ExploitValueText);
    c.field("CardGrounpNameText", &AdvActivityBattleInfoDialogCtrl::CardGrounpNameText);
    c.field("BossMarkImg", &AdvActivityBattleInfoDialogCtrl::BossMarkImg);
    c.field("BattleButtonImg", &AdvActivityBattleInfoDialogCtrl::BattleButtonImg);
    c.field("SelectArrow", &AdvActivityBattleInfoDialogCtrl::SelectArrow);
    c.field("BossHpSlider", &AdvActivityBattleInfoDialogCtrl::BossHpSlider);
    c.field("RawBg", &AdvActivityBattleInfoDialogCtrl::RawBg);
    c.field("StarListParentGo", &AdvActivityBattleInfoDialogCtrl::StarListParentGo);
    c.field("PassivelSkillContainer", &AdvActivityBattleInfoDialogCtrl::PassivelSkillContainer);
    c.field("AwardListContainerGO", &AdvActivityBattleInfoDialogCtrl::AwardListContainerGO);
    c.field("CardGroupListPanle", &AdvActivityBattleInfoDialogCtrl::CardGroupListPanle);
    c.field("CardGroupItemListContainerGO", &AdvActivityBattleInfoDialogCtrl::CardGroupItemListContainerGO);
    c.field("CardListContainerGO", &AdvActivityBattleInfoDialogCtrl::CardListContainerGO);
    c.method("OnClickBattle", &AdvActivityBattleInfoDialogCtrl::OnClickBattle);
    c.method("OnClickRule", &AdvActivityBattleInfoDialogCtrl::OnClickRule);
    c.method("OnClickClose", &AdvActivityBattleInfoDialogCtrl::OnClickClose);
    c.method("OnClickShowCardGroupList", &AdvActivityBattleInfoDialogCtrl::OnClickShowCardGroupList);
}

std::shared_ptr<AdvActivityBattleInfoDialogCtrl> AdvActivityBattleInfoDialogCtrl::Show(
    std::shared_ptr<AdvActivityBattleData> data) {
    // Property is checked once here because Init, ShowEnemy and the click handlers read through it
    // without asking again.
    if (!data || !data->Property) {
        eng::log::error("activity battle dialog: no battle record");
        return nullptr;
    }
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), kPath);
    auto dialog = go ? HotGameObjectExt::GetHotComponent<AdvActivityBattleInfoDialogCtrl>(*go) : nullptr;
    if (!dialog) {
        eng::log::error(std::string("no activity battle dialog from ") + kPath);
        return nullptr;
    }
    dialog->Init(std::move(data));
    return dialog;
}

// The order matters. The stars and curData must be in place before ShowEnemy reads them, and
// playerArmyCardGroupId before FillCardGroupList selects that deck.
void AdvActivityBattleInfoDialogCtrl::Init(std::shared_ptr<AdvActivityBattleData> data) {
    StarGoList.clear();
    // The stars are taken in child order, so the child at index 0 stands for the first star.
    if (StarListParentGo)
        for (int i = 0; i < StarListParentGo->transform().child_count(); ++i)
            StarGoList.emplace_back(&StarListParentGo->transform().child(i).owner());
    // Hidden until ShowCountDown finds a cool-down that is still running.
    SetShown(BossChallengeCountDownText, false);
    curData = std::move(data);
    const auto& property = *curData->Property;
    if (MonsterHalfBodyImg && !property.HalfBodyImg.empty())
        ZRResourcesHelper::LoadTextureToRawImage(MonsterHalfBodyImg.get(), property.HalfBodyImg);
    if (gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get());
    if (AwardTipsText) AwardTipsText->text = LANG(77);
    if (MonsterNameText) MonsterNameText->text = property.Name;

    auto& activities = ActivityManager::Instance();
    auto& teams = TeamManager::Instance();
    // Stays true for an activity that needs no team, so the team condition alone cannot grey the
    // button there.
    bool teamGreen = true;
    if (activities.CurAcrivityData() && activities.CurAcrivityData()->NeedTeam()) {
        // Being in a team is not enough: a team of one still shows red, two members turn it green.
        teamGreen = teams.IsInTeam() && Members().size() > 1;
        if (NeedTeamTipsText) NeedTeamTipsText->text = CompositeFormat::FillPlaceholders(LANG(78), {teamGreen ? kGreen : kRed});
    }
    const int limit = activities.CurMapActivityChallengeMaxLevelLimit();
    const bool levelGreen =
        teams.IsInTeam() ? !AnyMemberAbove(limit) : Player::LocalPlayer().Level() < limit;
    // The colour is passed twice below, before and after the limit, so both coloured pieces of the
    // tip change together.
    const std::string levelColour = levelGreen ? kGreen : kRed;
    if (NeedLevelTipsText)
        NeedLevelTipsText->text = CompositeFormat::FillPlaceholders(LANG(80), {levelColour, std::to_string(limit), levelColour});
    // The grey is set from the state at opening. OnClickBattle does not read these flags but
    // checks the team and levels again, since both may change while the dialog is open.
    if ((!teamGreen || !levelGreen) && BattleButtonImg) LogicUtils::SetUI2Gray(*BattleButtonImg, true);
    if (BossDamageTipsText) BossDamageTipsText->text = LANG(79);
    SetShown(BossDamageTipsText, property.IsBoss());

    ShowEnemy();

    auto current = CardGroupManager::inst().GetCurrentPreset();
    // 0 stands for no current preset.
    playerArmyCardGroupId = current ? current->Num : 0;
    FillCardGroupList();

    auto mapData = activities.GetActivityMapData(CurrentMap());
    if (ExploitValueText && mapData)
        ExploitValueText->text = std::to_string(property.IsBoss() ? mapData->KillBossExploit() : mapData->KillSoldierExploit());
}

// The enemy's first hero supplies the level, stars and passive skills. If the deck cannot be
// built, the error is logged and card stays null: the level text is left alone and all stars go
// off, but the boss bar and the server request still follow.
void AdvActivityBattleInfoDialogCtrl::ShowEnemy() {
    const auto& property = *curData->Property;
    std::shared_ptr<CardGroupModel> deck;
    try {
        deck = CardGroupHelper::CreateMonsterCardGroup(property.Id, std::nullopt);
    } catch (const std::exception& e) {
        eng::log::error("activity battle " + property.Id + ": no enemy deck: " + eng::exception_text(e));
    }
    auto card = deck && !deck->Heros.empty() ? deck->Heros.front() : nullptr;
    if (card && MonsterLevelText) MonsterLevelText->text = "Lv" + std::to_string(card->card_level);
    SetShown(BossMarkImg, property.IsBoss());
    if (BossHpSlider) BossHpSlider->owner().set_active(property.IsBoss());
    // Index i stands for star i + 1. With card_star 3 and five star objects, indexes 0 to 2 are
    // shown and 3 and 4 are hidden.
    for (size_t i = 0; i < StarGoList.size(); ++i)
        SetShown(StarGoList[i], card && card->card_star >= static_cast<int>(i + 1));
    if (property.IsBoss() && BossHpSlider) {
        // The bar shows the health left: a TotalHp of 1000 with a TotalDamage of 300 gives a range
        // of 0 to 1000 and a value of 700.
        BossHpSlider->set_range(0, static_cast<float>(curData->TotalHp));
        BossHpSlider->set_value(static_cast<float>(curData->TotalHp - curData->TotalDamage));
    }
    if (card && card->PassiveSkills && PassivelSkillContainer)
        for (const auto& [id, skill] : *card->PassiveSkills)
            CardDetailSkillInfoItemCtrl::Show(&PassivelSkillContainer->transform(), card, nullptr, skill, 0, true, false);

    auto& activities = ActivityManager::Instance();
    const std::string activityId = activities.CurAcrivityData() ? activities.CurAcrivityData()->ActivityId() : "";
    // The server is sent the map id as a number while the client keeps it as text. If the
    // conversion throws, the error is logged and 0 is sent, so the request still goes out.
    int mapId = 0;
    try {
        mapId = LogicUtils::TryGetInt(eng::Json{{"m", CurrentMap()}}, "m");
    } catch (const std::exception&) {
        eng::log::error("activity battle: the current map id is no number");
    }
    // The reply may come after the dialog was closed, and a strong pointer in the callback would
    // keep the dialog alive until then.
    std::weak_ptr<AdvActivityBattleInfoDialogCtrl> self =
        std::static_pointer_cast<AdvActivityBattleInfoDialogCtrl>(shared_from_this());
    RpcClient::inst()->Rpc(
        kDetailCommand,
        {{"resVersion", 0}, {"battleId", curData->ItemId}, {"playerLevel", Player::LocalPlayer().Level()},
         {"activityId", activityId}, {"mapId", mapId}},
        [self](const eng::Json& reply) {
            if (auto d = self.lock()) d->OnDetail(reply);
        },
        [](const std::string& error) { eng::log::error(std::string(kDetailCommand) + ": " + error); });
}

void AdvActivityBattleInfoDialogCtrl::OnDetail(const eng::Json& reply) {
    // An error state ends here, so neither awards nor a cool-down are shown.
    if (LogicUtils::TryGetString(reply, "state") == "error") {
        ActivityToast(LANG(81));
        return;
    }
    if (reply.is_object() && reply.contains("teamLeaderBossBattleRecord") && curData->Property->IsBoss()) {
        auto record = ActivityBossChallengeRecordData::Parse(reply["teamLeaderBossBattleRecord"]);
        auto mapData = ActivityManager::Instance().GetActivityMapData(CurrentMap());
        // The end is the last challenge plus the map's cool-down: a challenge at 1000 with a
        // cool-down of 600 ends at 1600. Without map data the cool-down counts as 0, which leaves
        // the challenge time itself as the end.
        ShowCountDown((mapData ? mapData->BossChanllengeCd() : 0) + record->ChallengeTime);
    }
    // Stands in for missing awards. Being a named constant, it lets both branches of the choice
    // below refer to an existing value, where a temporary would force a copy of the reply's part.
    static const eng::Json none;
    AwardData::List awards =
        AwardData::Parse(reply.is_object() && reply.contains("certainAwardRes") ? reply["certainAwardRes"] : none,
                         "previewResource");
    // Must come before the loop, which shows whatever is still in the list.
    AwardHelper::RemoveAllCommonRes(awards);
    for (const auto& award : awards)
        AwardResItemCtrl::Show(AwardListContainerGO ? &AwardListContainerGO->transform() : nullptr, award, true,
                               nullptr, false, true, true, nullptr);
}

// The cool-down counts on server time: the record's challenge time is the server's.
void AdvActivityBattleInfoDialogCtrl::ShowCountDown(int64_t endTime) {
    RpcClient* rpc = RpcClient::inst();
    const int64_t now = rpc ? rpc->ServerTime() : 0;
    // An end equal to the present counts as over, so the text stays hidden and the button is not
    // blocked.
    if (now >= endTime) return;
    SetShown(BossChallengeCountDownText, true);
    // While the dialog's object is inactive, the start is put off to OnEnable, and the end time is
    // stored in the callback. As the end is an absolute time, the wait does not lengthen the
    // cool-down.
    if (gameObject && gameObject->active_in_hierarchy()) {
        StartCountDown(endTime);
    } else {
        OnEnableCb = [this, endTime] { StartCountDown(endTime); };
    }
}

void AdvActivityBattleInfoDialogCtrl::StartCountDown(int64_t endTime) {
    // Set before the timer exists, so OnClickBattle refuses at once and not only from the first
    // tick.
    isInBossChallengeCD = true;
    if (BattleButtonImg) LogicUtils::SetUI2Gray(*BattleButtonImg, true);
    _countDown = std::make_shared<CommonTimerCtrl>(endTime, this);
    // One function serves the ticks and the end. A count other than 0 keeps the battle blocked and
    // the text visible; 0 lifts the block and hides the text, which is why TimeUp simply calls it
    // with 0.
    auto show = [this](int n) {
        isInBossChallengeCD = n != 0;
        if (BossChallengeCountDownText) BossChallengeCountDownText->text = TimeSystem::ConvertToTime(n);
        SetShown(BossChallengeCountDownText, n != 0);
    };
    _countDown->CountDownEverySec = show;
    _countDown->TimeUp = [show] { show(0); };
}

void AdvActivityBattleInfoDialogCtrl::OnEnable() {
    // The callback is copied before the call, so it stays valid even if OnEnableCb is replaced
    // while it runs.
    if (auto cb = OnEnableCb) cb();
}

// The preset list must be loaded before the first selection, which searches it. The selection in
// turn runs before any item exists, so the opening mark comes from the flag given to Create and
// not from MarkItem.
void AdvActivityBattleInfoDialogCtrl::FillCardGroupList() {
    allCardGroupList = CardGroupManager::inst().GetPresetGroups();
    OnClickCardGroupItem(playerArmyCardGroupId);
    cardGroupItemCtrlList.clear();
    eng::Transform* parent = CardGroupItemListContainerGO ? &CardGroupItemListContainerGO->transform() : nullptr;
    if (!parent) return;
    std::weak_ptr<AdvActivityBattleInfoDialogCtrl> self =
        std::static_pointer_cast<AdvActivityBattleInfoDialogCtrl>(shared_from_this());
    for (const auto& deck : allCardGroupList) {
        if (!deck) continue;
        auto item = CardGroupItemWideCtrl::Create(parent, deck, deck->Num == playerArmyCardGroupId, [self](int num) {
            if (auto d = self.lock()) d->OnClickCardGroupItem(num);
        });
        if (item) cardGroupItemCtrlList.push_back(std::move(item));
    }
}

// Items are matched by deck number and not by pointer, because curCardgroup may be a different
// object from the one an item holds.
void AdvActivityBattleInfoDialogCtrl::MarkItem(int cardGroupNum, bool selected) {
    for (const auto& item : cardGroupItemCtrlList)
        if (item && item->CurCardGroup() && item->CurCardGroup()->Num == cardGroupNum) item->SetSelectFlag(selected);
}

// Makes a deck the chosen one if it has cards. Clicking the deck already chosen only closes the
// list. An empty deck brings a toast and leaves the choice alone: with deck 2 chosen, a click on
// an empty deck 3 keeps 2 and clears the mark on 3.
void AdvActivityBattleInfoDialogCtrl::OnClickCardGroupItem(int cardGroupNum) {
    if (!curCardgroup || curCardgroup->Num != cardGroupNum) {
        auto deck = CardGroupManager::inst().GetByNum(cardGroupNum);
        // A single non-empty card id is enough; a deck that is missing or has only empty ids
        // counts as empty.
        bool hasCards = false;
        if (deck)
            for (const auto& pcid : deck->Pcids) hasCards = hasCards || !pcid.empty();
        if (hasCards) {
            // The old mark must be cleared while curCardgroup still names the old deck.
            if (curCardgroup) MarkItem(curCardgroup->Num, false);
            curCardgroup = nullptr;
            // The object from the loaded list is preferred, and the deck found by number is used
            // only if the list has none. The loop does not stop at a match, so the last of several
            // would win.
            for (const auto& g : allCardGroupList)
                if (g && g->Num == cardGroupNum) curCardgroup = g;
            if (!curCardgroup) curCardgroup = deck;
            if (CardGrounpNameText) CardGrounpNameText->text = curCardgroup->Name;
            if (CardListContainerGO) {
                // The clearing loop that follows ends only because destroy_now lowers child_count
                // on each pass; a destruction put off until later would leave it spinning.
                auto& t = CardListContainerGO->transform();
                while (t.child_count() > 0) eng::destroy_now(t.child(0).owner());
                for (const auto& card : curCardgroup->Heros)
                    if (card) CardStandardCardCtrl::ShowCardWithCardSimpleModel(&t, card, true, true, true, false, false);
            }
        } else {
            ActivityToast(LANG(82));
            MarkItem(cardGroupNum, false);
        }
    }
    // Reached on every path, the refused one included. During Init the list is normally still
    // closed and this does nothing.
    CloseCardGroupList();
}

void AdvActivityBattleInfoDialogCtrl::OnClickShowCardGroupList() {
    if (isShowCardGroupList) CloseCardGroupList();
    else OpenCardGroupList();
}

// The open flag changes when the slide starts, not when it ends, so a second click during the
// movement already counts as a request to close.
void AdvActivityBattleInfoDialogCtrl::OpenCardGroupList() {
    if (isShowCardGroupList) return;
    if (CardGroupListPanle) eng::tween::move_local_y(CardGroupListPanle->transform(), 0, duration);
    if (SelectArrow) eng::tween::rotate_local(SelectArrow->transform(), {0, 0, 90}, duration);
    isShowCardGroupList = true;
}

void AdvActivityBattleInfoDialogCtrl::CloseCardGroupList() {
    if (!isShowCardGroupList) return;
    // Local y 300 is the closed place and 0 the open one; the arrow turns between 90 and -90
    // degrees along with it.
    if (CardGroupListPanle) eng::tween::move_local_y(CardGroupListPanle->transform(), 300, duration);
    if (SelectArrow) eng::tween::rotate_local(SelectArrow->transform(), {0, 0, -90}, duration);
    isShowCardGroupList = false;
}

// The first condition that fails gives its toast and ends the click. IsInTeam has to stay first,
// since the later checks read through the current team without testing it.
void AdvActivityBattleInfoDialogCtrl::OnClickBattle() {
    auto& teams = TeamManager::Instance();
    const int limit = ActivityManager::Instance().CurMapActivityChallengeMaxLevelLimit();
    if (!teams.IsInTeam()) return ActivityToast(LANG(83));
    if (isInBossChallengeCD) return ActivityToast(LANG(84));
    if (!teams.LocalIsTeamLeader()) return ActivityToast(LANG(85));
    if (!teams.CurrenTeamCtrl()->IsTeamFull()) return ActivityToast(LANG(86));
    if (AnyMemberAbove(limit)) return ActivityToast(CompositeFormat::FillPlaceholders(LANG(87), {std::to_string(limit)}));

    const auto& property = *curData->Property;
    // All local checks have passed, but the battle is entered only after the server reports state
    // 0 for this tile.
    std::weak_ptr<AdvActivityBattleInfoDialogCtrl> self =
        std::static_pointer_cast<AdvActivityBattleInfoDialogCtrl>(shared_from_this());
    RpcClient::inst()->Rpc(
        kStateCommand,
        {{"activityId", property.ActivityId}, {"teamId", teams.CurrenTeamCtrl()->TeamId()}, {"mapId", CurrentMap()},
         {"tileId", curData->TileId}},
        [self](const eng::Json& reply) {
            auto d = self.lock();
            if (!d) return;
            // Two kinds of bad reply are kept apart: a reply without a state keeps -1 and shows
            // "error", while a state that cannot be converted becomes -2 and ends in the last
            // branch with text 89.
            int state = -1;
            try {
                state = LogicUtils::TryGetInt(reply, "state", -1);
            } catch (const std::exception&) {
                state = -2;
            }
            if (state == 0) {
                // The team is read again because it may have changed while the request was under
                // way. A player who no longer leads it gets no battle and no message.
                auto team = TeamManager::Instance().CurrenTeamCtrl();
                if (!team || !team->LocalPlayerIsTeamLeader()) return;
                // A player whose decks are all empty has none chosen.
                if (!d->curCardgroup) return ActivityToast(LANG(82));
                // The chosen deck goes along as its number and the tile id as text.
                Modules::BattleModule()->EnterActivityBattle(d->curData->ItemId, std::to_string(d->curData->TileId),
                                                             d->curData->Property->ActivityId, d->curCardgroup->Num);
                d->HideDialog();
            } else if (state == 1) {
                ActivityToast(LANG(88));
            } else if (state == -1) {
                ActivityToast("error");
            } else {
                ActivityToast(LANG(89));
            }
        },
        [](const std::string&) {});
}

void AdvActivityBattleInfoDialogCtrl::OnClickRule() { ActivityRuleContentDialogCtrl::Show(); }

// Requests still under way need no cancelling here, as their reply callbacks hold the dialog only
// weakly.
void AdvActivityBattleInfoDialogCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}
