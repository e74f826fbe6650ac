/*
 * Shows the opponent of a battle tile and starts the expedition battle against it. Opening the
 * dialog asks the server for the player's own team; its reply fills the team, hp and cooldown
 * members and then draws the awards, the enemy cards and the enemy's fighting value. The start
 * button reads those same members, so it refuses to work until the reply has been taken in. The
 * card item class draws each enemy card with its hp and cooldown and passes clicks back to its
 * owner. At the start both sides' hp and cooldowns are merged into one parameter object for the
 * battle.
 */
#include "modes/expedition/ExpeditionBattleInfoDialogCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/core/BFUtils.h"
#include "battle/core/Battle.h"
#include "cards/CardHooks.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHelper.h"
#include "cards/CardHeroModel.h"
#include "cards/SkillInfo.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/slider.h"
#include "framework/LogicUtils.h"
#include "framework/TransformHelper.h"
#include "framework/ZRJson.h"
#include "modes/adventure/NpcBattleDialog.h"
#include "modes/expedition/ExpeditionAdventureSceneCtrl.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "modes/expedition/ExpeditionRuleContentDiolagCtrl.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/UIButton.h"

// ---------------------------------------------------------------- card item

void ExpeditionCardItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionCardItemCtrl>& c) {
    // The strings are the registered names and are separate from the C++ members: renaming a
    // member does not change the name it is looked up by.
    c.field("CardContentGo", &ExpeditionCardItemCtrl::CardContentGo);
    c.field("SelectMaskGo", &ExpeditionCardItemCtrl::SelectMaskGo);
    c.field("DeadMarkImg", &ExpeditionCardItemCtrl::DeadMarkImg);
    c.field("HpSlider", &ExpeditionCardItemCtrl::HpSlider);
    c.field("txtCd", &ExpeditionCardItemCtrl::txtCd);
    c.field("goCd", &ExpeditionCardItemCtrl::goCd);
    c.field("btnCardContent", &ExpeditionCardItemCtrl::btnCardContent);
    c.field("btnDeadIcon", &ExpeditionCardItemCtrl::btnDeadIcon);
}

std::shared_ptr<ExpeditionCardItemCtrl> ExpeditionCardItemCtrl::Show(eng::Transform* parent,
                                                                     std::shared_ptr<ExpeditionCardData> data,
                                                                     ClickAction OnClickBackCall, bool showSelect,
                                                                     bool showHp) {
    // The result is null when no item could be made, so callers test it before use.
    auto item = LogicUtils::AddHotChild<ExpeditionCardItemCtrl>(parent, kPath);
    if (item) item->Init(std::move(data), std::move(OnClickBackCall), showSelect, showHp);
    return item;
}

void ExpeditionCardItemCtrl::Init(std::shared_ptr<ExpeditionCardData> data, ClickAction callback, bool showSelect,
                                  bool hp) {
    std::weak_ptr<ExpeditionCardItemCtrl> weak = std::static_pointer_cast<ExpeditionCardItemCtrl>(shared_from_this());
    // The two buttons and, from RefreshCardItem on, the small card itself all lead to OnClick.
    // Init adds listeners without removing old ones, so it is meant to run once per item: a second
    // run would toggle the selection twice per click. To change the card later, call
    // RefreshCardItem.
    for (eng::Button* button : {btnCardContent.get(), btnDeadIcon.get()})
        if (button)
            button->on_click.add_listener([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick();
            });
    showSelectMark = showSelect;
    showHp = hp;
    OnClickBackCall = callback;
    RefreshCardItem(std::move(data), std::move(callback), hp, showSelect);
}

// The remaining share of the first skill's cooldown, rounded down: a share of 0.5 of a CD of 15 is
// 7.5 and gives 7. A missing hero, skill list, first skill or skill base counts as a cooldown of
// 0, so the result is 0.
int ExpeditionCardItemCtrl::CoolDownSeconds(const CardHeroModel* hero, float remainCdPercent) {
    float cd = 0;
    if (hero && hero->Skills && !hero->Skills->empty() && hero->Skills->front() && hero->Skills->front()->skBase)
        cd = hero->Skills->front()->skBase->CD;
    return static_cast<int>(std::floor(remainCdPercent * cd));
}

