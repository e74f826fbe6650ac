// The headless Adventure battle "9001" (mode 2, scene "0") at 45 frames per
// second with frames of 1/45 s and seed 4242, from its creation through the
// load, the formation (the roster built by the army factory from the match
// screen's decks, a drag of h1's corps from cell 3 onto h2's cell 8 after the
// camera's preparation event) and the fight to its settlement.
//
// The run's trace is compared with the reviewed golden file
// tests/battle/golden/acceptance_seed4242.trace. After a deliberate change of
// the battle, regenerate it with
//   ZR_UPDATE_GOLDEN=1 build/tests/tests_battle --gtest_filter='Acceptance*'
// and review the diff before committing it.
#include <filesystem>
#include <cmath>
#include <fstream>
#include <cstdio>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/core/BChronosComp.h"
#include "battle/core/BEventComp.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BSettlementData.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/EventDef.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/FormationGrid.h"
#include "cards/CardGroupModel.h"
#include "data/Cookie.h"
#include "engine/audio.h"
#include "engine/perspective_camera.h"
#include "engine/random.h"
#include "framework/HotBehaviour.h"
#include "framework/EventDispatcher.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/audio/Tamblo.h"
#include "tests/battle/fixtures/card_battle_fixture.h"
#include "net/RpcClient.h"
#include "tests/support/battle/gesture_injector.h"
#include "tests/support/game_server_peer.h"
#include "tests/support/real_time.h"
#include "tests/support/tree_paths.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertBox.h"

namespace battle_testing {
namespace {

class AcceptanceBattleTest : public CardBattleFixture {
protected:
    static constexpr const char* kWinClip = "BuildOut/Sounds/SFX_Battle/battle_win.wav";  // beside its asset, in its pack

    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables = CardBattleFixture::Tables();
        std::erase_if(tables, [](const ConfigTable& t) { return t.name == "t_battle_event_map"; });
        for (auto& t : tables)
            if (t.name == "t_adv_battle_info")
                for (auto& row : t.rows)
                    if (row.front() == "9001") row = ConfigTable::FromCells("x", {Info("9001", "M1", "501;502")}).rows[0];
        // The start toast, and the plate at the fight's fifth second.
        tables.push_back(ConfigTable{"t_battle_trigger",
                                     {"id", "key"},
                                     {{"1", "TimerBTrigger"}, {"3", "BattleStartBTrigger"}, {"4", "BattleEndBTrigger"}}});
        tables.push_back(ConfigTable{"t_battle_event_map",
                                     {"id", "name", "desc", "trigger_type", "trigger_params", "event_type", "event_params"},
                                     {{"501", "n501", "d501", "3", "", "2", "开战"},
                                      {"502", "n502", "d502", "1", "5", "10", "p1;2;100;50"}}});
        return tables;
    }

    void SetUp() override {
        CardBattleFixture::SetUp();
        // The unit assets join the battle scene in the split packs.
        // The victory loop: a short clip, so it replays before the settlement.
        ArmyFactoryCards::ShipBattleSceneWithUnits(
            device_root / "unit_assets",
            {{kWinClip, eng::Json{{"length", 0.5}}.dump()},
             {BattleFieldController::kWinSound,
              eng::Json{{"type", "TAudioClip"}, {"clip", std::string("Assets/ResourcesHot/") + kWinClip}, {"groupTag", "Effect"}}
                  .dump()}});
    }

    static FinishMatchData AcceptanceMatch() { return CardMatch(BattleMode::Adventure); }

    // The game server on 127.0.0.1: the client connects to it, hears its
    // heartbeat (the server time) and listens for its pushes.
    void ConnectToPeer() {
        Cookie::InitCookiesPublic();  // open at the client's start-up
        RpcClient* rpc = RpcClient::inst();
        ASSERT_NE(rpc, nullptr);
        bool connected = false;
        rpc->CreateTcpClient(peer.host(), peer.port(), "cn", [&connected] { connected = true; },
                             [](const std::string& e) { ADD_FAILURE() << "connect: " << e; });
        ASSERT_TRUE(testing_support::run_real_time_until([&] { return connected; }, 10));
        // A heartbeat read before the session is fully up is lost: repeat it.
        for (int i = 0; i < 20 && rpc->ServerTimeMS() == 0; ++i) {
            peer.send_heartbeat(kServerMs);
            testing_support::run_real_time_until([rpc] { return rpc->ServerTimeMS() != 0; }, 0.5);
        }
        ASSERT_NE(rpc->ServerTimeMS(), 0);
        rpc->On(kMarker, [this](const eng::Json&) { ++markers; });
    }
    // Sends the push, then a marker, and runs `frames` battle frames (with
    // short real pauses until the marker is in: pushes are handled in order),
    // more only if the marker is late. A fixed count keeps the fight's frames
    // the same whenever the peer's bytes arrive.
    bool Push(const std::string& cmd, const eng::Json& data, int frames = 50) {
        const int before = markers;
        peer.send_push(cmd, data);
        peer.send_push(kMarker, eng::Json::object());
        for (int i = 0; i < 5000 && (i < frames || markers == before); ++i) {
            if (markers == before) std::this_thread::sleep_for(std::chrono::microseconds(500));
            Frames(1);
        }
        return markers > before;
    }
    static constexpr const char* kMarker = "TEST_PUSH_MARKER";
    static constexpr int64_t kServerMs = 1'766'000'000'000;
    testing_support::GameServerPeer peer;
    int markers = 0;

