/*
 * Runs the recharge shop: a page of treasures, a page of two welfare cards and a page of gift
 * packs in four tabs. GetShopInfo starts a chain of requests, treasures, then card state, then
 * packs, where each answer starts the next and the last one draws the page named by showPage. Cash
 * purchases go through a confirmation to RechargeOrder, while other packs are bought by a direct
 * request to the game server. Pack records are shared between the lists, the grid items and
 * pending callbacks, so a count changed by one is seen by the others. Callbacks hold the screen
 * weakly and do nothing once it is gone.
 */
#include "player/shop/RechargeShopCtrl.h"

#include <exception>
#include <utility>

#include "app/state/HotAppState.h"
#include "app/state/LoginHooks.h"
#include "app/state/ProcessState.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/ResourceData.h"
#include "player/shop/RechargeOrder.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "player/ResourceModule.h"
#include "player/ResourceType.h"
#include "ui/widgets/UILabel.h"

namespace {

constexpr int kAwardTitle = 10, kReceiveTitle = 857, kDaysLeft = 858, kCannotBuyLifetime = 1202, kBonusText = 1208;
constexpr int kConfirmText = 1248;
constexpr float kCardAwardScale = 0.85f, kMainGiftAwardScale = 0.7f, kOtherGiftAwardScale = 0.5f;
constexpr int kFreeTitle = 452, kNotEnough = 955, kLeftTime = 1229, kSoldOut = 1259, kResetsIn = 60917;
// The order must match the tab button arrays in InitGift and ShowGiftInfoByType, which pair a
// button with its type by index.
constexpr const char* kGiftTypes[] = {"DAY", "WEEK", "MONTH", "LIMIT"};

// A missing field reads as "", so the record parsers below do not fail on an incomplete map.
std::string RechargeShopText(const eng::Json& map, const char* key) {
    return RechargeOrder::TextOf(map, key).value_or("");
}

bool RechargeShopFlag(const eng::Json& map, const char* key) { return RechargeOrder::FlagOf(map, key); }

void RechargeShopToast(const std::string& text) { AlertManager::ShowMini(text); }

// Both labels get the text, so the grey one does not keep an older title when the button changes
// its look.
void SetTitle(CommonButton& button, const std::string& title) {
    if (auto l = button.wrapper().title.lock()) l->set_content(title);
    if (auto l = button.wrapper().title_gray.lock()) l->set_content(title);
}

// Disabled and grey, with no click handler left.
void Retire(CommonButton& button) {
    button.onClick().remove_all_listeners();
    button.set_enable(false);
    button.set_gray(true);
}

// The third ","-field of an award text (the count of its first award); "" with fewer.
std::string BonusCount(const std::string& award) {
    size_t start = 0;
    for (int field = 0; field < 2; ++field) {
        const size_t comma = award.find(',', start);
        if (comma == std::string::npos) return "";
        start = comma + 1;
    }
    return award.substr(start, award.find(',', start) - start);
}

// The optional stays empty if the parse does not complete inside the guard, and the caller then
// gets an empty list, so one bad award text does not stop a page from drawing.
AwardList AwardsOf(const std::string& text) {
    std::optional<AwardList> awards;
    eng::guarded("recharge shop awards", [&] { awards = UtilResManager::PreviewAwardByAwardStr(text); });
    return awards.value_or(AwardList{});
}

// A null holder or award shows nothing. The scale is set on the finished item, since cards, main
// pack awards and other pack awards use different sizes.
void ShowAward(const eng::Ref<eng::SceneObject>& holder, const std::shared_ptr<AwardData>& award,
               float scale = kCardAwardScale) {
    if (!holder || !award) return;
    auto item = AwardResItemCtrl::Show(&holder->transform(), award, true, nullptr, true, true, true, nullptr);
    if (item && item->gameObject) item->gameObject->transform().set_local_scale({scale, scale, scale});
}

void ClearHolder(const eng::Ref<eng::SceneObject>& holder) {
    if (holder) LogicUtils::ClearAllOldContents(holder->transform(), true);
}

}  // namespace

// ---------------------------------------------------------------- records

TreasureData TreasureData::Parse(const eng::Json& map) {
    // Ids sent as numbers become text here, which lets InitCard compare them with the goodsId text
    // of a table row.
    TreasureData d;
    d.id = RechargeShopText(map, "id");
    d.name = RechargeShopText(map, "name");
    d.icon = RechargeShopText(map, "icon");
    d.award = RechargeShopText(map, "award");
    d.extraAward = RechargeShopText(map, "extraAward");
    d.costMoney = RechargeShopText(map, "costMoney");
    d.type = RechargeShopText(map, "type");
    d.currency = RechargeShopText(map, "currency");
    d.product = RechargeShopText(map, "product");
    d.isShouChong = RechargeShopFlag(map, "isShouChong");
    return d;
}

FuliCardDate FuliCardDate::Parse(const eng::Json& map) {
    FuliCardDate d;
    if (!map.is_object()) return d;
    // Only the day count can throw, so it has its own guard: if it is unreadable the field keeps
    // its default and the three flags below are still read.
    try {
        const std::string days = RechargeShopText(map, "leftDays_yue");
        if (!days.empty()) d.leftDays_yue = eng::cs::parse_int32(days);
    } catch (const std::exception&) {
        eng::log::warning("recharge shop: unreadable leftDays_yue");
    }
    d.received_yue = RechargeShopFlag(map, "received_yue");
    d.received_yong = RechargeShopFlag(map, "received_yong");
    d.purchased_yong = RechargeShopFlag(map, "purchased_yong");
    return d;
}

// ---------------------------------------------------------------- the bindings

void RechargeShopItem::RegisterMembers(eng::rt::ClassBuilder<RechargeShopItem>& c) {
    c.field("treasureImg", &RechargeShopItem::treasureImg);
    c.field("shouchongTip", &RechargeShopItem::shouchongTip);
    c.field("scTxt", &RechargeShopItem::scTxt);
    c.field("descTxt", &RechargeShopItem::descTxt);
    c.field("priceTxt", &RechargeShopItem::priceTxt);
}

