/*
 * Drives the panel shown after a battle: it takes the finished battle's data, reports the outcome
 * to the server and fills the panel from the reply. Show creates the panel and calls Init, which
 * picks the request by battle mode; Send delivers the reply to that mode's handler, which opens
 * the matching sub-panels and calls a Refresh method for awards, cards or ranks. The handlers
 * share _BSData, _isVictory and the hero lists that Init fills, so Init has to run before them.
 * Three small item controllers at the end build the rows for hints after a lost battle, expedition
 * heroes and damage records.
 */
#include "battle/view/BattleSettlementCtrl.h"

#include <cmath>

#include "app/state/HotAppState.h"
#include "app/state/ProcessState.h"
#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/BattleSettlementDataDialog.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "cards/SkillInfo.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/graphics.h"
#include "framework/ZRUtils.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/PlayerExpInfoResItemCtrl.h"
#include "player/ResUtils.h"
#include "player/ResourceSystem.h"
#include "presentation/audio/AudioManager.h"
#include "sdk/OverseaReport.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

using namespace BattleLogic;

namespace {

// A panel field may be empty, so a null reference is skipped here and callers need no check of
// their own.
void SetShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// Returns null for an empty reference, so the result can be handed on as a parent without
// dereferencing a missing object.
eng::Transform* TransformOf(const eng::Ref<eng::SceneObject>& go) { return go ? &go->transform() : nullptr; }

// A reply's data: an empty map stands for anything that is not one.
const eng::Json& MapOf(const eng::Json& data) {
    // Static because the function returns a reference: the empty map must outlive the call, and
    // the callers keep that reference while they read from it.
    static const eng::Json kEmpty = eng::Json::object();
    return data.is_object() ? data : kEmpty;
}

// The object test comes first, so asking for a key in a list, a number or null answers false
// instead of reaching contains(). A key whose value is null still counts as present; HasValue is
// the stricter test.
bool Has(const eng::Json& data, const char* key) { return data.is_object() && data.contains(key); }

// One value of a reply read on its own: one that cannot be read is left out
// (its fallback) with a log line, and the rest of the panel still shows.
template <class Read, class T>
T ReadOrLeaveOut(const char* key, Read read, T fallback) {
    // The return type T is taken from the fallback, not from the reader. A float read therefore
    // needs 0.f: with a plain 0, a value of 0.5 would be cut to the integer 0.
    try {
        return read();
    } catch (const std::exception& e) {
        eng::log::error(std::string("settlement: \"") + key + "\" left out: " + e.what());
        return fallback;
    }
}
// Stricter than Has: a key that is present with a null value counts as missing.
bool HasValue(const eng::Json& data, const char* key) { return Has(data, key) && !data[key].is_null(); }

// Wraps each string in a runtime value and labels the list with the runtime type of a string
// vector, so the request arguments carry it as a list of strings.
eng::rt::Any TextList(const std::vector<std::string>& items) {
    std::vector<eng::rt::Any> list(items.begin(), items.end());
    return eng::rt::Any::list(eng::rt::type_of<std::vector<std::string>>(), std::move(list));
}

// pcid -> a ratio of every living hero, own side first; the first entry of a pcid stays.
template <class F>
eng::Json AliveHeroRatio(F ratio) {
    eng::Json out = eng::Json::object();
    auto& armies = ArmyManager::Inst();
    auto add = [&](const ArmyRef& hero) {
        // Heroes without a model have neither a pcid nor attributes, so they get no entry. A
        // reader of the result must supply its own value for a missing pcid, as
        // RefreshExpeditionUI does with 0.
        if (!hero || !hero->model()) return;
        const std::string& pcid = hero->model()->Pcid;
        if (!out.contains(pcid)) out[pcid] = static_cast<double>(ratio(*hero->model()));
    };
    // The order decides duplicates: add() keeps the first entry, so when both sides field the same
    // pcid the local hero's ratio is the one reported.
    for (const auto& [pcid, hero] : armies.localAliveHeros()) add(hero);
    for (const auto& hero : armies.opponentAliveHeros()) add(hero);
    return out;
}

// Current health as a share of the maximum: 450 of 1800 gives 0.25. A maximum of 0 gives 0 and
// avoids a division by zero.
eng::Json GetAliveHeroHpRatio() {
    return AliveHeroRatio([](ArmyBaseModel& m) {
        const float max = m.GetDynamic(::AttributeType::MaxHp);
        return max > 0 ? m.GetDynamic(::AttributeType::Hp) / max : 0.f;
    });
}

// Looks at the first skill only and gives its cooldown timer as a share of the skill's CD: a timer
// of 2.5 with a CD of 10 gives 0.25. No skill, no base data or a CD of 0 gives 0.
// BattleEndExpeditionCardItem::Show multiplies by the CD again to get back to a time.
eng::Json GetAliveHeroCdRatio() {
    return AliveHeroRatio([](ArmyBaseModel& m) {
        const auto& skills = m.Skills;
        if (skills.empty() || !skills.front() || !skills.front()->skBase) return 0.f;
        const float cd = skills.front()->skBase->CD;
        return cd > 0 ? skills.front()->CooldownTimer / cd : 0.f;
    });
}

}  // namespace

void BattleSettlementCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleSettlementCtrl>& c) {
    c.method("OnClickExitBtn", &BattleSettlementCtrl::OnClickExitBtn);
// The macro turns the member's own spelling into the registered name, so renaming a member also
// changes the name it is looked up by.
#define ZR_FIELD(name) c.field(#name, &BattleSettlementCtrl::name)
    ZR_FIELD(victoryPanel);
    ZR_FIELD(OverPanel);
    ZR_FIELD(FailurePanel);
    ZR_FIELD(failItemCon);
    ZR_FIELD(timeOutItemCon);
    ZR_FIELD(BtnsAnchor);
    ZR_FIELD(DefaultVictoryAwardPanel);
    ZR_FIELD(ArenaVictoryPanel);
    ZR_FIELD(AvtivityVictoryAwardPanel);
    ZR_FIELD(TimeOutPannel);
    ZR_FIELD(PlayerExpAwardGo);
    ZR_FIELD(HeroCardExpUpGo);
    ZR_FIELD(CommondBattleAwardGo);
    ZR_FIELD(PlayersDamageGo);
    ZR_FIELD(ActivityBattleAwardGo);
    ZR_FIELD(ActivityBloodGo);
    ZR_FIELD(bloodSlider);
    ZR_FIELD(bloodText);
    ZR_FIELD(ArenaNowRankInfo);
    ZR_FIELD(TopLine);
    ZR_FIELD(ArenaDailyRankAwardGo);
    ZR_FIELD(ArenaFixedAwardGo);
    ZR_FIELD(ArenaFixedAwardText);
    ZR_FIELD(ArenaDailyRankAwardText);
    ZR_FIELD(ArenaFailContent);
    ZR_FIELD(MyRank);
    ZR_FIELD(UpRank);
    ZR_FIELD(JianTou);
    ZR_FIELD(cooperateVictoryPanel);
    ZR_FIELD(cooperateAwardAnchor);
    ZR_FIELD(txtCooperateAwardPercent);
    ZR_FIELD(BattleDataBtn);
    ZR_FIELD(content);
#undef ZR_FIELD
}

// Creates the panel under the given parent, or under none when parent is null, and initialises it
// at once. The result is null when the panel could not be created, and bsData is then left unused.
std::shared_ptr<BattleSettlementCtrl> BattleSettlementCtrl::Show(std::shared_ptr<BSettlementData> bsData,
                                                                 eng::SceneObject* parent) {
    auto panel = LogicUtils::AddHotChild<BattleSettlementCtrl>(parent ? &parent->transform() : nullptr, kPath);
    if (panel) panel->Init(std::move(bsData));
    return panel;
}

// A string ID is returned as it is, because dump() would wrap it in quotes. Other JSON values are
// dumped, so the number 12 becomes "12". A missing key gives an empty string.
std::string BattleSettlementCtrl::BattleIdParam() const {
    const eng::Json& params = _BSData->dicParams;
    if (!Has(params, "battleID")) return {};
    return params["battleID"].is_string() ? params["battleID"].get<std::string>() : params["battleID"].dump();
}

