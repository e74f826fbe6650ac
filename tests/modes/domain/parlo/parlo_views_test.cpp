// The messenger's conversation view against the local game server: answer
// buttons and answers, the typing effect, voice messages, reward cards, the
// bubbles' sizes and the page's lifetime; the messenger window's requests,
// polling, badges, saves and handlers.
#include <algorithm>

#include "data/Cookie.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "engine/ui/widgets.h"
#include "modes/domain/parlo/ParloDialog.h"
#include "modes/domain/parlo/ParloViews.h"
#include "services/reddot/RedDotManager.h"
#include "tests/modes/domain/parlo/parlo_dialog_fixture.h"
#include "tests/modes/domain/parlo/parlo_fixture.h"
#include "tests/modes/domain/parlo/parlo_messages.h"
#include "tests/support/parlo_templates.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace {

using namespace parlo_testing;

// Two listeners on the global UI events write what the views raise into shown and replies, so a
// test can compare the order and number of events and not just the final look. Nothing empties
// these lists between pages; a test that builds several pages clears them itself.
class ParloViewTest : public ParloFixture {
protected:
    // The base fixture comes first because it provides the store the templates are written to. The
    // player module is entered and given its "t_player" reply before any page is built, since an
    // answer row reads the player's head from it.
    void SetUp() override {
        ParloFixture::SetUp();
        testing_support::parlo_templates::WriteParloTemplates(store);
        // The answer bubble shows the player's head.
        Modules::PlayerModule()->OnEnter();
        Modules::PlayerModule()->ProcessDefaultRespond({{"t_player", {{"player_id", "p1"}, {"_id", "p1"}, {"today_online_time", 0}}}});
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().AddListener(
            ENG_METHOD(this, ParloViewTest::OnShown));
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().AddListener(
            ENG_METHOD(this, ParloViewTest::OnReply));
    }
    // Undoes SetUp before the base goes down. The listeners are bound to this fixture and the
    // events are reached through the static UIRoot, so a listener left behind would call into a
    // destroyed object during a later test.
    void TearDown() override {
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().RemoveListener(
            ENG_METHOD(this, ParloViewTest::OnShown));
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().RemoveListener(
            ENG_METHOD(this, ParloViewTest::OnReply));
        Modules::PlayerModule()->OnExit();
        ParloFixture::TearDown();
    }
    void OnShown(const std::string& id) { shown.push_back(id); }
    // An answer is kept as "event/conversation/option": option 1 of event e1 in conversation 1
    // reads "e1/1/1".
    void OnReply(const std::string& id, const std::string& conversation, int option) {
        replies.push_back(id + "/" + conversation + "/" + std::to_string(option));
    }

    // The flags come in another order than in Message: received is first here and last there. The
    // option is fixed at 0, so a test that needs another answer sets it on the returned message.
    static std::shared_ptr<ParloContentLocalData> Msg(const std::string& id, int index, bool received = false,
                                                     bool reply = false, bool listened = false) {
        return Message(id, index, reply, 0, listened, received);
    }
    static std::shared_ptr<ParloContactLocalData> Conv(const std::string& id,
                                                       std::vector<std::shared_ptr<ParloContentLocalData>> messages) {
        auto c = std::make_shared<ParloContactLocalData>();
        c->id = id;
        c->contents = std::move(messages);
        return c;
    }
    // The page takes its arguments by position: the boxed conversation, whether to rebuild the
    // answer buttons, and whether the newest message has just arrived and may type. Creation and a
    // later Bind use the same list.
    static eng::rt::Args PageArgs(const std::shared_ptr<ParloContactLocalData>& c, bool isUpdateOption, bool isSending) {
        return {parlo_views::Box(c), eng::rt::Any(isUpdateOption), eng::rt::Any(isSending)};
    }
    // Uses EXPECT because a function that returns a value can't use ASSERT. After a failed
    // creation the test therefore goes on with the page it got, which may be null.
    std::shared_ptr<ParloContentPage> Page(const std::shared_ptr<ParloContactLocalData>& c, bool isUpdateOption = true,
                                           bool isSending = false) {
        auto page = UIUtils::CreateUIElementWithParams<ParloContentPage>(UIRootCtrl::DefaultPanel(), ParloContentPage::PATH,
                                                                          PageArgs(c, isUpdateOption, isSending));
        EXPECT_TRUE(page && page->Wrapper());
        return page;
    }
    static UIGrid& Options(const ParloContentPage& page) { return *page.Wrapper()->options.get(); }
    // The answer buttons shown.
    static int Buttons(const ParloContentPage& page) {
        int n = 0;
        for (const auto& c : Options(page).gameObject->children()) n += !c->destroyed() && c->active_self();
        return n;
    }
    static eng::Text* VoiceText(ParloMessageItem& m) {
        eng::Transform* t = m.Wrapper()->voice->gameObject->transform().find("title");
        return t ? t->owner().get<eng::Text>() : nullptr;
    }
    // A missing text reads as "(none)", so the comparison fails with a readable value instead of
    // dereferencing null.
    static std::string VoiceTitle(ParloMessageItem& m) {
        eng::Text* t = VoiceText(m);
        return t ? t->text : "(none)";
    }
    // Looks at the object's own active flag and not at its parents'. A null object, or a Hot
    // reference whose target is gone, counts as not shown, so EXPECT_FALSE(Shown(...)) also passes
    // for a widget that isn't there.
    static bool Shown(const eng::SceneObject* go) { return go && go->active_self(); }
    template <class S>
    static bool Shown(const Hot<S>& s) {
        return s.lock() && Shown(s.lock()->gameObject.get());
    }
    static eng::LayoutRect& RectOf(const eng::SceneObject& go) { return *eng::LayoutRect::of(go); }
    template <class S>
    static eng::LayoutRect& RectOf(const Hot<S>& s) {
        return RectOf(*s.lock()->gameObject);
    }
    // The local y of the scrolled content stands for the scroll position; a change in it means
    // that the view moved along the conversation.
    static float ContentY(const ParloContentPage& page) {
        auto* scroll = page.gameObject->get_in_children<eng::ScrollRect>(true);
        return scroll->content->transform().local_position().y;
    }

