// The status manager's road: requests, the commands they become, the apply
// order, the battle-clock ticks, two-phase removal, the bus reactions, the
// shield queue and the mark queries. The handler is a fake that records.
#include <gtest/gtest.h>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "engine/random.h"
#include "tests/battle/status/status_fixture.h"

namespace status_testing {
namespace {

using eng::LogLevel;
using Strings = std::vector<std::string>;

using StatusRoadTest = StatusFixture;

// Ids follow list order after pre-processing, so the companion inserted at index 1 takes id 2 and
// pushes the move to 3. Calling with a completed battle uses up ids 4 to 6 although nothing is
// applied, which is why the next generated id is 7.
TEST_F(StatusRoadTest, TheMainPlayerSendsOneAddPerStatusWithCompanionsAfterTheirParent) {
    fake->preProcess = [](std::vector<StatusPtr>& list) {
        // A companion right after the first status, as pre-processing inserts it.
        list.insert(list.begin() + 1, Attr());
    };
    Mgr().RequestAddStatus({Attr(), Move(AffectMoveType::Knocked, 0)});
    EXPECT_EQ(fake->Applies(), (Strings{"attribute 1 5.00", "attribute 2 5.00", "move 3"}));

    // Each one is a command of its own: a completed battle drops all three.
    field->IsBattleCompleted = true;
    Mgr().RequestAddStatus({Attr(), Move(AffectMoveType::Knocked, 0)});
    EXPECT_EQ(log->count(LogLevel::Info, "提示：战斗结束后还在发送战斗请求，忽略！cmd:AddStatus"), 3);
    EXPECT_EQ(fake->Applies().size(), 3u);
    EXPECT_EQ(ArmyStatusManager::GenerateGID(), 7) << "ids were still given";
}

// The trace marks a status "(kept)" when its item was already in the manager as the handler ran.
// The 5 second status shows it, while the companion made by Attr() is a one-shot and does not. The
// second call runs on another client and must leave the trace at two entries.
TEST_F(StatusRoadTest, BattleFieldSkillStatusesApplyWithoutACommand) {
    fake->preProcess = [](std::vector<StatusPtr>& list) { list.push_back(Attr()); };
    // No command could run now; these need none.
    field->IsBattleCompleted = true;
    Mgr().BattleFieldSkillAddStatus({Attr(5)});
    EXPECT_EQ(fake->Applies(), (Strings{"attribute 1 (kept) 5.00", "attribute 2 5.00"}));
    EXPECT_EQ(log->count(LogLevel::Info, "提示：战斗结束后还在发送战斗请求"), 0);
    MainPlayer(false);
    Mgr().BattleFieldSkillAddStatus({Attr(5)});
    EXPECT_EQ(fake->Applies().size(), 2u) << "the main player's client only";
}

TEST_F(StatusRoadTest, AnotherClientRequestsNothing) {
    MainPlayer(false);
    Mgr().RequestAddStatus(Attr());
    Mgr().RequestAddStatus(std::vector<StatusPtr>{});
    EXPECT_TRUE(fake->trace.empty());
    EXPECT_EQ(ArmyStatusManager::GenerateGID(), 1) << "no id was taken";
}

// Three outcomes in one list: the status that affects nothing is logged and keeps id 0, the quiet
// one takes id 1 without being applied, and the last one takes id 2 and is applied. A bad entry
// therefore neither uses an id nor stops the entries after it.
TEST_F(StatusRoadTest, AFailedCheckIsSkippedAndDontRequestTakesAnIdOnly) {
    auto none = std::make_shared<ArmyStatus>();  // affects nothing
    none->casterData = std::make_shared<NetCasterData>(7);
    auto quiet = Attr();
    quiet->dontRequest = true;
    Mgr().RequestAddStatus({none, quiet, Attr()});
    EXPECT_EQ(log->count(LogLevel::Error, "配置错误：此状态没有任何影响，请检查配置！，效果详情：DEBUG_MSG_NOT_OPEN"), 1);
    EXPECT_EQ(none->globalId, 0);
    EXPECT_EQ(quiet->globalId, 1);
    EXPECT_EQ(fake->Applies(), Strings{"attribute 2 5.00"});
}

// The second status with id 4 is refused before the handler sees it, so the trace stays at one
// apply and the item still points at the first status. Applying id 4 also moves the counter, so
// the next ids are 5 and then 6.
TEST_F(StatusRoadTest, ADuplicateIdIsRefused) {
    auto first = Kept(4);
    Kept(4, Attr(5));
    EXPECT_EQ(log->count(LogLevel::Error, "ERROR! 此状态ID已存在：4"), 1);
    EXPECT_EQ(fake->Applies().size(), 1u);
    EXPECT_EQ(Mgr().GetStatusItemById(4)->status, first);
    // An applied id raises the shared counter.
    EXPECT_EQ(ArmyStatusManager::GenerateGID(), 5);
    ArmyStatusManager::OnSyncGID(2);
    EXPECT_EQ(ArmyStatusManager::GenerateGID(), 6) << "a lower id never lowers it";
}

TEST_F(StatusRoadTest, ARatioStatusAppliesOnlyWhenItsRollPasses) {
    // A roll passes when the draw is strictly below the parameter: 49 against 50 applies, 50
    // against 50 does not. So "0" fails even on the lowest draw, and "100" passes on 99.
    struct Case {
        const char* param;
        int draw;
        bool applied;
    } cases[] = {{"0", 0, false}, {"100", 99, true}, {"50", 49, true}, {"50", 50, false}};
    // Each case gets its own id, so an item kept by an earlier case cannot cause a later one to be
    // refused as a duplicate.
    int gid = 1;
    for (const auto& c : cases) {
        auto s = Attr(5);
        s->attriChangeType = AttributeChangeType::Ratio;
        s->staticParam = c.param;
        // The draw is scripted before Kept, because applying the status is what consumes it.
        eng::Random::script_ints({c.draw});
        fake->trace.clear();
        Kept(gid, s);
        EXPECT_EQ(!fake->trace.empty(), c.applied) << c.param << " " << c.draw;
        EXPECT_EQ(Mgr().GetStatusItemById(gid) != nullptr, c.applied) << "a failed roll keeps no item";
        ++gid;
    }
}

// One status carrying five kinds of effect gives one handler call per kind, in a fixed order. Each
// line says "(kept)", so a handler may look its own item up by id while it applies.
TEST_F(StatusRoadTest, KindsRunInOrderWithTheItemAlreadyKept) {
    auto all = Attr(5);
    all->moveType = AffectMoveType::Knocked;
    all->eventType = AffectEventType::Mark;
    all->behaviourType = AffectBehaviourType::ChongFeng;
    all->buffType = AffectBuffType::DeathBattle;
    Kept(1, all);
    EXPECT_EQ(fake->trace, (Strings{"attribute 1 (kept) 5.00", "move 1 (kept) 5.00", "event 1 (kept) 5.00",
                                    "behaviour 1 (kept) 5.00", "buff 1 (kept) 5.00"}));
    // A one-shot status is applied and never kept.
    fake->trace.clear();
    Kept(2, Attr(0));
    EXPECT_EQ(fake->trace, Strings{"attribute 2 5.00"});
    EXPECT_EQ(Mgr().GetStatusItemById(2), nullptr);
}

TEST_F(StatusRoadTest, ItemsKnowTheirPlaceAndTheirMark) {
    // The clock is set before the statuses are applied, because an item copies the current battle
    // time into both beginTick and lastSecondTick.
    At(700);
    auto s = Attr(5);
    s->skID = 30;
    s->eventType = AffectEventType::Mark;
    Kept(1);
    Kept(2, s);
    Kept(3);
    auto item = Mgr().GetStatusItemById(2);
    // For skill 30 the mark id comes to 30 + 201 + 2000 = 2231.
    EXPECT_EQ(item->markID, 30 + 201 + 2000);
    EXPECT_EQ(item->beginTick, 700);
    EXPECT_EQ(item->lastSecondTick, 700);
    EXPECT_EQ(item->index, 1);
    // Removing the first item shifts the others down, and their stored index must follow: item 2
    // goes from 1 to 0 and item 3 from 2 to 1. An index read before a removal is stale afterwards.
    Mgr().OnSyncRemoveStatus({ArmyStatusItemForRemove(1)}, true);
    EXPECT_EQ(item->index, 0);
    EXPECT_EQ(Mgr().GetStatusItemById(3)->index, 1);
}

// ------------------------------------------------------------ ticks

using StatusTickTest = StatusFixture;

// Durations are in seconds and the clock in milliseconds, so 2.5 started at 10000 ends at 12500.
// The item survives 12499 and goes at exactly 12500, with its attribute restored.
TEST_F(StatusTickTest, ATimedStatusIsListedAtTheFirstTickAtOrAfterItsEnd) {
    At(10000);
    Kept(1, Attr(2.5f));
    for (int ms : {10000, 11000, 12499}) {
        At(ms);
        Mgr().OnUpdate();
    }
    EXPECT_NE(Mgr().GetStatusItemById(1), nullptr);
    // A paused battle clock stands still: however often it ticks, nothing expires.
    At(12400);
    // Expiry depends on the clock's value and not on the number of updates. Fifty updates at an
    // unchanged 12400 would end the status early if each one counted as elapsed time.
    for (int i = 0; i < 50; ++i) Mgr().OnUpdate();
    EXPECT_NE(Mgr().GetStatusItemById(1), nullptr);
    At(12500);
    Mgr().OnUpdate();
    EXPECT_EQ(Mgr().GetStatusItemById(1), nullptr);
    EXPECT_EQ(fake->Restores(), Strings{"restore attribute 1"});
}

// Elapsed time is measured from lastSecondTick and cut to whole seconds. 900 ms gives nothing and
// 1200 gives a count of 1. From 1200 to 3400 is 2200 ms, a count of 2, and the handler is then
// called twice with the same parameter.
TEST_F(StatusTickTest, APerSecondStatusActsAtOnceThenByWholeSeconds) {
    At(0);
    auto s = Attr(10);
    s->isEverySecond = AffectDurationType::EverySecond;
    s->staticAttriChangeDependWho = AttributeChangeDependWho::Caster;
    s->attriChangeDependWho = AttributeChangeDependWho::None;
    Kept(1, s);
    EXPECT_EQ(fake->Applies(), Strings{"attribute 1 (kept) 5.00"});
    fake->trace.clear();
    At(900);
    Mgr().OnUpdate();
    EXPECT_TRUE(fake->trace.empty());
    At(1200);
    Mgr().OnUpdate();
    // The parameter is made with the configured dependency, then applied as an absolute amount.
    EXPECT_EQ(fake->Applies(), Strings{"attribute 1 (kept) tick1:1"});
    // The dependency on the status must read None again after the tick, since the configured one
    // is only needed while the parameter is made.
    EXPECT_EQ(s->attriChangeDependWho, AttributeChangeDependWho::None);
    fake->trace.clear();
    At(3400);
    Mgr().OnUpdate();
    EXPECT_EQ(fake->Applies(), (Strings{"attribute 1 (kept) tick2:1", "attribute 1 (kept) tick2:1"}))
        << "count 2 for 2 200 ms";
    // The mark moves to the current time, 3400, and not to the last whole second at 3200, so the
    // spare 200 ms are not carried into the next count.
    EXPECT_EQ(Mgr().GetStatusItemById(1)->lastSecondTick, 3400);
    At(10000);
    Mgr().OnUpdate();
    EXPECT_EQ(Mgr().GetStatusItemById(1), nullptr);
    EXPECT_TRUE(fake->Restores().empty()) << "a per-second status is never undone";
}

// At 1000 the item qualifies for removal twice, by time and by its mark. Listing it twice would
// make the second entry look for an item already gone and log a warning.
TEST_F(StatusTickTest, AnExpiredAndMarkedItemIsRequestedOnce) {
    At(0);
    Kept(1, Attr(1));
    Mgr().GetStatusItemById(1)->isMarkRemove = true;
    At(1000);
    Mgr().OnUpdate();
    EXPECT_EQ(fake->Restores(), Strings{"restore attribute 1"});
    EXPECT_EQ(log->count(LogLevel::Warning, "ERROR!"), 0) << "one entry in the removal text";
}

TEST_F(StatusTickTest, AnotherClientNeitherTicksNorExpires) {
    At(0);
    auto every = Attr(1);
    every->isEverySecond = AffectDurationType::EverySecond;
    // The status is applied while this is still the main player's client, and the trace is cleared
    // to drop that first effect. By 5000 its one second is long over, yet the item stays.
    Kept(1, every);
    fake->trace.clear();
    MainPlayer(false);
    At(5000);
    Mgr().OnUpdate();
    EXPECT_TRUE(fake->trace.empty());
    EXPECT_NE(Mgr().GetStatusItemById(1), nullptr);
}

// Neither the elapsed second nor the removal mark takes a move out during an update; it has to be
// removed by an explicit call.
TEST_F(StatusTickTest, MovesNeverExpire) {
    At(0);
    Kept(1, Move(AffectMoveType::Knocked, 1));
    Mgr().GetStatusItemById(1)->isMarkRemove = true;
    At(9000);
    Mgr().OnUpdate();
    EXPECT_NE(Mgr().GetStatusItemById(1), nullptr);
}

// ------------------------------------------------------------ removal

using StatusRemovalTest = StatusFixture;

TEST_F(StatusRemovalTest, EveryListedItemIsOutBeforeTheFirstRestore) {
    Kept(1);
    Kept(2);
    Kept(3);
    Kept(4);
    Strings seen;
    // The hook notes which ids can still be found at the moment of each restore. It records its
    // line before the nested removal, so the outer entry comes ahead of the inner one in the list.
    fake->onRestore = [&](ArmyStatusItem& item) {
        std::string line = std::to_string(item.status->globalId) + ":";
        for (int gid : {1, 2, 3, 4}) line += Mgr().GetStatusItemById(gid) ? std::to_string(gid) : "";
        seen.push_back(line);
        // A restore that removes more never meets the items set aside.
        if (item.status->globalId == 1) Mgr().OnSyncRemoveStatus({ArmyStatusItemForRemove(2), ArmyStatusItemForRemove(4)}, false);
    };
    Mgr().OnSyncRemoveStatus({ArmyStatusItemForRemove(1), ArmyStatusItemForRemove(2), ArmyStatusItemForRemove(3)},
                             false);
    // Items 1, 2 and 3 are taken out together, so the first restore finds only 4. The nested call
    // then warns about 2, removes 4 and restores it with nothing left, and after that the outer
    // call goes on with 2 and 3.
    EXPECT_EQ(seen, (Strings{"1:4", "4:", "2:", "3:"}));
    EXPECT_EQ(log->count(LogLevel::Warning, "ERROR! 没有找到此状态：2"), 1);
}

TEST_F(StatusRemovalTest, ForbiddenAndPerSecondRemovalsRestoreNothing) {
    auto every = Attr(5);
    every->isEverySecond = AffectDurationType::EverySecond;
    Kept(1);
    Kept(2, every);
    Kept(3, Move());
    // The predicate spares the move with id 3, and the true flag forbids restoring what is taken
    // out. The forced removal below does restore, so the move is the only entry in the trace.
    Mgr().RemoveStatusByCondition([](const ArmyStatusItem& i) { return i.status->globalId != 3; }, true);
    Mgr().OnSyncRemoveStatus({ArmyStatusItemForRemove(2)}, false);
    EXPECT_TRUE(fake->Restores().empty());
    EXPECT_TRUE(Mgr().GetStatusItemById(1) == nullptr && Mgr().GetStatusItemById(2) == nullptr);
    Mgr().OnSyncForceRemoveAllStatus();
    EXPECT_EQ(fake->Restores(), Strings{"restore move 3"});
    EXPECT_TRUE(Mgr().Items().empty());
}

TEST_F(StatusRemovalTest, TheRemovalTextIsBuiltAndParsed) {
    Kept(12, Move());
    Kept(13, Move());
    Kept(14, Move());
    // When an id is listed twice the first entry wins: 12 is restored once, with "far", and
    // "again" is ignored. Item 14 is left out here and used further down.
    Mgr().RequestRemoveStatus({ArmyStatusItemForRemove(12, "far"), ArmyStatusItemForRemove(13),
                               ArmyStatusItemForRemove(12, "again")});
    EXPECT_EQ(fake->Restores(), (Strings{"restore move 12 far", "restore move 13"}));
    fake->trace.clear();
    Kept(12, Move());
    Kept(13, Move());
    // In the text form, entries are parted by semicolons and the id is parted from its parameter
    // by a comma. An empty parameter is valid. Ids 12 and 13 could be used again because their
    // earlier items are gone.
    Mgr().OnSyncRemoveStatus("12,;13,");
    EXPECT_EQ(fake->Restores(), (Strings{"restore move 12", "restore move 13"}));
    // A parameter holding a separator would split the text: it is dropped, the removal is not.
    fake->trace.clear();
    Mgr().RequestRemoveStatus({ArmyStatusItemForRemove(14, "1;2,3")});
    EXPECT_EQ(fake->Restores(), Strings{"restore move 14"});
    EXPECT_EQ(log->count(LogLevel::Error, "移除参数含有分隔符，已丢弃：1;2,3"), 1);
}

TEST_F(StatusRemovalTest, UnknownIdsWarnAndBadTextIsSkipped) {
    Kept(5);
    Mgr().OnSyncRemoveStatus("99,;x,a;;5,");
    EXPECT_EQ(log->count(LogLevel::Warning, "ERROR! OnSyncRemoveStatus: 此ID状态不存在：99"), 1);
    EXPECT_EQ(log->count(LogLevel::Warning, "ERROR! OnSyncRemoveStatus: 此ID状态不存在：x"), 1);
    // The search text ends before the id, so it matches each of these warnings: the ones for 99
    // and x, and one for the empty entry between the two semicolons. The valid entry 5 at the end
    // is still handled.
    EXPECT_EQ(log->count(LogLevel::Warning, "ERROR! OnSyncRemoveStatus: 此ID状态不存在："), 3);
    EXPECT_EQ(fake->Restores(), Strings{"restore attribute 5"});
    Mgr().OnSyncChangeAttributeById(99, "1");
    EXPECT_EQ(log->count(LogLevel::Error, "ERROR! OnSyncChangeAttributeById: 此状态ID不存在：99"), 1);
    Mgr().RequestRemoveStatus({ArmyStatusItemForRemove(99)});
    EXPECT_EQ(fake->Restores().size(), 1u);
}

TEST_F(StatusRemovalTest, AThrowingRestoreIsLoggedAndTheNextIsHandled) {
    Kept(1);
    Kept(2);
    // The fake records a restore before it throws, so id 1 still appears in the trace. The
    // exception must not reach the caller or keep the second item from being restored.
    fake->throwOnRestore = {1};
    Mgr().OnSyncForceRemoveAllStatus();
    EXPECT_EQ(log->count(LogLevel::Error, "状态移除逻辑处理失败，继续执行下一个。ERROR:boom"), 1);
    EXPECT_EQ(fake->Restores(), (Strings{"restore attribute 1", "restore attribute 2"}));
    EXPECT_TRUE(Mgr().Items().empty());
}

TEST_F(StatusRemovalTest, RemovalByConditionAndByAttribute) {
    for (int gid = 1; gid <= 4; ++gid) Kept(gid);
    auto hp = Attr(5);
    hp->attriType = AttributeType::Hp;
    Kept(5, hp);
    // The last argument limits how many items are removed. Ids 1, 3 and 5 match, but only the
    // first two go, so 5 is still there for the removal by attribute, which leaves 2 and 4.
    Mgr().RemoveStatusByCondition([](const ArmyStatusItem& i) { return i.status->globalId % 2 == 1; }, 2);
    EXPECT_EQ(fake->Restores(), (Strings{"restore attribute 1", "restore attribute 3"}));
    Mgr().OnSyncForceRemoveAttriStatus(AttributeType::Hp);
    EXPECT_EQ(Mgr().GetStatusItemById(5), nullptr);
    EXPECT_EQ(Mgr().Items().size(), 2u);
}

TEST_F(StatusRemovalTest, AStatusEndsWhenItsCasterDiesOnEveryUnit) {
    const int x = 555;  // a caster that is no unit of this battle
    auto untilDead = [&](int caster) {
        auto s = Attr(0, caster);
        // The duration field also carries special end conditions, stored as the enum's value cast
        // to float, so it cannot always be read as a number of seconds.
        s->duration = static_cast<float>(SkDurationType::UntilCasterDead);
        return s;
    };
    Kept(1, untilDead(x));
    Kept(2, untilDead(x), &RedMgr());
    Kept(3, untilDead(8));
    Kept(4, Attr(5, x));
    auto p = BEventParam::ArmyDeadParam();
    p->victimBID = x;
    // One event reaches the managers of both sides, and each searches its own items. Status 3
    // stays because its caster is 8, and status 4 stays because it is timed, although its caster
    // is the one that died.
    BGame::EventSystem().DispatchEvent(BEventID::ArmyDead, p);
    EXPECT_EQ(fake->Restores(), Strings{"restore attribute 1"});
    EXPECT_EQ(redFake->Restores(), Strings{"restore attribute 2"});
    EXPECT_NE(Mgr().GetStatusItemById(3), nullptr);
    EXPECT_NE(Mgr().GetStatusItemById(4), nullptr);
}

TEST_F(StatusRemovalTest, AStatusEndsWhenItsOwnUnitIsDamaged) {
    auto untilHit = [] {
        auto s = Attr();
        s->duration = static_cast<float>(SkDurationType::UntilBeDamaged);
        return s;
    };
    Kept(1, untilHit());
    Kept(2, untilHit(), &RedMgr());
    Kept(3, Attr(5));
    // A corps whose id happens to be the victim's does not react.
    auto corpsFake = std::make_shared<FakeStatusHandler>();
    // The corps gets the text of the hero's battle id as its own id, so comparing ids alone would
    // match it. Its status must stay untouched when the hero is the victim.
    blue.model().SetID(std::to_string(Bid()));
    blue.model().SetStatusManager(ArmyStatusManager::Create(&blue.model(), corpsFake));
    auto corpsStatus = Attr();
    corpsStatus->duration = static_cast<float>(SkDurationType::UntilBeDamaged);
    Kept(4, corpsStatus, blue.model().StatusManager().get());
    auto p = BEventParam::AfterArmyDmgParam();
    p->victimBID = Bid();
    BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, p);
    EXPECT_EQ(fake->Restores(), Strings{"restore attribute 1"});
    EXPECT_NE(RedMgr().GetStatusItemById(2), nullptr);
    EXPECT_NE(Mgr().GetStatusItemById(3), nullptr);
    EXPECT_TRUE(corpsFake->Restores().empty());
}

// A request refused after the battle's end must leave isRequestRemoving false. The item is then
// still open to removal, and the second request goes through.
TEST_F(StatusRemovalTest, ADroppedRemovalCanBeAskedForAgain) {
    Kept(1);
    field->IsBattleCompleted = true;
    Mgr().RequestRemoveStatus({ArmyStatusItemForRemove(1)});
    EXPECT_FALSE(Mgr().GetStatusItemById(1)->isRequestRemoving);
    field->IsBattleCompleted = false;
    Mgr().RequestRemoveStatus({ArmyStatusItemForRemove(1)});
    EXPECT_EQ(Mgr().GetStatusItemById(1), nullptr);
}

TEST_F(StatusRemovalTest, DestroyUndoesNothingAndStopsListening) {
    auto s = Attr(0, 5);
    s->duration = static_cast<float>(SkDurationType::UntilCasterDead);
    Kept(1, s);
    ASSERT_NE(Mgr().GetStatusItemById(1), nullptr);
    auto manager = blue.hero->model()->StatusManager();
    // Destroy empties the items and lets go of the handler without restoring anything. The death
    // event sent afterwards names the caster of the former status and must cause no restore.
    manager->Destroy();
    EXPECT_TRUE(manager->Items().empty());
    EXPECT_EQ(manager->handler(), nullptr);
    auto p = BEventParam::ArmyDeadParam();
    p->victimBID = 5;
    BGame::EventSystem().DispatchEvent(BEventID::ArmyDead, p);
    EXPECT_TRUE(fake->Restores().empty());
}

// ------------------------------------------------------------ shields and marks

using StatusShieldTest = StatusFixture;

TEST_F(StatusShieldTest, ALossIsTakenFromTheOldestShieldsFirst) {
    Kept(1)->attriType = AttributeType::ShieldValue;
    Kept(2)->attriType = AttributeType::ShieldValue;
    auto a = Mgr().GetStatusItemById(1), b = Mgr().GetStatusItemById(2);
    a->restoreParam = "30";
    // The arguments are the status id, the old shield value and the new one. A gain under an id
    // that has an item joins the queue, while losses are reported here with id 0.
    Mgr().ProcessShieldChange(1, 0, 30);
    b->restoreParam = "50";
    Mgr().ProcessShieldChange(2, 30, 80);
    // A one-shot gain has no item: nothing is queued for it.
    Mgr().ProcessShieldChange(77, 80, 90);
    // The loss of 40 first uses up the 30 of shield 1, which is marked for removal, and takes the
    // remaining 10 from shield 2, leaving 40.
    Mgr().ProcessShieldChange(0, 90, 90 - 40);
    EXPECT_TRUE(a->isMarkRemove);
    EXPECT_EQ(a->restoreParam, "0");
    EXPECT_FALSE(b->isMarkRemove);
    EXPECT_EQ(b->restoreParam, "40");
    // This loss is 45 and only 40 is queued, because the gain of 10 under id 77 never joined.
    // Shield 2 drops to 0 and 5 remain.
    Mgr().ProcessShieldChange(0, 50, 5);
    EXPECT_TRUE(b->isMarkRemove);
    EXPECT_EQ(b->restoreParam, "0");
    EXPECT_TRUE(Mgr().ShieldQueue().empty()) << "the 5 left over are charged to nobody";
    // Marked shields leave at the next tick.
    Mgr().OnUpdate();
    EXPECT_TRUE(Mgr().Items().empty());
}

TEST_F(StatusShieldTest, MarkStacksAndTheSharedMarkId) {
    constexpr int S = 40;
    auto mark = [&] {
        auto s = Attr(5);
        s->skID = S;
        s->eventType = AffectEventType::Mark;
        return s;
    };
    EXPECT_TRUE(Mgr().CheckMarkClear(S));
    EXPECT_EQ(Mgr().GetMarkStackCount(S), 0);
    Kept(1, mark());
    Kept(2, mark());
    Mgr().GetStatusItemById(1)->stackCount = 2;
    Mgr().GetStatusItemById(2)->stackCount = 5;
    // The count is the highest stack among the marks of the skill, here 5, and not the sum of 7.
    EXPECT_EQ(Mgr().GetMarkStackCount(S), 5);
    Mgr().OnSyncForceRemoveAllStatus();
    EXPECT_TRUE(Mgr().CheckMarkClear(S));
    // A plain status of skill S + 201 has the same mark id.
    auto other = Attr(5);
    other->skID = S + 201;
    Kept(3, other);
    // The clear check goes by mark id alone, so the plain status counts as present, while the
    // stack count also asks for the mark event and gives 0.
    EXPECT_FALSE(Mgr().CheckMarkClear(S));
    EXPECT_EQ(Mgr().GetMarkStackCount(S), 0) << "it is no mark";
}

// Any matches whichever forced move is present but is false when there is none. Asking for another
// specific kind stays false, and the unit's own UnableMove reflects the imprisoned status.
TEST_F(StatusShieldTest, ForcedMovesAreFoundByKind) {
    EXPECT_FALSE(Mgr().IsInAffectMove(AffectMoveType::Any));
    Kept(1, Move(AffectMoveType::Imprisoned));
    EXPECT_TRUE(Mgr().IsInAffectMove(AffectMoveType::Imprisoned));
    EXPECT_TRUE(Mgr().IsInAffectMove(AffectMoveType::Any));
    EXPECT_FALSE(Mgr().IsInAffectMove(AffectMoveType::Knocked));
    EXPECT_TRUE(blue.hero->model()->UnableMove());
}

}  // namespace
}  // namespace status_testing