void ExpeditionCardItemCtrl::RefreshCardItem(std::shared_ptr<ExpeditionCardData> data, ClickAction callback, bool hp,
                                             bool select) {
    OnClickBackCall = std::move(callback);
    curCardData = std::move(data);
    // No card means an empty slot. showHp is cleared before ShowHp runs, so that call hides the
    // slider, and the callback stays set, so a click would report an empty id.
    if (!curCardData) {
        showHp = false;
        showSelectMark = false;
        if (CardContentGo) CardContentGo->set_active(false);
        ShowHp();
        if (goCd) goCd->set_active(false);
        return;
    }
    showHp = hp;
    showSelectMark = select;
    if (CardContentGo) CardContentGo->set_active(true);
    if (SelectMaskGo) SelectMaskGo->set_active(false);
    // A new card starts unselected. Mask and flag are reset together, because OnClick works out
    // the next mask state from the flag.
    curIsSelect = false;
    smallCardCtrl = CardSmallCardCtrl::Show(CardContentGo ? &CardContentGo->transform() : nullptr, curCardData->Hero(),
                                            true, true, true, false);
    if (smallCardCtrl) {
        // Weak, because the small card keeps this listener and is itself held by the item: a
        // strong pointer would make a cycle that frees neither.
        std::weak_ptr<ExpeditionCardItemCtrl> weak = std::static_pointer_cast<ExpeditionCardItemCtrl>(shared_from_this());
        smallCardCtrl->AddBtnListeners([weak](const std::string&) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick();
        });
    }
    // Last among its siblings, the mask is drawn over them.
    if (SelectMaskGo) SelectMaskGo->transform().set_as_last_sibling();
    // Has to come after smallCardCtrl is set, since a dead card is grayed through it.
    ShowHp();
    if (txtCd) txtCd->set_text(std::to_string(CoolDownSeconds(curCardData->Hero().get(), curCardData->RemainCdPercent())));
}

void ExpeditionCardItemCtrl::ShowHp() {
    if (!showHp || !curCardData) {
        if (HpSlider) HpSlider->owner().set_active(false);
        return;
    }
    if (curCardData->IsDead()) {
        if (DeadMarkImg) DeadMarkImg->owner().set_active(true);
        if (smallCardCtrl && smallCardCtrl->gameObject) {
            eng::SceneObject& face = *smallCardCtrl->gameObject;
            // The images get only a Ref to the material, so the member has to own it for as long
            // as they are drawn with it.
            grayMaterial = CommonButton::NewGrayMaterial();
            const eng::Ref<eng::Material> gray(*grayMaterial);
            // Inactive children are included, so parts switched on later are gray too. Images on
            // the card's root object itself keep their material.
            for (eng::Image* image : face.get_all_in_children<eng::Image>(true))
                if (&image->owner() != &face) image->material = gray;
            for (eng::RawImage* image : face.get_all_in_children<eng::RawImage>(true))
                if (&image->owner() != &face) image->material = gray;
        }
    }
    if (HpSlider) {
        HpSlider->owner().set_active(true);
        // A dead card gets here as well: its slider stays visible beside the dead mark.
        HpSlider->set_value(curCardData->RemainHpPrecent());
    }
}

void ExpeditionCardItemCtrl::OnClick() {
    if (!OnClickBackCall) return;
    // The mask appears only on items that show a selection, but the flag flips on every click that
    // has a callback. With the mark enabled, the first click shows the mask and the second hides
    // it. The flag is changed before the callback, which therefore sees the new state.
    const bool show = showSelectMark && !curIsSelect;
    if (SelectMaskGo) SelectMaskGo->set_active(show);
    curIsSelect = !curIsSelect;
    OnClickBackCall(curCardData ? curCardData->Pcid() : std::string());
}

// Sets the selection from outside: unlike OnClick it does not call the callback and does not look
// at showSelectMark. OnInverSelected is its opposite.
void ExpeditionCardItemCtrl::OnSelected() {
    if (SelectMaskGo) SelectMaskGo->set_active(true);
    curIsSelect = true;
}

void ExpeditionCardItemCtrl::OnInverSelected() {
    if (SelectMaskGo) SelectMaskGo->set_active(false);
    curIsSelect = false;
}

// ---------------------------------------------------------------- dialog

