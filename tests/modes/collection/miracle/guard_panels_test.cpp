// The guard game's hole and token screens: the hole requirement dialog, the
// hole-unlock dialog's conditions, cost and refusals (a requirement text
// that does not read is refused), the prayer panel's counters, its one slot
// and its countdown, and a square's award popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/HotGameObjectExt.h"
#include "modes/collection/miracle/MiracleGuardPanels.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "engine/layers.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "player/PlayerModel.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/miracle_templates.h"
#include "tests/support/ui_root.h"

namespace {

// Opens the guard game's small screens one by one and reads their texts, icons and callbacks. A
// hole's requirement text drives the first two dialogs, while the prayer panel reads the module's
// record and the held resources. The panel and the square's popup each exist once: showing them
// again refills the same object until it is closed, and only then does the next show build
// another. Objects go away a frame or more later, so tests step before they count children or
// check a reference.
class GuardPanelsTest : public miracle_testing::MiracleTest {
protected:
    void SetUp() override {
        MiracleTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteAwardTemplates(store);
        testing_support::miracle_templates::WriteMiracleTemplates(store);
        // The base fixture's module pointer is set to a module loaded after the UI root and the
        // templates are in place.
        module = testing_support::LoadModule<MiracleBuildingModule>();
        Level(5);
        step();
        log->clear();
    }
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        MiracleTest::TearDown();
    }
    static void Level(int level) {
        // Replaces the whole local player, so a test can change the level between two dialogs
        // without touching a shared object.
        PlayerModel me;
        me.PlayerID = "me";
        me.Level = level;
        Player::InitLocalPlayer(me);
    }
    static std::string NameIn(const eng::Ref<eng::Image>& icon) {
        auto* text = icon->owner().get_in_children<eng::Text>(true);
        return text ? text->text : "<none>";
    }
    static bool Active(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }

    testing_support::UiRootScene ui;
};

TEST_F(GuardPanelsTest, TheRequirementDialogNamesTheRarityAndArmyType) {
    auto dialog = MiracleBuildingGuardHoleDetailCtrl::Show("2", "3");
    ASSERT_TRUE(dialog);
    // The names come from numbered texts: army type 3 gives T903, and type 0, which sets no icon,
    // still gives the name T900.
    EXPECT_EQ(NameIn(dialog->RarityIcon), "T897");
    EXPECT_EQ(NameIn(dialog->PawnIcon), "T903");
    ASSERT_TRUE(dialog->RarityIcon->sprite);
    EXPECT_EQ(dialog->RarityIcon->sprite->name(), "rarity_icon_2");
    EXPECT_EQ(dialog->PawnIcon->sprite->name(), "icon_army_type_3");

    // Army type "0" leaves the pawn icon as it is.
    auto any = MiracleBuildingGuardHoleDetailCtrl::Show("4", "0");
    EXPECT_EQ(NameIn(any->PawnIcon), "T900");
    EXPECT_FALSE(any->PawnIcon->sprite);
}

TEST_F(GuardPanelsTest, TheUnlockDialogChecksLevelHeroesAndCost) {
    Own("h1", 5001);
    Own("h2", 5002);
    struct Case {
        int level;
        int held;
        bool ok;
        std::string tip, lock1, lock2, num;
        bool gray;
    };
    // The fields are level and hero count, the cost as type, id and count, then rarity and army
    // type: level 5, 2 heroes, 100 of resource 1, rarity 2, army type 1.
    const std::string paras = "5,2;5,1,100;2;1";
    // The two cards owned above keep the second condition green throughout, so only level and cost
    // vary. When both fail, the level's tip T907 wins over the cost's T908; the last row shows
    // this.
    for (const Case& c : std::vector<Case>{
             {5, 100, true, "T907", "<color=green>T905</color>", "<color=green>T906</color>", "{0}", false},
             {4, 100, false, "T907", "<color=red>T905</color>", "<color=green>T906</color>", "{0}", true},
             {5, 99, false, "T908", "<color=green>T905</color>", "<color=green>T906</color>",
              "<color=red>{0}</color>", true},
             {4, 99, false, "T907", "<color=red>T905</color>", "<color=green>T906</color>", "<color=red>{0}</color>",
              true},
         }) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.held));
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        // Level and holdings must be set before Show, which works out its state once while
        // opening.
        Level(c.level);
        Hold(1, c.held);
        EXPECT_EQ(MiracleBuildingGuardHoleUnlockDialogCtrl::CheckOkState(paras, 2), c.ok);
        std::vector<int> created;
        auto dialog = MiracleBuildingGuardHoleUnlockDialogCtrl::Show(paras, 4, [&](int i) { created.push_back(i); });
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->ok, c.ok);
        EXPECT_EQ(dialog->tip, c.tip);
        EXPECT_EQ(dialog->LockTxt1->text, c.lock1);
        EXPECT_EQ(dialog->LockTxt2->text, c.lock2);
        EXPECT_EQ(dialog->resNumFormat, c.num);
        // The format keeps its placeholder and is filled with the price, 100, not with the amount
        // held; only the colour tells that it is short.
        EXPECT_EQ(dialog->ResNum->text, c.num == "{0}" ? "100" : "<color=red>100</color>");
        // The gray look is a material on the button's image, present exactly when the requirement
        // fails.
        EXPECT_EQ(static_cast<bool>(dialog->BtnObj->get<eng::Image>()->material), c.gray);
        EXPECT_EQ(NameIn(dialog->RarityIcon), "T897");
        EXPECT_EQ(NameIn(dialog->PawnIcon), "T901");
        const auto items = HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*dialog->ResParent, false);
        // One cost gives one item, at half size.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_FLOAT_EQ(items[0]->transform->local_scale().x, 0.5f);
        dialog->ClickCreate();
        step(20);
        if (c.ok) {
            // The hole number given to Show comes back through the callback unchanged.
            EXPECT_EQ(created, std::vector<int>{4});
        } else {
            EXPECT_TRUE(created.empty());
            EXPECT_TRUE(Toasted(c.tip));
            // A refused create leaves the dialog open, so it is closed here before the next case
            // opens its own.
            dialog->ClickClose();
            step(20);
        }
    }

    // The hole's place in its row.
    HotBehaviour::SetLanguageLookup([](const std::string& key) { return key == "909" ? std::string("hole {0}") : "T" + key; });
    // Three holes make a row and the count starts again after each: 4 shows as 1 and 5 as 2, which
    // is (index - 1) % 3 + 1.
    for (const auto& [index, shown] : std::vector<std::pair<int, std::string>>{{1, "hole 1"}, {2, "hole 2"}, {3, "hole 3"},
                                                                               {4, "hole 1"}, {5, "hole 2"}}) {
        auto dialog = MiracleBuildingGuardHoleUnlockDialogCtrl::Show(paras, index, {});
        EXPECT_EQ(dialog->HoleDesc->text, shown) << index;
        dialog->ClickClose();
    }
}