void BattleSettlementCtrl::Init(std::shared_ptr<BSettlementData> bsData) {
    // Null data is replaced by a default settlement, so the handlers that run later can
    // dereference _BSData without a check.
    _BSData = bsData ? std::move(bsData) : std::make_shared<BSettlementData>();
    BSettlementData& data = *_BSData;
    // A timeout is not a victory either, so code that must tell it from a defeat has to look at
    // data.result, as ExpeditionHandling does.
    _isVictory = data.result == BattleResult::VICTORY;
    const eng::Json& params = data.dicParams;
    // A test battle ends here with a short message: no button listener, no sound, no hero lists
    // and no request. ToText lets the flag arrive as a number or as text.
    if (HasValue(params, "IsTest") && ZRJson::ToText(params["IsTest"]) == "1") {
        AlertManager::ShowMini(LANG(491), 1.7f);
        return;
    }
    auto* module = Modules::Get<BattleModule>().get();
    if (BattleDataBtn) {
        // The statistics button is hidden only for a cooperative battle. Without a battle module
        // the mode is unknown and the button stays visible.
        BattleDataBtn->owner().set_active(!module || module->GetBattleMode() != BattleMode::Cooperate);
        // The listener keeps a weak reference, so the button does not hold the panel alive, and a
        // click after the panel is gone does nothing.
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        BattleDataBtn->on_click.add_listener([weak] {
            if (auto self = std::static_pointer_cast<BattleSettlementCtrl>(weak.lock()); self && !IsNone(self))
                self->OnClickBattleData();
        });
    }
    AudioManager::PlayClip(_isVictory ? kVictorySound : kDefeatSound);
    _localHeroPcidLst.clear();
    _dicLocalCards.Clear();
    // Fills two views of the same cards: the list keeps the order for requests and rows, the map
    // finds a card by its pcid. Null cards go into neither, so each pcid in the list has a card in
    // the map.
    for (const auto& card : data.cards) {
        if (!card) continue;
        _localHeroPcidLst.push_back(card->pcid);
        _dicLocalCards.Set(card->pcid, card);
    }
    // Runs before the mode is examined and for both outcomes; the hook is told through _isVictory
    // which one it was. Without a current map it receives an empty map ID.
    BattleHooks::checkKillMapMonsterUnlockFunction(TilemapDialog::Current_Map_ID().value_or(std::string()), false,
                                                   data.battleID, _isVictory, {});

    const eng::rt::Any pcids = TextList(_localHeroPcidLst);
    switch (data.mode) {
        // These two modes send no request, so the result shows immediately and no awards are
        // filled in.
        case BattleMode::Test:
        case BattleMode::Friend:
            ShowResultAtOnce();
            break;
        case BattleMode::Adventure:
        case BattleMode::PK:
        case BattleMode::BO5: {
            ZRObjectJson::Map args;
            args.Add("isVictory", _isVictory);
            args.Add("playerLevel", int32_t{data.playerLevel});
            args.Add("pcIdArray", pcids);
            args.Add("battleParams", data.dicParams);
            args.Add("battleMode", static_cast<int32_t>(data.mode));
            // Capturing this is sound only because Send checks that the panel still exists before
            // it calls the handler. A handler passed around Send would need its own weak
            // reference.
            Send(kAdventure, args, 493, [this](const eng::Json& reply) {
                PassedBattle(true);
                DefaultHandling(reply);
            });
            break;
        }
        case BattleMode::DrillGround: {
            // The health ratios are refreshed only when the battle parameters already carry this
            // key; otherwise the request goes out without it. Expedition below writes the key in
            // any case.
            if (Has(data.dicParams, "cardHpDic")) data.dicParams["cardHpDic"] = GetAliveHeroHpRatio();
            ZRObjectJson::Map args;
            args.Add("isVictory", _isVictory);
            args.Add("battleParamDic", data.dicParams);
            Send(kDrillGround, args, 495, [this](const eng::Json& reply) { DefaultHandling(reply); });
            break;
        }
        case BattleMode::Arena: {
            ZRObjectJson::Map args;
            args.Add("isVictory", _isVictory);
            args.Add("battleParams", data.dicParams);
            Send(kArena, args, 496, [this](const eng::Json& reply) { ArenaHandling(reply); });
            break;
        }
        case BattleMode::Expedition: {
            // Writing by key needs an object, so parameters of another kind are replaced by an
            // empty map before the three entries are added.
            if (!data.dicParams.is_object()) data.dicParams = eng::Json::object();
            // Stored in the shared parameters and not just in the request, because
            // RefreshExpeditionUI reads both ratio maps from there when the reply arrives. They
            // have to be written before Send.
            data.dicParams["cardHpDic"] = GetAliveHeroHpRatio();
            data.dicParams["cardCdDic"] = GetAliveHeroCdRatio();
            // The parameters are plain JSON, so the runtime list is converted first.
            data.dicParams["myTeamPcidList"] = *ZRObjectJson::From(pcids, "myTeamPcidList");
            ZRObjectJson::Map args;
            args.Add("isVictory", _isVictory);
            args.Add("battleMode", static_cast<int32_t>(data.mode));
            args.Add("playerLevel", int32_t{data.playerLevel});
            args.Add("battleResult", static_cast<int32_t>(data.result));
            args.Add("battleParamDic", data.dicParams);
            Send(kExpedition, args, 494, [this](const eng::Json& reply) { ExpeditionHandling(reply); });
            break;
        }
        case BattleMode::Activity: {
            const std::string me = Player::LocalPlayer().PlayerID();
            // Splits the records for the two damage totals sent below: the local player's own go
            // into one list and those of others on Army1 into the other. Records of any other
            // faction are left out of both. The player test comes first, so one's own damage is
            // not counted again for the team.
            for (const auto& record : BFRecordMgr::Inst()->RecordDatas()) {
                if (!record) continue;
                if (record->Pid() == me) _localArmyRecordDatas.push_back(record);
                else if (record->Faction() == CardFaction::Army1) _teammateRecordDatas.push_back(record);
            }
            if (!data.isMainPlayer) {
                eng::Json end;
                if (EndData(497, end)) ActivityHandling(end);
                break;
            }
            ZRObjectJson::Map args;
            args.Add("isVictory", _isVictory);
            args.Add("playerLevel", int32_t{data.playerLevel});
            args.Add("battleParams", data.dicParams);
            args.Add("pcIdArray", pcids);
            args.Add("battleId", data.battleID);
            args.Add("MainPlayerOutput", int32_t{DamageTotal(_localArmyRecordDatas)});
            args.Add("TeamMenberOutput", int32_t{DamageTotal(_teammateRecordDatas)});
            Send(kActivity, args, 497, [this](const eng::Json& reply) { ActivityHandling(reply); });
            break;
        }
        case BattleMode::Cooperate: {
            if (!data.isMainPlayer) {
                eng::Json end;
                if (EndData(493, end)) CooperateHandling(end);
                break;
            }
            ZRObjectJson::Map args;
            args.Add("isVictory", _isVictory);
            args.Add("playerLevel", int32_t{data.playerLevel});
            args.Add("pcIdArray", pcids);
            args.Add("battleParams", data.dicParams);
            Send(kCooperate, args, 493, [this](const eng::Json& reply) {
                // Called before the handler, while _isVictory still holds the local result. The
                // false leaves out the overseas event that the adventure, PK and BO5 branch asks
                // for.
                PassedBattle(false);
                DefaultHandling(reply);
            });
            break;
        }
        // A mode without a branch gets a message and a log line; no request is sent and no result
        // panel is opened.
        default:
            AlertManager::ShowMini(LANG(492), 1.7f);
            eng::log::error("未处理此模式战斗结算");
            break;
    }
}

