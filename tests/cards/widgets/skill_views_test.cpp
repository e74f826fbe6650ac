// Skill items, their description popup, the compact skill icon, the skill
// group panel and the camp skill views.
#include <gtest/gtest.h>

#include <string>

#include "cards/CampSkillHelper.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "cards/widgets/CampSkillViews.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/LogicCache.h"
#include "framework/HotGameObjectExt.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/UIEffect.h"
#include "tests/cards/screens/card_screens_fixture.h"

namespace {

using card_testing::CardScreensTest;

// Shows skill items, compact icons and camp skill views on one panel and reads their masks,
// sprites, materials and texts. A hero, a star and an unlock star decide how an ordinary skill
// looks, while a camp skill looks different once it is triggered. Camp skills come from
// `LogicCache` as shared objects: triggering them through `CampSkillHelper` changes the very
// object a test already holds, so untriggered looks must be checked first. The camp popup is a
// single instance that later calls reuse.
class SkillViewsTest : public CardScreensTest {
protected:
    // For an active skill `id` is not used: the first skill of a new hero is returned, and callers
    // pass 51 to match it. The other types are created from their id.
    std::shared_ptr<SkillInfo> Skill(int id, SkType type) {
        // The active skill 51 is the heroes' own.
        if (type == SkType::Active) return Hero("pc-x")->Skills->front();
        return SkillInfo::CreateSkillInfo(id, 1, type);
    }
    // Fixes the arguments that do not vary between these tests. `unlock` is the star at which the
    // slot opens, and the card and skill may both be null for an empty slot.
    std::shared_ptr<CardDetailSkillInfoItemCtrl> Item(std::shared_ptr<CardHeroModel> card,
                                                      std::shared_ptr<SkillInfo> skill, int unlock,
                                                      CardDetailSkillInfoItemCtrl::ClickAction cb = {},
                                                      std::shared_ptr<const CampSkill> camp = nullptr) {
        return CardDetailSkillInfoItemCtrl::Show(&panel->transform(), std::move(card), nullptr, std::move(skill), unlock,
                                                 true, false, std::move(cb), std::move(camp));
    }
    // Reads the mask object and not IsLock, because the two can differ: an empty slot with unlock
    // star 0 is locked but has no mask.
    static bool Masked(const CardDetailSkillInfoItemCtrl& item) { return item.LockMaskGo->active_self(); }
};

// With an unlock star of 3, a hero at star 2 is locked and one at star 3 is not, so the bound is
// inclusive.
TEST_F(SkillViewsTest, AHeroPassiveLocksBelowItsStarAndAPawnPassiveOutsideTheMapNever) {
    auto passive = Skill(201, SkType::HeroPassive);
    for (auto [star, locked] : {std::pair{2, true}, std::pair{3, false}}) {
        auto item = Item(Hero("pc-1", 1, star), passive, 3);
        ASSERT_TRUE(item);
        EXPECT_EQ(Masked(*item), locked) << star;
        EXPECT_EQ(item->IsLock(), locked) << star;
        EXPECT_EQ(SpriteOf(item->SkillTypeImg), "particulars_skill_name2");
        EXPECT_EQ(item->SkillTypeTagText->text, HotBehaviour::LANG(372));
    }
    // The 7 passed here has no effect: the item takes its unlock star from the config map and
    // falls back to 0 when the skill is not in it.
    auto item = Item(Hero("pc-2"), Skill(202, SkType::Passive), 7);
    ASSERT_TRUE(item);
    EXPECT_FALSE(Masked(*item)) << "not in dicStarPassiveUnlockConfig: unlocked at star 0";
    EXPECT_EQ(item->UnlockStarNum(), 0);
    EXPECT_EQ(item->SkillOwner(), SkillOwner::Pawn);
}

// The frames for stars 1, 6 and 7 fit (star - 1) % 6, giving 0, 5 and 0 again. Star 0 is left out
// of that and writes no frame.
TEST_F(SkillViewsTest, AnActiveFrameFollowsTheStarAndStarZeroLeavesIt) {
    struct Case {
        int star;
        const char* frame;
    } cases[] = {{1, "award_frame_0"}, {6, "award_frame_5"}, {7, "award_frame_0"}, {0, ""}};
    for (const Case& c : cases) {
        auto item = Item(Hero("pc-1", 1, c.star), Skill(51, SkType::Active), 0);
        ASSERT_TRUE(item);
        EXPECT_EQ(SpriteOf(item->SkillBgImg), c.frame) << c.star;
        EXPECT_EQ(SpriteOf(item->SkillTypeImg), "particulars_skill_name1");
    }
}

// Both slots have no card and no skill; only the unlock star differs. At 0 the icon is hidden
// without a mask, and at 4 the mask is shown and can open the lock tip.
TEST_F(SkillViewsTest, AnEmptySlotHidesEverythingAtZeroAndShowsTheLockTipAtItsStar) {
    auto open = Item(nullptr, nullptr, 0);
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->SkillIconRawImg->owner().active_self());
    EXPECT_FALSE(Masked(*open));
    EXPECT_TRUE(open->IsLock());

