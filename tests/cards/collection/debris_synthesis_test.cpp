// The debris synthesis scene against the game server: the listed debris in
// the server's order with their counts, a synthesis that shows the new card
// and takes the need off the count, the grid fitted to the scroll view, the
// lower arrow and the scene's leaving with its view.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cards/CardDebris.h"
#include "cards/collection/CardDebrisWidgets.h"
#include "cards/collection/DebrisHeChengScene.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "modes/collection/carddraw/DivinationAwardDisplayDialogCtrl.h"
#include "modes/collection/carddraw/DivinationCardBoxCtrl.h"
#include "tests/support/carddraw_templates.h"
#include "tests/cards/screens/card_detail_fixture.h"
#include "ui/core/UIUtils.h"

namespace {

using card_testing::CardDetailTest;
using card_testing::Rule;

// Each test scripts the server's answers on `peer` first, then enters the scene and waits for its
// items. The answers have to be in place before the scene opens, because entering it sends the
// list command and, for a list with debris, the request for counts.
class DebrisSynthesisTest : public CardDetailTest {
protected:
    void SetUp() override {
        CardDetailTest::SetUp();
        testing_support::WriteCardDrawTemplates(device_root / "Resources");
    }
    // The server names these debris; `own` of each, 30 needed.
    void List(const std::vector<std::pair<int, int64_t>>& debris) {
        // One list of ids feeds three structures: `list` is an array and so keeps the order given,
        // while `dynamic` and `statics` are objects keyed by the id as text. The owned count goes
        // into `r_num`, and the 30 needed is the first number in `params`.
        eng::Json list = eng::Json::array(), dynamic = eng::Json::object(), statics = eng::Json::object();
        for (const auto& [id, own] : debris) {
            const std::string key = std::to_string(id);
            list.push_back({{"id", id}});
            dynamic[key] = {{"r_num", own}};
            statics[key] = {{"r_type", "6"}, {"r_id", id},         {"name", "d" + key}, {"desc", "d"},
                            {"img", "c;c"},  {"params", "30,0,3,0,1,1,0"}, {"forward", ""}, {"rarity", 3}};
        }
        // Two answers are needed for one listing. The list command gives the ids alone, and the
        // player resource request gives counts and descriptions under type "6". An id that was
        // missing from the second answer would have no count to show.
        peer.reply(DebrisHeChengCtrl::kListCmd, Rule(Rule::Kind::Now, "", eng::Json{{"dataDic", list}}));
        peer.reply(card_testing::kGetPlayerRes,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"dynamic_data", {{"6", dynamic}}}, {"static_data", {{"6", statics}}}}));
    }
    // Null while the current view is of another type, so it can be polled during the change of
    // views.
    static std::shared_ptr<DebrisHeChengView> SynthesisView() {
        return std::dynamic_pointer_cast<DebrisHeChengView>(UIRoot::current());
    }
    // Opens the scene through the view command and returns once the data has arrived, the loading
    // display is gone and no call is pending. A failed wait is recorded without stopping the test,
    // so the result may be null and callers assert on it before use.
    std::shared_ptr<DebrisHeChengCtrl> EnterSynthesis() {
        UIRoot::Forward(DebrisHeChengView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = SynthesisView();
            return v && v->wrapper && v->wrapper->dataGetFinish() && !UIRoot::loading() && rpc->PendingCount() == 0;
        })) << Errors();
        auto v = SynthesisView();
        return v ? v->wrapper : nullptr;
    }
    // Reads the items from the anchor's children, in child order, so comparing by position also
    // checks the order on screen. Children already destroyed but still attached are skipped, as
    // are those without an item component.
    static std::vector<std::shared_ptr<DebrisHCItemCtrl>> Items(const DebrisHeChengCtrl& scene) {
        std::vector<std::shared_ptr<DebrisHCItemCtrl>> out;
        for (const auto& child : scene.debrisAnchor->owner().children())
            if (!child->destroyed())
                if (auto item = HotGameObjectExt::GetHotComponent<DebrisHCItemCtrl>(*child)) out.push_back(item);
        return out;
    }
    static void Press(const DebrisHCItemCtrl& item) { item.HeChengBtn->get<eng::Button>()->press(); }
    // Searches the scene afresh at each call, so the result tells which award displays exist now.
    // A list kept from an earlier call would still hold displays that have closed since.
    std::vector<std::shared_ptr<DivinationAwardDisplayDialogCtrl>> Displays() {
        return HotGameObjectExt::GetHotComponentsInChildren<DivinationAwardDisplayDialogCtrl>(
            UIRootCtrl::DefaultPanel()->owner(), true);
    }
};

