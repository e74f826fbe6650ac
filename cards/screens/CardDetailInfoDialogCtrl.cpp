/*
 * Shows one hero's details in a popup: card face, country, rarity, profession, fighting value, two
 * attributes and two skill grids. Show creates the dialog and Init finds its grids, stores the
 * hero, starts the blur and calls Wire; the blur's callback then runs RefreshUI, which does the
 * actual filling. The grid renderers and click handlers take no copies but read hero, skillsInfo
 * and HeroPassiveSkills from the dialog when they run, so RefreshUI updates these before it sets
 * the matching grid's item count. Callbacks hold the dialog weakly, since it can be closed before
 * they fire.
 */
#include "cards/screens/CardDetailInfoDialogCtrl.h"

#include <fmt/format.h>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardInfo.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/EquipmentPopups.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/ResourceModule.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"

CardDetailInfoDialogCtrl::CardDetailInfoDialogCtrl() = default;
CardDetailInfoDialogCtrl::~CardDetailInfoDialogCtrl() = default;

// The strings are the registered names and are independent of the C++ identifiers, so renaming a
// member here does not rename it for whatever looks it up by string. The grids and the name label
// are not registered; Init finds them by child path instead.
void CardDetailInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<CardDetailInfoDialogCtrl>& c) {
    c.field("BlurMaskRawImg", &CardDetailInfoDialogCtrl::BlurMaskRawImg);
    c.field("CardContainerGo", &CardDetailInfoDialogCtrl::CardContainerGo);
    c.field("ProfessionTipsContainerGo", &CardDetailInfoDialogCtrl::ProfessionTipsContainerGo);
    c.field("TitleText", &CardDetailInfoDialogCtrl::TitleText);
    c.field("CountryLableText", &CardDetailInfoDialogCtrl::CountryLableText);
    c.field("RarityLableText", &CardDetailInfoDialogCtrl::RarityLableText);
    c.field("ProfessionLableText", &CardDetailInfoDialogCtrl::ProfessionLableText);
    c.field("FightingValueText", &CardDetailInfoDialogCtrl::FightingValueText);
    c.field("level", &CardDetailInfoDialogCtrl::level);
    c.field("CountryRarityColorImg", &CardDetailInfoDialogCtrl::CountryRarityColorImg);
    c.field("CountryBgImg", &CardDetailInfoDialogCtrl::CountryBgImg);
    c.field("CountyIconImg", &CardDetailInfoDialogCtrl::CountyIconImg);
    c.field("CardRarityIconImg", &CardDetailInfoDialogCtrl::CardRarityIconImg);
    c.field("ProfessionIconImg", &CardDetailInfoDialogCtrl::ProfessionIconImg);
    c.method("OnClickClose", &CardDetailInfoDialogCtrl::OnClickClose);
}

// Needs the dialog to be held by a shared pointer already, so it cannot be used from the
// constructor.
std::weak_ptr<CardDetailInfoDialogCtrl> CardDetailInfoDialogCtrl::Weak() {
    return std::static_pointer_cast<CardDetailInfoDialogCtrl>(shared_from_this());
}

// The dialog may be returned before it is filled, because the filling waits for the blur callback.
// Callers must handle null when the template cannot be added.
std::shared_ptr<CardDetailInfoDialogCtrl> CardDetailInfoDialogCtrl::Show(const std::shared_ptr<CardHeroModel>& hero,
                                                                         const std::shared_ptr<CardGroupModel>& inGroup) {
    auto dialog = LogicUtils::AddHotChild<CardDetailInfoDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (!dialog) {
        eng::log::error(std::string("no card detail dialog in ") + kPath);
        return nullptr;
    }
    dialog->Init(hero, inGroup);
    return dialog;
}

// Returns a borrowed pointer, null when the child or its UIButton script is absent. Callers test
// it and use it at once instead of storing it.
UIButton* CardDetailInfoDialogCtrl::button(const std::string& name) const {
    auto* t = gameObject ? gameObject->transform().find(name) : nullptr;
    return t ? HotGameObjectExt::GetHotComponent<UIButton>(t->owner()).get() : nullptr;
}

