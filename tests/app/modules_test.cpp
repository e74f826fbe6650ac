// The game-module registry: creation by key in table order, the fan-outs, the
// accessors and the modules' 30 Hz tick.
#include <map>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "cards/CardModule.h"
#include "data/CommonModule.h"
#include "engine/runtime.h"
#include "flow/ConditionModule.h"
#include "framework/Modules.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/arena/ArenaModule.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/modules/DomainModule.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/BuffModule.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/support/client_factory.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TilemapModule.h"

namespace {

// Checks that the module registry creates its objects under their keys in this table's order, and
// that load, enter, exit and tick calls reach them as they should. One test uses the client's real
// classes; the others fill the factory with spies that write each call to shared lists. The
// factory must be filled before Modules::Init, which creates the objects, and the fan-outs come
// after that. The lists and the failure switch are globals, so the fixture clears them before each
// test.
const std::vector<std::string> kTable{"ArenaModule",    "EndlessCaveModule", "BattleModule",       "BuffModule",
                                      "MissionModule",  "BuildingModule",    "CommonModule",       "DomainModule",
                                      "MuseumModule",   "PlayerModule",      "CardModule",         "ConditionModule",
                                      "ResourceModule", "TilemapModule",     "MiracleBuildingModule"};

struct Call {
    std::string what;  // "load", "enter", "exit"
    std::string key;
    // Used for identity alone, to tell whether two calls reached the same object; it does not keep
    // the module alive.
    const ModuleBase* module;
};
std::vector<Call> calls;
// The time steps received, by module key. Reading a missing key with [] adds an empty entry, so
// the emptiness check below follows a clear with no lookup between.
std::map<std::string, std::vector<float>> ticks;
// Holds the call and the key joined by a colon; while it is empty no spy throws.
std::string failOn;  // "load:BuffModule" makes that call throw

// Stands in for a module class under its key: records every call instead of
// doing the module's own work.
template <class Base>
class Spy : public Base {
    // The spy derives from the real module, so the typed accessors still accept it, but it has a
    // class name of its own.
    ZR_CLASS(Spy, Base, std::string("Tests.Spy.") + Base::Command)

public:
    void OnLoad() override { Record("load"); }
    void OnEnter() override { Record("enter"); }
    void OnExit() override { Record("exit"); }
    void OnUpdate(float dt) override {
        // Throws before noting the time step, so a failed tick is not counted.
        if (failOn == std::string("tick:") + Base::Command) throw eng::InvalidOperationError("tick failed");
        ticks[Base::Command].push_back(dt);
    }

private:
    void Record(const std::string& what) {
        // The call is noted before the throw, so the failing module is itself the last entry of a
        // broken-off fan-out.
        calls.push_back({what, Base::Command, this});
        if (failOn == what + ":" + Base::Command) throw eng::InvalidOperationError(what + " failed");
    }
};
template <class Base>
void Spy<Base>::RegisterMembers(eng::rt::ClassBuilder<Spy<Base>>& c) {
    // Publishes the base module's Command as the spy's own, which puts the spy under the real
    // module's key.
    c.static_field("Command", &Base::Command);
}

// Registers the spies from left to right, then returns their class records in the same order, so
// the caller's type list sets the order the factory sees.
template <class... M>
std::vector<const eng::rt::TypeInfo*> SpyTypes() {
    (eng::rt::register_class<Spy<M>>(), ...);
    return {&Spy<M>::StaticClass()...};
}

class ModulesTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        calls.clear();
        ticks.clear();
        failOn.clear();
    }
    // The types are listed in the order of kTable, which the fan-out tests compare against.
    void InitSpies() {
        ReflectFactory::Init(SpyTypes<ArenaModule, EndlessCaveModule, BattleModule, BuffModule, MissionModule,
                                      BuildingModule, CommonModule, DomainModule, MuseumModule, PlayerModule,
                                      CardModule, ConditionModule, ResourceModule, TilemapModule,
                                      MiracleBuildingModule>());
        Modules::Init();
    }
    // Keeps call order and repeats, so two fan-outs of one kind give the table twice.
    static std::vector<std::string> Keys(const std::string& what) {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c.key);
        return out;
    }
    static std::vector<const ModuleBase*> Objects(const std::string& what) {
        std::vector<const ModuleBase*> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c.module);
        return out;
    }
};

