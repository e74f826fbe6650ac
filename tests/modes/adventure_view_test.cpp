// The adventure view against the real game server: entering (cover, request,
// parameter rewrite, banner, hand-over to the map dialog, footer, cover fade,
// battle exit, no loading id left), a failed map request, the tutorial hooks,
// showing another map, and the jump with its open-state check.
#include <gtest/gtest.h>

#include "modes/ModeDialogs.h"
#include "modes/ModeViews.h"
#include "net/RpcClient.h"
#include "services/SessionManagers.h"
#include "flow/core/FlowManager.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tests/support/footer_state.h"
#include "tests/modes/adventure_fixture.h"
#include "ui/effects/CloudAnimDialog.h"
#include "tests/support/announced_points.h"

namespace adventure_testing {
namespace {

namespace footer_templates = testing_support::footer_templates;

// Follows one entry from the forward to the last fade. The map reply is held back so that the
// state before it (cover, rewritten parameter, pending request) can be checked apart from the
// state after it.
TEST_F(AdventureViewTest, EnteringCoversTheSceneAsksForTheMapAndHandsItToTheMapDialog) {
    // Kind::Later keeps the reply at the peer until release_later is called below.
    peer.reply(AdventureView::kMapDataCmd, Rule(Rule::Kind::Later, "", MapData(195, 101)));
    std::vector<std::string> exits;
    // Writes an exit as the id in brackets plus the result, so an exit with an empty id that was
    // not won reads "[]lost".
    battles->onBattleExit += [&](const std::string& id, bool won) { exits.push_back("[" + id + "]" + (won ? "won" : "lost")); };
    UIRoot::Forward(AdventureView::Command,
                    eng::Json{{"isFromBattle", false}, {"mapId", 195}, {"teleporterTargetTileId", "3_5"}, {"enterGame", true}});
    // The view is looked up in the scene by its path, because it has to be inspected while the
    // change to it is still going on.
    ASSERT_TRUE(pump_until_frozen([&] { return Entering() && Entering()->wrapper; }));
    auto view = Entering();
    // No map was loaded: the cover is over the scene with its own canvas.
    ASSERT_TRUE(view->goBlackMask);
    EXPECT_EQ(view->goBlackMask->name(), "BlackMask");
    EXPECT_EQ(view->goBlackMask->transform().parent(), &view->wrapper->gameObject->transform());
    ASSERT_TRUE(view->goBlackMask->get<eng::Canvas>());
    EXPECT_TRUE(view->goBlackMask->get<eng::Canvas>()->override_sorting);
    EXPECT_EQ(view->goBlackMask->get<eng::Canvas>()->sorting_order, 100);
    // The parameter lost the consumed keys.
    ASSERT_TRUE(view->model);
    // The target tile and enterGame have moved into fields of the view, checked next; the stored
    // parameter keeps only the other two keys.
    EXPECT_EQ(view->model->objParam.get<eng::Json>(), (eng::Json{{"isFromBattle", false}, {"mapId", 195}}));
    EXPECT_EQ(view->teleporterTileId, "3_5");
    EXPECT_TRUE(view->enterGame);
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(AdventureView::kMapDataCmd).size() == 1; }));
    EXPECT_TRUE(UIRoot::loading()) << "the enter waits for the map";
    peer.release_later(1);

    ASSERT_TRUE(pump_until_frozen([&] { return !UIRoot::loading() && footer_templates::FooterShows() > 0; }));
    ASSERT_EQ(peer.requests_for(AdventureView::kMapDataCmd).size(), 1u);
    // The map id went in as the number 195 and is sent as the string "195".
    EXPECT_EQ(peer.requests_for(AdventureView::kMapDataCmd)[0]["data"], (eng::Json{{"mapId", "195"}}));
    // The banner names the map the reply's player was on; the record now names this one.
    EXPECT_EQ(view->wrapper->Text_effect->text, "旧地图");
    EXPECT_EQ(view->localPlayerData.CurMapId, 195);
    EXPECT_EQ(view->curMapData->id, "195");
    EXPECT_EQ(TilemapDialog::Current_Map_ID(), "195");
    // The third value is the mini mission panel's, which the cave map test below reads on its own;
    // it is true for map 195.
    EXPECT_EQ(footer_templates::FooterState(), eng::Json::parse(R"([false,1,true])"));
    EXPECT_EQ(exits, std::vector<std::string>{"[]lost"}) << "no battle was current";
    // The map dialog's own point, then the view's.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"DiscoveryDtn", "AdventureScene", "JumpMapDialog"}));
    // The flag is used up by the entry, so it does not stay set on the view afterwards.
    EXPECT_FALSE(view->enterGame);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(OpenBoxes(), 0);

    // The cover stays black for 0.5 s, then fades out over 0.5 s and goes.
    eng::Ref<eng::SceneObject> cover = view->goBlackMask;
    advance(0.5, 0.05f);
    ASSERT_TRUE(cover);
    EXPECT_FLOAT_EQ(cover->get<eng::Image>()->color.a, 1);
    // 0.5 + 0.45 = 0.95 s: inside the fade, just before its end at 1 s, so the cover is still
    // there and not yet fully transparent.
    advance(0.45, 0.05f);
    ASSERT_TRUE(cover);
    EXPECT_GT(cover->get<eng::Image>()->color.a, 0);
    // This brings the total to 1.05 s, past the end of the fade.
    advance(0.1, 0.05f);
    EXPECT_FALSE(cover);
    // The banner shows until 1.5 s, fades until 4.5 s, then hides at full alpha.
    eng::Text* banner = view->wrapper->Text_effect.get();
    EXPECT_TRUE(banner->owner().active_self());
    // 1.05 + 3.6 = 4.65 s, just past the 4.5 s at which the banner hides. The alpha is back at 1
    // by then, so the next banner does not start out transparent.
    advance(3.6, 0.1f);
    EXPECT_FALSE(banner->owner().active_self());
    EXPECT_FLOAT_EQ(banner->color.a, 1);
    EXPECT_TRUE(pump_until([&] { return peer.requests_for("main.logic_multiplayerSync.on_UpdatePlayerExitBattle").size() == 1; }));
}