    static std::optional<std::string> Golden() {
        std::ifstream in(std::filesystem::path(ZR_ACCEPTANCE_GOLDEN), std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // What one run shows beyond its trace, for the checks in order.
    struct Observed {
        // The peer's turns: in the formation after the drag, and once the
        // fight is decided (real pauses during the fight change its course
        // while the peer is connected, so none are taken there).
        std::function<void()> inFormation, afterFormation, afterFight;
        std::vector<bool> finishes;  // bus 4, its victory flag
        int startFrame = -1, toastAtStart = -1, toastFrame = -1;
        std::vector<std::string> plates;  // name, position, scale and the fight's second
        int victoryFrame = -1, settlePhaseFrame = -1, finishFrame = -1;
        std::vector<std::string> acts;  // "<bid> <act>" of every living unit after bus 4
        // The first hit on e1: its caster, the attributes the damage reads,
        // taken as the hit begins, and the damage dealt.
        struct Hit {
            int caster = 0;
            float strength = 0, victimMaxHp = 0, victimHp = 0, damage = -1;
            DamageSrcType src = DamageSrcType::None;
            std::map<AttributeType, float> attacker, victim;
        } hit;
        std::vector<std::string> hits;  // every hit: caster, victim, damage
        std::vector<float> timeScales;
        int winPlaysAtFinish = -1, winPlaysAtSettle = -1, winPlaysAtClose = -1;
        float timeScaleAtSettle = 0;
        bool hudDestroyedAtSettle = false;
        std::shared_ptr<BSettlementData> settlement;
        std::vector<std::string> settledCards;
        // After the view closes.
        bool battleGone = false;
        int armies = 1, corps = 1;
        size_t players = 1, roster = 1, heroSkills = 1, fieldSkills = 1;
        bool deckGone = false;
        size_t idleVoicesBeforeClose = 0, idleVoicesAfterClose = 1;
        std::vector<std::string> errorsBeforeClose;  // what the main city logs after is its own
        // Every unit and corps of the fight, seen once it is settled.
        std::vector<std::weak_ptr<ArmyServiceLocator>> unitProbes;
        std::vector<std::weak_ptr<CorpsServiceLocator>> corpsProbes;
    };
    static int WinPlays() {
        int n = 0;
        for (const auto& p : eng::audio::played()) n += p.clip.find("battle_win") != std::string::npos;
        return n;
    }
    static size_t IdleVoices() {
        size_t n = 0;
        for (AudioGroupTag tag : {AudioGroupTag::Effect, AudioGroupTag::UI, AudioGroupTag::Voice})
            if (TAudioGroup* group = Bar::GetGroup(tag))
                if (group->cache()) n += group->cache()->size();
        return n;
    }

    // The bus: the finish and the first hit on e1.
    void Observe(Observed& seen, const std::shared_ptr<int>& owner, int start) {
        BGame::EventSystem().AddEventListener(BEventID::FinishBattle, eng::Delegate<void(IParam*)>([&seen, this, start](IParam* p) {
                                                  auto* end = dynamic_cast<BattleEndEvtParam*>(p);
                                                  seen.finishes.push_back(end && end->IsVictory);
                                                  seen.finishFrame = frame() - start;
                                              }),
                                              owner);
        BGame::EventSystem().AddEventListener(BEventID::BeforeArmyDmg, eng::Delegate<void(IParam*)>([&seen](IParam* p) {
                                                  auto* hit = dynamic_cast<BeforeArmyDmgEvtParam*>(p);
                                                  if (!hit || hit->victimBID != kE1 || !seen.hit.attacker.empty()) return;
                                                  ArmyRef caster = ArmyManager::Inst().GetArmy(hit->casterBID);
                                                  if (!caster) return;
                                                  seen.hit.caster = hit->casterBID;
                                                  ArmyBaseModel& a = *caster->model();
                                                  ArmyBaseModel& v = *ArmyManager::Inst().GetArmy(kE1)->model();
                                                  seen.hit.strength = a.Strength;
                                                  seen.hit.victimMaxHp = static_cast<float>(v.MaxHp.get());
                                                  seen.hit.victimHp = v.GetDynamic(AttributeType::Hp);
                                                  for (AttributeType id : kAttackerReads) seen.hit.attacker[id] = a.GetDynamic(id);
                                                  for (AttributeType id : kVictimReads) seen.hit.victim[id] = v.GetDynamic(id);
                                              }),
                                              owner);
        BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([&seen](IParam* p) {
                                                  auto* hit = dynamic_cast<AfterArmyDmgEvtParam*>(p);
                                                  if (hit)
                                                      seen.hits.push_back(std::to_string(hit->casterBID) + " hits " +
                                                                          std::to_string(hit->victimBID) + " for " +
                                                                          std::to_string(hit->damage));
                                                  if (!hit || hit->casterBID != seen.hit.caster || hit->victimBID != kE1 ||
                                                      seen.hit.damage >= 0)
                                                      return;
                                                  seen.hit.damage = hit->damage;
                                                  seen.hit.src = hit->dmgSrcType;
                                              }),
                                              owner);
    }
    // The battle's own events: the start and its toast, the plate, the time scale.
    void ObserveBattle(Observed& seen, Battle& battle, int start) {
        battle.GetEvent<EVENT_DEF::ON_BATTLE_START>().AddListener([&seen, this, start] {
            seen.startFrame = frame() - start;
            seen.toastAtStart = log->count(eng::LogLevel::Info, "开战");
        });
        battle.GetEvent<EVENT_DEF::COMMAND_PLAY_PLATE>().AddListener([&seen](const std::string& name, eng::Vec3 p, float scale) {
            char buffer[120];
            std::snprintf(buffer, sizeof buffer, "%s (%g,%g,%g) %g at second %d", name.c_str(), p.x, p.y, p.z, scale,
                          BChronosComp::TimeSec());
            seen.plates.push_back(buffer);
        });
        battle.GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().AddListener([&seen](float s) { seen.timeScales.push_back(s); });
    }

    static constexpr int kE1 = 30000101;
    // Errors the fixture causes on purpose: templates and effects its packs
    // leave out (the pool of an effect that did not load has no prefab), and
    // the cards' attack skill without a crit action, and the HUD's pictures.
    static constexpr const char* kFixtureGaps[] = {
        "没有在ab包中找到资源文件", "资源加载失败", "传入路径没有后缀", "根据文件路径没有找到已加载的ab包", "异步加载没有开始",
        "null prefab!", "普攻技能动作配置错误", "load sprite failed", "load texture failed"};
    static constexpr AttributeType kAttackerReads[] = {
        AttributeType::AppendDamageHpRatio, AttributeType::AttackExtraDamage, AttributeType::AttackPlusFixed,
        AttributeType::AttackPlusRatio,     AttributeType::CriticalIncDamageRatio, AttributeType::PhyPNT,
        AttributeType::SneakAttack,         AttributeType::DeathHarvest, AttributeType::AttackAppendRealDmgRatio,
        AttributeType::HeavyCavalryAttack};
    static constexpr AttributeType kVictimReads[] = {
        AttributeType::InjuriesRatio, AttributeType::PhyDFS, AttributeType::ImmuneRatioForAttack,
        AttributeType::ImmuneRatioForAny, AttributeType::SufferMeleeAtkDmgRatio, AttributeType::HeavyCavalryDefense,
        AttributeType::TinyDmgReduce};

    // One scripted run as a canonical trace: phase changes and bus dispatches
    // with their frames (counted from the battle's creation), each unit's bid,
    // Hp, death and position (to 1e-3) after 90 frames of the fight, the
    // result, the settlement and the units once more when it is sent. The run
    // ends by leaving the battle view, which disposes the battle.
    std::string TraceOfOneRun(int seed = 4242, Observed* seen = nullptr) {
        // Units and corps refresh on every 2nd and 5th global frame, so each
        // run starts on the same phase of the frame counter.
        while (HotBehaviour::frameCount % 10 != 0) Frames(1);
        // With a peer, the connection's frames ran on real time and left the
        // throttled lists on any phase: they start again here, as in a run
        // without one.
        if (seen) Battle::RestartFightCadence();
        eng::Random::set_seed(seed);
        const int start = frame();
        std::ostringstream trace;
        auto line = [&] { return "f" + std::to_string(frame() - start) + " "; };
        auto owner = std::make_shared<int>(0);
        for (int id : {BEventID::EnterBattle, BEventID::StartBattle, BEventID::FinishBattle, BEventID::ArmyDead,
                       BEventID::BeforeArmyDmg, BEventID::AfterArmyDmg, BEventID::CamPrepareAnimEnd,
                       BEventID::ChangeCorpFormation})
            BGame::EventSystem().AddEventListener(id, eng::Delegate<void(IParam*)>([&, id](IParam* p) {
                                                      trace << line() << "bus " << id;
                                                      if (auto* i = dynamic_cast<IntParam*>(p)) trace << " " << i->value;
                                                      if (auto* e = dynamic_cast<EnterBattleEvtParam*>(p))
                                                          trace << " mode " << static_cast<int>(e->battleMode);
                                                      trace << "\n";
                                                  }),
                                                  owner);
        if (seen) Observe(*seen, owner, start);
        auto battle = Battle::CreateBattle<AdventureBattle>(AcceptanceMatch());
        if (seen) ObserveBattle(*seen, *battle, start);
        int phase = -1;
        auto watch = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                Frames(1);
                if (battle->machine->index() != phase)
                    trace << line() << "phase " << (phase = battle->machine->index()) << "\n";
                if (!seen) continue;
                auto decider = BattleFieldController::inst();
                if (seen->victoryFrame < 0 && decider && decider->BResult() == BattleResult::VICTORY)
                    seen->victoryFrame = frame() - start;
                if (seen->settlePhaseFrame < 0 && phase == Battle::SETTLE) seen->settlePhaseFrame = frame() - start;
                if (seen->finishFrame >= 0 && seen->acts.empty() && frame() - start > seen->finishFrame) {
                    for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies())
                        if (!unit->model()->IsDead) {
                            const auto acts = Acts(unit);
                            seen->acts.push_back(std::to_string(bid) + " " + (acts.empty() ? "none" : acts.front()));
                        }
                    seen->winPlaysAtFinish = WinPlays();
                }
            }
        };
        while (battle->machine->index() != Battle::FORMATE && frame() - start < 200) watch(1);
        auto field = BattleFieldController::inst();
        if (!field || !field->FormationComp()) return trace.str() + "no field\n";
        FormationComp* grid = field->FormationComp();
        BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
        auto* lens = &LensFromAbove(*field);
        auto gestures = BattleTouch();
        gestures.Drag(testing_support::ScreenPointOf(*lens, grid->LeftGrids().at(3)->transform->position()),
                      testing_support::ScreenPointOf(*lens, grid->LeftGrids().at(8)->transform->position()));
        if (seen && seen->inFormation) seen->inFormation();
        for (int i = 0; i < 10; ++i) {
            if (seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the peer's bytes come in
            watch(1);
        }
        if (seen && seen->afterFormation) seen->afterFormation();
        battle->StartBattle();
        auto units = [&] {
            char buffer[160];
            for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) {
                const eng::Vec3 at = unit->position();
                std::snprintf(buffer, sizeof buffer, "unit %d hp %d dead %d at %.3f %.3f %.3f", bid,
                              static_cast<int>(unit->model()->Hp), unit->model()->IsDead ? 1 : 0, at.x, at.y, at.z);
                trace << buffer << "\n";
            }
        };
        watch(90);
        units();
        // The fight, at most three minutes of it, then the settlement, at most ten seconds.
        for (int i = 0; i < kFightCap && battle->machine->index() == Battle::BATTLE; ++i) watch(1);
        trace << line() << "result " << static_cast<int>(battle->BResult) << "\n";
        bool settled = false;
        battle->GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().AddListener(
            [&](std::shared_ptr<BSettlementData> s) {
                settled = true;
                if (seen) {
                    seen->settlement = s;
                    for (const auto& card : s->cards) seen->settledCards.push_back(card ? card->pcid : "null");
                    seen->timeScaleAtSettle = eng::Time::time_scale();
                    seen->hudDestroyedAtSettle = field->BUIController() && field->BUIController()->destroyed;
                    seen->winPlaysAtSettle = WinPlays();
                    for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) seen->unitProbes.push_back(unit);
                    for (const auto& [bid, corps] : ArmyManager::Inst().AllCorps()) seen->corpsProbes.push_back(corps);
                }
                trace << line() << "settle " << s->battleID << " result " << static_cast<int>(s->result) << " mode "
                      << static_cast<int>(s->mode) << " cards " << s->cards.size() << " main " << s->isMainPlayer << "\n";
                units();
            });
        if (seen && seen->afterFight) seen->afterFight();
        for (int i = 0; i < 45 * 10 && !settled && battle->machine->index() == Battle::SETTLE; ++i) watch(1);
        if (seen) {
            Frames(45);  // the loop would have played again by now
            seen->idleVoicesBeforeClose = IdleVoices();
        }
        if (seen) seen->errorsBeforeClose = log->texts(eng::LogLevel::Error);
        battle.reset();
        field.reset();
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
        if (seen) {
            seen->battleGone = Battle::current() == nullptr;
            seen->armies = ArmyManager::Inst().AllArmies().Count();
            seen->corps = ArmyManager::Inst().AllCorps().Count();
            seen->players = BPlayerManager::Inst()->GetBattlePlayers().size();
            seen->roster = BattleCardManager::Inst().BattleCorpsDatas().size();
            seen->deckGone = BattleCardManager::Inst().GetCardgroup("p1") == nullptr;
            seen->heroSkills = SkillManager::Inst().heroSkills().size();
            seen->fieldSkills = SkillManager::Inst().battleFieldSkills().size();
            seen->idleVoicesAfterClose = IdleVoices();
            seen->winPlaysAtClose = WinPlays();
        }
        return trace.str();
    }
};

