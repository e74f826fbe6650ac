// The adventure battle from end to end against the game server on 127.0.0.1:
// a scripted login through the login service, the enter-game answer holding
// the battle passed before, the map view, then EnterAdvBattle("100102","7"):
// the profile request, the load on fixed frames of 1/30 s from a fixed seed,
// the HUD's start button (the deck saved), the fight on the real engine, the
// settlement with the server, the tap on the settlement's mask back to the
// map and the exit report. Variants: a battle that runs out of time, and a
// settlement the server refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Startup.h"
#include "app/UIDriver.h"
#include "battle/BattleDialogs.h"
#include "app/login/LogonBase.h"
#include "battle/BattleModule.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleFieldController.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/setup/BattleView.h"
#include "battle/view/BFTipValuePool.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "battle/view/BattleSettlementCtrl.h"
#include "data/ZRResources.h"
#include "data/Cookie.h"
#include "engine/anim_events.h"
#include "engine/audio.h"
#include "engine/assets/store.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/ui/event_system.h"
#include "engine/ui/canvas.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "modes/DomainModule.h"
#include "modes/MiracleBuildingModule.h"
#include "modes/MuseumModule.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "services/MissionModule.h"
#include "tests/app/login_fixture.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/battle/fixtures/adventure_world.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/support/current_map.h"
#include "tests/support/flow_templates.h"
#include "tests/support/local_services.h"
#include "tests/support/real_time.h"
#include "tests/support/settlement_templates.h"
#include "tests/support/ui_fixture.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/alerts/RenderWidgets.h"

namespace battle_testing {
namespace {

namespace world = adventure_world;
using Rule = testing_support::GameServerPeer::Rule;
using Commands = std::vector<std::string>;

constexpr const char* kBattlePlayers = "main.logic_player.on_getBattlePlayer";
constexpr const char* kEnterReport = "main.logic_multiplayerSync.on_UpdatePlayerEnterBattle";
constexpr const char* kSaveDeck = "main.logic_card_and_group.on_saveCardgroup";
constexpr const char* kExitReport = "main.logic_multiplayerSync.on_UpdatePlayerExitBattle";
constexpr const char* kHeart = "main.logic_player.on_recvPlayerHeart";
constexpr const char* kMarker = "test.marker";
constexpr const char* kHudStart = "UIRoot/ScreenSpace/UIPanel/BattleUI(Clone)/BattleFieldUI/StartBattleBtn";
constexpr const char* kSettlementMask = "UIRoot/ScreenSpace/UIPanel/UIDialog_BattleSettlement/UIMask";

struct AdvCards : army_factory_testing::ArmyFactoryFixture {
    using ArmyFactoryFixture::CardTablesWith;
    using ArmyFactoryFixture::LoadCardModules;
    using ArmyFactoryFixture::ShipBattleSceneWithUnits;
    void TestBody() override {}
};

// The adventure map as far as the battle sees it: every time it is entered,
// the player is back on the map and the module hears how the battle went.
class AdvAcceptanceMapView : public UIView {
    ZR_CLASS(AdvAcceptanceMapView, UIView, "AdventureAcceptance.MapView")

public:
    static constexpr const char* Command = "AdvAcceptanceMap";

protected:
    void OnEnter(Done callback) override {
        if (auto module = Modules::BattleModule()) module->OnBattleExit(module->CheckAdvBattlePassed(module->current));
        if (callback) callback();
    }
};
void AdvAcceptanceMapView::RegisterMembers(eng::rt::ClassBuilder<AdvAcceptanceMapView>& c) {
    c.static_field("Command", &AdvAcceptanceMapView::Command);
}

class AdventureAcceptanceTest : public BattleFixture {
protected:
    static constexpr uint32_t kSeed = 100102;
    static constexpr int kLoadFrames = 30 * 30;
    static constexpr int kFightFrames = 30 * 180;