void RechargeShopCtrl::RegisterMembers(eng::rt::ClassBuilder<RechargeShopCtrl>& c) {
    c.static_field("Command", &RechargeShopCtrl::Command);
    c.field("treasureBtn", &RechargeShopCtrl::treasureBtn);
    c.field("cardBtn", &RechargeShopCtrl::cardBtn);
    c.field("giftBtn", &RechargeShopCtrl::giftBtn);
    c.field("treasureSelected", &RechargeShopCtrl::treasureSelected);
    c.field("cardSelected", &RechargeShopCtrl::cardSelected);
    c.field("giftSelected", &RechargeShopCtrl::giftSelected);
    c.field("GO_treasures", &RechargeShopCtrl::GO_treasures);
    c.field("GO_cards", &RechargeShopCtrl::GO_cards);
    c.field("GO_gifts", &RechargeShopCtrl::GO_gifts);
    c.field("treasureGrid", &RechargeShopCtrl::treasureGrid);
    c.field("yueBtn", &RechargeShopCtrl::yueBtn);
    c.field("yongBtn", &RechargeShopCtrl::yongBtn);
    c.field("yueAwardOne", &RechargeShopCtrl::yueAwardOne);
    c.field("yueAwardTwo", &RechargeShopCtrl::yueAwardTwo);
    c.field("yongAwardOne", &RechargeShopCtrl::yongAwardOne);
    c.field("yongAwardTwo", &RechargeShopCtrl::yongAwardTwo);
    c.field("yueLeftDays", &RechargeShopCtrl::yueLeftDays);
    c.field("go_cardMask", &RechargeShopCtrl::go_cardMask);
    c.field("rp_fuliCard", &RechargeShopCtrl::rp_fuliCard);
    c.field("panel_empty", &RechargeShopCtrl::panel_empty);
    c.field("go_giftItem", &RechargeShopCtrl::go_giftItem);
    c.field("img_cd", &RechargeShopCtrl::img_cd);
    c.field("btn_day", &RechargeShopCtrl::btn_day);
    c.field("btn_week", &RechargeShopCtrl::btn_week);
    c.field("btn_month", &RechargeShopCtrl::btn_month);
    c.field("btn_limit", &RechargeShopCtrl::btn_limit);
    c.field("rp_gift", &RechargeShopCtrl::rp_gift);
    c.field("rp_gift_day", &RechargeShopCtrl::rp_gift_day);
    c.field("rp_gift_week", &RechargeShopCtrl::rp_gift_week);
    c.field("rp_gift_month", &RechargeShopCtrl::rp_gift_month);
    c.field("rp_gift_limit", &RechargeShopCtrl::rp_gift_limit);
}

// For use in callbacks: a strong pointer stored in a listener or a pending request would keep the
// screen alive after it has closed. The object must already be owned by a shared_ptr, as
// shared_from_this requires.
std::weak_ptr<RechargeShopCtrl> RechargeShopCtrl::Self() {
    return std::static_pointer_cast<RechargeShopCtrl>(shared_from_this());
}

// ---------------------------------------------------------------- the view

std::string RechargeShopCtrl::PageOf(const eng::rt::Any& param) {
    if (!param.holds<eng::Json>()) return "";
    const eng::Json& map = param.get<eng::Json>();
    if (!map.is_object()) return "";
    auto it = map.find("showPage");
    return it != map.end() && it->is_string() ? it->get<std::string>() : "";
}

void RechargeShopCtrl::OnEnter(Done callback) {
    // A template that does not load leaves the screen empty; navigation goes on.
    eng::Ref<eng::SceneObject> scene;
    try {
        scene = UIUtils::CreateGameObject(&gameObject->transform(), kPath);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("RechargeShopCtrl: ") + e.message());
    }
    // The component on the loaded scene is a second object of this same class. It holds the bound
    // widgets and runs the shop, while the entered view only keeps it in shop, so Init is called
    // on ctrl and not on this.
    std::shared_ptr<RechargeShopCtrl> ctrl = scene ? HotGameObjectExt::RequireHotComponent<RechargeShopCtrl>(*scene) : nullptr;
    shop = ctrl;
    if (ctrl) ctrl->Init(PageOf(model ? model->objParam : eng::rt::Any()));
    else eng::log::error(std::string("RechargeShopCtrl: no scene ") + kPath);
    // Called on the failure path as well, because navigation waits for it.
    if (callback) callback();
    if (ProcessState::isOversea()) LoginHooks::inst().restoreGooglePay();
}

void RechargeShopCtrl::OnShown() {
    // The head manager is asked for only when the banner exists; without either one the title is
    // left alone.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(Command);
    }
}

// Listeners and renderers are connected before the first request, since the chain ends in a page
// that fills its grid through them. It should run once per object: the tab clicks and renderers
// are added without removing earlier ones.
void RechargeShopCtrl::Init(const std::string& page) {
    showPage = page;
    const auto weak = Self();
    // Connects a page button to a member function; the button may be absent from the template, in
    // which case nothing is bound.
    auto bind = [weak](const Hot<UIButton>& button, void (RechargeShopCtrl::*page)()) {
        if (auto b = button.lock())
            b->onClick().add_listener([weak, page] {
                if (auto self = weak.lock()) ((*self).*page)();
            });
    };
    bind(treasureBtn, &RechargeShopCtrl::ShowTreasureInfo);
    bind(cardBtn, &RechargeShopCtrl::ShowCardInfo);
    bind(giftBtn, &RechargeShopCtrl::ShowGiftInfo);
    if (auto grid = treasureGrid.lock())
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            // The grid hands over a base pointer, so an item of another class gives null here and
            // is skipped.
            if (auto* typed = dynamic_cast<RechargeShopItem*>(item); self && typed) self->RenderTreasure(index, *typed);
        });
    if (auto grid = go_giftItem.lock())
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            if (auto* typed = dynamic_cast<RechargeShopGiftItem*>(item); self && typed) self->RenderGift(index, *typed);
        });
    GetShopInfo();
}

// ---------------------------------------------------------------- the loading chain

void RechargeShopCtrl::GetShopInfo() {
    treasures.clear();
    cards.clear();
    cardsInfo = ZRSqlite::inst().CacheQuery("t_activity_card");
    scStartDate.clear();
    // The start date is sent along only if the lobby table has one that passes verification. It is
    // read in the server's time zone offset, so the resulting second does not depend on the
    // device's zone.
    if (ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_activity_lobby", "activityType", "DoubleRecharge")) {
        const std::string* start = row->Find("startDate");
        if (start && ZRUtilTime::TimeManVerify(*start))
            scStartDate = std::to_string(ZRUtilTime::TimeUnix(RpcClient::inst()->TimeZoneOffset(), *start));
    }
    eng::Json args = eng::Json::object();
    if (!scStartDate.empty()) args["startDate"] = scStartDate;
    LoadStep(kTreasureCmd, args, &RechargeShopCtrl::OnTreasureInfo);
}

