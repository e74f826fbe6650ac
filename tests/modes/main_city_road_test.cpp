// The main city of the main road's step: the scene answer's four buildings,
// a tap on the card draw, a tap where the post house overlaps the gold pool,
// and a refresh that adds a second card draw.
#include <gtest/gtest.h>

#include "modes/ModeViews.h"
#include "tests/modes/main_city_fixture.h"

namespace {

using modes_testing::MainCityFixture;
namespace city = testing_support::maincity_templates;

// Plays one visit in order: enter the city, tap a building, wait for its view, return, and tap or
// refresh again. Leaving the city ends its scene controller, so the scene pointer is fetched anew
// after each return.
class MainCityRoadTest : public MainCityFixture {
protected:
    // Returns null if the view does not come in time, so callers assert the result.
    template <class View>
    std::shared_ptr<View> Wait() {
        EXPECT_TRUE(pump_until([] { return std::dynamic_pointer_cast<View>(UIRoot::current()) && !UIRoot::loading(); }));
        return std::dynamic_pointer_cast<View>(UIRoot::current());
    }
    MainCityTMSceneCtrl* Back() {
        UIRoot::Return();
        EXPECT_TRUE(pump_until([] { return View() && !UIRoot::loading() && MainCityTMSceneCtrl::inst() &&
                                           MainCityTMSceneCtrl::inst()->dicBuilding; }));
        // Taps need the final sizes, because the items start at the template's size.
        step(2);  // the pictures size the items
        return MainCityTMSceneCtrl::inst();
    }
    std::function<void()> frame = [this] { step(); };
};

TEST_F(MainCityRoadTest, TapsOpenTheCardDrawAndThePostHouseAndARefreshPlaysTheNewBuildingsEffectOnce) {
    auto* scene = Enter();
    ASSERT_TRUE(scene);
    step(2);
    ASSERT_EQ(scene->dicBuilding->Count(), 4);
    EXPECT_TRUE(Played(*scene).empty());
    // The four buildings together yield 600 an hour of resource 2.
    EXPECT_EQ(MainCityTMSceneCtrl::GetTotalBuildingResSpeedPerHour(), (std::map<int32_t, int32_t>{{2, 600}}));

    city::TapOnMap(*scene, city::kCardDraw, frame);
    auto divination = Wait<DivinationView>();
    ASSERT_TRUE(divination);
    ASSERT_TRUE(divination->enteredWith.holds<eng::Json>());
    EXPECT_EQ(divination->enteredWith.get<eng::Json>(),
              (eng::Json{{"buildData", {{"buildingId", "9#1"}, {"type", 9}, {"sequence", 1}, {"level", 1}}}}));

    scene = Back();
    ASSERT_TRUE(scene);
    city::TapOnMap(*scene, city::kOverlap, frame);
    auto post = Wait<PostView>();
    ASSERT_TRUE(post);
    ASSERT_TRUE(post->enteredWith.holds<eng::Json>());
    // The post house wins the tap over the gold pool beneath it.
    EXPECT_EQ(post->enteredWith.get<eng::Json>()["buildData"]["buildingId"], "13#1");

    scene = Back();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(Played(*scene).empty());
    scene->RefreshBuildingUI(city::CityWithSecondCardDraw());
    EXPECT_EQ(Played(*scene), (std::vector<std::string>{"9#2"}));
    // The same answer again brings no new building, so the list still holds a single entry.
    scene->RefreshBuildingUI(city::CityWithSecondCardDraw());
    EXPECT_EQ(Played(*scene), (std::vector<std::string>{"9#2"})) << "only a new building plays it";
    // Just past the effect's life of 2 s.
    advance(2.1);
    EXPECT_TRUE(Played(*scene).empty());
}

}  // namespace