// Sends one settlement command and routes its answer. The handler runs only while the panel exists
// and receives a JSON object even if the reply was something else, so it can test keys directly.
// On failure no handler runs and no result panel opens; the player sees the text for errorLang.
void BattleSettlementCtrl::Send(const std::string& cmd, const ZRObjectJson::Map& args, int errorLang,
                                std::function<void(const eng::Json&)> onData) {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The reply can arrive after the panel has been closed or destroyed. The lock covers a
    // released controller, IsNone one whose scene object is gone; both yield null.
    auto alive = [weak]() -> BattleSettlementCtrl* {
        auto self = weak.lock();
        return self && !IsNone(self) ? static_cast<BattleSettlementCtrl*>(self.get()) : nullptr;
    };
    RpcClient::inst()->RpcWait(
        cmd, ZRObjectJson::From(args),
        [alive, onData](const eng::Json& data) {
            if (alive()) onData(MapOf(data));
        },
        [alive, errorLang](const std::string& err) {
            // Logged before the alive check, so a failed settlement leaves a trace even when there
            // is no panel left to show the message.
            eng::log::error(err);
            if (alive()) AlertManager::ShowMini(LANG(errorLang), 1.7f);
        });
}

bool BattleSettlementCtrl::EndData(int errorLang, eng::Json& data) const {
    // The field controller keeps a non-main player's end-of-battle data for
    // itself and nothing fills it: the settlement ends as a failed request.
    (void)data;
    eng::log::error("没有战斗结束数据，无法结算");
    AlertManager::ShowMini(LANG(errorLang), 1.7f);
    return false;
}

// Records the battle as passed, under the battleID of the parameters and not _BSData->battleID. A
// battle that was not won changes nothing. The event is sent only when the caller asks for it and
// the app runs as the overseas build.
void BattleSettlementCtrl::PassedBattle(bool report) {
    if (!_isVictory) return;
    const std::string id = BattleIdParam();
    if (auto module = Modules::Get<BattleModule>()) module->AddPassedBattle(id);
    if (report && ProcessState::isOversea()) OverseaReport::LogAchievedBattleLevelEvent(id);
}

void BattleSettlementCtrl::ShowDefeat() {
    ShowLoseUI();
    SetShown(BtnsAnchor, true);
}

// Opens the same panels as DefaultHandling but has no reply, so cards, awards and experience are
// not filled in.
void BattleSettlementCtrl::ShowResultAtOnce() {
    if (_isVictory) {
        SetShown(victoryPanel, true);
        SetShown(DefaultVictoryAwardPanel, true);
    } else {
        ShowDefeat();
    }
}

void BattleSettlementCtrl::DefaultHandling(const eng::Json& data) {
    if (!_isVictory) return ShowDefeat();
    SetShown(victoryPanel, true);
    SetShown(DefaultVictoryAwardPanel, true);
    RefreshDefaultUI(data);
}

void BattleSettlementCtrl::ExpeditionHandling(const eng::Json& data) {
    // Must be tested before _isVictory: a timeout also leaves that flag false, and the defeat
    // panel would open instead of the timeout one.
    if (_BSData->result == BattleResult::TIMEOUT) {
        SetShown(TimeOutPannel, true);
        ShowBattleFailItem();
        return;
    }
    if (!_isVictory) return ShowDefeat();
    SetShown(victoryPanel, true);
    SetShown(DefaultVictoryAwardPanel, true);
    RefreshExpeditionUI(data);
}

void BattleSettlementCtrl::ArenaHandling(const eng::Json& data) {
    // Both outcomes open ArenaVictoryPanel and go through RefreshArenaUI, because a lost arena
    // battle can bring awards too. The difference is the outer panel: victoryPanel here, the
    // failure panel below.
    if (_isVictory) {
        SetShown(victoryPanel, true);
        SetShown(ArenaVictoryPanel, true);
        RefreshArenaUI(data);
        return;
    }
    ShowLoseUI();
    SetShown(ArenaVictoryPanel, true);
    RefreshArenaUI(data);
    SetShown(BtnsAnchor, true);
}

void BattleSettlementCtrl::ActivityHandling(const eng::Json& data) {
    // A boss battle is decided by the reply alone: the remaining health and the awards are shown
    // whether or not the local side won.
    if (ReadOrLeaveOut("is_boss", [&] { return LogicUtils::TryGetBool(data, "is_boss", false); }, false)) {
        SetShown(ActivityBloodGo, true);
        const float hp = ReadOrLeaveOut("bossHp", [&] { return LogicUtils::TryGetFloat(data, "bossHp", 0); }, 0.f);
        if (bloodSlider) bloodSlider->set_value(hp);
        // bossHp is a share of the full health, used directly for the slider and times 100 for the
        // text: 0.5 shows as "50 %".
        if (bloodText) bloodText->set_text(zr_numtext::Decimals(hp * 100, 0, true) + " %");
        SetShown(OverPanel, true);
        SetShown(AvtivityVictoryAwardPanel, true);
        // Only the presence of the key counts, not its value. It sends even a local victory to the
        // defeat panel.
        RefreshActivityUI(data);
    } else if (Has(data, "killedByOthers") || !_isVictory) {
        ShowDefeat();
    } else {
        SetShown(AvtivityVictoryAwardPanel, true);
        SetShown(victoryPanel, true);
        RefreshActivityUI(data);
    }
}