// One link of the chain: the answer goes to the member function next, which stores its part and
// calls the following step. If the screen has closed meanwhile, the answer is dropped and the
// chain ends there.
void RechargeShopCtrl::LoadStep(const char* cmd, const eng::Json& args, void (RechargeShopCtrl::*next)(const eng::Json&)) {
    const auto weak = Self();
    // No error handler: a failed step ends the chain where it stands.
    RpcClient::inst()->RpcWait(
        cmd, args,
        [weak, next](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) ((*self).*next)(data);
        },
        [cmd](const std::string& err) { eng::log::error(std::string(cmd) + ": " + err); });
}

// Returns pointers into data rather than copies, so the result must be used while the answer is
// alive; both callers finish their loop inside the callback. Without a build config the product is
// "", and only records that name no product remain.
std::vector<const eng::Json*> RechargeShopCtrl::BuildRecords(const eng::Json& data, const char* cmd) {
    std::vector<const eng::Json*> out;
    const eng::Json* rst = data.is_object() && data.contains("rst") ? &data["rst"] : nullptr;
    if (!rst || !rst->is_array()) {
        eng::log::warning(std::string(cmd) + ": \"rst\" is not a list");
        return out;
    }
    const ZRBuildConfig* build = ProcessState::BuildConfig();
    const std::string product = build ? build->productId : "";
    for (const eng::Json& entry : *rst) {
        if (!entry.is_object()) {
            eng::log::warning(std::string(cmd) + ": a record that is not a map");
            continue;
        }
        // A record of another build's product never shows.
        const std::string own = RechargeShopText(entry, "product");
        if (own.empty() || own == product) out.push_back(&entry);
    }
    return out;
}

void RechargeShopCtrl::OnTreasureInfo(const eng::Json& data) {
    for (const eng::Json* entry : BuildRecords(data, kTreasureCmd)) {
        TreasureData record = TreasureData::Parse(*entry);
        // Cards are kept apart because InitCard looks them up by id. Types other than CARD and
        // TREASURE are dropped, except in the iOS verify state, where they are listed as
        // treasures.
        if (record.type == "CARD") cards.push_back(std::move(record));
        else if (record.type == "TREASURE" || HotAppState::IsIOSVerify()) treasures.push_back(std::move(record));
    }
    GetFuliCardData();
}

void RechargeShopCtrl::GetFuliCardData() { LoadStep(kFuliCardCmd, eng::Json::object(), &RechargeShopCtrl::OnFuliCardInfo); }

void RechargeShopCtrl::OnFuliCardInfo(const eng::Json& data) {
    const eng::Json* rst = data.is_object() && data.contains("rst") ? &data["rst"] : nullptr;
    if (!rst || !rst->is_object()) eng::log::warning(std::string(kFuliCardCmd) + ": \"rst\" is not a map");
    // An answer without a usable map gives a default card state, and the chain still goes on to
    // the packs instead of leaving the screen undrawn.
    fuliCardData = rst ? FuliCardDate::Parse(*rst) : FuliCardDate{};
    GetGiftInfo();
}


// ---------------------------------------------------------------- pages

void RechargeShopCtrl::ShowPage() {
    if (showPage == "Gift") ShowGiftInfo();
    else if (showPage == "FuliCard") ShowCardInfo();
    else ShowTreasureInfo();
}

// Shows the one root and marker that are the same objects as the arguments and hides the others,
// so callers must pass the members themselves.
void RechargeShopCtrl::ShowOnly(const eng::Ref<eng::SceneObject>& root, const eng::Ref<eng::Image>& marker) {
    for (const auto& r : {GO_treasures, GO_cards, GO_gifts}) UIUtils::SetShown(r, r == root);
    for (const auto& m : {treasureSelected, cardSelected, giftSelected}) UIUtils::SetShown(m, m == marker);
}

// Places the object at its resting place plus offset and moves it back. With a rest of (0, 50, 0)
// and an offset of (0, -200, 0) it starts at (0, -150, 0) and ends at (0, 50, 0).
void RechargeShopCtrl::SlideIn(const eng::Ref<eng::SceneObject>& go, eng::Vec3 offset) {
    if (!go) return;
    eng::Transform& t = go->transform();
    // The resting place is where the template put it, whatever a running slide left.
    eng::Vec3 rest = t.local_position();
    // The first call records the position and later ones reuse it. Reading the current position
    // each time would take a half-finished slide as the new rest, and the object would drift with
    // every quick tab change.
    bool known = false;
    for (const auto& [object, place] : _restingPlaces)
        if (object == go) {
            rest = place;
            known = true;
        }
    if (!known) _restingPlaces.emplace_back(go, rest);
    // The old tween has to go before the position is set, or it would go on moving the object
    // against the new one.
    eng::tween::kill_target(t);
    t.set_local_position({rest.x + offset.x, rest.y + offset.y, rest.z + offset.z});
    eng::tween::move_local(t, rest, kSlideSeconds);
}

// Storing the page name lets a later reload return here. The count is set last, once the page is
// visible, and drives RenderTreasure for the items.
void RechargeShopCtrl::ShowTreasureInfo() {
    showPage = "Treasure";
    if (auto grid = treasureGrid.lock()) SlideIn(grid->gameObject, {0, -kSlideDistance, 0});
    UIUtils::SetShown(panel_empty, false);
    ShowOnly(GO_treasures, treasureSelected);
    if (auto grid = treasureGrid.lock()) grid->set_Count(static_cast<int>(treasures.size()));
}

// The cards are built anew on each visit, so a claim or purchase recorded in fuliCardData since
// the last one shows.
void RechargeShopCtrl::ShowCardInfo() {
    showPage = "FuliCard";
    UIUtils::SetShown(panel_empty, false);
    SlideIn(go_cardMask, {kSlideDistance, 0, 0});
    ShowOnly(GO_cards, cardSelected);
    InitCards();
}

