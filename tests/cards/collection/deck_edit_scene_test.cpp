// The deck edit scene against the game server: entering, a heap card dragged
// into an empty slot with the pointer, the rename, saving before leaving (the
// exit waits for a success, a failed save tries again every 2 s while the
// scene lives), switching decks, and the rename dialog's length rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cards/CardGroupManager.h"
#include "cards/collection/CardGroupCorpsList.h"
#include "cards/collection/CardGroupDialogs.h"
#include "cards/collection/CardGroupDragManager.h"
#include "cards/collection/CardGroupEditScene.h"
#include "cards/collection/CardGroupEditView.h"
#include "cards/collection/CardGroupHeapList.h"
#include "cards/collection/CardGroupLayout.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "cards/collection/CardSplitScene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_driver.h"
#include "player/Player.h"
#include "player/ResourceSystem.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/support/unlock_rows.h"
#include "tests/cards/card_module_fixture.h"
#include "tests/cards/collection/deck_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/resource_changes.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/events/ZRDragCtrl.h"

namespace card_testing {
namespace {

// The peer tells requests apart by this string. Saves() collects what was sent under it and
// AnswerSave() sets the reply for it, so it has to equal the name the scene sends or the waits for
// a save run out.
constexpr const char* kSave = "main.logic_card_and_group.on_saveCardgroup";

// Builds the "cardGroup" half of a save or add answer. The current flag is text here, "1" or "0",
// while the request the scene sends carries it as the number 1, so the two forms must not be mixed
// in a test.
eng::Json DeckRecord(int num, const std::string& name, const char* current) {
    return {{"cardgroup_num", num}, {"cardgroup_name", name}, {"is_current", current}, {"type", 0}, {"fighting", 1}};
}
// One hero of an answer's "corpList". Positions count from 1 while the tests index the slots from
// 0, so a card in slots[1] is CorpRow("b", 2).
eng::Json CorpRow(const std::string& pcid, int pos) {
    return {{"pcid", pcid}, {"pos", pos}, {"formation", pos}, {"scheme", 1}, {"pawn_num", 1}};
}

// Common ground for the deck edit tests. A test gives the player cards and a deck, calls Enter(),
// scripts the peer's answers, then acts by pointer or by calling the scene. Cards and decks must
// exist before Enter(), and a peer answer must be set before the action that sends its request.
class DeckEditSceneTest : public DeckTest {
protected:
    void Catalogue() override {
        DeckTest::Catalogue();
        EquipEveryHero();
        // One unlock row for each of the five slots. The tip carries the slot's number, so a drop
        // on a locked slot can be matched by its own text: slot 5 gives "open at 5".
        for (int i = 1; i <= 5; ++i)
            config.unlocks.push_back(unlock_rows::Row("fslot" + std::to_string(i), "TeamEditCardGrid", std::to_string(i),
                                                      {{"unlock_tips", "open at " + std::to_string(i)}}));
    }
    void SetUp() override {
        DeckTest::SetUp();
        // ScreenOf() projects through the UI camera, so its size and position have to be fixed
        // before a test aims a drag. With another camera setup, fixed offsets such as the 330
        // above a slot could land on something else.
        auto& camera = *UIRootCtrl::inst()->defaultCamera;
        camera.orthographic_size = 540;
        camera.owner().transform().set_position({0, 0, 100});
        Player::InitLocalPlayer(PlayerModel(PlayerMap("p-1")));
        // Texts come back as their key in brackets, so a toast is matched by key and not by
        // wording. Keys 326 and 328 also have placeholders to make their arguments visible: the
        // length limit 8 gives "[326]8", and a price gives "[328]red|100".
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "326") return std::string("[326]{0}");
            if (key == "328") return std::string("[328]{0}|{1}");
            return "[" + key + "]";
        });
        // Listener counts before a scene exists. The drag events are static and may have listeners
        // already, so the tests compare against these baselines and not against zero.
        baseDrops = ZRDragCtrl::OnDroped().Count();
        baseBegins = ZRDragCtrl::onBeginDrag().Count();
    }

    // Null as soon as another view is current, because the cast fails. That is how the tests see
    // that the edit view has been left.
    static std::shared_ptr<CardGroupEditView> View() {
        return std::dynamic_pointer_cast<CardGroupEditView>(UIRoot::current());
    }
    // Forwards to the scene and waits until its slots and heap have loaded.
    CardGroupEditScene* Enter() {
        UIRoot::Forward(CardGroupEditView::Command);
        EXPECT_TRUE(Settle([&] {
            // The checks run from the outside in, view, scene, list, so no pointer is followed
            // before it is known to exist. Both lists and the root must be done, or a test could
            // ask for a heap cell or slot that is still being built.
            auto v = View();
            return v && v->wrapper && v->wrapper->heapListCtrl && !v->wrapper->heapListCtrl->Loading() &&
                   v->wrapper->corpsListCtrl && !v->wrapper->corpsListCtrl->Loading() && !UIRoot::loading();
        })) << [] {
            // gtest evaluates streamed text only when the check fails, so this runs after the wait
            // has timed out and names the part that was still missing or loading.
            auto v = View();
            const CardGroupEditScene* s = v ? v->wrapper.get() : nullptr;
            return std::string("view ") + (v ? "1" : "0") + " scene " + (s ? "1" : "0") + " heap " +
                   (s && s->heapListCtrl ? (s->heapListCtrl->Loading() ? "loading" : "done") : "none") + " slots " +
                   (s && s->corpsListCtrl ? (s->corpsListCtrl->Loading() ? "loading" : "done") : "none") +
                   " root " + (UIRoot::loading() ? "loading" : "done");
        }() << Logs();
        // The returned pointer does not own the scene; the view's wrapper does. It must not be
        // used once the view has gone, which is why checks made after leaving go through the deck,
        // the peer or a reference taken earlier.
        auto v = View();
        return v ? v->wrapper.get() : nullptr;
    }
    // Frames of the client's own time until `pred` holds: the slots and the
    // heap load over frames and timers, with no peer involved.
    bool Settle(const std::function<bool()>& pred, double seconds = 10) {
        // Ten seconds at 1/30 s make about 300 frames. The condition is tested before each frame,
        // so one that already holds costs no time.
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            if (pred()) return true;
            frame(1.0f / 30);
        }
        // The loop ends with a frame, so the condition is asked once more for what that last frame
        // changed.
        return pred();
    }
    // The screen point over the middle of an object, seen by the UI camera.
    static eng::Vec2 ScreenOf(const eng::Transform& t) { return eng::ui::screen_point_of(t.owner()); }
    // A point of a slot: left of the middle when it holds a card, since the
    // click area of the next slot's card reaches over a slot's middle.
    static eng::Vec2 SlotPoint(const CorpsInfoCtrl& slot) {
        return ScreenOf(*slot.transform) + (slot.Hero() ? eng::Vec2{-100, 0} : eng::Vec2{});
    }
    // The driver gets step() as its callback, so the game's frames run during a gesture and the
    // drag code sees the movement bit by bit.
    eng::ui::PointerDriver Pointer() {
        return eng::ui::PointerDriver([this] { step(); });
    }
    // A drag that starts straight up, as a heap card's drag must (a mostly
    // horizontal first movement scrolls the heap), then goes to `to`.
    static void Drag(eng::ui::PointerDriver& pointer, eng::Vec2 from, eng::Vec2 to) {
        pointer.press(from);
        const eng::Vec2 turn = from + eng::Vec2{0, 200};
        // Three moves up, then three to the target. From y = 100 the turn is at 300 and the first
        // leg stops near 167, 233 and 300. The early moves have no horizontal part, which is what
        // makes a heap card lift instead of scrolling the heap.
        for (int i = 1; i <= 3; ++i) pointer.move_to(from + (turn - from) * (static_cast<float>(i) / 3));
        for (int i = 1; i <= 3; ++i) pointer.move_to(turn + (to - turn) * (static_cast<float>(i) / 3));
        pointer.release();
    }
    // Holds the saves since the test began, in sending order, so a later check has to count the
    // earlier ones too.
    std::vector<eng::Json> Saves() const { return peer.requests_for(kSave); }
    // Sets a lasting reply that answers each later save the same way until another is set. A test
    // that wants one different answer first uses reply_once for it.
    void AnswerSave(const eng::Json& deck, const eng::Json& corps) {
        peer.reply(kSave, Rule(Rule::Kind::Now, "", eng::Json{{"cardGroup", deck}, {"corpList", corps}}));
    }
    // Canvases left on the scene's objects.
    static int Canvases(const eng::SceneObject& root) {
        // A card carries a Canvas while it is raised for a drag or slides back. Counting through
        // the whole tree finds one left anywhere under the scene, so zero means that no card is
        // still raised.
        int n = root.get<eng::Canvas>() ? 1 : 0;
        for (int i = 0; i < root.transform().child_count(); ++i) n += Canvases(root.transform().child(i).owner());
        return n;
    }

    // Warnings and errors, for a failure's message.
    std::string Logs() const {
        std::string text;
        for (const auto& e : log->entries())
            if (e.level != eng::LogLevel::Info) text += e.text + "\n";
        return text;
    }

    // Set at the end of SetUp(), before a test enters the scene.
    int baseDrops = 0, baseBegins = 0;
};