TEST_F(AcceptanceBattleTest, AnAdventureBattleLoadsBuildsItsRosterSwapsOnTheGridAndStartsTheFight) {
    auto battle = Battle::CreateBattle<AdventureBattle>(AcceptanceMatch());
    ASSERT_EQ(battle->machine->index(), Battle::LOAD);
    ASSERT_NE(std::dynamic_pointer_cast<BattleView>(UIRoot::current()), nullptr);
    // The battle's two scripted events, built and idle.
    ASSERT_NE(battle->eventComp, nullptr);
    ASSERT_EQ(battle->eventComp->events.size(), 2u);
    for (const auto& event : battle->eventComp->events) EXPECT_EQ(event->status, BEvent::IDLE) << event->data.ID;
    std::vector<std::pair<std::string, bool>> loaded;
    battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().AddListener(
        [&loaded](std::shared_ptr<ArmyServiceLocator> hero, bool boss) { loaded.emplace_back(hero->model()->Pcid, boss); });

    // Load: 22 ticks of waiting, the first sub-step on the 23rd tick (frame 46).
    int firstStep = 0;
    while (battle->machine->index() == Battle::LOAD && frame() < 200) {
        Frames(1);
        if (!firstStep && battle->step != 0) firstStep = frame();
    }
    EXPECT_EQ(firstStep, 46);
    ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
    auto field = BattleFieldController::inst();
    ASSERT_NE(field, nullptr);

    // Enter: three corps with their ids, heroes at their sides' starts.
    const auto& corps = ArmyManager::Inst().AllCorps();
    std::vector<int> bids;
    for (const auto& [bid, c] : corps) bids.push_back(bid);
    EXPECT_EQ(bids, (std::vector<int>{10000100, 10000200, 30000100}));
    auto h1 = *corps.Find(10000100);
    ASSERT_EQ(h1->model->hero->model()->Bid, 10000101);
    std::vector<int> pawnBids;
    for (const auto& pawn : h1->model->pawns) pawnBids.push_back(pawn->model()->Bid);
    EXPECT_EQ(pawnBids, (std::vector<int>{10000102, 10000103, 10000104, 10000105}));
    EXPECT_EQ(h1->model->hero->position().z, -270);
    EXPECT_EQ((*corps.Find(30000100))->model->hero->position().z, 270);
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, bool>>{{"h1", false}, {"h2", false}, {"e1", false}}));
    EXPECT_EQ(field->baseBattleFieldCtrl()->createInitialArmyCount, 1);

    // The drag from cell 3 onto cell 8 once the camera's preparation has ended.
    FormationComp* grid = field->FormationComp();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->LeftGrids().at(3)->Corps, h1);
    auto h2 = *corps.Find(10000200);
    ASSERT_EQ(grid->LeftGrids().at(8)->Corps, h2);
    auto heard = std::make_shared<std::vector<int>>();
    BGame::EventSystem().AddEventListener(BEventID::ChangeCorpFormation, eng::Delegate<void(IParam*)>([heard](IParam* p) {
                                              if (auto* bid = dynamic_cast<IntParam*>(p)) heard->push_back(bid->value);
                                          }),
                                          heard);
    BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
    auto* lens = &LensFromAbove(*field);  // as the battle camera reads its lens
    ASSERT_NE(lens, nullptr);
    auto gestures = BattleTouch();
    gestures.Drag(testing_support::ScreenPointOf(*lens, grid->LeftGrids().at(3)->transform->position()),
                  testing_support::ScreenPointOf(*lens, grid->LeftGrids().at(8)->transform->position()));
    EXPECT_EQ(*heard, (std::vector<int>{10000100, 10000200}));
    EXPECT_EQ(grid->LeftGrids().at(8)->Corps, h1);
    EXPECT_EQ(grid->LeftGrids().at(3)->Corps, h2);
    auto deck = BattleCardManager::Inst().GetCardgroup("p1");
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(deck->DicFormation.Find("h1"), nullptr);
    EXPECT_EQ(*deck->DicFormation.Find("h1"), 8);
    EXPECT_EQ(*deck->DicFormation.Find("h2"), 3);

    // The fight starts on the next tick; the grid is cleared.
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::FORMATE, 10));
    EXPECT_EQ(battle->machine->index(), Battle::BATTLE);
    EXPECT_TRUE(field->IsBattleStarted);
    EXPECT_TRUE(grid->isClear);
    EXPECT_EQ(field->FormationPanel->transform().child_count(), 0);
}

