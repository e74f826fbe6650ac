// The overview's domain slot against a local game server: the drops due from
// the idle time on the server clock, one more every ten production cycles,
// the looks of each state, the click, and a change re-binding the slot.
#include "flow/DomainViews.h"
#include "modes/adventure/AdventureResBuildingDialog.h"
#include "modes/domain/DomainItem.h"
#include "tests/modes/domain/domain_fixture.h"
#include "tests/support/domain_templates.h"
#include "tests/support/res_building_templates.h"
#include "tests/support/server_clock.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIImage.h"

namespace {

using namespace domain_testing;
namespace looks = testing_support::domain_templates;
namespace tpl = testing_support::award_templates;

// SetUp stores the slot's template under this path and Slot() creates from it, so the two must
// keep using the same string.
constexpr const char* kDomainItemSlotPath = "BuildOut/ScenePrefabs/Domain/DomainItem.prefab";
// Start of the idle period in every session here. Working() sets the server clock to this plus the
// elapsed seconds, so the drops depend on the difference alone.
constexpr int64_t kDomainItemStart = 100000;

class DomainItemTest : public DomainModuleTest {
protected:
    // The base SetUp runs first because the templates go into its store, and they must be there
    // before a test creates a slot. The language lookup answers "L" plus the key, which is why a
    // toast is later looked for as "L464".
    void SetUp() override {
        DomainModuleTest::SetUp();
        testing_support::WriteResBuildingTemplates(store);
        looks::WriteDomainOverlay(store);
        tpl::WriteTemplate(store, kDomainItemSlotPath, looks::DomainSlot());
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string { return "L" + key; });
        holder = eng::SceneObject::create("slots");
        holder->transform().set_parent(UIRootCtrl::DefaultPanel(), false);
        // Siblings for the slot to take its place among.
        for (int i = 0; i < 14; ++i) eng::SceneObject::create("other" + std::to_string(i))->transform().set_parent(&holder->transform(), false);
    }
    // Slots go first, then their parent, then one frame, all before the base takes its environment
    // down. A slot that a test has already destroyed is still in the list, and the IsNone check
    // keeps it from being destroyed twice.
    void TearDown() override {
        for (auto& s : slots)
            if (s && !IsNone(s)) eng::destroy_now(*s->gameObject);
        if (holder) eng::destroy_now(*holder);
        frame(0.0f);
        DomainModuleTest::TearDown();
    }
    // Creates a slot through the same call for every test, passing the type and a fixed position
    // that the tests read back. The slot is also kept in the list so that TearDown can destroy it.
    std::shared_ptr<DomainItem> Slot(int type) {
        auto slot = UIUtils::CreateUIElementWithParams<DomainItem>(&holder->transform(), kDomainItemSlotPath, {type, eng::Vec3{1, 2, 3}});
        slots.push_back(slot);
        return slot;
    }
    // A session whose idle period began `elapsed` seconds before the server's now.
    void Working(int type, int64_t elapsed, int interval = 60) {
        // A failed ASSERT here leaves only this helper, not the test that called it; the test goes
        // on and then fails on its own expectations.
        ASSERT_TRUE(testing_support::set_server_clock(peer, kDomainItemStart + elapsed));
        eng::Json record = Record(type, 1, "pcA");
        record["interval"] = interval;
        Session(eng::Json::array({record}), eng::Json{{"start_time", kDomainItemStart}});
    }
    // Counts the images that are really switched on, apart from the slot's index. The two can
    // differ: the index may reach 5 while four images show.
    static int Shown(const DomainItem& slot) {
        int n = 0;
        for (const auto& image : slot.images)
            if (image && image->gameObject && image->gameObject->active_self()) ++n;
        return n;
    }
    static bool On(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    // Whole seconds of frames.
    void Seconds(int seconds) { advance(seconds * 4, 0.25f); }

    eng::Ref<eng::SceneObject> holder;
    std::vector<std::shared_ptr<DomainItem>> slots;
};

TEST_F(DomainItemTest, TheDropsDueFollowTheIdleTimeOnTheServerClock) {
    struct Case {
        int64_t elapsed;
        int drops;
    };
    // With a 60 s cycle, ten cycles make 600 s a drop: 599 s gives 0, 1800 s gives 3 and 2999 s
    // gives 4. 3000 s would be a fifth and stays at 4, and a clock 50 s before the start gives 0.
    for (const Case& c : {Case{599, 0}, Case{600, 1}, Case{1800, 3}, Case{2999, 4}, Case{3000, 4}, Case{-50, 0}}) {
        SCOPED_TRACE(c.elapsed);
        Working(1, c.elapsed);
        auto slot = Slot(1);
        ASSERT_TRUE(slot && slot->wrapper);
        EXPECT_EQ(slot->state, DomainState::Work);
        EXPECT_EQ(Shown(*slot), c.drops);
        EXPECT_EQ(slot->index, c.drops);
        // Read before any frame has run. Once a step is waiting, the flag reads false, as the
        // tests below check after a second of frames.
        EXPECT_TRUE(slot->completed0);
        ASSERT_TRUE(slot->images[0]);
        EXPECT_EQ(slot->images[0]->url(), "CommonAtlas/drop");
        EXPECT_EQ(slot->position, (eng::Vec3{1, 2, 3}));
        EXPECT_EQ(slot->wrapper->GO_drops->transform().local_position(), slot->wrapper->GO_building->transform().local_position());
    }
}

TEST_F(DomainItemTest, OneMoreDropShowsEveryTenCyclesUpToFour) {
    struct Case {
        int type;
        int interval;  // the level row's: 60 for type 1, 0 for type 2
    };
    // Working() writes interval 60 into both records while the level rows say 60 and 0. Equal
    // results for both types therefore show that the timing comes from the record and not from the
    // row.
    for (const Case& c : {Case{1, 60}, Case{2, 0}}) {
        SCOPED_TRACE(c.type);
        Working(c.type, 1800);
        auto slot = Slot(c.type);
        ASSERT_TRUE(slot);
        ASSERT_EQ(Shown(*slot), 3);
        // One second more than the 600 s of a period, so the wait is over whatever frame it began
        // in.
        Seconds(601);
        EXPECT_EQ(Shown(*slot), 4) << "600 s after the bind";
        EXPECT_EQ(slot->index, 4);
        // Two more periods fit into 1300 s, so a step still running would have raised the index to
        // 6.
        Seconds(1300);
        EXPECT_EQ(slot->index, 4) << "no step runs once four show";
        EXPECT_FALSE(slot->completed0);
    }
}

TEST_F(DomainItemTest, ADomainAtFourDropsRunsNoStep) {
    Working(1, 3000);
    auto slot = Slot(1);
    ASSERT_TRUE(slot);
    Seconds(1);
    EXPECT_EQ(slot->index, 4);
    EXPECT_FALSE(slot->completed0) << "the step stopped before waiting";
    Seconds(1300);
    EXPECT_EQ(slot->index, 4);
    EXPECT_EQ(Shown(*slot), 4);
}

TEST_F(DomainItemTest, TheLooksOfEachStateAndTheSlotsPlace) {
    struct Case {
        int type;
        const char* heroes;  // none: not owned
        bool tip, ruins, building;
        DomainState state;
    };
    const Case cases[] = {{3, nullptr, true, true, false, DomainState::Ruins},
                          {12, nullptr, false, false, false, DomainState::Ruins},
                          {1, "", false, false, true, DomainState::Idle},
                          {1, "pcA", false, false, true, DomainState::Work}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        eng::Json list = eng::Json::array();
        // A null pointer leaves the list empty, so the domain is not owned; an empty string makes
        // an owned record without heroes. The two must stay apart, since one gives Ruins and the
        // other Idle.
        if (c.heroes) list.push_back(Record(c.type, 1, c.heroes));
        Session(list, eng::Json{{"start_time", kDomainItemStart}});
        auto slot = Slot(c.type);
        ASSERT_TRUE(slot && slot->wrapper);
        EXPECT_EQ(slot->state, c.state);
        EXPECT_EQ(On(slot->wrapper->Tip), c.tip);
        EXPECT_EQ(On(slot->wrapper->GO_ruins), c.ruins);
        EXPECT_EQ(On(slot->wrapper->GO_building), c.building);
        EXPECT_EQ(eng::LayoutRect::of(*slot->wrapper->Tip)->anchored_position(), (eng::Vec2{0, 40})) << "half the bg's height";
        // The slot moves to the place of its type, type 12 to index 11, which works only because
        // the holder has enough other children.
        EXPECT_EQ(slot->gameObject->transform().sibling_index(), c.type - 1);
        ASSERT_TRUE(slot->item && slot->ui);
        EXPECT_EQ(slot->item->type, c.type);
        EXPECT_EQ(slot->ui->type, c.type);
        EXPECT_TRUE(slot->ui->showPrgress);
        EXPECT_FALSE(slot->ui->playFly);
        EXPECT_EQ(Shown(*slot), 0);
    }
}

TEST_F(DomainItemTest, AClickOnRuinsToastsAndOnAnOwnedDomainOpensItsBuildingDialog) {
    // Type 12 shows no ruins picture when it is not owned, yet its click must toast just as type
    // 3's does.
    for (int type : {3, 12}) {
        Session(eng::Json::array(), eng::Json{{"start_time", kDomainItemStart}});
        auto slot = Slot(type);
        log->clear();
        slot->wrapper->Btn_selected->on_click.invoke();
        frame(0.0f);
        EXPECT_TRUE(Toasted("L464")) << type;
        EXPECT_FALSE(Dialogs::AdventureResBuildingDialog()->shown());
    }
    peer.reply("main.logic_res.on_getPlayerRes",
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"dynamic_data", {{"5", {{"1", {{"r_num", 10}}}}}}}, {"static_data", {{"5", {{"1", Static(1)}}}}}}));
    Session(eng::Json::array({Record(1, 1, "")}), eng::Json{{"start_time", kDomainItemStart}});
    auto slot = Slot(1);
    slot->wrapper->Btn_selected->on_click.invoke();
    frame(0.0f);
    auto dialog = Dialogs::AdventureResBuildingDialog();
    EXPECT_TRUE(dialog->shown());
    Settle();
    advance(12, 0.05f);
    dialog->Hide();
    advance(12, 0.05f);
}

