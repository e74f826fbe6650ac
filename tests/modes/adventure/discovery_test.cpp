// Discovery progress on the map screens against the real game server: the
// progress button's box, the dialog's boxes and their claim, the category
// buttons, the details of a category and the secrets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LogicCache.h"
#include "engine/ui/slider.h"
#include "engine/ui_events.h"
#include "flow/core/commands.h"
#include "framework/Modules.h"
#include "modes/adventure/AdvMapAwardItemCtrl.h"
#include "modes/adventure/DiscoveryDialogs.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResourceData.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/discovery_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/ui_root.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/bindings/generated/Hook.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UILabel.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace cmd = flow_commands;

// Checks how found discoveries turn into group progress, award boxes, category counts and detail
// lists. DiscoveryEntry and DiscoveryMapFile write the map files that SetUp stores before
// TilemapModule loads, covering three maps in two groups. ShowMap then loads one map with a chosen
// set of finds and award records, and has to run before a button or dialog is made, because these
// read the module's current state. Claims go to a scripted server peer, and its answer is what
// changes the records and redraws the box.
std::string DiscoveryEntry(int type, const std::string& uuid, int index, const std::string& json) {
    return R"({"type":)" + std::to_string(type) + R"(,"uuid":")" + uuid + R"(","index":)" + std::to_string(index) +
           R"(,"json":)" + json + "}";
}
// Entries are joined as raw text with a comma before each one but the first, so every entry must
// already be valid JSON. An empty list gives an empty discoveries array.
std::string DiscoveryMapFile(const std::string& id, const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& e : entries) list += (list.empty() ? "" : ",") + e;
    return R"({"map":{"id":")" + id + R"(","row":2,"col":2},"terrains":"","units":[],"discoveries":[)" + list + "]}";
}

