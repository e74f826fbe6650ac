/*
 * Runs a card's break page: the break points, the cost of the next step, the debris picked to pay
 * for it and the request that takes the step. OnBind is the centre: it works out the next star and
 * break, finds that step's table row and redraws points, title and cost. The picks live in
 * debris_records, which is shared with the debris dialog; when the dialog calls back, the page
 * recounts them and updates enough, which gates the button. Sending a step stores the star and
 * break of that moment, so that the next redraw can animate the point reached.
 */
#include "cards/screens/CardPropBtnBreakNewPageCtrl.h"

#include <fmt/format.h>

#include "cards/CardHeroModel.h"
#include "cards/CardLogicCache.h"
#include "cards/CardModelHelper.h"
#include "cards/CardModule.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardDetailView.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "data/CardConfigText.h"
#include "data/Cookie.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/PlayerModule.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "player/ResourceSystem.h"
#include "presentation/audio/AudioManager.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

constexpr const char* kAtlas = "CardAtlas";
constexpr const char* kStarSprite = "particulars_icon2_star";
// The resource type under which the card's own debris enters the cost; the record's id is then the
// card's id.
constexpr int kDebrisType = 6;

void Show(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}
template <class G>
void ShowOwner(const eng::Ref<G>& graphic, bool shown) {
    if (graphic) graphic->owner().set_active(shown);
}

// Steps are keyed by rarity, job, star and break number, so cards that share these share their
// costs and attributes. The result can be null, and callers test it before reading cells.
ZRSqliteRowPtr PointRow(const CardHeroModel& card, int star, int breakNum) {
    return CardLogicCache::GetCardBreakConfig(static_cast<int>(card.rarity()), card.job(), star, breakNum);
}

// A missing column and an empty cell both give the empty text, so callers cannot tell them apart.
std::string Cell(const ZRSqliteRow& row, const char* column) {
    const std::string* cell = row.Find(column);
    return cell ? *cell : std::string();
}

