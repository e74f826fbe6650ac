// The guard game's hero choice dialog: its candidates by rarity, dynasty and
// army type with the hole's hero first and the guarding heroes marked, the
// choice of a card, and the confirm that hands at most one choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/widgets/CardStandardCardCtrl.h"
#include "engine/ui/event_system.h"
#include "framework/HotGameObjectExt.h"
#include "modes/collection/miracle/MiracleGuardPanels.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/miracle_templates.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertBox.h"
#include "ui/bindings/generated/MiracleBuilding.h"

namespace {

// Opens the hero choice dialog over a small set of owned cards and follows a choice from the
// candidate list to the callback. SetUp builds the record and its hole table first, because the
// dialog reads from them which heroes already guard a hole. Each confirmed choice lands in one
// shared list, so a test can count what was handed over, across several dialogs. The language
// lookup and the guidance flag outlive a test and are reset in the teardown.
class GuardDialogTest : public miracle_testing::MiracleTest {
protected:
    void SetUp() override {
        MiracleTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return key == "892" ? "pick {0}" : "T" + key; });
        const auto store = device_root / "Resources";
        // The UI root, the templates and the item skeleton must be in place before a test calls
        // Show, which builds the dialog and its card items from them.
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteAwardTemplates(store);
        testing_support::miracle_templates::WriteMiracleTemplates(store);
        miracle_testing::WriteSkeletons(store, {UIWrapper::UIWrapper_MiracleBuildingGuardCardItem::PATH});
        p3 = Own("p3", 5003);
        p4 = Own("p4", 5004);
        Own("p5", 5005);  // rarity 1
        Own("p6", 5006);  // dynasty 2
        Own("p1", 5001);  // dynasty 0
        // Hole 0 is guarded by 5003, hole 1 open.
        module->Init(miracle_testing::GuardMap(1, {5003, 0, -1, -1, -1, -1}));
        data = module->GetData("1");
        // The builder is a temporary; the table it fills belongs to the record, so it stays after
        // this line.
        MiracleGuardHoles().Build(*data, "192");
        step();
        // Warnings and errors from the loading above must not satisfy the log checks of the tests.
        log->clear();
    }
    void TearDown() override {
        GuidanceSystemManager::Instance().isUnlockGuidance = false;
        HotBehaviour::SetLanguageLookup({});
        MiracleTest::TearDown();
    }

    std::shared_ptr<MiracleBuildingGuardDialogCtrl> Open(const std::string& army,
                                                         std::shared_ptr<CardHeroModel> model) {
        // The requirement's third field is the rarity, 2, and the fourth the army type under test.
        // With "0" for the army type, only p3 and p4 of the five owned cards pass.
        auto dialog = MiracleBuildingGuardDialogCtrl::Show("1,1;5,1,10;2;" + army, std::move(model), data,
                                                           [this](const MiracleGuardChoice& c) { choices.push_back(c); });
        step();
        return dialog;
    }
    // Keeps the order of the item list, so a test sees the place of each candidate as well as who
    // is offered.
    static std::vector<std::string> Pcids(const MiracleBuildingGuardDialogCtrl& dialog) {
        std::vector<std::string> out;
        for (const auto& item : dialog.GuardCardItemCtrlList) out.push_back(item->hero->pcid);
        return out;
    }
    static bool Active(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    static bool Checked(const MiracleBuildingGuardDialogCtrl& dialog, size_t k) {
        return Active(dialog.GuardCardItemCtrlList.at(k)->wrapper->GO_check);
    }
    // The test's shared pointer keeps the dialog object alive after its scene object is destroyed,
    // so closing is read from the scene object, not from the pointer.
    static bool Gone(const std::shared_ptr<MiracleBuildingGuardDialogCtrl>& dialog) {
        return !dialog->gameObject || IsNone(dialog);
    }

    testing_support::UiRootScene ui;
    std::shared_ptr<CardHeroModel> p3, p4;
    std::shared_ptr<MirBuildingGuardPlayerData> data;
    std::vector<MiracleGuardChoice> choices;
};

