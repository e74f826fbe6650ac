// The pack record and the draw-button group of a pack: the free-draw rules
// with their countdowns and badge, the cost shown, the labels and the click
// mask, against the real game server's clock.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/CallRecord.h"
#include "player/ResCostItem.h"
#include "services/reddot/RedDotManager.h"
#include "tests/modes/collection/carddraw/carddraw_fixture.h"
#include "tests/support/server_clock.h"
#include "ui/alerts/ClickTips.h"

namespace carddraw_testing {
namespace {

// A fixed server time. Cases give their last draw relative to it, which makes the seconds left
// exact.
constexpr int64_t kNow = 1700000000;

class TurtleBtnTest : public CardDrawTest {
protected:
    static bool Shown(const eng::Ref<eng::Image>& image) { return image && image->owner().active_self(); }
    // The search also takes in inactive objects, so cost items under a hidden ground are still
    // found. The test of the half-filled pack counts on that.
    static std::vector<std::shared_ptr<ResCostItem>> Costs(const eng::Ref<eng::Image>& bg) {
        return HotGameObjectExt::GetHotComponentsInChildren<ResCostItem>(bg->owner(), true);
    }
    // rfind with position 0 matches only at the start of the command, so a command that merely
    // contains the text further on is left out.
    std::vector<std::string> DrawRequests() {
        std::vector<std::string> out;
        for (const auto& c : Commands())
            if (c.rfind("main.logic_chouka", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(TurtleBtnTest, ThePackRecordReadsTolerantlyAndRefreshesOnlyItsCountersFromACompleteReply) {
    // Numbers may arrive as text. Fields left out fall back to an empty name and a zero counter.
    auto pack = DivinationCardPackData::Parse({{"id", "2"}, {"position", "3"}, {"lastTenFreeChouKaTime", "77"}});
    EXPECT_EQ(pack->BagId(), "2");
    EXPECT_EQ(pack->Position(), 3);
    EXPECT_EQ(pack->Name(), "");
    EXPECT_EQ(pack->OnceFreeCountToday(), 0);
    EXPECT_EQ(pack->LastTenFreeChouKaTime(), 77);

    // Text and plain numbers are mixed on purpose, and position 9 comes along to show that a
    // refresh ignores it.
    pack->RefreshDynData({{"onceFreeCountToday", "1"}, {"tenFreeCountToday", 2}, {"lastOnceFreeChouKaTime", "300"},
                          {"lastTenFreeChouKaTime", 400}, {"position", 9}});
    EXPECT_EQ(pack->OnceFreeCountToday(), 1);
    EXPECT_EQ(pack->TenFreeCountToday(), 2);
    EXPECT_EQ(pack->LastOnceFreeChouKaTime(), 300);
    EXPECT_EQ(pack->LastTenFreeChouKaTime(), 400);
    EXPECT_EQ(pack->Position(), 3) << "only the four counters change";

    // The first reply lacks one counter, the second has one that is no number. The other values
    // are good and differ from the stored ones, so a refresh that wrote some counters before
    // finding the bad one would be caught.
    const struct {
        eng::Json reply;
        const char* named;
    } bad[] = {{{{"onceFreeCountToday", 5}, {"tenFreeCountToday", 5}, {"lastOnceFreeChouKaTime", 5}}, "lastTenFreeChouKaTime"},
               {{{"onceFreeCountToday", 5}, {"tenFreeCountToday", "x"}, {"lastOnceFreeChouKaTime", 5},
                 {"lastTenFreeChouKaTime", 5}},
                "tenFreeCountToday"}};
    for (const auto& c : bad) {
        // Emptied for each reply, so the error found must come from this one and name its own bad
        // field.
        log->clear();
        pack->RefreshDynData(c.reply);
        EXPECT_TRUE(Logged(eng::LogLevel::Error, c.named)) << c.named;
        EXPECT_EQ(pack->OnceFreeCountToday(), 1) << "the old counters stay whole";
        EXPECT_EQ(pack->LastTenFreeChouKaTime(), 400);
    }

    // The cost lists are read afresh on every read.
    auto costs = DivinationCardPackData::Parse({{"costResStr", "5,2,10,5,3,1;5,2,90"}});
    // The semicolon parts the single draw from the ten-draw, and each option is three numbers.
    // "5,2,10,5,3,1" therefore gives two options for one draw, and "5,2,90" gives one for ten with
    // a count of 90.
    ASSERT_TRUE(costs->OnceCostAwardList() && costs->TenTimeCostAwardList());
    EXPECT_EQ(costs->OnceCostAwardList()->size(), 2u);
    // Two reads give different pointers, so a change made to an item from one read does not show
    // in the next.
    EXPECT_NE(costs->OnceCostAwardList()->front(), costs->OnceCostAwardList()->front());
    EXPECT_EQ(costs->TenTimeCostAwardList()->at(0)->Count, 90);
    // Without a semicolon there is no ten-draw part, and its list is null rather than empty.
    EXPECT_FALSE(DivinationCardPackData::Parse({{"costResStr", "5,2,10"}})->TenTimeCostAwardList());
}

TEST_F(TurtleBtnTest, TheCardDrawBadgeHearsOfADrawWithTheCountersItHadBefore) {
    auto pack =
        DivinationCardPackData::Parse(Pack({{"id", "2"}, {"onceFreeCountToday", 1}, {"lastOnceFreeChouKaTime", 50}}));
    // The pack goes in before its counters are refreshed, with 50 still as its last free draw, and
    // the new time 900 travels beside it. The node thus receives both the old and the new time.
    RedDotManager::chouka().RefreshChoukaBag(*pack, 900);
    EXPECT_EQ(zr_calls::LastArgs("ChoukaNode.RefreshChoukaBag"),
              (eng::Json{{"bagId", "2"},
                         {"onceFreeCountToday", 1},
                         {"tenFreeCountToday", 0},
                         {"lastOnceFreeChouKaTime", 50},
                         {"lastTenFreeChouKaTime", 0},
                         {"newLastOnceFreeChouKaTime", 900}}));
}

TEST_F(TurtleBtnTest, FreeDrawsFollowTheirKindCountersAndTimes) {
    // One pack at one server time, with what the group must then show for the single draw and the
    // ten-draw.
    struct Case {
        const char* name;
        int64_t now;
        eng::Json pack;
        bool onceFree, tenFree;
        bool onceTimer, tenTimer;
        bool onceCountDownBg, tenCountDownBg;
        // Null leaves the label unchecked.
        const char* onceLabel;  // Text_OnceFreeCountDown, when checked
        const char* tenTips;    // Text_TenFreeTips, when checked
    };
    // Type and parameter each hold "single;ten". Kind 0 has no free draw. Kind 1 takes "times a
    // day,minutes between": "3,30" allows 3 draws, each 1800 s after the last. Kind 2 takes hours:
    // 24 adds 86400 s, so a draw at 1000 is free again at exactly 87400 and has one second left at
    // 87399. With 1 of 3 used, the label is "454" followed by "2/3".
    const std::vector<Case> cases = {
        {"interval over", 1000 + 86400,
         Pack({{"freeTypeStr", "2;0"}, {"freeParamStr", "24;0"}, {"lastOnceFreeChouKaTime", 1000}}), true, false, false,
         false, false, false, nullptr, nullptr},
        {"interval one second short", 1000 + 86399,
         Pack({{"freeTypeStr", "2;0"}, {"freeParamStr", "24;0"}, {"lastOnceFreeChouKaTime", 1000}}), false, false, true,
         false, true, false, "00:00:01456", nullptr},
        {"allowance used up", kNow, Pack({{"freeTypeStr", "1;0"}, {"freeParamStr", "3,30;0"}, {"onceFreeCountToday", 3}}),
         false, false, false, false, true, false, "455", nullptr},
        {"allowance left, cooldown over", kNow,
         Pack({{"freeTypeStr", "1;0"}, {"freeParamStr", "3,30;0"}, {"onceFreeCountToday", 1},
               {"lastOnceFreeChouKaTime", kNow - 1800}}),
         true, false, false, false, false, false, "4542/3", nullptr},
        {"ten allowance used up", kNow,
         Pack({{"freeTypeStr", "0;1"}, {"freeParamStr", "0;3,30"}, {"tenFreeCountToday", 3}}), false, false, false,
         false, false, false, nullptr, "4540/3"},
        {"ten allowance left", kNow,
         Pack({{"freeTypeStr", "0;1"}, {"freeParamStr", "0;3,30"}, {"tenFreeCountToday", 1},
               {"lastTenFreeChouKaTime", kNow - 60}}),
         false, false, false, true, false, true, nullptr, "4542/3"},
        {"no free draws", kNow, Pack(), false, false, false, false, false, false, nullptr, "452"},
        // A parameter past the 32-bit range of seconds: the end does not wrap into the past.
        {"hours past 2038", kNow,
         Pack({{"freeTypeStr", "2;2"}, {"freeParamStr", "600000;600000"}, {"lastOnceFreeChouKaTime", kNow},
               {"lastTenFreeChouKaTime", kNow}}),
         false, false, true, true, true, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The clock must be set before the group is built, since its free state and its countdowns
        // are worked out from the server time.
        ASSERT_TRUE(testing_support::set_server_clock(peer, c.now)) << c.name;
        auto group = Group(c.pack);
        ASSERT_TRUE(group) << c.name;
        EXPECT_EQ(group->IsOnceFree(), c.onceFree) << c.name;
        EXPECT_EQ(group->IsTenFree(), c.tenFree) << c.name;
        // A countdown runs only while there is an end to wait for. A used-up allowance is not free
        // either, but has no timer, because waiting out the cooldown would not help that day.
        EXPECT_EQ(group->CountDownTimer(DivinationType::Once) != nullptr, c.onceTimer) << c.name;
        EXPECT_EQ(group->CountDownTimer(DivinationType::Ten) != nullptr, c.tenTimer) << c.name;
        // The countdown ground is checked apart from the timer: the single draw shows it for a
        // used-up allowance too, with the label "455" and nothing counting.
        EXPECT_EQ(Shown(group->Image_OnceFreeCountDownBg), c.onceCountDownBg) << c.name;
        EXPECT_EQ(Shown(group->Image_TenFreeCountDownBg), c.tenCountDownBg) << c.name;
        EXPECT_EQ(Shown(group->Image_OnceFreeTipsBg), c.onceFree) << c.name;
        EXPECT_EQ(Shown(group->Image_TenFreeTipsBg), c.tenFree) << c.name;
        // The cost ground is the exact opposite of the free one, so a draw never shows both its
        // price and its free tip.
        EXPECT_EQ(Shown(group->Image_OnceCostBg), !c.onceFree) << c.name;
        EXPECT_EQ(Shown(group->Image_TenCostBg), !c.tenFree) << c.name;
        if (c.onceLabel) {
            EXPECT_EQ(group->Text_OnceFreeCountDown->text, c.onceLabel) << c.name;
        }
        if (c.tenTips) {
            EXPECT_EQ(group->Text_TenFreeTips->text, c.tenTips) << c.name;
        }
        // One badge serves both draws of a pack and lights when either is free.
        EXPECT_EQ(RedPoint(0), c.onceFree || c.tenFree) << "the badge of pack 1: " << c.name;
        EXPECT_FALSE(RedPoint(1)) << c.name;
        if (std::string(c.name) == "hours past 2038") {
            // 600000 hours are 2160000000 s, more than the 2147483647 a signed 32-bit number
            // holds, so the product must be made in 64 bits.
            EXPECT_EQ(group->CountDownTimer(DivinationType::Once)->RemainTime(), int64_t{600000} * 3600);
        }
        // Removed at once, so this group's countdowns do not run on while the next case sets
        // another time.
        eng::destroy_now(*group->gameObject);
    }
}

TEST_F(TurtleBtnTest, ACooldownThatRunsOutMakesTheDrawFreeWithoutAsking) {
    // The last free draw below was 1798 s ago and the cooldown is 30 minutes, or 1800 s, which
    // leaves 2 s to count.
    ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
    auto group = Group(Pack({{"id", "2"},
                             {"freeTypeStr", "1;0"},
                             {"freeParamStr", "3,30;0"},
                             {"onceFreeCountToday", 1},
                             {"lastOnceFreeChouKaTime", kNow - 1798}}));
    EXPECT_FALSE(group->IsFree());
    EXPECT_EQ(group->Text_OnceFreeCountDown->text, "00:00:02456") << "the countdown replaces the allowance";
    EXPECT_TRUE(Shown(group->Image_OnceFreeCountDownBg));
    EXPECT_FALSE(RedPoint(1));
    // One tick with 0.1 s to spare, so the label has moved from 2 to 1 whatever the frame
    // boundaries.
    RunFor(1.1);
    EXPECT_EQ(group->Text_OnceFreeCountDown->text, "00:00:01456");
    // The client's server clock may trail the countdown by a frame, then the
    // pack waits one more second.
    RunFor(2.4);
    // After 3.5 s in all, the end of the count has made the group work out its free state again:
    // label, grounds, badge and timer have changed together.
    EXPECT_TRUE(group->IsOnceFree());
    EXPECT_EQ(group->Text_OnceFreeCountDown->text, "4542/3");
    EXPECT_FALSE(Shown(group->Image_OnceFreeCountDownBg));
    EXPECT_TRUE(Shown(group->Image_OnceFreeTipsBg));
    EXPECT_FALSE(Shown(group->Image_OnceCostBg));
    EXPECT_TRUE(RedPoint(1)) << "pack 2's badge";
    EXPECT_EQ(group->CountDownTimer(DivinationType::Once), nullptr);
    // The change comes from the local countdown alone; no draw command went to the server.
    EXPECT_TRUE(DrawRequests().empty());
}

TEST_F(TurtleBtnTest, TheCountdownShowsHoursMinutesAndSecondsAndStopsWithItsGroup) {
    ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
    // End = t + 1 h.
    auto group = Group(Pack({{"freeTypeStr", "2;2"}, {"freeParamStr", "1;1"}, {"lastOnceFreeChouKaTime", kNow + 125},
                             {"lastTenFreeChouKaTime", kNow - 3600 + 59}}));
    // A last draw 125 s in the future leaves 3600 + 125 = 3725 s, which is 1 h 2 min 5 s. The
    // ten-draw ends at t - 3600 + 59 + 3600, so 59 s remain. The two counts run side by side.
    EXPECT_EQ(group->Text_OnceFreeCountDown->text, "01:02:05456");
    EXPECT_EQ(group->Text_TenFreeCountDown->text, "00:00:59456");
    RunFor(1.1);
    EXPECT_EQ(group->Text_OnceFreeCountDown->text, "01:02:04456");
    EXPECT_EQ(group->Text_TenFreeCountDown->text, "00:00:58456");

    // The ticks belong to the group's object, so switching it off halts both countdowns.
    group->gameObject->set_active(false);
    RunFor(3);
    EXPECT_EQ(group->Text_OnceFreeCountDown->text, "01:02:04456") << "no tick while the group is inactive";
    group->gameObject->set_active(true);
    RunFor(1);
    // After 3 s inactive and 1 s active the label drops by one second only, so the time spent
    // inactive is not caught up from the server clock.
    EXPECT_EQ(group->Text_OnceFreeCountDown->text, "01:02:03456") << "the count paused";

    // A countdown that would end after its group is gone changes nothing.
    auto ending = Group(Pack(
        {{"freeTypeStr", "2;0"}, {"freeParamStr", "1;0"}, {"lastOnceFreeChouKaTime", rpc->ServerTime() - 3600 + 2}}));
    // Its end was set from the current server time, as several seconds have passed since kNow. The
    // assertion makes sure a countdown is really pending, or destroying the group below would
    // prove nothing.
    ASSERT_TRUE(ending->CountDownTimer(DivinationType::Once));
    log->clear();
    eng::destroy_now(*group->gameObject);
    eng::destroy_now(*ending->gameObject);
    // Twice the 2 s that were left, so a countdown that outlived its group would have ended by now
    // and lit the badge.
    RunFor(4);
    EXPECT_FALSE(RedPoint(0)) << "no free-draw check ran for a destroyed group";
    EXPECT_FALSE(log->has(eng::LogLevel::Error, ""));
}

TEST_F(TurtleBtnTest, TheCostShownIsTheFirstAffordableOptionOrElseTheLast) {
    ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
    struct Case {
        const char* name;
        const char* costs;
        // Minus one differs from zero: the resource is then not given at all, which tests a lookup
        // that finds no entry.
        int64_t owned;  // of common resource 2; -1: never held
        // Empty when no cost item may appear.
        std::optional<ResRecord> once;
    };
    // With 10 held, the first option, 10 of resource 2, is just affordable. With 9 it is one
    // short, and the list falls through to its last option, 1 of resource 3. An empty part shows
    // nothing, and "5,2" shows nothing either because it is no full group of three.
    const std::vector<Case> cases = {{"enough of the first", "5,2,10,5,3,1;", 10, ResRecord(5, 2, 10)},
                                     {"one short", "5,2,10,5,3,1;", 9, ResRecord(5, 3, 1)},
                                     {"never held", "5,2,10,5,3,1;", -1, ResRecord(5, 3, 1)},
                                     {"no options", ";", 10, std::nullopt},
                                     {"not in threes", "5,2;", 10, std::nullopt}};
    for (const auto& c : cases) {
        // Leaving and entering the module again drops what the case before had given; otherwise
        // "never held" would find the 9 from "one short".
        Modules::Get<ResourceModule>()->OnExit();
        Modules::Get<ResourceModule>()->OnEnter();
        if (c.owned >= 0) Own(5, 2, c.owned);
        log->clear();
        auto group = Group(Pack({{"costResStr", c.costs}}));
        const auto items = Costs(group->Image_OnceCostBg);
        // Asserted, since the checks below read the first item.
        ASSERT_EQ(items.size(), c.once ? 1u : 0u) << c.name;
        if (c.once) {
            EXPECT_EQ(items[0]->record.type, c.once->type) << c.name;
            EXPECT_EQ(items[0]->record.id, c.once->id) << c.name;
            EXPECT_EQ(items[0]->record.count, c.once->count) << c.name;
            EXPECT_EQ(eng::LayoutRect::of(*items[0]->gameObject)->anchored_position(), (eng::Vec2{40, 0})) << c.name;
            EXPECT_FALSE(items[0]->showDarkColor);
            EXPECT_FALSE(items[0]->showMaskDialog);
        }
        // Only the malformed list may log this error. An empty list is a valid way to have no cost
        // and stays silent.
        EXPECT_EQ(Logged(eng::LogLevel::Error, "奖励数据格式不对！配置项：5,2"), std::string(c.name) == "not in threes")
            << c.name;
        // Each cost text ends at its semicolon, so the ten-draw has no options in these cases.
        EXPECT_TRUE(Costs(group->Image_TenCostBg).empty()) << c.name;
        // A refresh clears what was shown before.
        group->RefreshUI(group->CardPackData());
        // Still one item after a second fill with the same pack; a refresh that only added would
        // leave two.
        EXPECT_EQ(Costs(group->Image_OnceCostBg).size(), c.once ? 1u : 0u) << c.name;
        eng::destroy_now(*group->gameObject);
    }
}

TEST_F(TurtleBtnTest, TheGroupIsNamedLabelledAndFacedFromItsPack) {
    ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
    // The last argument is the group's index, which ends up in the object's name. The empty braces
    // leave both click actions unset.
    auto group = Group(Pack(), {}, {}, 1);
    EXPECT_EQ(group->gameObject->name(), "DivinationTurtleBtnGroup1");
    EXPECT_EQ(group->Text_OneTime->text, "T453一一");
    EXPECT_EQ(group->Text_TenTime->text, "T453十十");
    EXPECT_EQ(group->Text_OnceFreeTips->text, "452");
    EXPECT_EQ(SpriteOf(eng::Ref<eng::Image>(group->Btn_OneTime->owner().get<eng::Image>())), "btn1");
    EXPECT_EQ(SpriteOf(eng::Ref<eng::Image>(group->Btn_TenTime->owner().get<eng::Image>())), "btn10");
    EXPECT_TRUE(Asked("Divination", "btn10"));

    // Two-part fields without their second part: no free ten-draw, no cost,
    // no sprite, and a warning naming the pack.
    log->clear();
    // None of the split fields has a semicolon here, so the whole text belongs to the single draw
    // and the ten-draw has nothing. The id 7 lets the warning be matched to this pack.
    auto half = Group(Pack({{"id", "7"}, {"img", "solo"}, {"costResStr", "5,2,10"}, {"freeTypeStr", "2"},
                            {"freeParamStr", "0"}, {"lastTenFreeChouKaTime", 0}}));
    EXPECT_FALSE(half->IsTenFree());
    // Kind 2 with 0 hours adds no wait to the last draw, so the missing second part must not spoil
    // a valid first one.
    EXPECT_TRUE(half->IsOnceFree()) << "the single draw keeps its rule";
    EXPECT_EQ(half->CountDownTimer(DivinationType::Ten), nullptr);
    EXPECT_TRUE(Costs(half->Image_TenCostBg).empty());
    EXPECT_EQ(Costs(half->Image_OnceCostBg).size(), 1u) << "free: its cost ground is hidden, still filled";
    EXPECT_FALSE(half->Btn_TenTime->owner().get<eng::Image>()->sprite);
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "card pack 7"));

    // A kind-1 parameter without its cooldown, or with no number in it, gives no free draw.
    for (const char* param : {"3;0", "3,x;0", "a,30;0"}) {
        // The three parameters lack the minutes, have no number for the minutes, and have no
        // number for the count. Clearing the log makes each of them raise its own warning.
        log->clear();
        auto broken = Group(Pack({{"id", "8"}, {"freeTypeStr", "1;0"}, {"freeParamStr", param}}));
        EXPECT_FALSE(broken->IsFree()) << param;
        // A broken rule must not look like one that is waiting, so there is no countdown either.
        EXPECT_EQ(broken->CountDownTimer(DivinationType::Once), nullptr) << param;
        EXPECT_TRUE(Logged(eng::LogLevel::Warning, "card pack 8")) << param;
    }
}

TEST_F(TurtleBtnTest, AClickHoldsALoadingMaskForTwoSecondsWhateverItsActionDid) {
    ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
    int once = 0;
    // The single draw counts its calls, while the ten-draw throws, to show that the mask does not
    // depend on the action returning normally.
    auto group = Group(Pack(), [&] { ++once; }, [] { throw std::runtime_error("draw failed"); });
    // Masks are counted against this number, so others that are already open do not matter.
    const size_t before = OpenMasks();
    group->Btn_OneTime->press();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(OpenMasks(), before + 1);
    // 1.9 s and then 2.05 s enclose the two seconds: the mask is still there at the first check
    // and gone at the second.
    RunFor(1.9);
    EXPECT_EQ(OpenMasks(), before + 1);
    RunFor(0.15);
    EXPECT_EQ(OpenMasks(), before);

    // The exception reaches whoever pressed the button and is not swallowed, yet the mask is open
    // afterwards.
    EXPECT_THROW(group->Btn_TenTime->press(), std::runtime_error);
    EXPECT_EQ(OpenMasks(), before + 1);
    // Even the group going away leaves the mask to close on time.
    eng::destroy_now(*group->gameObject);
    // The closing must not hang on the group, which is destroyed by now. Tied to it, the mask
    // would stay open and go on blocking input.
    RunFor(2.05);
    EXPECT_EQ(OpenMasks(), before);
}

}  // namespace
}  // namespace carddraw_testing