// The card's own debris a step takes; a cell that is no number takes none.
int OwnDebris(const ZRSqliteRow& row) {
    try {
        return eng::cs::parse_int32(Cell(row, "cost_cardebris"));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

namespace cardscreen {
// The cell holds "id,value": "3,12.5" gives {3, 12.5}. A missing row, another number of parts or a
// part that is no number gives nothing.
std::optional<std::pair<int, float>> BreakAttribute(const ZRSqliteRow* row) {
    if (!row) return std::nullopt;
    const auto parts = cardcfg::Split(Cell(*row, "attribute"), ',');
    if (parts.size() != 2) return std::nullopt;
    try {
        return std::pair{eng::cs::parse_int32(parts[0]), static_cast<float>(eng::cs::parse_double(parts[1]))};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
}  // namespace cardscreen

// ---------------------------------------------------------------- break point

BreakPointCtrl::BreakPointCtrl() = default;
BreakPointCtrl::~BreakPointCtrl() = default;

void BreakPointCtrl::RegisterMembers(eng::rt::ClassBuilder<BreakPointCtrl>& c) {
    c.field("TipsGO", &BreakPointCtrl::TipsGO);
    c.field("ActivePointPathImg", &BreakPointCtrl::ActivePointPathImg);
    c.field("ActivePointImg", &BreakPointCtrl::ActivePointImg);
    c.field("ActivePointBGImg", &BreakPointCtrl::ActivePointBGImg);
    c.field("PlarticlEffectPlayCtrl", &BreakPointCtrl::PlarticlEffectPlayCtrl);
}

void BreakPointCtrl::OnCreate() {
    UIButton::OnCreate();
    // The button stores this listener itself, so a shared pointer in it would keep the button
    // alive for good.
    std::weak_ptr<BreakPointCtrl> weak = std::static_pointer_cast<BreakPointCtrl>(shared_from_this());
    onClick().add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickPoint();
    });
}

// The picture comes from the attribute the step raises, and a reached point uses the variant with
// "_b": icon "x" becomes "x_b". Without a row or attribute the failure is logged and the image
// keeps the sprite it had.
void BreakPointCtrl::ShowIcon() {
    _icon.clear();
    const auto row = card ? PointRow(*card, star, thisBreakNum) : nullptr;
    const auto attribute = cardscreen::BreakAttribute(row.get());
    const auto info = attribute ? cardscreen::AttributeRow(attribute->first) : nullptr;
    if (!info) {
        eng::log::error(fmt::format("break point {} of star {} has no attribute icon", thisBreakNum, star));
    } else {
        _icon = info->icon + (isActive ? "_b" : "");
        ZRResourcesHelper::LoadSpriteToImage(ActivePointImg.get(), kAtlas, _icon);
    }
    ShowOwner(ActivePointBGImg, isActive);
}

void BreakPointCtrl::ClearEffects() {
    if (PlarticlEffectPlayCtrl) PlarticlEffectPlayCtrl->DestorySelf();
}

// Takes the state and star from the caller instead of reading them from the card. ShowBreakPoint
// uses it for a card at its highest star, whose points belong to the star before.
void BreakPointCtrl::Init(bool active, int breakNum, int cardStart, const std::shared_ptr<CardHeroModel>& owner) {
    isActive = active;
    thisBreakNum = breakNum;
    card = owner;
    star = cardStart;
    ShowIcon();
    ClearEffects();
    // The path image leads from the previous point, and the first point has none.
    if (thisBreakNum == 1) ShowOwner(ActivePointPathImg, false);
}

// Derives the state from the card. With the card at break 4, points 1 to 4 are active, point 5
// plays the effect of the next step and the later ones stay plain. Without a card the point is
// inactive at star 0.
void BreakPointCtrl::Init(int breakNum, const std::shared_ptr<CardHeroModel>& owner, bool isNew) {
    thisBreakNum = breakNum;
    card = owner;
    isActive = owner && owner->breakNum >= breakNum;
    star = owner ? owner->card_star : 0;
    ShowIcon();
    if (isNew) {
        if (thisBreakNum != 1) ShowOwner(ActivePointPathImg, true);
        // Alpha is set to zero first, so that the fade to 1 starts from an invisible image. Either
        // image may be missing on the template, hence the null check inside the loop.
        for (auto* image : {ActivePointImg.get(), ActivePointPathImg.get()}) {
            if (!image) continue;
            auto c = image->color;
            c.a = 0;
            image->color = c;
            eng::tween::fade(*image, 1, kFade);
        }
        if (PlarticlEffectPlayCtrl) PlarticlEffectPlayCtrl->PlayOnce(kArriveEffect, {});
        // A point just reached cannot also be the next one, and clearing the effects below would
        // cut off the arrival effect.
        return;
    }
    if (thisBreakNum == 1) ShowOwner(ActivePointPathImg, false);
    // Old effects go first; clearing after the next line would remove the effect it starts.
    ClearEffects();
    if (owner && thisBreakNum == owner->breakNum + 1 && PlarticlEffectPlayCtrl)
        PlarticlEffectPlayCtrl->PlayByAllActive(kNextEffect);
}

// The active flag is ignored; only the path image of the first point is affected.
void BreakPointCtrl::InitPawnStarPoint(bool, int breakNum) {
    if (breakNum == 1) ShowOwner(ActivePointPathImg, false);
}

void BreakPointCtrl::OnClickPoint() {
    if (!TipsGO || !card) return;
    // Without its row the popup would describe nothing.
    if (!PointRow(*card, star, thisBreakNum)) {
        eng::log::error(fmt::format("t_hero_break has no row for star {} break {}", star, thisBreakNum));
        return;
    }
    auto* root = UIRoot::Instance() ? UIRoot::Instance()->transform.get() : nullptr;
    auto go = root ? UIUtils::CreateGameObject(root, CardBreakInfoPopupItem::kPath) : nullptr;
    if (!go) return;
    auto popup = HotGameObjectExt::RequireHotComponent<CardBreakInfoPopupItem>(*go);
    // The order of these arguments has to match the positions 0, 1 and 2 marked in
    // CardBreakInfoPopupItem::RegisterMembers. Binding comes before showing, so the popup opens
    // with its content in place.
    popup->Bind(eng::rt::Args{eng::rt::Any::boxed(card, eng::rt::type_of<CardHeroModel>()), star, thisBreakNum});
    UIUtils::ShowPopup(popup, TipsGO->get<eng::LayoutRect>(), UGUISide::Top);
}

// ---------------------------------------------------------------- point popup

CardBreakInfoPopupItem::CardBreakInfoPopupItem() = default;
CardBreakInfoPopupItem::~CardBreakInfoPopupItem() = default;

void CardBreakInfoPopupItem::RegisterMembers(eng::rt::ClassBuilder<CardBreakInfoPopupItem>& c) {
    (void)c;
    // The numbers are positions in the argument list that BreakPointCtrl::OnClickPoint passes to
    // Bind; change both together.
    UIParamAttribute::Mark(0, &CardBreakInfoPopupItem::card, "card");
    UIParamAttribute::Mark(1, &CardBreakInfoPopupItem::star, "star");
    UIParamAttribute::Mark(2, &CardBreakInfoPopupItem::breakNum, "breakNum");
}

void CardBreakInfoPopupItem::OnCreate() {
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardBreakInfoPopupItem::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardBreakInfoPopupItem: " + e.message());
        // With the wrapper reset, OnBind returns at once and the popup stays unfilled instead of
        // failing on missing labels.
        _wrapper.reset();
    }
}

void CardBreakInfoPopupItem::OnBind() {
    if (!_wrapper || !card) return;
    auto& w = *_wrapper;
    const auto row = PointRow(*card, star, breakNum);
    // A card at the full star counts as having reached every point. Comparing break numbers alone
    // would fail there: with the card at break 0, point 3 would show as not reached.
    const bool reached = card->breakNum >= breakNum || card->card_star == kFullStar;
    auto showLabel = [](const Hot<UILabel>& label, bool shown) {
        if (auto l = label.lock(); l && l->gameObject) l->gameObject->set_active(shown);
    };
    showLabel(w.tag_1, reached);
    UIUtils::SetShown(w.GO_g, reached);
    showLabel(w.tag_0, !reached);
    UIUtils::SetShown(w.GO_r, !reached);
    if (auto t = w.title.lock()) t->set_content(row ? Cell(*row, "title") : std::string());
    const auto attribute = cardscreen::BreakAttribute(row.get());
    const auto info = attribute ? cardscreen::AttributeRow(attribute->first) : nullptr;
    if (auto i = w.icon.lock(); i && info) i->set_url(std::string(kAtlas) + "/" + info->icon);
    std::string desc;
    if (row && info) {
        try {
            // The desc cell is itself a format pattern, filled with the attribute's name and
            // value: "{0} +{1}" with "Hp" and 12.5 gives "Hp +12.5". A pattern that does not fit
            // throws, and the description stays empty.
            desc = fmt::format(fmt::runtime(Cell(*row, "desc")), info->name, attribute->second);
        } catch (const std::exception&) {
            eng::log::error("t_hero_break desc is no format: " + Cell(*row, "desc"));
        }
    }
    if (auto d = w.desc.lock()) d->set_content(desc);
}

// ---------------------------------------------------------------- the page

CardPropBtnBreakNewPageCtrl::CardPropBtnBreakNewPageCtrl() {
    // Without the player module (or its table) the role badge has no rows.
    try {
        // Reading the table can throw, which must not stop the page from being built.
        // CheckRedPointState tests infos for null before using it.
        if (auto players = Modules::Get<PlayerModule>(); players && players->cache_t_hero_unlock())
            infos = players->cache_t_hero_unlock()->GetAll();
    } catch (const eng::Exception& e) {
        eng::log::error("CardPropBtnBreakNewPageCtrl: no t_hero_unlock rows: " + e.message());
    }
}
CardPropBtnBreakNewPageCtrl::~CardPropBtnBreakNewPageCtrl() = default;

void CardPropBtnBreakNewPageCtrl::RegisterMembers(eng::rt::ClassBuilder<CardPropBtnBreakNewPageCtrl>& c) {
    c.field("PropertyChangeText", &CardPropBtnBreakNewPageCtrl::PropertyChangeText);
    c.field("PropertyChangeGO", &CardPropBtnBreakNewPageCtrl::PropertyChangeGO);
    c.field("StarTipsText", &CardPropBtnBreakNewPageCtrl::StarTipsText);
    c.field("CostResContainerGO", &CardPropBtnBreakNewPageCtrl::CostResContainerGO);
    c.field("StarPointGO", &CardPropBtnBreakNewPageCtrl::StarPointGO);
    c.field("BreakPointContainer", &CardPropBtnBreakNewPageCtrl::BreakPointContainer);
    UIParamAttribute::Mark(0, &CardPropBtnBreakNewPageCtrl::cardDetail, "cardDetail");
    UIParamAttribute::Mark(1, &CardPropBtnBreakNewPageCtrl::inGroup, "inGroup");
}

// Needs the page to be owned by a shared pointer already, so it cannot be called from the
// constructor.
std::weak_ptr<CardPropBtnBreakNewPageCtrl> CardPropBtnBreakNewPageCtrl::Weak() {
    return std::static_pointer_cast<CardPropBtnBreakNewPageCtrl>(shared_from_this());
}

void CardPropBtnBreakNewPageCtrl::OnCreate() {
    total.clear();
    // The list is emptied in place rather than replaced, because the debris dialog is handed this
    // very object.
    debris_records->clear();
    buttons.clear();
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardPropBtnBreakNewPage::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardPropBtnBreakNewPageCtrl: " + e.message());
        _wrapper.reset();
        return;
    }
    auto& w = *_wrapper;
    std::weak_ptr<CardPropBtnBreakNewPageCtrl> weak = Weak();
    if (auto b = w.breakBtn.lock())
        b->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickBreakBtn();
        });
    // The order matters: ShowBreakPoint takes a point's break number from its index plus one.
    for (const auto* point : {&w.BreakPoint1, &w.BreakPoint2, &w.BreakPoint3, &w.BreakPoint4, &w.BreakPoint5,
                              &w.BreakPoint6, &w.BreakPoint7, &w.BreakPoint8, &w.BreakPoint9, &w.BreakPoint10})
        if (auto p = point->lock()) BreakPointGOList.push_back(p.get());
    if (StarPointGO)
        if (auto star = HotGameObjectExt::GetHotComponent<BreakPointCtrl>(*StarPointGO)) {
            starPointCtrl = star.get();
            // The star point uses the same class as the break points, whose OnCreate adds a click
            // handler. Removing it keeps a click on the star from opening a break popup.
            starPointCtrl->onClick().remove_all_listeners();
        }
}