TEST_F(GuardDialogTest, TheCandidatesFollowRarityDynastyAndArmyTypeWithTheHolesHeroFirst) {
    auto dialog = Open("0", p4);
    ASSERT_TRUE(dialog);
    // Without a hole's hero the order is p3, p4, as the filtered case below shows. With p4 given,
    // it moves to index 0 and is selected at once.
    EXPECT_EQ(Pcids(*dialog), (std::vector<std::string>{"p4", "p3"})) << "the hole's hero swapped to the front";
    EXPECT_EQ(dialog->selectIndex, 0);
    EXPECT_TRUE(Checked(*dialog, 0));
    EXPECT_FALSE(Checked(*dialog, 1));
    EXPECT_EQ(dialog->TipText->text, "pick hero5004");
    EXPECT_FALSE(Active(dialog->GuardCardItemCtrlList[0]->wrapper->GO_buildImg));
    EXPECT_TRUE(Active(dialog->GuardCardItemCtrlList[1]->wrapper->GO_buildImg)) << "5003 guards hole 0";
    EXPECT_EQ(dialog->GuardCardItemCtrlList[1]->gameObject->name(), "MiracleBuildingGuardCardItem1");
    // The container holds exactly the two items, so nothing from the template itself stays among
    // the candidates.
    EXPECT_EQ(dialog->CardSelectContainerGo->transform().child_count(), 2);
    auto face = dialog->GuardCardItemCtrlList[0]->wrapper->card.lock();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->Pcid(), "p4");
    EXPECT_EQ(face->CardName(), "hero5004");
    EXPECT_EQ(dialog->RarityImg->sprite->name(), "rarity_icon_2");
    EXPECT_FALSE(dialog->PawnImg->sprite) << "army type 0 leaves the pawn icon";

    struct Case {
        const char* army;
        std::vector<std::string> pcids;
    };
    // Army type 2 keeps both cards and 3 keeps none. Both open without a hole's hero, so nothing
    // is selected and selectIndex is -1, even where candidates exist.
    for (const Case& c : {Case{"2", {"p3", "p4"}}, Case{"3", {}}}) {
        SCOPED_TRACE(c.army);
        auto filtered = Open(c.army, nullptr);
        EXPECT_EQ(Pcids(*filtered), c.pcids);
        EXPECT_EQ(filtered->selectIndex, -1);
        EXPECT_EQ(filtered->PawnImg->sprite->name(), std::string("icon_army_type_") + c.army);
    }

    // A requirement text short of its fields offers nobody, with a warning.
    log->clear();
    // The text ends after the rarity, without an army type. p4 is passed but is not offered
    // either, so a bad requirement cannot select the hole's own hero.
    auto shortText = MiracleBuildingGuardDialogCtrl::Show("1,1;5,1,10;2", p4, data, {});
    step();
    EXPECT_TRUE(shortText->GuardCardItemCtrlList.empty());
    EXPECT_EQ(shortText->selectIndex, -1);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "lacks a field"));
}

TEST_F(GuardDialogTest, ChoosingACardMovesTheCheckAndTheTipAndRebuildsTheModel) {
    auto dialog = Open("0", p4);
    // A child is planted under the anchor to stand for the model shown before; its reference turns
    // false once the object is destroyed.
    eng::Ref<eng::SceneObject> old = eng::SceneObject::create("old", &dialog->HeroModelAnchor->transform());
    log->clear();
    // Goes through the item's own click, while the confirm tests call ChooseCard on the dialog
    // directly.
    dialog->GuardCardItemCtrlList[1]->ClickCard();
    step();
    EXPECT_FALSE(old) << "the anchor's old children go";
    // The test world has no unit models.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR! model==null!"));
    // A model that cannot be loaded leaves heroModelObj empty but does not stop the choice: check,
    // index, model and tip all move to p3.
    EXPECT_FALSE(dialog->heroModelObj);
    EXPECT_FALSE(Checked(*dialog, 0));
    EXPECT_TRUE(Checked(*dialog, 1));
    EXPECT_EQ(dialog->selectIndex, 1);
    EXPECT_EQ(dialog->selectModel, p3);
    EXPECT_EQ(dialog->TipText->text, "pick hero5003");
}

