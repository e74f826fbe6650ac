// The expedition's buffs against the real game server, on the open view: the
// pick dialog (the pool in table order, the grey confirm, a switched pick,
// the confirmation's order of effects, its failure), the exhibition's twelve
// slots and the pick-up text.
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "engine/ui/toggle.h"
#include "modes/expedition/ExpeditionBuffDialogs.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "net/RpcClient.h"
#include "tests/modes/expedition/expedition_fixture.h"
#include "ui/effects/FlyEffectController.h"
#include "ui/widgets/StyledButtons.h"

namespace {

using namespace expedition_testing;
using Select = ExpeditionBuffSelectDialogCtrl;

// Each case starts from what SetUp leaves: the view is entered, tile 21 is won with its award
// still open, and buff 203 is already held. A confirmed pick therefore shows up as a change in
// both the tile and the buff list, and a failed one as no change in either.
class ExpeditionBuffTest : public ExpeditionSceneTest {
protected:
    void SetUp() override {
        ExpeditionSceneTest::SetUp();
        peer.reply(kRunState, Rule(Rule::Kind::Now, "", RunState({KilledEntry("21")}, {"203"})));
        // This request stays pending for the whole case, so a wait for a pending count of zero
        // would run out. OpenPick compares against a count taken beforehand instead.
        peer.reply(kReset, Rule(Rule::Kind::Never));
        view = Enter();
        ASSERT_TRUE(view);
    }
    // Opens the pick of tile 21 and waits for its pool.
    std::shared_ptr<Select> OpenPick(const Json& pool) {
        peer.reply(Select::kPoolCmd, Rule(Rule::Kind::Now, "", pool));
        // A case may open the pick twice, and the peer keeps the earlier request in its list. Only
        // a count above this one shows that the new request has gone out.
        const size_t before = peer.requests_for(Select::kPoolCmd).size();
        // The reset is never answered: the pool's answer brings the count back to this.
        const int pending = RpcClient::inst()->PendingCount();
        auto dialog = Select::Show("21", view.get());
        // A method that returns a value cannot use ASSERT, so a missing dialog is only recorded
        // here and the callers check the result again.
        EXPECT_TRUE(dialog);
        // The request check comes first because the other two conditions already hold before
        // anything is sent, and the wait would then end before the pool had been asked for.
        EXPECT_TRUE(pump_until([&] {
            return peer.requests_for(Select::kPoolCmd).size() > before && Open().empty() &&
                   RpcClient::inst()->PendingCount() == pending;
        }));
        return dialog;
    }
    // The names come in child order, which is the order on display. Children without an item
    // component are skipped.
    static std::vector<std::string> ItemNames(const Select& dialog) {
        std::vector<std::string> names;
        eng::Transform& c = dialog.BuffContainerGo->transform();
        for (int i = 0; i < c.child_count(); ++i)
            if (auto item = HotGameObjectExt::GetHotComponent<ExpeditionBuffItemCtrl>(c.child(i).owner()))
                names.push_back(item->BuffNameText->text);
        return names;
    }
    std::shared_ptr<ExpeditionAdventureSceneCtrl> view;
};

TEST_F(ExpeditionBuffTest, ThePoolShowsInTableOrderAndTheGreyConfirmStillAsksForAPick) {
    // The pool mixes a number, a string and an unknown id. The fixture's table lists 203, 201,
    // 202, so walking it and keeping what the pool holds gives 201 and then 202, though the pool
    // names 202 first.
    auto dialog = OpenPick({{"buffPool", {202, "201", "999"}}});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(peer.requests_for(Select::kPoolCmd).back()["data"], (Json{{"tileId", "21"}}));
    EXPECT_EQ(dialog->TitleText->text, "L480");
    EXPECT_EQ(dialog->TipsText->text, "L481");
    EXPECT_EQ(ItemNames(*dialog), (std::vector<std::string>{"buff201", "buff202"})) << "table order; 999 has no row";
    ASSERT_TRUE(dialog->Confirm());
    EXPECT_FALSE(dialog->Confirm()->IsEnable());
    // The click event is raised directly while the button is disabled. The handler has to answer
    // it with the toast and send no confirm request.
    dialog->ConfirmBtn->on_click.invoke();
    EXPECT_EQ(Toasts("L482"), 1) << "the grey button still sends its click";
    EXPECT_TRUE(peer.requests_for(Select::kConfirmCmd).empty());

    // A pool that is no list is an empty dialog, warned.
    auto empty = OpenPick({{"buffPool", "201"}});
    EXPECT_TRUE(ItemNames(*empty).empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "\"buffPool\" is no list"));
}