// The first entry loads map 195 and the city replaces the view. Showing the view again with an
// empty parameter must then take the map id from what is still loaded.
TEST_F(AdventureViewTest, WithoutAParameterTheLoadedMapIsAskedForAgainWithoutACover) {
    AnswerMap(195);
    Enter(eng::Json{{"mapId", 195}});
    ASSERT_TRUE(pump_until_frozen([&] { return footer_templates::FooterShows() == 1; }));
    UIRoot::Forward(MainCityView::Command);
    ASSERT_TRUE(pump_until_frozen([&] { return UIRoot::model()->cmd == MainCityView::Command && !UIRoot::loading(); }));

    // The counter only grows, so the wait below is for exactly one show more than the city has
    // already caused.
    const int shown = footer_templates::FooterShows();  // the city shows it too
    UIRoot::Show(AdventureView::Command, eng::Json::object());
    ASSERT_TRUE(pump_until_frozen([&] {
        return View() && !UIRoot::loading() && footer_templates::FooterShows() == shown + 1;
    }));
    // The cover belongs to an entry with no map loaded; here map 195 is still there.
    EXPECT_FALSE(View()->goBlackMask);
    EXPECT_EQ(peer.requests_for(AdventureView::kMapDataCmd).back()["data"], (eng::Json{{"mapId", "195"}}));
    // The id filled in is the string "195", unlike the number a caller passes, which stays a
    // number in the record.
    EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"mapId", "195"}}));
    EXPECT_TRUE(Open().empty());
}