namespace {

constexpr int kStartText = 118;
constexpr int kEnemyTitleText = 474;
constexpr int kAllDeadText = 478;

// The enemy's entries beside the player's own: a pcid the player's team also
// has goes under the enemy side's key, never over the own card's entry.
void MergeEnemy(eng::Json& into, const std::optional<eng::Json>& from, const std::vector<std::string>& own) {
    // An absent or non-object dictionary adds nothing, so the own entries stay as they are.
    if (!from || !from->is_object()) return;
    for (auto it = from->begin(); it != from->end(); ++it) {
        // The own list is searched too because an own card may have no entry in this dictionary.
        // If both teams have pcid 7, the enemy's value is stored under "7+"; an enemy pcid 8 that
        // is not shared stays "8".
        const bool shared = into.contains(it.key()) || std::find(own.begin(), own.end(), it.key()) != own.end();
        into[shared ? it.key() + "+" : it.key()] = it.value();
    }
}

}  // namespace

void ExpeditionBattleInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionBattleInfoDialogCtrl>& c) {
    c.field("rimgBlur", &ExpeditionBattleInfoDialogCtrl::rimgBlur);
    c.field("rimgEnemyHead", &ExpeditionBattleInfoDialogCtrl::rimgEnemyHead);
    c.field("EnemyTeamCardContainerGo", &ExpeditionBattleInfoDialogCtrl::EnemyTeamCardContainerGo);
    c.field("EnemyTeamFightingTipsGo", &ExpeditionBattleInfoDialogCtrl::EnemyTeamFightingTipsGo);
    c.field("EnemyTeamFihgtingIcon", &ExpeditionBattleInfoDialogCtrl::EnemyTeamFihgtingIcon);
    c.field("EnemyNameText", &ExpeditionBattleInfoDialogCtrl::EnemyNameText);
    c.field("EnemyTeamTitleText", &ExpeditionBattleInfoDialogCtrl::EnemyTeamTitleText);
    c.field("EnemyTeamFightingText", &ExpeditionBattleInfoDialogCtrl::EnemyTeamFightingText);
    c.field("CertainAwardDragPanelScrollCtrl", &ExpeditionBattleInfoDialogCtrl::CertainAwardDragPanelScrollCtrl);
    c.field("CertainAwardAnchor", &ExpeditionBattleInfoDialogCtrl::CertainAwardAnchor);
    c.field("CommonAwardAnchor", &ExpeditionBattleInfoDialogCtrl::CommonAwardAnchor);
    c.field("StartBattleBtn", &ExpeditionBattleInfoDialogCtrl::StartBattleBtn);
    c.field("StartBattleText", &ExpeditionBattleInfoDialogCtrl::StartBattleText);
    // These two handlers are registered by name, while the start button gets its listener in Init.
    c.method("OnClickRule", &ExpeditionBattleInfoDialogCtrl::OnClickRule);
    c.method("OnClickClose", &ExpeditionBattleInfoDialogCtrl::OnClickClose);
}

std::shared_ptr<ExpeditionBattleInfoDialogCtrl> ExpeditionBattleInfoDialogCtrl::Show(
    const std::string& tileId, std::shared_ptr<ExpeditionBattleTileInfo> battleTileInfo,
    ExpeditionAdventureSceneCtrl* scene) {
    auto dialog = LogicUtils::AddHotChild<ExpeditionBattleInfoDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (dialog) dialog->Init(tileId, std::move(battleTileInfo), scene);
    return dialog;
}

void ExpeditionBattleInfoDialogCtrl::Init(const std::string& tile, std::shared_ptr<ExpeditionBattleTileInfo> info,
                                          ExpeditionAdventureSceneCtrl* scene) {
    // Guarded, so a failing blur costs only the background and the dialog still opens.
    eng::guarded("ExpeditionBattleInfoDialog blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), rimgBlur.get()); });
    std::weak_ptr<ExpeditionBattleInfoDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionBattleInfoDialogCtrl>(shared_from_this());
    if (StartBattleBtn)
        StartBattleBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickBattle();
        });
    if (StartBattleText) StartBattleText->set_text(LANG(kStartText));
    tileId = tile;
    battleTileInfo = std::move(info);
    // A copy taken when the dialog opens: buffs picked afterwards do not reach the battle started
    // from here. Without a scene the list is empty.
    buffList = scene ? scene->BuffIdList() : std::vector<std::string>{};
    // Until this reply has been handled myCardgroup is null, and OnClickBattle takes that as the
    // sign that the team is not there yet.
    RpcClient::inst()->RpcWait(
        kTeamCmd, eng::Json(),
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            eng::guarded("ExpeditionBattleInfoDialog team", [&] { self->OnTeam(reply); });
        },
        [](const std::string&) {});
}