TEST_F(DebrisSynthesisTest, TheDebrisAreListedInTheServersOrderWithTheirCountsAndEveryFourthDecorated) {
    // The ids are deliberately out of numeric order: a scene that sorted them would fail. Even
    // positions own 30, exactly the need, and odd ones own 12, so the two states of the button and
    // of the count alternate.
    const std::vector<int> ids{1019, 1011, 1015, 1012, 1018, 1013, 1017, 1014, 1016};
    std::vector<std::pair<int, int64_t>> debris;
    for (size_t i = 0; i < ids.size(); ++i) debris.emplace_back(ids[i], i % 2 ? 12 : 30);
    List(debris);
    auto scene = EnterSynthesis();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(pump_until([&] { return Items(*scene).size() == ids.size(); })) << Errors();
    // All nine counts are fetched with one request, whose pairs of type 6 and id follow the list's
    // order.
    const auto asked = peer.requests_for(card_testing::kGetPlayerRes);
    ASSERT_EQ(asked.size(), 1u);
    eng::Json pairs = eng::Json::array();
    for (int id : ids) pairs.push_back({6, id});
    EXPECT_EQ(asked[0]["data"], (eng::Json{{"res_type_id", pairs}}));
    const auto items = Items(*scene);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->data().id, ids[i]);
        EXPECT_EQ(items[i]->index(), static_cast<int>(i));
        EXPECT_EQ(items[i]->data().ownCount, i % 2 ? 12 : 30);
        EXPECT_EQ(items[i]->data().needCount, 30);
        // With nine items the decoration falls on positions 0, 4 and 8.
        EXPECT_EQ(items[i]->tabel->active_self(), i % 4 == 0);
        EXPECT_EQ(items[i]->HeChengBtn->active_self(), i % 2 == 0) << "the button only where the need is held";
        ASSERT_TRUE(items[i]->face());
        EXPECT_EQ(items[i]->face()->gameObject->transform().parent(), items[i]->debrisAnchor.get());
        // The owned number is green once it reaches the need, equality included, and red below it.
        // The need after the slash has no colour.
        EXPECT_EQ(items[i]->face()->countText->text, i % 2 ? "<color=#FF0000>12</color>/30" : "<color=#00FF00>30</color>/30");
    }
}

TEST_F(DebrisSynthesisTest, TwiceTheNeedSynthesisesTwiceThenTheButtonHides) {
    List({{1013, 60}});
    // The answer names the card and its pcid but carries no count. The 30 expected after the press
    // is therefore 60 owned less the 30 needed, and a second press brings it to 0.
    peer.reply(DebrisHCItemCtrl::kHeChengCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"addResource", {{"card", {{1013, "pc-new"}}}}}}));
    auto scene = EnterSynthesis();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(pump_until([&] { return Items(*scene).size() == 1; })) << Errors();
    // The same item is used for both presses, which shows that the count and button are updated in
    // place and the list need not be built again.
    auto item = Items(*scene)[0];
    Press(*item);
    ASSERT_TRUE(pump_until([&] { return item->data().ownCount == 30; })) << Errors();
    EXPECT_TRUE(item->HeChengBtn->active_self());
    EXPECT_EQ(item->face()->countText->text, "<color=#00FF00>30</color>/30") << "the face shows the new count";
    const auto sent = peer.requests_for(DebrisHCItemCtrl::kHeChengCmd);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"debrisId", 1013}}));
    EXPECT_TRUE(cards->GetCardByPcid("pc-new")) << "the new card joined the player's cards";
    auto displays = Displays();
    ASSERT_EQ(displays.size(), 1u);
    ASSERT_EQ(displays[0]->Boxes().size(), 1u);
    EXPECT_EQ(displays[0]->Boxes()[0]->BoxCardHeroDetailModel()->card_id, 1013);
    EXPECT_EQ(displays[0]->Boxes()[0]->OwnState(), CardOwnedState::CARD_OWN_STATE_NO) << "it came with a pcid";
    EXPECT_TRUE(displays[0]->IsDanChou());
    // The display covers the screen until its card has turned and the mask closes it.
    auto shown = displays[0];
    // Closing has to wait until the display accepts clicks. The test then waits for it to
    // disappear, as otherwise the single display expected after the second press would be counted
    // together with this one.
    ASSERT_TRUE(pump_until([&] { return shown->CheckCanClick(); })) << Errors();
    shown->OnClickClose();
    ASSERT_TRUE(pump_until([&] { return Displays().empty(); })) << Errors();

    // A card without a pcid was owned already; the rest is short of the need.
    peer.reply(DebrisHCItemCtrl::kHeChengCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"addResource", {{"card", {{1013, ""}}}}}}));
    Press(*item);
    ASSERT_TRUE(pump_until([&] { return item->data().ownCount == 0; })) << Errors();
    // 0 is below the need of 30, so the button goes, whereas after the first press the 30 left
    // were still enough for it to stay.
    EXPECT_FALSE(item->HeChengBtn->active_self());
    displays = Displays();
    ASSERT_EQ(displays.size(), 1u);
    ASSERT_EQ(displays[0]->Boxes().size(), 1u);
    EXPECT_EQ(displays[0]->Boxes()[0]->OwnState(), CardOwnedState::CARD_OWN_STATE_YES);
    EXPECT_FALSE(displays[0]->Boxes()[0]->DebrisFace()) << "card 1013 has no debris row: its box stays empty";
    EXPECT_NE(Errors().find("card 1013 has no debris"), std::string::npos) << Errors();
}

