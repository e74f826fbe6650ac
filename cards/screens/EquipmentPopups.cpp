/*
 * Runs the equipment popups and panels of a hero card: its equipment attributes, its pieces, the
 * star upgrade of one piece, the result of a rarity step and the casting of a skill book into a
 * passive slot. Popups and the book dialog take their input through numbered arguments, the panels
 * through a static Show that creates the object and then fills it. Changes are sent through
 * CardModule, whose replies refresh the panel or close the dialog. Star panels share one success
 * callback, which Show replaces each time.
 */
#include "cards/screens/EquipmentPopups.h"

#include <algorithm>

#include <fmt/format.h>

#include "cards/CardHelper.h"
#include "cards/CardHeroModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardModule.h"
#include "cards/EquipStaticModel.h"
#include "cards/SkillInfo.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/HeroPassiveSkillPreview.h"
#include "cards/screens/PropertyItems.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/ResCostItem.h"
#include "player/ResourceData.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "engine/runtime.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

// Looks the book's id up directly among the skill ids in the hero's universal slots, so a book and
// the skill it teaches are matched by the same number. With slots {0, 501}, id 501 gives true and
// 502 gives false; an empty list gives false.
bool Learned(const CardHeroModel& hero, int id) {
    const auto& ids = hero.UniversalPassiveSkillIdList;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// ---------------------------------------------------------------- description popup

const std::vector<CardAttribute> CardEquipmentDescInfoDialogCtrl::attributes{
    CardAttribute::Strength, CardAttribute::Intell, CardAttribute::Hp,     CardAttribute::Agile,
    CardAttribute::PhyDFS,   CardAttribute::MagDFS, CardAttribute::PhyPNT, CardAttribute::MagPNT,
    CardAttribute::CritDmgIncRatio, CardAttribute::CritRatio};

// Defined here, where the generated bindings in CardsInfo.h are included, so the code that
// destroys _wrapper sees the complete wrapper type.
CardEquipmentDescInfoDialogCtrl::CardEquipmentDescInfoDialogCtrl() = default;
CardEquipmentDescInfoDialogCtrl::~CardEquipmentDescInfoDialogCtrl() = default;

void CardEquipmentDescInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<CardEquipmentDescInfoDialogCtrl>& c) {
    (void)c;
    // Position 0 has to match the place of the hero in the arguments that cardscreen::HeroArgs
    // builds for Create.
    UIParamAttribute::Mark(0, &CardEquipmentDescInfoDialogCtrl::hero, "hero");
}

// Returns null when there is no UI root or the object can't be created, so the result needs a
// check before use. The component is attached first and bound second, because Bind needs the
// component to deliver the hero to.
std::shared_ptr<CardEquipmentDescInfoDialogCtrl> CardEquipmentDescInfoDialogCtrl::Create(
    const std::shared_ptr<CardHeroModel>& hero) {
    auto* root = UIRoot::Instance() ? UIRoot::Instance()->transform.get() : nullptr;
    auto go = root ? UIUtils::CreateGameObject(root, kPath) : eng::Ref<eng::SceneObject>();
    if (!go) return nullptr;
    auto popup = HotGameObjectExt::RequireHotComponent<CardEquipmentDescInfoDialogCtrl>(*go);
    popup->Bind(cardscreen::HeroArgs(hero));
    return popup;
}

// Binds the generated wrapper and installs the cell renderer once; OnBind only changes the data
// behind it. If the object lacks what the wrapper expects, the error is logged and _wrapper stays
// empty, which OnBind tests before it touches a widget.
void CardEquipmentDescInfoDialogCtrl::OnCreate() {
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardEquipmentInfoDialog::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardEquipmentDescInfoDialogCtrl: " + e.message());
        _wrapper.reset();
        return;
    }
    // The renderer is stored in the popup's own list, so it holds a weak reference: a strong one
    // would let the popup keep itself alive. The same pattern is used for the listeners further
    // down.
    auto alive = cardscreen::AliveOf(std::weak_ptr<CardEquipmentDescInfoDialogCtrl>(
        std::static_pointer_cast<CardEquipmentDescInfoDialogCtrl>(shared_from_this())));
    // Cell i shows show[i], not attributes[i], because attributes without a value have been left
    // out. The range test covers a render that comes while show is shorter than the grid.
    cardscreen::RenderItems<CardAttributeItem>(_wrapper->attributes, [alive](int i, CardAttributeItem& item) {
        auto self = alive();
        if (!self || !self->hero || i < 0 || i >= static_cast<int>(self->show.size())) return;
        const CardAttribute a = self->show[static_cast<size_t>(i)];
        item.Bind(eng::rt::Args{self->hero->GetEquipmentValue(a), static_cast<int>(a), true, false, false});
    });
}