void BattleSettlementCtrl::CooperateHandling(const eng::Json& data) {
    // Overwrites the local result with the one in the data. OnClickExitBtn later passes the same
    // flag on, so the next scene sees this outcome. A missing or unreadable value counts as not
    // won.
    _isVictory = ReadOrLeaveOut("isVictory", [&] { return LogicUtils::TryGetBool(data, "isVictory", false); }, false);
    if (!_isVictory) return ShowDefeat();
    SetShown(victoryPanel, true);
    SetShown(cooperateVictoryPanel, true);
    RefreshCooperationUI(data);
}

// Leaves the battle and hands the outcome to the scene that is returned to. The battle ID is empty
// when the panel was never initialised.
void BattleSettlementCtrl::OnClickExitBtn() {
    eng::graphics::clear_frame({0, 0, 0, 1}, false);
    std::string id = _BSData ? _BSData->battleID : std::string();
    UIRoot::Return(eng::Json{{"isFromBattle", true}, {"isVictory", _isVictory}, {"battleId", id}});
}

void BattleSettlementCtrl::OnClickBattleData() {
    // The statistics dialog comes with its own issue step; the panel hides for it.
    SetShown(content, false);
    if (BattleDataBtn) BattleDataBtn->owner().set_active(false);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The callback restores what was hidden above. It holds a weak reference because the panel may
    // be gone before the dialog calls back.
    BattleSettlementDataDialog::Create(_BSData, gameObject.get(), [weak] {
        auto self = std::static_pointer_cast<BattleSettlementCtrl>(weak.lock());
        if (!self || IsNone(self)) return;
        SetShown(self->content, true);
        if (self->BattleDataBtn) self->BattleDataBtn->owner().set_active(true);
    });
}

// Adds hero and pawn damage over the records and skips null ones: 1200 + 300 and 400 + 100 give
// 2000. An empty list gives 0.
int BattleSettlementCtrl::DamageTotal(const std::vector<std::shared_ptr<BFCorpRecordData>>& records) {
    int total = 0;
    for (const auto& r : records)
        if (r) total += r->HeroOutputDamage + r->PawnOutputDamage;
    return total;
}

// Finds the table key with the highest value for each of five statistics. The comparison is strict
// and starts at 0, so in a tie the earlier entry wins, and a statistic nobody scored in gets an
// empty key. If A and B both have 500 Damage, A holds it. The five names are set in any case, so a
// lookup by them finds an entry.
ZRCollections::OrderedMap<std::string, std::string> BattleSettlementCtrl::HonourHolders(const Table& table) {
    ZRCollections::OrderedMap<std::string, std::string> holders;
    for (const char* stat : {"MvpScore", "Damage", "ReduceHp", "AddHp", "KillCount"}) {
        float best = 0;
        std::string key;
        for (const auto& [name, stats] : table) {
            const float* v = stats.Find(stat);
            if (v && *v > best) {
                best = *v;
                key = name;
            }
        }
        holders.Set(stat, key);
    }
    return holders;
}

// ------------------------------------------------------------------ contents

void BattleSettlementCtrl::CreateAwardsWithoutExp(eng::SceneObject* parent, const AwardData::List& awards,
                                                  bool skipPlayerExp) {
    for (const auto& award : awards) {
        if (!award) continue;
        // Only the COMMON resource with ID 4 is filtered, and only when the caller asks for it, as
        // RefreshArenaUI does for the fixed awards. Other awards are created in list order.
        if (skipPlayerExp && award->ResType == ResourceType::COMMON && award->ResId == 4) continue;
        AwardResItemCtrl::Show(parent ? &parent->transform() : nullptr, award, true, {}, false, true, true, {});
    }
}

void BattleSettlementCtrl::RefreshDefaultUI(const eng::Json& data) {
    auto module = Modules::Get<BattleModule>();
    if (module) {
        // Cards and honours are drawn from the local battle data before the reply is examined, so
        // they also appear for a battle that brings no awards.
        const auto holders = HonourHolders(module->ownBattleData);
        for (const auto& card : _BSData->cards) {
            if (!card) continue;
            auto face = CardStandardCardCtrl::ShowCardWithCardSimpleModel(TransformOf(HeroCardExpUpGo), card, true,
                                                                          false, true, false, false);
            if (!face) continue;
            auto matches = [&](const char* stat) {
                const std::string& key = holders.Get(stat);
                // The table key may hold more than the card's name, so this is a substring test.
                // The empty check matters for a card without a name: an empty text is found in an
                // empty key and would earn an honour nobody holds.
                return !key.empty() && key.find(card->name()) != std::string::npos;
            };
            if (matches("MvpScore")) SetShown(face->MVP, true);
            // Pairs a statistic with the icon file that stands for it, as the names differ:
            // ReduceHp uses BearingDamage and KillCount uses kill. One card can collect several
            // icons.
            for (const auto& [stat, icon] : {std::pair{"Damage", "damage"}, std::pair{"ReduceHp", "BearingDamage"},
                                             std::pair{"AddHp", "AddHp"}, std::pair{"KillCount", "kill"}})
                if (matches(stat))
                    LogicUtils::AddGameObjectChild(TransformOf(face->honor),
                                                   std::string("BuildOut/ScenePrefabs/FinallyDialog/Icon/") + icon);
        }
    }
    // Stops on the presence of the key, whatever its value. Resources, awards and the experience
    // bar below are then left out.
    if (Has(data, "repeatPassed")) return;
    if (Has(data, "costRes")) ResourceSystem::DeserializeResourceByNetRst(data["costRes"], false);
    if (Has(data, "awardRes")) CreateAwardsWithoutExp(CommondBattleAwardGo.get(), AwardData::Parse(data["awardRes"], "addResource"));
    if (Has(data, "playerExpUpInfoDic"))
        PlayerExpInfoResItemCtrl::Show(TransformOf(PlayerExpAwardGo),
                                       ResUtils::CombineCardHeadPath(Player::LocalPlayer().FaceID()),
                                       AwardSliderData::Parse("", data["playerExpUpInfoDic"]));
}