TEST_F(AdventureViewTest, TheFootersMiniMissionPanelHidesOnlyOnTheThreeCaveMaps) {
    for (const auto& [map, shown] : std::vector<std::pair<int, bool>>{{187, false}, {188, false}, {189, false}, {195, true}}) {
        AnswerMap(map);
        // Taken anew for each map, so that the wait ends on this map's own footer and not on one
        // shown for an earlier map.
        const int before = footer_templates::FooterShows();
        UIRoot::Forward(AdventureView::Command, eng::Json{{"mapId", map}});
        ASSERT_TRUE(pump_until_frozen([&] { return footer_templates::FooterShows() > before; })) << map;
        EXPECT_EQ(footer_templates::FooterState()[2], shown) << map;
    }
}

// The first case is an error from the server. The second is a successful reply with an empty
// mapData and no player, which has to end the same way, with a text that mentions "player".
TEST_F(AdventureViewTest, AFailedMapRequestLiftsTheCoverToastsAndReleasesNavigation) {
    const std::pair<Rule, const char*> cases[] = {{Rule(Rule::Kind::Now, "map closed"), "map closed"},
                                                  {Rule(Rule::Kind::Now, "", eng::Json{{"mapData", {}}}), "player"}};
    for (const auto& [rule, toast] : cases) {
        peer.reply(AdventureView::kMapDataCmd, rule);
        UIRoot::Forward(AdventureView::Command, eng::Json{{"mapId", 195}});
        // A failed request still completes the view change: the adventure view becomes current,
        // only without a map.
        ASSERT_TRUE(pump_until_frozen([&] { return View() && !UIRoot::loading(); })) << toast;
        EXPECT_FALSE(View()->goBlackMask) << toast;
        EXPECT_TRUE(Open().empty()) << "no mask waits for a map that will not come: " << toast;
        EXPECT_TRUE(log->has(eng::LogLevel::Error, AdventureView::kMapDataCmd)) << toast;
        EXPECT_TRUE(log->has(eng::LogLevel::Info, toast)) << "the toast";
        EXPECT_EQ(footer_templates::FooterShows(), 0);
        // The enter went through, so a later forward is honoured (to a view that shows no footer).
        UIRoot::Forward(CreatePlayerView::Command);
        ASSERT_TRUE(pump_until_frozen([&] { return UIRoot::model()->cmd == CreatePlayerView::Command && !UIRoot::loading(); }));
        // Both cases log an error with the same command name, so the first one's entry would
        // otherwise satisfy the second one's check.
        log->clear();
    }
}

// Map 195's file holds a step of a kind no client knows.
class AdventureBrokenMapTest : public AdventureViewTest {
protected:
    // The fixture's SetUp calls this for each map it writes; only 195 is replaced, which leaves
    // map 101 loadable for the second half of the test.
    std::string MapFileOf(const std::string& id, int size) const override {
        if (id != "195") return AdventureViewTest::MapFileOf(id, size);
        // An npc on tile 12 whose only flow has a single node with an unknown key. The rest of the
        // unit is there so that reading gets as far as that node.
        const std::string unit =
            R"({"uid":"00000000-0000-0000-0000-000000000002","pivot":12,"type":"Npc","layer":1,"tag":"npc","flows":[)"
            R"({"name":"x","trigger":1,"conditions":[],"nodes":[{"key":"没有这种步骤","level":0}]}]})";
        // The map is 8 by 8 whatever size was passed in, and keeps a spawner on tile 11.
        return R"({"map":{"id":"195","row":8,"col":8},"terrains":"","units":[)" +
               testing_support::map_host_templates::SpawnerUnit(11) + "," + unit + "]}";
    }
};