void CardEquipmentDescInfoDialogCtrl::OnBind() {
    // Cleared ahead of the early return, so a bind without a hero leaves no attributes of the
    // previous one for the renderer.
    show.clear();
    if (!_wrapper || !hero) return;
    auto& w = *_wrapper;
    if (auto icon = w.icon.lock())
        icon->set_url(fmt::format("{0}/Equipment_icon_{1}", "CardDetailSceneAtlas", hero->EquipRarity));
    // The job table is keyed by the job number as text. Without a row the error is logged and job
    // stays empty, which reduces the title to its fixed part.
    std::string job;
    const auto jobs = LogicCache::GetCardJobConfig();
    const auto* row = jobs ? jobs->Find(std::to_string(hero->job())) : nullptr;
    if (row && *row) job = (**row)["name"];
    else eng::log::error(fmt::format("t_card_job has no row {}", hero->job()));
    if (auto title = w.title.lock()) title->set_content(job + LANG(kTitleText));
    // Keeps the order of the attributes list and drops what isn't positive. Strength 12, Intell 0
    // and Hp 300 give show = {Strength, Hp}, hence two cells.
    for (const CardAttribute a : attributes)
        if (hero->GetEquipmentValue(a) > 0) show.push_back(a);
    // Comes last because setting the count may render cells, and the renderer reads show.
    cardscreen::SetGridCount(w.attributes, static_cast<int>(show.size()));
}

// ---------------------------------------------------------------- skill book popup

CardEquipmentCastPopup::CardEquipmentCastPopup() = default;
CardEquipmentCastPopup::~CardEquipmentCastPopup() = default;

void CardEquipmentCastPopup::RegisterMembers(eng::rt::ClassBuilder<CardEquipmentCastPopup>& c) {
    (void)c;
    // These positions are the order in which UpgradeEquipmentRarityDialog::OnClickBook lists its
    // arguments: hero, slot index, book record, callback. Changing one side alone would put a
    // value into the wrong field.
    UIParamAttribute::Mark(0, &CardEquipmentCastPopup::hero, "hero");
    UIParamAttribute::Mark(1, &CardEquipmentCastPopup::index, "index");
    UIParamAttribute::Mark(2, &CardEquipmentCastPopup::record, "record");
    UIParamAttribute::Mark(3, &CardEquipmentCastPopup::callback, "callback");
}

void CardEquipmentCastPopup::OnCreate() {
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardEquipmentCastPopup::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        // Leaving _wrapper empty makes OnBind return early instead of working on a half-bound
        // popup.
        eng::log::error("CardEquipmentCastPopup: " + e.message());
        _wrapper.reset();
        return;
    }
    auto alive = cardscreen::AliveOf(std::weak_ptr<CardEquipmentCastPopup>(
        std::static_pointer_cast<CardEquipmentCastPopup>(shared_from_this())));
    if (auto b = _wrapper->castBtn.lock())
        b->onClick().add_listener([alive] {
            if (auto self = alive()) self->OnClickCast();
        });
}

void CardEquipmentCastPopup::OnBind() {
    // Reset before the checks, so a bind that lacks a hero or a record doesn't keep the previous
    // book's description.
    info = RewardInfo{};
    if (!_wrapper || !hero || !record) return;
    auto& w = *_wrapper;
    cardscreen::BookEntry(*record, info);
    // Decided once per bind and then used for the grey button, the book item and the click, so the
    // three agree with each other.
    learn = Learned(*hero, record->id);
    if (auto b = w.castBtn.lock()) b->set_gray(learn);
    // The slot is typed as a general UI item, so it is cast first and left unbound if it holds
    // another class. The arguments are the same pair the book grid passes: the boxed record and
    // the learned flag.
    if (auto item = std::dynamic_pointer_cast<HeroPassiveSKillBookItemCtrl>(w.item.lock()))
        item->Bind(eng::rt::Args{eng::rt::Any::boxed(record, eng::rt::type_of<ResRecord>()), learn});
    if (auto title = w.title.lock()) title->set_content(info.desc);
}

// A book that is already learned only brings up a short message; otherwise the request names the
// card, the slot index and the book id as text. Either way the popup closes at once, without
// waiting for the reply.
void CardEquipmentCastPopup::OnClickCast() {
    if (learn) {
        AlertManager::ShowMini(LANG(kLearnedText), kToastTime);
    } else if (hero && record) {
        // The callback is copied out of the popup because Dispose runs below, possibly before the
        // reply; the lambda therefore refers to no member. An empty callback is skipped.
        ZRCallBackVoid done = callback;
        Modules::Get<CardModule>()->Request_UpgradeBookData(hero->pcid, index, std::to_string(record->id), [done] {
            if (done) done();
        });
    }
    Dispose();
}

// ---------------------------------------------------------------- one piece

void CardEquipExibitionItemCtrl::RegisterMembers(eng::rt::ClassBuilder<CardEquipExibitionItemCtrl>& c) {
    // The quoted names are plain strings that the compiler doesn't compare with the members, so a
    // renamed member needs a deliberate decision about its string.
    c.field("RarityBgImg", &CardEquipExibitionItemCtrl::RarityBgImg);
    c.field("EquipIconImg", &CardEquipExibitionItemCtrl::EquipIconImg);
}