    Clock clock() const override { return {30, 1.0f / 30, kSeed, true}; }
    virtual std::string BattleTime() const { return "60"; }

    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables = AdvCards::CardTablesWith(world::Config(BattleTime()));
        // The heroes' active skill has no effect rows: issued without an
        // action, a hero keeps marching instead of holding in its issue clip.
        for (auto& t : tables)
            if (t.name == "t_skill_mem_map") {
                t.columns.push_back("need_action");
                for (auto& row : t.rows) row.push_back("0");
            }
        // Heroes and troops march at 15 a second: the sides meet well within the minute.
        for (auto& t : tables)
            if (t.name == "t_card_hero_mem_map" || t.name == "t_card_pawn_mem_map") {
                const auto at = std::find(t.columns.begin(), t.columns.end(), "base_move_sp") - t.columns.begin();
                for (auto& row : t.rows) row[at] = "15";
            }
        // The troops' attack has its critical action too.
        for (auto& t : tables)
            if (t.name == "t_skill_attack_mem_map") {
                const auto column = [&t](const char* name) {
                    return std::find(t.columns.begin(), t.columns.end(), name) - t.columns.begin();
                };
                for (auto& row : t.rows) {
                    row[column("attack_action")] = "1," + row[column("attack_action")];
                    row[column("pre_duration")] = "0.4;" + row[column("pre_duration")];
                }
            }
        // The card configuration already carries some of the world's tables (the countries).
        for (auto& t : world::Tables())
            if (std::none_of(tables.begin(), tables.end(), [&t](const ConfigTable& c) { return c.name == t.name; }))
                tables.push_back(std::move(t));
        return tables;
    }

