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
#include "ui/widgets/UILabel.h"

namespace {

constexpr int kAwardTitle = 10, kReceiveTitle = 857, kDaysLeft = 858, kCannotBuyLifetime = 1202, kBonusText = 1208;
constexpr int kConfirmText = 1248;
constexpr float kCardAwardScale = 0.85f;

std::string RechargeShopText(const eng::Json& map, const char* key) {
    return RechargeOrder::TextOf(map, key).value_or("");
}

bool RechargeShopFlag(const eng::Json& map, const char* key) { return RechargeOrder::FlagOf(map, key); }

void RechargeShopToast(const std::string& text) { AlertManager::ShowMini(text); }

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

AwardList AwardsOf(const std::string& text) {
    std::optional<AwardList> awards;
    eng::guarded("recharge shop awards", [&] { awards = UtilResManager::PreviewAwardByAwardStr(text); });
    return awards.value_or(AwardList{});
}

void ShowAward(const eng::Ref<eng::SceneObject>& holder, const std::shared_ptr<AwardData>& award) {
    if (!holder || !award) return;
    auto item = AwardResItemCtrl::Show(&holder->transform(), award, true, nullptr, true, true, true, nullptr);
    if (item && item->gameObject)
        item->gameObject->transform().set_local_scale({kCardAwardScale, kCardAwardScale, kCardAwardScale});
}

void ClearHolder(const eng::Ref<eng::SceneObject>& holder) {
    if (holder) LogicUtils::ClearAllOldContents(holder->transform(), true);
}

}  // namespace

// ---------------------------------------------------------------- records

TreasureData TreasureData::Parse(const eng::Json& map) {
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
    std::shared_ptr<RechargeShopCtrl> ctrl = scene ? HotGameObjectExt::RequireHotComponent<RechargeShopCtrl>(*scene) : nullptr;
    shop = ctrl;
    if (ctrl) ctrl->Init(PageOf(model ? model->objParam : eng::rt::Any()));
    else eng::log::error(std::string("RechargeShopCtrl: no scene ") + kPath);
    if (callback) callback();
    if (ProcessState::isOversea()) LoginHooks::inst().restoreGooglePay();
}

void RechargeShopCtrl::OnShown() {
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(Command);
    }
}

void RechargeShopCtrl::Init(const std::string& page) {
    showPage = page;
    const auto weak = Self();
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
            if (auto* typed = dynamic_cast<RechargeShopItem*>(item); self && typed) self->RenderTreasure(index, *typed);
        });
    GetShopInfo();
}

// ---------------------------------------------------------------- the loading chain

void RechargeShopCtrl::GetShopInfo() {
    treasures.clear();
    cards.clear();
    cardsInfo = ZRSqlite::inst().CacheQuery("t_activity_card");
    scStartDate.clear();
    if (ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_activity_lobby", "activityType", "DoubleRecharge")) {
        const std::string* start = row->Find("startDate");
        if (start && ZRUtilTime::TimeManVerify(*start))
            scStartDate = std::to_string(ZRUtilTime::TimeUnix(RpcClient::inst()->TimeZoneOffset(), *start));
    }
    eng::Json args = eng::Json::object();
    if (!scStartDate.empty()) args["startDate"] = scStartDate;
    const auto weak = Self();
    // No error handler: a failed step ends the chain where it stands.
    RpcClient::inst()->RpcWait(
        kTreasureCmd, args,
        [weak](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTreasureInfo(data);
        },
        [](const std::string& err) { eng::log::error(std::string(kTreasureCmd) + ": " + err); });
}

void RechargeShopCtrl::OnTreasureInfo(const eng::Json& data) {
    const eng::Json* rst = data.is_object() && data.contains("rst") ? &data["rst"] : nullptr;
    if (!rst || !rst->is_array()) {
        eng::log::warning(std::string(kTreasureCmd) + ": \"rst\" is not a list");
    } else {
        const ZRBuildConfig* build = ProcessState::BuildConfig();
        const std::string product = build ? build->productId : "";
        for (const eng::Json& entry : *rst) {
            if (!entry.is_object()) {
                eng::log::warning(std::string(kTreasureCmd) + ": a record that is not a map");
                continue;
            }
            TreasureData record = TreasureData::Parse(entry);
            if (!record.product.empty() && record.product != product) continue;
            if (record.type == "CARD") cards.push_back(std::move(record));
            else if (record.type == "TREASURE" || HotAppState::IsIOSVerify()) treasures.push_back(std::move(record));
        }
    }
    GetFuliCardData();
}

void RechargeShopCtrl::GetFuliCardData() {
    const auto weak = Self();
    RpcClient::inst()->RpcWait(
        kFuliCardCmd, eng::Json::object(),
        [weak](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnFuliCardInfo(data);
        },
        [](const std::string& err) { eng::log::error(std::string(kFuliCardCmd) + ": " + err); });
}

void RechargeShopCtrl::OnFuliCardInfo(const eng::Json& data) {
    const eng::Json* rst = data.is_object() && data.contains("rst") ? &data["rst"] : nullptr;
    if (!rst || !rst->is_object()) eng::log::warning(std::string(kFuliCardCmd) + ": \"rst\" is not a map");
    fuliCardData = rst ? FuliCardDate::Parse(*rst) : FuliCardDate{};
    GetGiftInfo();
}

void RechargeShopCtrl::GetGiftInfo() { InitGift(); }

void RechargeShopCtrl::InitGift() {
    ShowRedDot();
    ShowPage();
}

