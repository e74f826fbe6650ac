#include "cards/screens/EquipmentPopups.h"

#include <algorithm>

#include <fmt/format.h>

#include "cards/CardHelper.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/EquipStaticModel.h"
#include "cards/SkillInfo.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/HeroPassiveSkillPreview.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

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

CardEquipmentDescInfoDialogCtrl::CardEquipmentDescInfoDialogCtrl() = default;
CardEquipmentDescInfoDialogCtrl::~CardEquipmentDescInfoDialogCtrl() = default;

void CardEquipmentDescInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<CardEquipmentDescInfoDialogCtrl>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &CardEquipmentDescInfoDialogCtrl::hero, "hero");
}

void CardEquipmentDescInfoDialogCtrl::OnCreate() {
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardEquipmentInfoDialog::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardEquipmentDescInfoDialogCtrl: " + e.message());
        _wrapper.reset();
        return;
    }
    auto alive = cardscreen::AliveOf(std::weak_ptr<CardEquipmentDescInfoDialogCtrl>(
        std::static_pointer_cast<CardEquipmentDescInfoDialogCtrl>(shared_from_this())));
    cardscreen::RenderItems<CardAttributeItem>(_wrapper->attributes, [alive](int i, CardAttributeItem& item) {
        auto self = alive();
        if (!self || !self->hero || i < 0 || i >= static_cast<int>(self->show.size())) return;
        const CardAttribute a = self->show[static_cast<size_t>(i)];
        item.Bind(eng::rt::Args{self->hero->GetEquipmentValue(a), static_cast<int>(a), true, false, false});
    });
}

void CardEquipmentDescInfoDialogCtrl::OnBind() {
    show.clear();
    if (!_wrapper || !hero) return;
    auto& w = *_wrapper;
    if (auto icon = w.icon.lock())
        icon->set_url(fmt::format("{0}/Equipment_icon_{1}", "CardDetailSceneAtlas", hero->EquipRarity));
    std::string job;
    const auto jobs = LogicCache::GetCardJobConfig();
    const auto* row = jobs ? jobs->Find(std::to_string(hero->job())) : nullptr;
    if (row && *row) job = (**row)["name"];
    else eng::log::error(fmt::format("t_card_job has no row {}", hero->job()));
    if (auto title = w.title.lock()) title->set_content(job + LANG(kTitleText));
    for (const CardAttribute a : attributes)
        if (hero->GetEquipmentValue(a) > 0) show.push_back(a);
    cardscreen::SetGridCount(w.attributes, static_cast<int>(show.size()));
}

// ---------------------------------------------------------------- skill book popup

CardEquipmentCastPopup::CardEquipmentCastPopup() = default;
CardEquipmentCastPopup::~CardEquipmentCastPopup() = default;

void CardEquipmentCastPopup::RegisterMembers(eng::rt::ClassBuilder<CardEquipmentCastPopup>& c) {
    (void)c;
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
    info = RewardInfo{};
    if (!_wrapper || !hero || !record) return;
    auto& w = *_wrapper;
    cardscreen::BookEntry(*record, info);
    learn = Learned(*hero, record->id);
    if (auto b = w.castBtn.lock()) b->set_gray(learn);
    if (auto item = std::dynamic_pointer_cast<HeroPassiveSKillBookItemCtrl>(w.item.lock()))
        item->Bind(eng::rt::Args{eng::rt::Any::boxed(record, eng::rt::type_of<ResRecord>()), learn});
    if (auto title = w.title.lock()) title->set_content(info.desc);
}

void CardEquipmentCastPopup::OnClickCast() {
    if (learn) {
        AlertManager::ShowMini(LANG(kLearnedText), kToastTime);
    } else if (hero && record) {
        ZRCallBackVoid done = callback;
        Modules::Get<CardModule>()->Request_UpgradeBookData(hero->pcid, index, std::to_string(record->id), [done] {
            if (done) done();
        });
    }
    Dispose();
}

// ---------------------------------------------------------------- one piece

void CardEquipExibitionItemCtrl::RegisterMembers(eng::rt::ClassBuilder<CardEquipExibitionItemCtrl>& c) {
    c.field("RarityBgImg", &CardEquipExibitionItemCtrl::RarityBgImg);
    c.field("EquipIconImg", &CardEquipExibitionItemCtrl::EquipIconImg);
}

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
            auto* t = gameObject->transform().find("Star/StarList/Image" + std::to_string(i));
            StarList.push_back(t ? eng::Ref<eng::Image>(t->owner().get<eng::Image>()) : eng::Ref<eng::Image>());
        }
    if (!equipStatic) return;
    ZRResourcesHelper::LoadSpriteToImage(RarityBgImg.get(), "CardAtlas",
                                         "Equipment_bg_" + std::to_string(static_cast<int>(equipStatic->Rarity)));
    ZRResourcesHelper::LoadSpriteToImage(EquipIconImg.get(), "EquipMaterial", equipStatic->Img);
    if (!ShowStar) return;
    // The card keeps one star count per slot; a position beyond them has none.
    const int position = CardHelper::GetEquipPositionByType(equipStatic->EquipType);
    _stars = 0;
    if (cardHeroModel && position >= 0 && position < static_cast<int>(cardHeroModel->dicEquipsPosToStar.size()))
        _stars = cardHeroModel->dicEquipsPosToStar[static_cast<size_t>(position)];
    else
        eng::log::error(fmt::format("no star count at equipment position {}", position));
    for (size_t i = 0; i < StarList.size(); ++i)
        if (StarList[i]) StarList[i]->owner().set_active(_stars >= static_cast<int>(i) + 1);
}

// ---------------------------------------------------------------- the panel

