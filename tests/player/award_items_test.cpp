// The award item, the resource item widgets and the item detail popups.
#include <gtest/gtest.h>

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "engine/particle_system.h"
#include "framework/LogicUtils.h"
#include "tests/player/resource_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIUtils.h"
#include "engine/ui/layout_group.h"
#include "modes/ResForwardInfoCtrl.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResSimpleItem.h"
#include "player/ResourceDetailInfo.h"
#include "player/ResourceItem.h"
#include "tests/player/award_items_fixture.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/effects/UIEffect.h"

namespace card_testing {
namespace {

using eng::LogLevel;

// Builds an award entry by hand instead of through InitParse, so rarity and image come from the
// arguments and not from the catalogue. The image path holds two pieces split by a semicolon, the
// large one first. Fields not set here keep their defaults, so tests that need hero data use
// InitParse instead.
std::shared_ptr<AwardData> Award(ResourceType type, int id, int64_t count, int rarity = 2, std::string img = "big;small") {
    auto a = std::make_shared<AwardData>();
    a->ResType = type, a->ResId = id, a->Count = count, a->Rarity = rarity, a->ImgPath = std::move(img);
    return a;
}

// ---------------------------------------------------------------- the award item

TEST_F(AwardItemsTest, AwardItemFacesFollowTheResourceType) {
    // Each block shows one resource type and checks which of the parent objects is active, since
    // the widget holds all faces at once and switches between them. Sprite checks come in pairs:
    // the name on the image tells what is shown, and Asked also tells which atlas it was requested
    // from.
    auto gold = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 5, 3, "g128;g64"), true, {},
                                       false, true, true, {});
    ASSERT_TRUE(gold);
    EXPECT_TRUE(Shown(gold->CommonParent) && !Shown(gold->DebrisParent) && !Shown(gold->CardParent));
    EXPECT_EQ(SpriteOf(gold->imgAward), "g128") << "the large piece of the image";
    EXPECT_TRUE(Asked("CommonAtlas", "g128"));
    EXPECT_EQ(SpriteOf(gold->imgRarityFrame), "award_frame_3");
    EXPECT_TRUE(Asked("CommonAtlas", "award_frame_3"));
    EXPECT_EQ(gold->txtCount->text, "5");

    // An equipment material has its own image object and its own atlas. The background name ends
    // in the rarity passed in, so rarity 3 gives prop_card1_ym_3.
    auto iron = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::EquipMaterial, 7, 2, 3, "i128;i64"),
                                       true, {}, false, true, true, {});
    EXPECT_TRUE(Shown(iron->imgEquip) && !Shown(iron->imgAward) && !Shown(iron->rimgDebris));
    EXPECT_TRUE(Asked("EquipMaterial", "i128"));
    EXPECT_EQ(SpriteOf(iron->imgDebrisBG), "prop_card1_ym_3");

    // InitParse fills the entry from the configuration. Hero 1001's debris row has rarity 4, which
    // is where the suffix 4 in the background and frame names below comes from.
    auto debris = AwardData::InitParse(ResourceType::CardDebris, 1001, 3, -1);
    auto piece = AwardResItemCtrl::Show(&panel->transform(), debris, true, {}, false, true, true, {});
    EXPECT_TRUE(Shown(piece->DebrisParent) && !Shown(piece->CommonParent));
    EXPECT_EQ(SpriteOf(piece->imgDebrisBG), "prop_card1_ym_4");
    EXPECT_TRUE(Asked("CardAtlas", "prop_card1_ym_4"));
    EXPECT_EQ(SpriteOf(piece->imgRarityFrame), "award_frame_4");
    // The tint is looked up in the colour table with the rarity as the index, so a rarity needs an
    // entry there to be tinted.
    EXPECT_EQ(piece->imgDebrisBGColor->color, AwardHelper::HeroDebrisRarityColors[4]);
    step(2);  // textures load in per-frame batches
    // The match is on part of the path, so the check does not depend on the folder before it or
    // the ending after it.
    EXPECT_TRUE(TextureAsked("CardHead/cs1001"));

    // The count of 7 is deliberately above zero: the label must be hidden because the entry is a
    // card, not because there is nothing to count.
    auto card = AwardData::InitParse(ResourceType::CARD, 1001, 7, -1);
    auto face = AwardResItemCtrl::Show(&panel->transform(), card, true, {}, false, true, true, {});
    EXPECT_TRUE(Shown(face->CardParent) && !Shown(face->imgRarityFrame));
    EXPECT_FALSE(Shown(face->txtCount)) << "a card never shows a count";
    // The card face is a separate widget nested under CardParent. It is given the hero data of the
    // award entry, and of the four optional parts only the level is switched on.
    auto small = HotGameObjectExt::GetHotComponentInChildren<CardSmallCardCtrl>(*face->CardParent);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->hero, card->CardAwardResData);
    EXPECT_TRUE(small->_isShowLv && !small->_isShowPawnType && !small->_isShowStart && !small->_isShowCountry);
}