namespace {

// Same lookup by path as button(), but it returns a Hot handle that can be stored and locked
// later. A wrong path gives an empty handle, so that grid simply stays unwired and nothing is
// logged here.
template <class T>
Hot<T> CardDetailInfoScriptAt(eng::SceneObject* root, const char* path) {
    auto* t = root ? root->transform().find(path) : nullptr;
    return t ? Hot<T>(HotGameObjectExt::GetHotComponent<T>(t->owner())) : Hot<T>();
}

// The click tip "name:desc" of a job row; none without the row (logged).
std::string CardDetailInfoJobTip(const ZRSqliteRow* row) { return row ? (*row)["name"] + ":" + (*row)["desc"] : ""; }

}  // namespace

void CardDetailInfoDialogCtrl::Init(const std::shared_ptr<CardHeroModel>& card,
                                    const std::shared_ptr<CardGroupModel>& group) {
    eng::SceneObject* root = gameObject.get();
    // These paths must match the child names in the template, including the full route through the
    // scroll view for the passive skills.
    attributes = CardDetailInfoScriptAt<UIGrid>(root, "attributes");
    skillsGridHot = CardDetailInfoScriptAt<UIGrid>(root, "skills");
    passiveSkills = CardDetailInfoScriptAt<UIGrid>(root, "Scroll View/Viewport/passiveSkills");
    auto* name = root ? root->transform().find("Text") : nullptr;
    cardName = name ? eng::Ref<eng::Text>(name->owner().get<eng::Text>()) : eng::Ref<eng::Text>();
    skillsInfo.clear();
    HeroPassiveSkills.clear();
    if (TitleText) TitleText->text = LANG(kTitleText);
    if (cardName && card) cardName->text = card->name();
    AutoDestoryWhenChange = true;
    hero = card;
    inGroup = group;
    // The blur may finish after the dialog has been closed, so the callback locks a weak pointer
    // and also checks IsNone. With a null card it skips RefreshUI, and the dialog keeps only its
    // title and blur.
    auto weak = Weak();
    EffectUtils::ShowBlurEffect(gameObject.get(), BlurMaskRawImg.get(), [weak] {
        auto self = weak.lock();
        if (self && !IsNone(self) && self->hero) self->RefreshUI(self->hero);
    });
    Wire();
}

// Meant to run once per dialog, as Init does: the click listeners are added, not replaced, so a
// second call would open each popup twice.
void CardDetailInfoDialogCtrl::Wire() {
    auto alive = cardscreen::AliveOf(Weak());
    // The index is checked against the list at the time of drawing, because RefreshUI empties and
    // rebuilds skillsInfo while the grid may still hold items from an earlier count.
    cardscreen::RenderItems<CardSkillItem>(skillsGridHot, [alive](int i, CardSkillItem& item) {
        auto self = alive();
        if (!self || i < 0 || i >= static_cast<int>(self->skillsInfo.size())) return;
        item.Bind(cardscreen::SkillArgs(self->skillsInfo[static_cast<size_t>(i)]));
    });
    if (auto grid = skillsGridHot.lock()) grid->RefreshAllItems();
    // Shared by both skill grids. It captures nothing and takes the list as an argument, so each
    // click uses the dialog's current list; an index past its end, or a popup that could not be
    // made, shows nothing.
    auto describe = [](const std::vector<std::shared_ptr<SkillInfo>>& list, int i) {
        if (i < 0 || i >= static_cast<int>(list.size())) return;
        if (auto popup = CardDetailSkillDescDiolagCtrl::Show(list[static_cast<size_t>(i)]))
            UIUtils::ShowPopup(popup, kPopupAt);
    };
    if (auto grid = skillsGridHot.lock())
        grid->onClick.AddListener([alive, describe](int i, UIBase*) {
            if (auto self = alive()) describe(self->skillsInfo, i);
        });
    // Same pattern as the skill grid, but over HeroPassiveSkills. The renderer and the click
    // handler must use the same list, or a click would describe a different skill from the one
    // drawn.
    cardscreen::RenderItems<CardSkillItem>(passiveSkills, [alive](int i, CardSkillItem& item) {
        auto self = alive();
        if (!self || i < 0 || i >= static_cast<int>(self->HeroPassiveSkills.size())) return;
        item.Bind(cardscreen::SkillArgs(self->HeroPassiveSkills[static_cast<size_t>(i)]));
    });
    if (auto grid = passiveSkills.lock())
        grid->onClick.AddListener([alive, describe](int i, UIBase*) {
            if (auto self = alive()) describe(self->HeroPassiveSkills, i);
        });
    // Slot 0 is Hp and slot 1 is the hero's main attribute: Strength, unless it is exactly 0, then
    // Intell. A hero with Strength 0 and Intell 40 therefore shows Hp and Intell 40.
    cardscreen::RenderItems<CardAttributeItem>(attributes, [alive](int i, CardAttributeItem& item) {
        auto self = alive();
        if (!self || !self->hero) return;
        int id = static_cast<int>(CardAttribute::Hp);
        if (i == 1)
            id = self->hero->GetAttributeValue(static_cast<int>(CardAttribute::Strength)) == 0
                     ? static_cast<int>(CardAttribute::Intell)
                     : static_cast<int>(CardAttribute::Strength);
        // The order follows the marks of CardAttributeItem: value at 0, attribute id at 1.
        item.Bind(eng::rt::Args{self->hero->GetAttributeValue(id), id});
    });
    // The hero is read at the click, so the popup follows the last hero given to RefreshUI, not
    // the one present when the listener was added.
    if (auto* b = button("equipBtn"))
        b->onClick().add_listener([alive] {
            auto self = alive();
            if (!self) return;
            if (auto popup = CardEquipmentDescInfoDialogCtrl::Create(self->hero)) UIUtils::ShowPopup(popup, kPopupAt);
        });
    if (auto* b = button("infoBtn"))
        b->onClick().add_listener([alive] {
            if (auto self = alive()) CardPropDetailGroupPageCtrl::Open(self->hero, kDetailAt);
        });
}

