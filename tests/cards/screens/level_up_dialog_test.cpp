// The level-up confirmation dialog against the real game server: what it
// shows, its skill popup, and the confirm, which hides it however the
// request ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/CardModelHelper.h"
#include "cards/CardModule.h"
#include "cards/SkillInfo.h"
#include "cards/screens/UpgradeCardLevelDialog.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "framework/ZRUtils.h"
#include "tests/cards/screens/card_detail_fixture.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"

namespace {

using card_testing::kRefresh;
using card_testing::Rule;

// Opens the confirmation dialog, presses its button and watches how it closes, with the server's
// answers set by rules on the fixture's peer. A confirm sends the level-up request, then the card
// is refreshed, and the dialog hides once that has ended, well or badly. Show makes one dialog per
// test and shows the same object again on later calls, so a case must have hidden it before the
// next begins.
constexpr const char* kLevelUp = "main.logic_upGrade.on_heroUpgradeInUpdateDiolag";

class LevelUpDialogTest : public card_testing::CardDetailTest {
protected:
    // Shows a fresh dialog with (card, skill, level), as the hero page does.
    std::shared_ptr<UpgradeCardLevelDialog> Show(const std::shared_ptr<CardHeroModel>& card,
                                                 const std::shared_ptr<SkillInfo>& skill, int level) {
        if (!dialog) dialog = UIDialog::CreateDialog<UpgradeCardLevelDialog>();
        // The type is passed beside each pointer, since one test gives a null skill, which has no
        // object to read a type from.
        eng::rt::Args args{eng::rt::Any::boxed(card, eng::rt::type_of<CardHeroModel>()),
                           eng::rt::Any::boxed(skill, eng::rt::type_of<SkillInfo>()), eng::rt::Any(level)};
        // The arguments are a local passed by address. Waiting here until the dialog is shown
        // keeps them alive while it opens.
        UIUtils::ShowBlur2(dialog, &args);
        EXPECT_TRUE(pump_until([&] { return dialog->shown(); })) << Errors();
        return dialog;
    }
    // Skill 51 of the card's definition at level 1.
    std::shared_ptr<SkillInfo> Skill(const CardHeroModel& card) {
        std::shared_ptr<SkillInfo> skill;
        CardModelHelper::CheckUpgradeActiveSkill("1,51", 1, skill);
        EXPECT_TRUE(skill);
        (void)card;
        return skill;
    }
    // The wrapper's parts are weak references and the locked pointers are used unchecked, so this
    // needs a dialog that has been shown, as Confirm does.
    int Costs() const { return dialog->wrapper()->cost.lock()->Count(); }
    void Confirm() { dialog->wrapper()->comfirmBtn.lock()->onClick().invoke(); }
    // Waits for the requests as well as the dialog, so that no late answer reaches the next case.
    bool Hidden() {
        return pump_until_frozen([&] { return !dialog->shown() && rpc->PendingCount() == 0; });
    }