// The rarity is overwritten after parsing, because the configured row would give a valid 4. The
// colour table has no entry for 7, so the tint is left alone and an error is logged, while the
// frame name is still built from the number.
TEST_F(AwardItemsTest, DebrisOfARarityOutsideTheTableIsNotTinted) {
    auto debris = AwardData::InitParse(ResourceType::CardDebris, 1001, 3, -1);
    debris->CardDebrisAwardData->rarity = static_cast<CardRarity>(7);
    auto item = AwardResItemCtrl::Show(&panel->transform(), debris, true, {}, false, true, true, {});
    // The colour is read after Show, so the comparison below covers just the explicit RefreshImg
    // call.
    const eng::Color before = item->imgDebrisBGColor->color;
    item->RefreshImg();
    EXPECT_EQ(item->imgDebrisBGColor->color, before);
    EXPECT_TRUE(log->has(LogLevel::Error, "debris rarity out of range: 7"));
    EXPECT_EQ(SpriteOf(item->imgRarityFrame), "award_frame_7");
}

// The count has two forms. Show writes the shortened text of ConvertResNumToString, while
// RefreshCount writes all digits. They also treat zero differently: Show hides the label alone,
// RefreshCount deactivates the whole item.
TEST_F(AwardItemsTest, CountsShowConvertedAndRefreshInFull) {
    auto zero = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 0), true, {}, false, true,
                                       true, {});
    EXPECT_FALSE(Shown(zero->txtCount)) << "a count of 0 hides the label";
    auto big = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 123456), true, {}, false,
                                      true, true, {});
    EXPECT_EQ(big->txtCount->text, LogicUtils::ConvertResNumToString(123456));
    EXPECT_NE(big->txtCount->text, "123456");
    big->RefreshCount(123456);
    EXPECT_EQ(big->txtCount->text, "123456");
    EXPECT_TRUE(big->gameObject->active_self());
    big->RefreshCount(0);
    EXPECT_FALSE(big->gameObject->active_self()) << "a count of 0 hides the whole item";
    // The third argument switches the count label off even though the count is 9.
    auto hidden = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 9), false, {}, false, true,
                                         true, {});
    EXPECT_FALSE(Shown(hidden->txtCount));
    // The caller's text is written as it stands in place of the count, so the 9 of the entry does
    // not appear.
    auto income = AwardResItemCtrl::ShowWithIncomeNumber(&panel->transform(), Award(ResourceType::COMMON, 2, 9), "+12/h",
                                                         true, true);
    EXPECT_EQ(income->txtCount->text, "+12/h");
    EXPECT_TRUE(income->onShowBtn);
}

// The seventh argument of Show tells whether the player has enough. When it is false, the
// background takes suffix 0 instead of the entry's rarity 2, its tint is plain white, and the
// frame and the debris picture get a material.
TEST_F(AwardItemsTest, GreyLookForAnEntryThePlayerLacks) {
    auto item = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 5), true, {}, false, true,
                                       false, {});
    EXPECT_EQ(SpriteOf(item->imgDebrisBG), "prop_card1_ym_0");
    EXPECT_EQ(item->imgDebrisBGColor->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_TRUE(item->imgRarityFrame->material) << "the frame is greyed";
    EXPECT_TRUE(item->rimgDebris->material);
    // The same entry with the flag set has no material on its frame, which shows that the grey
    // look comes from the flag and not from the template.
    auto enough = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 5), true, {}, false, true,
                                         true, {});
    EXPECT_FALSE(enough->imgRarityFrame->material);
}

// Covers the ways a click can end: ignored when the sixth argument is false, passed to the
// caller's handler, dropped for a card, or answered with the detail popup. Real pointer clicks are
// used, so the event system and the widget's own click wiring are both exercised.
TEST_F(AwardItemsTest, ClicksOpenThePopupOrTheCallersHandler) {
    int handled = 0;
    auto off = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 5), true,
                                      [&](AwardResItemCtrl&) { ++handled; }, false, false, true, {});
    Click(*off->gameObject);
    EXPECT_EQ(handled, 0) << "not clickable: the handler is ignored";
    EXPECT_FALSE(UIRoot::popup());
    // Clicks go by screen position and the items share one parent, so each item is switched off
    // after its turn to keep it from taking the click meant for the next.
    off->gameObject->set_active(false);

    AwardResItemCtrl* got = nullptr;
    // The handler receives the clicked item itself. The address is kept to prove that it is this
    // very widget and not a copy.
    auto own = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 5), true,
                                      [&](AwardResItemCtrl& i) { ++handled, got = &i; }, false, true, true, {});
    Click(*own->gameObject);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(got, own.get());
    EXPECT_FALSE(UIRoot::popup()) << "a handler replaces the popup";
    own->gameObject->set_active(false);

    auto card = AwardResItemCtrl::Show(&panel->transform(), AwardData::InitParse(ResourceType::CARD, 1001, 1, -1), true,
                                       {}, false, true, true, {});
    Click(*card->gameObject);
    EXPECT_FALSE(UIRoot::popup()) << "a card opens nothing";
    card->gameObject->set_active(false);

    auto plain = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 5), true, {}, false, true,
                                        true, {});
    Click(*plain->gameObject);
    // UIRoot holds the popup under a general type, so the cast also checks which popup was opened.
    // Its name comes from the catalogue row of type 5, id 2, because the hand-made entry has none.
    auto popup = std::dynamic_pointer_cast<ResourceDetailInfoCtrl>(UIRoot::popup());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->txtName->text, "gold");
}