// A null model returns at once and leaves the current hero and display untouched.
void CardDetailInfoDialogCtrl::RefreshUI(const std::shared_ptr<CardHeroModel>& model) {
    if (!model) return;
    hero = model;
    // The count of 2 matches the two slots handled by the attribute renderer in Wire. The hero has
    // to be stored first, since that renderer reads it.
    cardscreen::SetGridCount(attributes, 2);
    if (CountryLableText) CountryLableText->text = LANG(kCountryLabel);
    if (RarityLableText) RarityLableText->text = LANG(kRarityLabel);
    if (ProfessionLableText) ProfessionLableText->text = LANG(kProfessionLabel);

    const int rarity = static_cast<int>(hero->rarity());
    auto data = std::make_shared<CardStandardCardData>(hero->name(), hero->card_level, hero->face_id(), rarity,
                                                       hero->card_star, hero->cardPawn, hero->country(), std::string(),
                                                       false, hero);
    // The rotation is set on the new face relative to the container, so any tilt of the container
    // itself still applies.
    if (CardContainerGo)
        if (auto face = CardStandardCardCtrl::ShowWithStandardCardData(&CardContainerGo->transform(), data, true, true,
                                                                       true, false, false);
            face && face->transform)
            face->transform->set_local_rotation(eng::Quat{});
    // The rarity number is part of the sprite name: rarity 3 loads "public_card_o_icon3", and the
    // country colour below loads "public_card_c_3".
    ZRResourcesHelper::LoadSpriteToImage(CardRarityIconImg.get(), "CardAtlas",
                                         "public_card_o_icon" + std::to_string(rarity));
    const auto country = hero->country();
    // Both country lookups can come back empty; the image then keeps the sprite it already has.
    if (auto icon = CardHeroModel::GetCountryImgName(country))
        ZRResourcesHelper::LoadSpriteToImage(CountyIconImg.get(), "CardAtlas", *icon);
    if (auto bg = CardHeroModel::GetCountryBgImgName(country))
        ZRResourcesHelper::LoadSpriteToImage(CountryBgImg.get(), "CardAtlas", *bg);
    ZRResourcesHelper::LoadSpriteToImage(CountryRarityColorImg.get(), "CardAtlas",
                                         "public_card_c_" + std::to_string(rarity));

    const auto jobs = LogicCache::GetCardJobConfig();
    // Find can return null, and the entry it points to can be empty too, so both are checked
    // before the row is used. The result is a plain pointer into the table's row and must not be
    // kept beyond this call.
    const auto* found = jobs ? jobs->Find(std::to_string(hero->job())) : nullptr;
    const ZRSqliteRow* job = found && *found ? found->get() : nullptr;
    if (!job) eng::log::error(fmt::format("t_card_job has no row {}: no profession shown", hero->job()));
    // The tip is built as its own string so that the click handlers below can hold it without
    // holding the row.
    const std::string tip = CardDetailInfoJobTip(job);
    if (job && ProfessionIconImg) {
        ZRResourcesHelper::LoadSpriteToImage(ProfessionIconImg.get(), "CardDetailSceneAtlas", (*job)["img"]);
        CommonClickTipManager::inst().SetClickTip(
            ProfessionIconImg.get(), tip, ProfessionTipsContainerGo ? &ProfessionTipsContainerGo->transform() : nullptr,
            0, eng::Text::Anchor::MiddleLeft, true);
    }

    // Must come before the next line, so that the text takes fightingWithoutGroup as it stands
    // after the refresh.
    hero->RefreshLocalFighting();
    if (FightingValueText) FightingValueText->text = std::to_string(hero->fightingWithoutGroup);
    // The cast leaves info null when the resource is missing or is not a CardInfo. Without the
    // resource module, info keeps its earlier value.
    if (auto resources = Modules::Get<ResourceModule>())
        info = std::dynamic_pointer_cast<const CardInfo>(resources->Get(1, hero->card_id));

    // The monster text names its hero passives; below 10001 they always are.
    skillsInfo.clear();
    HeroPassiveSkills.clear();
    if (hero->Skills)
        for (const auto& skill : *hero->Skills)
            if (skill && skill->skBase && skill->skBase->ShowForUI) skillsInfo.push_back(skill);
    // Passives that are not hero passives wait here and are appended after the loop, so skillsInfo
    // lists the hero's Skills first and these behind them.
    std::vector<std::shared_ptr<SkillInfo>> others;
    if (hero->PassiveSkills)
        for (const auto& [id, skill] : *hero->PassiveSkills) {
            if (!skill || !skill->skBase || !skill->skBase->ShowForUI) continue;
            // With a monster text containing 10005, id 10005 goes to HeroPassiveSkills, id 10006
            // to others, and id 9001 to HeroPassiveSkills whatever the text says.
            const bool named = hero->monsterPassiveSkills.find(std::to_string(id)) != std::string::npos;
            (named || id < 10001 ? HeroPassiveSkills : others).push_back(skill);
        }
    skillsInfo.insert(skillsInfo.end(), others.begin(), others.end());

    if (level) level->text = std::to_string(hero->card_level);
    // Without a job row the button keeps its template title and icon and gets no tip.
    if (auto* b = button("cardJobBtn"); b && job) {
        b->set_title((*job)["name"]);
        b->set_icon("CardDetailSceneAtlas/" + (*job)["img"]);
        // The handler is stored on this same button, so a strong pointer would keep the button
        // alive through itself. The tip opens at the button, while the profession icon uses its
        // own container.
        std::weak_ptr<UIButton> weakButton = std::static_pointer_cast<UIButton>(b->shared_from_this());
        b->onClick().add_listener([weakButton, tip] {
            auto self = weakButton.lock();
            if (self && !IsNone(self) && self->gameObject)
                CommonClickTipManager::inst().ShowTip(tip, &self->gameObject->transform(), 0,
                                                      eng::Text::Anchor::MiddleLeft, true);
        });
    }
    // The counts are set only after both lists are complete, because the renderers look up each
    // index in them and leave an item unbound when the index is out of range.
    cardscreen::SetGridCount(skillsGridHot, static_cast<int>(skillsInfo.size()));
    cardscreen::SetGridCount(passiveSkills, static_cast<int>(HeroPassiveSkills.size()));
    // An EquipRarity of 2 gives "CardDetailSceneAtlas/Equipment_icon_2".
    if (auto* b = button("equipBtn"))
        b->set_icon(fmt::format("{0}/Equipment_icon_{1}", "CardDetailSceneAtlas", hero->EquipRarity));
    // Set last, so it is true only once a non-null hero has gone through the whole fill.
    _filled = true;
}

// Destroys the whole scene object, not just this script. Callbacks still pending afterwards rely
// on their weak pointer checks to do nothing.
void CardDetailInfoDialogCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}
