// The long-lived dialog set: made hidden once per login in member order,
// disposed in the same order, and absent from the frame after.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/FlowDialogs.h"
#include "flow/MultiOptionsDialog.h"
#include "modes/CollectionDialogs.h"
#include "modes/ModeDialogs.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "services/social/chat/ChatDialog.h"
#include "services/missions/MissionDialog.h"
#include "tests/ui/dialog_fixture.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/effects/CloudAnimDialog.h"
#include "ui/effects/FlyEffectController.h"

namespace {

using Members = std::vector<std::shared_ptr<UIDialog>>;

// The members in the set's order.
Members members() {
    // Each call asks the accessors afresh, so the result is the current set. A test that needs an
    // earlier set has to keep its own copy of the vector. The order here is the one creation and
    // disposal are checked against.
    return {Dialogs::AdventureMaskDialog(),  Dialogs::AdventureResBuildingDialog(), Dialogs::MissionDialog(),
            Dialogs::FlyEffectController(),  Dialogs::MainCityFooterDialog(),       Dialogs::DomainDispatchDialog(),
            Dialogs::DomainPopupDialog(),    Dialogs::CloudAnimDialog(),            Dialogs::TilemapDialog(),
            Dialogs::SubmitResourceDialog(), Dialogs::MultiOptionsDialog(),         Dialogs::ChatDialog(),
            Dialogs::PlotAnimDialog(),       Dialogs::MuseumDialog(),               Dialogs::DomainUpstarDialog(),
            Dialogs::DomainResourceDialog(), Dialogs::DomainDetailsDialog(),        Dialogs::CarnetDialog()};
}

class LongLivedDialogsTest : public testing_support::DialogTest {};

TEST_F(LongLivedDialogsTest, InitMakesEighteenHiddenDialogsInMemberOrder) {
    Dialogs::Init();
    Members set = members();
    ASSERT_EQ(set.size(), 18u);
    // The class names follow the member order, but a member's name need not match its class:
    // AdventureMaskDialog holds an OpeningAnimDialog.
    const char* classes[] = {"OpeningAnimDialog",    "AdventureResBuildingDialog", "MissionDialog",
                             "FlyEffectController",  "MainCityFooterDialog",       "DomainDispatchDialog",
                             "DomainPopupDialog",    "CloudAnimDialog",            "TilemapDialog",
                             "SubmitResourceDialog", "MultiOptionsDialog",         "ChatDialog",
                             "PlotAnimDialog",       "MuseumDialog",               "DomainUpstarDialog",
                             "DomainResourceDialog", "DomainDetailsDialog",        "CarnetDialog"};
    // Starting from -1 lets sibling index 0 pass. The check asks for rising indices rather than
    // consecutive ones, since another object may stand between two dialogs, as the details panel's
    // resource list does.
    int previous = -1;
    for (size_t i = 0; i < set.size(); ++i) {
        // Two separate conditions: the pointer is set, and the dialog behind it has not been
        // disposed.
        ASSERT_TRUE(set[i]) << i;
        EXPECT_FALSE(IsNone(set[i])) << i;
        EXPECT_EQ(set[i]->GetClass().full_name, classes[i]) << i;
        EXPECT_FALSE(set[i]->gameObject->active_self()) << classes[i] << " is made hidden";
        EXPECT_FALSE(set[i]->shown()) << classes[i];
        EXPECT_EQ(set[i]->gameObject->parent(), panel.get()) << classes[i];
        // Each is placed under the panel as it is made, after the ones before it.
        int at = set[i]->gameObject->transform().sibling_index();
        EXPECT_GT(at, previous) << classes[i];
        previous = at;
    }
    step();
    for (auto& d : members()) EXPECT_FALSE(IsNone(d)) << "the set survives frames";
}

TEST_F(LongLivedDialogsTest, ClearDisposesInMemberOrderAndTheMembersAreAbsentFromTheNextFrame) {
    Dialogs::Init();
    Members set = members();
    std::vector<size_t> disposed;
    // The index is captured by value and the result vector by reference, so the vector has to
    // outlive the step in which the dialogs are disposed.
    for (size_t i = 0; i < set.size(); ++i) set[i]->onDispose.AddListener([&disposed, i] { disposed.push_back(i); });

    Dialogs::Clear();
    // Clear only requests the disposal. Code that runs later in the same frame still finds usable
    // dialogs, and the listeners fire during the step that follows.
    for (auto& d : members()) EXPECT_FALSE(IsNone(d)) << "disposal is at the end of the frame";
    step();
    std::vector<size_t> order;
    for (size_t i = 0; i < set.size(); ++i) order.push_back(i);
    EXPECT_EQ(disposed, order);
    Members after = members();
    for (size_t i = 0; i < after.size(); ++i) {
        // Clear leaves the members pointing at the old dialogs, so a test against null does not
        // show that they are gone. IsNone does.
        EXPECT_EQ(after[i], set[i]) << "the members still refer to the disposed dialogs";
        EXPECT_TRUE(IsNone(after[i])) << i;
    }

    // The next login makes a fresh set.
    Dialogs::Init();
    Members fresh = members();
    for (size_t i = 0; i < fresh.size(); ++i) {
        // The old set is still held here, so a new dialog cannot share an address with one of them
        // and the comparison is meaningful.
        EXPECT_NE(fresh[i], set[i]) << i;
        EXPECT_FALSE(IsNone(fresh[i])) << i;
    }
}

TEST_F(LongLivedDialogsTest, ASecondInitWithoutClearLeavesTheFirstSetAliveButUnreachable) {
    Dialogs::Init();
    Members first = members();
    Dialogs::Init();
    Members second = members();
    // Init does not look for an existing set: it makes new dialogs and points the members at them,
    // so the first set can be reached just through the copy kept here.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], second[i]) << i;
    // Each set: its 18 dialogs and the details panel's own resource list.
    EXPECT_EQ(panel->transform().child_count(), 38);

    // Clear goes through the members, which now refer to the second set. To have a set disposed,
    // Clear has to be called before the next Init.
    Dialogs::Clear();
    step();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_FALSE(IsNone(first[i])) << "only the reachable set is disposed: " << i;
        EXPECT_TRUE(IsNone(second[i])) << i;
    }
}

TEST_F(LongLivedDialogsTest, ClearBeforeAnyInitDoesNothing) {
    Dialogs::Clear();
    step();
    // Before any Init the members are null rather than disposed, and Clear passes over them
    // without raising an error.
    for (auto& d : members()) EXPECT_FALSE(d);
}

}  // namespace
