// The NPC dialogue box: its lines from the pool and from JSON, the click
// flow, the typing of colour tags and placeholders, portraits and bubbles,
// and the live-box count the battle waits on.
#include <gtest/gtest.h>

#include "app/UIDriver.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "tests/support/config_db.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/png_header.h"
#include "tests/support/ui_root.h"

namespace {

namespace tpl = testing_support::award_templates;
using eng::json::parse;

// The pool's columns; a row gives id, sort_id and content, the rest as given.
const std::vector<std::string> kPoolColumns = {"id",           "sort_id",        "talker_name", "talker_head",
                                               "head_pos",     "head_img_turn_over", "talk_content", "clear_head_pos",
                                               "dialog_type",  "map_item_id",    "audio_path"};

// Every test starts with a UI root, the dialogue templates, four pictures, a local player and an
// empty pool, so a test writes only the rows or lines it needs. Boxes are driven in two ways: by
// calling OnClickContinue directly, or by a click through the UI.
class AdvInteractionDialogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteDialogueTemplates(store);
        // No two pictures share a size, so a measured size tells which one was loaded: h7 is 60 by
        // 50 under TalkerHead but 44 by 22 under CardHead.
        for (const auto& [name, w, h] : std::vector<std::tuple<std::string, int, int>>{
                 {"TalkerHead/King_1.png", 111, 77}, {"TalkerHead/h7.png", 60, 50}, {"CardHead/cs1.png", 33, 22},
                 {"CardHead/h7.png", 44, 22}})
            tpl::WriteFile(store / ("BuildOut/Textures/" + name), testing_support::png_header(w, h));
        // The expectations below rest on these values: "#self" shows as 阿明, and sex 1 picks
        // TalkerHead/King_1 and CardHead/cs1.
        PlayerModel me;
        me.PlayerID = "p1";
        me.PlayerNickName = "阿明";
        me.Sex = 1;
        Player::InitLocalPlayer(me);
        Pool({});
    }
    // Replaces the whole pool. A row may stop early and its remaining cells become "", but it must
    // not have more cells than kPoolColumns, since the copy below does not check the length.
    void Pool(const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::vector<std::string>> full;
        for (const auto& r : rows) {
            std::vector<std::string> cells(kPoolColumns.size(), "");
            for (size_t i = 0; i < r.size(); ++i) cells[i] = r[i];
            full.push_back(cells);
        }
        // The counter goes up before it is used, so SetUp opens config1.db and a test's own first
        // call opens config2.db. No call writes over a database that was opened earlier.
        testing_support::OpenConfigDb(device_root / ("config" + std::to_string(++dbs) + ".db"),
                                      {testing_support::ConfigTable{"t_dialogue_pool", kPoolColumns, full}});
    }
    // Builds a line by hand, past the pool and its row parsing, so "#self" in the head or the name
    // reaches the box exactly as given.
    static AdvDialogData Line(const std::string& content, HeadPos pos = HeadPos::Left, const std::string& head = "h7",
                              DialogType type = DialogType::Buttom) {
        AdvDialogData d;
        d.TalkerName = "老人";
        d.TalkeHead = head;
        d.HeadPos = pos;
        d.Content = content;
        d.DialogType = type;
        d.MapItemId = "0";
        return d;
    }
    static std::shared_ptr<AdvInteractionDialogCtrl> Live() {
        std::shared_ptr<AdvInteractionDialogCtrl> last;
        for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
            if (auto box = std::dynamic_pointer_cast<AdvInteractionDialogCtrl>(hot.lock())) last = box;
        return last;
    }
    // An entry whose box is gone locks to null, and the cast of null is null too, so it adds 0
    // just like a dialog of another type.
    static int LiveCount() {
        int n = 0;
        for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
            n += std::dynamic_pointer_cast<AdvInteractionDialogCtrl>(hot.lock()) != nullptr;
        return n;
    }
    // The texts typed frame by frame until the line is finished.
    std::vector<std::string> Typed(const std::shared_ptr<AdvInteractionDialogCtrl>& box, const eng::Ref<eng::Text>& text) {
        // The text present before any step is the first entry, so a line that is finished at once
        // gives a list of one.
        std::vector<std::string> out{text->text};
        // The cap of 60 frames ends the loop for a line that never finishes. The test then fails
        // on the comparison instead of hanging.
        for (int i = 0; i < 60 && !box->lineFinished(); ++i) {
            step();
            out.push_back(text->text);
        }
        return out;
    }

    std::filesystem::path store;
    testing_support::UiRootScene ui;
    // Number of databases opened so far in this test; it makes each file name new.
    int dbs = 0;
};