    auto locked = Item(nullptr, nullptr, 4);
    ASSERT_TRUE(locked);
    EXPECT_TRUE(Masked(*locked));
    EXPECT_EQ(locked->btnClickMask->owner().name(), "CommonTipItem") << "the mask's graphic became the tip source";
}

TEST_F(SkillViewsTest, AnUntriggeredCampSkillIsGreyAtIndexZero) {
    auto camp = LogicCache::GetCampSkillDic()->Get(1);
    // Checked first, since the grey look and the index only hold for an untriggered skill.
    ASSERT_EQ(camp->TriggeredLevel(), -1);
    auto item = Item(nullptr, nullptr, 0, {}, camp);
    ASSERT_TRUE(item);
    // The level is -1 here, yet the sprite index is 0, so the item must not build the name from
    // the raw level.
    EXPECT_EQ(SpriteOf(item->imgCampRarity), "campAddition_quality0");
    ASSERT_TRUE(item->SkillIconRawImg->material);
    EXPECT_EQ(item->SkillIconRawImg->material->shader_name, "Q41/UI/Gray");
    EXPECT_FALSE(Masked(*item));
    step(2);
    EXPECT_TRUE(TextureAsked("SkillIcons/feng_a"));
}

// Show binds the item once and Init binds it again. The second binding must replace the first, or
// one press would count 2, and a given callback also stops the description popup.
TEST_F(SkillViewsTest, ACallbackTakesOverTheClickAndTwoInitsStillCallItOnce) {
    int calls = 0;
    auto item = Item(Hero("pc-1"), Skill(51, SkType::Active), 0, [&](CardDetailSkillInfoItemCtrl&) { ++calls; });
    ASSERT_TRUE(item);
    item->Init(Hero("pc-1"), nullptr, Skill(51, SkType::Active), nullptr, 0, true, false,
               [&](CardDetailSkillInfoItemCtrl&) { ++calls; });
    item->btnClickMask->press();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(HotGameObjectExt::GetHotComponentInChildren<CardDetailSkillDescDiolagCtrl>(
        *UIRoot::Instance()->gameObject, true))
        << "no popup";
}

// The effect depends on whether the item was bound before, not on a change of skill: the second
// bind passes the same skill and still adds it.
TEST_F(SkillViewsTest, TheSkillIconSweepsOnEveryBindButTheFirst) {
    auto item = UIUtils::CreateUIElement<CardSkillItem>(&panel->transform(), CardSkillItem::kPath);
    ASSERT_TRUE(item && item->wrapper());
    auto& icon = item->wrapper()->RawImage_icon->owner();
    auto skill = Skill(201, SkType::HeroPassive);
    item->Bind(cardscreen::SkillArgs(skill));
    EXPECT_EQ(icon.get<UIEffect::StreamerEffect>(), nullptr) << "the first bind";
    item->Bind(cardscreen::SkillArgs(skill));
    auto* streamer = icon.get<UIEffect::StreamerEffect>();
    ASSERT_NE(streamer, nullptr) << "the same skill again";
    EXPECT_EQ(streamer->fadeType, UIEffect::StreamerEffect::FadeType::Fade2Fade);
    // `lateLevel` holds 201, the id passed to Skill above.
    EXPECT_EQ(item->lateLevel, 201);

    auto empty = UIUtils::CreateUIElement<CardSkillItem>(&panel->transform(), CardSkillItem::kPath);
    // Binding without a skill is allowed and gives the lock and frame 0.
    empty->Bind(cardscreen::SkillArgs(nullptr));
    EXPECT_TRUE(empty->wrapper()->GO_lock->active_self());
    EXPECT_EQ(empty->wrapper()->frame.lock()->sprite(), "award_frame_0");
}