// Means something only after OnBind has read maxStarNum for the card's rarity.
bool CardPropBtnBreakNewPageCtrl::AtMaxStar() const { return cardDetail && cardDetail->card_star == maxStarNum; }

void CardPropBtnBreakNewPageCtrl::OnBind() {
    if (!cardDetail || !_wrapper) return;
    auto& w = *_wrapper;
    Show(PropertyChangeGO, false);
    if (PropertyChangeText) PropertyChangeText->text.clear();
    // A star has eleven states, break 0 to 10, and the step after 10 is break 0 of the next star.
    // From star 2 break 3 the next is star 2 break 4 (4 % 11 = 4, 4 / 11 = 0); from star 2 break
    // 10 it is star 3 break 0 (11 % 11 = 0, 11 / 11 = 1).
    next_breakNum = (cardDetail->breakNum + 1) % 11;
    next_star = cardDetail->card_star + (cardDetail->breakNum + 1) / 11;
    if (StarTipsText) StarTipsText->text = LANG(kStarTips);
    const int rarity = static_cast<int>(cardDetail->rarity());
    auto cards = Modules::Get<CardModule>();
    if (rarity >= 0 && rarity <= 4) {
        const auto* row = cards ? cards->cache_t_card_rarity.Find(rarity) : nullptr;
        if (row && *row) {
            try {
                // If the cell cannot be parsed, maxStarNum keeps its earlier value. A number above
                // 5 is logged below but still used.
                maxStarNum = eng::cs::parse_int32((*row)->max_star);
            } catch (const std::exception&) {
                eng::log::error("t_card_rarity max_star is no number: " + (*row)->max_star);
            }
            if (maxStarNum > 5) eng::log::error("配置了超出限制的max_star，检查表t_card_rarity!");
        }
    } else {
        eng::log::error("没有获取到品质对应的最大星级数，请检查配置表！");
    }
    // Has to follow the table lookup above, since AtMaxStar compares with the maxStarNum just
    // read.
    if (AtMaxStar() && StarTipsText) StarTipsText->text = LANG(kMaxTips);
    ShowBreakPoint();
    auto button = w.breakBtn.lock();
    // A card at its highest star has no next step, so the page ends here with its points drawn and
    // without a cost or a button.
    if (AtMaxStar()) {
        Show(CostResContainerGO, false);
        if (button && button->gameObject) button->gameObject->set_active(false);
        Show(w.GO_maxlv, true);
        return;
    }
    Show(w.GO_maxlv, false);
    if (button && button->gameObject) button->gameObject->set_active(true);
    if (starPointCtrl) {
        // Undoes the lit star that ShowBreakPoint sets for a card at its highest star, since the
        // same page can be bound to another card afterwards.
        ZRResourcesHelper::LoadSpriteToImage(starPointCtrl->ActivePointImg.get(), kAtlas, kStarSprite);
        ShowOwner(starPointCtrl->ActivePointBGImg, false);
    }
    // The order is needed: this sets isUpStar for the button's title and next_info for the cost
    // list.
    GetBreakConfig();
    ShowStaticLabelContent();
    ShowBreakCostResList();
}