TEST_F(AdventureBrokenMapTest, AMapFileThatCannotBeReadLiftsTheCoverReleasesTheMaskAndNamesTheMap) {
    AnswerMap(195);
    UIRoot::Forward(AdventureView::Command, eng::Json{{"mapId", 195}});
    ASSERT_TRUE(pump_until_frozen([&] { return View() && !UIRoot::loading(); }));
    // Waited for separately, since the mask may be released after the view has become current.
    ASSERT_TRUE(pump_until_frozen([&] { return Open().empty(); })) << "no mask waits for the map";
    EXPECT_FALSE(View()->goBlackMask);
    EXPECT_EQ(TilemapDialog::Current_Map_ID(), std::nullopt) << "nothing half built stays";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "map 195 could not be shown: "));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有这种步骤"));
    // The same text is expected at two levels: the Error entry is the report and the Info entry is
    // what the player sees.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "没有这种步骤")) << "the toast";
    EXPECT_EQ(footer_templates::FooterShows(), 0);
    // The player can still go elsewhere, and come back to a map that loads.
    AnswerMap(101);
    UIRoot::Forward(AdventureView::Command, eng::Json{{"mapId", 101}});
    // The failed map showed no footer, so the first show of the whole test belongs to map 101.
    ASSERT_TRUE(pump_until_frozen([&] { return footer_templates::FooterShows() == 1 && !UIRoot::loading(); }));
    EXPECT_EQ(TilemapDialog::Current_Map_ID(), "101");
    EXPECT_TRUE(Open().empty());
}

TEST_F(AdventureViewTest, TheTutorialHooksShowTheirPointsByTheTopStep) {
    struct Case {
        std::optional<int> top;
        bool enterGame;
        std::vector<std::string> points;
        bool finished57;
    };
    // Without a special top step the three default points appear. 46 adds ArriveMapItem, 57 is
    // finished and leaves out AdventureScene, and 29 adds BattleFlowEnd only when enterGame is
    // set, hence its two rows.
    const Case cases[] = {
        {std::nullopt, false, {"DiscoveryDtn", "AdventureScene", "JumpMapDialog"}, false},
        {46, false, {"DiscoveryDtn", "ArriveMapItem", "AdventureScene", "JumpMapDialog"}, false},
        {57, false, {"DiscoveryDtn", "JumpMapDialog"}, true},
        {29, true, {"DiscoveryDtn", "BattleFlowEnd", "AdventureScene", "JumpMapDialog"}, false},
        {29, false, {"DiscoveryDtn", "AdventureScene", "JumpMapDialog"}, false},
    };
    for (const Case& c : cases) {
        // Step 99 waits under the case's top step, so the points after a
        // finished 57 are heard as well.
        auto& stack = GuidanceSystemManager::Instance().GuidanceStepStack;
        // The assignment replaces the whole stack, so nothing of the previous case's steps
        // remains.
        stack = {points->Step(99)};
        if (c.top) stack.push_back(points->Step(*c.top));
        points->clear();
        AnswerMap(195);
        UIRoot::Forward(AdventureView::Command, eng::Json{{"mapId", 195}, {"enterGame", c.enterGame}});
        ASSERT_TRUE(pump_until_frozen([&] { return footer_templates::FooterShows() > 0 && !UIRoot::loading(); }));
        EXPECT_EQ(Shown(), c.points) << (c.top ? *c.top : 0);
        // Finishing 57 uncovers the 99 beneath it. In the other cases the top is unchanged, which
        // is 99 when the case has no step of its own.
        EXPECT_EQ(GuidanceSystemManager::Instance().TopStepId(), c.finished57 ? 99 : c.top.value_or(99))
            << "only 57 is finished";
        EXPECT_TRUE(Open().empty()) << (c.top ? *c.top : 0);
        // Leaving for the city makes the next case enter the view again instead of changing the
        // map inside it.
        UIRoot::Forward(MainCityView::Command);
        ASSERT_TRUE(pump_until_frozen([&] { return UIRoot::model()->cmd == MainCityView::Command && !UIRoot::loading(); }));
    }
}

TEST_F(AdventureViewTest, StepFortyThreeMovesTheCameraBehindASecondMaskBeforeItsPoint) {
    GuidanceSystemManager::Instance().GuidanceStepStack.push_back(points->Step(43));
    AnswerMap(195);
    UIRoot::Forward(AdventureView::Command, eng::Json{{"mapId", 195}});
    ASSERT_TRUE(pump_until_frozen([&] { return footer_templates::FooterShows() > 0 && !UIRoot::loading(); }));
    // The default branch ran at once; the move of the map's camera holds its own mask.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"DiscoveryDtn", "AdventureScene", "JumpMapDialog"}));
    EXPECT_EQ(Open().size(), 1u);
    // Five seconds are enough for the camera move to end; its mask goes, and only then is
    // MapItemIsVisible announced.
    advance(5, 0.05f);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(Shown().back(), "MapItemIsVisible");
}

