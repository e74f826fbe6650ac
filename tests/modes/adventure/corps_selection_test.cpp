// The corps selection: the preset decks listed with their card counts, one
// record handed back per dialog by an item's click, none by the close.
#include <memory>
#include <string>
#include <vector>

#include "modes/adventure/AdvPlayerCorpsSelectDialog.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/adv_battle_templates.h"

namespace {

using namespace battle_setup_testing;

// Checks the corps selection dialog against the preset decks held by CardGroupManager. SetUp gives
// decks 1 and 2 known names and cards, Open shows the dialog on the default panel, and Items
// collects the row controls under its container. The callback passed by Open appends to chosen, so
// each test reads there what was handed back, and how often. Deck changes have to come before
// Open, since the tests compare the dialog's records with the decks as they stood then.
class CorpsSelectionTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        testing_support::adv_battle_templates::WriteTemplates(store());
        CardGroupManager::inst().GetByNum(1)->Name = "先锋";
        CardGroupManager::inst().GetByNum(2)->Name = "后军";
        // The blank middle id makes three slots but two cards, so a count taken from the vector's
        // size would differ from the expected 2.
        CardGroupManager::inst().GetByNum(2)->Pcids = {"c3", "", "c4"};
    }
    std::shared_ptr<AdvPlayerCorpsSelectDialogCtrl> Open() {
        return AdvPlayerCorpsSelectDialogCtrl::Show(&UIRootCtrl::DefaultPanel()->owner(),
                                                    [this](std::shared_ptr<AdvSelectedCorpsData> d) {
                                                        // A null record is kept as "none", which keeps a
                                                        // callback without data apart from no callback at
                                                        // all.
                                                        chosen.push_back(d ? d->CorpsName : "none");
                                                    });
    }
    static std::vector<std::shared_ptr<AdvSelectedPlayerCorpsItemCtrl>> Items(AdvPlayerCorpsSelectDialogCtrl& d) {
        return HotGameObjectExt::GetHotComponentsInChildren<AdvSelectedPlayerCorpsItemCtrl>(*d.Container);
    }
    std::vector<std::string> chosen;
};

TEST_F(CorpsSelectionTest, ListsEveryPresetDeckWithItsCards) {
    // Brings the preset groups to three; the tests that skip this step work with the two decks
    // from SetUp.
    AddDeck(3, {});
    auto d = Open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->transform->parent(), UIRootCtrl::DefaultPanel());
    EXPECT_EQ(d->transform->sibling_index(), UIRootCtrl::DefaultPanel()->child_count() - 1) << "the last child";
    std::vector<std::string> listed;
    for (const auto& r : d->Records())
        listed.push_back(std::to_string(r->CorpsGroupNum) + ":" + r->CorpsName + ":" +
                         std::to_string(r->CorpsHeroCount));
    std::vector<std::string> expected;
    for (const auto& g : CardGroupManager::inst().GetPresetGroups()) {
        int n = 0;
        // Adding the bool counts the filled slots: "c3", "", "c4" gives 1 + 0 + 1 = 2.
        for (const auto& p : g->Pcids) n += !p.empty();
        expected.push_back(std::to_string(g->Num) + ":" + g->Name + ":" + std::to_string(n));
    }
    EXPECT_EQ(listed, expected);
    // Without a fixed size, two empty lists would also compare equal.
    EXPECT_EQ(expected.size(), 3u);
    const auto items = Items(*d);
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
        // The row must hold the dialog's own record at the same index, not merely one with equal
        // text.
        EXPECT_EQ(items[i]->curData, d->Records()[i]);
        EXPECT_EQ(items[i]->ShowContent->text, d->Records()[i]->CorpsName);
    }
}

TEST_F(CorpsSelectionTest, AClickHandsBackItsRecordOnceAndCloses) {
    auto d = Open();
    ASSERT_TRUE(d);
    auto items = Items(*d);
    ASSERT_EQ(items.size(), 2u);
    // This reference turns null once the object is destroyed, which is how the test sees the
    // dialog close after the click.
    eng::Ref<eng::SceneObject> go = d->gameObject;
    const std::string name = items[1]->curData->CorpsName;
    items[1]->gameObject->get<eng::Button>()->press();
    // The second press comes before any frame is pumped, so the dialog may still exist; it must
    // not add a second name to chosen.
    items[0]->gameObject->get<eng::Button>()->press();
    EXPECT_EQ(chosen, std::vector<std::string>{name});
    ASSERT_TRUE(pump_until([&] { return !go; }));
}

TEST_F(CorpsSelectionTest, CloseAndEmptyItemsNeverCallBack) {
    auto d = Open();
    ASSERT_TRUE(d);
    auto items = Items(*d);
    items[0]->curData = nullptr;
    items[0]->OnClickItem();
    EXPECT_TRUE(chosen.empty()) << "an item without a record does nothing";
    // The dialog must survive a click on a row without a record, or the close below would have
    // nothing to act on.
    ASSERT_TRUE(d->gameObject);
    eng::Ref<eng::SceneObject> go = d->gameObject;
    d->OnClickClose();
    ASSERT_TRUE(pump_until([&] { return !go; }));
    EXPECT_TRUE(chosen.empty());
}

TEST_F(CorpsSelectionTest, NoPresetDecksGiveAnEmptyList) {
    // Starting the manager again with two empty objects replaces the decks from SetUp, so the
    // dialog has to open with no records and no rows.
    CardGroupManager::inst().Startup({{"dicCardGroups", eng::Json::object()}, {"dicCorpList", eng::Json::object()}});
    auto d = Open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Records().empty());
    EXPECT_TRUE(Items(*d).empty());
    d->OnClickClose();
    EXPECT_TRUE(chosen.empty());
}

}  // namespace