void CardPropBtnBreakNewPageCtrl::ShowBreakPoint() {
    if (!cardDetail) return;
    if (AtMaxStar()) {
        if (starPointCtrl) {
            ZRResourcesHelper::LoadSpriteToImage(starPointCtrl->ActivePointImg.get(), kAtlas,
                                                 std::string(kStarSprite) + "_b");
            ShowOwner(starPointCtrl->ActivePointBGImg, true);
        }
        // The points shown are those of the star just completed, all active: a card whose highest
        // star is 5 shows the ten points of star 4.
        for (size_t i = 0; i < BreakPointGOList.size(); ++i)
            BreakPointGOList[i]->Init(true, static_cast<int>(i) + 1, cardDetail->card_star - 1, cardDetail);
        return;
    }
    // A step answered as a success that left the card where it was reached
    // nothing, so nothing arrives.
    const bool arrived = IsAfterBreak && (cardDetail->card_star != sentStar || cardDetail->breakNum != sentBreak);
    for (size_t i = 0; i < BreakPointGOList.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        // Only the point equal to the card's current break is animated. After a step to a new star
        // the break is 0, which matches no point, so nothing fades in.
        BreakPointGOList[i]->Init(n, cardDetail, n == cardDetail->breakNum && arrived);
    }
    // Used up by one redraw, so that binding the page again does not replay the arrival.
    IsAfterBreak = false;
}