TEST_F(GuardPanelsTest, ARequirementTextThatDoesNotReadIsRefused) {
    // In turn: no army type, no hero count, nothing at all, and letters where the level and hero
    // count belong.
    for (const char* paras : {"5,2;5,1,100;2", "5;5,1,100;2;1", "", "a,b;5,1,1;1;1"}) {
        SCOPED_TRACE(paras);
        log->clear();
        EXPECT_FALSE(MiracleBuildingGuardHoleUnlockDialogCtrl::CheckOkState(paras, 1));
        EXPECT_TRUE(log->has(eng::LogLevel::Warning, "the hole requirement"));
        int created = 0;
        auto dialog = MiracleBuildingGuardHoleUnlockDialogCtrl::Show(paras, 1, [&](int) { ++created; });
        ASSERT_TRUE(dialog);
        // The dialog still opens on an unreadable text, but in the refused state, so a create
        // makes no hole and shows the toast of a failed condition.
        EXPECT_FALSE(dialog->ok);
        dialog->ClickCreate();
        EXPECT_EQ(created, 0);
        EXPECT_TRUE(Toasted("T907"));
        dialog->ClickClose();
        step(20);
    }
}

TEST_F(GuardPanelsTest, ThePanelShowsFreeOrPaidPrayersAndCountsDown) {
    // Free prayers left.
    module->Init(miracle_testing::GuardMap(1, {5001, 0, -1, -1, -1, -1}, 2, 0));
    int over = 0, started = 0;
    auto panel = MiracleBuildingGuardGamePanelCtrl::Show(10, 20, module->GetData("1"), [&] { ++started; }, [&] { ++over; });
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Active(panel->FreeContent));
    EXPECT_FALSE(Active(panel->ChargeCotent));
    // Two free prayers are left of 3, the first entry of the free count list, which belongs to
    // level 1.
    EXPECT_EQ(panel->LimitCountTxt->text, "2/3");
    eng::LayoutRect* content = eng::LayoutRect::of(*panel->ContentParent);
    // Show's 10 and 20 do not both arrive as given: x stays 10 while y becomes 200.
    EXPECT_EQ(content->anchored_position(), (eng::Vec2{10, 200}));
    EXPECT_TRUE(Active(panel->ContentParent));
    EXPECT_FALSE(Active(panel->TickParent));

    // No free prayer and none paid yet: the day's paid count and the price, red while short.
    Hold(1, 150);
    // Init makes a new record, so the panel has to be shown again to leave the free view; this
    // show passes the new record in.
    module->Init(miracle_testing::GuardMap(1, {5001, 0, -1, -1, -1, -1}, 0, 0));
    auto same = MiracleBuildingGuardGamePanelCtrl::Show(0, 0, module->GetData("1"), [&] { ++started; }, [&] { ++over; });
    EXPECT_EQ(same, panel) << "one panel";
    EXPECT_FALSE(Active(panel->FreeContent));
    EXPECT_TRUE(Active(panel->ChargeCotent));
    EXPECT_EQ(panel->LimitCountTxt->text, "0/5");
    // With ChargeCount at 0 the price is 200, and 150 held is less than that, so the number is
    // red.
    EXPECT_EQ(panel->LimitResCount->text, "<color=#FF0000>200</color>");
    const auto items = HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*panel->LimitRes, false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->data()->Count, 150) << "the amount held";
    Hold(1, 500);
    // This show passes an empty start callback. Each show replaces the callbacks of the one
    // before, which is why the start button below leaves the counter at 0.
    MiracleBuildingGuardGamePanelCtrl::Show(0, 0, module->GetData("1"), {}, [&] { ++over; });
    step();
    EXPECT_EQ(panel->LimitResCount->text, "200");
    // The slot was filled twice, and after a frame only the newer item is left.
    EXPECT_EQ(HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*panel->LimitRes, false).size(), 1u);

    // The countdown: 3, 2, 1 a second apart; the end button is deaf meanwhile.
    panel->OnClickStart();
    EXPECT_FALSE(Active(panel->ContentParent));
    EXPECT_EQ(started, 0) << "the last show gave no start";
    int called = 0;
    panel->ShowTicks(3, [&] { ++called; });
    std::vector<std::string> shown;
    // Four seconds of frames are allowed for a countdown of three, so one that never ends fails
    // the checks below instead of hanging the test.
    for (int frame = 0; frame < 4 * 30 && called == 0; ++frame) {
        // A text is noted only when it differs from the last one, which turns some ninety frames
        // into the three numbers shown.
        if (shown.empty() || shown.back() != panel->TickText->text) shown.push_back(panel->TickText->text);
        // The end button is pressed on every frame of the countdown, so a single moment in which
        // it reacts would show in the counter.
        panel->OnClickOver();
        step(1, 1.0f / 30);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(over, 0) << "ignored while counting";
    EXPECT_FALSE(panel->gameObject->active_self()) << "hidden at the end";

    // Over: the callback, then the panel goes and the next show makes another.
    eng::Ref<eng::SceneObject> go(panel->gameObject.get());
    panel->OnClickOver();
    step();
    // Three shows passed a callback that adds to this counter, and one press adds 1, so only the
    // latest callback is held.
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(go);
    EXPECT_FALSE(MiracleBuildingGuardGamePanelCtrl::Current());
    auto again = MiracleBuildingGuardGamePanelCtrl::Show(0, 0, module->GetData("1"), {}, {});
    EXPECT_TRUE(again);
}