// ------------------------------------------------------------------ lines

TEST_F(AdvInteractionDialogTest, APoolRowBecomesALineWithThePlayerPutIn) {
    // The first row exercises the conversions: head_pos 1 is right, turn-over 2 is true, "0#1" is
    // a list of two sides and type 3 is a bubble. The second row holds the plain or empty
    // counterparts.
    Pool({{"d1", "1", "#self", "h7", "1", "2", "我是#self#，#self#来了", "0#1", "3", "#self", "npc_a"},
          {"d1", "2", "老人", "h7", "0", "0", "嗯", "", "0", "u5", ""}});
    const auto rows = ZRSqlite::inst().SqlQuery("select * from t_dialogue_pool where id = ? order by sort_id", {"d1"});
    const auto lines = AdvDialogData::ParseDialogLst(rows);
    ASSERT_EQ(lines.size(), 2u);
    // Both placeholders in the content are replaced, not just the first one.
    EXPECT_EQ(lines[0].Content, "我是阿明，阿明来了");
    // The row itself names h7 as the head; the talker name "#self" overrides it.
    EXPECT_EQ(lines[0].TalkeHead, "#self") << "the player's army speaks with the player's head";
    EXPECT_EQ(lines[0].TalkerName, "#self") << "the name is resolved when shown";
    EXPECT_EQ(lines[0].HeadPos, HeadPos::Right);
    EXPECT_TRUE(lines[0].IsHeadTurnOver) << "any int but 0 mirrors";
    EXPECT_EQ(lines[0].ClearHeadPos, (std::vector<HeadPos>{HeadPos::Left, HeadPos::Right}));
    EXPECT_EQ(lines[0].DialogType, DialogType::Bubble);
    // The bare name in the row is wrapped into a folder and an extension. The empty name of the
    // second row stays empty and does not become a path without a file name.
    EXPECT_EQ(lines[0].AudioPath, "BuildOut/Sounds/UI/NPC/npc_a.asset");
    EXPECT_EQ(lines[1].TalkeHead, "h7");
    EXPECT_FALSE(lines[1].IsHeadTurnOver);
    EXPECT_TRUE(lines[1].ClearHeadPos.empty());
    EXPECT_EQ(lines[1].AudioPath, "");
}

