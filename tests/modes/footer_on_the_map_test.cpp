// The HUD footer over the adventure view: the map button, the campaign
// button on the beginners' map and on the map the player was last on.
#include <gtest/gtest.h>

#include "flow/core/FlowManager.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "tests/modes/adventure_fixture.h"
#include "ui/alerts/AlertWidgets.h"

namespace adventure_testing {
namespace {

class FooterOnTheMapTest : public AdventureViewTest {
protected:
    void SetUp() override {
        AdventureViewTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return key == "877" ? "已在{0}" : "L" + key; });
        FlowManager::set_idle(true);
    }
    static bool HasToast(const std::string& text) {
        for (AlertBoxMini* t : AlertBoxMini::Instances())
            if (t->labelText && t->labelText->text == text) return true;
        return false;
    }
    std::shared_ptr<MainCityFooterDialog> Shown(int map) {
        AnswerMap(map);
        Enter(eng::Json{{"mapId", map}});
        auto footer = Dialogs::MainCityFooterDialog();
        EXPECT_TRUE(Pump([&] { return footer->shown() && footer->wrapper && TilemapDialog::Current_Map_ID() == std::to_string(map); }));
        return footer;
    }
};

TEST_F(FooterOnTheMapTest, OnTheBeginnersMapTheCampaignAsksNothing) {
    auto footer = Shown(195);
    ASSERT_TRUE(footer->wrapper);
    EXPECT_TRUE(footer->wrapper->Btn_Map->owner().active_self()) << "the map button shows over the adventure view";
    footer->wrapper->Btn_Adventure->press();
    EXPECT_TRUE(HasToast("L876"));
    advance(0.3);
    EXPECT_TRUE(peer.requests_for(MainCityFooterDialog::kLastMapCmd).empty());
}

TEST_F(FooterOnTheMapTest, TheLastMapShownAlreadyIsNamedAndStays) {
    auto footer = Shown(101);
    ASSERT_TRUE(footer->wrapper);
    peer.reply(MainCityFooterDialog::kLastMapCmd, Rule(Rule::Kind::Now, "", eng::Json{{"mapId", "101"}}));
    footer->wrapper->Btn_Adventure->press();
    ASSERT_TRUE(Pump([] { return HasToast("已在旧地图"); }));
    EXPECT_EQ(peer.requests_for(MainCityFooterDialog::kLastMapCmd).size(), 1u);
    EXPECT_EQ(peer.requests_for(AdventureView::kMapDataCmd).size(), 1u) << "no second entry";
    EXPECT_EQ(UIRoot::model()->cmd, AdventureView::Command);
}

}  // namespace
}  // namespace adventure_testing