TEST_F(ModulesTest, TheClientsClassesAreListedAndCreatedInTableOrder) {
    testing_support::FillFactoryWithClientClasses();
    // The filter accepts any key, so an additional module class in the client's list would fail
    // here until the table names it.
    EXPECT_EQ(ReflectFactory::GetSubClassKeys(ModuleBase::StaticClass(), [](const std::string&) { return true; }),
              kTable);
    // Asked before Init: the keys are known while no module object exists yet.
    EXPECT_EQ(Modules::Keys(), kTable);
    Modules::Init();
    for (const std::string& key : kTable) {
        SCOPED_TRACE(key);
        auto module = Modules::Get(key);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->key(), key);
        EXPECT_EQ(module->GetClass().full_name, key);
    }
    // Each accessor must return the very object stored under its key, not merely one of the right
    // class.
    EXPECT_EQ(Modules::ArenaModule(), Modules::Get("ArenaModule"));
    EXPECT_EQ(Modules::EndlessCaveModule(), Modules::Get("EndlessCaveModule"));
    EXPECT_EQ(Modules::BattleModule(), Modules::Get("BattleModule"));
    EXPECT_EQ(Modules::BuffModule(), Modules::Get("BuffModule"));
    EXPECT_EQ(Modules::MissionModule(), Modules::Get("MissionModule"));
    EXPECT_EQ(Modules::BuildingModule(), Modules::Get("BuildingModule"));
    EXPECT_EQ(Modules::CommonModule(), Modules::Get("CommonModule"));
    EXPECT_EQ(Modules::DomainModule(), Modules::Get("DomainModule"));
    EXPECT_EQ(Modules::MuseumModule(), Modules::Get("MuseumModule"));
    EXPECT_EQ(Modules::PlayerModule(), Modules::Get("PlayerModule"));
    EXPECT_EQ(Modules::CardModule(), Modules::Get("CardModule"));
    EXPECT_EQ(Modules::ConditionModule(), Modules::Get("ConditionModule"));
    EXPECT_EQ(Modules::ResourceModule(), Modules::Get("ResourceModule"));
    EXPECT_EQ(Modules::TilemapModule(), Modules::Get("TilemapModule"));
    EXPECT_EQ(Modules::MiracleBuildingModule(), Modules::Get("MiracleBuildingModule"));

    // A second pass through start-up keeps the registry and its objects.
    auto arena = Modules::ArenaModule();
    // CreateModule refuses a key that is present, so a second Init that created the modules afresh
    // would throw.
    EXPECT_NO_THROW(Modules::Init());
    EXPECT_EQ(Modules::ArenaModule(), arena);
}

TEST_F(ModulesTest, FanOutsFollowTheTableAndALoginReachesTheSameObjects) {
    InitSpies();
    Modules::UpdateConfig();
    Modules::UpdateConfig();  // a language switch reads everything again
    std::vector<std::string> twice = kTable;
    twice.insert(twice.end(), kTable.begin(), kTable.end());
    EXPECT_EQ(Keys("load"), twice);

    Modules::EnterGame();
    Modules::ExitGame();
    Modules::EnterGame();
    EXPECT_EQ(Keys("exit"), kTable);
    const auto entered = Objects("enter");
    // Two logins over 15 modules make 30 entries. The size is asserted first because the halves
    // are cut at position 15; both halves must equal the objects of the single exit, so the second
    // login created nothing new.
    ASSERT_EQ(entered.size(), 30u);
    EXPECT_EQ(std::vector<const ModuleBase*>(entered.begin(), entered.begin() + 15), Objects("exit"));
    EXPECT_EQ(std::vector<const ModuleBase*>(entered.begin() + 15, entered.end()), Objects("exit"));
    EXPECT_EQ(Objects("exit").front(), Modules::ArenaModule().get());
}

