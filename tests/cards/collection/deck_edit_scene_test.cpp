// The deck edit scene against the game server: entering, a heap card dragged
// into an empty slot with the pointer, the rename, saving before leaving (the
// exit waits for a success, a failed save tries again every 2 s while the
// scene lives), switching decks, and the rename dialog's length rule.
#include <gtest/gtest.h>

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
#include "cards/collection/CardSplitScene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_driver.h"
#include "player/Player.h"
#include "tests/cards/card_module_fixture.h"
#include "tests/cards/collection/deck_fixture.h"
#include "tests/support/alert_box.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/events/ZRDragCtrl.h"

namespace card_testing {
namespace {

constexpr const char* kSave = "main.logic_card_and_group.on_saveCardgroup";

eng::Json DeckRecord(int num, const std::string& name, const char* current) {
    return {{"cardgroup_num", num}, {"cardgroup_name", name}, {"is_current", current}, {"type", 0}, {"fighting", 1}};
}
eng::Json CorpRow(const std::string& pcid, int pos) {
    return {{"pcid", pcid}, {"pos", pos}, {"formation", pos}, {"scheme", 1}, {"pawn_num", 1}};
}

class DeckEditSceneTest : public DeckTest {
protected:
    void Catalogue() override {
        DeckTest::Catalogue();
        EquipEveryHero();
        for (int i = 1; i <= 5; ++i)
            config.unlocks.push_back(unlock_rows::Row("fslot" + std::to_string(i), "TeamEditCardGrid", std::to_string(i),
                                                      {{"unlock_tips", "open at " + std::to_string(i)}}));
    }
    void SetUp() override {
        DeckTest::SetUp();
        auto& camera = *UIRootCtrl::inst()->defaultCamera;
        camera.orthographic_size = 540;
        camera.owner().transform().set_position({0, 0, 100});
        Player::InitLocalPlayer(PlayerModel(PlayerMap("p-1")));
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            return key == "326" ? std::string("[326]{0}") : "[" + key + "]";
        });
        baseDrops = ZRDragCtrl::OnDroped().Count();
        baseBegins = ZRDragCtrl::onBeginDrag().Count();
    }

    static std::shared_ptr<CardGroupEditView> View() {
        return std::dynamic_pointer_cast<CardGroupEditView>(UIRoot::current());
    }
    // Forwards to the scene and waits until its slots and heap have loaded.
    CardGroupEditScene* Enter() {
        UIRoot::Forward(CardGroupEditView::Command);
        EXPECT_TRUE(Settle([&] {
            auto v = View();
            return v && v->wrapper && v->wrapper->heapListCtrl && !v->wrapper->heapListCtrl->Loading() &&
                   v->wrapper->corpsListCtrl && !v->wrapper->corpsListCtrl->Loading() && !UIRoot::loading();
        })) << [] {
            auto v = View();
            const CardGroupEditScene* s = v ? v->wrapper.get() : nullptr;
            return std::string("view ") + (v ? "1" : "0") + " scene " + (s ? "1" : "0") + " heap " +
                   (s && s->heapListCtrl ? (s->heapListCtrl->Loading() ? "loading" : "done") : "none") + " slots " +
                   (s && s->corpsListCtrl ? (s->corpsListCtrl->Loading() ? "loading" : "done") : "none") +
                   " root " + (UIRoot::loading() ? "loading" : "done");
        }() << Logs();
        auto v = View();
        return v ? v->wrapper.get() : nullptr;
    }
    // Frames of the client's own time until `pred` holds: the slots and the
    // heap load over frames and timers, with no peer involved.
    bool Settle(const std::function<bool()>& pred, double seconds = 10) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            if (pred()) return true;
            frame(1.0f / 30);
        }
        return pred();
    }
    // The screen point over an object, seen by the UI camera.
    static eng::Vec2 ScreenOf(const eng::Transform& t) {
        const eng::Vec3 s = UIRootCtrl::inst()->defaultCamera->world_to_screen_point(t.position());
        return {s.x, s.y};
    }
    eng::ui::PointerDriver Pointer() {
        return eng::ui::PointerDriver([this] { step(); });
    }
    // A drag that starts upwards, as a heap card's drag must (a mostly
    // horizontal first movement scrolls the heap), then goes across to `to`.
    static void Drag(eng::ui::PointerDriver& pointer, eng::Vec2 from, eng::Vec2 to) {
        pointer.press(from);
        const eng::Vec2 turn{from.x, to.y};
        for (int i = 1; i <= 3; ++i) pointer.move_to(from + (turn - from) * (static_cast<float>(i) / 3));
        for (int i = 1; i <= 3; ++i) pointer.move_to(turn + (to - turn) * (static_cast<float>(i) / 3));
        pointer.release();
    }
    std::vector<eng::Json> Saves() const { return peer.requests_for(kSave); }
    void AnswerSave(const eng::Json& deck, const eng::Json& corps) {
        peer.reply(kSave, Rule(Rule::Kind::Now, "", eng::Json{{"cardGroup", deck}, {"corpList", corps}}));
    }
    // Canvases left on the scene's objects.
    static int Canvases(const eng::SceneObject& root) {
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

    int baseDrops = 0, baseBegins = 0;
};