TEST_F(DebrisSynthesisTest, AnAnswerWithoutACardOnlyTakesTheCountAndAListThatIsNoListShowsNothing) {
    List({{1013, 60}});
    // An empty card array is still an answer to the synthesis: the count drops from 60 to 30 as
    // usual, but no display opens and an error is logged.
    peer.reply(DebrisHCItemCtrl::kHeChengCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"addResource", {{"card", eng::Json::array()}}}}));
    auto scene = EnterSynthesis();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(pump_until([&] { return Items(*scene).size() == 1; })) << Errors();
    auto item = Items(*scene)[0];
    // Cleared just before the press, so that the error looked for below comes from this answer and
    // not from entering the scene.
    log->clear();
    Press(*item);
    ASSERT_TRUE(pump_until([&] { return item->data().ownCount == 30; })) << Errors();
    EXPECT_TRUE(Displays().empty());
    EXPECT_NE(Errors().find("the answer adds no card"), std::string::npos) << Errors();
    Leave();

    // Here `dataDic` is an object keyed by id instead of an array. The scene still finishes
    // loading, which `EnterSynthesis` relies on, but lists nothing.
    peer.reply(DebrisHeChengCtrl::kListCmd, Rule(Rule::Kind::Now, "", eng::Json{{"dataDic", {{"1013", {{"id", 1013}}}}}}));
    log->clear();
    scene = EnterSynthesis();
    ASSERT_TRUE(scene);
    // There is no event to wait for when nothing is expected, so a few frames are run to give a
    // wrongly created item the chance to appear.
    step(3);
    EXPECT_TRUE(Items(*scene).empty());
    EXPECT_NE(Errors().find("\"dataDic\" is no list"), std::string::npos) << Errors();
    // Requests add up over the whole test, so a total of 1 means that the second visit sent none.
    EXPECT_EQ(peer.requests_for(card_testing::kGetPlayerRes).size(), 1u) << "only the first visit asked for counts";
}