void BattleSettlementCtrl::RefreshExpeditionUI(const eng::Json& data) {
    if (Has(data, "repeatPassed")) return;
    const eng::Json& params = _BSData->dicParams;
    // These maps are the ones Init computed before the request, not data from the reply.
    const eng::Json hp = Has(params, "cardHpDic") ? params["cardHpDic"] : eng::Json::object();
    const eng::Json cd = Has(params, "cardCdDic") ? params["cardCdDic"] : eng::Json::object();
    for (const std::string& pcid : _localHeroPcidLst) {
        const auto* card = _dicLocalCards.Find(pcid);
        BattleEndExpeditionCardItem::Show(HeroCardExpUpGo.get(), card ? *card : nullptr,
                                          LogicUtils::TryGetFloat(hp, pcid, 0), LogicUtils::TryGetFloat(cd, pcid, 0));
    }
    if (Has(data, "awardRes")) CreateAwardsWithoutExp(CommondBattleAwardGo.get(), AwardData::Parse(data["awardRes"], "addResource"));
    if (Has(data, "playerExpUpInfoDic"))
        PlayerExpInfoResItemCtrl::Show(TransformOf(PlayerExpAwardGo),
                                       ResUtils::CombineCardHeadPath(Player::LocalPlayer().FaceID()),
                                       AwardSliderData::Parse("", data["playerExpUpInfoDic"]));
}

void BattleSettlementCtrl::RefreshArenaUI(const eng::Json& data) {
    // Fixed awards can arrive in two places: inside awardRes together with the rank awards,
    // handled here, or directly in the reply, handled by the second block with a reduced layout.
    if (Has(data, "awardRes")) {
        const eng::Json& award = data["awardRes"];
        const eng::Json& none = eng::Json::object();
        AwardData::List rank = Has(award, "addAward") ? AwardData::Parse(award["addAward"], "previewResource") : AwardData::List{};
        AwardData::List fixed =
            Has(award, "battleFixedAward") ? AwardData::Parse(award["battleFixedAward"], "addResource") : AwardData::List{};
        (void)none;
        if (ArenaFixedAwardText) ArenaFixedAwardText->set_text(LANG(498));
        if (ArenaDailyRankAwardText) ArenaDailyRankAwardText->set_text(LANG(499));
        const int up = LogicUtils::TryGetInt(award, "UpRankNum", 0);
        if (MyRank) MyRank->set_text(std::to_string(LogicUtils::TryGetInt(award, "awardRank", 0)));
        if (UpRank) UpRank->set_text(std::to_string(up));
        // JianTou is shown only when UpRankNum is not 0, so an unchanged rank shows the number
        // without it.
        SetShown(JianTou, up != 0);
        CreateAwardsWithoutExp(ArenaDailyRankAwardGo.get(), rank);
        CreateAwardsWithoutExp(ArenaFixedAwardGo.get(), fixed, true);
    }
    // This layout has no rank part, so the rank texts and TopLine are hidden and the fixed award
    // text moves into ArenaFailContent.
    if (Has(data, "battleFixedAward")) {
        if (ArenaDailyRankAwardText) ArenaDailyRankAwardText->owner().set_active(false);
        SetShown(ArenaNowRankInfo, false);
        SetShown(TopLine, false);
        if (ArenaFixedAwardText && ArenaFailContent) {
            ArenaFixedAwardText->owner().transform().set_parent(&ArenaFailContent->transform(), false);
            // The text still carries the position it had under its old parent, so it is reset to
            // the anchor of the new one.
            if (auto* rect = eng::LayoutRect::of(ArenaFixedAwardText->owner())) rect->set_anchored_position({0, 0});
        }
        CreateAwardsWithoutExp(ArenaFixedAwardGo.get(), AwardData::Parse(data["battleFixedAward"], "addResource"), true);
    }
}

void BattleSettlementCtrl::RefreshActivityUI(const eng::Json& data) {
    const eng::Json& record = Has(data, "outputRecord") ? data["outputRecord"] : eng::Json::object();
    // The reply keeps the damage rows in one list per role, and each client shows the list for its
    // own role.
    const char* role = _BSData->isMainPlayer ? "MainPlayer" : "TeamMenber";
    if (Has(record, role) && record[role].is_array())
        for (const eng::Json& row : record[role]) PVEPlayerDamageRecordCtrl::Show(PlayersDamageGo.get(), row);
    // Null values are skipped here, so a reply that names a resource key without content neither
    // updates resources nor creates awards.
    if (HasValue(data, "costRes")) ResourceSystem::DeserializeResourceByNetRst(data["costRes"], false);
    if (HasValue(data, "awardRes"))
        CreateAwardsWithoutExp(ActivityBattleAwardGo.get(), AwardData::Parse(data["awardRes"], "addResource"));
}