TEST_F(GuardDialogTest, ConfirmHandsAtMostOneChoice) {
    // Nobody chosen: a toast, the dialog stays.
    auto none = Open("3", nullptr);
    // Army type 3 offers nobody, so there is no selection to confirm.
    none->OnClickComfirm();
    EXPECT_TRUE(Toasted("T893"));
    step();
    EXPECT_FALSE(Gone(none));

    // The hole's own hero: nothing happens.
    auto same = Open("0", p4);
    // p4 is selected since the dialog opened, but it is already the hero of this hole, so a
    // confirm would change nothing and the dialog stays open. It is used again further down.
    same->OnClickComfirm();
    step();
    EXPECT_TRUE(choices.empty());
    EXPECT_FALSE(Gone(same));

    // A hero that guards no hole goes at once.
    auto free = Open("0", nullptr);
    // Makes sure that index 1 is p4, the hero that guards nothing, before it is chosen.
    ASSERT_EQ(Pcids(*free), (std::vector<std::string>{"p3", "p4"}));
    free->ChooseCard(1);
    free->OnClickComfirm();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].model, p4);
    // -1 tells the receiver that no other hole has to be emptied.
    EXPECT_EQ(choices[0].removeIndex, -1);
    step();
    EXPECT_TRUE(Gone(free));

    // A hero guarding another hole asks first; its OK hands the choice once.
    choices.clear();
    // In this dialog p4 was moved to the front, so index 1 is p3, which guards hole 0.
    same->ChooseCard(1);
    same->OnClickComfirm();
    // Nothing may be handed over before the player agrees; the choice waits for the box's OK.
    EXPECT_TRUE(choices.empty());
    AlertBox* box = AlertBox::GetInstance();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->labelContent->text, "T894");
    eng::PointerEventData click;
    // The click is sent through the event system to the button's object, so the button's own
    // wiring is tested too.
    eng::ui::execute(box->BtnOk->owner(), eng::EventTriggerType::PointerClick, click);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].model, p3);
    // The hole p3 leaves, index 0, goes along with the choice, as the placement command needs it
    // for removeIndex.
    EXPECT_EQ(choices[0].removeIndex, 0);
    step();
    EXPECT_TRUE(Gone(same));
    // The closed dialog can still be called through the test's pointer; a second confirm must not
    // add another choice.
    same->OnClickComfirm();
    EXPECT_EQ(choices.size(), 1u);
}

TEST_F(GuardDialogTest, UnderTheUnlockGuidanceAConfirmOpensTheMaskForThePlacement) {
    GuidanceSystemManager::Instance().isUnlockGuidance = true;
    auto dialog = Open("0", nullptr);
    dialog->ChooseCard(1);
    dialog->OnClickComfirm();
    ASSERT_EQ(choices.size(), 1u);
    // The mask is opened by the confirm and fetched afterwards by whoever sends the placement.
    // Taking it also clears it, so the second call gives an empty id and one mask cannot be handed
    // to two placements.
    const std::string mask = MiracleBuildingGuardDialogCtrl::TakeGuidanceMask();
    EXPECT_TRUE(LoadingOpen(mask));
    EXPECT_EQ(MiracleBuildingGuardDialogCtrl::TakeGuidanceMask(), "");
    // No placement reply follows in this test, so the mask has to be closed by hand.
    AlertManager::HideLoading(mask);
}

}  // namespace