void ExpeditionBattleInfoDialogCtrl::OnTeam(const eng::Json& reply) {
    // Everything is read into locals and the members are assigned only once the deck has been
    // built. If building throws, myCardgroup stays null and the start remains blocked.
    const eng::Json hp = LogicUtils::TryGetObject(reply, "myTeamCardHpDic");
    const eng::Json cd = LogicUtils::TryGetObject(reply, "myTeamCardCdDic");
    const eng::Json cardgroup = LogicUtils::TryGetObject(reply, "cardgroup", eng::Json::object());
    std::vector<std::shared_ptr<CardHeroModel>> mercenaries;
    const eng::Json mercenaryList = LogicUtils::TryGetListObject(cardgroup, "mercenaryCards");
    if (mercenaryList.is_array())
        for (const eng::Json& entry : mercenaryList)
            if (auto card = CardHelper::CreateExpeditionMercenaryCard(entry)) mercenaries.push_back(card);
    auto deck = CardGroupModel::CreateExpeditionCardgroup(cardgroup, mercenaries);
    myTeamCardHpDic = hp.is_object() ? hp : eng::Json::object();
    myTeamCardCdDic = cd.is_object() ? cd : eng::Json::object();
    lstMercenaryCards = std::move(mercenaries);
    // The raw list is kept beside the built cards because the battle parameters carry the server's
    // JSON, not the models.
    mercenaryCardsData = mercenaryList.is_array() ? mercenaryList : eng::Json::array();
    formReddotFlag = LogicUtils::TryGetBool(reply, "formReddotFlag", false);
    myCardgroup = std::move(deck);
    // Each part stands alone: one that fails leaves the others drawn.
    eng::guarded("ExpeditionBattleInfoDialog awards", [&] { ShowCommonInfo(); });
    eng::guarded("ExpeditionBattleInfoDialog enemy team", [&] { ShowEnemyTeam(); });
    eng::guarded("ExpeditionBattleInfoDialog enemy fighting", [&] { ShowEnemyFighting(); });
}

void ExpeditionBattleInfoDialogCtrl::ShowCommonInfo() {
    if (!battleTileInfo) return;
    const ZRSqliteRowPtr row =
        ZRSqlite::inst().CacheQueryOne(ExpeditionBattleTileInfo::kBattleTable, "id", battleTileInfo->BattleId());
    if (!row) {
        eng::log::warning(std::string(ExpeditionBattleTileInfo::kBattleTable) + " has no row " + battleTileInfo->BattleId());
        return;
    }
    if (const std::string* face = row->Find("battleFaceId"))
        ZRResourcesHelper::LoadTextureToRawImage(rimgEnemyHead.get(), "CardHead/" + *face + ".png");
    // A missing, empty or unreadable award text gives an empty list, and the award rows are still
    // refreshed with it.
    const std::string* awardText = row->Find("certain_award_res");
    AwardData::List awards = awardText && !awardText->empty()
                                 ? UtilResManager::PreviewAwardByAwardStr(*awardText).value_or(AwardData::List{})
                                 : AwardData::List{};
    if (CertainAwardDragPanelScrollCtrl) CertainAwardDragPanelScrollCtrl->set_active(true);
    NpcBattleDialog::ShowAwardRows(std::move(awards), CommonAwardAnchor.get(), CertainAwardAnchor.get(), true,
                                   CertainAwardDragPanelScrollCtrl.get());
}

