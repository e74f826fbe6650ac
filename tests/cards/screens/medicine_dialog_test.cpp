// The experience-medicine dialog against the real game server: the automatic
// selection, the capped preview, the plus and minus steps, and the use with
// its order (card refresh, then the spend, then the dialog gone).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cards/screens/CardPropHeroUpdataeAlert.h"
#include "data/LogicCache.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "tests/cards/screens/card_screens_fixture.h"

namespace {

using card_testing::kGetPlayerRes;
using card_testing::kRefresh;
using card_testing::kTotal;
using card_testing::Rule;

// Plays the use of experience medicines from the opening of the dialog to its close, with scripted
// server answers. SetUp fixes the player's level and the growth table, and a test then gives the
// stock through Medicines or Listed. Both must be set before Open, which adds the card, shows the
// dialog and waits until its data has arrived. From there the tests press its buttons or move its
// slider, and read the texts, the requests sent and the log.
class MedicineDialogTest : public card_testing::CardScreensTest {
protected:
    void SetUp() override {
        CardScreensTest::SetUp();
        // Texts come back as their key in brackets, so a toast can be checked as "[363]" whatever
        // the language.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        // Player level 2; the table {1: 100, 2: 200, 3: 300}.
        eng::Json player = card_testing::PlayerMap("p-1");
        player["player_level"] = 2;
        Player::InitLocalPlayer(PlayerModel(player));
        Growth({100, 200, 300});
        peer.reply(kTotal, Rule(Rule::Kind::Now, "", eng::Json::object()));
    }
    // The growth table the server answers: levels 1, 2, ... needing `needs`.
    void Growth(const std::vector<int>& needs) {
        eng::Json config = eng::Json::object();
        for (size_t i = 0; i < needs.size(); ++i)
            config["r" + std::to_string(i + 1)] = {{"hero_level", i + 1}, {"next_exp", needs[i]}};
        // Both bonus tables are empty, so the needs count exactly as given. A test may call this
        // again before Open to replace the table from SetUp.
        peer.reply(LogicCache::kHeroGrowCmd,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"config", config},
                                  {"addGradeConfig", eng::Json::object()},
                                  {"addRarityConfig", eng::Json::object()}}));
    }
    static int64_t Owned(const char* id) {
        auto medic = UtilResManagerFrame::inst()->pool().GetResourceData("p-1", "5", id);
        // -1 tells a medicine missing from the pool apart from one with none left.
        return medic ? medic->num() : -1;
    }
    // The four medicines the server holds: (owned, experience each).
    void Medicines(std::vector<std::pair<int64_t, std::string>> held) {
        std::vector<std::tuple<int, int64_t, std::string>> listed;
        // Ids run from 9 in list order, so the second medicine is "10", the id that the tests of a
        // use look for.
        for (size_t i = 0; i < held.size(); ++i) listed.emplace_back(9 + static_cast<int>(i), held[i].first, held[i].second);
        Listed(listed);
    }
    // The medicines the server lists, by id: (id, owned, experience each).
    void Listed(const std::vector<std::tuple<int, int64_t, std::string>>& held) {
        // The answer has two halves with the same keys, type "5" and then the id: the dynamic one
        // holds the count owned, the static one describes the medicine, with its experience as
        // text in `params`.
        eng::Json dynamic = eng::Json::object(), statics = eng::Json::object();
        for (const auto& [n, owned, exp] : held) {
            const std::string id = std::to_string(n);
            dynamic["5"][id] = {{"r_num", owned}};
            statics["5"][id] = {{"r_type", "5"}, {"r_id", n}, {"name", "medic" + id},
                                {"desc", "d"}, {"img", "m;m"}, {"params", exp}, {"forward", ""},
                                {"rarity", 1}};
        }
        peer.reply(kGetPlayerRes, Rule(Rule::Kind::Now, "", eng::Json{{"dynamic_data", dynamic}, {"static_data", statics}}));
    }
    // Card 1012 at level 1 with 50 experience, shown in a new dialog.
    std::shared_ptr<CardPropHeroUpdataeAlert> Open() {
        eng::Json record = hero_db::Record("m", 1);
        record["card_id"] = 1012;
        record["card_exp"] = 50;
        card = std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
        cards->AddCard(card);
        auto dialog = CardPropHeroUpdataeAlert::Show();
        EXPECT_TRUE(dialog);
        if (!dialog) return nullptr;
        dialog->RefreshUI(card);
        // No pending request is not enough by itself, since that is also true before the first is
        // sent. A maxLevel other than 0 shows that the cap has been worked out.
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && dialog->maxLevel() != 0; }));
        return dialog;
    }
    // Toasts are read from the info log, so clearing the log forgets the earlier ones too.
    bool Toasted(const std::string& text) const { return log->has(eng::LogLevel::Info, text); }
    static std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->text : std::string(); }

    std::shared_ptr<CardHeroModel> card;
};

