// The command layer: the main-player guard, the executed handlers, the checks
// that drop a command (completion, unknown code, missing units or skills), the
// mirrored positions of the other side and the server time.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/FormationGrid.h"
#include "cards/SkillInfo.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "player/Player.h"
#include "tests/support/battle/fake_status_handler.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;

// Records the synced skill issues as the command layer hands them over.
struct SyncRecordingController : ArmyBaseController {
    struct SyncIssue {
        std::shared_ptr<SkillInfo> skill;
        std::shared_ptr<TargetLists> targets;
        eng::Vec3 casterPos, summonPos;
    };
    // The base class is not called, so a skill issue ends here: no skill is cast, and the test
    // sees just what the command layer handed over.
    void ExcuteSyncIssue(const std::shared_ptr<SkillInfo>& info, const std::shared_ptr<TargetLists>& targets,
                         eng::Vec3 casterPos, eng::Vec3 summonPos) override {
        syncIssues.push_back({info, targets, casterPos, summonPos});
    }
    std::vector<SyncIssue> syncIssues;
};
// The cast is valid only for units made by Unit(), which gives each one a recording controller.
// The reference belongs to that controller and lasts as long as it does.
std::vector<SyncRecordingController::SyncIssue>& Synced(const ArmyRef& unit) {
    return static_cast<SyncRecordingController*>(unit->controller())->syncIssues;
}

// Drives commands through a real BattleNet and reads their effect on the field and the units. A
// Request method goes through its checks and runs on this client as well; OnReceive is called
// directly where a test needs a sender or parameters that a request would not produce. SetUp
// starts no players, so a test calls Players first when its commands depend on who leads.
class BattleNetSyncTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        PlayerModel me;
        me.PlayerID = "p1";
        Player::InitLocalPlayer(me);
        ArmyManager::Clear();
        Modules::Add(BattleModule::Command, std::make_shared<BattleModule>());
        auto host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->DoStart("B1", BattleMode::Adventure, "0", eng::Json::object(), "", false);
        net = BattleNet::Inst();
        hero = Unit(10000101, CardFaction::Army1);
        enemy = Unit(30000101, CardFaction::Army2);
        enemy2 = Unit(30000201, CardFaction::Army2);
        skill = std::make_shared<SkillInfo>();
        skill->skType = SkType::Active;
        skill->ID = 7001;
        skill->Lv = 2;
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Active);
        // The base row was built from a generic passive row, so its id is set to that of the
        // skill.
        base->ID = 7001;
        skill->skBase = base;
        // The skill is put in the model's list before the skill handler is told that loading is
        // finished. Commands name a skill by type and id, here Active and 7001, and it has to be
        // found on the unit.
        hero->model()->Skills.push_back(skill);
        hero->skillHandler()->OnArmyLoadFinish(hero);
    }
    void TearDown() override {
        ArmyManager::Clear();
        BPlayerManager::Inst()->Clear();
        BattleClockFixture::TearDown();
    }

    // The local player p1 on team One; `main` decides whose client leads.
    static void Players(const std::string& main) {
        BPlayerManager::Inst()->Startup(main, {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                                               std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, false)});
    }

    // With registered false the unit exists but is not in ArmyManager. A command that names its
    // bid does not find it, which is how the tests get a unit that is "not alive here".
    static ArmyRef Unit(int bid, CardFaction faction, bool registered = true) {
        auto model = std::make_shared<ArmyBaseModel>();
        model->Bid = bid;
        model->Faction = faction;
        model->CardType = CardType::Hero;
        model->Pcid = "c" + std::to_string(bid);
        auto unit = std::make_shared<ArmyServiceLocator>();
        unit->SetModel(model);
        auto movement = std::make_shared<ZRPathFindMoveCtrl>();
        // This position is what a skill request sends as the caster's, so it shows up again as
        // casterPos {1, 2, 3}.
        movement->position = {1, 2, 3};
        unit->SetMovement(movement);
        unit->set_controller(std::make_shared<SyncRecordingController>());
        unit->set_skillHandler(std::make_shared<SkillHandler>());
        // Called once the model, movement, controller and skill handler are all in place, and
        // before the unit can be found through ArmyManager.
        model->OnArmyLoadFinish(unit);
        if (registered) ArmyManager::Inst().AddArmy(unit);
        return unit;
    }

    std::shared_ptr<TargetLists> Targets() const {
        // The outer list has one entry, which holds both enemies.
        return std::make_shared<TargetLists>(TargetLists{{enemy, enemy2}});
    }
    ArmyStatusManager& Status(const ArmyRef& unit) const { return *unit->model()->StatusManager(); }
    // A corps standing on the local side's cell 1, which the swap request moves to cell 3.
    std::shared_ptr<CorpsServiceLocator> CorpsOnCellOne() const {
        auto corps = std::make_shared<CorpsServiceLocator>();
        corps->model->Bid = 10000100;
        corps->model->SetHero(std::make_shared<HeroServiceLocator>());
        // The corps is placed straight into the grid, without a command. It is not added to
        // ArmyManager, so only the formation knows it.
        field->FormationComp()->LeftGrids().at(1)->Corps = corps;
        return corps;
    }
    // Sends one command of each kind, so that two tests can compare what a main player and another
    // player get through. The retreat is last: it gives the field its result, and the commands
    // before it run while there is none.
    void AllRequests() {
        net->RequestChangeBattleSpeed(2);
        net->RequestSwapCorpsFormation("3", "1");
        net->RequestChangeAttackTarget(*hero->model(), enemy);
        net->RequestIssueSkill(hero->modelRef(), skill, Targets(), {4, 0, 5});
        // Kept until the corps attacks, so its item shows it arrived.
        auto status = ArmyStatus::CreateSetAttriStatus(NetCasterData(1), AttributeType::Weight, 1);
        status->duration = static_cast<float>(SkDurationType::UntilCorpsEnterAttack);
        status->globalId = 9;
        // The first parameter tells where the status goes: 1 for a unit and 2 for a corps. The
        // second is the bid as text.
        net->SendToOtherAndRunLocal(SyncCommand::AddStatus, {1, std::to_string(hero->model()->Bid), status});
        net->RequestRetreat();
    }

    std::shared_ptr<BattleFieldController> field;
    std::shared_ptr<BattleNet> net;
    ArmyRef hero, enemy, enemy2;
    std::shared_ptr<SkillInfo> skill;
};