// An item shown through the tile map camera places its popup relative to itself. The map and its
// camera have to exist first, because the item's position is worked out through them.
TEST_F(AwardItemsTest, TheTileMapItemPlacesItsPopupAboveIt) {
    auto mapCam = eng::SceneObject::create("MapCamera");
    mapCam->transform().set_position({0, 0, -10});
    testing_support::BuildTestTileMap(1, 1);
    testing_support::AddMapCamera(*mapCam);
    auto item = AwardResItemCtrl::ShowFromTmCamera(&panel->transform(), Award(ResourceType::COMMON, 2, 5), true, {},
                                                   false, true, true);
    item->OnClickItemFromTmCamera();
    auto popup = std::dynamic_pointer_cast<ResourceDetailInfoCtrl>(UIRoot::popup());
    ASSERT_TRUE(popup);
    // With the pivot at the middle of the bottom edge, the popup's position marks its lower edge
    // and added height goes upwards, away from the item.
    EXPECT_EQ(popup->rectTransform()->pivot(), (eng::Vec2{0.5f, 0}));
    // The item's world position is turned into the local coordinates the popup is placed in, so
    // the two can be compared directly. The popup sits 46 units higher at the same x.
    const eng::Vec2 at = UIUtils::WorldToLocalPointInRectangle(item->transform->position());
    EXPECT_FLOAT_EQ(popup->transform->local_position().x, at.x);
    EXPECT_FLOAT_EQ(popup->transform->local_position().y, at.y + 46);
}

TEST_F(AwardItemsTest, TheExperienceBarFillsAndLevelsUpOnGameTime) {
    // The effect template has to be written before ShowSlider, which loads it while setting up the
    // bar.
    builtin_effect();
    // The bar fills at one full length per second. From 0.5 it reaches the end after 0.5 s and
    // shows Lv.4, needs another 1 s for Lv.5, and then 0.25 s more to stop at the end ratio, 1.75
    // s in total. The label starts at beginNum, and addPlayerLevel says how many times the bar
    // wraps.
    AwardSliderData bar = AwardSliderData::Parse(
        "Lv.", {{"beginNum", 3}, {"addPlayerLevel", 2}, {"addPlayerExp", "40"}, {"beginRatio", 0.5}, {"endRatio", 0.25}});
    // The experience arrives as the string "40" and is parsed into a number.
    EXPECT_EQ(bar.addCount, 40);
    auto item = AwardResItemCtrl::ShowSlider(&panel->transform(), Award(ResourceType::COMMON, 4, 1), bar);
    ASSERT_TRUE(item && Shown(item->Slider));
    ASSERT_TRUE(item->UpgradeFxCtrl->EffectGO());
    // Loading the effect shows it once (it plays on becoming active).
    const int loaded = item->UpgradeFxCtrl->EffectGO()->get<eng::ParticleSystem>()->play_count();
    EXPECT_EQ(item->txtCount->text, "Lv.3") << "the first step runs at once";
    EXPECT_FLOAT_EQ(item->Slider->value(), 0.5f);
    float t = 0;
    std::vector<std::pair<std::string, float>> changes;
    std::string last = item->txtCount->text;
    float endedAt = -1;
    // At 30 steps a second the cap of 90 gives 3 s, well past the expected 1.75 s, so a bar that
    // never gets there fails the checks below instead of hanging the test.
    for (int i = 0; i < 90 && endedAt < 0; ++i) {
        step(1, 1.0f / 30);
        t += 1.0f / 30;
        // A change is recorded once, with the time at which the new text was first seen. The
        // initial Lv.3 is stored beforehand and so is not counted.
        if (item->txtCount->text != last) changes.emplace_back(last = item->txtCount->text, t);
        // The exact comparison works only if the bar is set to the end ratio itself when it
        // finishes, and not merely brought near it.
        if (item->txtCount->text == "Lv.5" && item->Slider->value() == 0.25f) endedAt = t;
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, "Lv.4");
    // The tolerance of 0.05 s is a little more than one step of 0.033 s, since a change can be
    // noticed up to a step late.
    EXPECT_NEAR(changes[0].second, 0.5f, 0.05f);
    EXPECT_EQ(changes[1].first, "Lv.5");
    EXPECT_NEAR(changes[1].second, 1.5f, 0.05f);
    EXPECT_NEAR(endedAt, 1.75f, 0.05f);
    // Plays are counted against the number taken after loading, so the play caused by loading does
    // not count as a level-up.
    EXPECT_EQ(item->UpgradeFxCtrl->EffectGO()->get<eng::ParticleSystem>()->play_count() - loaded, 2)
        << "one play per level-up";

    // Without level-ups the bar would have to run backwards from 0.8 to 0.3, so it is set to the
    // end value with no animation. No step is run before the check.
    auto down = AwardResItemCtrl::ShowSlider(&panel->transform(), Award(ResourceType::COMMON, 4, 1),
                                             AwardSliderData::Parse("", {{"beginRatio", 0.8}, {"endRatio", 0.3}}));
    EXPECT_FLOAT_EQ(down->Slider->value(), 0.3f) << "no level-ups and an end below the start: the end at once";
}