void ExpeditionBattleInfoDialogCtrl::ShowEnemyTeam() {
    // Old items go first, so drawing again replaces the cards instead of adding to them.
    if (EnemyTeamCardContainerGo) TransformHelper::DestroyAllChildren(EnemyTeamCardContainerGo->transform());
    if (EnemyTeamTitleText) EnemyTeamTitleText->set_text(LANG(kEnemyTitleText));
    if (!battleTileInfo) return;
    const auto& enemy = battleTileInfo->Player();
    if (EnemyNameText) EnemyNameText->set_text(enemy ? enemy->PlayerNickname() : std::string());
    const auto& deck = battleTileInfo->CardGroupModel();
    if (!deck) return;
    const eng::Json hp = battleTileInfo->CardHpDic().value_or(eng::Json::object());
    const eng::Json cd = battleTileInfo->CardCdDic().value_or(eng::Json::object());
    for (const auto& hero : deck->Heros) {
        if (!hero) continue;
        // A hero without an entry gets 1 for both values: a slider at 1 and the whole cooldown of
        // its first skill. The hero is looked up by pcid, the same key the battle parameters use.
        auto data = std::make_shared<ExpeditionCardData>(enemy ? enemy->PlayerID() : std::string(), hero,
                                                         LogicUtils::TryGetFloat(hp, hero->pcid, 1),
                                                         LogicUtils::TryGetFloat(cd, hero->pcid, 1));
        auto item = ExpeditionCardItemCtrl::Show(
            EnemyTeamCardContainerGo ? &EnemyTeamCardContainerGo->transform() : nullptr, data,
            [hero](const std::string&) { CardHooks::inst().showCardDetailInfo(hero, nullptr); }, false, true);
        if (item) item->transform->set_local_scale({1.2f, 1.2f, 1.2f});
    }
}

// Compares the enemy's lead with the player's own value: red above 10 percent, yellow within 10
// percent either way, green below. The quotient is a float compared with double limits, so the
// exact border falls outside yellow: against 100, an enemy of 110 is red and 109 yellow, while 91
// is yellow and 90 green. An own value of 0 with a positive enemy value gives infinity and so red.
std::string ExpeditionBattleInfoDialogCtrl::FightingColour(int enemy, int own) {
    const float ratio = static_cast<float>(enemy - own) / static_cast<float>(own);
    const double r = ratio;
    if (r > 0.1) return "FF0000FF";
    if (r >= -0.1 && r <= 0.1) return "FFFF00FF";
    return "00FF00FF";
}

void ExpeditionBattleInfoDialogCtrl::ShowEnemyFighting() {
    if (!battleTileInfo) return;
    const auto& enemy = battleTileInfo->Player();
    const auto& deck = battleTileInfo->CardGroupModel();
    const bool robot = enemy && enemy->UserID().find("robot") != std::string::npos;
    if (const auto& hp = battleTileInfo->CardHpDic(); hp && deck)
        for (auto it = hp->begin(); it != hp->end(); ++it) {
            // Fallen heroes don't count: with hp 0.5 and 0 and values of 300 and 200, the sum is
            // 300. An unreadable hp counts as 0.
            if (LogicUtils::TryGetFloat(*hp, it.key(), 0) <= 0) continue;
            for (const auto& hero : deck->Heros) {
                if (!hero || hero->pcid != it.key()) continue;
                // For such an opponent the value is worked out anew first, because the next line
                // reads fightingWithoutGroup.
                if (robot) hero->RefreshLocalFighting();
                // Adds to a member that is not reset here, so the sum is right for one run per
                // dialog, which the single team request in Init provides.
                enemyGroupFighting += hero->fightingWithoutGroup;
                break;
            }
        }
    const std::string colour = FightingColour(enemyGroupFighting, myCardgroup ? myCardgroup->Fighting : 0);
    if (EnemyTeamFightingText)
        EnemyTeamFightingText->set_text("<color=#" + colour + ">" + std::to_string(enemyGroupFighting) + "</color>");
    if (EnemyTeamFihgtingIcon)
        CommonClickTipManager::inst().SetClickTip(EnemyTeamFihgtingIcon.get(), LANG(475) + LANG(476) + LANG(477),
                                                  EnemyTeamFightingTipsGo ? &EnemyTeamFightingTipsGo->transform() : nullptr,
                                                  0, eng::Text::Anchor::MiddleLeft, true);
}