void RechargeShopCtrl::RenderTreasure(int index, RechargeShopItem& item) {
    if (index < 0 || static_cast<size_t>(index) >= treasures.size()) return;
    // A copy, because the click listener below outlives this call and GetShopInfo clears the list
    // on a reload.
    const TreasureData record = treasures[static_cast<size_t>(index)];
    ZRResourcesHelper::LoadSpriteToImage(item.treasureImg.get(), kAtlas, record.icon);
    UIUtils::SetText(item.descTxt, record.name);
    UIUtils::SetText(item.priceTxt, record.currency + record.costMoney);
    UIUtils::SetShown(item.shouchongTip, record.isShouChong);
    // The bonus label is written only for marked records; for the others it is hidden along with
    // the tip, so an old text in a reused item does no harm.
    if (record.isShouChong)
        UIUtils::SetText(item.scTxt, CompositeFormat::Format(LANG(kBonusText), {BonusCount(record.award)}));
    const auto weak = Self();
    const Hot<UIButton> button(std::static_pointer_cast<UIButton>(item.shared_from_this()));
    // Grid items are reused for other records, so the earlier listener must go or one click would
    // start several purchases.
    item.onClick().remove_all_listeners();
    item.onClick().add_listener([weak, record, button] {
        auto self = weak.lock();
        if (!self) return;
        // The isShouChong mark doubles as needCheck: only a marked treasure has its delivery
        // polled, and that delivery then reloads the shop.
        self->PurchaseTreasure(record.id, record.name, record.costMoney, record.isShouChong);
        // The button is locked as soon as the confirmation is requested, so a quick second tap
        // does not open another one.
        if (auto b = button.lock()) self->LockButton(*b);
    });
}

// ---------------------------------------------------------------- welfare cards

void RechargeShopCtrl::InitCards() {
    if (!cardsInfo) return;
    for (const ZRSqliteRowPtr& row : *cardsInfo) {
        const std::string* type = row ? row->Find("type") : nullptr;
        if (!type) continue;
        if (*type == "MONTHCARD") InitCard(*row, CardType::MONTHCARD);
        else if (*type == "PERMANENTCARD") InitCard(*row, CardType::PERMANENTCARD);
    }
}

// Fills one card from three sources: the table row, the CARD record sold by the server and the
// player's card state. The button ends in one of three states: a price when the card is not owned,
// a claim when it is owned and unclaimed, or retired when it has been claimed.
void RechargeShopCtrl::InitCard(const ZRSqliteRow& row, CardType type) {
    const bool month = type == CardType::MONTHCARD;
    std::shared_ptr<CommonButton> button = (month ? yueBtn : yongBtn).lock();
    const eng::Ref<eng::SceneObject>& awardOne = month ? yueAwardOne : yongAwardOne;
    const eng::Ref<eng::SceneObject>& awardTwo = month ? yueAwardTwo : yongAwardTwo;
    const std::string* goodsId = row.Find("goodsId");
    // Points into cards, which nothing changes during this call; what the click needs is copied
    // into goods further down.
    const TreasureData* record = nullptr;
    for (const TreasureData& c : cards)
        if (goodsId && c.id == *goodsId) {
            record = &c;
            break;
        }
    // The page can be opened many times, so handlers and award items of the last visit are removed
    // before any early return, and no stale offer stays on the card.
    if (button) button->onClick().remove_all_listeners();
    ClearHolder(awardOne);
    ClearHolder(awardTwo);
    if (month) UIUtils::SetShown(yueLeftDays, false);
    if (!button) return;
    // Without its card record the server sells nothing here.
    if (!record) {
        eng::log::warning(std::string("recharge shop: no CARD record for ") + (goodsId ? *goodsId : std::string("?")));
        Retire(*button);
        return;
    }
    // Undoes an earlier Retire, for instance when a reload brings a new card state.
    button->set_enable(true);
    button->set_gray(false);
    // The first holder shows just the first award of the purchase, taken from the server's record;
    // the second shows the whole award list of the table row.
    if (AwardList first = AwardsOf(record->award); !first.empty()) ShowAward(awardOne, first.front());
    const std::string* daily = row.Find("award");
    for (const auto& award : AwardsOf(daily ? *daily : "")) ShowAward(awardTwo, award);

    const auto weak = Self();
    const TreasureData goods = *record;
    // The monthly card is owned while at least one day is left, so 1 is owned and 0 is for sale
    // again. The permanent card has a flag of its own.
    const bool owned = month ? fuliCardData.leftDays_yue >= 1 : fuliCardData.purchased_yong;
    const bool received = month ? fuliCardData.received_yue : fuliCardData.received_yong;
    if (month && owned) {
        UIUtils::SetShown(yueLeftDays, true);
        if (auto* text = yueLeftDays ? yueLeftDays->get<eng::Text>() : nullptr)
            text->text = CompositeFormat::Format(LANG(kDaysLeft), {std::to_string(fuliCardData.leftDays_yue)});
    }
    if (!owned) {
        SetTitle(*button, goods.currency + goods.costMoney);
        const Hot<UIButton> hot(std::static_pointer_cast<UIButton>(button));
        button->onClick().add_listener([weak, goods, month, hot] {
            auto self = weak.lock();
            if (!self) return;
            // The permanent card first asks the server whether it may still be bought; the monthly
            // one goes straight to the confirmation and locks its button.
            if (!month) {
                self->CheckYongCard(goods.id, goods.name, goods.costMoney);
                return;
            }
            self->PurchaseTreasure(goods.id, goods.name, goods.costMoney, true);
            if (auto b = hot.lock()) self->LockButton(*b);
        });
    } else if (received) {
        Retire(*button);
    } else {
        SetTitle(*button, LANG(kReceiveTitle));
        button->onClick().add_listener([weak, type] {
            if (auto self = weak.lock()) self->ReceiveCardAward(type);
        });
    }
}

// A canPurchase that is missing or unreadable counts as no, so the purchase goes on only after a
// clear yes. The later order polls its delivery, and the reload that follows shows the card as the
// server then reports it.
void RechargeShopCtrl::CheckYongCard(const std::string& id, const std::string& name, const std::string& costMoney) {
    const auto weak = Self();
    RpcClient::inst()->RpcWait(
        kCheckYongCardCmd, eng::Json::object(),
        [weak, id, name, costMoney](const eng::Json& data) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (data.is_object() && RechargeShopFlag(data, "canPurchase")) self->PurchaseTreasure(id, name, costMoney, true);
            else RechargeShopToast(LANG(kCannotBuyLifetime));
        },
        [](const std::string& err) { RechargeShopToast(err); });
}