TEST_F(DeckEditSceneTest, AHeapCardDraggedIntoASlotAndARenameAreSavedOnceOnLeaving) {
    // The three powers differ, so the heap order does not rest on a tie: a, b, c.
    Own("a")->fightingWithoutGroup = 50;
    Own("b")->fightingWithoutGroup = 40;
    Own("c")->fightingWithoutGroup = 30;
    auto deck = Deck({"a"});
    deck->Name = "old";
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->CurGroup(), deck);
    EXPECT_TRUE(Saves().empty()) << "showing the current deck saves nothing";
    EXPECT_EQ(ZRDragCtrl::OnDroped().Count(), baseDrops + 1 + 5) << "the drag manager and the five slots listen";

    // Drag the first faceless-free heap card that is not in the deck ("b") into slot 2.
    auto cell = scene->heapListCtrl->GetHeapItem("b");
    ASSERT_TRUE(cell && cell->HasFace());
    auto slot = scene->corpsListCtrl->CorpsCtrls()[1];
    ASSERT_FALSE(slot->Hero());
    auto pointer = Pointer();
    Drag(pointer, ScreenOf(*cell->cardCtrl->transform), SlotPoint(*slot));
    // The steps let the drop be handled, and the second lets the card movements end before the
    // slots are read.
    step(2);
    advance(1);
    ASSERT_TRUE(slot->Hero()) << Logs();
    EXPECT_EQ(slot->Hero()->pcid, "b");
    EXPECT_EQ(deck->Pcids, (std::vector<std::string>{"a", "b"})) << "the slots are written into the deck";
    EXPECT_TRUE(Saves().empty()) << "an edit alone sends nothing";

    // Rename through the dialog.
    scene->OnClickChangeName();
    auto dialog = ChangeCardGroupNameCtrl::Show();
    ASSERT_TRUE(dialog);
    // Three UTF-16 units, well under the limit of eight, so the dialog accepts the name.
    dialog->InputText->set_text("新名字");
    dialog->OnClickChangeBtn();
    EXPECT_TRUE(Toasted("[327]"));
    EXPECT_EQ(deck->Name, "新名字");
    EXPECT_EQ(scene->CurrentGroup_Name->text, "新名字");
    EXPECT_TRUE(Saves().empty()) << "a rename alone sends nothing";

    // Leave: the deck is saved once, the view goes only after the answer.
    const eng::Ref<eng::SceneObject> sceneObject(scene->gameObject);
    AnswerSave(DeckRecord(1, "新名字", "1"), eng::Json::array({CorpRow("a", 1), CorpRow("b", 2)}));
    UIRoot::Forward(CardSplitView::Command);
    ASSERT_TRUE(pump_until_frozen([] { return !View() && !UIRoot::loading(); })) << Logs();
    step(2);
    const auto saves = Saves();
    ASSERT_EQ(saves.size(), 1u);
    // The hero rows are keyed by pcid, and the position is the slot number from 1: "b" was dropped
    // in slots[1], so its pos is 2. The size check makes sure that no third hero was sent along.
    const eng::Json& sent = saves[0]["data"];
    EXPECT_EQ(sent["cardgroup_name"], "新名字");
    EXPECT_EQ(sent["player_id"], "p-1");
    EXPECT_EQ(sent["is_current"], 1);
    EXPECT_EQ(sent["groupType"], 0);
    // Compares the two power fields with each other, so the test does not depend on how the power
    // is worked out.
    EXPECT_EQ(sent["groupFighting"], sent["fighting"]);
    EXPECT_EQ(sent["corps_data"]["a"]["pos"], 1);
    EXPECT_EQ(sent["corps_data"]["b"]["pos"], 2);
    EXPECT_EQ(sent["corps_data"].size(), 2u);
    // The reference was taken while the scene lived and turns false when the object is destroyed.
    // The raw scene pointer could not be asked at this point.
    EXPECT_FALSE(sceneObject) << "the scene went with its view";
    // Back to the baseline: the six listeners added on entering are gone. One left behind on the
    // static event would still be called for later drags, after its scene had gone.
    EXPECT_EQ(ZRDragCtrl::OnDroped().Count(), baseDrops) << "no listener left";
    EXPECT_EQ(ZRDragCtrl::onBeginDrag().Count(), baseBegins);
    EXPECT_FALSE(UIRoot::loading());
}

