/*
 * Draws the produce icons, the rising yield label and the hero slots of domain screens. The icon
 * and yield functions work from a level row's certainAwardRes text, while the slot function works
 * from a card id that it looks up in the card module. Lookups run inside eng::guarded and write
 * into a variable declared outside it, which is tested afterwards. When a module, row or award is
 * not there, the functions leave the picture as it is or return an empty or zero result.
 */
#include "flow/DomainWidgets.h"

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/modules/DomainModule.h"
#include "player/ResourceData.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"
#include "ui/bindings/features/Domain.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace domain_widgets {

std::optional<std::string> ProduceSprite(const DomainInfo* info) {
    if (!info || info->certainAwardRes.empty()) return std::nullopt;
    const auto parts = LogicUtils::Explode(info->certainAwardRes, ",");
    auto resources = Modules::ResourceModule();
    if (parts.size() < 2 || !resources) return std::nullopt;
    std::shared_ptr<const ResourceInfo> res;
    // The first two numbers of the text are the lookup key and later parts are ignored: "3,12,500"
    // asks for Get(3, 12). If the lookup does not finish, res stays null.
    eng::guarded("domain produce icon", [&] { res = resources->Get(eng::cs::parse_int32(parts[0]), eng::cs::parse_int32(parts[1])); });
    // The cast of a null pointer is null too, so this one test covers both a missing entry and an
    // entry of another kind.
    const auto* reward = dynamic_cast<const RewardInfo*>(res.get());
    if (!reward) return std::nullopt;
    return reward->image_1 && !reward->image_1->empty() ? *reward->image_1 : reward->image_0;
}

void ShowFirstProduceIcon(eng::Image* image, int type) {
    auto domains = Modules::DomainModule();
    // The level is fixed at 1, so the icon does not follow the domain's current level.
    auto info = domains ? domains->Get(type, 1) : nullptr;
    if (!image || !info || info->certainAwardRes.empty()) return;
    std::optional<AwardList> awards;
    eng::guarded("domain produce icon", [&] { awards = PlayerResManager::PreviewAwardByAwardStr(info->certainAwardRes); });
    if (awards && !awards->empty() && awards->front())
        ZRResourcesHelper::LoadSpriteToImage(image, "CommonAtlas", awards->front()->GetMiniImgPath().value_or(""));
}

void ShowYield(eng::Transform& parent, const DomainInfo* info, const std::string& text, float scale) {
    std::shared_ptr<UIWrapper::UIWrapper_DomainUpgradeUI> yield;
    eng::guarded("DomainUpgradeUI", [&] { yield = UIWrapper::UIWrapper_DomainUpgradeUI::CreateWrapper(&parent); });
    if (!yield || !yield->gameObject) return;
    eng::Transform& t = yield->gameObject->transform();
    t.set_local_scale({scale, scale, scale});
    if (auto icon = yield->icon.lock(); icon && !IsNone(icon))
        if (auto sprite = ProduceSprite(info)) ZRResourcesHelper::LoadSpriteToImage(icon->image(), "CommonAtlas", *sprite);
    if (auto title = yield->title.lock(); title && !IsNone(title)) title->set_content(text);
    // The callback keeps its own reference to the object because the wrapper is a local that is
    // released on return. The test skips the destroy if the reference is empty by the time the
    // rise ends.
    eng::Ref<eng::SceneObject> go = yield->gameObject;
    eng::tween::move_local_y(t, kYieldHeight, kYieldTime)->on_complete([go] {
        if (go) eng::destroy(*go);
    });
}

// Without the domain module all three bonuses are 0; the third is 0 in either case.
std::array<float, 3> HeroAdditions(const CardHeroModel& hero) {
    auto domains = Modules::DomainModule();
    if (!domains) return {0, 0, 0};
    return {domains->GetCardRarityAddition(static_cast<int>(hero.rarity())), domains->GetCardStarAddition(hero.card_star), 0};
}

void ShowSelectedHeroItem(UIWrapper::UIWrapper_DomainHeroSelectedItem& slot, int index, int star, const std::string& pcid,
                          const std::function<void(UIWrapper::UIWrapper_DomainHeroItem&, const std::shared_ptr<CardHeroModel>&)>&
                              drawHero) {
    auto show = [](const eng::Ref<eng::SceneObject>& go, bool shown) {
        if (go) go->set_active(shown);
    };
    auto showButton = [](const Hot<UIButton>& button, bool shown) {
        if (auto b = button.lock(); b && b->gameObject) b->gameObject->set_active(shown);
    };
    // Slot 1 at star 4 is locked and at star 5 is open; slot 0 is never locked. A locked slot
    // returns before pcid is looked at, so a card held there is neither drawn nor logged. Both
    // paths set the lock, the hero and the deselect button, so a redrawn slot keeps nothing from
    // its last state.
    if (SlotLocked(index, star)) {
        show(slot.GO_lock, true);
        show(slot.GO_hero, false);
        showButton(slot.deselectBtn, false);
        return;
    }
    show(slot.GO_lock, false);
    std::shared_ptr<CardHeroModel> card;
    // ContainsKey is asked before GetCardByPcid, so the card is fetched only for an id in the
    // owned set. An empty pcid is an ordinary empty slot and logs nothing.
    if (auto cards = Modules::CardModule(); !pcid.empty() && cards && cards->dicAllCards().ContainsKey(pcid))
        card = cards->GetCardByPcid(pcid);
    else if (!pcid.empty())
        eng::log::warning("domain hero slot " + std::to_string(index) + ": " + pcid + " is no owned card; the slot shows empty");
    if (card)
        if (auto item = slot.HeroItem.lock(); item && !IsNone(item) && drawHero) drawHero(*item, card);
    show(slot.GO_hero, card != nullptr);
    showButton(slot.deselectBtn, card != nullptr);
}

}  // namespace domain_widgets
