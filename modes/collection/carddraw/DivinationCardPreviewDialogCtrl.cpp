/*
 * Shows what a card pack can give, as titled groups of one rarity each. Create opens the dialog
 * and Init requests the pool; OnPool then shows the cards at once and asks for the debris
 * resources in a second request, whose answer fills the debris groups. That order puts cards above
 * debris. Both kinds pass through the same grouping helper, and AddGroup makes a group item that
 * fills itself and fits its height. Replies can arrive after the dialog is closed, so the
 * callbacks hold it weakly.
 */
#include "modes/collection/carddraw/DivinationCardPreviewDialogCtrl.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "cards/CardHeroModel.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "engine/log.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"
#include "modes/collection/carddraw/DivinationCardPackData.h"
#include "modes/collection/carddraw/DivinationHooks.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "player/ResourceType.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace {

// Groups in the order their rarity first occurs, items in list order.
template <class Group, class Item, class RarityOf, class Add>
std::vector<Group> DivinationGroupByRarity(const std::vector<Item>& items, RarityOf rarityOf, Add add) {
    // Rarities purple, blue, purple give two groups: purple with the first and third item, then
    // blue with the second. The order comes from the list, not from the rarity's value.
    std::vector<Group> groups;
    for (const auto& item : items) {
        const CardRarity rarity = rarityOf(item);
        auto it = std::find_if(groups.begin(), groups.end(), [rarity](const Group& g) { return g.rarity == rarity; });
        if (it == groups.end()) {
            groups.push_back(Group{});
            // Set before the next item is looked at, since the search above finds a group by this
            // field.
            groups.back().rarity = rarity;
            // push_back may move the vector's storage and leaves the old end iterator invalid, so
            // the iterator is taken anew.
            it = groups.end() - 1;
        }
        add(*it, item);
    }
    return groups;
}

}  // namespace

// ---------------------------------------------------------------- one group

void DivinationCardTypeItemCtrl::RegisterMembers(eng::rt::ClassBuilder<DivinationCardTypeItemCtrl>& c) {
    // The template's references are bound by these strings, so they have to agree with the names
    // used there.
    c.field("goTitle", &DivinationCardTypeItemCtrl::goTitle);
    c.field("imgTitleBg", &DivinationCardTypeItemCtrl::imgTitleBg);
    c.field("txtTitle", &DivinationCardTypeItemCtrl::txtTitle);
    c.field("goAnchor", &DivinationCardTypeItemCtrl::goAnchor);
}

std::shared_ptr<DivinationCardTypeItemCtrl> DivinationCardTypeItemCtrl::Create(eng::Transform* parent) {
    return LogicUtils::AddHotChild<DivinationCardTypeItemCtrl>(parent, PATH);
}

// Returns the id of a text for LANG, not the text itself. A rarity without a case gets the general
// title 439.
int DivinationCardTypeItemCtrl::GetCardTitleText(CardRarity rarity) {
    switch (rarity) {
        case CardRarity::Green: return 440;
        case CardRarity::Blue: return 441;
        case CardRarity::Purple: return 442;
        case CardRarity::Orange: return 443;
        default: return 439;
    }
}

// Runs parallel to the card titles: green is 440 there and 445 here, the fallback 439 there and
// 444 here. A new rarity needs a case in both.
int DivinationCardTypeItemCtrl::GetDebrisTitleText(CardRarity rarity) {
    switch (rarity) {
        case CardRarity::Green: return 445;
        case CardRarity::Blue: return 446;
        case CardRarity::Purple: return 447;
        case CardRarity::Orange: return 448;
        default: return 444;
    }
}

void DivinationCardTypeItemCtrl::ShowCards(const DivinationCardTypeItem& group) {
    if (txtTitle) txtTitle->set_text(LANG(GetCardTitleText(group.rarity)));
    // Without an anchor the group keeps its title but gets no faces and no new height.
    if (!goAnchor) return;
    for (const auto& card : group.lstCard) {
        CardStandardCardCtrl::ShowWithStandardCardData(&goAnchor->transform(), CardStandardCardData::FromHero(card),
                                                       true, false, false, false, false);
    }
    // Comes after the loop because the height is measured from the faces already placed; a face
    // added later would not be counted.
    Resize();
}