    std::vector<std::string> shown;
    std::vector<std::string> replies;
};

TEST_F(ParloViewTest, AHeadLoadsItsPictureFromTheHeadFolderOnlyAndAnEmptyPathLeavesItOut) {
    struct Case {
        const char* path;
        const char* loaded;
    };
    // A bare name loads its picture. The two paths that climb out with ".." and the one with a
    // colon must leave the texture unset, even where the last part of the path is the same head_bo
    // that loads in the first case.
    for (const Case& c : {Case{"head_bo", "head_bo"}, Case{"", ""}, Case{"../CardHead/head_bo", ""},
                          Case{"../../Textures/CardHead/head_bo", ""}, Case{"a:b", ""}}) {
        SCOPED_TRACE(c.path);
        auto head = UIUtils::CreateUIElementWithParams<ParloHeadItem>(UIRootCtrl::DefaultPanel(), ParloHeadItem::PATH,
                                                                      {eng::rt::Any(std::string(c.path))});
        ASSERT_TRUE(head);
        frame(0.0f);
        eng::RawImage* raw = head->gameObject->transform().find("RawImage_head")->owner().get<eng::RawImage>();
        EXPECT_EQ(raw->texture ? raw->texture->name() : "", c.loaded);
        eng::destroy(*head->gameObject);
    }
}