TEST_F(ExpeditionBuffTest, SwitchingThePickLeavesTheSecondBecauseTheFirstGoesOffBeforeTheSecondIsOn) {
    auto dialog = OpenPick({{"buffPool", {"201", "202"}}});
    ASSERT_TRUE(dialog);
    auto a = dialog->buffDic.at("201");
    auto b = dialog->buffDic.at("202");
    std::vector<std::string> heard;
    // Both listeners write to one list, so the order of events across the two toggles can be
    // compared and not just the final state of each.
    a->BuffToggle->on_value_changed.add_listener([&](bool on) { heard.push_back(std::string("201 ") + (on ? "on" : "off")); });
    b->BuffToggle->on_value_changed.add_listener([&](bool on) { heard.push_back(std::string("202 ") + (on ? "on" : "off")); });
    a->BuffToggle->set_is_on(true);
    EXPECT_EQ(dialog->selectBuffId, "201");
    ASSERT_TRUE(dialog->Confirm());
    EXPECT_TRUE(dialog->Confirm()->IsEnable());
    b->BuffToggle->set_is_on(true);
    // Switching 201 on gives the first entry. Switching 202 on makes the group turn 201 off before
    // 202 reports, so the off of the old pick cannot wipe out the new one.
    EXPECT_EQ(heard, (std::vector<std::string>{"201 on", "201 off", "202 on"}));
    EXPECT_EQ(dialog->selectBuffId, "202");
    EXPECT_FALSE(a->SelectMarkImg->active_self());
    EXPECT_TRUE(b->SelectMarkImg->active_self());
}

TEST_F(ExpeditionBuffTest, AConfirmedPickMarksTheTileRefreshesTheListToastsFliesAndCloses) {
    auto dialog = OpenPick({{"buffPool", {"201", "202"}}});
    ASSERT_TRUE(dialog);
    bool closed = false;
    dialog->closeFinishedCb.AddListener([&] { closed = true; });
    dialog->buffDic.at("202")->BuffToggle->set_is_on(true);
    // The answer carries the whole list, not just the new buff: the held {203} becomes {203, 202}
    // in the answer's order, and the numeric 203 is stored as a string.
    peer.reply(Select::kConfirmCmd, Rule(Rule::Kind::Now, "", Json{{"buffList", {203, "202"}}}));
    dialog->OnClickConfirm();
    // The checks below wait for the close, by which time the answer has been handled. A dialog
    // that never closes ends the case here.
    ASSERT_TRUE(pump_until([&] { return closed; }));
    EXPECT_EQ(peer.requests_for(Select::kConfirmCmd).back()["data"], (Json{{"tileId", "21"}, {"buffId", "202"}}));
    EXPECT_TRUE(view->BattleTileInfoDic().at("21")->IsGetAward());
    EXPECT_EQ(view->BuffIdList(), (std::vector<std::string>{"203", "202"}));
    EXPECT_EQ(view->wrapper->Text_BuffNum->text, "2");
    // The expected line is the text of language key 187 followed directly by the buff's name.
    EXPECT_EQ(Toasts("L187buff202"), 1);
    EXPECT_TRUE(Dialogs::FlyEffectController()->gameObject->active_self()) << "the buff flies to the button";
}