void DivinationCardTypeItemCtrl::ShowDebris(const ChouKaPreViewItemDebris& group) {
    if (txtTitle) txtTitle->set_text(LANG(GetDebrisTitleText(group.rarity)));
    if (!goAnchor) return;
    for (const auto& debris : group.lstDebrisData)
        DivinationHooks::inst().showDebrisFace(&goAnchor->transform(), debris, false, false, false, false);
    Resize();
}

// Does nothing unless both the anchor and the group have a layout rectangle.
void DivinationCardTypeItemCtrl::Resize() {
    if (!goAnchor || !gameObject) return;
    auto* anchor = eng::LayoutRect::of(*goAnchor);
    auto* rect = eng::LayoutRect::of(*gameObject);
    if (!anchor || !rect) return;
    // The faces were only just added, so the layout is rebuilt now; otherwise the height read
    // below could still be the one from before them.
    eng::LayoutGroup::force_rebuild(*anchor);
    // With faces 600 high the group becomes 600 + 250 = 850 high.
    rect->set_size_delta({rect->size_delta().x, anchor->rect().height + kExtraHeight});
}

// ---------------------------------------------------------------- the dialog

void DivinationCardPreviewDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<DivinationCardPreviewDialogCtrl>& c) {
    c.field("goClose", &DivinationCardPreviewDialogCtrl::goClose);
    c.field("txtTitle", &DivinationCardPreviewDialogCtrl::txtTitle);
    c.field("goAnchorContent", &DivinationCardPreviewDialogCtrl::goAnchorContent);
    c.field("BgRawImg", &DivinationCardPreviewDialogCtrl::BgRawImg);
    c.method("OnClickClose", &DivinationCardPreviewDialogCtrl::OnClickClose);
}

// Returns before the pool has arrived, so a new dialog may still have no groups.
std::shared_ptr<DivinationCardPreviewDialogCtrl> DivinationCardPreviewDialogCtrl::Create(
    std::shared_ptr<DivinationCardPackData> cardBagData) {
    auto dialog = LogicUtils::AddHotChild<DivinationCardPreviewDialogCtrl>(UIRootCtrl::DefaultPanel(), PATH);
    if (!dialog) return nullptr;
    dialog->Init(std::move(cardBagData));
    return dialog;
}

void DivinationCardPreviewDialogCtrl::Init(std::shared_ptr<DivinationCardPackData> data) {
    // Stored before RefreshUI, which reads the pack's id for its request.
    cardBagData = std::move(data);
    RefreshUI();
}

void DivinationCardPreviewDialogCtrl::RefreshUI() {
    EffectUtils::ShowBlurEffect(gameObject.get(), BgRawImg.get());
    if (txtTitle) txtTitle->set_text(LANG(437));
    std::weak_ptr<DivinationCardPreviewDialogCtrl> weak =
        std::static_pointer_cast<DivinationCardPreviewDialogCtrl>(shared_from_this());
    // Without a pack the request still goes out, with an empty bagId.
    const eng::Json request{{"playerId", Player::LocalPlayer().PlayerID()},
                            {"bagId", cardBagData ? cardBagData->BagId() : std::string()}};
    RpcClient::inst()->RpcWait(
        kPoolCmd, request,
        [weak](const eng::Json& reply) {
            // A reply after the dialog was closed finds nobody to show it.
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnPool(reply);
        },
        [](const std::string& error) { eng::log::error(error); });
}