// Three drops run on one scene, each starting from what the last one left. The first two change
// nothing, so the third still finds "a" alone in slot 1 and the other four slots free.
TEST_F(DeckEditSceneTest, RefusedDropsSlideBackWithTheirToastAndAReleaseElsewhereTakesTheNearestFreeSlot) {
    Own("a")->fightingWithoutGroup = 50;
    Own("b")->fightingWithoutGroup = 40;
    Own("c")->fightingWithoutGroup = 30;
    auto deck = Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    const auto& slots = scene->corpsListCtrl->CorpsCtrls();
    auto pointer = Pointer();
    auto settle = [&] {
        step(2);
        advance(1);
    };

    // The only card of the deck dragged onto the heap: [291], it slides back.
    auto only = slots[0]->CardInfoCtrl.lock();
    ASSERT_TRUE(only);
    auto heapCell = scene->heapListCtrl->GetHeapItem("c");
    Drag(pointer, SlotPoint(*slots[0]), ScreenOf(*heapCell->transform));
    settle();
    EXPECT_TRUE(Toasted("[291]")) << Logs();
    EXPECT_EQ(slots[0]->Hero()->pcid, "a");
    // The card is a child of its slot, so a local position of zero means that it sits exactly in
    // its place.
    EXPECT_EQ(only->transform->local_position(), (eng::Vec3{})) << "back in its slot";
    EXPECT_EQ(Canvases(*scene->gameObject), 0) << "lowered again";

    // A card already in the deck: [295] wherever it goes.
    log->clear();
    auto inDeck = scene->heapListCtrl->GetHeapItem("a");
    Drag(pointer, ScreenOf(*inDeck->cardCtrl->transform), SlotPoint(*slots[2]));
    settle();
    EXPECT_TRUE(Toasted("[295]"));
    EXPECT_FALSE(slots[2]->Hero());

    // Released over nothing: the nearest free unlocked slot takes it.
    log->clear();
    auto free = scene->heapListCtrl->GetHeapItem("b");
    // Slots 2, 3, 4 and 5 are all free here. The point lies straight above slot 4, so a rule that
    // took the first free slot would pick slot 2 and fail the checks below.
    const eng::Vec2 nearSlot4 = ScreenOf(*slots[3]->transform) + eng::Vec2{0, 330};
    Drag(pointer, ScreenOf(*free->cardCtrl->transform), nearSlot4);
    settle();
    ASSERT_TRUE(slots[3]->Hero()) << Logs();
    EXPECT_EQ(slots[3]->Hero()->pcid, "b");
    // The deck's list has no gaps: "b" sits in slot 4 but is the second entry. The position itself
    // lives in the slots.
    EXPECT_EQ(deck->Pcids, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Canvases(*scene->gameObject), 0);
    EXPECT_EQ(scene->RedPoint->active_self(), !CardGroupManager::CheckIsFull(deck)) << "the badge follows each drop";
}

TEST_F(DeckEditSceneTest, SlotsWithGapsKeepTheirPositionsAndTheShownDeckClickedSavesNothing) {
    Own("a");
    Own("b");
    Own("c");
    auto deck = Deck({"a", "b", "c"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    // Heroes in slots 1, 3 and 5.
    const auto& slots = scene->corpsListCtrl->CorpsCtrls();
    // Slot 3 takes the hero of slot 2 before slot 2 is cleared. The other way round it would be
    // handed null and "b" would be lost from the row.
    slots[2]->RefreshHero(slots[1]->Hero());
    slots[4]->RefreshHero(cards->GetCardByPcid("c"));
    slots[1]->RefreshHero(nullptr);
    std::vector<bool> results;
    scene->SwitchCardgroup(deck, [&](bool ok) { results.push_back(ok); });
    // Checked right after the call with no frame between, so for the deck already shown the
    // callback has to run inside SwitchCardgroup() itself.
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_TRUE(Saves().empty()) << "the shown deck: nothing sent";

    AnswerSave(DeckRecord(1, deck->Name, "1"), eng::Json::array({CorpRow("a", 1), CorpRow("b", 3), CorpRow("c", 5)}));
    scene->SaveCardgroup([&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1]);
    // Positions come from the slots and not from the place in the deck's list: "b" is second in
    // the list but is sent with pos 3, and "c" with 5.
    const eng::Json corps = Saves()[0]["data"]["corps_data"];
    EXPECT_EQ(corps["a"]["pos"], 1);
    EXPECT_EQ(corps["b"]["pos"], 3);
    EXPECT_EQ(corps["c"]["pos"], 5);
}

TEST_F(DeckEditSceneTest, AFailedSaveKeepsTheViewAndTriesAgainEveryTwoSecondsUntilOnePasses) {
    Own("a");
    Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    // A lasting refusal, so the first save and the retry both fail until AnswerSave() replaces it
    // further down.
    peer.reply(kSave, Rule(Rule::Kind::Now, "BUSY"));
    UIRoot::Forward(CardSplitView::Command);
    // Waits for the request and also for its answer. With the request alone the refusal might not
    // have been handled yet, and the 2 s would not have started.
    ASSERT_TRUE(pump_until([&] { return Saves().size() == 1 && rpc->PendingCount() == 0; }));
    step(2);
    EXPECT_TRUE(View()) << "the view stays";
    EXPECT_EQ(AlertText(), "BUSY");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "卡组保存失败:BUSY"));
    // 1.9 s stays just below the retry time and the 0.2 s that follows passes it, 2.1 s in all, so
    // a retry that comes too early or too late is caught.
    advance(1.9);
    EXPECT_EQ(Saves().size(), 1u) << "not before 2 s";
    advance(0.2);
    // Its refusal too, so the next try counts its 2 s from here.
    ASSERT_TRUE(pump_until([&] { return Saves().size() == 2 && rpc->PendingCount() == 0; }));
    EXPECT_TRUE(View());

    // Set before the third try goes out, so that try is the one that passes and lets the view
    // leave.
    AnswerSave(DeckRecord(1, "deck", "1"), eng::Json::array({CorpRow("a", 1)}));
    advance(2.1);
    // The leave's transition needs time to pass once the answer is in.
    ASSERT_TRUE(pump_until([] { return !View() && !UIRoot::loading(); })) << Logs();
    EXPECT_EQ(Saves().size(), 3u);
    // Long enough for two more tries at 2 s each, had the retry not stopped with the success.
    advance(5);
    EXPECT_EQ(Saves().size(), 3u) << "nothing after the success";
}

TEST_F(DeckEditSceneTest, AScenePulledDownWhileItsSaveRetriesSendsNoFurtherSave) {
    Own("a");
    Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    peer.reply(kSave, Rule(Rule::Kind::Now, "BUSY"));
    // Called directly, without forwarding to another view, so the test can destroy the scene
    // itself while a retry is due. The result of the leave does not matter here.
    scene->OnSceneWillLeave([](bool) {});
    ASSERT_TRUE(pump_until([&] { return Saves().size() == 1 && rpc->PendingCount() == 0; }));
    step();
    eng::destroy_now(*scene->gameObject);
    // Three retry periods. The count stays at the one save sent before the scene was destroyed.
    advance(6);
    EXPECT_EQ(Saves().size(), 1u) << "the retry died with the scene";
}

TEST_F(DeckEditSceneTest, LeavingWithNoDeckShownExitsAtOnce) {
    Own("a");
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    // No deck was made, so the scene shows none. There is nothing to save, and the leave goes on
    // without waiting for an answer.
    EXPECT_FALSE(scene->CurGroup());
    UIRoot::Forward(CardSplitView::Command);
    ASSERT_TRUE(pump_until_frozen([] { return !View() && !UIRoot::loading(); }));
    EXPECT_TRUE(Saves().empty());
}