void ExpeditionBattleInfoDialogCtrl::OnClickBattle() {
    // The team arrives by its own request, so the button can be pressed before it is there. The
    // click is then only logged and can be repeated.
    if (!myCardgroup) {
        eng::log::warning("ExpeditionBattleInfoDialog: the own team has not arrived yet, start ignored");
        return;
    }
    if (!battleTileInfo || !battleTileInfo->Player()) {
        eng::log::warning("ExpeditionBattleInfoDialog: tile " + tileId + " has no opponent, start ignored");
        return;
    }
    using namespace BattleLogic;
    const Player& me = Player::LocalPlayer();
    const ::Player& enemy = *battleTileInfo->Player();
    auto local = std::make_shared<BattlePlayer>(me.PlayerID(), me.PlayerNickname(), me.Level(), me.FaceID(),
                                                BattleTeam::One, false);
    std::string enemyId = enemy.PlayerID();
    // An opponent can carry the player's own id. The decks are added under each player's PID
    // below, so the two must differ: 1001 against 1001 becomes 1001 and "1001+".
    if (enemyId == me.PlayerID()) enemyId += "+";
    auto other = std::make_shared<BattlePlayer>(enemyId, enemy.PlayerNickname(), enemy.Level(), enemy.FaceID(),
                                                BattleTeam::Two, true);

    eng::Json hp = eng::Json::object();
    size_t zero = 0;
    for (auto it = myTeamCardHpDic.begin(); it != myTeamCardHpDic.end(); ++it) {
        hp[it.key()] = it.value();
        if (BFUtils::IsZero(LogicUtils::TryGetFloat(myTeamCardHpDic, it.key(), 0))) ++zero;
    }
    // Compared before the enemy's entries are merged in, so only own cards count. Two cards at 0
    // give 2 == 2 and the start is refused with a message; with one of them at 0.3 it is 1 against
    // 2 and goes on. An empty dictionary gives 0 == 0 and is refused too.
    if (zero == hp.size()) {
        AlertManager::ShowMini(LANG(kAllDeadText), 1.7f);
        return;
    }
    // Keyed by pcid, the two sides apart (BattleCardManager::SideKey).
    std::vector<std::string> own = myCardgroup->Pcids;
    // The hp keys are added because cards outside the deck's own list may have entries. Both
    // merges use this same list, so an own card with hp but no cooldown entry still gives the
    // enemy's card the same "+" key in both. Duplicates do no harm, as the list is only searched.
    for (auto it = myTeamCardHpDic.begin(); it != myTeamCardHpDic.end(); ++it) own.push_back(it.key());
    MergeEnemy(hp, battleTileInfo->CardHpDic(), own);
    // Merged into a copy, as with hp: the members keep only the player's own cards.
    eng::Json cd = myTeamCardCdDic;
    MergeEnemy(cd, battleTileInfo->CardCdDic(), own);

    eng::Json params = eng::Json::object();
    params["myTeamPcidList"] = myCardgroup->Pcids;
    params["cardHpDic"] = hp;
    params["cardCdDic"] = cd;
    params["tileId"] = tileId;
    params["battleId"] = battleTileInfo->BattleId();
    params["mapId"] = int32_t{ExpeditionAdventureSceneCtrl::kMapId};
    // Stays empty when the map dialog is gone, no unit stands on the tile or the tile id is no
    // number. The battle starts all the same.
    std::string mapItemId;
    if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map))
        try {
            if (auto unit = map->GetMapItemByTileId(eng::cs::parse_int32(tileId))) mapItemId = unit->ItemId();
        } catch (const eng::Exception&) {
            eng::log::warning("ExpeditionBattleInfoDialog: tile id " + tileId + " is no number");
        }
    params["mapItemId"] = mapItemId;
    params["buffIdList"] = buffList;
    params["lstMercenaryCards"] = mercenaryCardsData;
    params["formReddotFlag"] = formReddotFlag;

    FinishMatchData data;
    data.battleId = battleTileInfo->BattleId();
    data.lstPlayerDatas = {local, other};
    data.battleMode = BattleMode::Expedition;
    data.battleSceneId = "0";
    data.battleParamDic = std::move(params);
    // Each deck is filed under the PID of its battle player, not under the id from the record,
    // because the enemy's id may have been given the "+" above.
    data.dicBattleCards.Add(other->PID(), battleTileInfo->CardGroupModel());
    data.dicBattleCards.Add(local->PID(), myCardgroup);
    Battle::CreateBattle<ExpeditionBattle>(std::move(data));
    // Reached only when a battle has been created: each refusal above returns earlier and leaves
    // the dialog open.
    HideDialog();
}

// This dialog is not hidden for the rules, so its loaded team stays ready for the start.
void ExpeditionBattleInfoDialogCtrl::OnClickRule() { ExpeditionRuleContentDiolagCtrl::Show(); }

void ExpeditionBattleInfoDialogCtrl::OnClickClose() { HideDialog(); }
