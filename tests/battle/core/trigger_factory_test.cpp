// Triggers made from t_battle_trigger: the row's key, the class check before
// anything is made, binding and the callback.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/ActorUtils.h"
#include "framework/ReflectFactory.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/config_db.h"

namespace {

using namespace BattleLogic;

// Keeps what the factory hands over: Bind stores the parameters and OnInit counts initialisations,
// so the test can tell binding from initialising.
class SpyTrigger : public BTrigger {
    ZR_CLASS(SpyTrigger, BTrigger, "Tests.Battle.SpyTrigger")

public:
    // Must equal the key column of the trigger row that is meant to make this class.
    static std::string Command;
    std::string key() const override { return Command; }
    std::vector<std::string> bound;
    int inits = 0;
    void Bind(const std::vector<std::string>& param) override { bound = param; }

protected:
    void OnInit() override { ++inits; }
};
std::string SpyTrigger::Command = "SpyTrigger";
void SpyTrigger::RegisterMembers(eng::rt::ClassBuilder<SpyTrigger>& c) {
    c.static_field("Command", &SpyTrigger::Command);
}

// Made by key too, but no trigger.
class NotATrigger : public eng::rt::Reflected, public IReflectData {
    ZR_CLASS(NotATrigger, eng::rt::Reflected, "Tests.Battle.NotATrigger")

public:
    static std::string Command;
    // Counts constructions, which shows whether the factory refused the class before or after
    // making an object.
    static int made;
    NotATrigger() { ++made; }
    std::string key() const override { return Command; }
};
std::string NotATrigger::Command = "NotATrigger";
int NotATrigger::made = 0;
void NotATrigger::RegisterMembers(eng::rt::ClassBuilder<NotATrigger>& c) {
    c.implements<IReflectData>();
    c.static_field("Command", &NotATrigger::Command);
}

class TriggerFactoryTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::rt::register_class<SpyTrigger>();
        eng::rt::register_class<NotATrigger>();
        // Rebuilt from just these two classes, so the key "Missing" is certain to have no class
        // behind it.
        ReflectFactory::Clear();
        ReflectFactory::Init({&SpyTrigger::StaticClass(), &NotATrigger::StaticClass()});
        // One row per outcome: 1 names a trigger, 2 a class that is no trigger, 3 a key without a
        // class.
        testing_support::OpenConfigDb(
            persistent_root() / "config.sqlite",
            {{"t_battle_trigger", {"id", "key"}, {{"1", "SpyTrigger"}, {"2", "NotATrigger"}, {"3", "Missing"}}}});
        // Reset last, so that objects made during the set-up don't count against the test.
        NotATrigger::made = 0;
    }
};

TEST_F(TriggerFactoryTest, TheRowsKeyMakesATriggerAddedBoundAndCallingBack) {
    Actor actor;
    int fired = 0;
    auto trigger = ActorUtils::CreateTrigger(actor, "1", "30", [&] { ++fired; });
    auto spy = std::dynamic_pointer_cast<SpyTrigger>(trigger);
    ASSERT_NE(spy, nullptr);
    // A parameter string without a separator arrives as a list of one element.
    EXPECT_EQ(spy->bound, (std::vector<std::string>{"30"}));
    EXPECT_EQ(spy->actor(), &actor);
    // The test never initialises the trigger itself; the count can only rise through the actor.
    actor.Instantiate();
    EXPECT_EQ(spy->inits, 1) << "added to the actor, so it initialises with it";
    spy->Trigger();
    EXPECT_EQ(fired, 1);
    actor.Dispose();
}

TEST_F(TriggerFactoryTest, AKeyOfAnotherClassIsAConfigurationErrorAndNothingIsMade) {
    Actor actor;
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it has to
    // name both the table row and the offending key.
    try {
        ActorUtils::CreateTrigger(actor, "2", "", [] {});
        ADD_FAILURE() << "a non-trigger key must be refused";
    } catch (const eng::InvalidCastError& e) {
        EXPECT_NE(e.message().find("t_battle_trigger id:2"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("NotATrigger"), std::string::npos);
    }
    EXPECT_EQ(NotATrigger::made, 0);
    // The refusal must also leave the actor as it was, with no half-added handler.
    EXPECT_TRUE(actor.handlers().empty());
}

TEST_F(TriggerFactoryTest, AMissingRowOrAnUnknownKeyFailsWithoutAddingAnything) {
    Actor actor;
    // Two different lookups fail with the same error type: id 99 has no row, while id 3 has a row
    // whose key matches no registered class.
    EXPECT_THROW(ActorUtils::CreateTrigger(actor, "99", "", [] {}), eng::KeyNotFoundError);
    EXPECT_THROW(ActorUtils::CreateTrigger(actor, "3", "", [] {}), eng::KeyNotFoundError);
    EXPECT_TRUE(actor.handlers().empty());
}

}  // namespace