TEST_F(ExpeditionBuffTest, AFailedConfirmationClosesAndChangesNothing) {
    auto dialog = OpenPick({{"buffPool", {"201"}}});
    ASSERT_TRUE(dialog);
    bool closed = false;
    dialog->closeFinishedCb.AddListener([&] { closed = true; });
    dialog->buffDic.at("201")->BuffToggle->set_is_on(true);
    // The second argument of the rule is the error text, which is empty for a success. The log
    // line checked below repeats it after the command's name.
    peer.reply(Select::kConfirmCmd, Rule(Rule::Kind::Now, "taken"));
    dialog->OnClickConfirm();
    ASSERT_TRUE(pump_until([&] { return closed; }));
    EXPECT_FALSE(view->BattleTileInfoDic().at("21")->IsGetAward());
    EXPECT_EQ(view->BuffIdList(), std::vector<std::string>{"203"});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "on_confirmSelectBuff failed: taken"));
    EXPECT_EQ(Toasts("L187buff201"), 0);
}

TEST_F(ExpeditionBuffTest, TheExhibitionFillsTwelveSlotsAndAnIdWithoutARowStillTakesOne) {
    struct Case {
        std::vector<std::string> ids;
        int icons, empties;
    };
    // The nine added ids run from 90 to 98 and have no table row, which makes 3 + 9 = 12. The
    // longer list repeats 97 and 98 to reach 14.
    std::vector<std::string> twelve{"201", "202", "203"}, fourteen;
    for (int i = 0; i < 9; ++i) twelve.push_back("9" + std::to_string(i));
    fourteen = twelve;
    fourteen.insert(fourteen.end(), {"97", "98"});
    // Empty slots fill up whatever the ids leave of twelve: 12 - 3 = 9 for the first case and 12 -
    // 12 = 0 for the second. Fourteen ids go past the limit and must still give 0.
    for (const Case& c : {Case{{"202", "201", "203"}, 3, 9}, Case{twelve, 3, 0}, Case{fourteen, 3, 0}}) {
        SCOPED_TRACE(c.ids.size());
        auto dialog = ExpeditionBuffExhibitionDialogCtrl::Show(c.ids);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->TitleText->text, "L479");
        std::vector<std::string> icons;
        int empties = 0;
        eng::Transform& grid = dialog->BuffContainerGo->transform();
        for (int i = 0; i < grid.child_count(); ++i) {
            auto item = HotGameObjectExt::GetHotComponent<CardDetailSkillInfoItemCtrl>(grid.child(i).owner());
            ASSERT_TRUE(item);
            // An item without skill info is an empty slot, so every child of the grid counts
            // either as an icon or as an empty.
            if (item->CurSkillInfo()) icons.push_back(std::to_string(item->CurSkillInfo()->ID));
            else ++empties;
        }
        EXPECT_EQ(icons, (std::vector<std::string>{"203", "201", "202"})) << "table order";
        EXPECT_EQ(empties, c.empties);
        dialog->HideDialog();
    }
}

TEST_F(ExpeditionBuffTest, ThePickUpTextRisesAHundredInTwoSecondsAndGoesAtTwoPointOne) {
    auto anchor = eng::SceneObject::create("Anchor", &ui.panel->transform());
    // The mirrored anchor gives a scale that differs from the default, so the check below proves
    // that the text takes the anchor's scale.
    anchor->transform().set_local_scale({-1, 1, 1});
    anchor->transform().set_position({50, 60, 0});
    auto text = ExpeditionBuffPickupAnimCtrl::Show(&anchor->transform(), "L473");
    ASSERT_TRUE(text);
    // The Ref turns false once its object is destroyed, whereas the shared pointer to the
    // component would go on holding it. That is how the end of the text is seen.
    eng::Ref<eng::SceneObject> go = text->gameObject;
    EXPECT_EQ(text->BuffNameText->text, "L473");
    EXPECT_EQ(go->transform().local_scale(), (eng::Vec3{-1, 1, 1}));
    const float y = go->transform().local_position().y;
    advance(2.0);
    EXPECT_NEAR(go->transform().local_position().y, y + 100, 0.01);
    ASSERT_TRUE(go);
    // This brings the time to 2.2 s, just past the end at 2.1 s. At 2.0 s the rise was complete
    // and the object still there.
    advance(0.2);
    EXPECT_FALSE(go) << "gone at 2.1 s";
}

}  // namespace