// Takes one popup through untriggered, triggered and triggered but not in the shown deck. `second`
// stays valid throughout because each Show fills the same instance.
TEST_F(SkillViewsTest, TheCampPopupIsOneAndKeepsItsFirstTrigger) {
    auto camp = LogicCache::GetCampSkillDic()->Get(1);
    auto first = CampSkillDescInfoCtrl::Show("iconA", panel.get(), camp, true);
    ASSERT_TRUE(first);
    auto second = CampSkillDescInfoCtrl::Show("iconB", panel.get(), camp, true);
    EXPECT_EQ(first, second);
    // The second call came from "iconB", but an open popup keeps the name it was opened with.
    EXPECT_EQ(second->TriggerName, "iconA");
    EXPECT_EQ(second->txtMultiDesc->text, "a0a1") << "joined with nothing, no green when untriggered";
    ASSERT_TRUE(second->SkillIconRawImg->material) << "grey when untriggered";

    auto a = Hero("pc-1"), b = Hero("pc-2");
    // Called for its effect on the shared camp skill, so the result is dropped; two heroes bring
    // it to level 1.
    CampSkillHelper::GetGroupTriggerCampSkills({a.get(), b.get()});
    ASSERT_EQ(camp->TriggeredLevel(), 1);
    CampSkillDescInfoCtrl::Show("iconB", panel.get(), camp, true);
    // Level 1 colours the entry at index 1. The text is rewritten by the Show call just above, not
    // by the triggering itself.
    EXPECT_EQ(second->txtMultiDesc->text, "a0<color=green>a1</color>");
    EXPECT_FALSE(second->SkillIconRawImg->material) << "a triggered skill is not grey";
    CampSkillDescInfoCtrl::Show("iconB", panel.get(), camp, false);
    EXPECT_EQ(second->txtMultiDesc->text, "a0a1") << "not the shown deck";
    const float total = second->txtTotalDesc->preferred_height();
    const float multi = second->txtMultiDesc->preferred_height();
    EXPECT_FLOAT_EQ(second->gameObject->get<eng::LayoutRect>()->size_delta().x, 504);
    // The height grows with both texts, measured against `_totalDesHeight`. For instance, with
    // that at 40, total 60 and multi 100 the height is 100 + 60 - 80 + 380 = 460, and the lower
    // text moves down by the extra 20 to -120.
    EXPECT_FLOAT_EQ(second->gameObject->get<eng::LayoutRect>()->size_delta().y,
                    multi + total - 2 * second->_totalDesHeight + 380);
    EXPECT_FLOAT_EQ(second->txtMultiDesc->owner().get<eng::LayoutRect>()->anchored_position().y,
                    -100 - (total - second->_totalDesHeight));
}

// Show has already bound the item, so the extra Init tests that the listener is replaced and not
// added. The press then opens the popup under the icon object's name.
TEST_F(SkillViewsTest, TheCampItemFramesAndItsOneListener) {
    auto camp = LogicCache::GetCampSkillDic()->Get(1);
    auto item = CampSkillItemCtrl::Show(&panel->transform(), camp, false);
    ASSERT_TRUE(item);
    EXPECT_EQ(SpriteOf(item->imgRarityBg), "Country_f1") << "untriggered";
    EXPECT_EQ(SpriteOf(item->imgRarity), "Country_bg");
    item->Init(camp);
    item->rimgIcon->owner().get<eng::Button>()->press();
    EXPECT_EQ(item->rimgIcon->owner().get<eng::Button>()->on_click.listener_count(), 1u) << "two Inits, one listener";
    auto popup = CampSkillDescInfoCtrl::instance();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->TriggerName, "rimgIcon");
}

}  // namespace