// In the table each page starts with e1/1, which has two labels. A page that counted the first
// message, or added the messages up, would miss the rows that expect 1 or 0.
TEST_F(ParloViewTest, TheAnswerButtonsCountTheLastMessagesLabelsAndNoneForAnUnopenedVoice) {
    struct Case {
        const char* name;
        std::shared_ptr<ParloContentLocalData> last;
        int buttons;
    };
    const Case cases[] = {
        {"two labels", Msg("e1", 1), 2},
        {"option1 only", Msg("e1", 2), 1},
        {"option2 only", Msg("e5", 1), 1},
        {"no labels", Msg("e2", 1), 0},
        {"an unopened voice", Msg("e3", 1), 0},
        {"an opened voice", Msg("e3", 1, false, false, true), 2},
        {"answered: offered again until the server moves on", Msg("e1", 1, false, true), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = Page(Conv("1", {Msg("e1", 1), c.last}));
        EXPECT_EQ(Buttons(*page), c.buttons);
        // The visible buttons and the grid's own count must agree, so a case with no answers has
        // no hidden buttons left in the grid.
        EXPECT_EQ(Options(*page).Count(), c.buttons);
        eng::destroy(*page->gameObject);
        frame(0.0f);
    }
    auto page = Page(Conv("1", {Msg("e1", 1)}));
    ASSERT_EQ(Options(*page).Count(), 2);
    EXPECT_EQ(Options(*page).GetItem(0)->gameObject->transform().find("title")->owner().get<eng::Text>()->text, "Hi");
    EXPECT_EQ(Options(*page).GetItem(1)->gameObject->transform().find("title")->owner().get<eng::Text>()->text, "Bye");

    // Bound without isUpdateOption: the buttons are left as they are.
    page->Bind(PageArgs(Conv("1", {Msg("e1", 2)}), false, false));
    // The message just bound has a single label, so a count of 2 can only be the buttons of the
    // earlier binding.
    EXPECT_EQ(Options(*page).Count(), 2);
}

// The answer is recorded, announced and its buttons hidden at the click; sending is the part that
// finishes later. The checks before Settle cover the first group and those after it the request
// and the server's reply.
TEST_F(ParloViewTest, AnAnswerRecordsItSendsItRaisesItAndHidesTheButtonsAndAFailureKeepsItAnswered) {
    auto conversation = Conv("1", {Msg("e1", 1)});
    auto page = Page(conversation);
    // Queued before the click, because the server answers this request at once when it arrives.
    // The reply carries e1/2, the message that follows the answered one.
    peer.reply_once(parlo_commands::kUpdateEventProgress, Rule(Rule::Kind::Now, "", Content("e1", 2)));
    // Items and options both count from 0, so item 1 is the second button and the request must
    // carry option 1.
    auto button = std::dynamic_pointer_cast<UIButton>(Options(*page).GetItem(1));
    ASSERT_TRUE(button);
    button->onClick().invoke();
    EXPECT_TRUE(conversation->contents[0]->reply);
    EXPECT_EQ(conversation->contents[0]->option, 1);
    EXPECT_EQ(replies, (std::vector<std::string>{"e1/1/1"}));
    EXPECT_EQ(Buttons(*page), 0);
    Settle();
    EXPECT_EQ(SentOf(parlo_commands::kUpdateEventProgress).back()["data"], (eng::Json{{"id", "e1"}, {"option", 1}}));
    // This event comes from the content in the server's reply, e1/2, and not from the click, which
    // raised the PARLO_CONTENT_REPLY entry checked above.
    EXPECT_EQ(events, (std::vector<std::string>{"content:e1/2"}));

    // The server refuses: the message stays answered and the buttons hidden.
    events.clear();
    // A fresh, unanswered message: e1/2 has one label, so rebinding brings back exactly one button
    // and the later count of 0 shows that the second answer hid it.
    auto second = Conv("1", {Msg("e1", 2)});
    page->Bind(PageArgs(second, true, false));
    ASSERT_EQ(Buttons(*page), 1);
    peer.reply_once(parlo_commands::kUpdateEventProgress, Rule(Rule::Kind::Now, "refused"));
    page->OnClickOption(0);
    Settle();
    EXPECT_TRUE(second->contents[0]->reply);
    EXPECT_EQ(second->contents[0]->option, 0);
    EXPECT_EQ(Buttons(*page), 0);
    // A refusal carries no new content, so no content event follows; the local answer is not
    // rolled back either.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main.logic_parlo.on_parlo_update_event_progress: refused"));
}

// A row types when it is the last one, the page was bound with isSending, and its message is not
// yet received, answered or opened. Each case after the first breaks one of these conditions and
// expects the full text at once.
TEST_F(ParloViewTest, OnlyTheNewestRowTypesAndOnlyWhileNeitherReceivedAnsweredNorOpened) {
    struct Case {
        const char* name;
        std::shared_ptr<ParloContentLocalData> last;
        bool isSending;
        bool types;
    };
    const Case cases[] = {
        {"new", Msg("e1", 2), true, true},
        {"not sending", Msg("e1", 2), false, false},
        {"received", Msg("e1", 2, true), true, false},
        {"answered", Msg("e1", 2, false, true), true, false},
        {"opened", Msg("e1", 2, false, false, true), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // The first message is itself new and unanswered, so its place in the list is the one
        // thing that keeps it from typing.
        auto page = Page(Conv("1", {Msg("e1", 1), c.last}), true, c.isSending);
        auto rows = page->Rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(VoiceTitle(*rows[0]->Message()), "Good morning") << "an older row never types";
        // Typing shows its first unit as soon as the row is bound, so "H" is there before any
        // frame has run.
        EXPECT_EQ(VoiceTitle(*rows[1]->Message()), c.types ? "H" : "How are you");
        // Twenty frames of 0.05 s are enough for the 11 units of "How are you", even at one unit a
        // frame.
        advance(1.0, 0.05f);
        EXPECT_EQ(VoiceTitle(*rows[1]->Message()), "How are you");
        // The shown event marks the end of typing. A row that shows its text at once raises none.
        EXPECT_EQ(shown, c.types ? std::vector<std::string>{"e1"} : std::vector<std::string>{});
        eng::destroy(*page->gameObject);
        frame(0.0f);
    }
}

TEST_F(ParloViewTest, TypingTakesAFiftiethOfASecondPerUnitAndHalfASecondMoreWithAReward) {
    struct Case {
        const char* name;
        std::shared_ptr<ParloContentLocalData> message;
        int frames;  // of 0.05 s
    };
    // A frame of 0.05 s is longer than the 0.02 s a unit waits, so a frame ends one wait at most.
    // Twelve units take 12 frames; six units take 6, and the half second for the reward takes 10
    // more, which makes 16. Counting 12 * 0.02 s alone would give far too few frames.
    for (const Case& c : {Case{"12 characters", Msg("e1", 1), 12}, Case{"6 characters and a reward", Msg("e2", 1), 16}}) {
        SCOPED_TRACE(c.name);
        shown.clear();
        auto page = Page(Conv("2", {c.message}), true, true);
        auto row = page->Rows().at(0);
        EXPECT_FALSE(Shown(row->Wrapper()->reward)) << "the card waits for the typing";
        // Stops one frame short, so the two checks around the next frame pin the event to exactly
        // that frame.
        for (int i = 0; i < c.frames - 1; ++i) frame(0.05f);
        EXPECT_TRUE(shown.empty());
        // Read before the frame that reveals the card, so the later comparison measures just the
        // scrolling the card causes.
        const float before = ContentY(*page);
        frame(0.05f);
        EXPECT_EQ(shown, (std::vector<std::string>{c.message->id}));
        if (c.message->id == "e2") {
            EXPECT_TRUE(Shown(row->Wrapper()->reward)) << "offered once typed";
            // The scroll position is read after one more frame, of zero length: the row has grown
            // by the card and the view follows it without any time passing.
            frame(0.0f);
            EXPECT_FLOAT_EQ(ContentY(*page), before + 200) << "an unclaimed card comes into view";
        }
        eng::destroy(*page->gameObject);
        frame(0.0f);
    }
}

TEST_F(ParloViewTest, TypingCountsUtf16UnitsAndNeverSplitsAPair) {
    auto page = Page(Conv("1", {Msg("e5", 1)}), true, true);
    ParloMessageItem& message = *page->Rows().at(0)->Message();
    std::vector<std::string> seen{VoiceTitle(message)};
    // Frames of 0.01 s are shorter than a unit's 0.02 s, so no step can slip by between two
    // samples. The 0.6 s in all leave ample room for the five units of the text.
    for (int i = 0; i < 60; ++i) {
        frame(0.01f);
        if (VoiceTitle(message) != seen.back()) seen.push_back(VoiceTitle(message));
    }
    const std::string face = "\xF0\x9F\x98\x80";
    // The face is one character of two UTF-16 units and four UTF-8 bytes. The text must go from
    // "ab" straight to "ab" plus the whole face; a step at the half pair would add an entry here.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "ab" + face, "ab" + face + "c"}));
    // Taken by value because scrub_utf8 works in place: a text that comes out unchanged had no
    // broken bytes to begin with.
    for (std::string text : seen) {
        const std::string before = text;
        eng::text::scrub_utf8(text);
        EXPECT_EQ(text, before) << "valid UTF-8 at every step";
    }
}

TEST_F(ParloViewTest, AVoiceMessageShowsItsBarThenTypesWhenOpenedAndShowsItsTextAtOnceOnceOpened) {
    // The three lengths agree with a third of the units, rounded up: 10 / 3 gives 4, 12 / 3 gives
    // exactly 4 and 13 / 3 gives 5.
    EXPECT_EQ(ParloMessageItem::VoiceTitle("0123456789"), "4\"");
    EXPECT_EQ(ParloMessageItem::VoiceTitle("abcdefghijkl"), "4\"");
    EXPECT_EQ(ParloMessageItem::VoiceTitle("abcdefghijklm"), "5\"");
    struct Width {
        float x;
        std::string text;
        float width;
    };
    // The widths agree with x + 100 + 3 per unit, held between 125 and 450. Ten units at -75 give
    // 55, raised to 125; 40 at 0 give 220; 50 at -75 give 175; 200 at 0 give 700, cut to 450.
    const Width widths[] = {{-75, "0123456789", 125}, {0, std::string(40, 'a'), 220}, {-75, std::string(50, 'a'), 175},
                            {0, std::string(200, 'a'), 450}};
    for (const Width& w : widths)
        EXPECT_EQ(ParloMessageItem::VoiceWidth(w.x, w.text), w.width) << w.x << " " << w.text;

    auto conversation = Conv("3", {Msg("e3", 1)});
    auto page = Page(conversation, true, true);
    auto row = page->Rows().at(0);
    ParloMessageItem& message = *row->Message();
    const auto& w = *message.Wrapper();
    EXPECT_TRUE(Shown(w.soundBtn));
    EXPECT_FALSE(Shown(w.voice));
    EXPECT_TRUE(Shown(w.conversionBtn));
    EXPECT_EQ(w.soundBtn->gameObject->transform().find("title")->owner().get<eng::Text>()->text, "4\"");
    EXPECT_FLOAT_EQ(RectOf(w.soundBtn).rect().width, 125) << "-75 + 100 + 30, raised to the least";
    EXPECT_EQ(Buttons(*page), 0) << "no answers before it is opened";
    advance(1.0, 0.05f);
    EXPECT_TRUE(shown.empty()) << "a voice does not type by itself";

    // Opening marks the shared message as listened, swaps the conversion button for the text
    // bubble and starts the typing, whose first unit "0" is visible at once.
    w.conversionBtn.lock()->onClick().invoke();
    EXPECT_TRUE(conversation->contents[0]->listened);
    EXPECT_TRUE(Shown(w.voice));
    EXPECT_FALSE(Shown(w.conversionBtn));
    EXPECT_EQ(VoiceTitle(message), "0");
    // Clicked while the text is still typing. If this started a second run, shown would hold "e3"
    // twice after the 0.7 s, which is well beyond the 0.2 s that ten units need.
    w.soundBtn.lock()->onClick().invoke();
    advance(0.7, 0.01f);
    EXPECT_EQ(shown, (std::vector<std::string>{"e3"})) << "a second click does nothing";
    EXPECT_EQ(Buttons(*page), 2) << "opened: its answers are offered";

    // Bound as newly arrived again, but the message is now listened, so the text appears whole.
    // The bind builds new rows, hence the row is fetched again instead of using the earlier
    // reference.
    page->Bind(PageArgs(conversation, true, true));
    ParloMessageItem& again = *page->Rows().at(0)->Message();
    EXPECT_EQ(VoiceTitle(again), "0123456789");
    EXPECT_FALSE(Shown(again.Wrapper()->conversionBtn));
    EXPECT_TRUE(Shown(again.Wrapper()->voice));
}

TEST_F(ParloViewTest, TheBubblesFollowTheirTextsWithTheirMargins) {
    auto answered = Msg("e1", 1, false, true);
    // Msg stores option 0; the second answer is chosen so that a row that ignored the stored
    // option would show the wrong text.
    answered->option = 1;
    // The first message belongs to event e1 although the conversation is "2", so the head checked
    // below shows that the icon follows the event and not the conversation. The second message is
    // e2 with its reward already received.
    auto page = Page(Conv("2", {answered, Msg("e2", 1, true)}));
    auto rows = page->Rows();
    ASSERT_EQ(rows.size(), 2u);

    // The character's bubble: w + 50 by h + 45; the row at least the head's height + 30.
    ParloMessageItem& message = *rows[0]->Message();
    eng::Text& text = *VoiceText(message);
    // The text is at most 300 wide and grows downwards from there. The expected sizes are worked
    // out from the measured text, so the test doesn't depend on the metrics of a particular font.
    const float w = std::min(text.preferred_width(), 300.0f), h = text.preferred_height();
    // A text that measured 0 high would let the size checks below pass on their margins alone.
    ASSERT_GT(h, 0);
    EXPECT_FLOAT_EQ(RectOf(message.Wrapper()->voice).rect().width, w + 50);
    EXPECT_FLOAT_EQ(RectOf(message.Wrapper()->voice).rect().height, h + 45);
    // The 17 above the bubble and its margin of 45 come to h + 62, so the least height of 110
    // decides for texts up to 48 high.
    EXPECT_FLOAT_EQ(RectOf(*message.gameObject).rect().height, std::max(17 + h + 45, 80.0f + 30));

    // The answer: option 1's text, w + 80 by h + 30 behind it, the row h + 110.
    ParloReplyItem& reply = *rows[0]->Reply();
    ASSERT_TRUE(Shown(rows[0]->Wrapper()->reply));
    eng::Text& answer = *reply.Wrapper()->title->text();
    EXPECT_EQ(answer.text, "answer2:Good morning");
    EXPECT_EQ(std::dynamic_pointer_cast<ParloHeadItem>(message.Wrapper()->head.lock())->Path(), "head_ada")
        << "the icon of the event's character";
    // The answer has its own limit, 310 instead of the 300 of the character's bubble.
    const float aw = std::min(answer.preferred_width(), 310.0f), ah = answer.preferred_height();
    EXPECT_FLOAT_EQ(RectOf(reply.Wrapper()->title).rect().width, aw);
    EXPECT_FLOAT_EQ(RectOf(*reply.Wrapper()->GO_bg).rect().width, aw + 80);
    EXPECT_FLOAT_EQ(RectOf(*reply.Wrapper()->GO_bg).rect().height, ah + 30);
    EXPECT_FLOAT_EQ(RectOf(*reply.gameObject).rect().height, ah + 110);
    EXPECT_FALSE(Shown(rows[0]->Wrapper()->reward)) << "no reward on this row";
    // The row is the sum of its visible parts, here the message and the answer. The hidden reward
    // card must add no height.
    EXPECT_FLOAT_EQ(RectOf(*rows[0]->gameObject).rect().height,
                    RectOf(*message.gameObject).rect().height + ah + 110);
    EXPECT_FALSE(Shown(rows[0]->Wrapper()->withdraw));
    EXPECT_FALSE(Shown(rows[0]->Wrapper()->timestamp));

    // A received reward: the note with the name, the card 13 higher.
    ParloRewardItem& reward = *rows[1]->Reward();
    ASSERT_TRUE(Shown(rows[1]->Wrapper()->reward));
    EXPECT_TRUE(Shown(reward.Wrapper()->GO_empty.get()));
    EXPECT_FALSE(Shown(reward.Wrapper()->rewardBtn));
    EXPECT_EQ(reward.Wrapper()->HaveToReceive->content(), "L1188(Bo)");
    // 13 more than the 110 of an unclaimed card, which the claiming test checks.
    EXPECT_FLOAT_EQ(RectOf(*reward.gameObject).rect().height, 123);
    EXPECT_FALSE(Shown(rows[1]->Wrapper()->reply));
    // The button is hidden, but its handler is called directly: the handler itself has to refuse a
    // received reward, whatever the button's visibility.
    reward.Wrapper()->rewardBtn.lock()->onClick().invoke();
    frame(0.0f);
    EXPECT_TRUE(SentOf(parlo_commands::kGetRewards).empty()) << "a received reward is not claimed again";
}

TEST_F(ParloViewTest, AnUnclaimedCardClaimsItsRewardAndAVoicesCardWaitsForItsOpening) {
    auto page = Page(Conv("2", {Msg("e6", 1)}));
    auto row = page->Rows().at(0);
    EXPECT_FALSE(Shown(row->Wrapper()->reward)) << "an unopened voice hides its card";
    // Opens the voice through the row's own method instead of a click. The card stays hidden until
    // the text has been typed and the extra half second for a reward has passed, which the 1.2 s
    // below cover.
    row->Message()->OnClickBtn();
    advance(1.2, 0.05f);
    ASSERT_TRUE(Shown(row->Wrapper()->reward));
    ParloRewardItem& reward = *row->Reward();
    EXPECT_FALSE(Shown(reward.Wrapper()->GO_empty.get()));
    EXPECT_TRUE(Shown(reward.Wrapper()->rewardBtn));
    EXPECT_FALSE(Shown(reward.Wrapper()->HaveToReceive));
    EXPECT_FLOAT_EQ(RectOf(*reward.gameObject).rect().height, 110);
    // The reply returns the same message, e6/1, now received, and that is what the
    // "content:e6/1/received" event below reports.
    peer.reply_once(parlo_commands::kGetRewards, Rule(Rule::Kind::Now, "", eng::Json{{"event", Content("e6", 1, true)}}));
    reward.Wrapper()->rewardBtn.lock()->onClick().invoke();
    Settle();
    EXPECT_EQ(SentOf(parlo_commands::kGetRewards).back()["data"], (eng::Json{{"id", "e6"}}));
    EXPECT_EQ(events, (std::vector<std::string>{"content:e6/1/received"}));
}

TEST_F(ParloViewTest, ARebuildEndsTheRowsTypingAndADisposedPageLeavesNoListener) {
    auto& onShown = UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>();
    // The event is shared, and this fixture already listens to it, so the test compares against a
    // count taken here and not against zero.
    const int before = onShown.Count();
    auto page = Page(Conv("1", {Msg("e1", 1), Msg("e1", 2)}), true, true);
    EXPECT_EQ(onShown.Count(), before + 3) << "the page and its two rows";
    // Four frames of 0.05 s bring at most four more of the row's 11 units, so the typing is still
    // under way when the page is rebuilt.
    advance(0.2, 0.05f);
    // Bound with isSending off, so the new row doesn't type and raises nothing itself. An entry in
    // shown during the next 1.5 s could come only from the old row.
    page->Bind(PageArgs(Conv("1", {Msg("e2", 1)}), true, false));
    advance(1.5, 0.05f);
    EXPECT_TRUE(shown.empty()) << "the old row's typing ended with the rebuild";

    // Destroyed while typing: nothing fires after it, no listener stays.
    page->Bind(PageArgs(Conv("1", {Msg("e1", 1)}), true, true));
    advance(0.2, 0.05f);
    eng::destroy(*page->gameObject);
    advance(1.0, 0.05f);
    EXPECT_TRUE(shown.empty());
    // Destroying the page must take back its own listener and that of its row, even in the middle
    // of typing.
    EXPECT_EQ(onShown.Count(), before);
}

// ---------------------------------------------------------------- the conversation tabs

class ParloContactItemTest : public ParloViewTest {
protected:
    // Builds a tab straight from its prefab path, without the messenger window around it. The
    // conversation is shared with the tab and not copied, so a test can change it later and see
    // the tab follow.
    std::shared_ptr<ParloContactItem> Tab(const std::shared_ptr<ParloContactLocalData>& c) {
        auto tab = UIUtils::CreateUIElementWithParams<ParloContactItem>(
            UIRootCtrl::DefaultPanel(), "BuildOut/ScenePrefabs/Domain/ParloContactItem.prefab", {parlo_views::Box(c)});
        EXPECT_TRUE(tab && tab->Wrapper());
        return tab;
    }
    static std::string PreviewOf(const ParloContactItem& tab) { return tab.Wrapper()->message->content(); }
    // The badge's text is read even when it is hidden, which tells a count that was worked out as
    // zero, "hidden 0", from a badge whose text is empty, "hidden ".
    static std::string Badge(const ParloContactItem& tab) {
        auto reddot = tab.Wrapper()->reddot.lock();
        return std::string(reddot->gameObject->active_self() ? "shown " : "hidden ") +
               reddot->gameObject->transform().find("title")->owner().get<eng::Text>()->text;
    }
};

TEST_F(ParloContactItemTest, ThePreviewNamesARewardAVoiceOrTheTextCutToElevenUnits) {
    // Fifteen units are cut to 11 with dots behind them, while a text of exactly 11 stays whole.
    EXPECT_EQ(ParloContactItem::Preview("abcdefghijklmno"), "abcdefghijk...");
    EXPECT_EQ(ParloContactItem::Preview("abcdefghijk"), "abcdefghijk");
    // Ten letters and the face make 12 units, so the cut at 11 would fall inside the pair; the
    // preview stops after the ten letters instead.
    EXPECT_EQ(ParloContactItem::Preview("abcdefghij\xF0\x9F\x98\x80z"), "abcdefghij...") << "the pair is not split";
    // Two characters of three bytes each: six bytes but two units, so a limit counted in units
    // leaves them alone.
    EXPECT_EQ(ParloContactItem::Preview("\xE4\xBD\xA0\xE5\xA5\xBD"), "\xE4\xBD\xA0\xE5\xA5\xBD");

    struct Case {
        const char* name;
        std::shared_ptr<ParloContentLocalData> last;
        const char* preview;
        const char* badge;
    };
    // An unopened voice comes first and hides the fact that it has a reward; once opened, the
    // reward decides the preview, and plain text is used where neither applies. A received reward
    // names the character, an unclaimed one does not. A message without a template row gives an
    // empty preview.
    const Case cases[] = {
        {"a received reward on a text", Msg("e2", 1, true), "L1188(Bo)", "hidden 0"},
        {"an unclaimed reward on a text", Msg("e2", 1), "L1185", "shown 1"},
        {"an unopened voice", Msg("e3", 1), "L1186", "shown 1"},
        {"an unopened voice with a reward", Msg("e6", 1), "L1186", "shown 1"},
        {"an opened voice with a reward", Msg("e6", 1, false, false, true), "L1185", "shown 1"},
        {"a text", Msg("e1", 1, true), "Good mornin...", "shown 1"},
        {"a row that is missing", Msg("e9", 1), "", "hidden "},
    };
    int recounts = 0;
    auto& recount = UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_RED_DOT_CONTENT>();
    // The handle is kept because the lambda can't be named again for removal. It holds a local by
    // reference and must be off the shared event before the test returns.
    auto counter = recount.AddListener([&recounts] { ++recounts; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recounts = 0;
        // The conversation starts with e1 of another character, so "Bo" and head_bo show that a
        // tab takes its name and head from the conversation's id.
        auto tab = Tab(Conv("2", {Msg("e1", 1), c.last}));
        EXPECT_EQ(tab->Wrapper()->name->content(), "Bo");
        EXPECT_EQ(std::dynamic_pointer_cast<ParloHeadItem>(tab->Wrapper()->head.lock())->Path(), "head_bo");
        EXPECT_EQ(PreviewOf(*tab), c.preview);
        if (c.last->id != "e9") {
            EXPECT_EQ(Badge(*tab), c.badge);
        }
        // Building a tab raises one recount, or none when the last message has no row.
        EXPECT_EQ(recounts, c.last->id == "e9" ? 0 : 1) << "a recount of the chats badge";
        eng::destroy(*tab->gameObject);
        frame(0.0f);
    }
    recount.RemoveListener(counter);

    // A conversation without messages has no last one to preview; the tab must still be built and
    // show its name.
    auto empty = Tab(Conv("3", {}));
    EXPECT_EQ(PreviewOf(*empty), "");
    EXPECT_EQ(empty->Wrapper()->name->content(), "Cy");
}

TEST_F(ParloContactItemTest, AnAnswerBecomesThePreviewOfItsOwnTabAndEveryShownMessageRefreshesThem) {
    auto conversation = Conv("1", {Msg("e1", 1)});
    auto answered = Tab(conversation);
    auto other = Tab(Conv("2", {Msg("e2", 1)}));
    // Both tabs hear the answer, and the conversation id "1" selects which of them changes. The
    // stored message is untouched here, so the preview must come from the event and its option.
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().Call("e1", "1", 1);
    // "answer2:" takes 8 of the 11 units, which leaves three letters of "Good morning".
    EXPECT_EQ(PreviewOf(*answered), "answer2:Goo...");
    EXPECT_EQ(PreviewOf(*other), "L1185");
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().Call("e1", "1", 0);
    EXPECT_EQ(PreviewOf(*answered), "answer1:Goo...");

    conversation->contents.push_back(Msg("e1", 2));
    // e7 is in neither conversation. The tab rereads its own last message on any shown event, so
    // it picks up the e1/2 just added, 11 units long and therefore uncut.
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().Call("e7");
    EXPECT_EQ(PreviewOf(*answered), "How are you") << "whatever event it names";

    auto& onShown = UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>();
    const int listeners = onShown.Count();
    eng::destroy(*answered->gameObject);
    frame(0.0f);
    EXPECT_EQ(onShown.Count(), listeners - 1) << "a destroyed tab stops listening";
}

}  // namespace

namespace {

using namespace parlo_testing;

// In seconds, as in the server's "time"; the wall clock is set in milliseconds. The 64-bit type
// matters because the product, 1.8 million million, doesn't fit in 32 bits.
constexpr int64_t kNow = 1'800'000'000;

class ParloDialogTest : public ParloDialogFixture {
protected:
    // The clock stands at kNow, so a test chooses between a passed and a coming time by its
    // offset. The two standing rules answer each activation request with a failure and each badge
    // request with true, unless a test puts another rule in place.
    void SetUp() override {
        ParloDialogFixture::SetUp();
        eng::wall_clock::set_manual(kNow * 1000);
        peer.reply(parlo_commands::kTryActiveEvent, Rule(Rule::Kind::Now, "", eng::Json{{"success", false}}));
        peer.reply(parlo_commands::kRedBot, Rule(Rule::Kind::Now, "", eng::Json{{"resp", true}}));
    }
    // The state reply: one contact, no contents, and the given time and applications. The badge
    // for conversations is therefore fed by the local store and not by this reply.
    static eng::Json Init(int64_t time, eng::Json applies = eng::Json::array()) {
        return {{"parlo", {{"time", time}}},
                {"contents", eng::Json::array()},
                {"contacts", {{{"playerId", "p1"}, {"character", "1"}}}},
                {"applies", std::move(applies)}};
    }
    // A store of three conversations: the last message of "1" waits for its
    // reward, "2" is received, "3" is empty.
    static void Store() {
        // Saved under the key the window loads from when it is created, so this has to run before
        // the dialog is made.
        ParloLocalData stored;
        for (const char* id : {"1", "2", "3"}) {
            auto c = std::make_shared<ParloContactLocalData>();
            c->id = id;
            stored.contacts.push_back(c);
        }
        stored.contacts[0]->contents = {Message("e1", 1)};
        stored.contacts[1]->contents = {Message("e2", 1, false, 0, false, true)};
        stored.Save(ParloDialog::PARLO_LOCAL_KEY);
    }
    size_t Sent(const char* command) { return SentOf(command).size(); }
    // Shows the window (made on first use) without waiting for its state,
    // once the server holds the show's init request.
    void ShowAsking() {
        if (!dialog) dialog = UIDialog::CreateDialog<ParloDialog>();
        ASSERT_TRUE(dialog);
        // Counted before the show, so that a second show waits for its own request and isn't
        // satisfied by that of the first.
        const size_t before = Sent(parlo_commands::kInitData);
        const eng::rt::Args none;
        UIUtils::ShowBlur(dialog, &none);
        ASSERT_TRUE(pump_until([&] { return Sent(parlo_commands::kInitData) > before; }));
    }
};

TEST_F(ParloDialogTest, AShowAsksForTheStateClosesItsMaskOnTheReplyAndTheNextFrameAsksToActivate) {
    Store();
    // The time lies 100 s ahead, so the single activation request below comes from the arrival of
    // the reply and not from the time having passed.
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init(kNow + 100, {"2", "3"})));
    Open();
    ASSERT_TRUE(dialog->Wrapper());
    EXPECT_EQ(Sent(parlo_commands::kInitData), 1u);
    EXPECT_EQ(dialog->Parlo().time, kNow + 100);
    EXPECT_EQ(dialog->Contacts().size(), 1u);
    EXPECT_EQ(dialog->Applies(), (std::vector<std::string>{"2", "3"}));
    EXPECT_TRUE(OpenMasks().empty());
    // The reply just marks the request as due; a frame has to run before it is sent, and Settle
    // then lets it reach the server.
    frame(0.02f);
    Settle();
    EXPECT_EQ(Sent(parlo_commands::kTryActiveEvent), 1u) << "the reply makes the next frame ask";
    // One conversation's last message is not received; two applications.
    EXPECT_EQ(Badge(0), "1");
    EXPECT_EQ(Badge(1), "2");

    // A time still ahead: no further asks while shown.
    advance(20);
    Settle();
    EXPECT_EQ(Sent(parlo_commands::kTryActiveEvent), 1u);
}

// Without Store there are no local conversations. The reply still lists one contact, which must
// not raise a badge by itself.
TEST_F(ParloDialogTest, NoConversationsAndNoApplicationsHideBothBadges) {
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init(kNow + 100)));
    Open();
    EXPECT_EQ(Badge(0), "");
    EXPECT_EQ(Badge(1), "");
}