TEST_F(AdvInteractionDialogTest, TheJsonFormKeepsItsKeysDefaultsAndRoundTrips) {
    AdvDialogData empty;
    // No key is present, so each value checked below is a default.
    empty.Read(parse("{}"));
    EXPECT_EQ(empty.TalkerName, "");
    EXPECT_EQ(empty.HeadPos, HeadPos::Left);
    EXPECT_FALSE(empty.IsHeadTurnOver);
    EXPECT_TRUE(empty.ClearHeadPos.empty());
    EXPECT_EQ(empty.DialogType, DialogType::Buttom);
    // The whole dump is compared as one string, which pins the key names, their order and the text
    // form of clear_head_pos together.
    EXPECT_EQ(eng::json::dump(empty.Write()),
              R"({"talker_name":"","head_pos":0,"head_img_turn_over":false,"talk_content":"","clear_head_pos":"",)"
              R"("dialog_type":0,"map_item_id":"","talker_head":"","audio_path":""})");

    AdvDialogData line;
    // The keys come in another order than Write gives them, and one value has an empty part, so
    // reading must go by key and cope with "0##1".
    line.Read(parse(R"({"audio_path":"x/y.asset","talker_head":"#self","map_item_id":"#self","dialog_type":3,)"
                    R"("clear_head_pos":"0##1","talk_content":"#self#","head_img_turn_over":true,"head_pos":-1,)"
                    R"("talker_name":"#self"})"));
    // Only the pool's parsing puts the player's name in. JSON content keeps "#self#" as it is.
    EXPECT_EQ(line.Content, "#self#") << "Read takes the values unchanged";
    EXPECT_EQ(line.AudioPath, "x/y.asset");
    EXPECT_EQ(line.HeadPos, HeadPos::None);
    EXPECT_EQ(line.ClearHeadPos, (std::vector<HeadPos>{HeadPos::Left, HeadPos::Right})) << "empty parts dropped";
    AdvDialogData back;
    back.Read(line.Write());
    EXPECT_EQ(eng::json::dump(back.Write()), eng::json::dump(line.Write()));
    // The text read was "0##1" but the text written is "0#1": the round trip keeps the list of
    // sides, not the original spelling.
    EXPECT_EQ(line.Write()["clear_head_pos"], "0#1");
}

// ------------------------------------------------------------------- flow

TEST_F(AdvInteractionDialogTest, AnIdWithoutLinesCallsBackAtOnceAndLeavesNoBox) {
    Pool({{"d1", "1", "老人", "h7", "0", "0", "你好"}});
    // The last two ids contain quotes. Spliced into the query text they would select d1's row and
    // open a box; compared as plain values they match nothing.
    for (const std::string id : {"", "0", "nope", "1' OR '1'='1", "d1' --"}) {
        int calls = 0;
        // No step lies between this call and the check, so the callback has to run before Show
        // returns.
        AdvInteractionDialogCtrl::Show(id, [&] { ++calls; }, {});
        EXPECT_EQ(calls, 1) << id;
        EXPECT_FALSE(AdvInteractionDialogCtrl::IsShowContent()) << id;
        // Boxes are destroyed at the end of a frame, so the count means something only after a
        // step.
        step();
        EXPECT_EQ(LiveCount(), 0) << id;
    }
}

TEST_F(AdvInteractionDialogTest, ALineTypesACharacterAFrameAndTwoClicksFinishItThenMoveOn) {
    // The rows are stored against their sort_id, so 你好啊 coming first shows that sort_id decides
    // and not the stored order.
    Pool({{"d1", "2", "老人", "h7", "0", "0", "第二句"}, {"d1", "1", "老人", "h7", "0", "0", "你好啊"}});
    int calls = 0;
    auto box = AdvInteractionDialogCtrl::Show("d1", [&] { ++calls; }, {});
    ASSERT_TRUE(box);
    EXPECT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
    // The first character is there before any step. The full text appears twice because the line
    // counts as finished only in the frame after its last character.
    EXPECT_EQ(Typed(box, box->ContentL), (std::vector<std::string>{"你", "你好", "你好啊", "你好啊"}));
    // A finished line moves on at a click; a click while typing completes it.
    box->OnClickContinue();
    EXPECT_EQ(box->ContentL->text, "第");
    step();
    EXPECT_EQ(box->ContentL->text, "第二");
    // Two of the three characters are typed, so this click completes the line and must not skip to
    // the end of the dialogue.
    box->OnClickContinue();
    EXPECT_TRUE(box->lineFinished());
    EXPECT_EQ(box->ContentL->text, "第二句");
    EXPECT_EQ(calls, 0);
    // If the typing went on after the click had completed the line, these frames would put a
    // shorter text back.
    step(3);
    EXPECT_EQ(box->ContentL->text, "第二句") << "a finished line stays whole";
    box->OnClickContinue();
    EXPECT_EQ(calls, 1) << "the click after the last line";
}

TEST_F(AdvInteractionDialogTest, TheCallbackRunsBeforeTheFlagClearsAndTheBoxGoesAtTheFrameEnd) {
    bool showingInCallback = false;
    int calls = 0;
    // This form of Show takes the lines themselves, with the callback first, and needs no pool
    // row.
    auto box = AdvInteractionDialogCtrl::Show(
        [&] {
            ++calls;
            showingInCallback = AdvInteractionDialogCtrl::IsShowContent();
        },
        {Line("ab")});
    ASSERT_TRUE(box);
    box->OnClickContinue();  // completes
    box->OnClickContinue();  // past the last line
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(showingInCallback);
    // The flag clears at once while the object lives on until the frame ends, so whoever waits on
    // the flag does not wait for the destruction.
    EXPECT_FALSE(AdvInteractionDialogCtrl::IsShowContent());
    EXPECT_TRUE(box->gameObject) << "destroyed at the end of the frame";
    // Between closing and destruction the box can still receive a click; this one must not run the
    // callback again.
    box->OnClickContinue();
    EXPECT_EQ(calls, 1) << "the callback runs at most once";
    step();
    EXPECT_FALSE(box->gameObject);
    EXPECT_EQ(LiveCount(), 0);
}

TEST_F(AdvInteractionDialogTest, AClickThroughTheUiReadsTheDialogueToItsEnd) {
    int calls = 0;
    auto box = AdvInteractionDialogCtrl::Show([&] { ++calls; }, {Line("一"), Line("二")});
    ASSERT_TRUE(box);
    const std::string path = "UIRoot/ScreenSpace/UIPanel/" + box->gameObject->name();

    // Each line is one character and the step before the click finishes it, so one click per line
    // is enough and the third turn is a spare. The loop stops at the callback because the box then
    // goes and the path would name nothing.
    for (int i = 0; i < 3 && calls == 0; ++i) {
        step();
        ASSERT_TRUE(UIDriver::Click(path)) << path;
        step(2);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AdvInteractionDialogCtrl::IsShowContent());
}

TEST_F(AdvInteractionDialogTest, AViewChangeTakesTheBoxWithoutItsCallback) {
    int calls = 0;
    auto box = AdvInteractionDialogCtrl::Show([&] { ++calls; }, {Line("一")});
    ASSERT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
    // A change of view clears the flag immediately, though nobody read the dialogue to its end.
    // The object again goes with the next step.
    HotBaseDialog::OnChangeView();
    EXPECT_FALSE(AdvInteractionDialogCtrl::IsShowContent());
    step();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(box->gameObject);
}

TEST_F(AdvInteractionDialogTest, ADialogueChainedFromTheCallbackKeepsTheFlagUntilTheLastBoxGoes) {
    int second = 0;
    std::shared_ptr<AdvInteractionDialogCtrl> next;
    // The second box opens inside the first one's callback, which runs before the first clears its
    // share of the flag. A plain on/off flag would be switched off by the first box here while the
    // second still shows.
    auto first = AdvInteractionDialogCtrl::Show(
        [&] { next = AdvInteractionDialogCtrl::Show([&] { ++second; }, {Line("二")}); }, {Line("一")});
    first->OnClickContinue();
    first->OnClickContinue();
    ASSERT_TRUE(next);
    EXPECT_TRUE(AdvInteractionDialogCtrl::IsShowContent()) << "the chained box still shows";
    // The first box is destroyed in this step; that must not take the flag away from the second.
    step();
    EXPECT_FALSE(first->gameObject);
    EXPECT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
    next->OnClickContinue();
    next->OnClickContinue();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(AdvInteractionDialogCtrl::IsShowContent());
}

TEST_F(AdvInteractionDialogTest, ANonePositionLogsAndShowsItsTextOnTheFirstClick) {
    eng::LogCapture logs;
    int calls = 0;
    auto box = AdvInteractionDialogCtrl::Show([&] { ++calls; }, {Line("无位", HeadPos::None)});
    EXPECT_TRUE(logs.has(eng::LogLevel::Info, "不显示头像"));
    EXPECT_TRUE(logs.has(eng::LogLevel::Error, "头像位置为None"));
    step(3);
    // The line for position None belongs to the right-hand text, which stays empty however many
    // frames pass.
    EXPECT_EQ(box->ContentR->text, "") << "no typing starts";
    // The line is not finished, so this click completes it as it would in mid-typing, and only the
    // next one ends the dialogue.
    box->OnClickContinue();
    EXPECT_EQ(box->ContentR->text, "无位");
    box->OnClickContinue();
    EXPECT_EQ(calls, 1);
}

// ----------------------------------------------------------------- typing

TEST_F(AdvInteractionDialogTest, ColourTagsTypeWholeAndOthersAsCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> frames;
    };
    // In the eight-digit case the closing tag is there from the first letter on, so every frame
    // holds complete markup. The six-digit tag is typed sign by sign: 15 signs, then "a", then the
    // finishing frame make 17 entries.
    const Case cases[] = {
        {"an eight-digit colour grows inside its tag",
         "<color=#FF0000FF>ab</color>c",
         {"<color=#FF0000FF>a</color>", "<color=#FF0000FF>ab</color>", "<color=#FF0000FF>ab</color>c",
          "<color=#FF0000FF>ab</color>c"}},
        {"a six-digit colour is plain text",
         "<color=#FF0000>a",
         {"<", "<c", "<co", "<col", "<colo", "<color", "<color=", "<color=#", "<color=#F", "<color=#FF", "<color=#FF0",
          "<color=#FF00", "<color=#FF000", "<color=#FF0000", "<color=#FF0000>", "<color=#FF0000>a", "<color=#FF0000>a"}},
        {"a \"<\" near the end is a character", "x<ab>", {"x", "x<", "x<a", "x<ab", "x<ab>", "x<ab>"}},
        {"an empty line is finished at once", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = AdvInteractionDialogCtrl::Show(nullptr, {Line(c.text)});
        ASSERT_TRUE(box);
        EXPECT_EQ(Typed(box, box->ContentL), c.frames);
        // Typed has finished the line, so a single click ends the dialogue, and the step removes
        // the box before the next case opens its own.
        box->OnClickContinue();
        step();
    }
}

TEST_F(AdvInteractionDialogTest, PlaceholdersFillOnlyWhenTheLastValueHasItsPlace) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> values;
        std::string shown;
    };
    // The index of the last value decides. With "3" and "4" that is {1}; a text without {1} is not
    // formatted at all and keeps its {0}. In "{{{0}}}" the outer pairs become single braces around
    // x.
    const Case cases[] = {
        {"one value fills {0}", "得到{0}个", {"3"}, "得到3个"},
        {"two values need {1}", "得到{0}个", {"3", "4"}, "得到{0}个"},
        {"two values fill both", "{1}得{0}", {"3", "4"}, "4得3"},
        {"doubled braces are braces", "{{{0}}}", {"x"}, "{x}"},
        {"a stray brace shows the text as written", "得到{0}个}", {"3"}, "得到{0}个}"},
        {"no values leave the text", "得到{0}个", {}, "得到{0}个"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values can be passed only together with a pool id, so each text takes the way through
        // the database.
        Pool({{"d1", "1", "老人", "h7", "0", "0", c.text}});
        eng::LogCapture logs;
        auto box = AdvInteractionDialogCtrl::Show("d1", nullptr, c.values);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->talkContent(), c.shown);
        box->OnClickContinue();
        EXPECT_EQ(box->ContentL->text, c.shown);
        // The error is expected for the stray brace only, and that case is recognised by the word
        // "stray" in its name. Renaming the case changes what is checked.
        EXPECT_EQ(logs.has(eng::LogLevel::Error, "对话格式错误"), std::string(c.name).find("stray") != std::string::npos);
        box->OnClickContinue();
        step();
    }
}