// Relies on next_star and next_breakNum, which OnBind has set just before. A missing row leaves
// next_info null, and UpdateEnoughValue then bars the step.
void CardPropBtnBreakNewPageCtrl::GetBreakConfig() {
    isUpStar = cardDetail->breakNum == curStarMaxBreakNum;
    next_info = PointRow(*cardDetail, next_star, next_breakNum);
    if (!next_info)
        eng::log::error(fmt::format("t_hero_break has no row for rarity {} job {} star {} break {}",
                                    static_cast<int>(cardDetail->rarity()), cardDetail->job(), next_star,
                                    next_breakNum));
}

void CardPropBtnBreakNewPageCtrl::ShowStaticLabelContent() {
    if (auto b = _wrapper->breakBtn.lock()) cardscreen::SetButtonTitle(*b, LANG(isUpStar ? kStarTips : kBreakTitle));
}

// An empty list means that no other debris is asked for; nullopt means that the cell cannot be
// read. "2,5;3,1" gives {2,5} and {3,1}, while "2,5;3" gives nullopt. Callers need the difference,
// since an unreadable cost must not pass as free.
std::optional<std::vector<std::pair<int, int>>> CardPropBtnBreakNewPageCtrl::OtherDebris() const {
    std::vector<std::pair<int, int>> out;
    const std::string text = next_info ? Cell(*next_info, "cost_otherdebris") : std::string();
    if (text.empty()) return out;
    for (const auto& entry : cardcfg::Split(text, ';')) {
        const auto parts = cardcfg::Split(entry, ',');
        if (parts.size() != 2) return std::nullopt;
        try {
            out.emplace_back(eng::cs::parse_int32(parts[0]), eng::cs::parse_int32(parts[1]));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return out;
}

void CardPropBtnBreakNewPageCtrl::ShowBreakCostResList() {
    // Rebuilding the cost drops whatever was picked, so a redraw always starts from empty slots.
    debris_records->clear();
    total.clear();
    buttons.clear();
    if (CostResContainerGO) {
        auto& t = CostResContainerGO->transform();
        // Runs from the last child to the first, so that the remaining indices hold even if a
        // child leaves the list at once.
        for (int i = t.child_count() - 1; i >= 0; --i) eng::destroy(t.child(i).owner());
    }
    auto* parent = CostResContainerGO ? &CostResContainerGO->transform() : nullptr;
    auto addCost = [&](const ResRecord& record) {
        // The record is counted before its item is made, so the check for enough resources covers
        // it even when the item cannot be shown.
        total.push_back(record);
        auto go = parent ? UIUtils::CreateGameObject(parent, kCostItemPath) : nullptr;
        if (!go) return;
        auto item = HotGameObjectExt::RequireHotComponent<ResCostItem>(*go);
        item->record = record;
        item->Bind(eng::rt::Args{});
    };
    if (next_info) {
        const std::string res = Cell(*next_info, "cost_res");
        if (!res.empty())
            if (const auto records = ResRecord::GetRecordsByStr(res))
                for (const auto& r : *records) addCost(r);
        const int own = OwnDebris(*next_info);
        // The card's own debris is an ordinary resource cost and is checked with the rest of
        // total; only the other debris goes through the picks.
        if (own != 0) addCost(ResRecord(kDebrisType, cardDetail->card_id, own));
        const auto entries = OtherDebris();
        // With no readable list no debris button is made, and UpdateEnoughValue keeps the step
        // unpaid.
        if (!entries) eng::log::error("t_hero_break cost_otherdebris is no \"rarity,count\" list: " +
                                      Cell(*next_info, "cost_otherdebris"));
        const auto countries = LogicCache::GetCountryConfig();
        const auto* country = countries ? countries->Find(std::to_string(static_cast<int>(cardDetail->country())))
                                        : nullptr;
        const std::string countryImg = country && *country ? (**country)["img"] : std::string();
        std::weak_ptr<CardPropBtnBreakNewPageCtrl> weak = Weak();
        for (size_t i = 0; entries && i < entries->size(); ++i) {
            const int rarity = (*entries)[i].first, count = (*entries)[i].second;
            auto go = parent ? UIUtils::CreateGameObject(parent, CardDebrisButton::kPath) : nullptr;
            if (!go) continue;
            auto button = HotGameObjectExt::RequireHotComponent<CardDebrisButton>(*go);
            button->Bind(eng::rt::Args{rarity, count, eng::rt::Any::boxed(cardDetail, eng::rt::type_of<CardHeroModel>()),
                                       countryImg, eng::rt::Any(), own});
            // Nothing is picked yet, so a step that asks for 5 starts at "0/5". The callback in
            // ShowCardDebrisDialog later writes the same form.
            button->UpdateNum("0/" + std::to_string(count), {});
            const int index = static_cast<int>(i);
            button->onClick().add_listener([weak, index, rarity, count, countryImg] {
                if (auto self = weak.lock(); self && !IsNone(self))
                    self->ShowCardDebrisDialog(index, rarity, count, countryImg);
            });
            // The slot and the button are added together, so one index finds both; it also has to
            // equal the entry's index in the cost list.
            debris_records->emplace_back();
            buttons.push_back(button);
        }
    }
    // Enough has to be worked out first, because GreyButton only reads it.
    UpdateEnoughValue();
    GreyButton();
    // The container may still be hidden from a card at its highest star bound earlier.
    Show(CostResContainerGO, true);
}

// Grey is only the look here: OnClickBreakBtn tests enough itself and answers a short cost with a
// message.
void CardPropBtnBreakNewPageCtrl::GreyButton() {
    if (auto b = _wrapper ? _wrapper->breakBtn.lock() : nullptr) {
        b->set_gray(!enough);
        if (b->gameObject) b->gameObject->set_active(true);
    }
}

void CardPropBtnBreakNewPageCtrl::UpdateEnoughValue() {
    auto resources = Modules::Get<ResourceModule>();
    // Without the step's row, or with a debris entry that cannot be read,
    // the step cannot be paid: the server would get a request short of it.
    const auto entries = OtherDebris();
    // Covers the resources and the card's own debris held in total. The debris picked in the
    // dialog is checked slot by slot below.
    enough = next_info && entries && resources && resources->CheckResEnough(total);
    if (!enough || entries->empty()) return;
    const int country = static_cast<int>(cardDetail->country());
    for (size_t i = 0; i < entries->size(); ++i) {
        const auto [rarity, count] = (*entries)[i];
        // Fewer slots than entries means that a debris button could not be made, so that part of
        // the cost cannot be picked.
        if (i >= debris_records->size()) {
            enough = false;
            return;
        }
        int64_t sum = 0;
        for (const auto& r : (*debris_records)[i]) {
            // Each pick is tested again against the rarity asked for and the card's country; a
            // single one that does not match bars the whole step.
            if (!CardDebrisMatches(r.type, r.id, rarity, country)) {
                enough = false;
                return;
            }
            sum += r.count;
        }
        // The sum has to be exact, not just sufficient: for a count of 5, picks of 2 and 3 pass,
        // while 4 or 6 in total fail.
        if (sum != count) {
            enough = false;
            return;
        }
    }
}

void CardPropBtnBreakNewPageCtrl::ShowCardDebrisDialog(int index, int rarity, int count, const std::string&) {
    // The dialog belongs to the card view and exists only between that view's entry and exit, so
    // it can be missing here.
    auto dialog = CardDetailView::CardDebrisDialog();
    if (!dialog || !next_info) return;
    const int own = OwnDebris(*next_info);
    std::weak_ptr<CardPropBtnBreakNewPageCtrl> weak = Weak();
    // Called back by the dialog, possibly after the page has gone or its cost has been rebuilt.
    // Hence the weak pointer and the test of the index against the current buttons.
    auto done = std::make_shared<ZRCallBackVoid>([weak, index, count] {
        auto self = weak.lock();
        if (!self || IsNone(self) || index >= static_cast<int>(self->buttons.size())) return;
        int64_t picked = 0;
        for (const auto& r : (*self->debris_records)[static_cast<size_t>(index)]) picked += r.count;
        self->buttons[static_cast<size_t>(index)]->UpdateNum(
            std::to_string(picked) + "/" + std::to_string(count), {});
        self->UpdateEnoughValue();
        self->GreyButton();
    });
    // The dialog gets the shared list itself, not a copy, so its picks are already in
    // debris_records when done runs. The order of the arguments is the one the dialog's parameters
    // expect.
    const eng::rt::Args args{eng::rt::Any::boxed(cardDetail, eng::rt::type_of<CardHeroModel>()),
                             rarity,
                             count,
                             index,
                             own,
                             eng::rt::Any::boxed(debris_records, eng::rt::type_of<DebrisPicks>()),
                             eng::rt::Any::boxed(done, eng::rt::type_of<ZRCallBackVoid>())};
    UIUtils::ShowBlur2(dialog, &args);
}

void CardPropBtnBreakNewPageCtrl::OnClickBreakBtn() {
    if (!cardDetail || AtMaxStar()) return;
    // Runs before the tests below, so the role badge is updated even when the step cannot be sent.
    CheckRedPointState();
    if (!next_info) {
        eng::log::error("CardPropBtnBreakNewPageCtrl: no step row, nothing sent");
        return;
    }
    if (!enough) {
        AlertManager::ShowMini(LANG(kShortText), kToastTime);
        return;
    }
    std::vector<std::string> cost;
    // Each slot becomes one text, with its records joined by commas: picks (6,101,2) and (6,102,3)
    // give "6,101,2,6,102,3". An empty slot gives an empty text, which keeps the slots in the
    // order of the cost entries.
    for (const auto& slot : *debris_records) {
        std::string text;
        for (const auto& r : slot) text += (text.empty() ? "" : ",") + fmt::format("{0},{1},{2}", r.type, r.id, r.count);
        cost.push_back(std::move(text));
    }
    // Taken before sending, because the card object may already hold the new values when the
    // answer is handled.
    const int starAtSend = cardDetail->card_star, breakAtSend = cardDetail->breakNum;
    const int powerAtSend = cardDetail->fightingWithoutGroup;
    sentStar = starAtSend;
    sentBreak = breakAtSend;
    // Set before the request, so that a redraw caused by the answer can already animate the new
    // point. ShowBreakPoint also compares with sentStar and sentBreak, so a redraw before the card
    // changes animates nothing.
    IsAfterBreak = true;
    std::weak_ptr<CardPropBtnBreakNewPageCtrl> weak = Weak();
    Modules::Get<CardModule>()->Request_UpgradeCardStar(cardDetail->pcid, cost, [weak, starAtSend, breakAtSend,
                                                                                  powerAtSend] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnStepDone(starAtSend, breakAtSend, powerAtSend);
    });
}

// Tells three results apart by comparing the card with its state at sending. From star 2 break 3,
// an unchanged card means that nothing happened and star 2 break 4 only plays the sound. From star
// 2 break 10, star 3 break 0 opens the star dialog as well.
void CardPropBtnBreakNewPageCtrl::OnStepDone(int starAtSend, int breakAtSend, int powerAtSend) {
    if (!cardDetail) return;
    if (cardDetail->card_star == starAtSend && cardDetail->breakNum == breakAtSend) {
        // A refused step answered as a success: nothing was reached.
        IsAfterBreak = false;
        eng::log::warning(fmt::format("the step of {} left it at star {} break {}", cardDetail->pcid, starAtSend,
                                      breakAtSend));
        return;
    }
    if (cardDetail->card_star == starAtSend) {
        AudioManager::PlayClip(kSound);
        return;
    }
    if (auto dialog = CardDetailView::UpgradeCardStarDialog()) {
        // The power from before the step has to be passed along, since the card now holds its new
        // values.
        const auto args = cardscreen::HeroArgs(cardDetail, std::to_string(powerAtSend));
        UIUtils::ShowBlur(dialog, &args);
    }
    // The card may have just arrived at the star that unlocks a role, so the badge is checked
    // again.
    CheckRedPointState();
    AudioManager::PlayClip(kSound);
    // Before start-up (in unit tests) there is no map.
    if (auto map = Dialogs::TilemapDialog()) map->CheckAllUnits();
}

// Raises the player's role badge when the card stands exactly at kRoleStar, its id is in the
// unlock table and the cookie does not list it yet. playerRoleRedPoint stops further checks on
// this page once the badge is raised.
void CardPropBtnBreakNewPageCtrl::CheckRedPointState() {
    if (!cardDetail || cardDetail->card_star != kRoleStar || playerRoleRedPoint || !infos) return;
    const std::string id = std::to_string(cardDetail->card_id);
    for (const auto& info : *infos) {
        if (!info || info->id != id) continue;
        const auto seen = Cookie::GetPrivate(kUnlockRoleCookie).value_or("");
        bool known = false;
        // Whole pieces are compared, not parts of the text: with "101,205" stored, id 205 is known
        // but id 20 is not.
        for (const auto& piece : cardcfg::Split(seen, ',')) known = known || piece == id;
        if (known) continue;
        RedDotManager::playerRole().flag(true);
        RedDotManager::CheckPlayerHeadNode();
        playerRoleRedPoint = true;
    }
}

// Sends the break command directly, without the debris picks. The card's cache is refreshed before
// the answer is evaluated, so OnBind in OnBreakAnswered works with the new star and break.
void CardPropBtnBreakNewPageCtrl::Break() {
    if (!cardDetail) return;
    if (cardDetail->breakNum == curStarMaxBreakNum) {
        eng::log::warning("已经满突破还在突破！！？？");
        return;
    }
    // Kept for ShowBreakPoint, which animates a point only if the card has moved on from these
    // values.
    sentStar = cardDetail->card_star;
    sentBreak = cardDetail->breakNum;
    std::weak_ptr<CardPropBtnBreakNewPageCtrl> weak = Weak();
    RpcClient::inst()->RpcWait(
        kBreakCmd, eng::Json{{"pcid", cardDetail->pcid}}, ZRCallBackobject([weak](const eng::Json& rst) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->cardDetail) return;
            // The reply is read after the refresh: keep a copy of it.
            auto reply = std::make_shared<const eng::Json>(rst);
            Modules::Get<CardModule>()->RequestRefreshCardCache(self->cardDetail, [weak, reply] {
                if (auto page = weak.lock(); page && !IsNone(page)) page->OnBreakAnswered(*reply);
            });
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error(error); }));
}