TEST_F(AwardItemsTest, ChangeItemColorReusesPaletteEffectsOrAddsOnePerImage) {
    auto item = AwardResItemCtrl::Show(&panel->transform(), Award(ResourceType::COMMON, 2, 5), true, {}, false, true,
                                       true, {});
    // Image and RawImage objects are both counted, because each of them receives its own palette
    // effect.
    const size_t images = item->gameObject->get_all_in_children<eng::Image>(true).size() +
                          item->gameObject->get_all_in_children<eng::RawImage>(true).size();
    AwardHelper::ChangeItemColor(*item, {1, 0, 0, 1});
    auto effects = item->gameObject->get_all_in_children<UIEffect::PaletteEffect>(true);
    EXPECT_EQ(effects.size(), images);
    for (auto* e : effects) {
        EXPECT_EQ(e->gray, 0);
        EXPECT_EQ(e->color, (eng::Color{1, 0, 0, 1}));
        EXPECT_TRUE(e->isPlay);
    }
    // The grey value of one effect is disturbed on purpose. The second call must reset it to 0 as
    // well as write the new colour, and the unchanged total proves that no second effect was
    // stacked on an image.
    effects.front()->gray = 0.7f;
    AwardHelper::ChangeItemColor(*item, {0, 1, 0, 1});
    EXPECT_EQ(item->gameObject->get_all_in_children<UIEffect::PaletteEffect>(true).size(), images) << "reused";
    EXPECT_EQ(effects.front()->gray, 0);
    EXPECT_EQ(effects.front()->color, (eng::Color{0, 1, 0, 1}));
}

// ---------------------------------------------------------------- the resource item widgets

TEST_F(AwardItemsTest, CostItemColoursTheCountAgainstTheOwnedCount) {
    // One row per combination of type, need, owned count and colour set. The text is the full
    // label including its colour tags.
    struct Case {
        int type, id;
        int64_t need, owned;
        bool dark;
        std::string text;
    };
    // The unit for ten thousands is read from the same language table the widget uses, so the
    // expected text does not depend on the language.
    const std::string unit = HotBehaviour::LANG(1173);
    // A common resource shows just the needed count, coloured by whether the owned count covers
    // it. Other types show owned/need with the colour on the owned part. For example, 200000 owned
    // against 150000 needed gives 20 and 15 with the unit, in green. The dark flag selects one of
    // two pairs of red and green.
    const Case cases[] = {
        {5, 2, 300, 250, true, "<color=#d00019FF>300</color>"},
        {5, 2, 300, 500, true, "<color=#018730FF>300</color>"},
        {5, 2, 300, 250, false, "<color=#FB4141FF>300</color>"},
        {8, 7, 3, 5, false, "<color=#91FFAEFF>5</color>/3"},
        {8, 7, 3, 1, true, "<color=#d00019FF>1</color>/3"},
        {7, 3, 150000, 200000, true, "<color=#018730FF>20" + unit + "</color>/15" + unit},
    };
    for (const Case& c : cases) {
        // The owned count has to be in the resource module before Show, which reads it while
        // writing the label.
        Own(c.type, c.id, c.owned);
        auto item = ResCostItem::Show(&panel->transform(), *Award(static_cast<ResourceType>(c.type), c.id, c.need),
                                      false, true, true, c.dark);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->txtCount->text, c.text) << c.type << "," << c.id << " owned " << c.owned;
        // This is the label's base colour, which applies to text outside the tags, such as the
        // "/3". It depends on the colour set and not on whether the player has enough.
        EXPECT_EQ(item->txtCount->color,
                  ZRUtilColor::HexStringToColorRGBA(c.dark ? "#99542FFF" : "#FFF2C8FF"));
    }
    Own(8, 7, 5);
    auto light = ResCostItem::Show(&panel->transform(), *Award(ResourceType::EquipMaterial, 7, 3), false, true, true,
                                   false);
    // The item was built with the light set and owns 5, so needing 10 turns the owned part red.
    // Both the tag and the base colour now come from the dark set.
    light->RefreshCount(10);
    EXPECT_EQ(light->txtCount->text, "<color=#d00019FF>5</color>/10") << "RefreshCount always uses the dark set";
    EXPECT_EQ(light->txtCount->color, ZRUtilColor::HexStringToColorRGBA("#99542FFF"));
    // The given text is shown as it stands, in the dark set's green, without comparing anything
    // with the owned count.
    light->JustShowInputCouny("x9");
    EXPECT_EQ(light->txtCount->text, "<color=#018730FF>x9</color>");
}

// Cost items use the second, small piece of the image path and show one holder per kind of
// resource. The fragment backgrounds end in the configured rarity: 3 for the material, 4 for hero
// 1001's debris.
TEST_F(AwardItemsTest, CostItemIconsByType) {
    auto gold = ResCostItem::Show(&panel->transform(), *Award(ResourceType::COMMON, 2, 1), false, true, true, true);
    EXPECT_TRUE(Shown(gold->ResItemImg) && !Shown(gold->imgEquipMatBG) && !Shown(gold->imgHeroDebrisBG));
    EXPECT_EQ(SpriteOf(gold->ResItemImg), "gold_small");
    auto book = ResCostItem::Show(&panel->transform(), *Award(ResourceType::SKILLBOOK, 3, 1), false, true, true, true);
    EXPECT_TRUE(Asked("CommonAtlas", "book_small"));
    EXPECT_FALSE(Shown(book->ResItemImg)) << "only a normal currency shows its icon";
    auto iron = ResCostItem::Show(&panel->transform(), *Award(ResourceType::EquipMaterial, 7, 1), false, true, true, true);
    EXPECT_TRUE(Shown(iron->imgEquipMatBG));
    EXPECT_EQ(SpriteOf(iron->imgEquipMat), "iron_small");
    EXPECT_TRUE(Asked("EquipMaterial", "iron_small"));
    EXPECT_EQ(SpriteOf(iron->imgEquipMatBG), "fragment_64_3");
    // The fifth argument is false here, which hides the count label.
    auto debris = ResCostItem::Show(&panel->transform(), *Award(ResourceType::CardDebris, 1001, 1), false, true, false,
                                    true);
    EXPECT_TRUE(Shown(debris->imgHeroDebrisBG) && !Shown(debris->txtCount));
    EXPECT_EQ(SpriteOf(debris->imgHeroDebrisBG), "fragment_64_4");
    step(2);
    EXPECT_TRUE(TextureAsked("CardHead/cs1001"));
}