// Creates the item under parent and fills it in one step. Returns null, after logging the path,
// when the item can't be created.
std::shared_ptr<CardEquipExibitionItemCtrl> CardEquipExibitionItemCtrl::Show(
    eng::Transform* parent, const std::shared_ptr<const EquipStaticModel>& equipStatic,
    const std::shared_ptr<CardHeroModel>& cardHeroModel, bool ShowStar) {
    auto item = LogicUtils::AddHotChild<CardEquipExibitionItemCtrl>(parent, kPath, false);
    if (!item) {
        eng::log::error(std::string("no equipment item in ") + kPath);
        return nullptr;
    }
    item->Init(equipStatic, cardHeroModel, ShowStar);
    return item;
}

void CardEquipExibitionItemCtrl::Init(const std::shared_ptr<const EquipStaticModel>& equipStatic,
                                      const std::shared_ptr<CardHeroModel>& cardHeroModel, bool ShowStar) {
    StarList.clear();
    if (gameObject)
        for (int i = 1; i <= 5; ++i) {
            // The star images are looked up by name, Image1 to Image5. A missing one still adds an
            // empty reference, so StarList[i] stands for star i + 1 whatever the prefab lacks.
            auto* t = gameObject->transform().find("Star/StarList/Image" + std::to_string(i));
            StarList.push_back(t ? eng::Ref<eng::Image>(t->owner().get<eng::Image>()) : eng::Ref<eng::Image>());
        }
    if (!equipStatic) return;
    // The rarity's number completes the sprite name: rarity 3 loads Equipment_bg_3.
    ZRResourcesHelper::LoadSpriteToImage(RarityBgImg.get(), "CardAtlas",
                                         "Equipment_bg_" + std::to_string(static_cast<int>(equipStatic->Rarity)));
    ZRResourcesHelper::LoadSpriteToImage(EquipIconImg.get(), "EquipMaterial", equipStatic->Img);
    // Without ShowStar the star images keep the state they were created in. The star-upgrade panel
    // asks for this, as it draws its own two star rows.
    if (!ShowStar) return;
    // The card keeps one star count per slot; a position beyond them has none.
    const int position = CardHelper::GetEquipPositionByType(equipStatic->EquipType);
    // Zero is the fallback: without a hero, or with a position outside the list, the error is
    // logged and the loop below hides all the stars.
    _stars = 0;
    if (cardHeroModel && position >= 0 && position < static_cast<int>(cardHeroModel->dicEquipsPosToStar.size()))
        _stars = cardHeroModel->dicEquipsPosToStar[static_cast<size_t>(position)];
    else
        eng::log::error(fmt::format("no star count at equipment position {}", position));
    // Star i + 1 is on when the count reaches it. With _stars = 2, entries 0 and 1 are shown and 2
    // to 4 hidden.
    for (size_t i = 0; i < StarList.size(); ++i)
        if (StarList[i]) StarList[i]->owner().set_active(_stars >= static_cast<int>(i) + 1);
}

// ---------------------------------------------------------------- the panel

void CardEquipExhibitionCtrl::RegisterMembers(eng::rt::ClassBuilder<CardEquipExhibitionCtrl>& c) {
    c.field("TitleText", &CardEquipExhibitionCtrl::TitleText);
    c.field("EquipItemGroup", &CardEquipExhibitionCtrl::EquipItemGroup);
}

// Creates the panel with its title and height only. The pieces appear when RefreshUI is called,
// which callers must do themselves.
std::shared_ptr<CardEquipExhibitionCtrl> CardEquipExhibitionCtrl::Show(
    eng::Transform* parent, const std::shared_ptr<CardHeroModel>& cardDetailModel) {
    auto panel = LogicUtils::AddHotChild<CardEquipExhibitionCtrl>(parent, kPath, false);
    if (!panel) {
        eng::log::error(std::string("no equipment panel in ") + kPath);
        return nullptr;
    }
    panel->Init(cardDetailModel);
    // A zero horizontal size delta leaves the width to the anchors, while the height comes from
    // kHeight.
    if (auto* rect = panel->gameObject ? eng::LayoutRect::of(*panel->gameObject) : nullptr)
        rect->set_size_delta({0, kHeight});
    return panel;
}

void CardEquipExhibitionCtrl::Init(const std::shared_ptr<CardHeroModel>& model) {
    cardDetailModel = model;
    if (TitleText) TitleText->text = LANG(kTitleText);
}

// Rebuilds the whole group from the given hero, so it can be called again after a change without
// leaving old pieces behind.
void CardEquipExhibitionCtrl::RefreshUI(const std::shared_ptr<CardHeroModel>& model) {
    cardDetailModel = model;
    if (!EquipItemGroup) return;
    if (auto* rect = eng::LayoutRect::of(*EquipItemGroup)) rect->set_anchored_position(kGroupAt);
    auto& group = EquipItemGroup->transform();
    // Counts down so that a child leaving the list doesn't shift the indexes still to be visited.
    // It runs before the model is checked, so a null hero or a hero without equipment leaves an
    // empty group.
    for (int i = group.child_count() - 1; i >= 0; --i) eng::destroy(group.child(i).owner());
    if (!cardDetailModel || !cardDetailModel->Equips) return;
    for (const auto& equip : *cardDetailModel->Equips) {
        // Empty entries are skipped, so the number of items shown can be smaller than the number
        // of entries in Equips.
        if (!equip) continue;
        auto item = CardEquipExibitionItemCtrl::Show(&group, equip, cardDetailModel, true);
        // Scales only x and y; the item is built first, since Show returns null when it can't be
        // created.
        if (item && item->gameObject) item->gameObject->transform().set_local_scale({kItemScale, kItemScale, 1});
    }
}