TEST_F(AdventureViewTest, ShowingAnotherMapRewritesTheRecordAndFinishesBeforeTheReply) {
    AnswerMap(195);
    auto view = Enter(eng::Json{{"mapId", 195}});
    ASSERT_TRUE(pump_until_frozen([&] { return footer_templates::FooterShows() == 1; }));
    // With a reply that never comes, the callback and the record can only have been handled
    // without waiting for it.
    peer.reply(AdventureView::kMapDataCmd, Rule(Rule::Kind::Never));
    bool finished = false;
    view->ShowAdventureMap(101, "", [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(view->currentMapId, 101);
    // The record keeps the map id as a number and the tile even when empty, while the request
    // below carries the id as a string.
    EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"mapId", 101}, {"teleporterTargetTileId", ""}}));
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(AdventureView::kMapDataCmd).size() == 2; }));
    EXPECT_EQ(peer.requests_for(AdventureView::kMapDataCmd)[1]["data"], (eng::Json{{"mapId", "101"}}));

    // The same map refreshes at once; an empty target keeps the last one.
    view->teleporterTileId = "7";
    view->ShowAdventureMap(101, "", nullptr);
    EXPECT_EQ(view->teleporterTileId, "7");
    EXPECT_EQ(Shown().back(), "JumpMapDialog");
}

class AdventureJumpTest : public AdventureViewTest {
protected:
    // Sets the open-state answer, jumps, and waits until a new request was made, no box is open
    // and no call is pending, so a caller can check the outcome at once. A failed assertion in
    // here ends only the helper, not the test that called it. The defaults are the map of
    // territory 11 and a tile on it.
    void Jump(const eng::Json& answer, const std::string& map = "301", const std::string& tile = "9") {
        peer.reply(AdventureView::kOpenStateCmd, Rule(Rule::Kind::Now, "", answer));
        const size_t before = peer.requests_for(AdventureView::kOpenStateCmd).size();
        AdventureView::JumpToAdvMapTile(map, tile);
        ASSERT_TRUE(pump_until_frozen([&] {
            return peer.requests_for(AdventureView::kOpenStateCmd).size() > before && OpenBoxes() == 0 &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        EXPECT_EQ(peer.requests_for(AdventureView::kOpenStateCmd).back()["data"], (eng::Json{{"advMapId", map}}));
    }
};

TEST_F(AdventureJumpTest, AClosedMapToastsWhyByItsState) {
    struct Case {
        eng::Json answer;
        std::optional<std::string> toast;
    };
    // The language texts are just "L<id>" without placeholders, so a value shows only where it is
    // appended. State 2 names 北原 alone, because of the neighbours 11 and 12 only 11 has a row.
    // State 3 appends the prestige 500. State 4 lists "3,2;9,1;3,5" as two entries, one for each
    // building type. The state may be a string or a number.
    const Case cases[] = {
        {nullptr, "L179"},
        {{{"state", "1"}}, "L180"},
        {{{"state", "2"}}, "L184L183北原L182"},
        {{{"state", 3}}, "L181500"},
        {{{"state", "4"}}, "L186L185,L185"},
        {{{"state", "5"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        log->clear();
        Jump(c.answer);
        const auto infos = log->texts(eng::LogLevel::Info);
        if (c.toast) {
            EXPECT_NE(std::find(infos.begin(), infos.end(), *c.toast), infos.end()) << c.answer.dump();
        } else {
            // The texts expected in the other cases all start with "L1", so finding none with that
            // start means that state 5 gave no reason.
            EXPECT_TRUE(std::none_of(infos.begin(), infos.end(), [](const std::string& t) { return t.rfind("L1", 0) == 0; }));
        }
    }
    // A closed map without a territory row is only logged.
    log->clear();
    // The territory table has a row for map 301 only, so 302 finds none.
    Jump({{"state", "1"}}, "302");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "未在t_territory_info表中找到advMapId：302的地图配置"));
}

// Function row 7 is of type Adventure with the parameter "301,9", which is split into map and
// tile. Only the map goes to the server with the open-state question.
TEST_F(AdventureJumpTest, TheUiRootsFunctionJumpAsksForTheRowsMapAndTile) {
    peer.reply(AdventureView::kOpenStateCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "3"}}));
    UIRoot::JumpToFunction("7");
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Info, "L181500"); }));
    ASSERT_EQ(peer.requests_for(AdventureView::kOpenStateCmd).size(), 1u);
    EXPECT_EQ(peer.requests_for(AdventureView::kOpenStateCmd)[0]["data"], (eng::Json{{"advMapId", "301"}}));
}