    std::shared_ptr<UpgradeCardLevelDialog> dialog;
};

TEST_F(LevelUpDialogTest, ShowsTheSkillTheCostOfTheLevelsAndBothPowers) {
    struct Case {
        int level, target;
        // Read as none or some; the number of cost items is compared with the dialog's own records
        // instead.
        int costs;  // 0: none
    } cases[] = {{2, 3, 1}, {2, 4, 1}, {2, 2, 0}, {5, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " -> " + std::to_string(c.target));
        // The id is built from both levels, such as "c23" and "c24", so the cases do not share a
        // card.
        auto card = Owned("c" + std::to_string(c.level) + std::to_string(c.target), c.level);
        auto skill = Skill(*card);
        auto d = Show(card, skill, c.target);
        ASSERT_TRUE(d && d->wrapper()) << Errors();
        EXPECT_EQ(d->card, card);
        EXPECT_EQ(d->level, c.target);
        EXPECT_EQ(Costs(), static_cast<int>(d->records.size()));
        EXPECT_EQ(d->records.empty(), c.costs == 0) << "a target not above the level costs nothing";
        int64_t gold = 0;
        for (const ResRecord& r : d->records) {
            EXPECT_EQ(r.type, 5);
            gold += r.count;
        }
        // From 2 to 4 this is 100 * 2 = 200. The test on `costs` matters for 5 to 3, where the
        // product would be -200.
        EXPECT_EQ(gold, c.costs ? 100 * (c.target - c.level) : 0) << "the levels' costs summed";
        EXPECT_EQ(d->wrapper()->skill.lock()->Info(), skill);
        EXPECT_EQ(Label(d->wrapper()->before_fight), std::to_string(card->fightingWithoutGroup));
        // The expected text comes from the same helper, so this checks which value is shown and
        // not how it is computed.
        EXPECT_EQ(Label(d->wrapper()->after_fight),
                  zr_numtext::Float(CardModelHelper::GetFightDeltaOnCardlevelChanged(*card, c.target)));
        d->Hide();
        step(2);
    }
    // Looks for the dialog's name alone, so errors logged by other code do not fail the test.
    EXPECT_EQ(Errors().find("UpgradeCardLevelDialog"), std::string::npos) << Errors();
}

TEST_F(LevelUpDialogTest, ASkillTapOpensItsDescriptionAboveTheItemAndWithoutASkillNothing) {
    auto card = Owned("a", 2);
    auto d = Show(card, nullptr, 3);
    ASSERT_TRUE(d && d->wrapper());
    // Taken once and used again after the second Show, which works because the dialog object is
    // the same.
    auto item = d->wrapper()->skill.lock();
    item->onClick().invoke();
    EXPECT_FALSE(UIRoot::popup());
    d->Hide();
    step(2);

    Show(card, Skill(*card), 3);
    item->onClick().invoke();
    auto popup = std::dynamic_pointer_cast<CardDetailSkillDescDiolagCtrl>(UIRoot::popup());
    ASSERT_TRUE(popup);
    const eng::Vec3 top = AutoAnchor::GetAutoAnchoredPos(item->rectTransform(), popup->rectTransform(), UGUISide::Top);
    EXPECT_EQ(popup->rectTransform()->anchored_position(), (eng::Vec2{top.x, top.y}));
}

TEST_F(LevelUpDialogTest, TheConfirmPlaysTheSoundBeforeAnyAnswerAndHidesAfterTheRefresh) {
    Own(1000);
    // Held back until release_later, so the test can look at the dialog between the press and the
    // answer.
    peer.reply(kLevelUp, Rule(Rule::Kind::Later, "", eng::Json{{"subRes", eng::Json::object()}}));
    auto card = Owned("a", 2);
    Show(card, Skill(*card), 3);
    // Counted before the press, because opening the dialog may have played sounds of its own.
    const size_t before = Played().size();
    Confirm();
    step(1);
    const auto played = Played();
    ASSERT_EQ(played.size(), before + 1);
    EXPECT_EQ(played.back(), "ui_cardupgrade");
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kLevelUp).empty(); }));
    const auto sent = peer.requests_for(kLevelUp).front();
    EXPECT_EQ(sent["data"], (eng::Json{{"level", 3}, {"pcid", "a"}}));
    step(3);
    EXPECT_TRUE(dialog->shown()) << "open until the card is refreshed";
    // The card's new level comes from this refresh record; the level-up answer carries none.
    eng::Json record = hero_db::Record("a", 3);
    record["card_id"] = 1012;
    // Set before the held answer is released, because that answer is what leads to the refresh
    // request.
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    peer.release_later(1);
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(card->card_level, 3);
}

TEST_F(LevelUpDialogTest, EveryWayTheRequestEndsHidesTheDialog) {
    struct Case {
        const char* name;
        const char* levelUpError;  // "" for a success
        const char* refreshError;  // "" for a refresh that passes
    } cases[] = {{"refused, refreshed", "NO_RES", ""},
                 {"passed, the refresh fails", "", "卡牌刷新失败"},
                 {"refused, the refresh fails", "NO_RES", "卡牌刷新失败"}};
    Own(1000);
    auto card = Owned("a", 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(kLevelUp, Rule(Rule::Kind::Now, c.levelUpError, eng::Json{{"subRes", eng::Json::object()}}));
        // The record stays at level 2, so the card can serve all three cases and must still be at
        // 2 even where the refresh passes.
        eng::Json record = hero_db::Record("a", 2);
        record["card_id"] = 1012;
        peer.reply(kRefresh, Rule(Rule::Kind::Now, c.refreshError, eng::Json{{"dataList", {record}}}));
        Show(card, Skill(*card), 3);
        Confirm();
        // Must finish before the next case replaces the rules and shows the same dialog again.
        EXPECT_TRUE(Hidden());
        EXPECT_EQ(card->card_level, 2);
    }
}

}  // namespace