// Fixture with two groups: G1 spans maps M1 and M2 and has three award boxes, while G2 has M3
// alone and a single box. Tests pick M1 for the usual case and M3 for the edge cases.
class DiscoveryTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteDiscoveryTemplates(store);
        testing_support::WriteMaskTemplate(store);
        AlertManager::set_DefaultCanvas(ui.screen_space->get<eng::Canvas>());
        // Thresholds and rewards are split by "#" and paired by position, so 0.3, 0.6 and 1 belong
        // to the three rewards of G1. Cats and museum pieces are summed over a group: G1 has 2 + 1
        // cats and 3 museum pieces, the empty cell counting as none, which makes the 6 seen in the
        // secrets.
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {{"t_adv_map_info",
              {"id", "GroupId", "mapPath", "catNum", "museumNum"},
              {{"M1", "G1", "g1/m1", "2", "3"}, {"M2", "G1", "g1/m2", "1", ""}, {"M3", "G2", "g2/m3", "", ""}}},
             {"t_adv_map_group",
              {"id", "name", "awardUnlockPrestigeRate", "awardRes"},
              {{"G1", "山谷", "0.3#0.6#1", "5,1,100#5,2,50#5,3,10"}, {"G2", "小岛", "1", "5,1,1"}}},
             {"t_language_map", {"id", "desc"}, {{"1", "第一步"}, {"2", "第二步"}}},
             {"t_resourece_info",
              {"r_type", "r_id", "rarity", "name", "desc", "img", "forward"},
              {{"5", "1", "1", "gold", "g", "gold_img", ""}, {"5", "2", "1", "wood", "w", "wood_img", ""},
               {"5", "3", "1", "iron", "i", "iron_img", ""}}}});
        UtilResManager::InitResManager();
        LogicCacheNoHot::Clear();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        // Ten discoveries in G1: three mission steps, one reward, three domains on M1, three rewards on M2.
        const std::string reward = R"({"key":"获得奖励","type":1})";
        // The first number of an entry is its category: 1 for mission steps, 2 for events, 3 for
        // resources, which are rewards or occupied buildings. Step 2 of the mission is listed
        // before step 1, so a list in step order must have been sorted. The event's json is a bare
        // string, which tests a step that isn't an object.
        std::vector<std::pair<std::string, std::string>> assets{
            {"g1/m1.json",
             DiscoveryMapFile("M1", {DiscoveryEntry(1, "U1", 1, R"({"key":"任务进度","id":"main","progress":2})"),
                                     DiscoveryEntry(1, "U1", 0, R"({"key":"任务进度","id":"main","progress":1})"),
                                     DiscoveryEntry(2, "U2", 0, R"("not a step")"),
                                     DiscoveryEntry(3, "U3", 0, reward),
                                     DiscoveryEntry(3, "U4", 0, R"({"key":"占领建筑","type":"3","flag":1})"),
                                     DiscoveryEntry(3, "U5", 0, R"({"key":"占领建筑","type":"1","flag":1})"),
                                     DiscoveryEntry(3, "U6", 0, R"({"key":"占领建筑","type":"3","flag":1})")})},
            {"g1/m2.json", DiscoveryMapFile("M2", {DiscoveryEntry(3, "V1", 0, reward), DiscoveryEntry(3, "V2", 0, reward),
                                                   DiscoveryEntry(3, "V3", 0, reward)})},
            {"g2/m3.json", DiscoveryMapFile("M3", {DiscoveryEntry(3, "W1", 0, reward)})},
            {"mission.json",
             R"({"missions":[{"key":"main","rewards":"","contents":[{"title":"1"},{"title":"2"}]}]})"},
            {"globalValueConfig.json", R"({"values":[]})"},
            {"globalToggleConfig.json", R"({"toggles":[]})"}};
        // The files have to be on disk before the module is loaded below, since it reads its maps
        // and missions from this folder.
        for (const auto& [name, text] : assets)
            testing_support::award_templates::WriteFile(store / (TilemapModule::ROOT_PATH + name), text);
        module = testing_support::LoadModule<TilemapModule>();
        module->OnEnter();
        // The module is kept as a member so that tests can set a mission's progress directly.
        missions = std::make_shared<MissionModule>();
        Modules::Add(MissionModule::Command, missions);
        step();
        Connect();
        log->clear();
    }

    // Prints warnings and errors from the game log, but only for a failed test, and does so before
    // the base class tears its state down.
    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        RpcTest::TearDown();
    }

    // Shows `map` with the found discoveries `found` (uid, index) and the award records.
    void ShowMap(const std::string& map, const std::vector<std::pair<std::string, int>>& found,
                 const std::string& awardRecords, int cats = 1) {
        // Finds are passed as uid and index together, because U1 has two steps that share one uid.
        eng::Json records = eng::Json::array();
        for (const auto& [uid, index] : found) records.push_back({{"uid", uid}, {"index", index}});
        auto state = std::make_shared<TilemapData>();
        state->Read(eng::Json{{"id", map},
                              {"toggles", eng::Json::array()},
                              {"records", records},
                              {"player", eng::Json::object()},
                              {"awardRecords", awardRecords},
                              {"findCatNum", cats},
                              {"findMuseumNum", 0}});
        // The previous map is unloaded first, which lets a test loop over several cases and show a
        // map for each.
        module->Unload();
        module->LoadMap(state);
    }
    // The first n of G1's ten discoveries found.
    static std::vector<std::pair<std::string, int>> Found(int n) {
        // The order matters, since tests choose finds by count: 2 gives both mission steps, 5 adds
        // the event, one reward and one building, 7 completes M1, and 10 adds the rewards of M2.
        // The count must lie between 0 and 10.
        const std::vector<std::pair<std::string, int>> all{{"U1", 1}, {"U1", 0}, {"U2", 0}, {"U3", 0}, {"U4", 0},
                                                           {"U5", 0}, {"U6", 0}, {"V1", 0}, {"V2", 0}, {"V3", 0}};
        return {all.begin(), all.begin() + n};
    }

    // Creates the button under the panel and binds it with no arguments; its first drawing then
    // reflects the map shown before.
    std::shared_ptr<DiscoveryButton> MakeButton() {
        auto button = UIUtils::CreateUIElement<DiscoveryButton>(&ui.panel->transform(),
                                                                UIWrapper::UIWrapper_DiscoveryButton::PATH);
        button->Bind(eng::rt::Args{});
        return button;
    }
    // The sprite names of the boxes under the button.
    static std::vector<std::string> Boxes(const DiscoveryButton& button) {
        // A child without an award item or sprite is listed as "?", so it shows up as a mismatch
        // and isn't skipped.
        std::vector<std::string> out;
        eng::Transform& parent = button.wrapper->GO_boxParent->transform();
        for (int i = 0; i < parent.child_count(); ++i) {
            auto* item = HotGameObjectExt::GetHotComponent<AdvMapAwardItemCtrl>(parent.child(i).owner()).get();
            out.push_back(item && item->AwardImg->sprite ? item->AwardImg->sprite->name() : "?");
        }
        return out;
    }

    std::shared_ptr<DiscoveryDialog> ShowDialog() {
        auto dialog = UIDialog::CreateDialog<DiscoveryDialog>();
        // Show receives the arguments by pointer, and a static object stays valid after this
        // helper has returned.
        static const eng::rt::Args none;
        UIUtils::Show(dialog, &none);
        EXPECT_TRUE(pump_until([&] { return dialog->shown(); }));
        return dialog;
    }
    // Sends a real click event to the object, so the test covers the handler's wiring as well as
    // the method behind it.
    static void Click(eng::SceneObject& go) {
        eng::PointerEventData click;
        eng::ui::execute(go, eng::EventTriggerType::PointerClick, click);
    }
    // Reads the sprite from the drawn item, not from the dialog's data, so a test notices when the
    // state changed but the box wasn't redrawn.
    static std::string BoxSprite(const DiscoveryDialog& dialog, int index) {
        UIBase* item = dialog.wrapper->boxes->GetItemByIndex(index);
        auto view = UIWrapper::UIWrapper_DiscoveryAwardItem::BindValue(*item->gameObject);
        auto box = view->box.lock();
        return box->AwardImg->sprite ? box->AwardImg->sprite->name() : "";
    }
    // Lists the titles of the open award dialogs and marks previews. Entries are held weakly, and
    // one that has expired or is another dialog fails the cast and is left out.
    static std::vector<std::string> AwardTitles() {
        std::vector<std::string> out;
        for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
            if (auto award = std::dynamic_pointer_cast<AwardReceiveDialog>(hot.lock()))
                out.push_back(award->txtTitle->text + (award->isPreview ? " preview" : ""));
        return out;
    }
    // Counts entries whose level and whole text match, so a test can tell a message shown once
    // from one shown twice.
    int Logged(eng::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == level && e.text == text;
        return n;
    }

    testing_support::UiRootScene ui;
    std::shared_ptr<TilemapModule> module;
    std::shared_ptr<MissionModule> missions;
};