void BattleSettlementCtrl::RefreshCooperationUI(const eng::Json& data) {
    if (LogicUtils::TryGetBool(data, "hasAward", false) && HasValue(data, "awardRes")) {
        AwardData::List awards = AwardData::Parse(data["awardRes"], "addResource");
        // Only the first award is shown: a list of three is cut to one. The check is needed
        // because resize(1) on an empty list would add an entry instead.
        if (!awards.empty()) awards.resize(1);
        CreateAwardsWithoutExp(cooperateAwardAnchor.get(), awards);
    }
    // Shows progress as "obtained / maximum", for example "3 / 10". It is updated with or without
    // an award, and missing numbers read as 0.
    if (txtCooperateAwardPercent)
        txtCooperateAwardPercent->set_text(std::to_string(LogicUtils::TryGetInt(data, "hasObtainChivalrous", 0)) +
                                           " / " + std::to_string(LogicUtils::TryGetInt(data, "maxChivalrous", 0)));
}

namespace {

// Builds one hint row for each table entry whose isShow is exactly "1". A missing column reads as
// empty text, so a row without isShow stays hidden.
void FailItems(eng::SceneObject* parent) {
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_battle_fail_item")) {
        if (!row) continue;
        auto cell = [&](const char* column) {
            const std::string* v = row->Find(column);
            return v ? *v : std::string();
        };
        if (cell("isShow") != "1") continue;
        BattleFailItemCtrl::show(parent, cell("function_title"), cell("function_icon"), cell("target_scene_commond"));
    }
}

}  // namespace

// Fills the hints under the failure panel. ShowBattleFailItem uses the same table for the timeout
// panel, so the two differ only in their container.
void BattleSettlementCtrl::ShowLoseUI() {
    SetShown(FailurePanel, true);
    FailItems(failItemCon.get());
}

void BattleSettlementCtrl::ShowBattleFailItem() { FailItems(timeOutItemCon.get()); }

// ------------------------------------------------------------------ items

void BattleFailItemCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleFailItemCtrl>& c) {
    c.method("OnClickTurnScene", &BattleFailItemCtrl::OnClickTurnScene);
    c.field("Title", &BattleFailItemCtrl::Title);
    c.field("Logo", &BattleFailItemCtrl::Logo);
}

std::shared_ptr<BattleFailItemCtrl> BattleFailItemCtrl::show(eng::SceneObject* parent, const std::string& title,
                                                             const std::string& logoImg, const std::string& commond) {
    auto item = LogicUtils::AddHotChild<BattleFailItemCtrl>(parent ? &parent->transform() : nullptr, kPath);
    if (!item) return nullptr;
    if (item->Title) item->Title->set_text(title);
    // Kept for the click: OnClickTurnScene uses it both to choose its checks and as the scene to
    // open.
    item->commond = commond;
    ZRResourcesHelper::LoadSpriteToImage(item->Logo.get(), "UIBattleAtlas", logoImg);
    return item;
}

// Opens the scene named by commond. Some targets first pass a check that may end the click with a
// message or a log line; others go straight on with an empty parameter.
void BattleFailItemCtrl::OnClickTurnScene() {
    eng::rt::Any param;
    if (commond == "CardsInfoScene") {
        auto deck = CardGroupManager::inst().GetCurrentPreset();
        if (!deck || deck->Heros.empty() || !deck->Heros.front()) {
            // No first hero to open the card view on: the player stays.
            eng::log::warning("BattleFailItemCtrl: the current deck has no hero, the card view is not opened");
            return;
        }
        // Looks up the player's own card with the same card_id, because the deck's hero entries
        // are not passed on themselves. The first match wins, and null means there is no such
        // card.
        auto sameCard = [](int cardId) -> std::shared_ptr<CardHeroModel> {
            auto cards = Modules::CardModule();
            if (!cards) return nullptr;
            for (const auto& [pcid, card] : cards->dicAllCards())
                if (card && card->card_id == cardId) return card;
            return nullptr;
        };
        std::vector<std::shared_ptr<CardHeroModel>> cards;
        // An unmatched hero stays in the list as null, so positions still agree with the deck. The
        // card opened first can be null for the same reason, and cardForwardParam receives it that
        // way.
        for (const auto& hero : deck->Heros) cards.push_back(hero ? sameCard(hero->card_id) : nullptr);
        param = BattleHooks::cardForwardParam(sameCard(deck->Heros.front()->card_id), std::move(cards));
    } else if (commond == "Divination" || commond == "CardHandbook") {
        // Each target has its own lock entry: Divination asks for FunctionButton with
        // ForwardMainCity, CardHandbook for MainCityBuilding with "11,1". A returned text means
        // the function is locked, and it is shown instead of opening the scene.
        const bool divination = commond == "Divination";
        const char* type = divination ? "FunctionButton" : "MainCityBuilding";
        const std::string value = divination ? "ForwardMainCity" : "11,1";
        if (auto tips = BattleHooks::lockedFunctionTips(type, value)) {
            AlertManager::ShowMini(*tips, 1.7f);
            return;
        }
    } else if (commond == "Domain") {
        // No idle-reward period started yet (no data counts as none): nothing to open.
        if (BattleHooks::domainStartTime() == 0) {
            AlertManager::ShowMini(LANG(875), 1.7f);
            return;
        }
    }
    // The target and its parameter are handed over first, then the game scene is loaded. The early
    // returns above skip both, so a refused click leaves the player on this panel.
    UIRoot::Forward(commond, param);
    HotAppState::GotoGameScene(eng::LoadMode::Single);
}

