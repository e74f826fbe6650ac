// The museum's map elements: an item's look and badge found by its picture and
// bound by the flow runner above it, the museum's badge refreshed once a
// second, the animals' badge, and the runner kind that never runs.
#include "flow/FlowItem.h"
#include "flow/core/Flow.h"
#include "modes/collection/museum/screens/MuseumAnimalScreens.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "modes/collection/museum/screens/MuseumMapElements.h"
#include "tests/modes/collection/museum/museum_screens_fixture.h"
#include "ui/core/UIUtils.h"

namespace {

using namespace museum_testing;
namespace tpl = testing_support::award_templates;

// The flows in these tests name a look in a short form such as "Museum/map_museum_a", which the
// runner resolves to the full path given here. A path changed here has to change in the matching
// Runner() call too.
constexpr const char* kItemLook = "BuildOut/Maps/Sprites/Museum/map_museum_a.prefab";
constexpr const char* kShortLook = "BuildOut/Maps/Sprites/Museum/map_museum_short.prefab";
constexpr const char* kBareLook = "BuildOut/Maps/Sprites/Museum/map_museum_bare.prefab";
constexpr const char* kMasterLook = "BuildOut/Maps/Sprites/Museum/map_museum_master.prefab";
constexpr const char* kAnimalLook = "BuildOut/ScenePrefabs/Museum/MapAnimal.prefab";

class MuseumMapElementsTest : public MuseumScreensTest {
protected:
    std::vector<ConfigTable> MoreTables() override {
        // Starts from the base class's tables, so their rows stay and only the item table is
        // altered.
        std::vector<ConfigTable> tables = MuseumScreensTest::MoreTables();
        for (auto& t : tables) {
            if (t.name != "t_museum_item_info") continue;
            // Item 102 (rarity 3) has the map picture; 602 comes later with the same one.
            for (auto& row : t.rows)
                if (row[0] == "102") row[2] = "map_item_a";
            // Added after the row loop has ended, since growing the vector inside it would
            // invalidate the loop's iterators. Coming last also puts 602 behind 102 in table
            // order, which decides between two items that share a picture.
            t.rows.push_back({"602", "后来", "map_item_a", "4", "", "", "", "", "3", "", "a6", "41", "", "", ""});
        }
        return tables;
    }
    void SetUp() override {
        MuseumScreensTest::SetUp();
        // An item's look: its background, its picture (child 1) and its badge.
        auto look = [](const char* picture, bool badge) {
            // Without a badge both the reference and the object it points to are left out, so
            // redPoint stays empty on the bound component.
            tpl::Json refs = {{"bg", tpl::Ref("bg")}};
            if (badge) refs["redPoint"] = tpl::Ref("red");
            tpl::Json children = {tpl::Image("bg", "bg"), tpl::Image(picture)};
            // Appended last, so the picture stays child 1 whether or not there is a badge.
            if (badge) children.push_back(tpl::Plain("RedPoint", "red"));
            return tpl::Node("MuseumItemLook", {tpl::Rect(64, 64), tpl::Script("Museum", refs)}, children);
        };
        // The picture's object name carries the item: "map_item_a_x" is cut to "map_item_a" and
        // leads to 102, while the two parts of "map_item" in the next template lead to nothing.
        tpl::WriteTemplate(store, kItemLook, look("map_item_a_x", true));
        tpl::WriteTemplate(store, kShortLook, look("map_item", true));
        tpl::WriteTemplate(store, kBareLook, look("map_item_a", false));
        tpl::WriteTemplate(store, kMasterLook,
                           tpl::Node("MuseumLook", {tpl::Rect(64, 64), tpl::Script("MuseumMaster", {{"redPoint", tpl::Ref("red")}})},
                                     {tpl::Image("bg"), tpl::Plain("RedPoint", "red")}));
        tpl::WriteTemplate(store, kAnimalLook,
                           tpl::Node("AnimalLook", {tpl::Rect(64, 64), tpl::Script("Animal", {{"RedPoint", tpl::Ref("red")}})},
                                     {tpl::Plain("RedPoint", "red")}));
        tpl::WriteFile(store / "BuildOut/SpriteAtlas/MapDynamicImage.spriteatlas", R"({"any_name": true})");
        log->clear();
    }