// Progress is cut, not rounded: 0.999 stays at 99%, so 100% appears only when everything has been
// found.
TEST(DiscoveryProgressText, CutsTowardZeroToWholePercent) {
    const std::pair<float, const char*> cases[] = {{0.999f, "99%"}, {0.5f, "50%"}, {0, "0%"}, {1, "100%"}, {0.014f, "1%"}};
    for (const auto& [progress, text] : cases) EXPECT_EQ(DiscoveryProgressText(progress), text) << progress;
}

TEST_F(DiscoveryTest, TheButtonShowsTheLastUnclaimedReachedBoxOrTheAllReceivedMark) {
    struct Case {
        const char* name;
        int found;  // of ten
        std::string records;
        std::vector<std::string> boxes;
    };
    // With thresholds 0.3, 0.6 and 1, five finds of ten reach only the first box. Seven reach the
    // second as well, whose sprite is box_close_2. With ten finds and records "0,1,0", boxes 0 and
    // 2 are both open to claim and the later one wins, giving box_close_4. An empty record string
    // leaves nothing to claim, whatever the progress.
    const Case cases[] = {
        {"0.5, first claimed", 5, "1,0,0", {}},
        {"0.5, none claimed", 5, "0,0,0", {"box_close_0"}},
        {"0.7, first claimed", 7, "1,0,0", {"box_close_2"}},
        {"1.0, the last unclaimed wins", 10, "0,1,0", {"box_close_4"}},
        {"nothing reached", 2, "0,0,0", {}},
        {"0.5, no award records: nothing to claim", 5, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMap("M1", Found(c.found), c.records);
        auto button = MakeButton();
        ASSERT_TRUE(button->wrapper);
        EXPECT_EQ(Boxes(*button), c.boxes);
        // The box and the all-received mark exclude each other. The mark also stands when nothing
        // has been reached yet, because it depends solely on there being no box to show.
        EXPECT_EQ(button->wrapper->GO_boxParent->active_self(), !c.boxes.empty());
        EXPECT_EQ(button->wrapper->GO_rcvAllImg->active_self(), c.boxes.empty());
        EXPECT_EQ(button->wrapper->title.lock()->content(), "山谷");
        EXPECT_EQ(button->wrapper->Text_PrestigeProgress->text, std::to_string(c.found * 10) + "%");
        // A new button starts at the current value; the slider moves gradually only for later
        // changes.
        EXPECT_FLOAT_EQ(button->wrapper->Slider_PrestigeProgress->value(), c.found / 10.0f);
        button->Dispose();
    }
}

TEST_F(DiscoveryTest, TheButtonFollowsTheProgressUntilItIsDisposed) {
    ShowMap("M1", Found(2), "0,0,0");
    auto button = MakeButton();
    EXPECT_TRUE(Boxes(*button).empty());
    // Changing the value alone notifies the button. At 0.7 the thresholds 0.3 and 0.6 are both
    // passed and unclaimed, so the later box is shown at once, while the slider is still on its
    // way.
    module->progress().set_Value(0.7f);
    EXPECT_EQ(button->wrapper->Text_PrestigeProgress->text, "70%");
    EXPECT_EQ(Boxes(*button), (std::vector<std::string>{"box_close_2"}));
    // The slider moves there in one second.
    step(1, 0.5f);
    // After half of the second the slider must lie strictly between 0.2 and 0.7, which rules out
    // both a jump and a standstill.
    const float half = button->wrapper->Slider_PrestigeProgress->value();
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.7f);
    // Another 1.5 seconds pass the end of the movement, and the slider must stop exactly at the
    // target without overshooting.
    step(3, 0.5f);
    EXPECT_FLOAT_EQ(button->wrapper->Slider_PrestigeProgress->value(), 0.7f);

    // The reference is taken before Dispose, as the way to it through the wrapper can't be relied
    // on afterwards.
    auto text = button->wrapper->Text_PrestigeProgress;
    button->Dispose();
    step();
    module->progress().set_Value(0.2f);  // heard by no one
    EXPECT_FALSE(text) << "gone with its button";
}