TEST_F(DebrisSynthesisTest, TheGridFitsItsLinesIntoTheScrollViewsHeight) {
    List({});
    struct Case {
        const char* name;
        float height;
        int lines;
        float in;       // how far each edge moves in
        float spacing;  // the vertical spacing after
    };
    // needed = 0.5 x 20 + (200 n + 20 (n - 1)).
    for (const Case& c : {Case{"two lines fit", 500, 2, 35, 20}, Case{"two lines exactly", 430, 2, 0, 20},
                          Case{"two lines squeezed", 400, 2, 0, 0}, Case{"one line too high", 100, 1, 0, 20}}) {
        SCOPED_TRACE(c.name);
        log->clear();
        eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&panel->transform(), DebrisHeChengView::kScenePath);
        ASSERT_TRUE(go);
        auto scene = HotGameObjectExt::GetHotComponent<DebrisHeChengCtrl>(*go);
        ASSERT_TRUE(scene);
        // As a template of this height and line count would be, before its first frame.
        auto* view = eng::LayoutRect::of(scene->DragPanelScrollRect->owner());
        view->set_size_delta({1200, c.height});
        scene->FixGridLineCount = c.lines;
        // The edges are read after the resize and before the frame that does the fitting, so the
        // differences checked below come from the fit alone.
        const auto min = view->offset_min(), max = view->offset_max();
        step(1);
        EXPECT_NEAR(view->offset_min().y, min.y + c.in, 1e-4);
        EXPECT_NEAR(view->offset_max().y, max.y - c.in, 1e-4);
        EXPECT_EQ(view->offset_min().x, min.x);
        auto* grid = scene->debrisAnchor->owner().get<eng::GridLayoutGroup>();
        EXPECT_NEAR(grid->spacing.y, c.spacing, 1e-4);
        EXPECT_EQ(grid->spacing.x, 10);
        EXPECT_EQ(log->has(eng::LogLevel::Warning, "spacing kept"), c.lines == 1) << "n 1 divides by nothing";
        // Each case builds its own scene. The old one is destroyed and settled before the next,
        // since the fit changes the view's edges and the grid's spacing.
        eng::destroy(*go);
        Settle();
    }
}

TEST_F(DebrisSynthesisTest, TheLowerArrowFollowsTheScrollOnlyOnceTheDataArrivedAndLeavingTakesTheSceneAway) {
    List({{1013, 12}});
    // This replaces the list answer set by `List` with an empty one that is held back until
    // `release_later`. `EnterSynthesis` cannot be used here, because it waits for the very data
    // that is being withheld.
    peer.reply(DebrisHeChengCtrl::kListCmd, Rule(Rule::Kind::Later, "", eng::Json{{"dataDic", eng::Json::array()}}));
    UIRoot::Forward(DebrisHeChengView::Command);
    ASSERT_TRUE(pump_until([&] {
        return SynthesisView() && SynthesisView()->wrapper && peer.requests_for(DebrisHeChengCtrl::kListCmd).size() == 1;
    })) << Errors();
    auto scene = SynthesisView()->wrapper;
    EXPECT_EQ(scene->gameObject->transform().parent(), UIRootCtrl::DefaultPanel()) << "under the default panel";
    ASSERT_TRUE(scene->DownTip && scene->UpTip);
    EXPECT_EQ(scene->DownTip->sprites().size(), 4u);
    EXPECT_EQ(scene->UpTip->sprites().size(), 4u);
    // Calls the handler directly while the data is outstanding. The later positions go through the
    // scroll view's event instead, which also proves that the scene is subscribed to it.
    scene->onValueChanged({0, 1});
    EXPECT_FALSE(scene->DownTip->owner().active_self()) << "no data yet";

    peer.release_later(1);
    ASSERT_TRUE(pump_until([&] { return scene->dataGetFinish(); })) << Errors();
    EXPECT_TRUE(Items(*scene).empty()) << "an empty list";
    // The scroll view reports its position through its event.
    scene->DragPanelScrollRect->on_value_changed.invoke({0, 0.5f});
    EXPECT_TRUE(scene->DownTip->owner().active_self());
    // x is 0.7 and y is 0, so the arrow hides only if y is the value being read. With x it would
    // have stayed visible, as it did at 0.5.
    scene->DragPanelScrollRect->on_value_changed.invoke({0.7f, 0});
    EXPECT_FALSE(scene->DownTip->owner().active_self()) << "a vertical view reads y";
    EXPECT_TRUE(scene->UpTip->owner().active_self()) << "the upper arrow is never changed";

    // This reference turns false when the object is destroyed. The test's own pointer to the scene
    // is dropped before leaving, so that it plays no part in whether the scene goes away.
    eng::Ref<eng::SceneObject> sceneObject(scene->gameObject.get());
    scene.reset();
    Leave();
    step(1);
    EXPECT_FALSE(sceneObject) << "the scene does not stay over the next view";
    EXPECT_EQ(OpenLoadings(), 0u);
}

}  // namespace