    void SetUp() override {
        BattleFixture::SetUp();
        AdvCards::LoadCardModules();
        for (auto load : {+[] { testing_support::LoadModule<MuseumModule>(); },
                          +[] { testing_support::LoadModule<MiracleBuildingModule>(); },
                          +[] { testing_support::LoadModule<DomainModule>(); },
                          +[] { testing_support::LoadModule<MissionModule>(); }})
            load();
        // The map the battle is entered from; its file in a store of its own.
        eng::assets::BuiltIn::set_root(device_root / "map_store");
        ZRResources::Init(ZRBundleType::Full);
        testing_support::HoldCurrentMap(device_root / "map_store", world::kMapId);
        // The battle scene, the units, the HUD, the tips and bars, the
        // settlement and the mask, all in the split packs.
        const auto packed = device_root / "packed";
        testing_support::WriteBattleFeedbackTemplates(packed);
        testing_support::WriteAwardTemplates(packed);
        testing_support::settlement_templates::WriteSettlementTemplates(packed);
        testing_support::WriteMaskTemplate(packed);
        // (the packs carry the plain "battle_test" beside it).
        auto assets = world::SceneAssets();
        for (auto& file : world::PackedAssets()) assets.push_back(std::move(file));
        AdvCards::ShipBattleSceneWithUnits(packed, assets);
        // The scene's camera reads its controller from the camera's pack: the
        // shipped packs list no dependencies, so that pack is opened first.
        ASSERT_TRUE(ZRResources::Load<eng::AnimGraphOverride>(testing_support::kCameraController));
        // The toasts, masks and wait boxes outlive the scene loads.
        eng::keep_across_loads(*testing_support::use_alert_canvas());
        AlertManager::SetupRpcWaitUI(*RpcClient::inst());
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "829") return std::string("{0}-{1}区");
            return "L" + key;
        });
        // Taps reach the UI root's canvas as on a device, whose panel fills the screen.
        eng::Scenes::find("UIRoot/ScreenSpace")->add<eng::GraphicRaycaster>();
        if (eng::LayoutRect* panel = eng::LayoutRect::of(*eng::Scenes::find("UIRoot/ScreenSpace/UIPanel"))) {
            panel->set_anchor_min({0, 0});
            panel->set_anchor_max({1, 1});
            panel->set_size_delta({0, 0});
        }
        eng::rt::register_class<AdvAcceptanceMapView>();
        eng::rt::register_class<login_testing::ScriptedLogon>();
        ReflectFactory::Clear();
        testing_support::FillFactoryWithClientClasses();
        ZRBuildConfig build;
        build.versionAddresses = {"127.0.0.1:1"};
        build.productId = "zr_test";
        build.version = "1.0.0";
        build.logonScript = "ScriptedLogon";
        Startup::SetBuildConfig(build);
        eng::DeviceFacts facts;
        facts.unique_id = login_testing::kDeviceId;
        facts.model = "Pixel 7";
        facts.os_text = "Android OS 13";
        eng::device::set_facts(facts);
        RpcHttpClient::inst()->Init(ConnHttpData("127.0.0.1", login.port()), "cn");
    }
    void TearDown() override {
        if (HasFailure()) {
            NetLog::Flush();
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
            for (const std::string& c : Since(0)) std::fprintf(stderr, "REQ %s\n", c.c_str());
        }
        HotBehaviour::SetLanguageLookup({});
        BattleFixture::TearDown();
    }

    // Frames as long as the real time that passed, the device clock with them.
    bool Wait(const std::function<bool()>& pred, double seconds = 20) {
        return testing_support::run_real_time_until(pred, seconds, [this](float dt) {
            _wallCarry += static_cast<double>(dt) * 1000.0;
            const auto whole = static_cast<int64_t>(_wallCarry);
            _wallCarry -= static_cast<double>(whole);
            eng::wall_clock::advance_ms(whole);
        });
    }

    // The scripted login: the guest's sign-in through the login service, the
    // session with its identity, the enter-game answer handed out.
    void LogInAndEnterTheGame() {
        Cookie::InitCookiesPublic();
        login.on(LogonBase::kLogonCmd, eng::Json{{"uid", "10001"}, {"token", "tk-1"}, {"checkInterval", "1"},
                                                 {"checkTimeout", "8"}, {"timeZoneOffset", "8"}, {"maintainTips", ""},
                                                 {"areaId", "1"}, {"isNewUser", "0"}, {"isBind", false}});
        login.issue_token("10001", "tk-1");
        bool signedIn = false, answered = false;
        LogonBase::inst()->ProcessOurLogon("OVERSEA_GUEST", login_testing::kDeviceId, login_testing::kDeviceId,
                                           [&](const std::optional<std::string>& err, const LoginSuccussData* d) {
                                               signedIn = !err && d;
                                               answered = true;
                                           });
        ASSERT_TRUE(Wait([&] { return answered; }));
        ASSERT_TRUE(signedIn);
        bool connected = false;
        RpcClient::inst()->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { connected = true; }, nullptr);
        ASSERT_TRUE(Wait([&] { return connected; }));
        const auto& d = LogonBase::inst()->succussData;
        RpcClient::inst()->SetupUid(d.uid, d.token, d.checkInterval, d.checkTimeout, d.timeZoneOffset);
        peer.reply(LogonBase::kEnterCmd, Rule(Rule::Kind::Now, "", world::EnterGameAnswer()));
        std::optional<bool> entered;
        std::string failure;
        LogonBase::inst()->EnterGame([&](bool ok) { entered = ok; }, [&](const std::string& e) {
            failure = e;
            entered = false;
        });
        ASSERT_TRUE(Wait([&] { return entered.has_value(); }));
        ASSERT_EQ(entered, true) << failure;
        ASSERT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kPassedBefore));
        // The map the player stands on.
        ASSERT_EQ(TilemapDialog::Current_Map_ID(), std::optional<std::string>(world::kMapId));
        UIRoot::Forward(AdvAcceptanceMapView::Command);
        ASSERT_TRUE(Wait([] { return UIDriver::CurrentView() == AdvAcceptanceMapView::Command && !UIRoot::loading(); }));
        Flush();
        from = peer.requests().size();
        log->clear();
    }

    // Every request sent so far has reached the peer.
    void Flush() {
        const size_t markers = peer.requests_for(kMarker).size();
        RpcClient::inst()->RpcWithoutBack(kMarker, eng::Json::object());
        ASSERT_TRUE(Wait([&] { return peer.requests_for(kMarker).size() > markers; }));
    }
    // The requests from `start` on, the heartbeats and markers left out.
    Commands Since(size_t start) const {
        Commands out;
        const auto all = peer.requests();
        for (size_t i = start; i < all.size(); ++i) {
            const std::string cmd = all[i].value("rpcCmd", "");
            if (cmd != kHeart && cmd != kMarker) out.push_back(cmd);
        }
        return out;
    }

    static std::vector<std::string> OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds() : std::vector<std::string>{};
    }
    // How often a sound whose clip names `name` was played.
    static int Plays(const std::string& name) {
        int n = 0;
        for (const auto& p : eng::audio::played()) n += p.clip.find(name) != std::string::npos;
        return n;
    }
    // What a tap on the object's centre reaches first.
    static std::string TopAt(const char* path) {
        eng::SceneObject* obj = eng::Scenes::find(path);
        if (!obj) return "(no object)";
        std::string at;
        for (eng::SceneObject* o = eng::EventSystem::current().raycast_top(eng::ui::screen_point_of(*obj)); o; o = o->parent())
            at = o->name() + "/" + at;
        return at;
    }
    static size_t OpenWaitBoxes() {
        AlertWaitBox* box = AlertWaitBox::GetInstance();
        return box ? box->OpenRequests().size() : 0;
    }
    static bool HasToast(const std::string& text) {
        for (AlertBoxMini* t : AlertBoxMini::Instances())
            if (t->labelText && t->labelText->text == text) return true;
        return false;
    }
    // The errors logged, leaving out the resource loader's lines for the
    // pictures and effects the fixture packs do not carry.
    std::vector<std::string> Errors() {
        NetLog::Flush();
        static const std::vector<std::string> gaps = {
            "没有在ab包中找到资源文件", "资源加载失败",        "传入路径没有后缀", "根据文件路径没有找到已加载的ab包",
            "异步加载没有开始",         "load sprite failed", "load texture failed"};
        std::vector<std::string> errors;
        for (const std::string& e : log->texts(eng::LogLevel::Error))
            if (std::none_of(gaps.begin(), gaps.end(), [&e](const std::string& g) { return e.find(g) != std::string::npos; }))
                errors.push_back(e);
        return errors;
    }
    // The five requests of the battle, in order, since the map was shown.
    void ExpectTheBattlesRequests(bool victory) {
        EXPECT_EQ(Since(from), (Commands{kBattlePlayers, kEnterReport, kSaveDeck, BattleSettlementCtrl::kAdventure, kExitReport}));
        const auto players = peer.requests_for(kBattlePlayers);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0]["data"], (eng::Json{{"player_ids", world::kPid}}));
        const auto settled = peer.requests_for(BattleSettlementCtrl::kAdventure);
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0]["data"].dump(), (eng::Json{{"isVictory", victory},
                                                        {"playerLevel", world::kLevel},
                                                        {"pcIdArray", eng::Json::array({world::kCard})},
                                                        {"battleParams", world::BattleParams()},
                                                        {"battleMode", 2}})
                                                 .dump());
        const auto decks = peer.requests_for(kSaveDeck);
        ASSERT_EQ(decks.size(), 1u);
        std::vector<std::string> keys;
        for (const auto& [k, v] : decks[0]["data"].items()) keys.push_back(k);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"cardgroup_name", "cardgroup_num", "corps_data", "fighting",
                                                  "groupFighting", "groupType", "is_current", "player_id"}));
        EXPECT_EQ(decks[0]["data"]["player_id"], world::kPid);
        EXPECT_EQ(decks[0]["data"]["cardgroup_num"], 1);
    }
    static void ExpectTheExitMap(bool victory) {
        ASSERT_TRUE(UIRoot::model()->objParam.holds<eng::Json>());
        EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>().dump(),
                  (eng::Json{{"isFromBattle", true}, {"isVictory", victory}, {"battleId", world::kBattleId}}).dump());
    }

    // What one run saw of the battle.
    struct Run {
        std::shared_ptr<Battle> battle;
        BattleResult result = BattleResult::NONE;
        std::weak_ptr<BattleFieldController> field;
        std::shared_ptr<BattleSettlementDialog> settlement;
    };

    // The entry up to the settled battle on the view: the profile, the load,
    // the start tapped, the fight on fixed frames until it is decided.
    void EnterAndFight(Run& run) {
        peer.reply(kBattlePlayers, Rule(Rule::Kind::Now, "", world::BattlePlayers()));
        // The server answers the save with the deck as saved, which the client reads back.
        peer.reply(kSaveDeck, Rule(Rule::Kind::Now, "", world::SavedDeck()));
        auto module = Modules::BattleModule();
        module->onBattleExit += [this](const std::string& battleId, bool won) {
            exits.push_back(battleId + (won ? " won" : " lost"));
        };
        module->EnterAdvBattle(world::kBattleId, world::kTileId);
        EXPECT_EQ(module->current, world::kBattleId);
        EXPECT_TRUE(module->CheckAdvBattleEnter(world::kBattleId));
        ASSERT_TRUE(Wait([] { return Battle::current() != nullptr; }));
        run.battle = Battle::current();
        const FinishMatchData& match = run.battle->data;
        EXPECT_EQ(match.battleMode, BattleMode::Adventure);
        EXPECT_EQ(match.battleId, std::optional<std::string>(world::kBattleId));
        EXPECT_EQ(match.battleSceneId, "1");
        EXPECT_EQ(eng::Json(match.battleParamDic).dump(), world::BattleParams().dump());
        ASSERT_EQ(match.lstPlayerDatas.size(), 2u);
        EXPECT_EQ(match.lstPlayerDatas[0]->PID(), world::kPid);
        EXPECT_EQ(match.lstPlayerDatas[0]->Team(), BattleTeam::One);
        EXPECT_EQ(match.lstPlayerDatas[1]->PID(), BattlePlayer::MonsterPlayerPID);
        EXPECT_EQ(match.lstPlayerDatas[1]->Team(), BattleTeam::Two);
        EXPECT_TRUE(match.lstPlayerDatas[1]->IsRobot());
        EXPECT_EQ(match.dicBattleCards.Keys(), (std::vector<std::string>{world::kPid, BattlePlayer::MonsterPlayerPID}));

        // From its creation on, fixed frames from a fixed seed, the counter's
        // phase the same each run; short real pauses let the packs come in.
        while (HotBehaviour::frameCount % 10 != 0) Frames(1);
        eng::Random::set_seed(kSeed);
        auto& battle = *run.battle;
        for (int i = 0; i < kLoadFrames && !(battle.machine->index() == Battle::FORMATE && OpenMasks().empty()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
        }
        ASSERT_EQ(battle.machine->index(), Battle::FORMATE);
        EXPECT_EQ(UIDriver::CurrentView(), BattleView::Command);
        EXPECT_NE(eng::Scenes::find("BattleField"), nullptr);
        auto field = BattleFieldController::inst();
        ASSERT_TRUE(field);
        run.field = field;
        for (int i = 0; i < kLoadFrames && !UIDriver::CanClick(kHudStart); ++i) Frames(1);
        ASSERT_TRUE(UIDriver::CanClick(kHudStart)) << "the HUD's start button never came in";
        // The entrance clip made the camera ready, which slid the HUD in.
        eng::SceneObject* camera = eng::Scenes::find("BattleField/Camera3D");
        ASSERT_TRUE(camera && camera->get<eng::Animator>());
        EXPECT_EQ(camera->get<eng::Animator>()->played_states(), std::vector<std::string>{"AccMode"});
        EXPECT_FALSE(field->IsBattleStarted);
        while (HotBehaviour::frameCount % 10 != 0) Frames(1);
        ASSERT_TRUE(UIDriver::Click(kHudStart));
        int frames = 0;
        while (frames < kFightFrames && battle.machine->index() != Battle::SETTLE) {
            Frames(1);
            ++frames;
        }
        ASSERT_EQ(battle.machine->index(), Battle::SETTLE) << "undecided after " << frames << " frames";
        EXPECT_TRUE(field->IsBattleStarted);
        run.result = battle.BResult;
        auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        ASSERT_TRUE(view);
        ASSERT_TRUE(Wait([&] { return view->BattleSettlementDialog != nullptr && RpcClient::inst()->PendingCount() == 0; }));
        run.settlement = view->BattleSettlementDialog;
    }

    // The tap on the settlement's mask back to the map, which reports the exit.
    void LeaveThroughTheMask() {
        // Near the mask's corner, beside the panel's items.
        eng::Vec2 corner;
        ASSERT_TRUE(Wait([&corner] {
            eng::SceneObject* mask = eng::Scenes::find(kSettlementMask);
            eng::LayoutRect* rect = mask ? eng::LayoutRect::of(*mask) : nullptr;
            if (!rect) return false;
            const auto c = rect->world_corners();
            const eng::Vec3 at = c[0] + (c[2] - c[0]) * 0.05f;
            corner = {at.x + eng::Screen::width() / 2, at.y + eng::Screen::height() / 2};
            for (eng::SceneObject* o = eng::EventSystem::current().raycast_top(corner); o; o = o->parent())
                if (o == mask) return true;
            return false;
        })) << "the settlement's mask; its centre reaches " << TopAt(kSettlementMask);
        eng::input::mouse_move(corner);
        eng::input::mouse_press(0);
        eng::input::mouse_release(0);
        ASSERT_TRUE(Wait([this] {
            return UIDriver::CurrentView() == AdvAcceptanceMapView::Command && !UIRoot::loading() &&
                   Battle::current() == nullptr && !peer.requests_for(kExitReport).empty();
        }));
        Flush();
    }

    // Nothing of the battle is left: records, statistics, pools, scene
    // objects, masks and wait boxes.
    void NothingLeft(const Run& run) {
        auto module = Modules::BattleModule();
        EXPECT_EQ(module->current, "");
        EXPECT_TRUE(BFRecordMgr::Inst()->RecordDatas().empty());
        EXPECT_EQ(module->ownBattleData.Count(), 0);
        EXPECT_EQ(module->enemyBattleData.Count(), 0);
        BFTipValuePool* tips = BFTipValuePool::Existing();
        EXPECT_TRUE(!tips || (tips->idleTextCount() == 0 && tips->idleValueCount() == 0));
        EXPECT_TRUE(!BattleEffectWithCtrlPool::HasInstance() || BattleEffectWithCtrlPool::GetInstance().IdleCount() == 0);
        EXPECT_EQ(eng::Scenes::find("BattleField"), nullptr);
        EXPECT_TRUE(run.field.expired()) << "the battle field is gone";
        EXPECT_EQ(Battle::current(), nullptr);
        EXPECT_TRUE(OpenMasks().empty());
        EXPECT_EQ(OpenWaitBoxes(), 0u);
        EXPECT_EQ(RpcClient::inst()->PendingCount(), 0);
    }

    testing_support::LoginService login;
    testing_support::GameServerPeer peer;
    size_t from = 0;
    std::vector<std::string> exits;  // what the exit's subscribers heard

private:
    double _wallCarry = 0;
};