TEST_F(ParloDialogTest, APassedTimeAsksToActivateEveryFiveSecondsWhileShownAndNeverWhileHidden) {
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init(kNow - 1)));
    Open();
    frame(0.02f);
    Settle();
    const size_t first = Sent(parlo_commands::kTryActiveEvent);
    EXPECT_EQ(first, 1u);
    // The routine counts from the show, just before the first ask.
    advance(20);
    Settle();
    EXPECT_EQ(Sent(parlo_commands::kTryActiveEvent), first + 4) << "at 5, 10, 15 and 20 s";
    // Brings the routine to 21 s; the next ask would be due at 25 s.
    advance(1);
    Settle();
    EXPECT_EQ(Sent(parlo_commands::kTryActiveEvent), first + 4);

    dialog->Hide();
    Settle();
    // Taken after the hide has settled, so a request already on its way isn't mistaken for further
    // polling.
    const size_t hidden = Sent(parlo_commands::kTryActiveEvent);
    advance(20);
    Settle();
    EXPECT_EQ(Sent(parlo_commands::kTryActiveEvent), hidden) << "the polling ends with the hide";
}

TEST_F(ParloDialogTest, AFailedInitClosesTheMaskAndSoDoesAHideBeforeTheReply) {
    peer.reply_once(parlo_commands::kInitData, Rule(Rule::Kind::Now, "busy"));
    Open();
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main.logic_parlo.on_parlo_initData: busy"));
    frame(0.02f);
    Settle();
    // The frame before this would have sent an activation request if the failed reply had marked
    // one as due.
    EXPECT_EQ(Sent(parlo_commands::kTryActiveEvent), 0u) << "nothing is due without a reply";

    dialog->Hide();
    Settle();
    peer.reply_once(parlo_commands::kInitData, Rule(Rule::Kind::Later, "", Init(kNow + 100)));
    const eng::rt::Args none;
    UIUtils::ShowBlur(dialog, &none);
    // The second init request counts on from the failed one. The reply is held back, so the mask
    // is certain to be open when the window is hidden.
    ASSERT_TRUE(pump_until([&] { return Sent(parlo_commands::kInitData) == 2; }));
    EXPECT_FALSE(OpenMasks().empty());
    dialog->Hide();
    frame(0.02f);
    EXPECT_TRUE(OpenMasks().empty());
    // The held reply now reaches a hidden window, where it must not bring the mask back.
    peer.release_later(1);
    Settle();
    EXPECT_TRUE(OpenMasks().empty());
}