TEST_F(DiscoveryTest, TheDialogDrawsEachBoxByItsThresholdAndRecord) {
    // Seven of ten finds give 0.7: the first box is already claimed, the second reached but
    // unclaimed, and the third, at 1, is out of reach.
    ShowMap("M1", Found(7), "1,0,0");
    auto dialog = ShowDialog();
    ASSERT_TRUE(dialog->wrapper);
    UIGrid* boxes = dialog->wrapper->boxes.get();
    ASSERT_EQ(boxes->Count(), 3);
    // The sprite tells only opened from closed, so a box that can be claimed and a locked one both
    // use a closed picture. The State field is what separates them.
    const std::vector<std::pair<AwardBoxState, std::string>> expected{
        {AwardBoxState::Opened, "box_open_0"}, {AwardBoxState::CanObtain, "box_close_2"}, {AwardBoxState::Locked, "box_close_4"}};
    const char* labels[] = {"30%", "60%", "100%"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialog->datas[static_cast<size_t>(i)].State, expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(BoxSprite(*dialog, i), expected[static_cast<size_t>(i)].second);
        auto view = UIWrapper::UIWrapper_DiscoveryAwardItem::BindValue(*boxes->GetItemByIndex(i)->gameObject);
        EXPECT_EQ(view->progress.lock()->content(), labels[i]);
    }
    EXPECT_TRUE(dialog->wrapper->GO_Line->active_self());
    EXPECT_TRUE(dialog->wrapper->GO_Line2->active_self());
    EXPECT_FLOAT_EQ(dialog->wrapper->Slider_progress->value(), 0.7f);
    EXPECT_EQ(dialog->wrapper->frame->transform->find("title")->owner().get<eng::Text>()->text, "山谷");
    // The category buttons: plot 2 of 2 found, the event step found, resources 4 of 7, the secrets.
    const std::pair<Hot<DiscoveryDetailsButton>, std::string> buttons[] = {{dialog->wrapper->plotBtn, "2/2"},
                                                                           {dialog->wrapper->eventBtn, "1/1"},
                                                                           {dialog->wrapper->resourceBtn, "4/7"},
                                                                           {dialog->wrapper->secrets, "1/6"}};
    // Each count covers the whole group, not only the map on screen. Resources are the four on M1,
    // all found, plus the three on M2, giving 4/7. The secrets add one cat found to no museum
    // piece, out of 3 + 3.
    for (const auto& [button, text] : buttons) {
        auto b = button.lock();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->wrapper->progress.lock()->content(), text);
        EXPECT_TRUE(b->gameObject->active_self());
    }
    // These numbers choose what a button opens; 1 to 3 are also the arguments the details dialog
    // takes, and 4 stands for the secrets.
    EXPECT_EQ(dialog->wrapper->plotBtn.lock()->_type, 1);
    EXPECT_EQ(dialog->wrapper->secrets.lock()->_type, 4);

    // The secrets button opens the secrets dialog.
    auto secretsShown = [] {
        for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
            if (std::dynamic_pointer_cast<DiscoverySecretsDialog>(hot.lock())) return true;
        return false;
    };
    // Checked before the click as well, so the dialog found afterwards can only have come from it.
    EXPECT_FALSE(secretsShown());
    Click(*dialog->wrapper->secrets.lock()->gameObject);
    EXPECT_TRUE(secretsShown());
}