TEST_F(DeckEditSceneTest, ASwitchFromADeckNotMarkedCurrentKeepsItShownAndReportsFalse) {
    Own("a");
    Own("b");
    auto first = Deck({"a"}, 1);
    auto second = std::make_shared<CardGroupModel>();
    second->Num = 2;
    // Deck 2 needs its hero before it joins the manager. Then deck 1 is marked current, so that it
    // is the one the scene shows on entering.
    second->OnCardEditSceneUpdate({"b"});
    CardGroupManager::inst().AddCardGroup(second, CardGroupType::Preset);
    first->SetIsCurrent(true);
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->CurGroup(), first);
    // The flag is cleared only after entering: the scene still shows deck 1 although it is no
    // longer marked current. The save answer below says "0" too, so the save does not bring the
    // mark back.
    first->SetIsCurrent(false);
    AnswerSave(DeckRecord(1, "deck", "0"), eng::Json::array({CorpRow("a", 1)}));
    // Opens a loading mask and stores its id in the scene, so the empty id checked later shows
    // that the failed switch closed it.
    scene->maskId = AlertManager::ShowLoading();
    std::vector<bool> results;
    scene->SwitchCardgroup(second, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return !results.empty(); }));
    EXPECT_FALSE(results[0]);
    EXPECT_EQ(scene->CurGroup(), first) << "the previous deck stays shown";
    EXPECT_FALSE(second->IsCurrent);
    EXPECT_TRUE(scene->maskId.empty()) << "the mask closed";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "is not current"));

    // A good switch marks the new deck and selects its item.
    AnswerSave(DeckRecord(1, "deck", "1"), eng::Json::array({CorpRow("a", 1)}));
    // The same call as before; what differs is the save answer, which now says "1" for deck 1. The
    // switch then goes through and the mark moves from deck 1 to deck 2.
    scene->SwitchCardgroup(second, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(scene->CurGroup(), second);
    EXPECT_FALSE(first->IsCurrent);
    EXPECT_TRUE(second->IsCurrent);
    // The list items are keyed by deck number, not by index, so 2 and 1 here are the decks'
    // numbers.
    EXPECT_TRUE(scene->ListItems().at(2)->SelectBg->active_self());
    EXPECT_FALSE(scene->ListItems().at(1)->SelectBg->active_self());
}

TEST_F(DeckEditSceneTest, TheRenameDialogCountsUtf16UnitsUpToEight) {
    Own("a");
    auto deck = Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    struct Case {
        std::string typed;
        bool accepted;
        std::string toast;
    };
    // Eight Chinese characters take 24 bytes in UTF-8 and are still accepted, while nine Latin
    // letters are refused, so bytes are not what is counted. The tag counts as typed:
    // "<color=red>x" has 12 units and is too long, though only one letter lies outside the tag.
    const std::vector<Case> cases{{"", false, "[325]"},
                                  {"abcdefghi", false, "[326]8"},
                                  {"一二三四五六七八九", false, "[326]8"},
                                  {"abcdefgh", true, "[327]"},
                                  {"一二三四五六七八", true, "[327]"},
                                  {"<color=red>x", false, "[326]8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        log->clear();
        // Read again in each round, because an accepted name becomes the one the next refusal must
        // keep. The last case has to leave the eight Chinese characters in place.
        const std::string before = deck->Name;
        scene->OnClickChangeName();
        auto dialog = ChangeCardGroupNameCtrl::Show();
        ASSERT_TRUE(dialog);
        dialog->InputText->set_text(c.typed);
        dialog->OnClickChangeBtn();
        EXPECT_TRUE(Toasted(c.toast)) << Logs();
        EXPECT_EQ(deck->Name, c.accepted ? c.typed : before);
        // The empty case is left out, since its input would be empty whether it was cleared or
        // not.
        if (!c.accepted && !c.typed.empty()) {
            EXPECT_EQ(dialog->InputText->text(), "") << "the input is cleared";
        }
        // A refused name leaves the dialog open, so it is closed here before the next round opens
        // one.
        if (!c.accepted) dialog->OnClickDarkPlaceOrIgnore();
        advance(1);
    }
    EXPECT_FALSE(scene->CurrentGroup_Name->rich_text) << "a typed tag stays literal";
}

}  // namespace
}  // namespace card_testing

namespace card_testing {
namespace {

// One drop rule: a deck of "a" and "b" in slots 1 and 2 (slot 5 locked, tip
// "open at 5"), the heap a, b, c, d; a card dragged from the heap or a slot to
// a slot, a heap face, the heap's free background or nowhere.
struct DropCase {
    // Becomes the last part of the test's name, so gtest requires letters and digits and no two
    // rows alike.
    const char* name;
    std::string fromHeap;  // the heap card dragged, or
    int fromSlot;          // the slot whose card is dragged (index)
    // HeapFace and HeapBackground both mean the heap but are hit differently: one ends on a card's
    // face, the other on the free part of the viewport. Nowhere ends on neither the heap nor a
    // slot.
    enum class To { Slot, HeapFace, HeapBackground, Nowhere } to;
    int toSlot;                  // for To::Slot
    std::vector<std::string> slots;  // the slots afterwards, "" for empty
    std::string toast;           // the toast shown, "" for none
};

// Runs the drop test once for each DropCase on the shared deck fixture, with slot 5 locked.
class DeckDropRuleTest : public DeckEditSceneTest, public testing::WithParamInterface<DropCase> {
protected:
    void SetUp() override {
        DeckEditSceneTest::SetUp();
        // Slot 5 is set as not yet unlocked before the test enters the scene, so its slot comes up
        // locked.
        FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"fslot5"}));
    }
};