    // For a Museum the first argument is the item's id; without arguments it has to be bound by a
    // runner above it. The step lets the new element run once before the test looks at it.
    template <class T>
    std::shared_ptr<T> Make(const char* path, const eng::rt::Args& args = {}) {
        auto element = UIUtils::CreateUIElementWithParams<T>(&ui.panel->transform(), path, args);
        step();
        return element;
    }
    // A default runner whose flow shows `look`, shown: its content is made.
    std::shared_ptr<FlowItem> Runner(const std::string& look) {
        // No step is taken in here, so whatever a test finds bound right after this call was bound
        // while the runner was being set up and shown.
        auto go = eng::SceneObject::create("runner", &ui.panel->transform());
        go->add<eng::LayoutRect>();
        auto runner = HotGameObjectExt::AddHotComponent<FlowItem>(*go);
        auto flow = std::make_shared<Flow>();
        flow->image = look;
        // The flow has to be in place before Show(), which makes the content from the flow's
        // image.
        runner->SetParams(nullptr, flow, 0);
        runner->Show();
        return runner;
    }
    // Every item and animal activated at its top level.
    eng::Json AllAtTop() const {
        eng::Json items = eng::Json::object();
        // Keyed by id, so that a test can erase one entry to make that item not activated and
        // leave all others at their top.
        for (const auto& info : museum->GetCache()) items[info->id] = Record(info->id, info->maxlevel, info->area_id);
        return items;
    }
    eng::Json AnimalsAtTop() const {
        eng::Json animals = eng::Json::object();
        for (const auto& info : museum->GetAnimalCache()) animals[info->id] = Record(info->id, info->max_level, info->area_id);
        return animals;
    }
    // Fires the event alone: no request is sent and no level changes. The item needs both a record
    // and a table row, because both lookups are dereferenced.
    void Upgraded(const std::string& id) { museum->museumItemUpgrade.Invoke(*museum->GetData(id), *museum->GetMuseum(id)); }
    void AnimalUpgraded(const std::string& id) {
        museum->animalUpgrade.Invoke(*museum->GetAnimalData(id), *museum->GetAnimal(id));
    }
    // False for a missing object as well as for a hidden one, and it looks at the object's own
    // flag, not at its parents'.
    static bool On(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    static float Scale(const eng::Ref<eng::SceneObject>& go) { return go->transform().local_scale().x; }
};

TEST_F(MuseumMapElementsTest, AnItemIsFoundByTheFirstThreePartsOfItsPictureName) {
    struct Case {
        const char* picture;
        const char* item;
    };
    // Each name is cut to its first three parts before the search, so "map_item_a_x_y" becomes
    // "map_item_a". Fewer than three parts give an empty id, and so does "map_item_b", which has
    // three parts but belongs to no item.
    for (const Case& c : {Case{"map_item_a_x", "102"}, Case{"map_item_a", "102"}, Case{"map_item_a_x_y", "102"},
                          Case{"map_item", ""}, Case{"ding", ""}, Case{"", ""}, Case{"map_item_b", ""}}) {
        EXPECT_EQ(Museum::ItemOfPicture(c.picture), c.item) << c.picture << ": the first in table order, 602 after it";
    }
}

TEST_F(MuseumMapElementsTest, TheRunnerAboveBindsTheFoundItemAtTheEndOfItsInitAndOnceMoreAtItsNextStep) {
    // Owning the activation cost is what would make the module's CheckRedPoint() answer true for
    // an item without a record. With it owned, a dark badge shows that the look also demands an
    // activated item.
    Have(3, 50);  // item 102's activation cost
    auto runner = Runner("Museum/map_museum_a");
    auto look = HotGameObjectExt::GetHotComponentInChildren<Museum>(*runner->gameObject);
    ASSERT_TRUE(look);
    EXPECT_EQ(runner->content(), look.get()) << "the runner's content";
    EXPECT_EQ(look->id, "102");
    EXPECT_EQ(Sprite(look->bg.get()), "collection_icon_map_bg3") << "the rarity's background";
    EXPECT_FLOAT_EQ(Scale(look->redPoint), 0.4f);
    EXPECT_FALSE(On(look->redPoint)) << "not activated: no badge, even with its cost owned";
    // The callback outlives the first binding, because the next UpdateFlow() calls it a second
    // time.
    ASSERT_TRUE(runner->onMuseumStateChange);

    // The id is wiped so that the second binding leaves a trace; otherwise the "102" of the first
    // one would still be there and prove nothing.
    look->id.clear();
    runner->UpdateFlow(0);
    EXPECT_EQ(look->id, "102") << "bound once more at the next step";
    EXPECT_FALSE(runner->onMuseumStateChange) << "then cleared";
    // Wiped again: this time the callback is gone, so the id stays empty.
    look->id.clear();
    runner->UpdateFlow(0);
    EXPECT_EQ(look->id, "");

    // A picture of fewer than three parts finds nothing; the look stays as the template has it.
    auto short_runner = Runner("Museum/map_museum_short");
    auto other = HotGameObjectExt::GetHotComponentInChildren<Museum>(*short_runner->gameObject);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->id, "");
    // An empty sprite name means the background was never set, as that happens only once an item
    // is found.
    EXPECT_EQ(Sprite(other->bg.get()), "");
    EXPECT_FALSE(On(other->redPoint));