TEST_F(DiscoveryTest, TappingABoxPreviewsClaimsOrSaysItIsClaimed) {
    ShowMap("M1", Found(7), "1,0,0");
    auto dialog = ShowDialog();
    const std::string award = cmd::get_prestige_award::kCommand;
    // The server answers with the full record string, which replaces the one held by the module.
    // Its trailing comma would give a fourth, empty part if it were kept.
    peer.reply(award, Rule(Rule::Kind::Now, "", eng::Json{{"prestigeRecord", "1,1,0,"}, {"awards", eng::Json::object()}}));

    Click(*dialog->wrapper->boxes->GetItemByIndex(1)->gameObject);
    // The box opens only after the answer has arrived, so the test pumps frames until then.
    ASSERT_TRUE(pump_until([&] { return dialog->datas[1].State == AwardBoxState::Opened; }));
    EXPECT_EQ(peer.requests_for(award).at(0)["data"], (eng::Json{{"mapId", "M1"}, {"awardIndex", 1}}));
    EXPECT_EQ(module->data()->awardRecords, (std::vector<std::string>{"1", "1", "0"})) << "empty parts dropped";
    EXPECT_EQ(BoxSprite(*dialog, 1), "box_open_2") << "redrawn";
    EXPECT_EQ(AwardTitles(), (std::vector<std::string>{"L194"}));

    // A claimed box gives just a message, and a locked one opens a preview of its reward. Neither
    // sends a request, so the count at the end stays at one.
    Click(*dialog->wrapper->boxes->GetItemByIndex(0)->gameObject);
    EXPECT_EQ(Logged(eng::LogLevel::Info, "L193"), 1) << "already claimed";
    Click(*dialog->wrapper->boxes->GetItemByIndex(2)->gameObject);
    EXPECT_EQ(AwardTitles(), (std::vector<std::string>{"L194", "L192 preview"}));
    EXPECT_EQ(SentOf(award).size(), 1u) << "only the claimable box asks";
}