TEST_F(DeckEditSceneTest, AHeapCardDraggedIntoASlotAndARenameAreSavedOnceOnLeaving) {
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
    Drag(pointer, ScreenOf(*cell->cardCtrl->transform), ScreenOf(*slot->transform));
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
    const eng::Json& sent = saves[0]["data"];
    EXPECT_EQ(sent["cardgroup_name"], "新名字");
    EXPECT_EQ(sent["player_id"], "p-1");
    EXPECT_EQ(sent["is_current"], 1);
    EXPECT_EQ(sent["groupType"], 0);
    EXPECT_EQ(sent["groupFighting"], sent["fighting"]);
    EXPECT_EQ(sent["corps_data"]["a"]["pos"], 1);
    EXPECT_EQ(sent["corps_data"]["b"]["pos"], 2);
    EXPECT_EQ(sent["corps_data"].size(), 2u);
    EXPECT_FALSE(sceneObject) << "the scene went with its view";
    EXPECT_EQ(ZRDragCtrl::OnDroped().Count(), baseDrops) << "no listener left";
    EXPECT_EQ(ZRDragCtrl::onBeginDrag().Count(), baseBegins);
    EXPECT_FALSE(UIRoot::loading());
}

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
    Drag(pointer, ScreenOf(*only->transform), ScreenOf(*heapCell->transform));
    settle();
    EXPECT_TRUE(Toasted("[291]")) << Logs();
    EXPECT_EQ(slots[0]->Hero()->pcid, "a");
    EXPECT_EQ(only->transform->local_position(), (eng::Vec3{})) << "back in its slot";
    EXPECT_EQ(Canvases(*scene->gameObject), 0) << "lowered again";

    // A card already in the deck: [295] wherever it goes.
    log->clear();
    auto inDeck = scene->heapListCtrl->GetHeapItem("a");
    Drag(pointer, ScreenOf(*inDeck->cardCtrl->transform), ScreenOf(*slots[2]->transform));
    settle();
    EXPECT_TRUE(Toasted("[295]"));
    EXPECT_FALSE(slots[2]->Hero());

    // Released over nothing: the nearest free unlocked slot takes it.
    log->clear();
    auto free = scene->heapListCtrl->GetHeapItem("b");
    const eng::Vec2 nearSlot4 = ScreenOf(*slots[3]->transform) + eng::Vec2{0, 330};
    Drag(pointer, ScreenOf(*free->cardCtrl->transform), nearSlot4);
    settle();
    ASSERT_TRUE(slots[3]->Hero()) << Logs();
    EXPECT_EQ(slots[3]->Hero()->pcid, "b");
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
    slots[2]->RefreshHero(slots[1]->Hero());
    slots[4]->RefreshHero(cards->GetCardByPcid("c"));
    slots[1]->RefreshHero(nullptr);
    std::vector<bool> results;
    scene->SwitchCardgroup(deck, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_TRUE(Saves().empty()) << "the shown deck: nothing sent";

    AnswerSave(DeckRecord(1, deck->Name, "1"), eng::Json::array({CorpRow("a", 1), CorpRow("b", 3), CorpRow("c", 5)}));
    scene->SaveCardgroup([&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1]);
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
    peer.reply(kSave, Rule(Rule::Kind::Now, "BUSY"));
    UIRoot::Forward(CardSplitView::Command);
    ASSERT_TRUE(pump_until([&] { return Saves().size() == 1; }));
    step(2);
    EXPECT_TRUE(View()) << "the view stays";
    EXPECT_EQ(AlertText(), "BUSY");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "卡组保存失败:BUSY"));
    advance(1.9);
    EXPECT_EQ(Saves().size(), 1u) << "not before 2 s";
    advance(0.2);
    ASSERT_TRUE(pump_until([&] { return Saves().size() == 2; }));
    EXPECT_TRUE(View());

    AnswerSave(DeckRecord(1, "deck", "1"), eng::Json::array({CorpRow("a", 1)}));
    advance(2.1);
    ASSERT_TRUE(pump_until_frozen([] { return !View() && !UIRoot::loading(); })) << Logs();
    EXPECT_EQ(Saves().size(), 3u);
    advance(5);
    EXPECT_EQ(Saves().size(), 3u) << "nothing after the success";
}