// The three named states are refusals: each shows its message and leaves the page as it is. Any
// other state, or none, is handled as a step taken.
void CardPropBtnBreakNewPageCtrl::OnBreakAnswered(const eng::Json& rst) {
    const std::string state =
        rst.is_object() && rst.contains("state") ? ZRJson::ToText(rst["state"]) : std::string();
    if (state == "NO_RES") return AlertManager::ShowMini(LANG(kShortText), kToastTime);
    if (state == "MAXBREAK") return AlertManager::ShowMini(LANG(kMaxBreakText), kToastTime);
    if (state == "NEEDLVBREAK") return AlertManager::ShowMini(LANG(kLevelBreakText), kToastTime);
    // Static, so that the conditional below can refer to an empty value instead of building one
    // when the answer has no costRes.
    static const eng::Json none;
    ResourceSystem::DeserializeResourceByNetRst(rst.is_object() && rst.contains("costRes") ? rst["costRes"] : none,
                                                false);
    // Has to be set before OnBind, whose redraw of the points reads the flag and clears it.
    IsAfterBreak = true;
    OnBind();
}

namespace {
// The pattern "0.#": one decimal, none when it is zero.
std::string OneDecimal(float value) {
    std::string text = zr_numtext::Decimals(value, 1, true);
    // "12.0" becomes "12" and "12.5" stays as it is. The length test keeps a bare ".0" from
    // turning into an empty text.
    if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}
}  // namespace