TEST_F(MedicineDialogTest, ItSelectsTheFirstOwnedMedicinePreviewsTheCapAndUsesIt) {
    Medicines({{0, "100"}, {5, "100"}, {9, "100"}, {0, "100"}});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // Levels 1 and 2 need 100 + 200; less the 50 the card has, plus one to reach level 3, this is
    // 251.
    EXPECT_EQ(dialog->canAddExp(), 251);
    EXPECT_EQ(dialog->maxLevel(), 2);
    ASSERT_EQ(dialog->items().size(), 4u);
    EXPECT_EQ(dialog->selected(), dialog->items()[1].get()) << "the template's open toggle was switched off first";
    // min(5, ceil(251 / 100)) medicines reach the cap: the table's last level.
    EXPECT_EQ(dialog->useNum(), 3);
    // The slider reaches to the 5 owned, although 3 are enough.
    EXPECT_EQ(dialog->ExpMedicUseNumSlider->max_value(), 5);
    EXPECT_EQ(dialog->ExpMedicUseNumSlider->value(), 3);
    EXPECT_EQ(TextOf(dialog->TargetLevelText), "Level Max");
    EXPECT_EQ(TextOf(dialog->TargetExpText), "");
    // Three medicines are worth 300, but the preview shows the capped amount.
    EXPECT_EQ(TextOf(dialog->IncresedExpNumText), "+251");
    EXPECT_EQ(TextOf(dialog->CurLevelText), "LV.1 / LV.2");
    EXPECT_EQ(TextOf(dialog->CurExpText), "50/100");
    // 50 + 251 = 301 passes both levels and leaves 1, which is not carried over at the last level:
    // the surplus is 0.
    EXPECT_EQ(dialog->target(), 3);
    EXPECT_EQ(dialog->surplus(), 0);

    int refreshed = 0;
    bool goneAtRefresh = false;
    // Weak, because a shared copy in the callback would itself keep the dialog alive and spoil the
    // check.
    std::weak_ptr<CardPropHeroUpdataeAlert> weak = dialog;
    dialog->_RefreshCardPropBtnHeroDetailPageCtrl = [&] {
        ++refreshed;
        // One frame is run inside the callback, so that a dialog destroyed just before it has time
        // to go.
        step(1);
        goneAtRefresh = !weak.lock() || IsNone(weak.lock());
    };
    // The spend names type 5, id 10 and count 3, which takes the stock from 5 to 2.
    peer.reply(CardPropHeroUpdataeAlert::kUseCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"subRes", {{"subResource", {{"common", {"5,10,3"}}}}}}}));
    eng::Json record = hero_db::Record("m", 3);
    record["card_id"] = 1012;
    record["card_exp"] = 0;
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    dialog->OnClickUseBtn();
    // The test gives up its own pointer while the request is still open, so the dialog has to last
    // until the answer without it.
    dialog.reset();
    ASSERT_TRUE(pump_until_frozen([&] { return refreshed > 0 && rpc->PendingCount() == 0; }));
    const auto sent = peer.requests_for(CardPropHeroUpdataeAlert::kUseCmd);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the previewed result, target level 3 with 0 experience, and the capped
    // 251 as text, not the 300 the medicines are worth.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"costExpMedic", "5,10,3"}, {"targetLevel", 3}, {"cardExp", 0},
                                         {"addExp", "251"}, {"CardPcid", "m"}, {"PlayerLv", 2}}));
    EXPECT_EQ(card->card_level, 3) << "refreshed before the dialog went";
    auto medic = UtilResManagerFrame::inst()->pool().GetResourceData("p-1", "5", "10");
    ASSERT_TRUE(medic);
    EXPECT_EQ(medic->num(), 2) << "the spend applied";
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(goneAtRefresh);
}