TEST_F(AwardItemsTest, MaskedCostItemFetchesTheRecordAndOpensTheDialog) {
    // The answer is keyed by type and then by id, with the owned count in the dynamic part and the
    // configuration in the static part. It is set up before the click, because the click is what
    // sends the request.
    peer.reply(kGetPlayerRes,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"dynamic_data", {{"6", {{"1001", {{"r_num", 1234567}}}}}}},
                              {"static_data",
                               {{"6", {{"1001", {{"r_type", "6"}, {"r_id", 1001}, {"name", "debris"}, {"desc", "dd"},
                                                  {"img", "c1001"}, {"params", "30,0,4,0,1,2,0"}, {"forward", ""},
                                                  {"rarity", 4}}}}}}}}));
    // The third argument makes the item open the masked dialog when clicked, in place of the
    // anchored popup.
    auto item = ResCostItem::Show(&panel->transform(), *Award(ResourceType::CardDebris, 1001, 30), true, true, true, true);
    Click(*item->gameObject);
    std::shared_ptr<ResourceMaskDetailInfoCtrl> dialog;
    // The dialog is created only after the server has answered, so the test runs frames until it
    // appears under the default panel.
    ASSERT_TRUE(pump_until([&] {
        dialog = HotGameObjectExt::GetHotComponentInChildren<ResourceMaskDetailInfoCtrl>(*UIRootCtrl::inst()->defaultPanel);
        return dialog != nullptr;
    }));
    // The request names the resource as a pair of type and id inside a list.
    EXPECT_EQ(peer.requests_for(kGetPlayerRes).back()["data"], (eng::Json{{"res_type_id", {{6, 1001}}}}));
    EXPECT_EQ(dialog->txtCount->text, HotBehaviour::LANG(247) + "1234567/30") << "no conversion in the dialog";
    EXPECT_EQ(dialog->btnDetailLabel->text, HotBehaviour::LANG(248));
    auto icon = HotGameObjectExt::GetHotComponentInChildren<AwardResItemCtrl>(*dialog->ResItemContainerGo);
    ASSERT_TRUE(icon);
    // The z scale is 0 here, unlike the icon in the anchored popup, which is scaled by 0.9 on all
    // three axes.
    EXPECT_EQ(icon->transform->local_scale(), (eng::Vec3{0.9f, 0.9f, 0}));
    EXPECT_FALSE(Shown(icon->txtCount));

    // A tap on the mask closes the dialog at once.
    dialog->MaskBg->owner().get<eng::Button>()->press();
    EXPECT_TRUE(IsNone(dialog));
}

TEST_F(AwardItemsTest, MaskedDialogShowsNothingForACardOrAnEmptyAnswer) {
    peer.reply(kGetPlayerRes, Rule(Rule::Kind::Now, "", eng::Json{{"dynamic_data", eng::Json::object()}}));
    ResourceMaskDetailInfoCtrl::ShowPlayerRes(ResourceType::COMMON, 2);
    // That something does not appear can only be checked once the answer has been handled. The
    // test therefore waits until the request has gone out and nothing is pending, then runs two
    // more frames.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kGetPlayerRes).size() == 1 && rpc->PendingCount() == 0; }));
    step(2);
    // This answer does hold data for the card, so the missing dialog is due to the type and not to
    // an empty answer.
    peer.reply(kGetPlayerRes, Rule(Rule::Kind::Now, "",
                                   eng::Json{{"dynamic_data", {{"1", {{"1001", {{"r_num", 1}}}}}}},
                                             {"static_data", {{"1", {{"1001", Static(1, 1001)}}}}}}));
    ResourceMaskDetailInfoCtrl::ShowPlayerRes(ResourceType::CARD, 1001);
    ResourceMaskDetailInfoCtrl::ShowPlayerRes(ResourceType::CARD, 1001);
    // The total of 3 is the first request plus one for each of the two identical calls, so a
    // repeated call is not served from an earlier answer.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(kGetPlayerRes).size() == 3 && rpc->PendingCount() == 0; }))
        << "always fetched";
    step(2);
    EXPECT_FALSE(HotGameObjectExt::GetHotComponentInChildren<ResourceMaskDetailInfoCtrl>(*UIRootCtrl::inst()->defaultPanel));
}