TEST_P(DeckDropRuleTest, ADropMakesItsEditOrSlidesBack) {
    const DropCase& c = GetParam();
    // With "a" and "b" in the deck the heap reads a, b, c, d. "c" is stronger than "b" yet stands
    // behind it, because the deck's cards come first. "d" is last and serves as the heap face to
    // drop on.
    Own("a")->fightingWithoutGroup = 50;
    Own("b")->fightingWithoutGroup = 40;
    Own("c")->fightingWithoutGroup = 45;
    Own("d")->fightingWithoutGroup = 20;
    auto deck = Deck({"a", "b"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    const auto& slots = scene->corpsListCtrl->CorpsCtrls();
    ASSERT_TRUE(slots[4]->IsLock);
    auto heap = scene->heapListCtrl;
    // Takes the dragged card from the heap when fromHeap is set, otherwise from the slot at
    // fromSlot. A slot hands out a weak reference, so it is locked, and the assertion below stops
    // the test if no card is there.
    std::shared_ptr<CardInfoCtrl> face =
        c.fromHeap.empty() ? slots[static_cast<size_t>(c.fromSlot)]->CardInfoCtrl.lock() : heap->GetHeapItem(c.fromHeap)->cardCtrl;
    ASSERT_TRUE(face && face->transform);
    eng::Vec2 to{};
    const auto& viewport = *heap->layout.lock()->transform->parent();
    switch (c.to) {
        case DropCase::To::Slot: to = SlotPoint(*slots[static_cast<size_t>(c.toSlot)]); break;
        case DropCase::To::HeapFace: to = ScreenOf(*heap->GetHeapItem("d")->cardCtrl->transform); break;
        // The right end of the viewport, past the four cells.
        case DropCase::To::HeapBackground: to = ScreenOf(viewport) + eng::Vec2{800, 0}; break;
        // Above the slot row, nearest to slot 4.
        case DropCase::To::Nowhere: to = ScreenOf(*slots[3]->transform) + eng::Vec2{0, 330}; break;
    }
    // The badge shows wrong until a drop judges it again.
    scene->RedPoint->set_active(CardGroupManager::CheckIsFull(deck));
    log->clear();
    auto pointer = Pointer();
    // A slot's card is pressed at SlotPoint(), left of the middle, because the next slot's card
    // would catch a press in the middle. A heap card is pressed at its centre.
    Drag(pointer, c.fromHeap.empty() ? SlotPoint(*slots[static_cast<size_t>(c.fromSlot)]) : ScreenOf(*face->transform), to);
    step(2);
    // An unchanged row means that the drop was refused or made no edit, and then the card has to
    // travel back. The check in the middle of the slide makes sure it moves over time and does not
    // jump home at once.
    const bool slidesBack = c.slots == std::vector<std::string>{"a", "b", "", "", ""};
    if (slidesBack) {
        advance(0.3, 0.05f);
        EXPECT_GT(Canvases(*scene->gameObject), 0) << "still sliding back at 0.3 s";
    }
    advance(1);
    std::vector<std::string> shown;
    for (const auto& slot : slots) shown.push_back(slot->Hero() ? slot->Hero()->pcid : "");
    EXPECT_EQ(shown, c.slots) << Logs();
    // The deck should list the slots from left to right with the gaps dropped: {"a", "b", "", "d",
    // ""} becomes a, b, d, and a swap gives b, a.
    std::vector<std::string> inDeck;
    for (const auto& pcid : c.slots)
        if (!pcid.empty()) inDeck.push_back(pcid);
    EXPECT_EQ(deck->Pcids, inDeck) << "the slots are written into the deck";
    if (c.toast.empty()) {
        // The prefix covers both refusal toasts, [291] and [295], in one check.
        EXPECT_FALSE(Toasted("[29")) << Logs();
        EXPECT_FALSE(Toasted("open at"));
    } else {
        EXPECT_TRUE(Toasted(c.toast)) << Logs();
    }
    EXPECT_EQ(Canvases(*scene->gameObject), 0) << "every raised card is lowered";
    // The badge was set to the wrong state before the drag, so it can only be right here if the
    // drop judged it again. That holds for refused drops too.
    EXPECT_EQ(scene->RedPoint->active_self(), !CardGroupManager::CheckIsFull(deck)) << "the badge is judged after the drop";
    // Empty slots are skipped. For the others the card must be at local zero, so neither a swap
    // nor a slide back may leave it off its place.
    for (const auto& slot : slots)
        if (auto card = slot->CardInfoCtrl.lock(); card && slot->Hero()) {
            EXPECT_EQ(card->transform->local_position(), (eng::Vec3{})) << "the slot's card sits home";
        }
    for (const auto& pcid : {"a", "b", "c", "d"}) {
        auto item = heap->GetHeapItem(pcid);
        // A heap item without a face has no mark to look at and is passed over.
        if (item && item->HasFace()) {
            EXPECT_EQ(item->cardCtrl->standardCard()->ImgInTeam->owner().active_self(),
                      std::find(deck->Pcids.begin(), deck->Pcids.end(), pcid) != deck->Pcids.end())
                << pcid << ": the in-deck mark follows the slots";
        }
    }
}

using To = DropCase::To;
const std::vector<std::string> kUnchanged{"a", "b", "", "", ""};

// Each row reads: name, heap card or "", slot index or -1, kind of target, target slot, slots
// afterwards, toast. The target slot counts only for To::Slot and is 0 elsewhere. In SlotCardsSwap
// the card of slot index 0 goes to index 1, and {"a", "b"} becomes {"b", "a"}.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeckDropRuleTest,
    testing::Values(
        DropCase{"HeapCardAlreadyInTheDeck", "a", -1, To::Slot, 2, kUnchanged, "[295]"},
        DropCase{"HeapCardOnAHeapFace", "c", -1, To::HeapFace, 0, kUnchanged, ""},
        DropCase{"HeapCardOnTheHeapBackground", "c", -1, To::HeapBackground, 0, kUnchanged, ""},
        DropCase{"HeapCardReplacesASlotsHero", "c", -1, To::Slot, 0, {"c", "b", "", "", ""}, ""},
        DropCase{"HeapCardIntoAnEmptySlot", "c", -1, To::Slot, 2, {"a", "b", "c", "", ""}, ""},
        DropCase{"HeapCardOnALockedSlot", "c", -1, To::Slot, 4, kUnchanged, "open at 5"},
        DropCase{"HeapCardReleasedElsewhereTakesTheNearestFreeSlot", "d", -1, To::Nowhere, 0, {"a", "b", "", "d", ""}, ""},
        DropCase{"SlotCardOnTheHeapBackgroundLeavesTheDeck", "", 0, To::HeapBackground, 0, {"", "b", "", "", ""}, ""},
        DropCase{"SlotCardOnAHeapFaceCountsAsTheHeap", "", 1, To::HeapFace, 0, {"a", "", "", "", ""}, ""},
        DropCase{"SlotCardOnALockedSlot", "", 0, To::Slot, 4, kUnchanged, "open at 5"},
        DropCase{"SlotCardMovesToAnEmptySlot", "", 0, To::Slot, 3, {"", "b", "", "a", ""}, ""},
        DropCase{"SlotCardsSwap", "", 0, To::Slot, 1, {"b", "a", "", "", ""}, ""},
        DropCase{"SlotCardOnItsOwnSlot", "", 0, To::Slot, 0, kUnchanged, ""},
        DropCase{"SlotCardReleasedElsewhere", "", 1, To::Nowhere, 0, kUnchanged, ""}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// A replace moves the replaced card first, then the new one; a replace whose
// new card already sits at its sorted place leaves no raised card behind.
TEST_F(DeckEditSceneTest, AReplaceMovesTheReplacedCardFirstThenTheNewOne) {
    Own("a")->fightingWithoutGroup = 50;
    Own("b")->fightingWithoutGroup = 40;
    Own("c")->fightingWithoutGroup = 45;
    Own("d")->fightingWithoutGroup = 20;
    Deck({"a", "b"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    auto heap = scene->heapListCtrl;
    const auto& slots = scene->corpsListCtrl->CorpsCtrls();
    // Gives a card's current place in the heap, counted from 0, so the test can watch the order
    // change between frames.
    auto index = [&](const char* pcid) { return heap->GetChildLayoutIndex(*heap->GetHeapItem(pcid)); };
    ASSERT_EQ(index("c"), 2);
    auto pointer = Pointer();
    Drag(pointer, ScreenOf(*heap->GetHeapItem("c")->cardCtrl->transform), SlotPoint(*slots[0]));
    step();
    // The heap starts as a, b, c, d. Moving "a" behind the deck's cards gives b, c, a, d, so "c"
    // stands at 1 without having moved itself. Only after that does "c" go to the front, for c, b,
    // a, d.
    EXPECT_EQ(index("a"), 2) << "the replaced card goes to its place first";
    EXPECT_EQ(index("c"), 1) << "the new card waits for the shifted cards";
    advance(1);
    EXPECT_EQ(index("c"), 0);
    EXPECT_EQ(index("b"), 1);
    EXPECT_EQ(index("a"), 2);
    EXPECT_EQ(Canvases(*scene->gameObject), 0);
}

// The replaced card's face is still raised, sliding back from a refused drag
// (it is in the deck, [295]), when the new card, already at its sorted place,
// replaces it: the replace lowers it, though the heap calls nothing back.
TEST_F(DeckEditSceneTest, AReplaceWhoseNewCardNeedsNoShiftLeavesNoCanvas) {
    Own("a")->fightingWithoutGroup = 50;
    Own("b")->fightingWithoutGroup = 40;
    Own("c")->fightingWithoutGroup = 30;
    Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    auto heap = scene->heapListCtrl;
    const auto& slots = scene->corpsListCtrl->CorpsCtrls();
    auto pointer = Pointer();
    // "a" is already in the deck, so the drop is refused and its face starts to slide back. No
    // time is advanced before the next drag, because the replace has to meet the face while it is
    // still raised.
    Drag(pointer, ScreenOf(*heap->GetHeapItem("a")->cardCtrl->transform), SlotPoint(*slots[2]));
    ASSERT_TRUE(Toasted("[295]"));
    ASSERT_TRUE(heap->GetHeapItem("a")->cardCtrl->gameObject->get<eng::Canvas>()) << "still sliding back";
    Drag(pointer, ScreenOf(*heap->GetHeapItem("b")->cardCtrl->transform), SlotPoint(*slots[0]));
    advance(1);
    ASSERT_TRUE(slots[0]->Hero());
    EXPECT_EQ(slots[0]->Hero()->pcid, "b");
    EXPECT_EQ(heap->GetChildLayoutIndex(*heap->GetHeapItem("b")), 0);
    // The heap starts as a, b, c. Once "a" has moved behind "b" the order is b, a, c, so "b" is at
    // its place already and needs no move of its own.
    EXPECT_EQ(heap->GetChildLayoutIndex(*heap->GetHeapItem("a")), 1);
    EXPECT_EQ(Canvases(*scene->gameObject), 0);
}

// Two owned copies of one hero are two cards: both go into the deck.
TEST_F(DeckEditSceneTest, TwoCopiesOfOneHeroAreBothAccepted) {
    // The two cards share the hero id 1012 and differ in their pcid. The deck lists pcids, so the
    // second copy is not taken for a card already in the deck.
    Own("a", 1012)->fightingWithoutGroup = 50;
    Own("a2", 1012)->fightingWithoutGroup = 40;
    auto deck = Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    const auto& slots = scene->corpsListCtrl->CorpsCtrls();
    auto pointer = Pointer();
    Drag(pointer, ScreenOf(*scene->heapListCtrl->GetHeapItem("a2")->cardCtrl->transform), SlotPoint(*slots[1]));
    advance(1);
    EXPECT_EQ(deck->Pcids, (std::vector<std::string>{"a", "a2"})) << Logs();
}

// A mostly horizontal first movement of a heap card scrolls the heap.
TEST_F(DeckEditSceneTest, AHorizontalFirstMoveOfAHeapCardScrolls) {
    // Twelve cards, h10 with power 100 down to h21 with 89, so the heap is long enough to scroll.
    // "h12" is not in the deck, so if it were dragged by mistake it could end up in a slot and
    // show in the deck's list.
    for (int i = 0; i < 12; ++i) Own("h" + std::to_string(10 + i))->fightingWithoutGroup = 100 - i;
    auto deck = Deck({"h10"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    auto face = scene->heapListCtrl->GetHeapItem("h12")->cardCtrl;
    const eng::Vec2 from = ScreenOf(*face->transform);
    const eng::Vec3 content = scene->heapListCtrl->layout.lock()->transform->local_position();
    auto pointer = Pointer();
    // Uses the driver's own straight drag, since Drag() starts upwards and would lift the card.
    // The movement is ten times as wide as it is high, 400 against 40.
    pointer.drag(from, from + eng::Vec2{-400, 40}, 6);
    advance(1);
    EXPECT_EQ(deck->Pcids, std::vector<std::string>{"h10"}) << "no card moved";
    EXPECT_NE(scene->heapListCtrl->layout.lock()->transform->local_position().x, content.x) << "the heap scrolled";
    EXPECT_EQ(Canvases(*scene->gameObject), 0);
}

}  // namespace
}  // namespace card_testing

namespace card_testing {
namespace {

// Adding a deck takes three requests in turn: this check gives the price and opens the dialog, the
// purchase pays, and the add request brings the new deck under its chosen name.
constexpr const char* kCheck = "main.logic_player.on_CheckpurchaseCardGroup";
constexpr const char* kBuy = "main.logic_player.on_purchaseCardGroup";
constexpr const char* kAdd = "main.logic_player.on_getAddCardgroup";

class DeckAddTest : public DeckEditSceneTest {
protected:
    // Looks the dialog up by name on each call and gives null when it is not there. The tests ask
    // again after each step instead of keeping a pointer, since a purchase closes the dialog.
    static std::shared_ptr<PurchaseCardGroupDialogCtrl> LiveDialog() {
        eng::Transform* found = UIRootCtrl::DefaultPanel()->find("PurchaseCardGroupDialogCtrl");
        return found ? HotGameObjectExt::GetHotComponent<PurchaseCardGroupDialogCtrl>(found->owner()) : nullptr;
    }
    void SetUp() override {
        DeckEditSceneTest::SetUp();
        ResourceSystem::OnResourceUpdateEvent() += [this] { ++applied; };
    }
    int applied = 0;  // resource answers applied
    // Buys with the answer `state` (and resources under "subRes").
    void Buy(const std::string& state) {
        log->clear();
        // The resources come with each state, even a refusal, so the count in "applied" shows
        // whether the client used them and not merely whether they were sent.
        const eng::Json answer{{"state", state}, {"subRes", testing_support::CommonGain(1, 100)}};
        peer.reply_once(kBuy, Rule(Rule::Kind::Now, "", answer));
        const size_t before = peer.requests_for(kBuy).size();
        LiveDialog()->OnPurchaseBtnClick();
        // Buy() runs several times in one test, so it waits for one request more than before and
        // for its answer. An ASSERT needs a function returning void and ends only that function,
        // so the calling test carries on after a failure here.
        ASSERT_TRUE(pump_until([&] { return peer.requests_for(kBuy).size() == before + 1 && rpc->PendingCount() == 0; }));
        step();
    }
    // A check answer that opens the dialog. "has_used" and "all_" give the count label, 1/3, and
    // the cost is a text of numbers divided by commas.
    static eng::Json Check(const std::string& cost) {
        return {{"cost", cost}, {"has_used", 1}, {"all_", 3}, {"state", "can"}};
    }
};

TEST_F(DeckAddTest, TooManyShowsItsToastAndOpensNoDialog) {
    Own("a");
    Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    peer.reply(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"state", "too many"}}));
    scene->OnClickAddCardGroup();
    ASSERT_TRUE(pump_until([&] { return Toasted("[311]"); })) << Logs();
    // One more frame after the toast, so a dialog opened by the same answer would have had time to
    // appear.
    step();
    EXPECT_FALSE(LiveDialog());
    EXPECT_TRUE(peer.requests_for(kCheck)[0]["data"].empty());
}

TEST_F(DeckAddTest, ThePurchaseShowsItsPriceBuysAndAddsTheNamedDeck) {
    Own("a");
    auto first = Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    peer.reply(kCheck, Rule(Rule::Kind::Now, "", Check("5,1,100")));
    scene->OnClickAddCardGroup();
    ASSERT_TRUE(pump_until([&] { return LiveDialog() != nullptr; })) << Logs();
    auto dialog = LiveDialog();
    // The pattern "[328]{0}|{1}" is filled with "red" and 100, the last number of the cost
    // "5,1,100".
    EXPECT_EQ(dialog->YuanBaoNumber->text, "[328]red|100");
    EXPECT_EQ(dialog->LastTimes->text, "[364]1/3");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "rst {"));

    // Refused: [329], the gold not applied, the dialog stays.
    Buy("no");
    EXPECT_TRUE(Toasted("[329]"));
    // The refused answer carried resources as well, yet none were applied. With the state "later"
    // below they are applied once, so "no" is what holds them back.
    EXPECT_EQ(applied, 0);
    ASSERT_TRUE(LiveDialog());
    // Another state: nothing shown, the gold applied, the dialog stays.
    Buy("later");
    EXPECT_FALSE(Toasted("[95]"));
    EXPECT_FALSE(Toasted("[329]"));
    EXPECT_EQ(applied, 1) << Logs();
    ASSERT_TRUE(LiveDialog());

    // Bought with an empty name: the name goes unchecked to the server.
    AnswerSave(DeckRecord(1, "deck", "1"), eng::Json::array({CorpRow("a", 1)}));
    peer.reply(kAdd, Rule(Rule::Kind::Now, "",
                          eng::Json{{"groupNum", "2"}, {"cardGroup", DeckRecord(2, "", "0")}, {"corpList", eng::Json::array()}}));
    LiveDialog()->InputName->set_text("");
    Buy("ok");
    EXPECT_TRUE(Toasted("[95]"));
    // The deck appears only at the end of a chain: purchase, add request, save of the old deck,
    // switch. Waiting for the shown deck covers all of these steps.
    ASSERT_TRUE(pump_until([&] { return scene->CurGroup() && scene->CurGroup()->Num == 2; })) << Logs();
    const auto adds = peer.requests_for(kAdd);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0]["data"], (eng::Json{{"player_id", "p-1"}, {"New_Name", ""}}));
    auto added = CardGroupManager::inst().GetByNum(2);
    ASSERT_TRUE(added);
    EXPECT_EQ(scene->CurGroup(), added);
    EXPECT_TRUE(added->IsCurrent);
    EXPECT_FALSE(first->IsCurrent);
    // The answer gives "groupNum" as the text "2", and the list must hold the item under the
    // number 2, or a later lookup by deck number would miss it.
    ASSERT_EQ(scene->ListItems().count(2), 1u) << "the item is keyed by the answer's deck number";
    EXPECT_TRUE(scene->ListItems().at(2)->SelectBg->active_self());
    // The new deck came with an empty "corpList", so it is not full and the badge has to show.
    EXPECT_TRUE(scene->RedPoint->active_self());
    EXPECT_FALSE(scene->isOpenGroupList) << "the open deck list was saved and closed";
    EXPECT_EQ(Saves().size(), 2u) << "once before the panel closed, once before the switch";
    step(2);
    EXPECT_FALSE(LiveDialog()) << "closed after the purchase";
}