TEST_F(DomainItemTest, AChangeWhileADropWaitsStartsASecondStepAsBound) {
    // Stated behaviour: a new bind does not stop a running step, so after a
    // change two steps run and each adds to the count.
    Working(1, 1800);
    auto slot = Slot(1);
    ASSERT_TRUE(slot);
    Seconds(1);
    EXPECT_FALSE(slot->completed0) << "the first step waits";
    // Raised by hand with the record unchanged, so what follows comes from the new bind and not
    // from new data.
    domains->onDomainDataChanged.Call(1);
    EXPECT_EQ(slot->index, 3) << "recomputed from the elapsed time";
    Seconds(1);
    EXPECT_FALSE(slot->completed0) << "a second step started";
    // The first step has waited since the bind and the second since the change about a second
    // later. After these 600 s both waits of 600 s are over, so the index goes from 3 to 4 to 5,
    // though there are only four images to show.
    Seconds(600);
    EXPECT_EQ(slot->index, 5) << "both steps added one";
    EXPECT_EQ(Shown(*slot), 4);
}

TEST_F(DomainItemTest, ADisposedSlotLeavesNoHandlerAndStopsItsStep) {
    Working(1, 1800);
    auto slot = Slot(1);
    ASSERT_TRUE(slot);
    Seconds(1);
    // The test's own shared pointer keeps the component readable after its scene object is gone,
    // so the index can still be checked below.
    eng::destroy_now(*slot->gameObject);
    frame(0.0f);
    // Longer than the 600 s the step was waiting for, so a step left running would have added its
    // drop by now.
    Seconds(700);
    EXPECT_EQ(slot->index, 3) << "the step was stopped";
    domains->onDomainDataChanged.Call(1);
    EXPECT_EQ(slot->index, 3) << "no handler is left";
}

}  // namespace