// ---------------------------------------------------------------- skill slot dialog

UpgradeEquipmentRarityDialog::UpgradeEquipmentRarityDialog() = default;
UpgradeEquipmentRarityDialog::~UpgradeEquipmentRarityDialog() = default;

void UpgradeEquipmentRarityDialog::RegisterMembers(eng::rt::ClassBuilder<UpgradeEquipmentRarityDialog>& c) {
    (void)c;
    // The index is a position in the hero's UniversalPassiveSkillIdList; OnShown reads the current
    // skill from it and the cast popup sends it on with the request.
    UIParamAttribute::Mark(0, &UpgradeEquipmentRarityDialog::hero, "hero");
    UIParamAttribute::Mark(1, &UpgradeEquipmentRarityDialog::index, "index");
}

// Sets up the parts that last as long as the dialog: the content, the cell renderer and the click
// listeners. Data is loaded in OnShown, so the handlers here look up models and skillInfo at the
// time they run.
void UpgradeEquipmentRarityDialog::OnInit() {
    try {
        _wrapper = UIWrapper::UIWrapper_UpgradeEquipmentRarityDialog::CreateWrapper(transform.get());
    } catch (const eng::Exception& e) {
        eng::log::error("UpgradeEquipmentRarityDialog: " + e.message());
        _wrapper.reset();
        return;
    }
    set_content(_wrapper->gameObject.get());
    auto alive = cardscreen::AliveOf(std::weak_ptr<UpgradeEquipmentRarityDialog>(
        std::static_pointer_cast<UpgradeEquipmentRarityDialog>(shared_from_this())));
    cardscreen::RenderItems<HeroPassiveSKillBookItemCtrl>(
        _wrapper->books, [alive](int i, HeroPassiveSKillBookItemCtrl& item) {
            auto self = alive();
            if (!self || i < 0 || i >= static_cast<int>(self->models.size())) return;
            const auto& model = *self->models[static_cast<size_t>(i)];
            // A fresh record is made for each cell from the resource's type, id and amount, so the
            // item holds its own copy of these values and not the module's model.
            auto record = std::make_shared<ResRecord>(model.r_type, model.r_id, model.r_num);
            item.Bind(eng::rt::Args{eng::rt::Any::boxed(record, eng::rt::type_of<ResRecord>()),
                                    self->Learned(model.r_id)});
        });
    if (auto grid = _wrapper->books.lock())
        grid->onClick.AddListener([alive](int i, UIBase* item) {
            if (auto self = alive()) self->OnClickBook(i, item);
        });
    if (auto skill = _wrapper->skill.lock())
        skill->onClick().add_listener([alive] {
            if (auto self = alive()) self->OnClickSkill();
        });
}

// The callback given to PopupDialog is empty and done is called as soon as PopupDialog returns, so
// whatever waits for done isn't tied to the end of the animation.
void UpgradeEquipmentRarityDialog::DoViewShonAnimation(Done done) {
    UIUtils::PopupDialog(content(), [] {});
    if (done) done();
}