TEST_F(DeckAddTest, APriceThatIsNoResourceTripleLeavesTheLabelEmpty) {
    Own("a");
    Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    // Two numbers instead of three. The price label stays empty and an error is logged, but the
    // dialog still opens and the count label is filled, so one bad field does not stop the others.
    peer.reply(kCheck, Rule(Rule::Kind::Now, "", Check("5,1")));
    scene->OnClickAddCardGroup();
    ASSERT_TRUE(pump_until([&] { return LiveDialog() != nullptr; })) << Logs();
    EXPECT_EQ(LiveDialog()->YuanBaoNumber->text, "");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "5,1"));
    EXPECT_EQ(LiveDialog()->LastTimes->text, "[364]1/3");
}

// An answer that does not read adds nothing and leaves the shown deck.
TEST_F(DeckAddTest, AnAddAnswerThatDoesNotReadAddsNothing) {
    Own("a");
    auto first = Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    const eng::Json deck = DeckRecord(2, "new", "0");
    const eng::Json corps = eng::Json::array();
    struct Case {
        const char* name;
        eng::Json answer;
    };
    // The first three answers each lack one key. "2a" must not be read as 2 just because it starts
    // with a digit, and a list is no number even with a 2 in it. The text "2" alone is fine, as
    // the purchase test shows.
    const std::vector<Case> cases{
        {"no groupNum", {{"cardGroup", deck}, {"corpList", corps}}},
        {"no cardGroup", {{"groupNum", "2"}, {"corpList", corps}}},
        {"no corpList", {{"groupNum", "2"}, {"cardGroup", deck}}},
        {"groupNum no integer", {{"groupNum", "2a"}, {"cardGroup", deck}, {"corpList", corps}}},
        {"groupNum a list", {{"groupNum", eng::Json::array({2})}, {"cardGroup", deck}, {"corpList", corps}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        peer.reply_once(kAdd, Rule(Rule::Kind::Now, "", c.answer));
        const size_t before = peer.requests_for(kAdd).size();
        scene->AddCardgroup("new");
        ASSERT_TRUE(pump_until([&] { return peer.requests_for(kAdd).size() == before + 1 && rpc->PendingCount() == 0; }));
        step();
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "on_getAddCardgroup")) << Logs();
        EXPECT_NE(AlertText(), "") << "shown";
        // Where an answer has a deck it is number 2, so finding no deck 2 and still one list item
        // shows that nothing was half added.
        EXPECT_FALSE(CardGroupManager::inst().dicGroups().Find(2));
        EXPECT_EQ(scene->ListItems().size(), 1u);
        EXPECT_EQ(scene->CurGroup(), first);
        // Closes the alert before the next round, so its text cannot be taken for the alert of the
        // next case.
        alert_testing::ClickOk();
        step();
    }
    // The shown deck is saved as part of the switch to a new one. None of the answers got that
    // far, so no save went out.
    EXPECT_TRUE(Saves().empty());
}