void CardEquipExhibitionCtrl::RegisterMembers(eng::rt::ClassBuilder<CardEquipExhibitionCtrl>& c) {
    c.field("TitleText", &CardEquipExhibitionCtrl::TitleText);
    c.field("EquipItemGroup", &CardEquipExhibitionCtrl::EquipItemGroup);
}

std::shared_ptr<CardEquipExhibitionCtrl> CardEquipExhibitionCtrl::Show(
    eng::Transform* parent, const std::shared_ptr<CardHeroModel>& cardDetailModel) {
    auto panel = LogicUtils::AddHotChild<CardEquipExhibitionCtrl>(parent, kPath, false);
    if (!panel) {
        eng::log::error(std::string("no equipment panel in ") + kPath);
        return nullptr;
    }
    panel->Init(cardDetailModel);
    if (auto* rect = panel->gameObject ? eng::LayoutRect::of(*panel->gameObject) : nullptr)
        rect->set_size_delta({0, kHeight});
    return panel;
}

void CardEquipExhibitionCtrl::Init(const std::shared_ptr<CardHeroModel>& model) {
    cardDetailModel = model;
    if (TitleText) TitleText->text = LANG(kTitleText);
}

void CardEquipExhibitionCtrl::RefreshUI(const std::shared_ptr<CardHeroModel>& model) {
    cardDetailModel = model;
    if (!EquipItemGroup) return;
    if (auto* rect = eng::LayoutRect::of(*EquipItemGroup)) rect->set_anchored_position(kGroupAt);
    auto& group = EquipItemGroup->transform();
    for (int i = group.child_count() - 1; i >= 0; --i) eng::destroy(group.child(i).owner());
    if (!cardDetailModel || !cardDetailModel->Equips) return;
    for (const auto& equip : *cardDetailModel->Equips) {
        if (!equip) continue;
        auto item = CardEquipExibitionItemCtrl::Show(&group, equip, cardDetailModel, true);
        if (item && item->gameObject) item->gameObject->transform().set_local_scale({kItemScale, kItemScale, 1});
    }
}

// ---------------------------------------------------------------- skill slot dialog

UpgradeEquipmentRarityDialog::UpgradeEquipmentRarityDialog() = default;
UpgradeEquipmentRarityDialog::~UpgradeEquipmentRarityDialog() = default;

void UpgradeEquipmentRarityDialog::RegisterMembers(eng::rt::ClassBuilder<UpgradeEquipmentRarityDialog>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &UpgradeEquipmentRarityDialog::hero, "hero");
    UIParamAttribute::Mark(1, &UpgradeEquipmentRarityDialog::index, "index");
}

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

void UpgradeEquipmentRarityDialog::DoViewShonAnimation(Done done) {
    UIUtils::PopupDialog(content(), [] {});
    if (done) done();
}

bool UpgradeEquipmentRarityDialog::Learned(int id) const {
    if (!hero) return false;
    const auto& ids = hero->UniversalPassiveSkillIdList;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void UpgradeEquipmentRarityDialog::OnShown() {
    models.clear();
    skillInfo.reset();
    if (!_wrapper || !hero) return;
    if (auto resources = Modules::Get<ResourceModule>())
        models = resources->FindAll(
            [](const ResourceModel& m) { return m.r_type == kBookType && m.r_num > 0; });
    cardscreen::SetGridCount(_wrapper->books, static_cast<int>(models.size()));
    const auto& ids = hero->UniversalPassiveSkillIdList;
    if (index >= 0 && index < static_cast<int>(ids.size()))
        if (const auto* found = hero->PassiveSkills->Find(ids[static_cast<size_t>(index)])) skillInfo = *found;
    if (!skillInfo) eng::log::error(fmt::format("universal passive slot {} of {} holds no skill", index, hero->pcid));
    if (auto skill = _wrapper->skill.lock()) skill->Bind(cardscreen::SkillArgs(skillInfo));
    if (auto desc = _wrapper->desc.lock())
        desc->set_content(skillInfo && skillInfo->skBase ? skillInfo->skBase->Desc : std::string());
}

void UpgradeEquipmentRarityDialog::OnClickBook(int i, UIBase* item) {
    if (!hero || !item || !item->gameObject || i < 0 || i >= static_cast<int>(models.size())) return;
    const auto& model = *models[static_cast<size_t>(i)];
    auto go = UIUtils::CreateGameObject(&item->gameObject->transform(), CardEquipmentCastPopup::kPath);
    if (!go) return;
    std::weak_ptr<UpgradeEquipmentRarityDialog> weak =
        std::static_pointer_cast<UpgradeEquipmentRarityDialog>(shared_from_this());
    auto hide = std::make_shared<ZRCallBackVoid>([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
    });
    auto popup = HotGameObjectExt::RequireHotComponent<CardEquipmentCastPopup>(*go);
    popup->Bind(eng::rt::Args{eng::rt::Any::boxed(hero, eng::rt::type_of<CardHeroModel>()), index,
                              eng::rt::Any::boxed(std::make_shared<ResRecord>(model.r_type, model.r_id, model.r_num),
                                                  eng::rt::type_of<ResRecord>()),
                              eng::rt::Any::boxed(hide, eng::rt::type_of<ZRCallBackVoid>())});
    go->transform().set_as_first_sibling();
    UIUtils::ShowPopup(popup, eng::Vec2{0, 0});
}

void UpgradeEquipmentRarityDialog::OnClickSkill() {
    auto skill = _wrapper ? _wrapper->skill.lock() : nullptr;
    if (!skill || !skillInfo) return;
    if (auto popup = CardDetailSkillDescDiolagCtrl::Show(skillInfo))
        UIUtils::ShowPopup(popup, skill->rectTransform(), UGUISide::Top);
}
