// The post hub against the real game server: its six entries' names, badges,
// locks and jumps, and the miracle building's construction check.
#include <gtest/gtest.h>

#include "app/UIDriver.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/ModeViews.h"
#include "net/RpcClient.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/modes/main_city_fixture.h"
#include "tests/support/unlock_rows.h"

namespace modes_testing {
namespace {

// Both tests script the peer's answer under this command and count its requests, so the text must
// match what the view sends.
constexpr const char* kFinishedCmd = "main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished";

class PostViewTest : public MainCityFixture {
protected:
    void SetUp() override {
        MainCityFixture::SetUp();
        // Only static ids 5 and 6 have unlock rows. The second table exists with an id column and
        // no rows.
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {unlock_rows::Table({unlock_rows::Row("5", "FunctionButton", "Arena"),
                                 unlock_rows::Row("6", "FunctionButton", "EndlessCave")}),
             testing_support::ConfigTable{"t_resourece_forward", {"id"}, {}}});
        // Texts by their ids, whatever an earlier test installed.
        HotBehaviour::SetLanguageLookup(nullptr);
        Modules::Add(BuildingModule::Command, std::make_shared<BuildingModule>());
    }
    // Forwarding finishes over several frames, hence the wait. ASSERT macros cannot be used in a
    // function that returns a value, so a failed entry may come back as null and each caller has
    // to check the pointer.
    std::shared_ptr<PostView> Enter() {
        UIRoot::Forward(PostView::Command, eng::Json{{"buildData", {{"buildingId", "13#1"}}}});
        EXPECT_TRUE(pump_until([] { return UIDriver::CurrentView() == PostView::Command && !UIRoot::loading(); }));
        return std::dynamic_pointer_cast<PostView>(UIRoot::current());
    }
    bool Logged(const std::string& text) const {
        for (const auto& e : log->entries())
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }
    // A button counts as grey when its image has a material set; which material it is does not
    // matter here.
    static bool Grey(const PostView::Entry& e) { return static_cast<bool>(e.button->owner().get<eng::Image>()->material.get()); }
};

TEST_F(PostViewTest, EntriesNameLockAndJump) {
    // Both configured functions start locked, matching the two locked rows among the cases below.
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(
        eng::Json::array({{{"static_id", "5"}, {"unlocked", false}}, {{"static_id", "6"}, {"unlocked", false}}}));
    // Set before entering, because opening the view sends the request. A finished building leaves
    // the miracle entry unlocked.
    peer.reply(kFinishedCmd, Rule(Rule::Kind::Now, "", eng::Json{{"isFinished", true}}));
    RedDotManager::nanman().flag(true);
    auto view = Enter();
    ASSERT_TRUE(view && view->wrapper);
    ASSERT_TRUE(view->enteredWith.holds<eng::Json>());
    EXPECT_EQ(view->enteredWith.get<eng::Json>()["buildData"]["buildingId"], "13#1");
    // The lock states are read only after the single request is answered and no mask or call is
    // left open.
    ASSERT_TRUE(pump_until([&] {
        return peer.requests_for(kFinishedCmd).size() == 1 && OpenMasks().empty() &&
               RpcClient::inst()->PendingCount() == 0;
    }));
    // Entered with "13#1", the view asks for "1", the part after the '#'.
    EXPECT_EQ(peer.requests_for(kFinishedCmd)[0]["data"], (eng::Json{{"buildingId", "1"}}));

    // The fields are the text id shown as the name, the id the press jumps to, whether the entry
    // is locked and grey, and whether it carries a badge at all.
    struct Case {
        int name;
        const char* jump;
        bool locked;
        bool dot;
    };
    // Compared by index, so the order has to be that of Entries().
    const std::vector<Case> cases = {{1024, "10", true, true},  {1025, "11", false, true}, {1026, "8", true, false},
                                     {1027, "12", false, true}, {1028, "1", false, true},  {1029, "9", false, true}};
    const auto entries = view->Entries();
    ASSERT_EQ(entries.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& e = entries[i];
        const Case& c = cases[i];
        EXPECT_EQ(e.name->text, std::to_string(c.name));
        EXPECT_EQ(e.lock->owner().active_self(), c.locked) << c.jump;
        EXPECT_EQ(Grey(e), c.locked) << c.jump;
        // Checks that the entry has a badge object, not that the badge is visible.
        EXPECT_EQ(static_cast<bool>(e.redPoint), c.dot) << c.jump;
        // Cleared before each press, so a match can only come from that press.
        log->clear();
        e.button->press();
        // The character after the number ends the id: "id:1的" is not found in a line for 10, 11 or
        // 12.
        EXPECT_TRUE(Logged("id:" + std::string(c.jump) + "的")) << c.jump;
        if (c.locked) {
            log->clear();
            e.lock->press();
            EXPECT_TRUE(Logged("id:" + std::string(c.jump) + "的")) << "the lock jumps the same way " << c.jump;
        }
    }
    // The four followed badges follow; the miracle building's does not.
    EXPECT_TRUE(view->wrapper->Image_NanManRedPoint->owner().active_self());
    RedDotManager::nanman().flag(false);
    EXPECT_FALSE(view->wrapper->Image_NanManRedPoint->owner().active_self());
    const bool miracle = view->wrapper->Image_MiracleBuildingRedPoint->owner().active_self();
    // Setting the flag to the opposite of what the badge shows makes any link visible: a hidden
    // badge would appear, a shown one would vanish.
    RedDotManager::huangLing().flag(!miracle);
    EXPECT_EQ(view->wrapper->Image_MiracleBuildingRedPoint->owner().active_self(), miracle);
}

// Two rounds reach the same lock: a held answer of "not finished", then an immediate error.
TEST_F(PostViewTest, TheMiracleBuildingStaysLockedUntilItsConstructionIsFinished) {
    for (const bool error : {false, true}) {
        if (error) peer.reply(kFinishedCmd, Rule(Rule::Kind::Now, "busy"));
        else peer.reply(kFinishedCmd, Rule(Rule::Kind::Later, "", eng::Json{{"isFinished", false}}));
        auto view = Enter();
        ASSERT_TRUE(view && view->wrapper);
        // Index 3 is the entry that jumps to "12" in the case table above.
        const auto miracle = view->Entries()[3];
        if (!error) {
            EXPECT_FALSE(miracle.lock->owner().active_self()) << "hidden until the answer";
            ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kFinishedCmd).empty(); }));
            // The request has arrived but its answer is held, so two more frames must not show the
            // lock.
            step(2);
            EXPECT_FALSE(miracle.lock->owner().active_self());
            peer.release_later(1);
        }
        ASSERT_TRUE(pump_until([&] { return OpenMasks().empty() && miracle.lock->owner().active_self(); })) << error;
        EXPECT_TRUE(Grey(miracle));
        // Leaves the view so the next round enters it afresh; otherwise Enter's wait would be met
        // at once by the view still open.
        UIRoot::Forward(MainCityView::Command);
        ASSERT_TRUE(pump_until([] { return UIDriver::CurrentView() == MainCityView::Command && !UIRoot::loading(); }));
    }
}

}  // namespace
}  // namespace modes_testing