// Units are driven frame by frame, so the trace holds for this seed, rate and
// frame length; two runs of the same script must agree to the byte.
TEST_F(AcceptanceBattleTest, TwoRunsWithTheSameSeedGiveTheSameTrace) {
    const std::string first = TraceOfOneRun();
    EXPECT_EQ(Battle::current(), nullptr) << "the first run's battle is gone";
    const std::string second = TraceOfOneRun();
    ASSERT_EQ(first, second);
    EXPECT_NE(first.find("bus 2 mode 2\n"), std::string::npos) << first;
    EXPECT_NE(first.find("bus 402 10000100\nf"), std::string::npos) << first;
    EXPECT_NE(first.find("phase 3\n"), std::string::npos) << first;
    EXPECT_NE(first.find("unit 30000101 hp"), std::string::npos) << first;
    // The stronger side wins; the settlement follows.
    const std::string victory = std::to_string(static_cast<int>(BattleResult::VICTORY));
    EXPECT_NE(first.find("phase 4\n"), std::string::npos) << first;
    EXPECT_NE(first.find(" result " + victory + "\n"), std::string::npos) << first;
    EXPECT_NE(first.find(" settle 9001 result " + victory + " mode 2 cards 2 main 1\n"), std::string::npos) << first;
    EXPECT_NE(first.find("unit 30000101 hp 0 dead 1"), std::string::npos) << first;

    const std::filesystem::path golden = ZR_ACCEPTANCE_GOLDEN;
    if (std::getenv("ZR_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << first;
        GTEST_SKIP() << "golden trace written to " << golden;
    }
    const std::optional<std::string> expected = Golden();
    ASSERT_TRUE(expected) << "no golden trace at " << golden << "; write it with ZR_UPDATE_GOLDEN=1";
    EXPECT_EQ(*expected, first) << "the trace differs from " << golden
                                     << " (expected: golden, actual: this run); after a deliberate change, "
                                        "regenerate it with ZR_UPDATE_GOLDEN=1 and review the diff";
}

// The run of the golden trace once more, checked step by step after the
// fight's start: the toast and the plate, the first hit on e1 against the
// damage formula, the victory and its acts, the completion and the close.
TEST_F(AcceptanceBattleTest, TheFightEndsInVictoryAndTheCloseLeavesNoBattleBehind) {
    // The toasts and the wait boxes show on a canvas that outlives the scene loads.
    eng::keep_across_loads(*testing_support::use_alert_canvas());
    ASSERT_NO_FATAL_FAILURE(ConnectToPeer());
    // The HUD's fight start saves the deck; the server answers with the deck
    // as saved (the cells after the drag), which the client reads back from
    // the player's own cards.
    for (const char* pcid : {"h1", "h2"}) Modules::CardModule()->AddCard(ArmyFactoryCards::HeroCard(pcid, 1001));
    auto corp = [](const char* pcid, int pos, int cell) {
        return eng::Json{{"pcid", pcid}, {"pos", pos}, {"formation", cell}, {"scheme", 1}, {"pawn_num", 4}};
    };
    peer.reply("main.logic_card_and_group.on_saveCardgroup",
               testing_support::GameServerPeer::Rule(
                   testing_support::GameServerPeer::Rule::Kind::Now, "",
                   eng::Json{{"cardGroup",
                              {{"cardgroup_num", 1}, {"cardgroup_name", ""}, {"is_current", "1"}, {"type", 0}, {"fighting", 0}}},
                             {"corpList", eng::Json::array({corp("h1", 1, 8), corp("h2", 2, 3)})}}));
    Observed seen;
    // The timer push saying only that everyone entered: offline the field
    // entered at once, so it builds no second army and the fight waits.
    int armiesAfterTimer = 0;
    std::string alertAfterTimer = "unread";
    bool startedByTimer = true, timerHeard = false, mainHeard = false, stillMain = false;
    // Sent before the formation's frames and read after them, so the fight
    // starts on the frame it starts in the golden run.
    int markersBefore = 0;
    seen.inFormation = [&] {
        markersBefore = markers;
        peer.send_push(BattleFieldController::kPushTimer, {kServerMs, 1, 0, 5, ""});
        peer.send_push(kMarker, eng::Json::object());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    seen.afterFormation = [&] {
        timerHeard = markers > markersBefore;
        auto field = BattleFieldController::inst();
        armiesAfterTimer = field ? field->baseBattleFieldCtrl()->createInitialArmyCount : -1;
        startedByTimer = field && field->IsBattleStarted;
        AlertBox* box = AlertBox::GetInstance();
        alertAfterTimer = box && box->labelContent ? box->labelContent->text : "";
    };
    // The main player stays p1.
    seen.afterFight = [&] {
        mainHeard = Push(BattleFieldController::kPushChangeMainPlayer, {{"newMainPid", "p1"}});
        stillMain = BPlayerManager::Inst()->IsMainPlayer();
    };
    const std::string trace = TraceOfOneRun(4242, &seen);
    ASSERT_NE(trace.find(" settle 9001"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("bus 2 "), trace.rfind("bus 2 ")) << "one enter";
    EXPECT_TRUE(timerHeard);
    EXPECT_EQ(armiesAfterTimer, 1) << "no second army";
    EXPECT_FALSE(startedByTimer);
    EXPECT_EQ(alertAfterTimer, "") << "p1 is not inactive";
    EXPECT_TRUE(mainHeard);
    EXPECT_TRUE(stillMain);

    // The start's toast on the next tick; the plate at the fight's fifth second.
    ASSERT_GE(seen.startFrame, 0);
    EXPECT_EQ(seen.toastAtStart, 0);
    EXPECT_EQ(log->count(eng::LogLevel::Info, "开战"), 1);
    EXPECT_EQ(seen.plates, (std::vector<std::string>{"p1 (100,-50,0) 2 at second 5"}));

    // The first hit on e1 is the attack formula over the attributes the two
    // had as it began: the attack term, the crit when it was one, the defence
    // factor, rounded up. The fixture leaves every other modifier at 0. In
    // this line-up h1 itself never reaches e1: a pawn of h1's corps (now in
    // cell 8) lands the first hit, and h2's pawns the rest.
    const auto& hit = seen.hit;
    ASSERT_GE(hit.damage, 0) << "nobody hit e1\n" << testing::PrintToString(seen.hits);
    EXPECT_EQ(hit.caster / 100, 100001) << "a unit of h1's corps";
    for (const auto& [id, value] : hit.attacker)
        if (id != AttributeType::PhyPNT && id != AttributeType::CriticalIncDamageRatio) {
            EXPECT_EQ(value, 0) << "attacker attribute " << static_cast<int>(id);
        }
    for (const auto& [id, value] : hit.victim)
        if (id != AttributeType::PhyDFS) {
            EXPECT_EQ(value, 0) << "victim attribute " << static_cast<int>(id);
        }
    EXPECT_GE(hit.victimHp * 2, hit.victimMaxHp) << "no harvest on the first hit";
    auto a = [&](AttributeType id) { return hit.attacker.at(id); };
    auto v = [&](AttributeType id) { return hit.victim.at(id); };
    float d = ((a(AttributeType::AppendDamageHpRatio) * hit.victimMaxHp * 0.01f + hit.strength) *
                   (1 + v(AttributeType::InjuriesRatio) * 0.01f) +
               a(AttributeType::AttackExtraDamage) + a(AttributeType::AttackPlusFixed)) *
              (1 + a(AttributeType::AttackPlusRatio) * 0.01f);
    if (hit.src == DamageSrcType::CritDamage) d = a(AttributeType::CriticalIncDamageRatio) * 0.01f * d;
    else EXPECT_EQ(hit.src, DamageSrcType::AttackDamage);
    const float x = v(AttributeType::PhyDFS) - a(AttributeType::PhyPNT);
    d = std::ceil(d * (1 - x / (std::fabs(x) + 100)));
    EXPECT_GT(hit.strength, 0);
    EXPECT_EQ(hit.damage, d) << "strength " << hit.strength << " defence " << x;

    // Victory, the settle phase on the next tick, one finish (won), the acts.
    ASSERT_GE(seen.victoryFrame, 0);
    EXPECT_GT(seen.settlePhaseFrame, seen.victoryFrame);
    EXPECT_LE(seen.settlePhaseFrame, seen.victoryFrame + 3)
        << "the machine's next tick: every 2nd frame, every 3rd in the last kill's half-speed slow motion";
    EXPECT_EQ(seen.finishes, std::vector<bool>{true});
    ASSERT_FALSE(seen.acts.empty());
    for (const std::string& act : seen.acts) {
        const bool ours = act.rfind("1", 0) == 0;  // Army1's bids begin with 1
        EXPECT_EQ(act.substr(act.find(' ') + 1), ours ? "Win" : "Escape") << act;
    }
    // The win loop plays from the finish and replays until the completion stops it.
    EXPECT_GE(seen.winPlaysAtFinish, 1);
    EXPECT_GT(seen.winPlaysAtSettle, seen.winPlaysAtFinish) << "it loops";
    EXPECT_EQ(seen.winPlaysAtClose, seen.winPlaysAtSettle) << "the completion stopped it";

    // The completion: time scale 1, the HUD destroyed, the settlement's fields.
    ASSERT_FALSE(seen.timeScales.empty());
    EXPECT_EQ(seen.timeScales.back(), 1);
    EXPECT_EQ(seen.timeScaleAtSettle, 1);
    EXPECT_TRUE(seen.hudDestroyedAtSettle);
    ASSERT_NE(seen.settlement, nullptr);
    EXPECT_EQ(seen.settlement->battleID, "9001");
    EXPECT_EQ(seen.settlement->result, BattleResult::VICTORY);
    EXPECT_EQ(seen.settlement->mode, BattleMode::Adventure);
    EXPECT_EQ(seen.settledCards, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_TRUE(seen.settlement->isMainPlayer);

    // The close: no battle, registry, players, roster or skills left; the
    // audio library's idle voices gone; nothing logged as an error.
    EXPECT_TRUE(seen.battleGone);
    EXPECT_EQ(seen.armies, 0);
    EXPECT_EQ(seen.corps, 0);
    EXPECT_EQ(seen.players, 0u);
    EXPECT_EQ(seen.roster, 0u);
    EXPECT_TRUE(seen.deckGone);
    EXPECT_EQ(seen.heroSkills, 0u);
    EXPECT_EQ(seen.fieldSkills, 0u);
    EXPECT_GT(seen.idleVoicesBeforeClose, 0u) << "the win loop's voices went back to their pool";
    EXPECT_EQ(seen.idleVoicesAfterClose, 0u) << "the close clears the audio cache";
    // The field's four pushes are no longer listened to.
    for (const char* push : {BattleFieldController::kPushChangeToRobot, BattleFieldController::kPushChangeMainPlayer,
                             BattleFieldController::kPushTimer, BattleFieldController::kPushBridge}) {
        ASSERT_TRUE(Push(push, eng::Json::object())) << push;
        EXPECT_EQ(log->count(eng::LogLevel::Warning, std::string("收到未监听的命令：") + push), 1) << push;
    }
    std::vector<std::string> unexpected;
    for (const std::string& e : seen.errorsBeforeClose) {
        bool known = false;
        for (const char* part : kFixtureGaps) known = known || e.find(part) != std::string::npos;
        if (!known) unexpected.push_back(e);
    }
    EXPECT_EQ(unexpected, std::vector<std::string>{});
}

// Units and corps end with their battle: after the close nothing of the
// fight is alive, and the second battle leaves the engine's objects where
// it found them.
TEST_F(AcceptanceBattleTest, TwoBattlesInOneProcessLeaveNoUnitOrCorpsAlive) {
    size_t before = 0;
    for (int run = 0; run < 2; ++run) {
        if (run == 1) before = eng::live_object_count();
        Observed seen;
        TraceOfOneRun(4242, &seen);
        ASSERT_TRUE(seen.battleGone) << "run " << run;
        ASSERT_EQ(seen.unitProbes.size(), 15u) << "run " << run;
        ASSERT_EQ(seen.corpsProbes.size(), 3u) << "run " << run;
        int units = 0, corps = 0;
        for (const auto& u : seen.unitProbes) units += !u.expired();
        for (const auto& c : seen.corpsProbes) corps += !c.expired();
        EXPECT_EQ(units, 0) << "units alive after run " << run;
        EXPECT_EQ(corps, 0) << "corps alive after run " << run;
    }
    EXPECT_EQ(eng::live_object_count(), before) << "engine objects left by the second battle";
}

// The lopsided line-up wins whatever the seed.
TEST_F(AcceptanceBattleTest, TheStrongerSideWinsForFiveSeeds) {
    const std::string victory = " result " + std::to_string(static_cast<int>(BattleResult::VICTORY)) + "\n";
    for (int seed : {1, 7, 99, 2024, 31337}) {
        const std::string trace = TraceOfOneRun(seed);
        EXPECT_NE(trace.find(victory), std::string::npos) << "seed " << seed << "\n" << trace;
        EXPECT_NE(trace.find(" settle 9001"), std::string::npos) << "seed " << seed << "\n" << trace;
    }
}

}  // namespace
}  // namespace battle_testing
