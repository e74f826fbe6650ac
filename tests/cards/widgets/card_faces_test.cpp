// Card faces, camp badges and the bounded reads of camp skill lists.
#include <gtest/gtest.h>

#include <string>

#include "cards/CampSkillHelper.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "data/LogicCache.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "tests/support/announced_points.h"

namespace {

using card_testing::CardScreensTest;

// Builds small faces, standard faces and camp badges under one panel and checks what they ask the
// asset layer for, which nodes are active and who receives a click. Sprites are checked right
// after a face is shown, but textures only after a couple of steps, so a texture check has to come
// after `step(2)`. The heroes are made in each test from an id, a level, a star and a rarity, and
// the expected sprite names follow from those numbers.
class CardFacesTest : public CardScreensTest {};

// Star 3 lights the first three of five, star 7 lights all five, and star 0 does not touch them,
// so they keep the template's state.
TEST_F(CardFacesTest, TheSmallFaceDrawsStarsRarityAndCountryOnlyWhenTheyChange) {
    struct Case {
        int star;
        std::vector<bool> on;  // empty: the five stars as templated
    } cases[] = {{0, {}}, {3, {true, true, true, false, false}}, {7, {true, true, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        auto hero = Hero("pc-1", 4, c.star, 3);
        // The first flag turns on the level and the second the pawn type, so `frame_bg_3` must be
        // asked for and the pawn type icon must not.
        auto face = CardSmallCardCtrl::Show(&panel->transform(), hero, true, false, true, true);
        ASSERT_TRUE(face);
        for (size_t i = 0; i < 5; ++i) {
            ASSERT_TRUE(face->Starts[i]);
            EXPECT_EQ(face->Starts[i]->active_self(), c.on.empty() ? true : c.on[i]) << i;
        }
        EXPECT_EQ(SpriteOf(face->CardBg), "public_card_m3") << "the first rarity write always draws";
        EXPECT_TRUE(Asked("CardAtlas", "frame_bg_3")) << "the level is shown";
        EXPECT_FALSE(Asked("CardAtlas", "public_card_icon5_CBG3")) << "the pawn type is not";
        EXPECT_EQ(SpriteOf(face->CountryRarityColorImg), "public_card_c_3") << "the rarity just written";
        EXPECT_EQ(SpriteOf(face->CountryImg), "flag_feng1");
        // Two numbers meet here: the country's image ends in 1 and gives `public_card_c_1bg`,
        // while rarity 3 gives `public_card_c_3` for the colour image.
        EXPECT_EQ(SpriteOf(face->CountryBgImg), "public_card_c_1bg") << "the last character of the img";
        EXPECT_EQ(face->Pcid(), "pc-1");

        // Counting requests catches a redundant redraw that the sprite name could not show, since
        // it would be the same name again.
        const size_t asked = eng::asset_requests().sprites.size();
        face->set_CardRarity(3);
        EXPECT_EQ(eng::asset_requests().sprites.size(), asked) << "the same rarity writes no sprite";
    }
}

// The reverse of the flags above: no level, the pawn type on and the country colour image hidden.
// The CBG2 ending comes from rarity 2.
TEST_F(CardFacesTest, TheSmallFaceShowsThePawnTypeOnlyWhenAsked) {
    auto face = CardSmallCardCtrl::Show(&panel->transform(), Hero("pc-1", 1, 0, 2), false, true, false, false);
    ASSERT_TRUE(face);
    EXPECT_TRUE(Asked("CardAtlas", "public_card_icon5_CBG2"));
    EXPECT_FALSE(Asked("CardAtlas", "frame_bg_2"));
    EXPECT_FALSE(face->Level->active_self());
    EXPECT_TRUE(face->PawnType->active_self());
    EXPECT_FALSE(face->CountryRarityColorImg->owner().active_self());
    // The pawn type texture is looked for only after these steps, unlike the atlas sprites above.
    step(2);
    EXPECT_TRUE(TextureAsked("PawnImg/PawnTypeImg/icon_soldier_genre_icon3_"));
}

// Init has to refuse a null hero before it stores anything: all its flags are false here, yet
// `_isShowLv` and the pcid keep the values from Show.
TEST_F(CardFacesTest, ASmallFaceWithoutAHeroIsLeftAsItIsWithAnError) {
    auto face = CardSmallCardCtrl::Show(&panel->transform(), Hero("pc-1", 1, 2, 2), true, true, true, true);
    ASSERT_TRUE(face);
    // Cleared so that the single error counted below belongs to the null Init and not to building
    // the face.
    log->clear();
    face->Init(nullptr, false, false, false, false);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 1);
    EXPECT_EQ(face->Pcid(), "pc-1");
    EXPECT_TRUE(face->_isShowLv) << "the flags stay";
}

// A new callback replaces the one before it, and an empty one is ignored. The three clicks
// therefore give "old pc-7", then "pc-7" without the old entry, then "pc-8" from the standard
// face.
TEST_F(CardFacesTest, AFaceClickHandsThePcidOnceAndNoCallbackKeepsTheListeners) {
    auto small = CardSmallCardCtrl::Show(&panel->transform(), Hero("pc-7"), true, true, true, true);
    auto standard = CardStandardCardCtrl::ShowCardWithCardSimpleModel(&panel->transform(), Hero("pc-8"), true, true,
                                                                      true, true, false);
    ASSERT_TRUE(small && standard);
    std::vector<std::string> got;
    small->AddBtnListeners([&](const std::string& pcid) { got.push_back("old " + pcid); });
    small->AddBtnListeners({});
    small->OnClick();
    EXPECT_EQ(got, std::vector<std::string>{"old pc-7"}) << "no callback keeps the one before";
    small->AddBtnListeners([&](const std::string& pcid) { got.push_back(pcid); });
    small->OnClick();
    // An empty callback given first must not get in the way of the real one that follows.
    standard->AddBtnListeners({});
    standard->AddBtnListeners([&](const std::string& pcid) { got.push_back(pcid); });
    standard->onClick().invoke();
    EXPECT_EQ(got, (std::vector<std::string>{"old pc-7", "pc-7", "pc-8"}));
}

// The same hero is shown twice, with and without the card model in its data. With it the face
// fills the grid with camp badges and hides the country colour; without it the grid is empty and
// the country sprites are drawn.
TEST_F(CardFacesTest, AStandardFaceWithItsHeroShowsCampBadgesAndWithoutItTheCountry) {
    // Created before the face is shown, because the check at the end reads the last point
    // announced by then.
    testing_support::AnnouncedPoints points;
    auto hero = Hero("pc-1", 5, 2, 3);
    auto face = CardStandardCardCtrl::ShowCardWithCardSimpleModel(&panel->transform(), hero, true, true, true, true,
                                                                  false);
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->CountryRarityColorImg->owner().active_self());
    auto& grid = face->Grid->transform();
    ASSERT_EQ(grid.child_count(), 2) << "the two camp skills of country 1, not the one of country 2";
    std::vector<int> ids;
    for (int i = 0; i < grid.child_count(); ++i) {
        auto badge = HotGameObjectExt::GetHotComponent<CountryRarityColorImgCtrl>(grid.child(i).owner());
        ASSERT_TRUE(badge);
        ids.push_back(badge->campSkill->ID());
        EXPECT_FALSE(badge->CountryRarityColorFrameImg->owner().active_self());
        // A badge made by the face has no listener yet, so its button is disabled.
        EXPECT_FALSE(badge->CountryImgBtn->enabled()) << "off until AddListener";
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 3})) << "in table order";
    step(2);
    EXPECT_TRUE(TextureAsked("SkillIcons/feng_b")) << "the second Img entry";
    EXPECT_TRUE(TextureAsked("CardHead/"));
    EXPECT_EQ(points.last(), "CardStandardCard");

    auto data = CardStandardCardData::FromHero(hero);
    // Only the model is removed; the star, rarity and country already copied into the data still
    // drive the drawing.
    data->card = nullptr;
    auto plain = CardStandardCardCtrl::ShowWithStandardCardData(&panel->transform(), data, true, true, true, true,
                                                                false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Grid->transform().child_count(), 0);
    EXPECT_EQ(SpriteOf(plain->CountryImg), "flag_feng1");
    EXPECT_EQ(SpriteOf(plain->CountryRarityColorImg), "public_card_c_3");
    EXPECT_EQ(SpriteOf(plain->HeroNameBG), "public_card_iconbg3");
    for (size_t i = 0; i < 5; ++i) {
        // Star 2 turns on indexes 0 and 1 and turns off 2 to 4.
        EXPECT_EQ(plain->Stars[i]->owner().active_self(), i < 2) << i;
        if (i < 2) {
            EXPECT_EQ(SpriteOf(plain->Stars[i]), "icon_star1") << "a star without a sprite";
        }
    }
}