// The card's state changes only in the success callback; after an error the button keeps its claim
// handler and the player can try again.
void RechargeShopCtrl::ReceiveCardAward(CardType type) {
    const auto weak = Self();
    const bool month = type == CardType::MONTHCARD;
    RpcClient::inst()->RpcWait(
        kReceiveCardCmd, {{"type", month ? "MONTHCARD" : "PERMANENTCARD"}},
        [weak, month](const eng::Json& data) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            const eng::Json record = data.is_object() && data.contains("addres") ? data["addres"] : eng::Json();
            AwardData::List awards = AwardData::Parse(record, "addResource");
            (month ? self->fuliCardData.received_yue : self->fuliCardData.received_yong) = true;
            if (auto button = (month ? self->yueBtn : self->yongBtn).lock()) Retire(*button);
            self->ShowRedDot();
            AwardReceiveDialog::Show(LANG(kAwardTitle), awards, false);
        },
        [](const std::string& err) { RechargeShopToast(err); });
}

// ---------------------------------------------------------------- purchases

void RechargeShopCtrl::PurchaseTreasure(const std::string& id, const std::string& name, const std::string& costMoney,
                                        bool needCheck) {
    const auto weak = Self();
    AlertManager::ShowModal(
        LANG(kConfirmText),
        [weak, id, name, costMoney, needCheck] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->CreateOrder(id, name, costMoney, needCheck);
        },
        nullptr);
}

// Treasures and cards pass no gift, packs pass their record and item. This object is the polling
// host, so the routine runs on it, and the delivered action below can run only when needCheck is
// set.
void RechargeShopCtrl::CreateOrder(const std::string& id, const std::string& name, const std::string& costMoney,
                                   bool needCheck, std::shared_ptr<GiftData> gift, Hot<RechargeShopGiftItem> giftItem) {
    const auto weak = Self();
    // A pack reads its own counts again, while its item still stands; any other goods reload the shop.
    RechargeOrder::CreateOrder({id, name, costMoney}, needCheck, weak, [weak, gift, giftItem] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (!gift) {
            self->GetShopInfo();
        } else if (self->ShowsPack(giftItem, gift)) {
            // Passing false for isBuy makes this a plain refresh of the counts; with true, each
            // delivery would place another order.
            self->UpdateGiftCount(gift, giftItem, false);
        }
    });
}

bool RechargeShopCtrl::CheckNeedWait() { return RechargeOrder::CheckNeedWait(); }

// The unlocking routine runs on the shop and holds the button weakly, so an item destroyed during
// the pause is simply skipped.
void RechargeShopCtrl::LockButton(UIButton& button) {
    button.set_enable(false);
    StartCoroutine(Unlock(Hot<UIButton>(std::static_pointer_cast<UIButton>(button.shared_from_this()))));
}

eng::Routine RechargeShopCtrl::Unlock(Hot<UIButton> button) {
    co_await eng::wait_seconds(kLockSeconds);
    if (auto b = button.lock(); b && !IsNone(b)) b->set_enable(true);
}

// ---------------------------------------------------------------- gift packs

GiftData GiftData::Parse(const eng::Json& map) {
    GiftData d;
    d.id = RechargeShopText(map, "id");
    d.name = RechargeShopText(map, "name");
    d.award = RechargeShopText(map, "award");
    d.costMoney = RechargeShopText(map, "costMoney");
    d.giftType = RechargeShopText(map, "giftType");
    d.purchaseType = RechargeShopText(map, "purchaseType");
    d.startDate = RechargeShopText(map, "startDate");
    d.endDate = RechargeShopText(map, "endDate");
    d.label = RechargeShopText(map, "label");
    d.currency = RechargeShopText(map, "currency");
    d.product = RechargeShopText(map, "product");
    d.purchaseCount = CountOf(map, "purchaseCount");
    d.count = CountOf(map, "count");
    return d;
}

// A missing count is 0 without a message, an unreadable one is 0 with a warning; either way the
// rest of the record stays usable.
int32_t GiftData::CountOf(const eng::Json& map, const char* key) {
    const std::string text = RechargeShopText(map, key);
    if (text.empty()) return 0;
    try {
        return eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        eng::log::warning(std::string("recharge shop: unreadable ") + key + " \"" + text + "\"");
        return 0;
    }
}

void RechargeShopGiftItem::RegisterMembers(eng::rt::ClassBuilder<RechargeShopGiftItem>& c) {
    c.field("img_chaozhi", &RechargeShopGiftItem::img_chaozhi);
    c.field("img_tuijian", &RechargeShopGiftItem::img_tuijian);
    c.field("img_cd", &RechargeShopGiftItem::img_cd);
    c.field("txt_title", &RechargeShopGiftItem::txt_title);
    c.field("go_mainAward", &RechargeShopGiftItem::go_mainAward);
    c.field("go_otherAward", &RechargeShopGiftItem::go_otherAward);
    c.field("txt_remainTime", &RechargeShopGiftItem::txt_remainTime);
    c.field("rcvBtn", &RechargeShopGiftItem::rcvBtn);
    c.field("rcvBtn_yuanbao", &RechargeShopGiftItem::rcvBtn_yuanbao);
}

// Takes whole seconds and drops the rest below a minute. 93784 gives 1 day, then 26 - 24 = 2
// hours, then 184 / 60 = 3 minutes.
std::string RechargeShopGiftItem::LeftText(int64_t left) {
    const int64_t days = left / 86400;
    return CompositeFormat::Format(HotBehaviour::LANG(kLeftTime),
                                   {std::to_string(days), std::to_string(left / 3600 - days * 24),
                                    std::to_string((left % 3600) / 60)});
}

// The running routine is stopped first, otherwise two of them would write to the same label.
void RechargeShopGiftItem::ShowCountDown(int64_t endTime) {
    refreshTime = endTime;
    if (_countDown.valid()) StopCoroutine(_countDown);
    _countDown = StartCoroutine(CountDown());
}

// Called whenever an item is refilled, because the routine would otherwise go on counting for the
// previous pack. Clearing the handle keeps a later call from stopping it twice.
void RechargeShopGiftItem::StopCountDown() {
    if (_countDown.valid()) StopCoroutine(_countDown);
    _countDown = {};
}