TEST_F(BattleNetSyncTest, TheSceneScriptsAreTheInstancesWhileTheyLive) {
    EXPECT_EQ(BattleNet::Inst(), net);
    EXPECT_EQ(BattleFieldController::inst(), field);
    // Destroying the object that carries the BattleNet also ends the field controller, so both
    // instances become null although the test still holds shared pointers to them.
    eng::destroy(*net->gameObject);
    Frames(1);
    EXPECT_EQ(BattleNet::Inst(), nullptr);
    EXPECT_EQ(BattleFieldController::inst(), nullptr);
}

TEST_F(BattleNetSyncTest, TheMainPlayersRequestsAllRunAtOnce) {
    Players("p1");
    auto corps = CorpsOnCellOne();
    AllRequests();
    EXPECT_EQ(field->BUIController()->fightSpeed(), 2);
    // The swap moves the corps from cell 1 to cell 3 and leaves cell 1 empty. The grid and the
    // corps's own FormIndex must agree afterwards.
    EXPECT_EQ(field->FormationComp()->LeftGrids().at(3)->Corps, corps);
    EXPECT_EQ(field->FormationComp()->LeftGrids().at(1)->Corps, nullptr);
    EXPECT_EQ(corps->model->FormIndex, 3);
    EXPECT_EQ(hero->model()->AttackTarget, enemy);
    ASSERT_EQ(Synced(hero).size(), 1u);
    const auto& issue = Synced(hero)[0];
    EXPECT_EQ(issue.skill, skill);
    ASSERT_NE(issue.targets, nullptr);
    // The targets went out as one list of two units and come back in the same grouping and order.
    EXPECT_EQ((*issue.targets)[0], (std::vector<ArmyRef>{enemy, enemy2}));
    // The local side's positions arrive as they were sent.
    EXPECT_EQ(issue.casterPos, (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(issue.summonPos, (eng::Vec3{4, 0, 5}));
    ASSERT_EQ(Status(hero).Items().size(), 1u);
    EXPECT_EQ(Status(hero).Items()[0]->status->globalId, 9);
    EXPECT_EQ(field->BResult(), BattleResult::RETREAT);
}

TEST_F(BattleNetSyncTest, ANonMainPlayerOnlyIssuesSkillsAndStatuses) {
    // p2 leads, while the local player is still p1. The guard stops the speed, swap, target and
    // retreat requests; the skill and the status pass it, so each of those leaves exactly one
    // entry.
    Players("p2");
    ASSERT_FALSE(BPlayerManager::Inst()->IsMainPlayer());
    auto corps = CorpsOnCellOne();
    AllRequests();
    EXPECT_EQ(field->BUIController()->fightSpeed(), 1);
    EXPECT_EQ(field->FormationComp()->LeftGrids().at(1)->Corps, corps) << "no swap ran";
    EXPECT_EQ(hero->model()->AttackTarget, nullptr);
    EXPECT_EQ(field->BResult(), BattleResult::NONE);
    EXPECT_EQ(Synced(hero).size(), 1u);
    EXPECT_EQ(Status(hero).Items().size(), 1u);
}

TEST_F(BattleNetSyncTest, TargetChanges) {
    Players("p1");
    // The present target is not issued again: had it run, this unregistered
    // target would have been looked up and dropped to none.
    auto stray = Unit(30000301, CardFaction::Army2, false);
    // The target is set on the model directly, because a command could not find the unregistered
    // unit.
    hero->model()->ExecuteSyncChangeAtkTarget(stray);
    net->RequestChangeAttackTarget(*hero->model(), stray);
    EXPECT_EQ(hero->model()->AttackTarget, stray);
    // No target travels as the empty text and clears it.
    net->RequestChangeAttackTarget(*hero->model(), nullptr);
    EXPECT_EQ(hero->model()->AttackTarget, nullptr);
    // A target that is not alive here becomes none.
    hero->model()->ExecuteSyncChangeAtkTarget(enemy);
    // 30000301 is the bid of the unregistered unit. The hero has a valid target beforehand, so a
    // null one shows that the command ran and cleared it instead of being ignored. The unit
    // travels as a number and its target as text.
    net->OnReceive("p1", BattleTeam::One, SyncCommand::ChangeAtkTarget, SyncType::SendToOtherAndRunLocal,
                   {hero->model()->Bid, std::string("30000301")}, true);
    EXPECT_EQ(hero->model()->AttackTarget, nullptr);
    // A unit that is not alive here is warned about and left alone.
    stray->model()->ExecuteSyncChangeAtkTarget(enemy);
    // Here the roles are turned round: the unregistered unit is the one to change, and the target
    // is a registered enemy. Since the unit is not found, its target stays as it was.
    net->OnReceive("p1", BattleTeam::One, SyncCommand::ChangeAtkTarget, SyncType::SendToOtherAndRunLocal,
                   {30000301, std::string("30000101")}, true);
    EXPECT_EQ(stray->model()->AttackTarget, enemy);
    EXPECT_EQ(log->count(eng::LogLevel::Warning,
                         "同步改变目标列表失败！未查到被同步的目标，可能目标已死亡，bid：30000301"),
              1);
}

TEST_F(BattleNetSyncTest, SkillIssuesThatAreDropped) {
    Players("p1");
    // The three flags in the message stand for the caster, the skill and the targets being
    // present. Null targets alone give True, True, False; a missing caster and skill give False,
    // False, True.
    net->RequestIssueSkill(hero->modelRef(), skill, nullptr, {});
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "ERROR! 参数校验失败：True, True, False"), 1);
    net->RequestIssueSkill(nullptr, nullptr, Targets(), {});
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "ERROR! 参数校验失败：False, False, True"), 1);

    // Delivers the command directly, because a request is made from a unit and a skill at hand and
    // could not name unknown ones. The positions travel as "x;y;z" text.
    const auto issue = [&](int bid, int skillId) {
        net->OnReceive("p1", BattleTeam::One, SyncCommand::IssueSkill, SyncType::SendToOtherAndRunLocal,
                       {bid, static_cast<int>(SkType::Active), skillId, 1, Targets(), std::string("0;0;0"),
                        std::string("0;0;0")},
                       true);
    };
    // An unknown caster is only a warning, as the unit may have died while the command was on its
    // way.
    issue(10000999, 7001);
    EXPECT_EQ(log->count(eng::LogLevel::Warning,
                         "【可能是因为施法者已经死亡】技能同步失败！收到技能同步消息，但是本机的施法者卡牌为null，bid：10000999"),
              1);
    // The caster is found this time but has no skill 7002, which counts as an error. Neither case
    // reaches the controller.
    issue(hero->model()->Bid, 7002);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "同步施法错误！未在单位身上找到目标技能！单位ID:10000101:技能ID:7002"), 1);
    EXPECT_TRUE(Synced(hero).empty());
}