TEST(CompositeFormatTest, FormatsIndexesPercentagesAndBracesAndRefusesMalformedTexts) {
    EXPECT_EQ(CompositeFormat::Format("{0}/{1}", {"3", "5"}), "3/5");
    // The value is multiplied by 100 and rounded to the digits after P: 0.1234 is 12.34 and shows
    // as 12.3%.
    EXPECT_EQ(CompositeFormat::Format("{0:P0}", {"0.5"}), "50%");
    EXPECT_EQ(CompositeFormat::Format("{0:P1}", {"0.1234"}), "12.3%");
    EXPECT_EQ(CompositeFormat::Format("{{0}}", {}), "{0}");
    // One value is passed, so {1} points past the end. The others fail by an unknown index or
    // format, or by braces that do not pair.
    for (const char* bad : {"{", "}", "{0", "{x}", "{1}", "{0:Q}", "{0{1}}", "a}b"})
        EXPECT_THROW(CompositeFormat::Format(bad, {"1"}), eng::FormatError) << bad;
    // The format is valid here but the value is not a number; that is refused with the same error
    // type.
    EXPECT_THROW(CompositeFormat::Format("{0:P0}", {"abc"}), eng::FormatError);
}

// ------------------------------------------------------- portraits, bubbles

TEST_F(AdvInteractionDialogTest, PortraitsPlatesAndSidesFollowTheLines) {
    AdvDialogData self = Line("我", HeadPos::Right, "#self");
    self.TalkerName = "#self";
    self.IsHeadTurnOver = true;
    // The third line tests two ways to hide a portrait at once: ClearHeadPos removes the right
    // one, and the head "0" hides the line's own left side.
    AdvDialogData clear = Line("清", HeadPos::Left, "0");
    clear.ClearHeadPos = {HeadPos::Right};
    auto box = AdvInteractionDialogCtrl::Show(nullptr, {Line("老", HeadPos::Left, "h7"), self, clear});
    step();
    EXPECT_TRUE(box->TalkerHeadL->owner().active_self());
    EXPECT_EQ(box->TalkerHeadL->owner().get<eng::LayoutRect>()->size_delta(), (eng::Vec2{60, 50})) << "native size";
    // The name's parent is its plate. Only the speaking side shows a plate, while portraits may
    // stay on both sides.
    EXPECT_TRUE(box->TalkerNameL->owner().transform().parent()->owner().active_self());
    EXPECT_FALSE(box->TalkerNameR->owner().transform().parent()->owner().active_self());
    // The step above has finished the one-character line, so this click moves on to the second
    // line and the next click completes it.
    box->OnClickContinue();
    box->OnClickContinue();
    step();
    EXPECT_TRUE(box->TalkerHeadR->owner().active_self());
    EXPECT_EQ(box->TalkerHeadR->owner().get<eng::LayoutRect>()->size_delta(), (eng::Vec2{111, 77}))
        << "TalkerHead/King_ + the player's sex";
    // This is the y part of a quaternion, not an angle: half of 180 degrees is 90, and its sine is
    // 1.
    EXPECT_NEAR(box->TalkerHeadR->owner().transform().local_rotation().y, 1, 1e-5) << "mirrored: 180 about y";
    EXPECT_TRUE(box->TalkerHeadL->owner().active_self()) << "the other side stays";
    EXPECT_EQ(box->TalkerNameR->text, "阿明");
    EXPECT_FALSE(box->TalkerNameL->owner().transform().parent()->owner().active_self());
    box->OnClickContinue();
    box->OnClickContinue();
    EXPECT_FALSE(box->TalkerHeadR->owner().active_self()) << "cleared before the line";
    EXPECT_FALSE(box->TalkerHeadL->owner().active_self()) << "a head \"0\" hides its side";
    EXPECT_EQ(Typed(box, box->ContentC).back(), "清") << "a line without a head types in the centre text";
}