// Has no end of its own and runs until it is stopped. The remaining time is worked out from the
// clock on each pass rather than counted down, so a late pass does not add up to an error.
eng::Routine RechargeShopGiftItem::CountDown() {
    for (;;) {
        if (auto* text = img_cd ? img_cd->get_in_children<eng::Text>(true) : nullptr)
            text->text = LeftText(refreshTime - ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone));
        co_await eng::wait_seconds(1.0f);
    }
}

void RechargeShopGiftItem::ShowRemain(const GiftData& gift) {
    UIUtils::SetText(txt_remainTime, std::to_string(gift.Left()) + "/" + std::to_string(gift.purchaseCount));
}

// An item has two buttons, and isTreasure picks the one to show while the other is hidden. flag
// true means grey and disabled. An empty title leaves the present text, which UpdateGiftCount uses
// when it only wants to close the button. The title's outline is switched off for a red price.
void RechargeShopGiftItem::SetBtnGrayAndTxt(bool flag, const std::string& title, bool isTreasure, bool isRed) {
    std::shared_ptr<CommonButton> shown = (isTreasure ? rcvBtn_yuanbao : rcvBtn).lock();
    std::shared_ptr<CommonButton> other = (isTreasure ? rcvBtn : rcvBtn_yuanbao).lock();
    if (other && other->gameObject) other->gameObject->set_active(false);
    if (!shown || !shown->gameObject) return;
    shown->gameObject->set_active(true);
    shown->set_enable(!flag);
    shown->set_gray(flag);
    if (!title.empty()) SetTitle(*shown, title);
    if (auto label = shown->wrapper().title.lock(); label && label->gameObject)
        if (auto* outline = label->gameObject->get<eng::Outline>()) outline->set_enabled(!isRed);
}

// Records are compared by pointer, not by id: a reload creates new GiftData objects, so an item
// refilled from it no longer matches a callback that holds the old record.
bool RechargeShopCtrl::ShowsPack(const Hot<RechargeShopGiftItem>& item, const std::shared_ptr<GiftData>& gift) const {
    auto it = item.lock();
    auto grid = go_giftItem.lock();
    // A parked item lies outside the list; a refilled one shows another record.
    return it && !IsNone(it) && grid && it->gift == gift && it->gameObject &&
           it->gameObject->transform().parent() == &grid->gameObject->transform();
}

// Null means an unknown type. OnGiftInfo then drops the record, and ShowGiftInfoByType keeps the
// list it already shows.
RechargeShopCtrl::Gifts* RechargeShopCtrl::GiftsOf(const std::string& type) {
    if (type == "DAY") return &gift_day;
    if (type == "WEEK") return &gift_week;
    if (type == "MONTH") return &gift_month;
    if (type == "LIMIT") return &gift_limit;
    return nullptr;
}

// The four lists are emptied before the request, but curShowGift holds its own pointers, so the
// packs on screen stay valid until the answer redraws them.
void RechargeShopCtrl::GetGiftInfo() {
    gift_day.clear();
    gift_week.clear();
    gift_month.clear();
    gift_limit.clear();
    LoadStep(kGiftCmd, eng::Json::object(), &RechargeShopCtrl::OnGiftInfo);
}

void RechargeShopCtrl::OnGiftInfo(const eng::Json& data) {
    for (const eng::Json* entry : BuildRecords(data, kGiftCmd)) {
        auto gift = std::make_shared<GiftData>(GiftData::Parse(*entry));
        if (Gifts* list = GiftsOf(gift->giftType)) list->push_back(std::move(gift));
    }
    // Ends the loading chain, so this is where a first load or a reload becomes visible.
    InitGift();
}

void RechargeShopCtrl::InitGift() {
    const auto weak = Self();
    const Hot<UIButton>* tabs[] = {&btn_day, &btn_week, &btn_month, &btn_limit};
    for (size_t i = 0; i < 4; ++i)
        if (auto b = tabs[i]->lock()) {
            // This runs after each reload, and without the removal a tab would collect one more
            // listener every time.
            b->onClick().remove_all_listeners();
            const std::string type = kGiftTypes[i];
            b->onClick().add_listener([weak, type] {
                if (auto self = weak.lock()) self->ShowGiftInfoByType(type);
            });
        }
    // The badges are set before the page is drawn and for the whole shop, so they are right
    // whichever page opens.
    ShowRedDot();
    ShowPage();
}

// Opening the page starts on the DAY tab, also after a reload that began on another tab.
void RechargeShopCtrl::ShowGiftInfo() {
    ShowOnly(GO_gifts, giftSelected);
    ShowGiftInfoByType("DAY");
}

void RechargeShopCtrl::ShowGiftInfoByType(const std::string& type) {
    showPage = "Gift";
    if (auto grid = go_giftItem.lock()) SlideIn(grid->gameObject, {kSlideDistance, 0, 0});
    if (Gifts* list = GiftsOf(type)) {
        curShowType = type;
        // A copy of the list, though the records in it are shared. RenderGift indexes this copy,
        // so clearing the four lists cannot pull records from under the grid.
        curShowGift = *list;
    }
    const Hot<UIButton>* tabs[] = {&btn_day, &btn_week, &btn_month, &btn_limit};
    for (size_t i = 0; i < 4; ++i) {
        auto b = tabs[i]->lock();
        eng::Image* image = b && b->gameObject ? b->gameObject->get_in_children<eng::Image>(true) : nullptr;
        if (image) image->set_color(type == kGiftTypes[i] ? eng::Color{1, 1, 1, 1} : colorSelected);
    }
    // Has to come after curShowGift is replaced, because the items are drawn from that list. An
    // empty list shows the empty panel instead.
    if (auto grid = go_giftItem.lock()) grid->set_Count(static_cast<int>(curShowGift.size()));
    UIUtils::SetShown(panel_empty, curShowGift.empty());
    // LIMIT packs have no common reset, so the shared timer is hidden and each item shows its own
    // count-down.
    UIUtils::SetShown(img_cd, type != "LIMIT");
    refreshTime = ConvertToEndtime(type);
    // Each tab change starts a new timer, so the old one is stopped first and a single routine
    // writes the label.
    if (_updateTime.valid()) StopCoroutine(_updateTime);
    _updateTime = StartCoroutine(UpdateTime());
}