TEST_F(AdventureAcceptanceTest, TheBattleIsFoughtToVictorySettledAndLeftBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "", world::SettlementAnswer()));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::VICTORY);
    ASSERT_TRUE(Wait([&] {
        return run.settlement->shown() && Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId);
    }));
    ASSERT_TRUE(run.settlement->wrapper1);
    EXPECT_TRUE(run.settlement->wrapper1->victoryPanel->active_self());
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    EXPECT_EQ(Plays("BattleVictoryTip"), 1);
    EXPECT_EQ(Plays("BattleDefeatTip"), 0);

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(true);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 won"});
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kPassedBefore));
    ExpectTheExitMap(true);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The same road with three seconds to fight: the sides never meet, the
// battle runs out of time, the settlement asks as a defeat and shows the
// one piece of advice of the two rows that is to be shown; nothing is passed.
class AdventureTimeoutAcceptanceTest : public AdventureAcceptanceTest {
protected:
    std::string BattleTime() const override { return "3"; }
};

TEST_F(AdventureTimeoutAcceptanceTest, TheBattleRunsOutOfTimeAndIsSettledAsADefeatWithTheShownAdvice) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "", world::SettlementAnswer()));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::TIMEOUT);
    ASSERT_TRUE(Wait([&] { return run.settlement->shown() && run.settlement->wrapper1; }));
    auto& panel = *run.settlement->wrapper1;
    ASSERT_TRUE(Wait([&] { return panel.FailurePanel && panel.FailurePanel->active_self(); }));
    EXPECT_FALSE(panel.victoryPanel->active_self());
    ASSERT_TRUE(panel.failItemCon);
    ASSERT_EQ(panel.failItemCon->transform().child_count(), 1u) << "one of the two rows is shown";
    auto* title = panel.failItemCon->transform().child(0).owner().transform().find("Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->owner().get<eng::Text>(), nullptr);
    EXPECT_EQ(title->owner().get<eng::Text>()->text, "Train");
    EXPECT_EQ(Plays("BattleDefeatTip"), 1);
    EXPECT_EQ(Plays("BattleVictoryTip"), 0);

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(false);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 lost"});
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    ExpectTheExitMap(false);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The server refuses the settlement: its error is logged, the toast of 493
// shows, no section of the panel does and nothing is passed; the tap on the
// mask still leads back to the map.
TEST_F(AdventureAcceptanceTest, ARefusedSettlementToastsAndTheExitStillReturnsToTheMap) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "X"));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::VICTORY);
    ASSERT_TRUE(Wait([&] { return run.settlement->shown() && HasToast("L493"); }));
    ASSERT_TRUE(run.settlement->wrapper1);
    for (const char* name : testing_support::settlement_templates::SectionNames()) {
        eng::Transform* section = run.settlement->wrapper1->gameObject->transform().find(name);
        ASSERT_NE(section, nullptr) << name;
        EXPECT_FALSE(section->owner().active_self()) << name;
    }
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(true);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 lost"}) << "the map tells the module what was passed";
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    ExpectTheExitMap(true);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{"X"});
}

}  // namespace
}  // namespace battle_testing