// A show's failure closes only its own mask: the next show's stays up until
// its own answer or failure.
TEST_F(ParloDialogTest, AnEarlierShowsFailedInitLeavesTheNextShowsMask) {
    // The two single-use rules are taken in order: the first show's request is held, the second
    // one's gets no answer at all. That lets the test fail the first while the second is still
    // waiting.
    peer.reply_once(parlo_commands::kInitData, Rule(Rule::Kind::Later));
    peer.reply_once(parlo_commands::kInitData, Rule(Rule::Kind::Never));
    ShowAsking();
    dialog->Hide();
    frame(0.02f);
    ASSERT_TRUE(OpenMasks().empty());
    ShowAsking();
    ASSERT_FALSE(OpenMasks().empty());

    // The held first request is answered by the rule standing at its release.
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "busy"));
    peer.release_later(1);
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "main.logic_parlo.on_parlo_initData: busy"); }));
    frame(0.02f);
    EXPECT_FALSE(OpenMasks().empty()) << "the shown window still waits for its state";
    // Its own request times out on the client's clock: that failure is its own.
    log->clear();
    // Ten seconds bring the unanswered second request to the client's own timeout, which counts as
    // a failure and closes the mask.
    advance(10);
    ASSERT_TRUE(log->has(eng::LogLevel::Error, "main.logic_parlo.on_parlo_initData: Client Time Out !"));
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(ParloDialogTest, AnInitReplyAfterTheHideIsDropped) {
    // The time has passed and there are two applications, so a reply that was handled after all
    // would show up as a filled list and as an activation request.
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Later, "", Init(kNow - 100, {"a1", "a2"})));
    ShowAsking();
    dialog->Hide();
    frame(0.02f);
    log->clear();
    peer.release_later(1);
    Settle();
    // An activation request would leave on the frame after the reply, so a frame and a second
    // Settle run before the count of 0 is trusted.
    frame(0.02f);
    Settle();
    EXPECT_TRUE(dialog->Applies().empty()) << "the lists are not refilled";
    EXPECT_TRUE(dialog->Contacts().empty());
    EXPECT_EQ(Sent(parlo_commands::kTryActiveEvent), 0u) << "nothing is marked due";
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "")) << "no error line";
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(ParloDialogTest, AHideAsksForTheOverviewBadgeAndTheHandlersNeverStack) {
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init(kNow + 100)));
    // Baselines for the module's event and the shared UI event, both of which may have other
    // listeners. While the window is open each must be exactly one higher, and after each hide it
    // must be back, however often the window is shown.
    const int module = domains->UpdateRedBot1.Count();
    auto& shown = UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_RED_DOT_CONTENT>();
    const int bus = shown.Count();
    // Starts as false, so that the true seen at the end must come from the replies to the badge
    // requests.
    RedDotManager::domainParlo().flag(false);
    for (int i = 0; i < 3; ++i) {
        Open();
        EXPECT_EQ(domains->UpdateRedBot1.Count(), module + 1);
        EXPECT_EQ(shown.Count(), bus + 1);
        dialog->Hide();
        Settle();
        EXPECT_EQ(domains->UpdateRedBot1.Count(), module);
        EXPECT_EQ(shown.Count(), bus);
    }
    EXPECT_EQ(Sent(parlo_commands::kRedBot), 3u);
    EXPECT_EQ(SentOf(parlo_commands::kRedBot).back()["data"], eng::Json::object());
    EXPECT_TRUE(RedDotManager::domainParlo().flag()) << "the flag follows \"resp\"";

    // Disposed while still open, without a hide before it: this path has to remove the handlers as
    // well.
    Open();
    dialog->Dispose();
    dialog = nullptr;
    frame(0.02f);
    EXPECT_EQ(domains->UpdateRedBot1.Count(), module);
    EXPECT_EQ(shown.Count(), bus);
}