// Same test as the file-local function of this name, but on the dialog's own hero, with false when
// none is set.
bool UpgradeEquipmentRarityDialog::Learned(int id) const {
    if (!hero) return false;
    const auto& ids = hero->UniversalPassiveSkillIdList;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Loads the books the player owns and the skill now in the slot. Both members are cleared first,
// so an early return leaves neither books nor a skill from an earlier showing.
void UpgradeEquipmentRarityDialog::OnShown() {
    models.clear();
    skillInfo.reset();
    if (!_wrapper || !hero) return;
    // Only resources of the book type with an amount above zero count, so a book that has been
    // used up disappears from the grid.
    if (auto resources = Modules::Get<ResourceModule>())
        models = resources->FindAll(
            [](const ResourceModel& m) { return m.r_type == kBookType && m.r_num > 0; });
    // Follows the loading of models because cell i is drawn from models[i].
    cardscreen::SetGridCount(_wrapper->books, static_cast<int>(models.size()));
    const auto& ids = hero->UniversalPassiveSkillIdList;
    // Goes from slot to id to skill: with ids {0, 501}, index 1 looks up 501 in PassiveSkills. An
    // index outside the list leaves skillInfo empty, as does an id that isn't found.
    if (index >= 0 && index < static_cast<int>(ids.size()))
        if (const auto* found = hero->PassiveSkills->Find(ids[static_cast<size_t>(index)])) skillInfo = *found;
    if (!skillInfo) eng::log::error(fmt::format("universal passive slot {} of {} holds no skill", index, hero->pcid));
    // Both widgets are written even without a skill, so an empty slot clears the description
    // instead of keeping earlier text.
    if (auto skill = _wrapper->skill.lock()) skill->Bind(cardscreen::SkillArgs(skillInfo));
    if (auto desc = _wrapper->desc.lock())
        desc->set_content(skillInfo && skillInfo->skBase ? skillInfo->skBase->Desc : std::string());
}

// Opens the cast popup as a child of the clicked cell, so it needs the cell's object as well as a
// valid index into models.
void UpgradeEquipmentRarityDialog::OnClickBook(int i, UIBase* item) {
    if (!hero || !item || !item->gameObject || i < 0 || i >= static_cast<int>(models.size())) return;
    const auto& model = *models[static_cast<size_t>(i)];
    auto go = UIUtils::CreateGameObject(&item->gameObject->transform(), CardEquipmentCastPopup::kPath);
    if (!go) return;
    std::weak_ptr<UpgradeEquipmentRarityDialog> weak =
        std::static_pointer_cast<UpgradeEquipmentRarityDialog>(shared_from_this());
    // Handed to the popup, which runs it when the upgrade request calls back; that is how the
    // dialog closes after a book is cast. The dialog may be gone by then, hence the weak
    // reference, and IsNone also rules out one whose pointer outlives its engine object.
    auto hide = std::make_shared<ZRCallBackVoid>([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
    });
    auto popup = HotGameObjectExt::RequireHotComponent<CardEquipmentCastPopup>(*go);
    // The order must follow the positions marked in CardEquipmentCastPopup::RegisterMembers. Hero,
    // record and callback are boxed with their runtime type, while the index is passed as a plain
    // number.
    popup->Bind(eng::rt::Args{eng::rt::Any::boxed(hero, eng::rt::type_of<CardHeroModel>()), index,
                              eng::rt::Any::boxed(std::make_shared<ResRecord>(model.r_type, model.r_id, model.r_num),
                                                  eng::rt::type_of<ResRecord>()),
                              eng::rt::Any::boxed(hide, eng::rt::type_of<ZRCallBackVoid>())});
    go->transform().set_as_first_sibling();
    UIUtils::ShowPopup(popup, eng::Vec2{0, 0});
}

// Does nothing for an empty slot, as there is no skill to describe; otherwise the description
// opens on the top side of the skill's rectangle.
void UpgradeEquipmentRarityDialog::OnClickSkill() {
    auto skill = _wrapper ? _wrapper->skill.lock() : nullptr;
    if (!skill || !skillInfo) return;
    if (auto popup = CardDetailSkillDescDiolagCtrl::Show(skillInfo))
        UIUtils::ShowPopup(popup, skill->rectTransform(), UGUISide::Top);
}

// ---------------------------------------------------------------- the panels' properties

namespace cardscreen {
// One row per property: the text id given to LANG, the getter that takes a star count, and whether
// the value is shown as a float, which only AtkSp asks for. Both the star panel and the rarity
// panel walk this table, so its order is the order of their rows, and a row added here appears in
// both.
const std::vector<EquipProperty>& EquipProperties() {
    static const std::vector<EquipProperty> properties{
        {10001, &EquipStaticModel::Force, false},  {10002, &EquipStaticModel::Intell, false},
        {10003, &EquipStaticModel::Hp, false},     {10004, &EquipStaticModel::Command, false},
        {10005, &EquipStaticModel::AtkSp, true},   {10006, &EquipStaticModel::MoveSp, false},
        {10020, &EquipStaticModel::PhyDFS, false}, {10021, &EquipStaticModel::MagDFS, false},
        {10022, &EquipStaticModel::PhyPNT, false}, {10023, &EquipStaticModel::MagPNT, false}};
    return properties;
}

// All three keys must match. A missing module, a table that isn't loaded and an absent row all
// give null, so callers have one case to handle.
std::shared_ptr<const config_t_card_equip_upstart> EquipUpstartRow(int position, int rarity, int star) {
    auto cards = Modules::Get<CardModule>();
    if (!cards || !cards->cache_t_card_equip_upstart()) return nullptr;
    return cards->cache_t_card_equip_upstart()->Find([&](const config_t_card_equip_upstart& r) {
        return r.position == position && r.rarity == rarity && r.starNum == star;
    });
}
}  // namespace cardscreen

namespace {

// An empty reference is accepted, which lets callers clear a container before they test whether it
// exists.
void ClearChildren(const eng::Ref<eng::SceneObject>& go) {
    if (!go) return;
    auto& t = go->transform();
    for (int i = t.child_count() - 1; i >= 0; --i) eng::destroy(t.child(i).owner());
}

// Lights exactly the first `count` stars of a row.
void LightStars(const std::shared_ptr<StarsContainerCtrl>& row, int count) {
    if (!row) return;
    // Switched off first so that the result doesn't depend on ShowStarCount hiding the stars
    // beyond count, for instance when a row goes from four stars to one.
    for (const auto& star : row->Stars)
        if (star) star->set_active(false);
    row->ShowStarCount(count);
}

// The success slot every star-upgrade panel shares: the last panel shown
// decides, and a success after its owner has gone calls nothing.
struct RebirthSlot {
    std::function<void()> callback;
    std::weak_ptr<HotBehaviour> owner;
    // Tells an owner that was never given from one that has gone, since both leave an expired weak
    // pointer. Without an owner the flag is false and the callback runs unguarded; with an owner
    // since destroyed it is true and the callback is dropped.
    bool owned = false;
};
RebirthSlot& SharedRebirthSlot() { return eng::reset_static<RebirthSlot, RebirthSlot>(); }

}  // namespace

// ---------------------------------------------------------------- star-upgrade panel

void EquipmentRebirthCtrl::RegisterMembers(eng::rt::ClassBuilder<EquipmentRebirthCtrl>& c) {
    c.field("EquipParent", &EquipmentRebirthCtrl::EquipParent);
    c.field("ItemParent", &EquipmentRebirthCtrl::ItemParent);
    c.field("ResCostParent", &EquipmentRebirthCtrl::ResCostParent);
    c.field("MaxTipParent", &EquipmentRebirthCtrl::MaxTipParent);
    c.field("ComfirmBtn", &EquipmentRebirthCtrl::ComfirmBtn);
    c.field("LevelLimit", &EquipmentRebirthCtrl::LevelLimit);
    c.field("EquipName", &EquipmentRebirthCtrl::EquipName);
    c.field("ArrowImg", &EquipmentRebirthCtrl::ArrowImg);
    c.field("LeftStarContent", &EquipmentRebirthCtrl::LeftStarContent);
    c.field("RightStarContent", &EquipmentRebirthCtrl::RightStarContent);
}

// Creates the panel on the default UI panel, takes over the shared success slot and fills the
// panel. If creation fails it returns before touching the slot, so the previous callback stays in
// force.
std::shared_ptr<EquipmentRebirthCtrl> EquipmentRebirthCtrl::Show(
    int index, const std::shared_ptr<CardHeroModel>& cardSimple,
    const std::shared_ptr<const EquipStaticModel>& equipStatic, std::function<void()> cb,
    std::weak_ptr<HotBehaviour> owner) {
    auto panel = LogicUtils::AddHotChild<EquipmentRebirthCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!panel) {
        eng::log::error(std::string("no star-upgrade panel in ") + kPath);
        return nullptr;
    }
    auto& slot = SharedRebirthSlot();
    slot.callback = std::move(cb);
    // Must be read before the move on the next line, which empties owner and would make it look as
    // if none had been given.
    slot.owned = !owner.expired();
    slot.owner = std::move(owner);
    // Set ahead of RefreshUI, which uses it to read the star count of the slot.
    panel->index = index;
    panel->RefreshUI(cardSimple, equipStatic);
    return panel;
}