// One effect becomes the first child of the content and the other the last, so the card's own
// nodes lie between them.
TEST_F(CardFacesTest, EffectsAtRarityFourGoBehindAndInFrontAndPileUpOnRefresh) {
    WriteEffects();
    auto hero = Hero("pc-1", 1, 0, 4);
    auto face = CardStandardCardCtrl::ShowCardWithCardSimpleModel(&panel->transform(), hero, true, true, true, true,
                                                                  true);
    ASSERT_TRUE(face);
    auto& content = face->ContentGo->transform();
    // Taken after the first showing, so it already includes one pair of effects; the refresh adds
    // a second pair, hence plus two.
    const int children = content.child_count();
    EXPECT_EQ(content.child(0).owner().name(), "ef_ui_choukakapai_cheng_hou");
    EXPECT_EQ(content.child(children - 1).owner().name(), "ef_ui_choukakapai_cheng_qian");
    face->RefreshItem(CardStandardCardData::FromHero(hero));
    EXPECT_EQ(content.child_count(), children + 2) << "each refresh adds them again";
}

// Compares the whole node trees, so any difference in what the two entry points draw fails the
// test. The empty face is there to show that the comparison can tell faces apart.
TEST_F(CardFacesTest, TheHandbookFaceEqualsTheCardFace) {
    auto hero = Hero("pc-1", 3, 2, 1);
    auto a = CardStandardCardCtrl::ShowCardInHandBook(&panel->transform(), hero, true, false, true, true, false);
    auto b = CardStandardCardCtrl::ShowCardWithCardSimpleModel(&panel->transform(), hero, true, false, true, true,
                                                               false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Tree(*a->gameObject), Tree(*b->gameObject));
    auto empty = CardStandardCardCtrl::ShowCardWithNothing(&panel->transform(), true, true, true, true, false);
    ASSERT_TRUE(empty);
    for (const auto& star : empty->Stars) EXPECT_FALSE(star->owner().active_self()) << "the empty face";
    EXPECT_NE(Tree(*empty->gameObject), Tree(*a->gameObject));
}