// Reads refreshTime anew on each pass and runs until it is stopped, by a tab change or with its
// owner.
eng::Routine RechargeShopCtrl::UpdateTime() {
    for (;;) {
        if (auto* text = img_cd ? img_cd->get_in_children<eng::Text>(true) : nullptr)
            text->text = LANG(kResetsIn) +
                         RechargeShopGiftItem::LeftText(refreshTime - ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone));
        co_await eng::wait_seconds(1.0f);
    }
}

namespace {
// Days since 1970-01-01 of a calendar date.
int64_t RechargeShopDays(int y, int m, int d) {
    ZRDateTime date;
    date.year = y;
    date.month = m;
    date.day = d;
    return date.CalendarMs() / 86400000;
}
}  // namespace

// Gives the Unix second at which the tab's packs reset: the start of the next day, the next Monday
// or the first of the next month. Working in day numbers lets month and year ends take care of
// themselves. A type with none of these periods gives the start of the current day.
int64_t RechargeShopCtrl::ConvertToEndtime(const std::string& type) {
    // The device's calendar day, whatever its clock says about the server's.
    const ZRDateTime now = ZRUtilTime::LocalFromUnixMs(eng::wall_clock::utc_now_ms());
    int64_t day = RechargeShopDays(now.year, now.month, now.day);
    if (type == "DAY") {
        day += 1;
    } else if (type == "WEEK") {
        // Day 0 gives (0 + 10) % 7 = 3, a Thursday, and 7 - 3 = 4 leads to day 4, a Monday. On a
        // Monday the result is 0, so a full 7 days are added and the reset is never the current
        // day.
        const int64_t weekday = ((day % 7) + 10) % 7;  // 0 Monday ... 6 Sunday (1970-01-01 was a Thursday)
        day += 7 - weekday;
    } else if (type == "MONTH") {
        // December has to carry the year: any day in December leads to 1 January of the next year.
        day = RechargeShopDays(now.month == 12 ? now.year + 1 : now.year, now.month == 12 ? 1 : now.month + 1, 1);
    }
    const ZRDateTime target = ZRDateTime::FromCalendarMs(day * 86400000, true);
    // The date is written out as text and read back in the server's offset, so the reset falls on
    // the server's midnight although the day was taken from the device.
    const std::string text = ZRUtilTime::Format(target, "yyyy-MM-dd") + " 00:00:00";
    return ZRUtilTime::TimeUnix(RpcClient::inst()->TimeZoneOffset(), text);
}

// Draws one pack into a grid item that may have shown another before, so badges, timer, listeners,
// title and awards are all set again. The buttons get their handlers according to the purchase
// type and the purchases left.
void RechargeShopCtrl::RenderGift(int index, RechargeShopGiftItem& item) {
    if (index < 0 || static_cast<size_t>(index) >= curShowGift.size()) return;
    // Shared with the list and the click handlers, so a count updated after a purchase also
    // reaches ShowRedDot and the next drawing.
    const std::shared_ptr<GiftData> gift = curShowGift[static_cast<size_t>(index)];
    const Hot<RechargeShopGiftItem> hot(std::static_pointer_cast<RechargeShopGiftItem>(item.shared_from_this()));
    std::string title = gift->currency + gift->costMoney;
    const int32_t left = gift->Left();
    const bool isTreasure = gift->purchaseType == "treasure";
    UIUtils::SetShown(item.img_chaozhi, gift->label == "WORTH");
    UIUtils::SetShown(item.img_tuijian, gift->label == "RECOMMEND");
    item.gift = gift;
    // Must precede the LIMIT test: an item that showed a LIMIT pack and now shows a daily one
    // would otherwise keep its old timer running.
    item.StopCountDown();
    UIUtils::SetShown(item.img_cd, gift->giftType == "LIMIT");
    if (gift->giftType == "LIMIT") {
        // A pack without a readable end shows no count-down; the page goes on.
        if (ZRUtilTime::TimeManVerify(gift->endDate))
            item.ShowCountDown(ZRUtilTime::TimeUnix(RpcClient::inst()->TimeZoneOffset(), gift->endDate));
        else
            UIUtils::SetShown(item.img_cd, false);
    }
    // Both buttons are cleared, since the pack shown before may have used the other one.
    for (const auto& button : {item.rcvBtn, item.rcvBtn_yuanbao})
        if (auto b = button.lock()) b->onClick().remove_all_listeners();
    UIUtils::SetText(item.txt_title, gift->name);
    item.ShowRemain(*gift);
    // A free pack shows a fixed text and a treasure pack the bare amount; the remaining types keep
    // the currency sign and price set above.
    if (gift->purchaseType == "free") title = LANG(kFreeTitle);
    else if (isTreasure) title = gift->costMoney;
    bool red = false;
    const auto weak = Self();
    // With nothing left no handler is added at all, and the call to SetBtnGrayAndTxt below greys
    // the button.
    if (left > 0) {
        // A cash pack has its counts read again before an order is made. A treasure pack is
        // compared with the held amount first, and the remaining types, free packs among them, go
        // directly to PurchaseGiftPack.
        if (gift->purchaseType == "cash") {
            if (auto b = item.rcvBtn.lock())
                b->onClick().add_listener([weak, gift, hot] {
                    if (auto self = weak.lock()) self->PurchaseTreasure(gift, hot);
                });
        } else if (isTreasure) {
            // A price that is no whole number is never affordable.
            std::optional<int64_t> cost;
            try {
                cost = eng::cs::parse_int64(gift->costMoney);
            } catch (const std::exception&) {
                eng::log::warning("recharge shop: pack " + gift->id + " costs \"" + gift->costMoney + "\"");
            }
            auto held = Modules::Get<ResourceModule>() ? Modules::Get<ResourceModule>()->Find([](const ResourceModel& m) {
                return m.r_type == static_cast<int>(ResourceType::COMMON) && m.r_id == 1;
            })
                                                      : nullptr;
            // A missing resource record or an unreadable price counts as too expensive. Holding 50
            // against a price of 60 is red, while exactly 60 is enough.
            red = !cost || !held || held->r_num < *cost;
            if (red) {
                title = "<color=red>" + title + "</color>";
                // The button stays enabled when the price is red, so that a tap can explain why
                // nothing is bought.
                if (auto b = item.rcvBtn_yuanbao.lock())
                    b->onClick().add_listener([] { RechargeShopToast(HotBehaviour::LANG(kNotEnough)); });
            } else if (auto b = item.rcvBtn_yuanbao.lock()) {
                b->onClick().add_listener([weak, gift, hot, title] {
                    if (auto self = weak.lock()) self->PurchaseGiftPack(gift, hot, title);
                });
            }
        } else if (auto b = item.rcvBtn.lock()) {
            b->onClick().add_listener([weak, gift, hot, title] {
                if (auto self = weak.lock()) self->PurchaseGiftPack(gift, hot, title);
            });
        }
    }
    item.SetBtnGrayAndTxt(left < 1, title, isTreasure, red);
    ClearHolder(item.go_mainAward);
    ClearHolder(item.go_otherAward);
    const AwardList awards = AwardsOf(gift->award);
    // The first award goes to the main holder at the larger scale, the others share the second
    // holder at a smaller one.
    for (size_t i = 0; i < awards.size(); ++i)
        ShowAward(i == 0 ? item.go_mainAward : item.go_otherAward, awards[i],
                  i == 0 ? kMainGiftAwardScale : kOtherGiftAwardScale);
}

