// The hero dispatch dialog against a local game server: the list's order, the
// picks and their toasts, the two positional slots (slot 1 from star 5), the
// flight of a pick, emptying a slot, and saving the slot list.
#include "modes/ModeDialogs.h"
#include "modes/domain/DomainDispatchDialog.h"
#include "tests/modes/domain/domain_fixture.h"
#include "tests/support/domain_templates.h"
#include "ui/Dialogs.h"
#include "ui/bindings/features/Domain.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/UIButton.h"

namespace {

using namespace domain_testing;

// Drives the dispatch dialog through its own widgets and compares the slot array, the list order,
// the toasts and the requests sent. Session puts the domain records in place first, Open then
// shows the dialog for one domain type, and Pick clicks a hero's card as a player would. The
// fixture adds pcC and pcD to the heroes pcA and pcB, so that bonus and card id can both decide
// the order. A test that opens the dialog twice has to Close it in between.
class DispatchDialogTest : public DomainModuleTest {
protected:
    void SetUp() override {
        DomainModuleTest::SetUp();
        testing_support::domain_templates::WriteDispatchDialog(store);
        // pcC: hero 1002 at star 2 (0.07); pcD: hero 1001 at star 0 (0.05).
        eng::Json c = hero_db::Record("pcC", 1, 2);
        // The card id is replaced before Shared wraps the record, so the model is built for hero
        // 1002 from the start.
        c["card_id"] = 1002;
        cards->AddCard(std::make_shared<CardHeroModel>(hero_db::Shared(c), std::nullopt));
        cards->AddCard(std::make_shared<CardHeroModel>(hero_db::Shared(hero_db::Record("pcD", 1, 0)), std::nullopt));
        // The placeholders make a toast's arguments readable: key 461 with d1-1 and a name gives
        // "L461(d1-1,name)", so one comparison proves both the key and its arguments.
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            if (key == "460" || key == "463") return "L" + key + "({0})";
            if (key == "461") return "L461({0},{1})";
            return "L" + key;
        });
    }
    std::shared_ptr<DomainDispatchDialog> Open(int type) {
        auto d = Dialogs::DomainDispatchDialog();
        eng::rt::Args args{type};
        UIUtils::ShowBlur(d, &args);
        // A frame of zero length lets the dialog run once without any time passing.
        frame(0.0f);
        return d;
    }
    static std::vector<std::string> Order(const DomainDispatchDialog& d) {
        std::vector<std::string> out;
        for (const auto& m : d.models) out.push_back(m->pcid);
        return out;
    }
    // Yields null when the list item is of another type, which Pick asserts before using it.
    static UIWrapper::UIWrapper_DomainHeroItem* Item(const DomainDispatchDialog& d, int index) {
        return dynamic_cast<UIWrapper::UIWrapper_DomainHeroItem*>(d.wrapper->heroes->GetItemByIndex(index));
    }
    // The index serves for models and list items alike, so the helpers rely on item i showing
    // models[i]. An unknown id gives -1.
    static int IndexOf(const DomainDispatchDialog& d, const std::string& pcid) {
        for (size_t i = 0; i < d.models.size(); ++i)
            if (d.models[i]->pcid == pcid) return static_cast<int>(i);
        return -1;
    }
    // A click on the hero's small card in the list.
    void Pick(DomainDispatchDialog& d, const std::string& pcid) {
        // A failed ASSERT leaves only this helper and not the calling test, whose later checks
        // still run.
        const int index = IndexOf(d, pcid);
        ASSERT_GE(index, 0) << pcid;
        auto* item = Item(d, index);
        ASSERT_TRUE(item);
        item->CardSmallCard.lock()->OnClick();
    }
    static bool On(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    static bool SlotShowsHero(const DomainDispatchDialog& d, int slot) { return On(d.selectedItems[slot]->GO_hero); }
    static bool SlotLocked(const DomainDispatchDialog& d, int slot) { return On(d.selectedItems[slot]->GO_lock); }
    std::string Name(const std::string& pcid) const { return cards->GetCardByPcid(pcid)->name(); }
    void Close(DomainDispatchDialog& d) {
        d.Hide();
        // The hide gets 0.7 s of stepped time, so that it has run out before the dialog is opened
        // again.
        advance(0.7, 0.05f);
    }
};

// pcA and pcC tie at 0.07 and the smaller card id puts pcA first; pcD follows with 0.05. pcB comes
// last because it works in domain 2.
TEST_F(DispatchDialogTest, TheListPutsFreeHeroesFirstThenTheLargerBonusThenTheSmallerCardId) {
    Session(eng::Json::array({Record(1, 1, ""), Record(2, 1, "pcB")}));
    auto d = Open(1);
    ASSERT_TRUE(d && d->wrapper);
    EXPECT_EQ(Order(*d), (std::vector<std::string>{"pcA", "pcC", "pcD", "pcB"}));
    ASSERT_EQ(d->wrapper->heroes->Count(), 4);
    EXPECT_EQ(Item(*d, 0)->Text_rate->text, "L463(0.07)");
    EXPECT_EQ(Item(*d, 2)->Text_rate->text, "L463(0.05)");
    // The selected mark covers more than this dialog's picks: a hero held by another domain
    // carries it too.
    EXPECT_FALSE(On(Item(*d, 0)->GO_selected));
    EXPECT_TRUE(On(Item(*d, 3)->GO_selected)) << "working elsewhere";
    Close(*d);
}