// A save answer that does not read keeps the deck and fails, so leaving
// tries again.
TEST_F(DeckEditSceneTest, AnUnreadableSaveAnswerKeepsTheDeckAndLeavingTriesAgain) {
    Own("a");
    Own("b");
    auto deck = Deck({"a", "b"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    // The first save gets an answer without "corpList"; the lasting answer set below serves the
    // retry. An empty list must not be assumed for the missing one, or the deck would lose its
    // heroes.
    peer.reply_once(kSave, Rule(Rule::Kind::Now, "", eng::Json{{"cardGroup", DeckRecord(1, "deck", "1")}}));
    AnswerSave(DeckRecord(1, "deck", "1"), eng::Json::array({CorpRow("a", 1), CorpRow("b", 2)}));
    UIRoot::Forward(CardSplitView::Command);
    ASSERT_TRUE(pump_until_frozen([&] { return Saves().size() == 1 && rpc->PendingCount() == 0; }));
    step(2);
    EXPECT_TRUE(View()) << "no exit on an unreadable answer";
    EXPECT_EQ(deck->Pcids, (std::vector<std::string>{"a", "b"})) << "the deck stays whole";
    advance(2.1);
    ASSERT_TRUE(pump_until_frozen([] { return !View() && !UIRoot::loading(); })) << Logs();
    EXPECT_EQ(Saves().size(), 2u);
}

// A slot card's click saves first, then opens the card with its deck and the
// slot cards in slot order; a heap card pages through the whole heap.
TEST_F(DeckEditSceneTest, AClickedCardOpensAfterTheSaveWithItsPagingList) {
    Own("a")->fightingWithoutGroup = 50;
    Own("b")->fightingWithoutGroup = 40;
    Own("c")->fightingWithoutGroup = 30;
    auto deck = Deck({"a", "b"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    const auto& slots = scene->corpsListCtrl->CorpsCtrls();
    // Slot order b, a: the slot row's order, not the deck's.
    auto pointer = Pointer();
    // Swaps the two cards, so the slot row reads b, a. The paging list checked at the end then
    // shows that it follows the slots.
    Drag(pointer, SlotPoint(*slots[0]), SlotPoint(*slots[1]));
    advance(1);
    ASSERT_EQ(slots[0]->Hero()->pcid, "b");
    const auto pcids = [](const std::vector<std::shared_ptr<CardHeroModel>>& heroes) {
        std::vector<std::string> out;
        for (const auto& h : heroes) out.push_back(h ? h->pcid : "");
        return out;
    };
    // The answer is held back until release_later(), which gives the test time to see that the
    // click alone does not leave the view.
    peer.reply(kSave, Rule(Rule::Kind::Later, "", eng::Json{{"cardGroup", DeckRecord(1, "deck", "1")},
                                                            {"corpList", eng::Json::array({CorpRow("b", 1), CorpRow("a", 2)})}}));
    // After the swap slots[1] holds "a", so "a" is the card that must open. The call gets only the
    // card and has to find its scene and deck from there.
    CardGroupEditScene::DoClickCardInGroupEditScene(*slots[1]->CardInfoCtrl.lock());
    ASSERT_TRUE(pump_until_frozen([&] { return Saves().size() == 1; }));
    step(2);
    EXPECT_TRUE(View()) << "the detail view waits for the save";
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([] { return !View() && !UIRoot::loading(); })) << Logs();
    auto record = UIRoot::stack().back();
    EXPECT_EQ(record->cmd, "CardDetail");
    auto param = std::static_pointer_cast<FunctionUnlockForwardParam>(record->objParam.boxed_ptr());
    ASSERT_TRUE(param);
    EXPECT_EQ(param->cardSimple->pcid, "a");
    EXPECT_EQ(param->cardGroupModel, deck);
    // The clicked card is "a", but the list runs b, a as in the slots. The opened card is named
    // apart from the list and need not be its first entry.
    EXPECT_EQ(pcids(param->lstCardSimple), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(param->unlockConfig);
}

TEST_F(DeckEditSceneTest, AHeapCardPagesThroughTheWholeHeap) {
    Own("a")->fightingWithoutGroup = 50;
    Own("b")->fightingWithoutGroup = 40;
    Own("c")->fightingWithoutGroup = 30;
    Deck({"b"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    AnswerSave(DeckRecord(1, "deck", "1"), eng::Json::array({CorpRow("b", 1)}));
    CardGroupEditScene::DoClickCardInGroupEditScene(*scene->heapListCtrl->GetHeapItem("c")->cardCtrl);
    ASSERT_TRUE(pump_until_frozen([] { return !View() && !UIRoot::loading(); })) << Logs();
    auto param = std::static_pointer_cast<FunctionUnlockForwardParam>(UIRoot::stack().back()->objParam.boxed_ptr());
    ASSERT_TRUE(param);
    EXPECT_EQ(param->cardSimple->pcid, "c");
    std::vector<std::string> paging;
    for (const auto& h : param->lstCardSimple) paging.push_back(h->pcid);
    // "b" has less power than "a" but is the deck's card and leads; the others follow as 50, then
    // 30. "a" and "c" are in the list although they are not in the deck.
    EXPECT_EQ(paging, (std::vector<std::string>{"b", "a", "c"})) << "heap order: the deck's cards first";
}

}  // namespace
}  // namespace card_testing

namespace card_testing {
namespace {

TEST_F(DeckEditSceneTest, TheDeckListClosesOnlyAfterASaveAndOpensWithoutOne) {
    Own("a");
    auto deck = Deck({"a"});
    deck->Name = "deck";
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    auto* rect = scene->TheStuff->get<eng::LayoutRect>();
    ASSERT_TRUE(rect);
    ASSERT_TRUE(scene->isOpenGroupList);
    // The start height is read from the scene, so the checks for "did not move" and "on its way
    // down" do not depend on a fixed number.
    const float openY = rect->anchored_position().y;

    // A refused save keeps the list open.
    peer.reply_once(kSave, Rule(Rule::Kind::Now, "BUSY"));
    scene->OnClickCardGroupSelector();
    ASSERT_TRUE(pump_until_frozen([&] { return Saves().size() == 1 && rpc->PendingCount() == 0; }));
    step();
    advance(1);
    EXPECT_TRUE(scene->isOpenGroupList);
    EXPECT_FLOAT_EQ(rect->anchored_position().y, openY);
    alert_testing::ClickOk();

    // Saved: it slides down to -309 over 0.6 s; then the arrows swap and the
    // shown deck's item draws the edited deck.
    AnswerSave(DeckRecord(1, "deck", "1"), eng::Json::array({CorpRow("a", 1)}));
    auto item = scene->ListItems().at(1);
    // Put straight on the label, so the text can only turn back to "deck" if the item is drawn
    // again. That dates the redraw: not yet in the middle of the slide, done at its end.
    item->TxtCardgroupName->set_text("stale");
    scene->OnClickCardGroupSelector();
    ASSERT_TRUE(pump_until_frozen([&] { return Saves().size() == 2 && rpc->PendingCount() == 0; }));
    // The flag changes as soon as the save has passed, while the panel is still at the start of
    // its slide.
    EXPECT_FALSE(scene->isOpenGroupList);
    advance(0.3, 0.05f);
    EXPECT_GT(rect->anchored_position().y, -309.0f);
    EXPECT_LT(rect->anchored_position().y, openY);
    EXPECT_EQ(item->TxtCardgroupName->text, "stale");
    // 0.3 and 0.35 make 0.65 s, just past the 0.6 s slide, so the end position and what follows it
    // can be checked.
    advance(0.35, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchored_position().y, -309.0f);
    EXPECT_FALSE(scene->DOWN->active_self());
    EXPECT_TRUE(scene->UP->active_self());
    EXPECT_EQ(item->TxtCardgroupName->text, "deck");

    // Opening sends nothing and slides up to 588.
    scene->OnClickCardGroupSelector();
    // Opening waits for no answer: the flag is already set when the call returns, and the number
    // of saves stays at two.
    EXPECT_TRUE(scene->isOpenGroupList);
    advance(0.7, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchored_position().y, 588.0f);
    EXPECT_TRUE(scene->DOWN->active_self());
    EXPECT_FALSE(scene->UP->active_self());
    EXPECT_EQ(Saves().size(), 2u);
}

TEST_F(DeckEditSceneTest, ThePowerLabelTweensOnlyWhenThePowerChanges) {
    Own("a")->fightingWithoutGroup = 50;
    Own("b")->fightingWithoutGroup = 40;
    auto deck = Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    // Lets any counting from the first showing end, so the label starts the test at the deck's
    // real power.
    advance(1);
    ASSERT_EQ(scene->fightingValue->text, std::to_string(deck->Fighting));
    scene->RefreshFightingUI();
    advance(0.3, 0.05f);
    EXPECT_EQ(scene->fightingValue->text, std::to_string(deck->Fighting)) << "the same power: no counting";

    const int before = deck->Fighting;
    auto pointer = Pointer();
    Drag(pointer, ScreenOf(*scene->heapListCtrl->GetHeapItem("b")->cardCtrl->transform),
         SlotPoint(*scene->corpsListCtrl->CorpsCtrls()[1]));
    // One frame after the drop the deck already has its new power, while the label only starts to
    // count towards it.
    step();
    ASSERT_NE(deck->Fighting, before);
    advance(0.6, 0.05f);
    EXPECT_NE(scene->fightingValue->text, std::to_string(deck->Fighting)) << "still counting at 0.6 s";
    // Together with the 0.6 s before, 0.75 s have passed. The counting must end between those two
    // moments, on exactly the deck's power.
    advance(0.15, 0.05f);
    EXPECT_EQ(scene->fightingValue->text, std::to_string(deck->Fighting));
}

}  // namespace
}  // namespace card_testing