TEST_F(AwardItemsTest, SimpleItemModesWriteTheCountText) {
    struct Case {
        std::string cost;
        ResSimpleItem::MODE mode;
        int64_t owned;
        std::string text;
        eng::Color color;
    };
    const eng::Color black{0, 0, 0, 1}, red{1, 0, 0, 1};
    const std::string wan = HotBehaviour::LANG(249);
    // FOR_UP_OR_DOWN writes the sign and colour of the change and ignores the owned count. DEFAULT
    // shortens from 10000 up, so 25000 becomes 2.5 with the unit while 9999 stays in full. The
    // label turns red when the owned count is below the cost; 9999 owned against 9999 is enough
    // and stays black.
    const Case cases[] = {
        {"5,2,-30", ResSimpleItem::MODE::FOR_UP_OR_DOWN, 0, "<color=#ba2108>-30</color>", black},
        {"5,2,30", ResSimpleItem::MODE::FOR_UP_OR_DOWN, 0, "<color=#018730>+30</color>", black},
        {"5,2,25000", ResSimpleItem::MODE::DEFAULT, 30000, "2.5" + wan, black},
        {"5,2,25000", ResSimpleItem::MODE::DEFAULT, 100, "2.5" + wan, red},
        {"5,2,9999", ResSimpleItem::MODE::DEFAULT, 9999, "9999", black},
        {"5,2,1000000", ResSimpleItem::MODE::DEFAULT, 0, "100" + wan, red},
    };
    // The items need a parent with a horizontal layout, because the widget may change the spacing
    // of the row it sits in.
    auto row = eng::SceneObject::create("Row", &panel->transform());
    row->add<eng::LayoutRect>();
    auto& layout = row->add<eng::HorizontalLayoutGroup>();
    for (const Case& c : cases) {
        // Each case a fresh fetch: the owned count of the last one is stale.
        ServerAt(1'000'000 + 100 * (&c - cases));
        // The spacing is set back for each case, so a value written by one item cannot pass for
        // the work of the next.
        layout.spacing = 5;
        peer.reply(kGetPlayerRes,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"dynamic_data", {{"5", {{"2", {{"r_num", c.owned}}}}}}},
                                  {"static_data", {{"5", {{"2", Static(5, 2)}}}}}}));
        auto item = ResSimpleItem::Show(row->transform(), c.cost, c.mode);
        // The label gets a colour that no case expects, so a match below proves that the widget
        // wrote it when the answer arrived.
        item->txtCostCount->color = {0.5f, 0.5f, 0.5f, 1};
        ASSERT_TRUE(pump_until([&] { return item->_resData != nullptr; })) << c.cost;
        EXPECT_EQ(item->txtCostCount->text, c.text) << c.cost;
        // The colour column has no meaning for FOR_UP_OR_DOWN, which colours through tags in the
        // text.
        if (c.mode == ResSimpleItem::MODE::DEFAULT) {
            EXPECT_EQ(item->txtCostCount->color, c.color) << c.cost;
        }
        EXPECT_EQ(Shown(item->imgBGUpDown), c.mode == ResSimpleItem::MODE::FOR_UP_OR_DOWN);
        // Only the cost of one million widens the row, from 5 to 120.
        EXPECT_EQ(layout.spacing, c.cost == "5,2,1000000" ? 120 : 5) << c.cost;
    }
}

TEST_F(AwardItemsTest, SimpleItemIcons) {
    // One answer holds both resources, so it serves whichever of the two items asks.
    peer.reply(kGetPlayerRes,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"dynamic_data", {{"6", {{"1001", {{"r_num", 1}}}}}, {"8", {{"7", {{"r_num", 1}}}}}}},
                              {"static_data",
                               {{"6", {{"1001", Static(6, 1001, 4, "30,0,4,0,1,2,0")}}}, {"8", {{"7", Static(8, 7, 3)}}}}}}));
    auto iron = ResSimpleItem::Show(panel->transform(), "8,7,1", ResSimpleItem::MODE::DEFAULT);
    auto debris = ResSimpleItem::Show(panel->transform(), "6,1001,1", ResSimpleItem::MODE::DEFAULT);
    ASSERT_TRUE(pump_until([&] { return iron->_resData && debris->_resData; }));
    EXPECT_TRUE(Asked("CommonAtlas", "fragment_64_4")) << "the debris icon";
    // The sprite name comes from the static row of the answer. The local catalogue would have
    // given iron_small.
    EXPECT_EQ(SpriteOf(iron->imgItem), "small") << "the 64 piece from the equipment atlas";
    EXPECT_TRUE(Asked("EquipMaterial", "small"));
    EXPECT_FALSE(Shown(iron->imgFrame));
    EXPECT_TRUE(Shown(iron->imgRarity));
    EXPECT_FALSE(Shown(debris->imgFrame) || Shown(debris->imgItem));
    EXPECT_EQ(SpriteOf(debris->imgRarity), "fragment_64_4");
}

TEST_F(AwardItemsTest, ResourceItemPicksItsFace) {
    auto item = UIUtils::CreateUIElement<ResourceItem>(&panel->transform(), ResourceItem::kPath);
    // The reference stays valid through all the binds below, because a bind replaces the face
    // inside the content object and not the object itself.
    auto& content = *item->wrapper()->GO_content;
    // The value is given as type, id and count. The same item is bound again for each kind, so the
    // test also covers the change from one face to another.
    item->BindValue({1, 1001, 2}, true, true);
    EXPECT_EQ(item->wrapper()->count->content(), "2");
    auto card = HotGameObjectExt::GetHotComponentInChildren<CardSmallCardCtrl>(content);
    ASSERT_TRUE(card);
    // Inside a resource item the card hides all four optional parts, whereas the award item keeps
    // the level.
    EXPECT_FALSE(card->_isShowLv || card->_isShowPawnType || card->_isShowStart || card->_isShowCountry);
    EXPECT_EQ(card->CardId(), 1001);

    item->BindValue({6, 1001, 3}, false, false);
    EXPECT_EQ(item->wrapper()->count->content(), "");
    // No frame has run since the bind, so the old face must be gone at once and not at the end of
    // the frame.
    EXPECT_EQ(content.transform().child_count(), 1) << "the old face is destroyed";
    auto piece = HotGameObjectExt::GetHotComponentInChildren<AwardResItemCtrl>(content);
    ASSERT_TRUE(piece);
    EXPECT_EQ(SpriteOf(piece->imgDebrisBG), "prop_card1_ym_0") << "not enough: greyed";

    item->BindValue({5, 2, 4}, true, true);
    // A common resource uses a third kind of face, filled from the catalogue: the name gold, the
    // large image piece and a frame for rarity 1.
    auto reward = HotGameObjectExt::GetHotComponentInChildren<RewardItem>(content);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->info().name, "gold");
    EXPECT_TRUE(Asked("CommonAtlas", "gold_big"));
    EXPECT_TRUE(Asked("CommonAtlas", "award_frame_1"));

    // Id 99 has no catalogue row. The face is still created, with an empty record whose id is 0,
    // and it has to be looked up again because the previous one was destroyed.
    item->BindValue({5, 99, 4}, true, true);
    reward = HotGameObjectExt::GetHotComponentInChildren<RewardItem>(content);
    ASSERT_TRUE(reward) << "no catalogue entry: a blank face";
    EXPECT_EQ(reward->info().id, 0);
}