TEST_F(ModulesTest, TheTickRunsAbout30TimesASecondOnlyInSession) {
    InitSpies();
    eng::App::set_target_frame_rate(60);
    Modules::EnterGame();
    // At 60 frames a second a tick falls on every second frame: 60 frames after the arming one
    // give about 30 ticks. One tick either way is allowed for rounding.
    step(61, 1.0f / 60);  // one arming frame, then one second
    for (const char* key : {"BuildingModule", "MiracleBuildingModule"}) {
        SCOPED_TRACE(key);
        ASSERT_GE(ticks[key].size(), 29u);
        EXPECT_LE(ticks[key].size(), 31u);
        // The step handed to a module is the time since its last tick, about 1/30 s, not the
        // frame's 1/60 s.
        for (float dt : ticks[key]) EXPECT_NEAR(dt, 1.0f / 30, 1e-3);
    }
    Modules::ExitGame();
    ticks.clear();
    // In session these 30 frames would bring about 15 ticks.
    step(30, 1.0f / 60);
    EXPECT_TRUE(ticks.empty());
    Modules::EnterGame();
    step(4, 1.0f / 60);
    // Four frames at two frames per tick.
    EXPECT_EQ(ticks["BuildingModule"].size(), 2u);

    // One module's failing tick is logged; the others still tick.
    failOn = "tick:BuildingModule";
    ticks.clear();
    step(2, 1.0f / 60);
    EXPECT_EQ(ticks["MiracleBuildingModule"].size(), 1u);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "tick failed"));
}

TEST_F(ModulesTest, AFailureEndsTheFanOutAndReachesTheCaller) {
    InitSpies();
    // The first four keys: ArenaModule, EndlessCaveModule, BattleModule and the failing
    // BuffModule.
    const std::vector<std::string> upToBuff(kTable.begin(), kTable.begin() + 4);
    const std::vector<std::pair<std::string, void (*)()>> fanOuts{
        {"load", &Modules::UpdateConfig}, {"enter", &Modules::EnterGame}, {"exit", &Modules::ExitGame}};
    for (const auto& [what, fanOut] : fanOuts) {
        SCOPED_TRACE(what);
        // Drops the previous pass's calls. The exit pass follows an enter that broke off at the
        // fourth module, and still starts from the top of the table.
        calls.clear();
        failOn = what + ":BuffModule";
        EXPECT_THROW(fanOut(), eng::InvalidOperationError);
        EXPECT_EQ(Keys(what), upToBuff);
    }
}

TEST_F(ModulesTest, LookupsFailLoudly) {
    // Before Init no accessor answers.
    EXPECT_THROW(Modules::CardModule(), eng::KeyNotFoundError);
    InitSpies();
    EXPECT_THROW(Modules::CreateModule("NoSuchModule"), eng::KeyNotFoundError);
    try {
        // Caught by hand instead of with EXPECT_THROW because the message, which names the key, is
        // checked as well.
        Modules::CreateModule("CardModule");
        ADD_FAILURE() << "a key already present was accepted";
    } catch (const eng::ArgumentError& e) {
        EXPECT_EQ(e.message(), "An item with the same key has already been added. Key: CardModule");
    }
    // An entry of another class answers its accessor with none.
    Modules::Clear();
    // Clear has freed the key, so a battle spy can be stored as ArenaModule. The typed accessor
    // then gives null while Get still returns the object; a key that is missing altogether throws
    // instead.
    Modules::Add("ArenaModule", std::make_shared<Spy<BattleModule>>());
    EXPECT_EQ(Modules::ArenaModule(), nullptr);
    EXPECT_NE(Modules::Get("ArenaModule"), nullptr);
}

}  // namespace