// Drops callback, owner and flag together. A star panel that is still open keeps working and
// refreshes itself, but its success is reported to no one.
void EquipmentRebirthCtrl::ClearRebirthCallback() { SharedRebirthSlot() = RebirthSlot{}; }

// Creates the two star rows once, left for the current count and right for the next; later
// refreshes only change which stars are lit. A missing container leaves its row null, which
// LightStars skips.
void EquipmentRebirthCtrl::OnCreate() {
    if (LeftStarContent) LeftStarsCtrl = StarsContainerCtrl::CreatStarsContainer(&LeftStarContent->transform());
    if (RightStarContent) RightStarsCtrl = StarsContainerCtrl::CreatStarsContainer(&RightStarContent->transform());
    auto alive = cardscreen::AliveOf(
        std::weak_ptr<EquipmentRebirthCtrl>(std::static_pointer_cast<EquipmentRebirthCtrl>(shared_from_this())));
    if (ComfirmBtn)
        ComfirmBtn->on_click.add_listener([alive] {
            if (auto self = alive()) self->RequestRebirth();
        });
}

// Works out the current and next star and their table rows, then redraws. It runs from Show and
// again after a successful upgrade, reading the star count anew from the hero, so the hero model
// must already hold the new count by then.
void EquipmentRebirthCtrl::RefreshUI(const std::shared_ptr<CardHeroModel>& cardSimple,
                                     const std::shared_ptr<const EquipStaticModel>& equipStatic) {
    _cardSimple = cardSimple;
    _equipStatic = equipStatic;
    if (!_cardSimple || !_equipStatic) return;
    _equipRarity = static_cast<int>(_equipStatic->Rarity);
    const auto& stars = _cardSimple->dicEquipsPosToStar;
    int s = 0;
    // An index outside the list is logged and counted as zero stars.
    if (index >= 0 && index < static_cast<int>(stars.size())) s = stars[static_cast<size_t>(index)];
    else eng::log::error(fmt::format("no equipment slot {}", index));
    _isMax = s == kMaxStar;
    _curStarNum = s;
    // Capped at the top star: two stars give a next star of three, while at kMaxStar current and
    // next are equal and the values compared below don't differ.
    _nextStarNum = _isMax ? kMaxStar : s + 1;
    // Two different keys are in use: index addresses the hero's star list, while the number of the
    // equipment type selects rows in the config tables.
    const int position = static_cast<int>(_equipStatic->EquipType);
    auto cards = Modules::Get<CardModule>();
    // Cleared before the lookup, so a row from the previous star can't survive when the table
    // isn't available.
    info_t_up_start_VS_herolevel = nullptr;
    info = cardscreen::EquipUpstartRow(position, _equipRarity, _nextStarNum);
    if (cards && cards->cache_t_up_start_VS_herolevel())
        info_t_up_start_VS_herolevel =
            cards->cache_t_up_start_VS_herolevel()->Find([&](const config_t_up_start_VS_herolevel& r) {
                return r.position == position && r.rarity == _equipRarity && r.star == _nextStarNum;
            });
    // The four setters read the fields computed above, so they have to come after them.
    SetTopContent();
    SetPropertyItems();
    SetMaxOrRebirth();
    SetLevelLimit();
}

