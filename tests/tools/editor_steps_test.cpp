// The step edit dialogs of the dialogue steps on their skeleton templates: the
// shared frame (callbacks, caption, release), the widget patterns and their
// fallbacks, the dialogue import with its bound query, the emotion targets,
// the choice's option rows, the operator lists and the dialogue option row.
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/editor_steps_fixture.h"
#include "tools/editor/DialogOptionItemCtrl.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/lists/UIGrid.h"
#include "ui/lists/UIList.h"
#include "ui/widgets/UILabel.h"

namespace {

using testing_support::EditorStepsTest;

// A step names its dialog by a string that is looked up at run time, so a wrong name would still
// compile. The expected class names are therefore written out as literals.
TEST_F(EditorStepsTest, EachStepKindIsEditedByTheDialogItsStepNames) {
    const std::vector<std::pair<std::string, std::string>> kinds{
        {DialogNode::kDialog, "DialogNodeDialog"},     {SelectNode::dialog, "SelectNodeDialog"},
        {PlotTextNode::dialog, "PlotTextNodeDialog"},  {AlertNode::dialog, "AlertNodeDialog"},
        {EmotionNode::dialog, "EmotionNodeDialog"},    {OtherNode::dialog, "EditOtherNodeDialog"},
        {AddEffNode::dialog, "AddEffNodeDialog"}};
    ExpectMadeByName(kinds);
}

// Each round opens a new dialog on a new step and leaves it by a different route, since all three
// must end in the same state.
TEST_F(EditorStepsTest, CancelCloseAndTheMaskNeverCallBackAndEveryHidingReleasesTheDialog) {
    for (const char* how : {"cancel", "close", "mask"}) {
        SCOPED_TRACE(how);
        auto node = std::make_shared<OtherNode>();
        auto d = Open<EditOtherNodeDialog>(node, OtherNode::dialog);
        ASSERT_TRUE(d && d->wrapper);
        // The operator at index 4 reaches the step at once, before any button is pressed; what the
        // three ways out withhold is the callback, not the edit.
        d->wrapper->Dropdown_operator->set_value(4);
        EXPECT_EQ(node->_operator, "查看领地") << "the working copy holds the edit";
        EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
        const std::string h = how;
        if (h == "cancel") frame.cancelBtn()->onClick().invoke();
        else if (h == "close") frame.closeBtn()->onClick().invoke();
        else MaskOf(*d)->onClick().invoke();
        // Hiding and release are not checked until two frames have run.
        step(2);
        EXPECT_FALSE(d->shown());
        EXPECT_TRUE(IsNone(d)) << "released on hiding";
        // The record is not cleared between rounds, so the last round also vouches for the earlier
        // two.
        EXPECT_TRUE(called.empty());
    }
}

// Both buttons report the step object the dialog was opened on. Apply leaves the dialog open for
// more edits, Confirm hides it.
TEST_F(EditorStepsTest, ApplyThenConfirmCallBackTwiceWithTheSameCopyAndTheCaptionIsTheStepsKey) {
    auto node = std::make_shared<AddEffNode>();
    auto d = Open<AddEffNodeDialog>(node, AddEffNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    EXPECT_EQ(Caption(frame), AddEffNode::Command);
    // The line above ties the caption to the constant; this one pins the constant's own text.
    EXPECT_EQ(Caption(frame), "添加特效");

    d->wrapper->Dropdown_operator->set_value(1);
    EXPECT_TRUE(frame.applyBtn()->enable());
    frame.applyBtn()->onClick().invoke();
    step(2);
    EXPECT_TRUE(d->shown()) << "apply keeps the dialog open";
    // Apply switches itself off once the edits are reported, and a later change is needed to
    // enable it again.
    EXPECT_FALSE(frame.applyBtn()->enable());
    d->wrapper->Dropdown_operator->set_value(3);
    frame.confirmBtn()->onClick().invoke();
    step(2);
    EXPECT_FALSE(d->shown());
    ASSERT_EQ(called.size(), 2u);
    // Both entries are the same pointer, so the step itself can only show its final state. The two
    // moments differ in written: index 1 gave 灵兽传送 at Apply, index 3 gave 小人变化 at Confirm.
    EXPECT_EQ(called[0], node);
    EXPECT_EQ(called[1], node);
    EXPECT_EQ(written[0]["_operator"], "灵兽传送");
    EXPECT_EQ(written[1]["_operator"], "小人变化") << "all edits so far";
}

// Unlike the effect dialog, this one closes on Apply, so a single press must give exactly one
// callback.
TEST_F(EditorStepsTest, TheAlertsApplyHidesLikeConfirmAndItsKeyIsStoredWithOrWithoutARow) {
    auto node = std::make_shared<AlertNode>();
    auto d = Open<AlertNodeDialog>(node, AlertNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(d->wrapper->InputField_key->text(), "") << "an empty text fills nothing";
    // The letters pass through "1", "10", "100" and "1001". Every text is stored as the key, while
    // the preview follows only those with a language row.
    Type(*d->wrapper->InputField_key, "1001");
    EXPECT_EQ(node->text, "1001");
    EXPECT_EQ(d->wrapper->InputField_content->text(), "千零一");
    // Neither the cleared field nor "7" or "77" has a row, so nothing replaces the preview of
    // 1001.
    Type(*d->wrapper->InputField_key, "77");
    EXPECT_EQ(node->text, "77") << "stored without a row";
    EXPECT_EQ(d->wrapper->InputField_content->text(), "千零一") << "the preview stays";
    FrameOf(d->wrapper->frame.get()).applyBtn()->onClick().invoke();
    step(2);
    EXPECT_FALSE(d->shown());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["text"], "77");
}

// Surrounding blanks and a plus sign are accepted; exponents, fractions, trailing letters and the
// empty text are not.
TEST_F(EditorStepsTest, NumberTextsParseAsThirtyTwoBitDecimalsAndNothingElse) {
    struct Case {
        const char* text;
        bool parses;
        int value;
    };
    // The limits are tested from both ends: -2147483648 is the smallest 32-bit value and parses,
    // 2147483648 is one above the largest and does not.
    const Case cases[] = {{" 12 ", true, 12}, {"+7", true, 7},    {"-2147483648", true, INT32_MIN},
                          {"1e3", false, 0},  {"", false, 0},     {"12x", false, 0},
                          {"2147483648", false, 0}, {"1.5", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -99, so finding it afterwards proves the output was not written.
        int v = -99;
        EXPECT_EQ(NodeDialog::ParseNumber(c.text, v), c.parses);
        EXPECT_EQ(v, c.parses ? c.value : -99) << "a text that does not parse leaves the number";
    }
}

// An empty text counts as zero here, whereas ParseNumber rejects it.
TEST_F(EditorStepsTest, AFloatFieldTakesDecimalsAndEmptyAsZeroAndKeepsTheValueAndApplyOtherwise) {
    auto node = std::make_shared<EmotionNode>();
    auto d = Open<EmotionNodeDialog>(node, EmotionNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    eng::InputField& duration = *d->wrapper->InputField_duration;
    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());
    EXPECT_EQ(duration.text(), "2");
    EXPECT_FLOAT_EQ(node->duration, 2.0f);

    // set_text delivers the whole text as one change. Typed letter by letter, "1..2" below would
    // first parse as 1 and overwrite the 0.1 that has to survive.
    duration.set_text("1e-1");
    EXPECT_FLOAT_EQ(node->duration, 0.1f);
    // Pressed to switch the button off, so the loop can show that a bad text does not switch it on
    // again.
    frame.applyBtn()->onClick().invoke();
    for (const char* bad : {"abc", "Infinity", "1..2"}) {
        SCOPED_TRACE(bad);
        duration.set_text(bad);
        EXPECT_FLOAT_EQ(node->duration, 0.1f);
        EXPECT_FALSE(frame.applyBtn()->enable());
        EXPECT_EQ(duration.text(), bad) << "the field keeps the typed text";
    }
    // Zero differs from the 0.1 kept so far, so this is a real change and enables Apply.
    duration.set_text("");
    EXPECT_FLOAT_EQ(node->duration, 0.0f);
    EXPECT_TRUE(frame.applyBtn()->enable());
}

// This dialog stores a key only when the language table has a row for it, unlike the alert and the
// choice, which store whatever is typed.
TEST_F(EditorStepsTest, AStoryKeyTypedLetterByLetterChangesTheStepOnlyAtExistingKeys) {
    auto node = std::make_shared<PlotTextNode>();
    auto d = Open<PlotTextNodeDialog>(node, PlotTextNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    eng::InputField& key = *d->wrapper->InputField_TitleKey;
    std::vector<std::string> titles, previews;
    // Added after the dialog has bound its own listener, so each record shows the step and the
    // preview as the dialog left them for that letter.
    key.on_value_changed.add_listener([&](const std::string&) {
        titles.push_back(node->title);
        previews.push_back(d->wrapper->InputField_title->text());
    });
    eng::InputFieldDriver::type_text(key, "1001");
    // "1" has no row and leaves the title empty, "10" is stored, "100" has no row and leaves "10",
    // and "1001" is stored.
    EXPECT_EQ(titles, (std::vector<std::string>{"", "10", "10", "1001"}));
    EXPECT_EQ(previews, (std::vector<std::string>{"", "十", "十", "千零一"}));
    eng::InputFieldDriver::backspace(key, 1);
    EXPECT_EQ(node->title, "1001") << "\"100\" has no row: the step keeps its key";
    EXPECT_EQ(d->wrapper->InputField_title->text(), "千零一") << "and the preview its text";
    EXPECT_FALSE(FrameOf(d->wrapper->Frame.get()).applyBtn()->enable()) << "the story text dialog never enables Apply";

    // Shown again on stored keys: both fields filled, both previews shown.
    d->Hide();
    step(2);
    // Written to the step directly while no dialog is shown. Open builds a new dialog, so the
    // texts it shows can only come from the step.
    node->desc = "2002";
    auto again = Open<PlotTextNodeDialog>(node, PlotTextNode::dialog);
    ASSERT_TRUE(again && again->wrapper);
    EXPECT_EQ(again->wrapper->InputField_TitleKey->text(), "1001");
    EXPECT_EQ(again->wrapper->InputField_desc->text(), "两千零二");
}

// The step takes the fallback on opening, without any user action, so the list and the step never
// disagree.
TEST_F(EditorStepsTest, AFixedListFallsBackToItsLastOrFirstOptionAndTheStepTakesIt) {
    struct Case {
        int stored;
        int shown;
    };
    // The list has eleven options, 0 to 10: 15 lies past the end and becomes 10, -1 lies before
    // the start and becomes 0, while 4 and 0 are valid and stay.
    for (const Case c : {Case{15, 10}, Case{-1, 0}, Case{4, 4}, Case{0, 0}}) {
        SCOPED_TRACE(c.stored);
        auto node = std::make_shared<EmotionNode>();
        node->emotion = static_cast<Emotion>(c.stored);
        auto d = Open<EmotionNodeDialog>(node, EmotionNode::dialog);
        ASSERT_TRUE(d && d->wrapper);
        EXPECT_EQ(d->wrapper->Dropdown_emotion->value(), c.shown);
        EXPECT_EQ(static_cast<int>(node->emotion), c.shown);
        // 9 is none of the values shown on opening, so it is a real change in every round.
        d->wrapper->Dropdown_emotion->set_value(9);
        EXPECT_EQ(node->emotion, Emotion::Inspiration);
        d->Hide();
        step(2);
    }
    EXPECT_EQ(EmotionNodeDialog::EmotionOptions().size(), 11u);
    EXPECT_EQ(EmotionNodeDialog::EmotionOptions().back(), "Asleep");
}

TEST_F(EditorStepsTest, TheEmotionTargetsArePlayerEventAndTheTaggedUnitsOfTheMapWithTheirFallback) {
    auto map = std::make_shared<TileGrid>();
    // The middle unit gets no tag and must be left out of the list. The last tag contains a colon,
    // which the step's tag field is cut at.
    for (const char* tag : {"guard", "", "a:b"}) {
        auto unit = TileUnit::Create(static_cast<int>(map->units.size()));
        if (*tag) unit->tag(tag);
        map->AddUnit(unit);
    }
    // The dialog takes its targets from the current map, so this has to be set before opening.
    EditTileMapUIView::current() = map;

    auto node = std::make_shared<EmotionNode>();
    node->id = "a:b";
    auto d = Open<EmotionNodeDialog>(node, EmotionNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    eng::Dropdown& targets = *d->wrapper->Dropdown_id;
    // Two fixed targets come first, then the tagged units in map order. The numbers count list
    // positions, not units: "a:b" is the third unit but entry 04, because the untagged one takes
    // no number.
    EXPECT_EQ(Options(targets), (std::vector<std::string>{"01:  玩家", "02:  本事件", "03:  guard", "04:  a:b"}));
    // Parallel to the options: the id at position i is what choosing option i stores.
    EXPECT_EQ(d->options2id, (std::vector<std::string>{"#self", "#current", "guard", "a:b"}));
    // The stored id "a:b" is found again at position 3, so opening does not change the target.
    EXPECT_EQ(targets.value(), 3);
    targets.set_value(1);
    EXPECT_EQ(node->id, "#current");
    EXPECT_EQ(node->tag, "本事件");
    targets.set_value(3);
    EXPECT_EQ(node->id, "a:b") << "the whole tag";
    EXPECT_EQ(node->tag, "a") << "only the part before the colon";
    d->Hide();
    step(2);

    // A tag no longer on the map: the player.
    auto gone = std::make_shared<EmotionNode>();
    gone->id = "ghost";
    gone->tag = "ghost";
    auto d2 = Open<EmotionNodeDialog>(gone, EmotionNode::dialog);
    ASSERT_TRUE(d2 && d2->wrapper);
    EXPECT_EQ(d2->wrapper->Dropdown_id->value(), 0);
    // The fallback rewrites both the id and the label, so no trace of the missing unit stays in
    // the step.
    EXPECT_EQ(gone->id, "#self");
    EXPECT_EQ(gone->tag, "玩家");
    d2->Hide();
    step(2);
    EXPECT_TRUE(IsNone(d2));
    // The current map is shared by the whole process and would otherwise reach later tests.
    EditTileMapUIView::current() = nullptr;
}

TEST_F(EditorStepsTest, TheDialogueImportBindsItsIdAndKeepsTheLinesOfAnIdWithoutRows) {
    auto node = std::make_shared<DialogNode>();
    AdvDialogData stored;
    stored.TalkerName = "旧";
    stored.Content = "kept";
    // Lines without an id: opening must show them as they are and not replace them with the result
    // of a query.
    node->dialogs = {stored};
    auto d = Open<DialogNodeDialog>(node, DialogNode::kDialog);
    ASSERT_TRUE(d && d->wrapper);
    UIGrid& grid = *d->wrapper->dialogs.get();
    EXPECT_EQ(grid.Count(), 1) << "an empty id shows the stored lines";
    auto lineText = [&](int i) {
        auto* row = dynamic_cast<DialogDataItem*>(grid.GetItemByIndex(i));
        return row && row->wrapper ? row->wrapper->content->content() : std::string("<none>");
    };
    EXPECT_EQ(lineText(0), "kept");

    // Typing alone changes nothing; the import reads the rows in sort_id order.
    Type(*d->wrapper->InputField_id, "d1");
    EXPECT_EQ(node->id, "");
    d->wrapper->import->onClick().invoke();
    EXPECT_EQ(node->id, "d1");
    // d1 has two of the three rows in the table. The stored line is replaced, not appended to,
    // otherwise there would be three.
    ASSERT_EQ(node->dialogs.size(), 2u);
    EXPECT_EQ(node->dialogs[0].Content, "first");
    EXPECT_EQ(node->dialogs[1].Content, "second");
    EXPECT_EQ(grid.Count(), 2);
    EXPECT_EQ(lineText(0), "first");
    EXPECT_TRUE(FrameOf(d->wrapper->Frame.get()).applyBtn()->enable());

    // An injection text is a bound value: no rows, the lines and the table intact.
    const std::string evil = "1'; DROP TABLE t_dialogue_pool;--";
    Type(*d->wrapper->InputField_id, evil);
    d->wrapper->import->onClick().invoke();
    // The id is taken even though nothing matches; only the lines are left alone.
    EXPECT_EQ(node->id, evil);
    EXPECT_EQ(node->dialogs.size(), 2u);
    EXPECT_EQ(grid.Count(), 2);
    // All three rows are still there, so the text was not run as a statement.
    EXPECT_EQ(ZRSqlite::inst().SqlQuery("select * from t_dialogue_pool").size(), 3u);
    // Spliced into the query, this would be true for every row and import three lines. As one
    // bound value it equals no id.
    Type(*d->wrapper->InputField_id, "d1' or '1'='1");
    d->wrapper->import->onClick().invoke();
    EXPECT_EQ(node->dialogs.size(), 2u) << "no row matches the whole text";
    EXPECT_EQ(node->dialogs[0].Content, "first");
}

// Both "0" and the empty text mean no portrait. "#self" stands for the player and maps to King_1,
// and other names are used as the file name.
TEST_F(EditorStepsTest, ALineRowHidesAnEmptyOrZeroHeadAndLoadsThePlayersOrTheNamedHead) {
    auto node = std::make_shared<DialogNode>();
    auto d = Open<DialogNodeDialog>(node, DialogNode::kDialog);
    ASSERT_TRUE(d && d->wrapper);
    struct Case {
        const char* head;
        bool shown;
        const char* path;
    };
    for (const Case& c : {Case{"0", false, nullptr}, Case{"", false, nullptr}, Case{"#self", true, "TalkerHead/King_1.png"},
                          Case{"npc", true, "TalkerHead/npc.png"}}) {
        SCOPED_TRACE(c.head);
        AdvDialogData line;
        line.TalkerName = "王";
        line.Content = "hi";
        line.TalkeHead = c.head;
        node->dialogs = {line};
        log->clear();
        // Called directly after swapping the lines, so one dialog serves all four cases.
        d->ShowDialogs();
        step();
        auto* row = dynamic_cast<DialogDataItem*>(d->wrapper->dialogs->GetItemByIndex(0));
        ASSERT_TRUE(row && row->wrapper);
        EXPECT_EQ(row->wrapper->name->content(), "王");
        EXPECT_EQ(row->wrapper->content->content(), "hi");
        EXPECT_EQ(row->wrapper->RawImage_head->owner().active_self(), c.shown);
        // With no texture in the store, the logged path is the evidence of which head was chosen.
        // The log is cleared in each round, so an earlier path cannot match.
        if (c.path) {
            EXPECT_TRUE(logged(c.path)) << "the head texture is asked for (none is in the store)";
        }
    }
}

// Follows one dialog through adding, editing, selecting and deleting; each part builds on the
// options left by the one before.
TEST_F(EditorStepsTest, TheChoiceAddsEmptyOptionsDeletesOnlyTheSelectedOneOnceAndItsRowsEditOnlyTheirOption) {
    auto node = std::make_shared<SelectNode>();
    node->name = "1001";
    auto d = Open<SelectNodeDialog>(node, SelectNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(d->wrapper->InputField_nameKey->text(), "1001");
    EXPECT_EQ(d->wrapper->InputField_name->text(), "千零一");
    UIList& list = *d->wrapper->options.get();
    EditMap::Frame& frame = FrameOf(d->wrapper->Frame.get());

    d->wrapper->deleteBtn->onClick().invoke();
    EXPECT_TRUE(node->options.empty()) << "nothing selected: nothing removed";
    for (int i = 0; i < 3; ++i) d->wrapper->addBtn->onClick().invoke();
    ASSERT_EQ(node->options.size(), 3u);
    EXPECT_EQ(node->options[2], OptionData::Init("", "", false));
    EXPECT_EQ(list.Count(), 3);

    // The rows edit their own option only, and enable nothing.
    frame.applyBtn()->onClick().invoke();
    // Looks the row up on each call, because rows are rebuilt after a delete and a kept pointer
    // could be stale.
    auto row = [&](int i) { return dynamic_cast<SelectOptionItem*>(list.GetItemByIndex(i)); };
    ASSERT_TRUE(row(1) && row(1)->wrapper);
    Type(*row(1)->wrapper->InputField_optionKey, "2002");
    Type(*row(1)->wrapper->InputField_icon, "icon/b");
    row(1)->wrapper->Toggle_enable->set_is_on(true);
    // The edited option is compared as a whole and its neighbours must still equal a new one, so
    // an edit landing on the wrong index shows up.
    EXPECT_EQ(node->options[1], OptionData::Init("icon/b", "2002", true));
    EXPECT_EQ(row(1)->wrapper->InputField_option->text(), "两千零二");
    EXPECT_EQ(node->options[0], OptionData::Init("", "", false));
    EXPECT_EQ(node->options[2], OptionData::Init("", "", false));
    row(1)->wrapper->Toggle_enable->set_is_on(false);
    EXPECT_FALSE(node->options[1].enable) << "on and off again restores the flag";
    EXPECT_FALSE(frame.applyBtn()->enable());

    // Select row 1, delete it; a second delete right after removes nothing more.
    row(1)->gameObject->get<eng::Toggle>()->set_is_on(true);
    ASSERT_EQ(d->current_option, std::optional<size_t>(1));
    EXPECT_TRUE(d->wrapper->deleteBtn->enable());
    EXPECT_TRUE(frame.applyBtn()->enable()) << "a selection change is a change";
    // Marks the last option. Once index 1 is deleted the mark must have moved from 2 to 1, which
    // proves the selected one went and not the last.
    node->options[2].option = "third";
    d->wrapper->deleteBtn->onClick().invoke();
    ASSERT_EQ(node->options.size(), 2u);
    EXPECT_EQ(node->options[1].option, "third");
    // The first delete also clears the selection. If index 1 stayed selected, this press would
    // remove "third", which has just moved there.
    d->wrapper->deleteBtn->onClick().invoke();
    EXPECT_EQ(node->options.size(), 2u);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(row(0)->gameObject->get<eng::Toggle>()->is_on()) << "rebuilt rows show no selection";
}

TEST_F(EditorStepsTest, AKeyWithoutARowLeavesThePreviewAsItWas) {
    auto node = std::make_shared<SelectNode>();
    auto d = Open<SelectNodeDialog>(node, SelectNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    // "1" has no row and "10" has, so the preview is filled by the second letter.
    Type(*d->wrapper->InputField_descKey, "10");
    EXPECT_EQ(d->wrapper->InputField_desc->text(), "十");
    // None of "4", "40" and "404" has a row, and clearing the field does not empty the preview
    // either.
    Type(*d->wrapper->InputField_descKey, "404");
    EXPECT_EQ(node->desc, "404") << "the choice stores every key";
    EXPECT_EQ(d->wrapper->InputField_desc->text(), "十");
}

// The lists come from the step classes, so a stored operator is found by its text and not by a
// stored index.
TEST_F(EditorStepsTest, TheOperatorListsHoldTheStepClassesOperatorsAndAnUnknownOneFallsBackToTheFirst) {
    struct Case {
        std::string stored;
        int shown;
        std::string holds;
    };
    {
        // The empty and the unknown text both fall back to index 0, 跳出; 返回主城 is found at index 6
        // and kept.
        for (const Case& c : {Case{"", 0, "跳出"}, Case{"返回主城", 6, "返回主城"}, Case{"旧的", 0, "跳出"}}) {
            SCOPED_TRACE(c.stored);
            auto node = std::make_shared<OtherNode>();
            node->_operator = c.stored;
            auto d = Open<EditOtherNodeDialog>(node, OtherNode::dialog);
            ASSERT_TRUE(d && d->wrapper);
            EXPECT_EQ(Options(*d->wrapper->Dropdown_operator), OtherNode::operators);
            EXPECT_EQ(Options(*d->wrapper->Dropdown_operator).size(), 9u);
            EXPECT_EQ(d->wrapper->Dropdown_operator->value(), c.shown);
            EXPECT_EQ(node->_operator, c.holds);
            // Confirmed without touching the list, so the fallback taken on opening is also what
            // gets reported.
            FrameOf(d->wrapper->Frame.get()).confirmBtn()->onClick().invoke();
            step(2);
            // Entries pile up over the rounds, so the newest one belongs to this case.
            EXPECT_EQ(written.back()["_operator"], c.holds);
        }
    }
    auto node = std::make_shared<AddEffNode>();
    auto d = Open<AddEffNodeDialog>(node, AddEffNode::dialog);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(Options(*d->wrapper->Dropdown_operator),
              (std::vector<std::string>{"斩杀效果", "灵兽传送", "灵兽治疗", "小人变化", "小人撤退"}));
    EXPECT_EQ(node->_operator, "斩杀效果");
}

// Rows are built under a bare object without any dialog, and the handler is called directly.
TEST_F(EditorStepsTest, TheDialogueOptionRowShowsAnAwardOrADescriptionAndATakenRowIgnoresClicks) {
    eng::Ref<eng::SceneObject> holder = eng::SceneObject::create("Parent");
    eng::Transform* parent = &holder->transform();
    std::vector<int> clicks;
    // The description is empty, so the row shows its award side; the last flag marks it as not yet
    // taken.
    DialogOptionData award{"铜钱", "coin", "x5", "", false};
    // The 3 is the index the click hands back, which lets one callback serve several rows.
    auto row = DialogOptionItemCtrl::Show(parent, 3, award, 0, [&](int i) { clicks.push_back(i); });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Name->text, "铜钱");
    EXPECT_EQ(row->Count->text, "x5");
    EXPECT_TRUE(row->DetailAnchor->active_self());
    EXPECT_FALSE(row->DesAnchor->active_self());
    EXPECT_FALSE(row->OkAnchor->active_self());
    row->Onclick();
    EXPECT_EQ(clicks, std::vector<int>{3});

    // A description in place of an award switches the anchors over, and the true flag shows the
    // taken mark and blocks the click.
    DialogOptionData text{"", "", "", "去北原", true};
    auto taken = DialogOptionItemCtrl::Show(parent, 4, text, 1, [&](int i) { clicks.push_back(i); });
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Des->text, "去北原");
    EXPECT_TRUE(taken->DesAnchor->active_self());
    EXPECT_FALSE(taken->DetailAnchor->active_self());
    EXPECT_TRUE(taken->OkAnchor->active_self());
    taken->Onclick();
    EXPECT_EQ(clicks, std::vector<int>{3}) << "a taken row does nothing";
}

}  // namespace