void RechargeShopCtrl::ShowRedDot() {
    const FuliCardDate& f = fuliCardData;
    UIUtils::SetShown(rp_fuliCard, (f.purchased_yong && !f.received_yong) || (f.leftDays_yue > 0 && !f.received_yue));
}

// ---------------------------------------------------------------- pages

void RechargeShopCtrl::ShowPage() {
    if (showPage == "Gift") ShowGiftInfo();
    else if (showPage == "FuliCard") ShowCardInfo();
    else ShowTreasureInfo();
}

void RechargeShopCtrl::ShowOnly(const eng::Ref<eng::SceneObject>& root, const eng::Ref<eng::Image>& marker) {
    for (const auto& r : {GO_treasures, GO_cards, GO_gifts}) UIUtils::SetShown(r, r == root);
    for (const auto& m : {treasureSelected, cardSelected, giftSelected}) UIUtils::SetShown(m, m == marker);
}

void RechargeShopCtrl::SlideIn(const eng::Ref<eng::SceneObject>& go, eng::Vec3 offset) {
    if (!go) return;
    eng::Transform& t = go->transform();
    // The resting place is where the template put it, whatever a running slide left.
    eng::Vec3 rest = t.local_position();
    bool known = false;
    for (const auto& [object, place] : _restingPlaces)
        if (object == go) {
            rest = place;
            known = true;
        }
    if (!known) _restingPlaces.emplace_back(go, rest);
    eng::tween::kill_target(t);
    t.set_local_position({rest.x + offset.x, rest.y + offset.y, rest.z + offset.z});
    eng::tween::move_local(t, rest, kSlideSeconds);
}

void RechargeShopCtrl::ShowTreasureInfo() {
    showPage = "Treasure";
    if (auto grid = treasureGrid.lock()) SlideIn(grid->gameObject, {0, -kSlideDistance, 0});
    UIUtils::SetShown(panel_empty, false);
    ShowOnly(GO_treasures, treasureSelected);
    if (auto grid = treasureGrid.lock()) grid->set_Count(static_cast<int>(treasures.size()));
}

void RechargeShopCtrl::ShowCardInfo() {
    showPage = "FuliCard";
    UIUtils::SetShown(panel_empty, false);
    SlideIn(go_cardMask, {kSlideDistance, 0, 0});
    ShowOnly(GO_cards, cardSelected);
    InitCards();
}

void RechargeShopCtrl::ShowGiftInfo() {
    showPage = "Gift";
    ShowOnly(GO_gifts, giftSelected);
}

void RechargeShopCtrl::RenderTreasure(int index, RechargeShopItem& item) {
    if (index < 0 || static_cast<size_t>(index) >= treasures.size()) return;
    const TreasureData record = treasures[static_cast<size_t>(index)];
    ZRResourcesHelper::LoadSpriteToImage(item.treasureImg.get(), kAtlas, record.icon);
    UIUtils::SetText(item.descTxt, record.name);
    UIUtils::SetText(item.priceTxt, record.currency + record.costMoney);
    UIUtils::SetShown(item.shouchongTip, record.isShouChong);
    if (record.isShouChong)
        UIUtils::SetText(item.scTxt, CompositeFormat::Format(LANG(kBonusText), {BonusCount(record.award)}));
    const auto weak = Self();
    const Hot<UIButton> button(std::static_pointer_cast<UIButton>(item.shared_from_this()));
    item.onClick().remove_all_listeners();
    item.onClick().add_listener([weak, record, button] {
        auto self = weak.lock();
        if (!self) return;
        self->PurchaseTreasure(record.id, record.name, record.costMoney, record.isShouChong);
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

void RechargeShopCtrl::InitCard(const ZRSqliteRow& row, CardType type) {
    const bool month = type == CardType::MONTHCARD;
    std::shared_ptr<CommonButton> button = (month ? yueBtn : yongBtn).lock();
    const eng::Ref<eng::SceneObject>& awardOne = month ? yueAwardOne : yongAwardOne;
    const eng::Ref<eng::SceneObject>& awardTwo = month ? yueAwardTwo : yongAwardTwo;
    const std::string* goodsId = row.Find("goodsId");
    const TreasureData* record = nullptr;
    for (const TreasureData& c : cards)
        if (goodsId && c.id == *goodsId) {
            record = &c;
            break;
        }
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
    button->set_enable(true);
    button->set_gray(false);
    if (AwardList first = AwardsOf(record->award); !first.empty()) ShowAward(awardOne, first.front());
    const std::string* daily = row.Find("award");
    for (const auto& award : AwardsOf(daily ? *daily : "")) ShowAward(awardTwo, award);

    const auto weak = Self();
    const TreasureData goods = *record;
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

void RechargeShopCtrl::CreateOrder(const std::string& id, const std::string& name, const std::string& costMoney,
                                   bool needCheck) {
    const auto weak = Self();
    RechargeOrder::CreateOrder({id, name, costMoney}, needCheck, weak, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->GetShopInfo();
    });
}

bool RechargeShopCtrl::CheckNeedWait() { return RechargeOrder::CheckNeedWait(); }

void RechargeShopCtrl::LockButton(UIButton& button) {
    button.set_enable(false);
    StartCoroutine(Unlock(Hot<UIButton>(std::static_pointer_cast<UIButton>(button.shared_from_this()))));
}

eng::Routine RechargeShopCtrl::Unlock(Hot<UIButton> button) {
    co_await eng::wait_seconds(kLockSeconds);
    if (auto b = button.lock(); b && !IsNone(b)) b->set_enable(true);
}