TEST_F(DiscoveryTest, AFailedClaimLeavesTheBoxAsItWas) {
    ShowMap("M1", Found(7), "1,0,0");
    auto dialog = ShowDialog();
    const std::string award = cmd::get_prestige_award::kCommand;
    peer.reply(award, Rule(Rule::Kind::Now, "Receive_Repeat"));
    // Box 1 is the one that can be claimed at 0.7, so the call does reach the server and the
    // refusal comes from there.
    dialog->OnClickBox(1);
    // A failed claim changes no state that could be waited on, so the error in the log is the sign
    // that the answer has been handled.
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "领取征服奖励失败！Err:Receive_Repeat"); }));
    EXPECT_EQ(Logged(eng::LogLevel::Info, "L951Receive_Repeat"), 1);
    // The box can still be claimed after the error, and the records keep their old values, so the
    // player may try again.
    EXPECT_EQ(dialog->datas[1].State, AwardBoxState::CanObtain);
    EXPECT_EQ(module->data()->awardRecords, (std::vector<std::string>{"1", "0", "0"}));
    EXPECT_TRUE(AwardTitles().empty());
}

TEST_F(DiscoveryTest, ClaimingTheLastBoxStopsTheFogButASingleThresholdsBoxDoesNot) {
    struct Case {
        const char* name;
        std::string map;
        std::vector<std::pair<std::string, int>> found;
        std::string records;
        int box;
        int sentIndex;
        bool fogStops;
    };
    // Both cases claim the last box of their group with everything found. Only the one with index
    // 2 stops the fog; the single box has index 0, although it is drawn with the same picture as a
    // third box.
    const Case cases[] = {
        {"box 2 of three", "M1", Found(10), "1,1,0", 2, 2, true},
        {"the single threshold's box", "M3", {{"W1", 0}}, "0", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
        // The fog is started and drawn by hand so that a texture exists before the claim. A null
        // texture afterwards then means that the claim stopped it.
        fog.set_manual_worker(true);
        fog.Startup();
        fog.RenderImmediately();
        ASSERT_NE(fog.texture(), nullptr);
        ShowMap(c.map, c.found, c.records);
        auto dialog = ShowDialog();
        if (c.map == "M3") {
            EXPECT_FALSE(dialog->wrapper->GO_Line->active_self()) << "no lines for a single box";
            EXPECT_FALSE(dialog->wrapper->GO_Line2->active_self());
            EXPECT_EQ(dialog->wrapper->boxes->Count(), 1);
            // A lone box takes the picture of the last of three, not the one its index 0 would
            // give.
            EXPECT_EQ(dialog->datas[0].ImgPath, "box_close_4");
            EXPECT_EQ(BoxSprite(*dialog, 0), "box_close_4");
        }
        const std::string award = cmd::get_prestige_award::kCommand;
        // The peer keeps the requests of the earlier case, so the count taken here is the index of
        // the one this case sends.
        const size_t before = peer.requests_for(award).size();
        peer.reply(award, Rule(Rule::Kind::Now, "", eng::Json{{"prestigeRecord", c.map == "M3" ? "1" : "1,1,1"}}));
        dialog->OnClickBox(c.box);
        ASSERT_TRUE(pump_until([&] { return dialog->datas[static_cast<size_t>(c.box)].State == AwardBoxState::Opened; }));
        EXPECT_EQ(peer.requests_for(award).at(before)["data"]["awardIndex"], c.sentIndex);
        EXPECT_EQ(fog.texture() == nullptr, c.fogStops);
        // In the second case the fog is still running, and it has to be stopped before the next
        // test uses the shared engine.
        fog.Stop();
        dialog->Dispose();
    }
}

TEST_F(DiscoveryTest, ACategoryWithNothingHidesItsButton) {
    // M3 has one reward, which isn't found here, and no mission steps, cats or museum pieces. A
    // category without entries is hidden and reads "0", not "0/0", while one with entries but no
    // finds stays visible.
    ShowMap("M3", {}, "0");
    auto dialog = ShowDialog();
    EXPECT_FALSE(dialog->wrapper->plotBtn.lock()->gameObject->active_self());
    EXPECT_EQ(dialog->wrapper->plotBtn.lock()->wrapper->progress.lock()->content(), "0");
    EXPECT_FALSE(dialog->wrapper->secrets.lock()->gameObject->active_self()) << "G2 has no cats or museum pieces";
    EXPECT_TRUE(dialog->wrapper->resourceBtn.lock()->gameObject->active_self());
    EXPECT_EQ(dialog->datas[0].State, AwardBoxState::Locked);
}

TEST_F(DiscoveryTest, MissionDetailsListTheStepNotDoneFirst) {
    // Being found and being done are separate. Both steps are found, so the count reads 2/2, but
    // the mission's progress of 1 leaves step 2 unfinished in the list.
    ShowMap("M1", Found(2), "0,0,0");
    missions->missions.Set("main", 1);  // step 1 done, step 2 not
    auto dialog = ShowDialog();
    auto details = dialog->DiscoveryDetailsDialog;
    ASSERT_TRUE(details);
    // The argument is the category, the same number as the _type of the plot button.
    const eng::rt::Args args{1};
    UIUtils::Show(details, &args);
    ASSERT_TRUE(pump_until([&] { return details->shown(); }));
    EXPECT_TRUE(details->wrapper->GO_mission->active_self());
    EXPECT_FALSE(details->wrapper->GO_resoucre->active_self());
    EXPECT_EQ(details->wrapper->text->text, "L189");
    EXPECT_EQ(details->wrapper->proText->text, "2/2");
    EXPECT_EQ(details->wrapper->title.lock()->content(), "山谷");
    EXPECT_EQ(details->wrapper->icon.lock()->image()->sprite->name(), "explore_icon_1");
    ASSERT_EQ(details->missions.size(), 2u);
    EXPECT_EQ(details->missions[0].progress, 2) << "not done first";
    EXPECT_EQ(details->missions[1].progress, 1);
    UIGrid* items = details->wrapper->items.get();
    ASSERT_EQ(items->Count(), 2);
    // A step's title comes from the mission's contents, where step 2 is the second entry with
    // title "2", looked up in the language table. The state picture is icon_wwc for the unfinished
    // step and icon_ywc for the finished one.
    const std::tuple<const char*, const char*, const char*> drawn[] = {{"第二步", "explore_icon_s_1", "icon_wwc"},
                                                                       {"第一步", "explore_icon_s_2", "icon_ywc"}};
    for (int i = 0; i < 2; ++i) {
        auto view = UIWrapper::UIWrapper_DiscoveryItem::BindValue(*items->GetItemByIndex(i)->gameObject);
        EXPECT_EQ(view->title.lock()->content(), std::get<0>(drawn[i]));
        EXPECT_EQ(view->icon.lock()->image()->sprite->name(), std::get<1>(drawn[i]));
        EXPECT_EQ(view->Image_State->sprite->name(), std::get<2>(drawn[i]));
    }

    // Both done: by step number.
    missions->missions.Set("main", 2);
    // The dialog is hidden and shown again so that the list is built from the new progress. With
    // both steps done, step 1 comes first even though the map file lists step 2 before it.
    details->Hide();
    step();
    UIUtils::Show(details, &args);
    ASSERT_TRUE(pump_until([&] { return details->shown(); }));
    EXPECT_EQ(details->missions[0].progress, 1);

    // A step that is no map reads as an empty step: no mission, the item left as it is.
    const eng::rt::Args event{2};
    details->Hide();
    step();
    UIUtils::Show(details, &event);
    ASSERT_TRUE(pump_until([&] { return details->shown(); }));
    ASSERT_EQ(details->missions.size(), 1u);
    // The bare string yields an entry with an empty id, so the event still counts as one row and
    // doesn't break the dialog.
    EXPECT_EQ(details->missions[0].id, "");
    EXPECT_EQ(details->wrapper->text->text, "L190");
}

TEST_F(DiscoveryTest, ResourceDetailsCountTheRewardsAndOneRowPerBuildingType) {
    ShowMap("M1", Found(5), "0,0,0");  // U3 (a reward) and U4 (a domain of type 3) found
    auto dialog = ShowDialog();
    auto details = dialog->DiscoveryDetailsDialog;
    const eng::rt::Args args{3};
    UIUtils::Show(details, &args);
    ASSERT_TRUE(pump_until([&] { return details->shown(); }));
    EXPECT_FALSE(details->wrapper->GO_mission->active_self());
    EXPECT_TRUE(details->wrapper->GO_resoucre->active_self());
    // This text counts rewards alone: U3 is found out of U3, V1, V2 and V3. Buildings are left out
    // and get their own rows.
    EXPECT_EQ(details->wrapper->resProText->text, "1/4");
    eng::Transform& rows = details->wrapper->resBottomItems->transform();
    // U4 and U6 share building type 3 and become one row with 1 of 2 found; U5 is the only one of
    // type 1 and gives 0 of 1. Three buildings therefore make two rows.
    ASSERT_EQ(rows.child_count(), 2);
    const std::pair<const char*, const char*> expected[] = {{"1/2", "Map_parade_gj_s"}, {"0/1", "Map_GoldMine_gj_s"}};
    for (int i = 0; i < 2; ++i) {
        eng::SceneObject& go = rows.child(i).owner();
        eng::Text* num = go.transform().find("Text_num")->owner().get<eng::Text>();
        EXPECT_EQ(num->text, expected[i].first);
        EXPECT_EQ(num->font_size, 40);
        EXPECT_EQ(num->owner().transform().local_position(), (eng::Vec3{67, 0, 0}));
        EXPECT_FLOAT_EQ(num->color.r, 0.6431373f);
        EXPECT_FLOAT_EQ(num->color.b, 0.32941177f);
        EXPECT_EQ(go.transform().find("Image_icon")->owner().get<eng::Image>()->sprite->name(), expected[i].second);
    }
    details->Hide();
    // The rows are removed as part of hiding, so the count is read only once the dialog reports
    // that it is no longer shown. Rows left behind would add up at the next opening.
    ASSERT_TRUE(pump_until([&] { return !details->shown(); }));
    EXPECT_EQ(rows.child_count(), 0);
}

TEST_F(DiscoveryTest, TheSecretsDialogShowsTheCollectionsAndClosesByItsButton) {
    // No discoveries are found but one cat is, which shows that the secrets are counted apart from
    // the discovery progress.
    ShowMap("M1", {}, "0,0,0", 1);
    auto secrets = DiscoverySecretsDialog::Show();
    ASSERT_TRUE(secrets);
    // The total is the sum of the two collections below it: 0 of 3 museum pieces and 1 of 3 cats
    // make 1/6.
    EXPECT_EQ(secrets->totalProgress->text, "1/6");
    EXPECT_EQ(secrets->museumProgress->text, "0/3");
    EXPECT_EQ(secrets->catProgress->text, "1/3");
    Click(secrets->gameObject->transform().find("CloseBtn")->owner());
    // The test still holds the dialog's control, so closing shows in its gameObject turning null,
    // not in the pointer itself.
    EXPECT_TRUE(pump_until([&] { return !secrets->gameObject; }));
}

}  // namespace