TEST_F(DispatchDialogTest, PicksFillTheFirstFreeOpenSlotAndRefuseWithTheirToasts) {
    Session(eng::Json::array({Record(1, 1, "pcA", "", 4), Record(2, 1, "pcB")}));
    auto d = Open(1);
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pcA", ""}));
    EXPECT_TRUE(SlotShowsHero(*d, 0));
    EXPECT_TRUE(SlotLocked(*d, 1)) << "star 4";
    // pcA holds slot 0 and slot 1 is locked at star 4, so even a free hero is turned away.
    Pick(*d, "pcC");
    EXPECT_TRUE(Toasted("L462")) << "no free slot below star 5";
    // There is no free slot for pcA either, yet its toast is 461 with the domain's name: where the
    // hero already works is reported ahead of the full slots.
    Pick(*d, "pcA");
    EXPECT_TRUE(Toasted("L461(d1-1," + Name("pcA") + ")")) << "saved in this domain";
    Pick(*d, "pcB");
    EXPECT_TRUE(Toasted("L461(d2-1," + Name("pcB") + ")")) << "working in domain 2";
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pcA", ""}));
    Close(*d);

    // Star 5: the second slot takes the pick, which flies into it.
    Session(eng::Json::array({Record(1, 1, "pcA", "", 5)}));
    // The new session no longer has pcB in domain 2, which is why pcB leads the order below.
    d = Open(1);
    EXPECT_FALSE(SlotLocked(*d, 1));
    Pick(*d, "pcC");
    // The slot array changes with the click, while the slot's picture waits for the flight, so the
    // two disagree for a short time.
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pcA", "pcC"}));
    EXPECT_FALSE(SlotShowsHero(*d, 1)) << "the card is still flying";
    EXPECT_TRUE(On(Item(*d, IndexOf(*d, "pcC"))->GO_selected));
    EXPECT_EQ(Order(*d), (std::vector<std::string>{"pcB", "pcC", "pcD", "pcA"})) << "not re-sorted after a pick";
    advance(0.5, 0.05f);
    EXPECT_TRUE(SlotShowsHero(*d, 1)) << "drawn when the flight arrives";
    log->clear();
    // pcC is in the slot array but not in the saved record, so the toast is 460 with the name
    // alone; a saved hero gets 461 with its domain.
    Pick(*d, "pcC");
    EXPECT_TRUE(Toasted("L460(" + Name("pcC") + ")")) << "picked here and not saved";
    Close(*d);
}

TEST_F(DispatchDialogTest, ASavedListIsPositionalAndAnEmptiedSlotFreesItsHeroAtOnce) {
    // The saved text splits at the semicolon, and the place in it is the slot: ";pcB" leaves slot
    // 0 empty and puts pcB in slot 1.
    Session(eng::Json::array({Record(1, 1, ";pcB", "", 5)}));
    auto d = Open(1);
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"", "pcB"}));
    EXPECT_FALSE(SlotShowsHero(*d, 0));
    EXPECT_TRUE(SlotShowsHero(*d, 1));
    Pick(*d, "pcA");
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pcA", "pcB"})) << "the next pick fills slot 0";

    // Emptying the slot frees pcB although the server's record still holds it. The sort that
    // follows also moves pcA, picked a moment ago, to the end.
    d->selectedItems[1]->deselectBtn.lock()->onClick().invoke();
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pcA", ""}));
    EXPECT_FALSE(SlotShowsHero(*d, 1));
    EXPECT_EQ(Order(*d), (std::vector<std::string>{"pcB", "pcC", "pcD", "pcA"})) << "re-sorted: pcB is free again";
    Pick(*d, "pcB");
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pcA", "pcB"}));
    Close(*d);
}

TEST_F(DispatchDialogTest, SavingSendsTheSlotsJoinedAndAnErrorKeepsTheChoice) {
    Session(eng::Json::array({Record(1, 1, "pcA;pcGone", "", 5)}));
    auto d = Open(1);
    EXPECT_TRUE(SlotShowsHero(*d, 0));
    // The slot array keeps the unknown id while the slot draws nothing, so a save does not
    // silently drop what the server holds.
    EXPECT_FALSE(SlotShowsHero(*d, 1)) << "a card no longer owned draws an empty slot";
    EXPECT_EQ(d->selects[1], "pcGone");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "pcGone is no owned card"));

    // Answers the next dispatch request alone; the text is the server's error, which turns up as
    // the toast below.
    peer.reply_once(domain_commands::kDispatch, Rule(Rule::Kind::Now, "人数已满"));
    d->wrapper->Btn_sure.lock()->onClick().invoke();
    Settle();
    EXPECT_EQ(SentOf(domain_commands::kDispatch).back()["data"], (eng::Json{{"type", 1}, {"heroes", "pcA;pcGone"}}))
        << "what the server holds is sent back";
    EXPECT_TRUE(Toasted("人数已满"));
    EXPECT_TRUE(d->shown()) << "the dialog stays with the choice";
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pcA", "pcGone"}));

    // The first slot is emptied by its button; the second draws no hero, so its id is cleared
    // directly.
    d->selectedItems[0]->deselectBtn.lock()->onClick().invoke();
    d->selects[1].clear();
    peer.reply_once(domain_commands::kDispatch, Rule(Rule::Kind::Now, "", eng::Json{{"domain", Record(1, 1, ";")}}));
    d->Save();
    Settle();
    // Two empty slots still join to ";", since the separator is kept. The returned record holds
    // the same text and counts as idle.
    EXPECT_EQ(SentOf(domain_commands::kDispatch).back()["data"], (eng::Json{{"type", 1}, {"heroes", ";"}}));
    EXPECT_EQ(domains->CheckDomain(1), DomainState::Idle);
    advance(0.7, 0.05f);
    EXPECT_FALSE(d->shown()) << "hidden once the server took the list";
}

}  // namespace