void EquipmentRebirthCtrl::SetTopContent() {
    if (EquipName) EquipName->text = LogicUtils::GetTextWithColor(_equipStatic->Name, kNameColour);
    if (EquipParent) {
        ClearChildren(EquipParent);
        // Drawn without stars, because the two rows of this panel show the counts.
        CardEquipExibitionItemCtrl::Show(&EquipParent->transform(), _equipStatic, _cardSimple, false);
    }
    LightStars(LeftStarsCtrl, _curStarNum);
    // At the top star the arrow and the right row are hidden, leaving a single row of stars.
    UIUtils::SetShown(ArrowImg, _curStarNum != kMaxStar);
    UIUtils::SetShown(RightStarContent, _curStarNum != kMaxStar);
    LightStars(RightStarsCtrl, _nextStarNum);
}

void EquipmentRebirthCtrl::SetPropertyItems() {
    ClearChildren(ItemParent);
    if (!ItemParent) return;
    for (const auto& p : cardscreen::EquipProperties()) {
        const float now = (*_equipStatic.*p.value)(_curStarNum), next = (*_equipStatic.*p.value)(_nextStarNum);
        // Skipped only if both values are zero, so a property that starts with the next star still
        // gets a row: 0 and 15 is shown, 0 and 0 is not.
        if (now == 0 && next == 0) continue;
        PropertiesChangeItem::Show(&ItemParent->transform(), PropChangeData(LANG(p.text), now, next, !_isMax, p.useFloat));
    }
}

// Shows either the top-star tip or the cost with its button, never both. At the top star the cost
// is hidden and not rebuilt, as there is no next step to price.
void EquipmentRebirthCtrl::SetMaxOrRebirth() {
    UIUtils::SetShown(MaxTipParent, _isMax);
    UIUtils::SetShown(ResCostParent, !_isMax);
    if (ComfirmBtn) ComfirmBtn->owner().set_active(!_isMax);
    if (!_isMax) SetResCost();
}

// Hidden first and shown only when a row exists and the hero is below its level. With
// HeroLockLevel 40 a hero of level 39 sees the notice and one of level 40 doesn't; no row means no
// limit.
void EquipmentRebirthCtrl::SetLevelLimit() {
    if (!LevelLimit) return;
    LevelLimit->owner().set_active(false);
    if (info_t_up_start_VS_herolevel && _cardSimple->card_level < info_t_up_start_VS_herolevel->HeroLockLevel) {
        LevelLimit->owner().set_active(true);
        LevelLimit->text = LANG(kLevelNotice) + std::to_string(info_t_up_start_VS_herolevel->HeroLockLevel);
    }
}

void EquipmentRebirthCtrl::SetResCost() {
    // The map and the container are emptied together and before any early return, so an old price
    // isn't left standing when the new one can't be found.
    _resCostItemDic.clear();
    ClearChildren(ResCostParent);
    if (!info) {
        eng::log::error(fmt::format("t_card_equip_upstart has no row for position {} rarity {} star {}",
                                    static_cast<int>(_equipStatic->EquipType), _equipRarity, _nextStarNum));
        return;
    }
    const auto awards = UtilResManager::PreviewAwardByAwardStr(info->costResource);
    if (!awards || awards->empty()) return;
    auto alive = cardscreen::AliveOf(
        std::weak_ptr<EquipmentRebirthCtrl>(std::static_pointer_cast<EquipmentRebirthCtrl>(shared_from_this())));
    // The list is delivered through a callback, so the panel and its container are checked again
    // when it runs.
    UtilResManager::PreviewAwardResource(*awards, [alive](const AwardList& shown) {
        auto self = alive();
        if (!self || !self->ResCostParent) return;
        for (const auto& award : shown) {
            if (!award) continue;
            auto item = ResCostItem::Show(&self->ResCostParent->transform(), *award, false, true, true, true);
            // Keyed by type and id, so type 3 with id 1001 becomes 3_1001. If two awards share a
            // key, the map keeps the later item.
            if (item)
                self->_resCostItemDic[fmt::format("{}_{}", static_cast<int>(award->ResType), award->ResId)] = item;
        }
    });
}