TEST_F(AwardItemsTest, AGreyedResourceItemCopiesWithItsGreyLook) {
    auto item = UIUtils::CreateUIElement<ResourceItem>(&panel->transform(), ResourceItem::kPath);
    item->BindValue({6, 1001, 3}, false, false);
    auto piece = HotGameObjectExt::GetHotComponentInChildren<AwardResItemCtrl>(*item->wrapper()->GO_content);
    ASSERT_TRUE(piece);
    ASSERT_TRUE(piece->imgRarityFrame->material) << "not enough: greyed";
    // The name is saved now because the widget goes away with the original below. It is the only
    // link by which the matching frame can be found in the copy.
    const std::string frameName = piece->imgRarityFrame->owner().name();

    eng::Ref<eng::SceneObject> copy;
    ASSERT_NO_THROW(copy = eng::instantiate(*item->gameObject, &panel->transform()));
    ASSERT_TRUE(copy);
    // The original is destroyed immediately, so a material that lived only as long as the original
    // would be missing from the copy.
    eng::destroy_now(*item->gameObject);
    eng::SceneObject* frame = nullptr;
    for (eng::Image* image : copy->get_all_in_children<eng::Image>(true))
        if (image->owner().name() == frameName) frame = &image->owner();
    ASSERT_TRUE(frame) << frameName;
    eng::Graphic* g = frame->get<eng::Graphic>();
    ASSERT_TRUE(g->material) << "the copy keeps its grey material after the original went";
    EXPECT_EQ(g->material->shader_name, "UI/DefaultGray");
}

TEST_F(AwardItemsTest, ResourceSimpleItemAndTheRangeItem) {
    auto cell = UIUtils::CreateUIElement<ResourceSimpleItem>(&panel->transform(), ResourceSimpleItem::kPath);
    // Debris shows its picture as a texture in the raw image and turns the sprite icon off. The
    // material bound next is requested as a sprite, with the large piece of its image.
    cell->BindValue({6, 1001, 8});
    EXPECT_EQ(cell->wrapper()->title->content(), "8");
    EXPECT_TRUE(Shown(cell->wrapper()->RawImage_icon) && !cell->wrapper()->icon->gameObject->active_self());
    step(2);
    EXPECT_TRUE(TextureAsked("CardHead/cs1001"));
    cell->BindValue({8, 7, 9});
    EXPECT_TRUE(Asked("CommonAtlas", "iron_big")) << "the image named exactly";
    EXPECT_TRUE(Asked("CommonAtlas", "award_frame_3"));

    // The label shows the two bounds and not the entry's own count of 7. With an upper bound of 0,
    // as in the next item, there is no range and the count is shown.
    auto range = CommonSimpleResItem::ShowAsRange(&panel->transform(), Award(ResourceType::COMMON, 2, 7), 2, 5);
    EXPECT_EQ(range->txtCount->text, "2~5");
    EXPECT_EQ(SpriteOf(range->imgItem), "small");
    auto single = CommonSimpleResItem::ShowAsRange(&panel->transform(), Award(ResourceType::COMMON, 2, 7), 2, 0);
    EXPECT_EQ(single->txtCount->text, "7");
    // The second item is switched off so that it cannot take the click meant for the range item.
    single->gameObject->set_active(false);
    Click(*range->gameObject);
    EXPECT_TRUE(std::dynamic_pointer_cast<ResourceDetailInfoCtrl>(UIRoot::popup()));
}

// ---------------------------------------------------------------- the popup