TEST_F(ParloDialogTest, TheStoreLoadsAtCreationAndIsSavedOnPauseQuitAndDisposal) {
    // The store is written first because the window reads it at creation; no show and no server
    // reply is needed for the three conversations to be there.
    Store();
    dialog = UIDialog::CreateDialog<ParloDialog>();
    ASSERT_TRUE(dialog && dialog->Data());
    ASSERT_EQ(dialog->Data()->contacts.size(), 3u);

    // One window goes through three ways to save: step 0 is a pause, step 1 a quit and step 2 the
    // disposal, which has to come last.
    for (int step = 0; step < 3; ++step) {
        // Overwrites the saved copy, so what is loaded at the end of the step must have been
        // written during it.
        Cookie::SetPrivate(ParloDialog::PARLO_LOCAL_KEY, "");
        // Goes true, false, true over the steps. The value differs from the one saved before, so a
        // stale copy would fail the comparison.
        dialog->Data()->contacts[0]->contents[0]->listened = step % 2 == 0;
        if (step == 0) eng::Engine::instance().send_pause(true);
        else if (step == 1) eng::Engine::instance().send_quit();
        else {
            dialog->Dispose();
            frame(0.02f);
        }
        auto saved = ParloLocalData::Load(ParloDialog::PARLO_LOCAL_KEY);
        ASSERT_EQ(saved->contacts.size(), 3u) << "step " << step;
        EXPECT_EQ(saved->contacts[0]->contents[0]->listened, step % 2 == 0) << "step " << step;
    }
    dialog = nullptr;
}

}  // namespace