// Checks top star, cost row, resources and hero level in that order, and sends the request only
// when all pass. The first failure ends the call, so a player short of both resources and level
// sees only the resource message.
void EquipmentRebirthCtrl::RequestRebirth() {
    if (_isMax || !_cardSimple || !_equipStatic) return;
    // Without the next star's cost row there is nothing to ask for.
    if (!info) {
        eng::log::error("EquipmentRebirthCtrl: no cost row, nothing sent");
        return;
    }
    auto resources = Modules::Get<ResourceModule>();
    // Tests the same cost string that SetResCost displayed. A missing resource module is treated
    // like a shortage and sends nothing.
    if (!resources || !resources->CheckResourceEnough(info->costResource)) {
        AlertManager::ShowMini(LANG(kShortText), kToastTime);
        return;
    }
    // Repeated here because SetLevelLimit only shows a notice and leaves the button active.
    if (info_t_up_start_VS_herolevel && _cardSimple->card_level < info_t_up_start_VS_herolevel->HeroLockLevel) {
        AlertManager::ShowMini(LANG(kLevelText), kToastTime);
        return;
    }
    auto alive = cardscreen::AliveOf(
        std::weak_ptr<EquipmentRebirthCtrl>(std::static_pointer_cast<EquipmentRebirthCtrl>(shared_from_this())));
    Modules::Get<CardModule>()->Request_UpgradeEquipmentLevel(
        _cardSimple->pcid, std::to_string(_equipStatic->EquipID), index, [alive] {
            auto self = alive();
            if (!self) return;
            // Refreshes from the models the panel already holds, so the next star can be requested
            // without reopening it. The panel comes first, then the callback, then the sound.
            self->RefreshUI(self->_cardSimple, self->_equipStatic);
            // Read when the reply arrives, not when the request was sent, so the callback of the
            // panel shown last is the one that runs.
            const auto& slot = SharedRebirthSlot();
            auto owner = slot.owner.lock();
            if (slot.callback && (!slot.owned || (owner && !IsNone(owner)))) {
                // Copied before the call because the callback may itself open another star panel
                // or clear the slot, which would replace the function while it is running.
                auto callback = slot.callback;
                callback();
            }
            AudioManager::PlayClip(kSound);
        });
}

// ---------------------------------------------------------------- rarity result panel

void EquipmentRarityCtrl::RegisterMembers(eng::rt::ClassBuilder<EquipmentRarityCtrl>& c) {
    c.field("ItemParent", &EquipmentRarityCtrl::ItemParent);
    c.field("preRarity", &EquipmentRarityCtrl::preRarity);
    c.field("preRarityBg", &EquipmentRarityCtrl::preRarityBg);
    c.field("nextRarity", &EquipmentRarityCtrl::nextRarity);
    c.field("nextRarityBg", &EquipmentRarityCtrl::nextRarityBg);
    c.field("blurBG", &EquipmentRarityCtrl::blurBG);
    c.method("OnClickClose", &EquipmentRarityCtrl::OnClickClose);
}

// Compares two sets of equipment; rarity is the one before the step, since Init adds one for the
// new side. Returns null when the panel can't be created.
std::shared_ptr<EquipmentRarityCtrl> EquipmentRarityCtrl::Show(const Equips& oldEquips, const Equips& newEquips,
                                                               int rarity) {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    auto result = LogicUtils::AddHotChild<EquipmentRarityCtrl>(panel, kPath, false);
    if (!result) {
        eng::log::error(std::string("no rarity panel in ") + kPath);
        return nullptr;
    }
    const auto* parent = panel ? eng::LayoutRect::of(panel->owner()) : nullptr;
    // Takes the size of the default panel's rectangle before Init runs. A size delta equals the
    // size itself when the anchors coincide.
    if (auto* rect = result->gameObject ? eng::LayoutRect::of(*result->gameObject) : nullptr; rect && parent)
        rect->set_size_delta(parent->rect().size());
    result->Init(oldEquips, newEquips, rarity);
    return result;
}

void EquipmentRarityCtrl::Init(const Equips& oldEquips, const Equips& newEquips, int rarity) {
    EffectUtils::ShowBlurEffect(gameObject.get(), blurBG.get());
    // With rarity 2 the left side loads the sprites ending in _2 and the right side those ending
    // in _3.
    const std::string r = std::to_string(rarity), next = std::to_string(rarity + 1);
    ZRResourcesHelper::LoadSpriteToImage(preRarity.get(), "CardDetailSceneAtlas", "particulars_equipment_bg2_" + r);
    ZRResourcesHelper::LoadSpriteToImage(preRarityBg.get(), "CommonAtlas", "award_frame_" + r);
    ZRResourcesHelper::LoadSpriteToImage(nextRarity.get(), "CardDetailSceneAtlas", "particulars_equipment_bg2_" + next);
    ZRResourcesHelper::LoadSpriteToImage(nextRarityBg.get(), "CommonAtlas", "award_frame_" + next);
    ClearChildren(ItemParent);
    if (!ItemParent) return;
    // The old pieces at their last star against the new ones at none.
    auto sum = [](const Equips& equips, const cardscreen::EquipProperty& p, int star) {
        // Adds one property over a whole set at the given star, skipping empty entries. Old pieces
        // giving 100 and 150 at the top star make before = 250; new ones giving 140 and 180 at
        // star 0 make after = 320.
        float total = 0;
        for (const auto& e : equips)
            if (e) total += (*e.*p.value)(star);
        return total;
    };
    for (const auto& p : cardscreen::EquipProperties()) {
        const float before = sum(oldEquips, p, EquipmentRebirthCtrl::kMaxStar), after = sum(newEquips, p, 0);
        // Rows are chosen by the old set alone: a property whose old total isn't positive gets
        // none, whatever the new total is.
        if (before <= 0) continue;
        PropertiesChangeItem::Show(&ItemParent->transform(), PropChangeData(LANG(p.text), before, after, true, p.useFloat));
    }
}

void EquipmentRarityCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}