TEST_F(AdvInteractionDialogTest, AHeadOutsideThePicturesLoadsNothingAndWarns) {
    eng::LogCapture logs;
    // The name climbs out of the portrait folder. The box still opens; only its picture stays
    // empty.
    auto box = AdvInteractionDialogCtrl::Show(nullptr, {Line("x", HeadPos::Left, "../../x")});
    step(2);
    EXPECT_FALSE(box->TalkerHeadL->texture);
    EXPECT_TRUE(logs.has(eng::LogLevel::Error, "load texture failed")) << "the store refuses the path";
}

TEST_F(AdvInteractionDialogTest, ABubbleIsSizedToItsTextAndItsPortrait) {
    struct Case {
        const char* name;
        std::string head, text;
        float width;  // the bubble content's own measure, capped at 380
        bool withHead;
    };
    // Font size 20: a CJK character is 20 wide, a narrow one 10; lines are 24 high.
    const Case cases[] = {
        {"a short text with the player's portrait", "#self", "你好", 40, true},
        {"a short text without a portrait", "0", "ab", 20, false},
        {"a long text is capped", "h7", std::string(60, 'a'), 380, true},
    };
    // The widths follow from the font: 2 times 20 is 40, 2 times 10 is 20, and 60 times 10 is 600,
    // which the cap brings down to 380.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvDialogData line = Line(c.text, HeadPos::Left, c.head, DialogType::Bubble);
        auto box = AdvInteractionDialogCtrl::Show(nullptr, {line});
        ASSERT_TRUE(box);
        step();
        EXPECT_TRUE(box->BubbleDialog->active_self());
        EXPECT_FALSE(box->ContentDialog->active_self());
        EXPECT_EQ(box->BubbleHead->owner().active_self(), c.withHead);
        // Typing has only begun, so the whole text is set first; otherwise the height would be
        // measured on a part of it.
        box->BubbleContent->set_text(c.text);
        const float h = box->BubbleContent->preferred_height();
        const auto* frame = box->BubbleContent->owner().transform().parent()->owner().get<eng::LayoutRect>();
        // The text starts 165 from the left beside a portrait and 20 without one, with 20 left
        // free on the right: 165 + 20 = 185 and 20 + 20 = 40. So 你好 with its portrait gives 40 +
        // 185 = 225. The extra 40 in height is 20 above and 20 below.
        EXPECT_EQ(frame->size_delta(), (eng::Vec2{c.width + (c.withHead ? 185.f : 40.f), h + 40}));
        EXPECT_EQ(box->BubbleContent->owner().get<eng::LayoutRect>()->anchored_position(),
                  (eng::Vec2{c.withHead ? 165.f : 20.f, -20}));
        if (c.head == "#self") {
            EXPECT_EQ(box->BubbleHead->texture->name(), "cs1") << "CardHead/cs + the player's sex";
        }
        box->OnClickContinue();
        box->OnClickContinue();
        step();
    }
}

}  // namespace