TEST_F(AwardItemsTest, PopupGrowsByItsRowsAndItsDescription) {
    // The count label is written when the popup opens, so the owned row has to be stored first.
    Own(5, 2, 150000);
    auto anchor = eng::SceneObject::create("Anchor", &panel->transform());
    auto& rect = anchor->add<eng::LayoutRect>();
    // Gold has three forward rows. Each adds 60 plus a gap of 10, and the fixed parts add 150 to
    // the base of 300, which makes 660. The material popup further down has no rows and ends at
    // 350.
    auto popup = ResourceDetailInfoCtrl::Show(&rect, 5, 2, true, {});
    ASSERT_TRUE(popup);
    EXPECT_EQ(UIRoot::popup(), popup);
    EXPECT_EQ(popup->txtName->text, "gold");
    EXPECT_EQ(popup->txtCount->text, HotBehaviour::LANG(247) + LogicUtils::ConvertResNumToString(150000));
    EXPECT_EQ(popup->btnShowDetail->transform().child_count(), 3);
    EXPECT_TRUE(Shown(popup->ButtomObj));
    // The template's description is one line; "gold desc" is one line too.
    EXPECT_FLOAT_EQ(popup->rectTransform()->rect().size().y, 300 + (60 + 10) * 3 + 50 + 50 + 50);
    auto icon = HotGameObjectExt::GetHotComponentInChildren<ResourceItem>(*popup->ResItemContainerGo);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->transform->local_scale(), (eng::Vec3{0.9f, 0.9f, 0.9f}));

    // The book's forward id 900 has no row in the forward table. That gives no buttons and hides
    // the bottom part, unlike an empty forward text, which leaves the bottom part as it was.
    auto book = ResourceDetailInfoCtrl::Show(&rect, 7, 3, false, {});
    step(1);
    // Opening a second popup removes the first, which is seen as gone after one more frame.
    EXPECT_TRUE(IsNone(popup)) << "one popup at a time";
    EXPECT_EQ(book->btnShowDetail->transform().child_count(), 0);
    EXPECT_FALSE(Shown(book->ButtomObj)) << "ids that match no row";

    auto iron = ResourceDetailInfoCtrl::Show(&rect, 8, 7, false, {});
    EXPECT_TRUE(Shown(iron->ButtomObj)) << "no forward: as the template has it";
    EXPECT_FLOAT_EQ(iron->rectTransform()->rect().size().y, 300 + 50);

    // For debris the label also shows how many pieces make a card, the 30 of the configuration
    // row. The owned count is shortened here, unlike in the masked dialog.
    Own(6, 1001, 1234567);
    auto debris = ResourceDetailInfoCtrl::Show(&rect, 6, 1001, false, {});
    EXPECT_EQ(debris->txtCount->text, HotBehaviour::LANG(247) + LogicUtils::ConvertResNumToString(1234567) + "/30");
    EXPECT_EQ(debris->btnDetailLabel->text, HotBehaviour::LANG(248));
    EXPECT_EQ(debris->btnShowDetail->transform().child_count(), 0);
}

TEST_F(AwardItemsTest, PopupDescriptionGrowthFollowsTheTextMetric) {
    // Resource (7, 9) has a longer description: the popup grows by its extra lines.
    auto anchor = eng::SceneObject::create("Anchor", &panel->transform());
    auto& rect = anchor->add<eng::LayoutRect>();
    // The first line already fits the template, so only the two extra lines count: 300 + 48 + 50 =
    // 398.
    auto popup = ResourceDetailInfoCtrl::Show(&rect, 7, 9, false, {});
    // 90 half-em letters of size 20 in 300 wide: three lines of 24.
    EXPECT_FLOAT_EQ(popup->rectTransform()->rect().size().y, 300 + 2 * 24 + 50);
}

TEST_F(AwardItemsTest, ForwardButtonsAreBoundIdsAndCloseThePopup) {
    auto anchor = eng::SceneObject::create("Anchor", &panel->transform());
    auto& rect = anchor->add<eng::LayoutRect>();
    int forwarded = 0;
    // The fourth argument makes the buttons display-only. They are still listed and bound to their
    // rows, but a press neither runs the callback nor closes the popup.
    auto popup = ResourceDetailInfoCtrl::Show(&rect, 5, 2, true, [&] { ++forwarded; });
    auto buttons = HotGameObjectExt::GetHotComponentsInChildren<ResForwardInfoCtrl>(*popup->btnShowDetail);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->config->ID(), 101);
    EXPECT_EQ(buttons[2]->config->ForwardTitle(), "t3");
    EXPECT_TRUE(buttons[0]->onShowBtn);
    buttons[1]->OnClick();
    EXPECT_EQ(forwarded, 0) << "display-only buttons ignore presses";
    EXPECT_FALSE(IsNone(popup));
    // The first popup is closed and a frame is run, so the buttons found next belong to the new
    // popup alone.
    popup->Dispose();
    step(1);
    popup = ResourceDetailInfoCtrl::Show(&rect, 5, 2, false, [&] { ++forwarded; });
    buttons = HotGameObjectExt::GetHotComponentsInChildren<ResForwardInfoCtrl>(*popup->btnShowDetail);
    ASSERT_EQ(buttons.size(), 3u);
    // A working button does two things: it runs the caller's callback and disposes the popup it
    // sits in.
    buttons[1]->OnClick();
    EXPECT_EQ(forwarded, 1);
    step(1);
    EXPECT_TRUE(IsNone(popup)) << "a forward button disposes the popup";

    // Ids are values, never SQL: a quote in the text lists nothing and breaks nothing.
    auto parent = eng::SceneObject::create("List", &panel->transform());
    EXPECT_EQ(ListResourceForwardButtons(*parent, "101') or ('1'='1", {}, false), 0);
    // The ids are given as 103,101 but the buttons follow the order of the forward table, so 101
    // comes first.
    EXPECT_EQ(ListResourceForwardButtons(*parent, "103,101", {}, false), 2);
    auto listed = HotGameObjectExt::GetHotComponentsInChildren<ResForwardInfoCtrl>(*parent);
    // Two buttons in total also prove that the earlier call with the quoted text left nothing
    // under this parent.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->config->ID(), 101) << "in table order";
    popup = ResourceDetailInfoCtrl::Show(&rect, 5, 2, false, {});
    popup->OnClickDetail();
    EXPECT_TRUE(log->has(LogLevel::Error, "OnClickDetail"));
}

}  // namespace
}  // namespace card_testing