TEST_F(DeckEditSceneTest, AScenePulledDownWhileItsSaveRetriesSendsNoFurtherSave) {
    Own("a");
    Deck({"a"});
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    peer.reply(kSave, Rule(Rule::Kind::Now, "BUSY"));
    scene->OnSceneWillLeave([](bool) {});
    ASSERT_TRUE(pump_until([&] { return Saves().size() == 1 && rpc->PendingCount() == 0; }));
    step();
    eng::destroy_now(*scene->gameObject);
    advance(6);
    EXPECT_EQ(Saves().size(), 1u) << "the retry died with the scene";
}

TEST_F(DeckEditSceneTest, LeavingWithNoDeckShownExitsAtOnce) {
    Own("a");
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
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
    second->OnCardEditSceneUpdate({"b"});
    CardGroupManager::inst().AddCardGroup(second, CardGroupType::Preset);
    first->SetIsCurrent(true);
    CardGroupEditScene* scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->CurGroup(), first);
    first->SetIsCurrent(false);
    AnswerSave(DeckRecord(1, "deck", "0"), eng::Json::array({CorpRow("a", 1)}));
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
    scene->SwitchCardgroup(second, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(scene->CurGroup(), second);
    EXPECT_FALSE(first->IsCurrent);
    EXPECT_TRUE(second->IsCurrent);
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
    const std::vector<Case> cases{{"", false, "[325]"},
                                  {"abcdefghi", false, "[326]8"},
                                  {"一二三四五六七八九", false, "[326]8"},
                                  {"abcdefgh", true, "[327]"},
                                  {"一二三四五六七八", true, "[327]"},
                                  {"<color=red>x", false, "[326]8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        log->clear();
        const std::string before = deck->Name;
        scene->OnClickChangeName();
        auto dialog = ChangeCardGroupNameCtrl::Show();
        ASSERT_TRUE(dialog);
        dialog->InputText->set_text(c.typed);
        dialog->OnClickChangeBtn();
        EXPECT_TRUE(Toasted(c.toast)) << Logs();
        EXPECT_EQ(deck->Name, c.accepted ? c.typed : before);
        if (!c.accepted && !c.typed.empty()) {
            EXPECT_EQ(dialog->InputText->text(), "") << "the input is cleared";
        }
        if (!c.accepted) dialog->OnClickDarkPlaceOrIgnore();
        advance(1);
    }
    EXPECT_FALSE(scene->CurrentGroup_Name->rich_text) << "a typed tag stays literal";
}

}  // namespace
}  // namespace card_testing