TEST_F(BattleNetSyncTest, TheOtherSidesPositionsAreMirrored) {
    Players("p1");
    // The sender is on team Two and the local player on team One, so x and z change sign and y
    // stays: "10;2;-30" becomes {-10, 2, 30} and "-4;1;5" becomes {4, 1, -5}.
    net->OnReceive("p2", BattleTeam::Two, SyncCommand::IssueSkill, SyncType::SendToOtherAndRunLocal,
                   {hero->model()->Bid, static_cast<int>(SkType::Active), 7001, 2, std::any(std::string("x")),
                    std::string("10;2;-30"), std::string("-4;1;5")},
                   false);
    ASSERT_EQ(Synced(hero).size(), 1u);
    const auto& issue = Synced(hero)[0];
    EXPECT_EQ(issue.casterPos, (eng::Vec3{-10, 2, 30}));
    EXPECT_EQ(issue.summonPos, (eng::Vec3{4, 1, -5}));
    EXPECT_EQ(issue.targets, nullptr) << "a parameter that is not a target list gives none";
    // For the local player's own team the position comes back unchanged.
    EXPECT_EQ(BattleNet::TransformVector3ByTeam({1, 2, 3}, BattleTeam::One), (eng::Vec3{1, 2, 3}));
}

TEST_F(BattleNetSyncTest, NothingRunsOnceTheBattleIsCompleted) {
    Players("p1");
    // Completion is checked at both ends: the request is dropped with an info line before it is
    // sent, and a command that arrives is dropped with a warning. The local player leads here, so
    // the main-player guard is not what stops them.
    field->IsBattleCompleted = true;
    net->RequestIssueSkill(hero->modelRef(), skill, Targets(), {});
    EXPECT_EQ(log->count(eng::LogLevel::Info, "提示：战斗结束后还在发送战斗请求，忽略！cmd:IssueSkill"), 1);
    net->OnReceive("p2", BattleTeam::Two, SyncCommand::Retreat, SyncType::SendToOtherAndRunLocal, {}, false);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "提示：战斗结束后还收到战斗请求，忽略！cmd:Retreat"), 1);
    EXPECT_TRUE(Synced(hero).empty());
    EXPECT_EQ(field->BResult(), BattleResult::NONE);
}