// The server leaves out the medicines it does not list: each toggle still
// shows its own medicine with its own count, found by id.
TEST_F(MedicineDialogTest, EachToggleShowsItsOwnMedicineWhenTheAnswerLeavesSomeOut) {
    // Ids 9 and 11 are left out, and 12 is listed before 10.
    Listed({{12, 2, "100"}, {10, 5, "50"}});
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->group);
    ASSERT_EQ(dialog->items().size(), 2u);
    eng::Transform& toggles = dialog->group->owner().transform();
    const std::pair<int, int64_t> shown[] = {{10, 5}, {12, 2}};
    // A medicine's toggle is its id less 9, so 10 sits at 1 and 12 at 3. Filling the toggles in
    // order would put them at 0 and 1.
    const int places[] = {1, 3};
    for (size_t i = 0; i < 2; ++i) {
        const auto& item = dialog->items()[i];
        ASSERT_TRUE(item && item->data() && item->gameObject);
        EXPECT_EQ(item->data()->ResId, shown[i].first);
        EXPECT_EQ(item->data()->Count, shown[i].second);
        EXPECT_EQ(item->gameObject->transform().parent(), toggles.child(places[i]).find("AwardContainer"))
            << "medicine " << shown[i].first << " sits in its own toggle";
    }
    // One warning for each of the ids 9 and 11.
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "is not in the answer"), 2);
    EXPECT_EQ(dialog->selected(), dialog->items()[0].get());
    ASSERT_TRUE(dialog->curSelectExpMedicResData());
    EXPECT_EQ(dialog->curSelectExpMedicResData()->id(), 10);
    EXPECT_EQ(dialog->useNum(), 5) << "min(5 owned, ceil(251 / 50))";
}

TEST_F(MedicineDialogTest, NothingOwnedSelectsTheFirstAndAUseSendsNothing) {
    Medicines({{0, "100"}, {0, "100"}, {0, "100"}, {0, "100"}});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // With none owned the choice falls back to the first medicine, which leaves a valid selection
    // with a count of 0.
    EXPECT_EQ(dialog->selected(), dialog->items()[0].get());
    EXPECT_EQ(dialog->useNum(), 0);
    EXPECT_EQ(dialog->ExpMedicUseNumSlider->max_value(), 0);
    dialog->OnClickUseBtn();
    dialog->OnClickExpNumAdd(0);
    // Runs before the check, so that a request wrongly made by either press would have had time to
    // show up.
    Sent();
    EXPECT_TRUE(peer.requests_for(CardPropHeroUpdataeAlert::kUseCmd).empty());
    EXPECT_TRUE(Toasted("[242]"));
}

// A medicine worth nothing is unusable, logged once.
TEST_F(MedicineDialogTest, AMedicineWorthNothingCountsZero) {
    Medicines({{4, "0"}, {0, "100"}, {0, "100"}, {0, "100"}});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->useNum(), 0);
    // Checked before the press on use, so the error comes from the selection and its count.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "gives no experience"), 1);
    dialog->OnClickUseBtn();
    Sent();
    EXPECT_TRUE(peer.requests_for(CardPropHeroUpdataeAlert::kUseCmd).empty());
}

