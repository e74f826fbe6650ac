// The least form of the card-award display: an object under its parent, and
// the cards it was shown kept in order and noted.
#include <gtest/gtest.h>

#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "modes/DivinationAwardDisplayDialogCtrl.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/ui_root.h"

namespace {

// Opens the award display under the panel of a fresh UI root, shows it two cards, and reads the
// result back twice: from the display's own list, which keeps order, and from the call record,
// which counts calls and holds the last arguments.
class DivinationAwardDisplayTest : public testing_support::EngineTest {};

TEST_F(DivinationAwardDisplayTest, ItLivesUnderItsParentAndKeepsTheCardsItWasShown) {
    auto ui = testing_support::StartUiRoot(device_root / "Resources");
    auto display = DivinationAwardDisplayDialogCtrl::ShowCommon(&ui.panel->transform());
    ASSERT_TRUE(display && display->gameObject);
    EXPECT_EQ(display->gameObject->transform().parent(), &ui.panel->transform());
    EXPECT_EQ(HotGameObjectExt::GetHotComponent<DivinationAwardDisplayDialogCtrl>(*display->gameObject), display);
    // Both cards are null, so the state and the flag alone tell the two calls apart, and the
    // record below gives card_id as 0.
    display->ShowOneCard(nullptr, CardOwnedState::CARD_OWN_STATE_NO, true);
    display->ShowOneCard(nullptr, CardOwnedState::CARD_OWN_STATE_YES, false);
    ASSERT_EQ(display->Shown().size(), 2u);
    EXPECT_EQ(display->Shown()[0].state, CardOwnedState::CARD_OWN_STATE_NO);
    EXPECT_TRUE(display->Shown()[0].single);
    EXPECT_EQ(display->Shown()[1].state, CardOwnedState::CARD_OWN_STATE_YES);
    EXPECT_EQ(zr_calls::Count("DivinationAwardDisplayDialogCtrl.ShowOneCard"), 2);
    // Only the second call is visible here, so state 0 is how CARD_OWN_STATE_YES is recorded.
    EXPECT_EQ(zr_calls::LastArgs("DivinationAwardDisplayDialogCtrl.ShowOneCard"),
              (eng::Json{{"card_id", 0}, {"state", 0}, {"single", false}}));

    // A null parent yields an empty pointer and an error in the log, so callers have to test the
    // result.
    EXPECT_FALSE(DivinationAwardDisplayDialogCtrl::ShowCommon(nullptr));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "DivinationAwardDisplayDialogCtrl.ShowCommon without a parent"));
}

}  // namespace