    // Without a runner above it the element stays without an item.
    auto alone = Make<Museum>(kItemLook);
    // Its picture name would lead to item 102, so the missing runner is the only reason for the
    // empty id.
    EXPECT_EQ(alone->id, "");
    EXPECT_EQ(Sprite(alone->bg.get()), "");
}

TEST_F(MuseumMapElementsTest, TheItemBadgeShowsForAnActivatedItemBelowItsTopWhoseUpgradeIsOwned) {
    struct Case {
        const char* name;
        int level;
        int64_t owned;  // of (5, 2); level 1 costs 20, level 2 costs 21
        bool badge;
    };
    // The amounts sit on the edge: 20 and 21 are exactly the costs of levels 1 and 2, and 19 is
    // one short. Level 3 is the item's top, so even 1000 lights nothing.
    for (const Case& c : {Case{"the cost owned", 1, 20, true}, Case{"short of the cost", 1, 19, false},
                          Case{"level 2", 2, 21, true}, Case{"at the top level", 3, 1000, false}}) {
        SCOPED_TRACE(c.name);
        // The record and the amount owned must be set before the look is made, since the badge is
        // tested on binding and does not follow later resource changes.
        museum->Init(eng::Json{{"102", Record("102", c.level)}}, nullptr);
        Have(2, c.owned);
        auto look = Make<Museum>(kItemLook, {std::string("102")});
        EXPECT_EQ(On(look->redPoint), c.badge);
        // Removed at once, so that no look of an earlier case still listens while the next one
        // runs.
        eng::destroy_now(*look->gameObject);
    }

    // Without a badge object the look is still drawn.
    museum->Init(eng::Json{{"102", Record("102", 1)}}, nullptr);
    auto bare = Make<Museum>(kBareLook, {std::string("102")});
    EXPECT_EQ(Sprite(bare->bg.get()), "collection_icon_map_bg3");
    EXPECT_FALSE(bare->redPoint);
}

TEST_F(MuseumMapElementsTest, TheItemBadgeIsTestedOnBindEnableAndAnyUpgradeButNotOnResourceChanges) {
    // Item 101 needs a record too, because Upgraded("101") dereferences it further down.
    museum->Init(eng::Json{{"101", Record("101", 1)}, {"102", Record("102", 1)}}, nullptr);
    Have(2, 20);
    auto look = Make<Museum>(kItemLook, {std::string("102")});
    EXPECT_TRUE(On(look->redPoint));
    // 5 is below the cost of 20, so any new test of the badge would turn it off; the steps that
    // follow give it the time to do so.
    Have(2, 5);
    step(3);
    EXPECT_TRUE(On(look->redPoint)) << "a resource change is not followed";
    look->gameObject->set_active(false);
    look->gameObject->set_active(true);
    EXPECT_FALSE(On(look->redPoint)) << "shown again: tested again";

    // Owning the cost again changes nothing by itself; the event on the next line is what lights
    // the badge.
    Have(2, 20);
    Upgraded("101");
    EXPECT_TRUE(On(look->redPoint)) << "another item's upgrade tests it too";
    // GetData() hands out the held record itself, so the level written here is the one the look's
    // next test reads.
    museum->GetData("102")->level = 3;
    Upgraded("102");
    EXPECT_FALSE(On(look->redPoint)) << "the top level reached";

    // Disposed, it leaves the event.
    const size_t listeners = museum->museumItemUpgrade.size();
    eng::destroy_now(*look->gameObject);
    EXPECT_EQ(museum->museumItemUpgrade.size(), listeners - 1);
    // Fired once more after the removal, to show that the destroyed look is no longer reached.
    Upgraded("101");
}

TEST_F(MuseumMapElementsTest, TheMuseumBadgeLooksAtItemsThenAnimalsAtMostOnceASecond) {
    museum->Init(AllAtTop(), AnimalsAtTop());
    Have(2, 100000);
    Have(3, 100000);
    auto master = Make<MuseumMaster>(kMasterLook);
    EXPECT_FLOAT_EQ(Scale(master->redPoint), 0.4f);
    EXPECT_FALSE(On(master->redPoint)) << "everything at its top level, whatever is owned";

    // Item 102 not activated, its cost owned: the next refresh, within a second, lights the badge.
    eng::Json items = AllAtTop();
    items.erase("102");
    // Init() replaces the records without firing an upgrade event, so only the timed refresh can
    // notice the change.
    museum->Init(items, AnimalsAtTop());
    advance(0.5, 0.05f);
    EXPECT_TRUE(master->running);
    EXPECT_FALSE(On(master->redPoint)) << "not yet";
    // 0.5 and 0.55 seconds make 1.05, just past the one-second interval.
    advance(0.55, 0.05f);
    EXPECT_TRUE(On(master->redPoint));

    // One refresh pending at a time: nothing in between, the next a second later.
    master->redPoint->set_active(false);
    advance(0.5, 0.05f);
    EXPECT_FALSE(On(master->redPoint)) << "no second refresh was pending";
    // 0.5 and 0.7 make 1.2 seconds since the badge was seen lit, enough for the next refresh
    // wherever the last one fell in its stretch.
    advance(0.7, 0.05f);
    EXPECT_TRUE(On(master->redPoint));

    // An animal: not activated with its cost owned.
    museum->Init(AllAtTop(), AnimalsAtTop());
    Upgraded("101");
    EXPECT_FALSE(On(master->redPoint)) << "an item upgrade refreshes at once";
    eng::Json animals = AnimalsAtTop();
    // Animal 2 loses its record and thereby counts as not activated. Animal 1 must keep its own,
    // as AnimalUpgraded("1") dereferences it.
    animals.erase("2");
    museum->Init(AllAtTop(), animals);
    AnimalUpgraded("1");
    EXPECT_TRUE(On(master->redPoint)) << "an animal upgrade refreshes at once";

    // Disposed: it leaves both events and its refresh ends with it.
    const size_t items_listening = museum->museumItemUpgrade.size();
    const size_t animals_listening = museum->animalUpgrade.size();
    eng::destroy_now(*master->gameObject);
    EXPECT_EQ(museum->museumItemUpgrade.size(), items_listening - 1);
    EXPECT_EQ(museum->animalUpgrade.size(), animals_listening - 1);
    // Longer than one interval, so a refresh that had outlived the badge would run in this time.
    advance(1.5, 0.05f);
}

TEST_F(MuseumMapElementsTest, TheAnimalBadgeFollowsAnimalUpgradesAndActivations) {
    museum->Init(AllAtTop(), AnimalsAtTop());
    Have(2, 100000);
    Have(3, 100000);
    auto animal = Make<Animal>(kAnimalLook);
    EXPECT_FALSE(On(animal->RedPoint)) << "every animal at its top level";

    eng::Json animals = AnimalsAtTop();
    animals["3"] = Record("3", 1);  // below its top, its upgrade owned
    // The records change silently, so the badge still shows the old answer until an event arrives;
    // that the event names animal 1 and not 3 does not matter.
    museum->Init(AllAtTop(), animals);
    EXPECT_FALSE(On(animal->RedPoint));
    AnimalUpgraded("1");
    EXPECT_TRUE(On(animal->RedPoint)) << "an upgrade";
    museum->Init(AllAtTop(), AnimalsAtTop());
    // The activation event carries no animal, so the badge goes through all of them again, here
    // with every one at its top level.
    MuseumAnimalItemCtrl::onAnmialActivition().Call();
    EXPECT_FALSE(On(animal->RedPoint)) << "an activation";

    // Disposed, it leaves both events.
    const size_t upgrades = museum->animalUpgrade.size();
    // The count is compared before and after, because other listeners may be registered on this
    // shared event.
    const int activations = MuseumAnimalItemCtrl::onAnmialActivition().Count();
    eng::destroy_now(*animal->gameObject);
    EXPECT_EQ(museum->animalUpgrade.size(), upgrades - 1);
    EXPECT_EQ(MuseumAnimalItemCtrl::onAnmialActivition().Count(), activations - 1);
    MuseumAnimalItemCtrl::onAnmialActivition().Call();
}

TEST_F(MuseumMapElementsTest, TheMuseumRunnerIsAutoUnnamedNeverAdmittedAndReadsItsIdFromTheFlow) {
    auto go = eng::SceneObject::create("museumRunner", &ui.panel->transform());
    go->add<eng::LayoutRect>();
    auto runner = HotGameObjectExt::AddHotComponent<MuseumFlowItem>(*go);
    EXPECT_EQ(runner->trigger(), FlowTrigger::Auto);
    // Pins the enum's number as well as its name, so that reordering FlowTrigger fails here.
    EXPECT_EQ(static_cast<int>(runner->trigger()), 4);
    EXPECT_EQ(runner->name(), "");
    EXPECT_FALSE(runner->CheckCondition());
    struct Case {
        eng::Json extra;
        const char* id;
    };
    // An id in the flow's extra data is taken over; an empty object and a null value both give an
    // empty id instead of an error.
    for (const Case& c : {Case{{{"id", "m7"}}, "m7"}, Case{eng::Json::object(), ""}, Case{nullptr, ""}}) {
        auto flow = std::make_shared<Flow>();
        flow->extra = c.extra;
        runner->SetParams(nullptr, flow, 3);
        // Set after SetParams() and before Show(), so the value found afterwards must have been
        // written by Show(), even where it is empty.
        runner->id = "old";
        runner->Show();
        EXPECT_EQ(runner->id, c.id) << c.extra.dump();
        EXPECT_EQ(runner->flow(), flow.get());
        EXPECT_EQ(runner->index(), 3);
        EXPECT_FALSE(runner->content()) << "nothing is shown";
    }
}

}  // namespace