// The cash pack's version of the confirmation: it leads to UpdateGiftCount with isBuy set, so the
// server's current counts decide whether an order follows.
void RechargeShopCtrl::PurchaseTreasure(std::shared_ptr<GiftData> gift, Hot<RechargeShopGiftItem> item) {
    const auto weak = Self();
    AlertManager::ShowModal(
        LANG(kConfirmText),
        [weak, gift, item] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->UpdateGiftCount(gift, item, true);
        },
        nullptr);
}

// Serves two callers: with isBuy it is the check before an order, without it the refresh after a
// delivery. Both bring the record and the item up to the server's counts; only the first can go on
// to CreateOrder.
void RechargeShopCtrl::UpdateGiftCount(std::shared_ptr<GiftData> gift, Hot<RechargeShopGiftItem> item, bool isBuy) {
    if (!gift) return;
    const auto weak = Self();
    RpcClient::inst()->RpcWait(
        kCheckGiftCmd, {{"goodId", gift->id}},
        [weak, gift, item, isBuy](const eng::Json& data) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !data.is_object()) return;
            // Written into the shared record even if the item has gone, so the pack is drawn with
            // the new counts the next time its tab opens.
            gift->purchaseCount = GiftData::CountOf(data, "purchaseCount");
            gift->count = GiftData::CountOf(data, "count");
            auto it = item.lock();
            // The pointer can outlive the scene object behind it, so a destroyed item is treated
            // like a missing one and the tests below need only check for null.
            if (it && IsNone(it)) it = nullptr;
            if (it) it->ShowRemain(*gift);
            // Only the server's yes orders anything.
            if (!RechargeShopFlag(data, "canPurchase")) {
                if (it) it->SetBtnGrayAndTxt(true, "", gift->purchaseType == "treasure", false);
                if (isBuy) RechargeShopToast(LANG(kSoldOut));
                return;
            }
            // The record and the item go along so that the delivery comes back to this method
            // without isBuy, which closes the circle after one order.
            if (isBuy) self->CreateOrder(gift->id, gift->name, gift->costMoney, true, gift, item);
        },
        [](const std::string& err) { RechargeShopToast(err); });
}

// Buys a pack that needs no platform payment. The request is sent after the confirmation, and the
// counts, awards and badges change only once the server has answered with success.
void RechargeShopCtrl::PurchaseGiftPack(std::shared_ptr<GiftData> gift, Hot<RechargeShopGiftItem> item,
                                        const std::string& title) {
    const auto weak = Self();
    AlertManager::ShowModal(
        LANG(kConfirmText),
        [weak, gift, item, title] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            RpcClient::inst()->RpcWait(
                kBuyGiftCmd, {{"goodId", gift->id}},
                [weak, gift, item, title](const eng::Json& data) {
                    auto shop = weak.lock();
                    if (!shop || IsNone(shop)) return;
                    // The server changed the amounts; the records mirror them once.
                    const eng::Json none;
                    // The result is not used: the call is made for its effect on the resource
                    // records, and the amounts spent are taken in before those gained.
                    AwardData::Parse(data.is_object() && data.contains("subres") ? data["subres"] : none, "subResource");
                    AwardData::List awards =
                        AwardData::Parse(data.is_object() && data.contains("addres") ? data["addres"] : none, "addResource");
                    // Counted up locally instead of asking the server again; the item text, the
                    // sold-out test and the badges below all read this value.
                    gift->count += 1;
                    if (auto it = item.lock(); it && !IsNone(it)) {
                        it->ShowRemain(*gift);
                        if (gift->Left() < 1) {
                            it->SetBtnGrayAndTxt(true, title, gift->purchaseType == "treasure", false);
                            if (auto b = it->rcvBtn.lock()) b->set_enable(false);
                        }
                    }
                    // Needed here because taking the last free pack of a tab must clear that tab's
                    // badge, and the page's badge if no other tab has one.
                    shop->ShowRedDot();
                    AwardReceiveDialog::Show(LANG(kAwardTitle), awards, false);
                },
                [](const std::string& err) { RechargeShopToast(err); });
        },
        nullptr);
}

// Works from the stored records alone, so callers must update them first. The card badge shows
// when either card is owned and its award has not been received.
void RechargeShopCtrl::ShowRedDot() {
    const FuliCardDate& f = fuliCardData;
    UIUtils::SetShown(rp_fuliCard, (f.purchased_yong && !f.received_yong) || (f.leftDays_yue > 0 && !f.received_yue));
    const std::pair<const Gifts*, eng::Ref<eng::SceneObject>> tabs[] = {
        {&gift_day, rp_gift_day}, {&gift_week, rp_gift_week}, {&gift_month, rp_gift_month}, {&gift_limit, rp_gift_limit}};
    bool any = false;
    for (const auto& [list, badge] : tabs) {
        bool free = false;
        // A free pack with 0 of 1 taken lights its tab; after the claim it is 1 of 1 and the test
        // fails. Paid packs never light a badge.
        for (const auto& g : *list) free = free || (g->purchaseType == "free" && g->count < g->purchaseCount);
        UIUtils::SetShown(badge, free);
        any = any || free;
    }
    // The page's own badge sums up the four tabs, so it goes out only when none of them has a free
    // pack left.
    UIUtils::SetShown(rp_gift, any);
}