// Lists the attributes that have risen above their stored template values, then the gain in growth
// rate, and floats the text upwards. An attribute that is equal or lower gets no line.
void CardPropBtnBreakNewPageCtrl::ShowPropertyChange() {
    if (!cardDetail || !PropertyChangeGO || !PropertyChangeText) return;
    std::string text;
    for (const CardAttribute a : {CardAttribute::Strength, CardAttribute::Intell, CardAttribute::Hp,
                                  CardAttribute::Command}) {
        const float now = cardDetail->GetAttributeValue(static_cast<int>(a));
        const float before = cardDetail->GetTemplate(a);
        // Attribute names sit in the language table at 10000 plus the attribute's number. A rise
        // from 20 to 32.5 adds the name followed by "+12.5" and a line break.
        if (now > before) text += LANG(10000 + static_cast<int>(a)) + "+" + OneDecimal(now - before) + "\n";
    }
    // The gain of the latest break alone: the rate at the current break minus the rate one break
    // earlier at the same star.
    const float gain = CardModelHelper::GetGrowRate(*cardDetail, cardDetail->breakNum, cardDetail->card_star) -
                       CardModelHelper::GetGrowRate(*cardDetail, cardDetail->breakNum - 1, cardDetail->card_star);
    text += LANG(kGrowRateText) + "+" + OneDecimal(gain);
    // A running rise is cut off where it stands.
    if (runingCoroutine.valid()) StopCoroutine(runingCoroutine);
    // Stopping the routine does not stop the tweens it started. Left running, they would go on
    // changing the alpha and height that are reset below.
    eng::tween::kill_target(*PropertyChangeText);
    eng::tween::kill_target(PropertyChangeGO->transform());
    auto c = PropertyChangeText->color;
    c.a = 0;
    PropertyChangeText->color = c;
    auto p = PropertyChangeGO->transform().local_position();
    // Only the height is reset; the x and z set on the template are kept.
    p.y = 0;
    PropertyChangeGO->transform().set_local_position(p);
    PropertyChangeText->text = text;
    PropertyChangeGO->set_active(true);
    runingCoroutine = StartCoroutine(PropertyChangeRoutine());
}

eng::Routine CardPropBtnBreakNewPageCtrl::PropertyChangeRoutine() {
    if (!PropertyChangeGO || !PropertyChangeText) co_return;
    eng::tween::fade(*PropertyChangeText, 1, kAnimDuration);
    eng::tween::move_local_y(PropertyChangeGO->transform(), kChangeRise, kAnimDuration);
    // The tweens above run on their own, so the wait has to cover the rise as well as the hold.
    // Waiting for the hold alone would start the fall too early.
    co_await eng::wait_seconds(kAnimDuration + kChangeHold);
    // The text or its object may have been destroyed during the wait.
    if (!PropertyChangeGO || !PropertyChangeText) co_return;
    // Ends with the text invisible at height 0 but its object still active; the next OnBind
    // switches that off.
    eng::tween::fade(*PropertyChangeText, 0, kAnimDuration);
    eng::tween::move_local_y(PropertyChangeGO->transform(), 0, kAnimDuration);
}