TEST_F(BattleNetSyncTest, StatusCommandsReachTheManagerOfTheUnitOrCorps) {
    Players("p1");
    auto corps = std::make_shared<CorpsServiceLocator>();
    corps->model->Bid = 10000100;
    corps->model->InitStatusManager(StatusModelType::Corps, "10000100");
    ArmyManager::Inst().AddCorp(corps);
    // The fake handlers are installed before any status is added, so they see everything the
    // managers do.
    auto corpsStatuses = testing_support::FakeStatusHandler::Install(*corps->model);
    auto heroStatuses = testing_support::FakeStatusHandler::Install(*hero->model());
    auto lasting = [](int gid) {
        auto s = ArmyStatus::CreateSetAttriStatus(NetCasterData(1), AttributeType::Weight, 1);
        s->duration = 5;
        s->globalId = gid;
        return s;
    };
    // Both statuses are added straight to their managers, without a command. The hero's trace is
    // cleared afterwards, so it holds only what the commands cause.
    corps->model->StatusManager()->OnSyncAddStatus(lasting(8));
    Status(hero).OnSyncAddStatus(lasting(9));
    heroStatuses->trace.clear();
    const auto send = [&](SyncCommand cmd, NetParams params) { net->SendToOtherAndRunLocal(cmd, params); };
    // The ids travel as text with a comma after each one, so "8," is a list with one id. Type 2
    // sends it to the corps, and the hero is not touched.
    send(SyncCommand::RemoveStatus, {2, std::string("10000100"), std::string("8,")});
    // Names status 9 of the hero with "3" and "4"; the trace then shows the attribute change three
    // times, each with the value 4.
    send(SyncCommand::ChangeAttributeByStatus, {1, std::string("10000101"), std::string("9"), std::string("3"),
                                                std::string("4")});
    // The pointer is null but keeps its type, so the handler can read the parameter and reaches
    // its own null check, which warns.
    send(SyncCommand::AddStatus, {1, std::string("10000101"), std::shared_ptr<ArmyStatus>()});
    // Nobody has this bid: nothing to reach, nothing thrown.
    send(SyncCommand::RemoveStatus, {1, std::string("999"), std::string("9,")});
    EXPECT_EQ(corpsStatuses->Restores(), std::vector<std::string>{"restore attribute 8"});
    EXPECT_EQ(heroStatuses->trace, (std::vector<std::string>{"attribute 9 (kept) 4", "attribute 9 (kept) 4",
                                                             "attribute 9 (kept) 4"}));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "ERROR! status == null!"), 1);
    // Status 9 is still there: the removal of "9," was addressed to bid 999 and must not fall on
    // another unit with the same status id.
    EXPECT_NE(Status(hero).GetStatusItemById(9), nullptr);
    // The battle log is off in this application: no state log lines.
    EXPECT_EQ(log->count(eng::LogLevel::Info, "添加状态："), 0);
}