TEST_F(MedicineDialogTest, PlusAndMinusStepWithinTheCapAndTheSliderEventOfAPressIsSwallowed) {
    // 9 are owned and 3 are useful, so it is the cap that stops the plus button here, not the
    // stock.
    Medicines({{0, "100"}, {9, "100"}, {0, "100"}, {0, "100"}});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->useNum(), 3);
    // Beyond the cap: the player's level text, the count back to 3.
    dialog->OnClickExpNumAdd(0);
    EXPECT_TRUE(Toasted("[363]"));
    EXPECT_EQ(dialog->useNum(), 3);
    // Clears the toast of the short press, which would otherwise make the next check fail.
    log->clear();
    dialog->OnClickExpNumAdd(0.6f);
    EXPECT_FALSE(Toasted("[363]")) << "a long press of plus stays quiet";
    // Minus: one, the slider follows and its event is swallowed.
    dialog->OnClickExpNumSub(0);
    EXPECT_EQ(dialog->useNum(), 2);
    EXPECT_EQ(dialog->ExpMedicUseNumSlider->value(), 2);
    EXPECT_EQ(TextOf(dialog->ExpMedicUseNumberText), "<color=#00FF00FF>2</color>");
    EXPECT_EQ(TextOf(dialog->TargetLevelText), "LV.2 / LV.2");
    // 50 + 2 * 100 = 250; level 1 takes 100 and leaves 150 of the 200 that level 2 needs.
    EXPECT_EQ(TextOf(dialog->TargetExpText), "150/200");
    EXPECT_EQ(dialog->target(), 2);
    // The next slider move counts again.
    dialog->ExpMedicUseNumSlider->set_value(1);
    EXPECT_EQ(dialog->useNum(), 1);
    EXPECT_EQ(TextOf(dialog->TargetLevelText), "LV.2 / LV.2");
    EXPECT_EQ(TextOf(dialog->TargetExpText), "50/200");
    dialog->OnClickExpNumSub(0);
    // The second press starts from 0 and must leave it there, not go to -1.
    dialog->OnClickExpNumSub(0);
    EXPECT_EQ(dialog->useNum(), 0);
}

// A level that needs no experience shows a full bar, with one warning.
TEST_F(MedicineDialogTest, ALevelNeedingNoExperienceShowsAFullBar) {
    Growth({0, 200, 300});
    Medicines({{0, "100"}, {5, "100"}, {0, "100"}, {0, "100"}});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // The bar's share would be 50 / 0, so the fill is set to full instead of being divided.
    EXPECT_EQ(TextOf(dialog->CurExpText), "50/0");
    ASSERT_TRUE(dialog->CurExpSliderFillImg);
    EXPECT_FLOAT_EQ(dialog->CurExpSliderFillImg->owner().transform().local_scale().x, 1);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "needs no experience"), 1);
}

// An answer without its spend still refreshes the card and closes; a failed
// use only logs, and the dialog stays as it was.
TEST_F(MedicineDialogTest, AUseAnswerWithoutItsSpendClosesAndAFailedUseKeepsTheDialog) {
    Medicines({{0, "100"}, {5, "100"}, {0, "100"}, {0, "100"}});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->useNum(), 3);
    int refreshed = 0;
    dialog->_RefreshCardPropBtnHeroDetailPageCtrl = [&] { ++refreshed; };
    eng::Json record = hero_db::Record("m", 3);
    record["card_id"] = 1012;
    // Set before the failing use, so that the missing refresh request below is due to the failure
    // alone.
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));

    // Answers one request with the error; the second use gets the rule set further down.
    peer.reply_once(CardPropHeroUpdataeAlert::kUseCmd, Rule(Rule::Kind::Now, "busy", eng::Json::object()));
    dialog->OnClickUseBtn();
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "\"busy\""));
    EXPECT_FALSE(IsNone(dialog)) << "the dialog stays";
    EXPECT_TRUE(peer.requests_for(kRefresh).empty());
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(dialog->useNum(), 3);
    // The stock and the chosen count are unchanged, so the player can press use again.
    EXPECT_EQ(Owned("10"), 5);

    peer.reply_once(CardPropHeroUpdataeAlert::kUseCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    log->clear();
    dialog->OnClickUseBtn();
    std::weak_ptr<CardPropHeroUpdataeAlert> weak = dialog;
    dialog.reset();
    ASSERT_TRUE(pump_until_frozen([&] { return refreshed > 0 && rpc->PendingCount() == 0; }));
    EXPECT_EQ(peer.requests_for(CardPropHeroUpdataeAlert::kUseCmd).size(), 2u);
    EXPECT_EQ(card->card_level, 3);
    // The lack of a spend is logged as an error, yet the card is refreshed from its record and the
    // callback runs once.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no subRes"), 1);
    EXPECT_EQ(Owned("10"), 5) << "nothing spent";
    EXPECT_EQ(refreshed, 1);
    // The callback here runs no frame of its own, so one is given for the dialog to go.
    step(1);
    EXPECT_TRUE(!weak.lock() || IsNone(weak.lock()));
}

}  // namespace