TEST_F(AdventureJumpTest, TheConditionTextsFillInTheRowsValues) {
    // Gives texts 180 and 185 real placeholders, so the values that the plain "L<id>" texts
    // swallow become visible; the other keys keep their form.
    HotBehaviour::SetLanguageLookup([](const std::string& key) {
        if (key == "180") return std::string("需要等级{0}");
        if (key == "185") return std::string("{0}达到{1}级");
        return "L" + key;
    });
    Jump({{"state", "1"}});
    // The 12 is the openLevel of territory 11.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "需要等级12"));
    Jump({{"state", "4"}});
    // Type 3 keeps its first place and takes the later level 5.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "L186金矿达到5级,占卜达到1级"));
}

TEST_F(AdventureJumpTest, AnOpenMapForwardsWalksOrChangesTheMapUnderClouds) {
    // From another view: a forward with the map and tile.
    AnswerMap(195);
    Jump({{"state", "0"}}, "195", "12");
    ASSERT_TRUE(pump_until_frozen([&] { return View() != nullptr; }));
    EXPECT_EQ(UIRoot::model()->cmd, AdventureView::Command);
    EXPECT_EQ(View()->teleporterTileId, "12");
    EXPECT_EQ(View()->currentMapId, 195);

    // The map shown with the army on the tile; a jump on the same map walks it.
    ASSERT_TRUE(pump_until_frozen([&] { return TilemapDialog::Current_Map_ID() == "195" && !UIRoot::loading(); }));
    const std::shared_ptr<AdvPlayerItem> avatar = Dialogs::TilemapDialog()->LocalPlayerCtrl;
    ASSERT_TRUE(avatar);
    // The army stands on the jump's target tile 12, not on the spawner's tile 11.
    EXPECT_EQ(avatar->sprite()->locationTile(), 12);
    EXPECT_TRUE(avatar->_pathList().empty());
    FlowManager::Instance()->Startup(eng::Json::array());
    Jump({{"state", "0"}}, "195", "14");
    // The path has three entries with tile 14 last. It was empty before the jump, so the jump
    // alone started the walk.
    ASSERT_EQ(avatar->_pathList().size(), 3u);
    EXPECT_EQ(avatar->_pathList().back()->id(), 14);
    // Still only the request from entering: a jump within the shown map does not ask for it again.
    EXPECT_EQ(peer.requests_for(AdventureView::kMapDataCmd).size(), 1u);

    // Another map: the clouds close, and after 1 s the map dialog hides and the view asks for the map.
    AnswerMap(101);
    Jump({{"state", "0"}}, "101", "");
    auto cloud = Dialogs::CloudAnimDialog();
    // The open-state answer is in, but the map request has to wait for the clouds, so the count
    // has not moved yet.
    EXPECT_EQ(peer.requests_for(AdventureView::kMapDataCmd).size(), 1u);
    // Just past the 1 s delay, after which the second map request may go out.
    advance(1.1, 0.05f);
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(AdventureView::kMapDataCmd).size() == 2; }));
    EXPECT_EQ(View()->currentMapId, 101);
}

}  // namespace
}  // namespace adventure_testing