void DivinationCardPreviewDialogCtrl::OnPool(const eng::Json& reply) {
    eng::log::info(LANG(438) + reply.dump());
    const eng::Json cards = LogicUtils::TryGetObject(reply, "card");
    // Cards are shown before the debris request is even built, so their groups come first whatever
    // that request does.
    ShowPreviewCardInfo(LogicUtils::TryGetListObject(cards, "id"));

    std::vector<std::vector<int>> pairs;
    const eng::Json debris = LogicUtils::TryGetObject(reply, "debris");
    for (const auto& id : LogicUtils::TryGetListObject(debris, "id")) {
        try {
            // Each entry is a pair of resource type and id. An id may come as text or as a number,
            // and both forms are accepted.
            pairs.push_back({static_cast<int>(ResourceType::CardDebris),
                             id.is_string() ? std::stoi(id.get<std::string>()) : id.get<int>()});
        } catch (const std::exception&) {
            // One unreadable id is left out with a warning and the rest of the pool is still
            // requested.
            eng::log::warning("card pool: debris id " + id.dump() + " is no number; it is not shown");
        }
    }
    // With no debris to ask for, the second request is saved and the dialog ends with its card
    // groups.
    if (pairs.empty()) return;
    std::weak_ptr<DivinationCardPreviewDialogCtrl> weak =
        std::static_pointer_cast<DivinationCardPreviewDialogCtrl>(shared_from_this());
    UtilResManager::GetMyRes(
        pairs,
        [weak](const std::vector<std::shared_ptr<ResourceData>>& list) {
            // The dialog may have been closed between the two replies, so it is checked again
            // here.
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowPreviewDebrisInfo(list);
        },
        [](const std::string& error) { eng::log::error(error); });
}

void DivinationCardPreviewDialogCtrl::ShowPreviewCardInfo(const eng::Json& cardIds) {
    std::vector<std::shared_ptr<CardHeroModel>> cards;
    for (const auto& id : cardIds) {
        // The try covers a single card, so an unreadable id or a model that cannot be built costs
        // only that card.
        try {
            const int cardId = id.is_string() ? std::stoi(id.get<std::string>()) : id.get<int>();
            cards.push_back(std::make_shared<CardHeroModel>(cardId, "", false));
        } catch (const std::exception& e) {
            eng::log::warning("card pool: card " + id.dump() + " cannot be shown (" + e.what() + ")");
        }
    }
    // Grouping runs over the cards that could be built, so a rarity whose cards all failed gets no
    // empty title.
    const auto byRarity = DivinationGroupByRarity<DivinationCardTypeItem>(
        cards, [](const std::shared_ptr<CardHeroModel>& card) { return card->rarity(); },
        [](DivinationCardTypeItem& group, const std::shared_ptr<CardHeroModel>& card) { group.lstCard.push_back(card); });
    for (const auto& group : byRarity)
        if (auto item = AddGroup()) item->ShowCards(group);
}

void DivinationCardPreviewDialogCtrl::ShowPreviewDebrisInfo(const std::vector<std::shared_ptr<ResourceData>>& list) {
    std::vector<CardDebrisData> debris;
    for (const auto& resource : list) {
        // Null entries are skipped silently, while a resource that cannot become debris data is
        // logged below.
        if (!resource) continue;
        try {
            debris.emplace_back(*resource);
        } catch (const std::exception& e) {
            eng::log::warning(std::string("card pool: a debris cannot be shown (") + e.what() + ")");
        }
    }
    // Debris are copied into their groups, so the groups do not depend on the resource list of the
    // reply.
    const auto byRarity = DivinationGroupByRarity<ChouKaPreViewItemDebris>(
        debris, [](const CardDebrisData& d) { return d.rarity; },
        [](ChouKaPreViewItemDebris& group, const CardDebrisData& d) { group.lstDebrisData.push_back(d); });
    for (const auto& group : byRarity)
        if (auto item = AddGroup()) item->ShowDebris(group);
}

// Appends below the existing groups and records the item, so Groups() lists them in display order.
// Returns null without a content anchor or template; both callers then skip that group and go on.
std::shared_ptr<DivinationCardTypeItemCtrl> DivinationCardPreviewDialogCtrl::AddGroup() {
    if (!goAnchorContent) return nullptr;
    auto item = DivinationCardTypeItemCtrl::Create(&goAnchorContent->transform());
    if (item) groups.push_back(item);
    return item;
}

void DivinationCardPreviewDialogCtrl::OnClickClose() { HideDialog(); }