void BattleEndExpeditionCardItem::RegisterMembers(eng::rt::ClassBuilder<BattleEndExpeditionCardItem>& c) {
    c.field("goCard", &BattleEndExpeditionCardItem::goCard);
    c.field("hpSlider", &BattleEndExpeditionCardItem::hpSlider);
    c.field("txtCd", &BattleEndExpeditionCardItem::txtCd);
}

// Shows one expedition hero with the health and cooldown left after the battle. Without a hero the
// card face is missing and the cooldown reads 0, but the row and its health bar still appear.
std::shared_ptr<BattleEndExpeditionCardItem> BattleEndExpeditionCardItem::Show(eng::SceneObject* parent,
                                                                               std::shared_ptr<CardHeroModel> hero,
                                                                               float hpRatio, float cdRatio) {
    auto item = LogicUtils::AddHotChild<BattleEndExpeditionCardItem>(parent ? &parent->transform() : nullptr, kPath);
    if (!item) return nullptr;
    if (hero)
        CardStandardCardCtrl::ShowCardWithCardSimpleModel(TransformOf(item->goCard), hero, true, false, true, false,
                                                          false);
    if (item->hpSlider) item->hpSlider->set_value(hpRatio);
    float cd = 0;
    if (hero) {
        const auto skills = hero->Skills;
        if (skills && !skills->empty() && skills->front() && skills->front()->skBase) cd = skills->front()->skBase->CD;
    }
    // Turns the ratio back into a time and rounds up: a CD of 10 with a ratio of 0.25 gives 2.5,
    // shown as 3. Rounding up keeps a cooldown that is still running from showing as 0.
    if (item->txtCd) item->txtCd->set_text(zr_numtext::Decimals(std::ceil(cd * cdRatio), 0, true));
    return item;
}

void PVEPlayerDamageRecordCtrl::RegisterMembers(eng::rt::ClassBuilder<PVEPlayerDamageRecordCtrl>& c) {
    c.field("headContainer", &PVEPlayerDamageRecordCtrl::headContainer);
    c.field("addFriend", &PVEPlayerDamageRecordCtrl::addFriend);
    c.field("nameTxt", &PVEPlayerDamageRecordCtrl::nameTxt);
    c.field("damageTxt", &PVEPlayerDamageRecordCtrl::damageTxt);
    c.field("slider", &PVEPlayerDamageRecordCtrl::slider);
    c.field("LogoIsMe", &PVEPlayerDamageRecordCtrl::LogoIsMe);
}

std::shared_ptr<PVEPlayerDamageRecordCtrl> PVEPlayerDamageRecordCtrl::Show(eng::SceneObject* parent,
                                                                           const eng::Json& recordData) {
    auto item = LogicUtils::AddHotChild<PVEPlayerDamageRecordCtrl>(parent ? &parent->transform() : nullptr, kPath);
    if (!item) return nullptr;
    // A row that is not an object is read as an empty map, so it still yields an item, with empty
    // texts and zero damage.
    const eng::Json& row = MapOf(recordData);
    SetShown(item->addFriend, LogicUtils::TryGetBool(row, "isShowAddFriend", false));
    SetShown(item->LogoIsMe, LogicUtils::TryGetBool(row, "isMe", false));
    if (item->slider) {
        // The maximum is set before the value, so the value is applied to the new range. With a
        // minimum of 0, a selfDamage of 300 out of a totalDamage of 1200 fills a quarter of the
        // bar.
        item->slider->set_range(item->slider->min_value(), static_cast<float>(LogicUtils::TryGetInt(row, "totalDamage", 0)));
        item->slider->set_value(static_cast<float>(LogicUtils::TryGetInt(row, "selfDamage", 0)));
    }
    // Without player data MapOf returns its static empty map and not the temporary passed in, so
    // the reference stays valid after this line.
    const eng::Json& info = Has(row, "Playerinfo") ? MapOf(row["Playerinfo"]) : MapOf(eng::Json());
    auto text = [](const eng::Json& m, const char* key) {
        return Has(m, key) && !m[key].is_null() ? ZRJson::ToText(m[key]) : std::string();
    };
    if (item->nameTxt) item->nameTxt->set_text(text(info, "player_nickname"));
    if (item->damageTxt) item->damageTxt->set_text(text(row, "selfDamage"));
    // The _id field is used only when the player_id key is absent; a null player_id gives an empty
    // ID and no second lookup.
    const std::string pid = Has(info, "player_id") ? text(info, "player_id") : text(info, "_id");
    BattleHooks::showTeamHead(TransformOf(item->headContainer), pid);
    return item;
}