TEST_F(BattleNetSyncTest, AnUndefinedCodeAndAFailingHandlerAreLogged) {
    Players("p1");
    // The scene's missing furniture was reported while the field was made.
    const int before = log->count(eng::LogLevel::Error);
    // The cast makes a code that has no handler. It is logged with its number, and the caller gets
    // no exception.
    net->SendToOtherAndRunLocal(static_cast<SyncCommand>(99), {});
    EXPECT_EQ(log->count(eng::LogLevel::Error, "没有定义此战斗命令同步码：99"), 1);
    // A malformed parameter throws inside the handler; the requester never sees it.
    net->SendToOtherAndRunLocal(SyncCommand::ChangeBattleSpeed, {std::string("fast")});
    EXPECT_EQ(field->BUIController()->fightSpeed(), 1);
    // One error for the undefined code and one for the failed handler. They are counted from the
    // earlier number, because making the field has already logged some.
    EXPECT_EQ(log->count(eng::LogLevel::Error), before + 2);
}

TEST_F(BattleNetSyncTest, ServerTimeIsTheLocalCounterOnceInitialised) {
    // Reading the time before InitServerTime is allowed: it gives 0 and logs an error.
    EXPECT_EQ(net->ServerTime(), 0);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "ERROR！还未初始化服务器时间，请检查代码调用！"), 1);
    Frames(2);
    EXPECT_EQ(net->ServerTime(), 0) << "frames do not start it";
    // The value passed in starts the clock but is not what ServerTime returns afterwards.
    net->InitServerTime(1700000000000);
    Frames(1);
    // No ping ever measures an offset: the bases stay -1 and cancel out.
    const int64_t after = ZRUtils::Tick();
    // The server time has to lie within the last 1000 of the local tick. The value given to
    // InitServerTime is far above that, so the last check shows that it is not added in.
    EXPECT_LE(net->ServerTime(), after);
    EXPECT_GE(net->ServerTime(), after - 1000);
    EXPECT_LT(net->ServerTime(), 1700000000000);
}

}  // namespace