TEST_F(GuardPanelsTest, TheSquarePopupAddsThePrayAndGrowthValueOfItsKind) {
    // The preview is dereferenced without a check, so the texts used here must be readable awards.
    auto awards = [](const std::string& text) { return *UtilResManager::PreviewAwardByAwardStr(text); };
    auto shown = [](const MiracleBuildingGuardRewardCtrl& popup) {
        std::vector<std::string> out;
        // Each item becomes "id,count@layer", so one comparison covers the awards, their order and
        // the layer they are drawn on.
        for (const auto& item : HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*popup.RewardsContent, false))
            out.push_back(std::to_string(item->data()->ResId) + "," + std::to_string(item->data()->Count) + "@" +
                          std::to_string(item->gameObject->layer()));
        return out;
    };
    // The items must sit on the tile map's layer like the map itself; the number is looked up by
    // name.
    const std::string map = "@" + std::to_string(eng::layers::name_to_layer("ZRTileMap"));
    auto square = eng::SceneObject::create("square", &ui.panel->transform());
    // The popup is sized relative to its parent, so the square needs a layout rect of its own.
    square->add<eng::LayoutRect>();
    auto popup = MiracleBuildingGuardRewardCtrl::ShowInMap(&square->transform(), awards("5,1,10"),
                                                           {"1", "x", "5,21,100", "5,22,1"});
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->transform->parent(), &square->transform());
    EXPECT_FLOAT_EQ(popup->transform->local_scale().x, 0.5f);
    // 450 shorter than the square, then centred on it.
    EXPECT_EQ(eng::LayoutRect::of(*popup->gameObject)->size_delta(), (eng::Vec2{0, -450}));
    EXPECT_EQ(popup->transform->local_position(), (eng::Vec3{0, 0, 0}));
    // The kind's first field is "1", and only its last field, "5,22,1", is added to the award.
    // "5,21,100" before it does not appear.
    EXPECT_EQ(shown(*popup), (std::vector<std::string>{"1,10" + map, "22,1" + map})) << "the kind's last field";

    // With "7" as the first field, the second is read as a colour: colour 1 is worth 10, added
    // once as resource 21 and once as resource 22. The last field "z" is not read as an award.
    auto again = MiracleBuildingGuardRewardCtrl::ShowInMap(&square->transform(), awards("5,2,3"), {"7", "1", "z"});
    EXPECT_EQ(again, popup) << "one popup";
    step();
    // The first show's items are gone after the step, so a refill replaces the list and does not
    // add to it.
    EXPECT_EQ(shown(*popup), (std::vector<std::string>{"2,3" + map, "21,10" + map, "22,10" + map})) << "colour 1";

    eng::Ref<eng::SceneObject> go(popup->gameObject.get());
    popup->OnClickClose();
    step();
    EXPECT_FALSE(go);
    EXPECT_FALSE(MiracleBuildingGuardRewardCtrl::Current());
}

}  // namespace