// The button is enabled only once a listener is added. The second press comes after the listeners
// are removed and must leave the count at 1.
TEST_F(CardFacesTest, TheBackslashBadgeTemplateResolvesAndItsButtonWaitsForAListener) {
    auto camp = LogicCache::GetCampSkillDic()->Get(1);
    auto badge = CountryRarityColorImgCtrl::Create(&panel->transform(), camp, nullptr);
    ASSERT_TRUE(badge) << CountryRarityColorImgCtrl::kPath;
    EXPECT_EQ(SpriteOf(badge->CountryRarityColorImg), "Country_bg");
    EXPECT_EQ(SpriteOf(badge->CountryRarityColorFrameImg), "Country_f3");
    EXPECT_FALSE(badge->CountryImgBtn->enabled());
    int clicks = 0;
    badge->AddListener([&] { ++clicks; });
    EXPECT_TRUE(badge->CountryImgBtn->enabled());
    badge->CountryImgBtn->press();
    badge->RemoveAllListeners();
    badge->CountryImgBtn->press();
    EXPECT_EQ(clicks, 1);
}

// Reading past the end of the image list must cost one logged error and the icon, and nothing
// else: the badge is still created and its background drawn.
TEST_F(CardFacesTest, AnImgListTooShortForItsIndexLoadsNothingWithOneError) {
    auto camp = LogicCache::GetCampSkillDic()->Get(3);  // one Img entry; the badge reads the second
    log->clear();
    auto badge = CountryRarityColorImgCtrl::Create(&panel->transform(), camp, nullptr);
    ASSERT_TRUE(badge);
    // Textures are asked for late, so without these steps the missing request below would prove
    // nothing.
    step(2);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 1);
    EXPECT_FALSE(TextureAsked("SkillIcons/"));
    EXPECT_EQ(SpriteOf(badge->CountryRarityColorImg), "Country_bg") << "the rest is drawn";
}

}  // namespace
