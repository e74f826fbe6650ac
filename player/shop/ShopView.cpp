/*
 * Runs the shop screen and its purchase dialog over server lists and local tables. ShowShopInfo
 * makes a tab the current shop, draws its header through ShowCommon and requests the goods; the
 * reply fills goods and shopInfo, which the item renderer, the click handlers and the refresh
 * read. A tap hands an entry's reward, price and discount to the dialog, whose successful purchase
 * returns the new entry through OnBought. shopID ties the steps together: a shop's reply is
 * dropped once another tab is current. Listeners are attached in OnEnter, before OnShown sets the
 * tab count.
 */
#include "player/shop/ShopView.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/anim_events.h"
#include "engine/ui/widgets.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRRandom.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/PlayerHooks.h"
#include "player/ResourceData.h"
#include "player/ResourceModule.h"
#include "player/ResourceType.h"
#include "services/reddot/RedDotHooks.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"

namespace {
// Language ids passed to LANG. 1081 is appended to a resource name, and 1085 is filled with three
// values in this order: the refresh price, the name of the price resource, the refreshes left.
constexpr int kShopNotEnough = 1081, kShopSoldOut = 1084, kShopRefreshAsk = 1085, kShopNoRefreshLeft = 1184;
constexpr const char* kShopAtlas = "CommonAtlas";
constexpr const char* kShopDefaultIcon = "lantern_3_icon_10";

std::string ShopCell(const ZRSqliteRow& row, const char* column) {
    const std::string* v = row.Find(column);
    return v ? *v : "";
}

// A JSON value's text: a string as it is, a number in its digits.
std::string ShopJsonText(const eng::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number()) return v.dump();
    return "";
}

// Turns a parse exception into an empty optional, so each caller picks its own fallback: ShopCount
// and the tip order take 0, a reset hour is skipped, and an unreadable refresh limit stops the
// refresh.
std::optional<int64_t> ShopInt(const std::string& text) {
    try {
        return eng::cs::parse_int64(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An entry's or record's count: a number or its digits; missing or other counts as 0.
int64_t ShopCount(const eng::Json& map, const char* key) {
    if (!map.is_object()) return 0;
    auto it = map.find(key);
    if (it == map.end()) return 0;
    if (it->is_number_integer()) return it->get<int64_t>();
    return ShopInt(ShopJsonText(*it)).value_or(0);
}

void ShopToast(const std::string& text) { AlertManager::ShowMini(text, ShopView::kToastSeconds); }

// "{0}%" of the factor in hundredths, without the float's noise.
std::string ShopDiscountText(float discount) {
    const double percent = static_cast<double>(discount) * 100.0;
    // The factor arrives as a float, so 0.85 times 100 is slightly off 85. A result within 0.001
    // of a whole number is printed as that number, here 85%; a factor of 0.125 takes the other
    // branch and gives 12.5%.
    const double whole = std::round(percent);
    std::string number;
    if (std::fabs(percent - whole) < 1e-3) {
        number = std::to_string(static_cast<int64_t>(whole));
    } else {
        number = std::to_string(percent);
        number.erase(number.find_last_not_of('0') + 1);
        if (!number.empty() && number.back() == '.') number.pop_back();
    }
    return CompositeFormat::FillPlaceholders("{0}%", {number});
}

void ShopIcon(const eng::Ref<eng::Image>& image, const AwardData& award) {
    if (!image || !award.ImgPath || award.ImgPath->empty()) return;
    ZRResourcesHelper::LoadSpriteToImage(image.get(), kShopAtlas, ShopView::SpriteOf(award));
}

void ShopPriceText(const eng::Ref<eng::Text>& text, int64_t count, bool enough) {
    if (!text) return;
    text->text = std::to_string(count);
    text->set_color(ShopView::PriceColor(enough));
}

// The exact comparison works because a float holds 1 exactly and ShopDiscount returns that very
// value for unreadable text. Any other factor, above 1 too, shows the badge.
void ShopDiscountBadge(const eng::Ref<eng::SceneObject>& badge, const eng::Ref<eng::Text>& text, float discount) {
    const bool shown = discount != 1.0f;
    UIUtils::SetShown(badge, shown);
    if (shown) UIUtils::SetText(text, ShopDiscountText(discount));
}

// Text that does not parse means full price: the factor 1 leaves PriceCount at the listed price
// and hides the badge.
float ShopDiscount(const std::string& text) {
    try {
        return eng::cs::parse_float(text);
    } catch (const std::exception&) {
        eng::log::warning("shop: discount \"" + text + "\" is no number; none applied");
        return 1.0f;
    }
}

// The entry's t_goods_info row with its first reward and price; none, logged, without them.
struct ShopGoodsRow {
    std::shared_ptr<AwardData> reward, price;
    float discount = 1;
};
std::optional<ShopGoodsRow> ShopGoodsOf(const eng::Json& entry) {
    const std::string goodID = entry.is_object() && entry.contains("goodID") ? ShopJsonText(entry["goodID"]) : "";
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_goods_info", "id", goodID);
    if (!row) {
        eng::log::warning("shop: no t_goods_info row for goods \"" + goodID + "\"");
        return std::nullopt;
    }
    // Only the first reward and the first price of a row count; further ones in the cells are
    // neither shown nor checked.
    ShopGoodsRow out{ShopView::FirstAward(ShopCell(*row, "reward")), ShopView::FirstAward(ShopCell(*row, "price")),
                     ShopDiscount(ShopCell(*row, "discount"))};
    if (!out.reward || !out.price) {
        eng::log::warning("shop: goods \"" + goodID + "\" has no reward or price");
        return std::nullopt;
    }
    return out;
}

// Moves the value into a shared box of its own together with its runtime type, so the dialog's
// arguments do not point into the caller's local row.
eng::rt::Any ShopBoxed(auto value) {
    using T = decltype(value);
    return eng::rt::Any::boxed(std::make_shared<T>(std::move(value)), eng::rt::type_of<T>());
}
}  // namespace

// ---------------------------------------------------------------- the goods dialog

void GoodsDetailsDialogue::RegisterMembers(eng::rt::ClassBuilder<GoodsDetailsDialogue>& c) {
    // The positions are a contract with the argument list built in ShopView::OnClickGoods: both
    // must keep the same order and the same types, or the fields receive the wrong values.
    UIParamAttribute::Mark(0, &GoodsDetailsDialogue::shopID, "shopID");
    UIParamAttribute::Mark(1, &GoodsDetailsDialogue::id, "id");
    UIParamAttribute::Mark(2, &GoodsDetailsDialogue::reward, "reward");
    UIParamAttribute::Mark(3, &GoodsDetailsDialogue::price, "price");
    UIParamAttribute::Mark(4, &GoodsDetailsDialogue::discount, "discount");
    UIParamAttribute::Mark(5, &GoodsDetailsDialogue::callback, "callback");
    c.method("OnClickBuy", &GoodsDetailsDialogue::OnClickBuy);
}

void GoodsDetailsDialogue::OnInit() {
    // Binding throws for a missing template or child: the dialog then shows nothing.
    try {
        wrapper = UIWrapper::UIWrapper_GoodsDetailsDialogue::CreateWrapper(nullptr);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("GoodsDetailsDialogue: ") + e.message());
        return;
    }
    set_content(wrapper->gameObject.get());
    std::weak_ptr<GoodsDetailsDialogue> weak = std::static_pointer_cast<GoodsDetailsDialogue>(shared_from_this());
    for (const auto& button : {wrapper->Btn_close, wrapper->Btn_bg})
        if (button)
            button->on_click.add_listener([weak] {
                if (auto self = weak.lock()) self->Hide();
            });
    if (wrapper->Btn_buy)
        wrapper->Btn_buy->on_click.add_listener([weak] {
            if (auto self = weak.lock()) self->OnClickBuy();
        });
}

void GoodsDetailsDialogue::DoViewShonAnimation(Done callback) { UIUtils::PopupDialog(content(), std::move(callback)); }

void GoodsDetailsDialogue::OnShown() {
    if (!wrapper) return;
    auto& w = *wrapper;
    UIUtils::SetText(w.Text_name, reward.ResName.value_or(""));
    UIUtils::SetText(w.Text_desc, reward.Desc.value_or(""));
    if (w.GO_award) {
        // The dialog is reused between openings, so the previous award is removed first; otherwise
        // the new one would be added beside it.
        LogicUtils::ClearAllOldContents(w.GO_award->transform(), true);
        AwardResItemCtrl::Show(&w.GO_award->transform(), AwardData::Clone(reward), true, nullptr, true, true, true,
                               nullptr);
    }
    const int64_t count = ShopView::PriceCount(price, discount);
    ShopDiscountBadge(w.GO_discount, w.Text_discount, discount);
    UIUtils::SetText(w.Text_count,
                     std::to_string(ShopView::Owned(static_cast<int>(reward.ResType), reward.ResId)));
    ShopPriceText(w.Text_pricecount, count, ShopView::Owned(static_cast<int>(price.ResType), price.ResId) >= count);
    ShopIcon(w.Image_priceIcon, price);
}

// The balance is read again at the tap, since it can change while the dialog is open. A shortfall
// ends in a toast and sends nothing. Either callback clears _buying, so a failed purchase can be
// tried again.
void GoodsDetailsDialogue::OnClickBuy() {
    const int64_t count = ShopView::PriceCount(price, discount);
    if (ShopView::Owned(static_cast<int>(price.ResType), price.ResId) < count) {
        ShopToast(price.ResName.value_or("") + HotBehaviour::LANG(kShopNotEnough));
        return;
    }
    // One purchase at a time: a second tap while one is out sends nothing.
    if (_buying) return;
    _buying = true;
    std::weak_ptr<GoodsDetailsDialogue> weak = std::static_pointer_cast<GoodsDetailsDialogue>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kBuyCmd, {{"shopID", shopID}, {"id", id}, {"count", 1}},
        [weak](const eng::Json& data) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Cleared before the checks below, so a malformed answer does not leave the buy button
            // without effect.
            self->_buying = false;
            if (!data.is_object()) return;
            if (data.contains("subres")) AwardData::Parse(data["subres"], "subResource");
            const AwardData::List added =
                data.contains("addres") ? AwardData::Parse(data["addres"], "addResource") : AwardData::List{};
            self->Hide();
            // The toast names the first resource the server reports as added; without one it falls
            // back to the reward shown and a count of 1.
            const std::shared_ptr<AwardData> first = added.empty() ? nullptr : added.front();
            ShopToast(CompositeFormat::FillPlaceholders(
                "成功购买{0}{1}个", {first ? first->ResName.value_or("") : self->reward.ResName.value_or(""),
                                    std::to_string(first ? first->Count : 1)}));
            auto it = data.find("goods");
            if (it == data.end() || !it->is_object()) {
                eng::log::warning("shop: purchase of entry " + self->id + " answered no goods; the entry is kept");
                return;
            }
            if (self->callback) self->callback(*it);
        },
        [weak](const std::string& error) {
            // The screen stays as it was; the wait box has closed.
            if (auto self = weak.lock()) self->_buying = false;
            eng::log::warning("shop: purchase failed: " + error);
        });
}

// ---------------------------------------------------------------- the view

void ShopView::RegisterMembers(eng::rt::ClassBuilder<ShopView>& c) {
    c.static_field("Command", &ShopView::Command);
    c.method("ShowTips", &ShopView::ShowTips);
}

// Listeners and server replies capture this weak handle, so none of them keeps the view alive;
// they lock it first and do nothing once it is gone.
std::weak_ptr<ShopView> ShopView::Self() { return std::static_pointer_cast<ShopView>(shared_from_this()); }

// The parameter key is spelled shopId, unlike shopID in the server requests. Its value may be a
// string or a number. Anything but a JSON object holding the key gives an empty id, which TabOf
// treats like any other id.
std::string ShopView::ShopIdOf(const eng::rt::Any& param) {
    if (!param.holds<eng::Json>()) return "";
    const eng::Json& map = param.get<eng::Json>();
    if (!map.is_object() || !map.contains("shopId")) return "";
    return ShopJsonText(map["shopId"]);
}

// Null stands for no text, a failed parse or an empty award list, so callers must test the result.
// The optional stays unset when the parse breaks off inside the guarded call.
std::shared_ptr<AwardData> ShopView::FirstAward(const std::string& text) {
    if (text.empty()) return nullptr;
    std::optional<AwardList> awards;
    eng::guarded("shop awards", [&] { awards = UtilResManager::PreviewAwardByAwardStr(text); });
    return awards && !awards->empty() ? awards->front() : nullptr;
}

// Keeps what follows the first semicolon: "a;b" gives "b", and a path without a semicolon is used
// whole.
std::string ShopView::SpriteOf(const AwardData& award) {
    const std::string path = award.ImgPath.value_or("");
    const size_t at = path.find(';');
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Rounds down to whole units: a price of 25 at 0.5 is 12.5 and costs 12. The list, the dialog and
// the dialog's balance check all use this function, so the number shown is the number checked.
int64_t ShopView::PriceCount(const AwardData& price, float discount) {
    return static_cast<int64_t>(std::floor(static_cast<double>(discount) * static_cast<double>(price.Count)));
}

// A resource with no record, or a missing resource module, counts as 0 held, so anything with a
// positive price is then shown in red and refused.
int64_t ShopView::Owned(int type, int id) {
    auto resources = Modules::Get<ResourceModule>();
    auto held = resources ? resources->Find([type, id](const ResourceModel& m) { return m.r_type == type && m.r_id == id; })
                          : nullptr;
    return held ? held->r_num : 0;
}

eng::Color ShopView::PriceColor(bool enough) {
    return enough ? eng::Color{145 / 255.0f, 70 / 255.0f, 14 / 255.0f, 1} : eng::Color{1, 0, 0, 1};
}

// A shop with no function is open from the start; the others wait until their function is
// unlocked. The table's order is kept, because a position in this list is also the tab index used
// by RenderTab and ShowShopInfo.
ZRSqliteRows ShopView::GetAllOpenedShops() {
    ZRSqliteRows out;
    ZRSqliteTable all = ZRSqlite::inst().CacheQuery("t_shops_info");
    if (!all) return out;
    for (const auto& row : *all) {
        if (!row) continue;
        const std::string function = ShopCell(*row, "function");
        if (function.empty() || RedDotHooks::inst().functionUnlockedById(function)) out.push_back(row);
    }
    return out;
}

// For open shops 1 and 3, id 3 gives tab 1 and id 2 gives tab 0. Only an empty list gives -1, so
// any other result is a valid index.
int ShopView::TabOf(const ZRSqliteRows& open, const std::string& id) {
    for (size_t i = 0; i < open.size(); ++i)
        if (open[i] && ShopCell(*open[i], "id") == id) return static_cast<int>(i);
    return open.empty() ? -1 : 0;
}

void ShopView::OnEnter(Done callback) {
    tips.clear();
    // A template that does not load leaves the screen empty; navigation goes on.
    try {
        wrapper = UIWrapper::UIWrapper_ShopView::CreateWrapper(&gameObject->transform());
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("ShopView: ") + e.message());
    }
    goodsDetailsDialogue = UIDialog::CreateDialog<GoodsDetailsDialogue>();
    const auto weak = Self();
    if (wrapper) {
        if (wrapper->Btn_npc)
            wrapper->Btn_npc->on_click.add_listener([weak] {
                if (auto self = weak.lock()) self->ShowTips();
            });
        if (auto tabs = wrapper->shops.lock()) {
            tabs->itemRenderer.AddListener([weak](int index, UIBase* item) {
                if (auto self = weak.lock()) self->RenderTab(index, item);
            });
            tabs->onClick.AddListener([weak](int index, UIBase*) {
                if (auto self = weak.lock()) self->ShowShopInfo(index);
            });
        }
        if (auto list = wrapper->goods.lock()) {
            list->itemRenderer.AddListener([weak](int index, UIBase* item) {
                if (auto self = weak.lock()) self->RenderGoods(index, item);
            });
            list->onClick.AddListener([weak](int index, UIBase*) {
                if (auto self = weak.lock()) self->OnClickGoods(index);
            });
        }
        if (wrapper->Btn_refresh)
            wrapper->Btn_refresh->on_click.add_listener([weak] {
                if (auto self = weak.lock()) self->OnClickRefresh();
            });
    }
    // The delegate is kept in a field because OnExit must remove the same one that is added here;
    // a subscription left behind would go on firing after the view has closed.
    _onChanged = eng::Delegate<void(const ResourceModel&)>([weak](const ResourceModel& resource) {
        if (auto self = weak.lock()) self->OnChanged(resource);
    });
    if (auto resources = Modules::Get<ResourceModule>()) resources->onChanged += _onChanged;
    if (callback) callback();
}

void ShopView::OnShown() {
    shopID = ShopIdOf(model ? model->objParam : eng::rt::Any());
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
    // Without its template the view shows nothing, so it asks for nothing.
    if (!wrapper) return;
    shops = GetAllOpenedShops();
    auto tabs = wrapper->shops.lock();
    if (tabs) tabs->set_Count(static_cast<int>(shops.size()));
    // An id that is not among the open shops shows the first.
    const int tab = TabOf(shops, shopID);
    if (tab < 0) {
        eng::log::warning("ShopView: no shop is open");
        return;
    }
    if (tabs) tabs->SetSelectedIndex(tab);
    // Called directly instead of waiting for a tab click, so the goods load even when the template
    // has no tab list.
    ShowShopInfo(tab);
}

// The pointer is cleared along with the dialog, which tells OnClickGoods to make another. IsNone
// keeps a dialog that is already gone from being disposed again. The count-down and the resource
// subscription go on until OnExit.
void ShopView::OnHide() {
    if (goodsDetailsDialogue && !IsNone(goodsDetailsDialogue)) goodsDetailsDialogue->Dispose();
    goodsDetailsDialogue = nullptr;
}

void ShopView::OnExit(Done callback) {
    if (auto resources = Modules::Get<ResourceModule>()) resources->onChanged -= _onChanged;
    StopCountDown();
    UIView::OnExit(std::move(callback));
}

void ShopView::RenderTab(int index, UIBase* item) {
    if (!item || index < 0 || static_cast<size_t>(index) >= shops.size() || !shops[static_cast<size_t>(index)]) return;
    const ZRSqliteRow& row = *shops[static_cast<size_t>(index)];
    const std::string icon = ShopCell(row, "icon");
    item->set_icon(std::string(kShopAtlas) + "/" + (icon.empty() ? kShopDefaultIcon : icon));
    item->set_title(ShopCell(row, "name"));
    item->set_reddot(false);
}

// The pointer belongs to a row held by shops. Use it at once and do not keep it across a reply,
// since OnShown replaces the list.
const ZRSqliteRow* ShopView::OpenShop() const {
    for (const auto& row : shops)
        if (row && ShopCell(*row, "id") == shopID) return row.get();
    return nullptr;
}

void ShopView::ShowShopInfo(int index) {
    if (index < 0 || static_cast<size_t>(index) >= shops.size() || !shops[static_cast<size_t>(index)]) return;
    const ZRSqliteRowPtr row = shops[static_cast<size_t>(index)];
    maskIndex = -1;
    // ShowCommon reads shopID for its own request, so it has to be set first. From here on,
    // replies for the previous shop no longer match.
    shopID = ShopCell(*row, "id");
    ShowCommon(*row);
    const auto weak = Self();
    const std::string asked = shopID;
    RpcClient::inst()->RpcWait(
        kShopInfoCmd, {{"shopID", asked}},
        [weak, asked](const eng::Json& data) {
            auto self = weak.lock();
            // If tab 1 is tapped and then tab 2, the late answer for 1 finds shopID changed and is
            // dropped; without this test it would fill shop 2 with the goods of shop 1.
            if (!self || IsNone(self) || self->shopID != asked || !data.is_object()) return;
            // An answer without shop data resets shopInfo to an empty object, so the used
            // refreshes read 0 rather than the last shop's number.
            self->shopInfo = data.contains("shop") && data["shop"].is_object() ? data["shop"] : eng::Json::object();
            self->goods.clear();
            if (data.contains("goods") && data["goods"].is_array())
                for (const auto& entry : data["goods"])
                    if (entry.is_object()) self->goods.push_back(entry);
            self->FillGoods();
            self->GetTips();
            self->ShowTips();
        },
        [](const std::string& error) { eng::log::warning("shop: goods list failed: " + error); });
    PlayGoodsEntry();
}

void ShopView::PlayGoodsEntry() {
    auto list = wrapper ? wrapper->goods.lock() : nullptr;
    if (!list || !list->gameObject) return;
    auto* animation = list->gameObject->get_in_parent<ZRUIAnimation>();
    if (!animation) return;
    eng::Transform& t = animation->owner().transform();
    // The first call stores the rest position, with 0,0 standing for not stored yet. Later calls
    // go back to it, so an entry animation cut off midway does not leave the list shifted.
    if (originPos.x == 0 && originPos.y == 0) originPos = t.local_position();
    else t.set_local_position(originPos);
    animation->set_enabled(true);
    animation->PlayAnimation();
}

void ShopView::ShowCost() {
    if (!wrapper || !cost) return;
    UIUtils::SetText(wrapper->Text_shopcost,
                     LogicUtils::ConvertResNumToString(Owned(static_cast<int>(cost->ResType), cost->ResId)));
}

void ShopView::ShowCommon(const ZRSqliteRow& row) {
    if (!wrapper) return;
    auto& w = *wrapper;
    const std::string costText = ShopCell(row, "cost");
    UIUtils::SetShown(w.Image_costicon, !costText.empty());
    UIUtils::SetShown(w.Text_shopcost, !costText.empty());
    // The appended 1 completes the award text with an amount. That amount is not used: only the
    // type, id and icon of cost are read.
    cost = costText.empty() ? nullptr : FirstAward(costText + ",1");
    if (cost) {
        ShopIcon(w.Image_costicon, *cost);
        ShowCost();
    }
    UIUtils::SetText(w.Text_shopname, ShopCell(row, "name"));
    UIUtils::SetShown(w.Btn_refresh, !ShopCell(row, "refreshCount").empty());
    const std::string hours = ShopCell(row, "refresh");
    UIUtils::SetShown(w.GO_timer, !hours.empty());
    // The previous shop's timer and reset instants go before the early return; otherwise a shop
    // without reset hours would keep counting for the shop just left.
    StopCountDown();
    refeshs.clear();
    if (hours.empty()) return;
    current = ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone);
    const std::string today = ZRUtilTime::TimeMan(std::string("yyyy-MM-dd"));
    const int zone = RpcClient::inst() ? RpcClient::inst()->TimeZoneOffset() : ZRUtilTime::kDeviceZone;
    size_t start = 0;
    // Splits at commas; the last piece has no comma after it and ends the loop. For "5,12" the
    // list gets today's 5:00 and 12:00 in the order written, and ShowCountDonw relies on that
    // order being ascending.
    for (;;) {
        const size_t comma = hours.find(',', start);
        const std::string hour = hours.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An hour that is no whole number makes no reset instant.
        if (ShopInt(hour))
            refeshs.push_back(ZRUtilTime::TimeUnix(
                zone, today + " " + CompositeFormat::FillPlaceholders("{0}:00:00", {std::to_string(*ShopInt(hour))})));
        else
            eng::log::warning("shop " + shopID + ": reset hour \"" + hour + "\" is no whole number");
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (refeshs.empty()) return;
    const auto weak = Self();
    const std::string asked = shopID;
    RpcClient::inst()->Rpc(
        kResetTimeCmd, {{"shopID", asked}},
        [weak, asked](const eng::Json& data) {
            auto self = weak.lock();
            if (!self || IsNone(self) || self->shopID != asked) return;
            const eng::Json* reset = data.is_object() && data.contains("resetTime") ? &data["resetTime"] : nullptr;
            const std::optional<int64_t> at =
                reset ? (reset->is_number_integer() ? std::optional<int64_t>(reset->get<int64_t>())
                                                    : ShopInt(ShopJsonText(*reset)))
                      : std::nullopt;
            if (!at) {
                eng::log::warning("shop " + asked + ": reset time is no whole number; no count-down");
                return;
            }
            self->refesh_time = *at;
            // Tapping the same tab twice sends two requests whose answers both match asked;
            // stopping the earlier routine keeps a single one running.
            self->StopCountDown();
            self->_countDown = self->StartCoroutine(self->UpdateTime());
        },
        [asked](const std::string& error) { eng::log::error("shop " + asked + ": reset time failed: " + error); });
}

// Clearing the handle lets this be called again with nothing running, as happens on a tab change,
// on a reset-time answer and on exit.
void ShopView::StopCountDown() {
    if (_countDown.valid()) StopCoroutine(_countDown);
    _countDown = {};
}

// Has no end of its own and runs until StopCountDown. The clock is read anew on each pass instead
// of subtracting a second, so late wake-ups do not add up to an error.
eng::Routine ShopView::UpdateTime() {
    for (;;) {
        current = ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone);
        ShowCountDonw();
        co_await eng::wait_seconds(1.0f);
    }
}

// A positive rest is shown as it is. At exactly 0 the text shows zero and the instant is kept;
// once it has passed, the next reset is chosen, and its rest appears on the following tick.
void ShopView::ShowCountDonw() {
    const eng::Ref<eng::Text> text = wrapper ? wrapper->Text_time : eng::Ref<eng::Text>();
    const int64_t left = refesh_time - current;
    if (left > 0) {
        UIUtils::SetText(text, ZRUtilTime::ConvertToTime(static_cast<int>(left)));
        return;
    }
    if (refesh_time < current && !refeshs.empty()) {
        const int64_t n = static_cast<int64_t>(refeshs.size());
        // Walks the stored resets, then the same hours one day later for each full round. With
        // resets at 5:00 and 12:00 and the time 13:00, k = 0 and k = 1 are past; k = 2 gives index
        // 0 plus 1 times 86400 seconds, 5:00 tomorrow. The first match wins, which is the nearest
        // one only if the hours ascend.
        for (int64_t k = 0;; ++k) {
            refesh_time = refeshs[static_cast<size_t>(k % n)] + (k / n) * 86400;
            if (refesh_time >= current) break;
        }
    }
    UIUtils::SetText(text, ZRUtilTime::ConvertToTime(0));
}

// Both type and id have to match the shop's cost; changes of other resources leave the header
// alone.
void ShopView::OnChanged(const ResourceModel& resource) {
    if (!cost || resource.r_type != static_cast<int>(cost->ResType) || resource.r_id != cost->ResId) return;
    ShowCost();
}

// Picks one row and then loads the tips it lists. Among rows whose condition is empty or already
// passed, the highest sortID wins; with 1, 3 and 3 it is the first 3. A sortID of 0, below 0 or
// unreadable is not chosen, as best starts at 0. Without a match tips stays empty and ShowTips
// hides the text.
void ShopView::GetTips() {
    tips.clear();
    ZRSqliteRowPtr chosen;
    int best = 0;
    for (const auto& row : ZRSqlite::inst().CacheQuery("t_shop_tips_info", "id", shopID)) {
        if (!row) continue;
        const std::string condition = ShopCell(*row, "condition");
        if (!condition.empty() && !PlayerHooks::inst().advBattlePassed(condition)) continue;
        const int64_t sort = ShopInt(ShopCell(*row, "sortID")).value_or(0);
        if (sort > best) {
            best = static_cast<int>(sort);
            chosen = row;
        }
    }
    if (!chosen) return;
    const std::string list = ShopCell(*chosen, "tips");
    if (list.empty()) return;
    std::vector<std::string> ids;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        ids.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    for (const auto& row : ZRSqlite::inst().CacheQuery("t_get_a_tip", "id", ids))
        if (row) tips.push_back(ShopCell(*row, "tip"));
}

void ShopView::ShowTips() {
    if (!wrapper) return;
    UIUtils::SetShown(wrapper->Text_tips, !tips.empty());
    if (tips.empty()) return;
    const int n = static_cast<int>(tips.size());
    // The random value is cut to a whole index: with 3 tips, 2.7 gives 2. The clamp covers a value
    // equal to 3, which would be past the end. The return above matters here, as with no tips the
    // upper bound would be -1.
    const int at = std::clamp(static_cast<int>(ZRRandom::Range(0, static_cast<float>(n))), 0, n - 1);
    UIUtils::SetText(wrapper->Text_tips, tips[static_cast<size_t>(at)]);
}

// OnBought calls this with an unchanged count and relies on set_Count drawing the items again.
void ShopView::FillGoods() {
    auto list = wrapper ? wrapper->goods.lock() : nullptr;
    if (list) list->set_Count(static_cast<int>(goods.size()));
}

// An item can be drawn again for another entry, so the mask, the debris badge and the discount are
// shown or hidden explicitly, and old award content is removed before the row is looked up.
void ShopView::RenderGoods(int index, UIBase* item) {
    if (!item || !item->gameObject || index < 0 || static_cast<size_t>(index) >= goods.size()) return;
    const eng::Json& entry = goods[static_cast<size_t>(index)];
    // Each item is named by its entry, so a click path names one item.
    item->gameObject->set_name(entry.contains("id") ? ShopJsonText(entry["id"]) : std::to_string(index));
    std::shared_ptr<UIWrapper::UIWrapper_GoodItem> w;
    try {
        w = UIWrapper::UIWrapper_GoodItem::BindValue(*item->gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("ShopView: ") + e.message());
        return;
    }
    if (refresh) Delay(*item->gameObject, index);
    // Exactly 0 is sold out. A missing or unreadable count reads 0 and so is sold out too, while a
    // negative one stays on sale. OnClickGoods uses the same test.
    const bool soldOut = ShopCount(entry, "count") == 0;
    UIUtils::SetShown(w->GO_mask, soldOut);
    // The mask animates only on the item just bought; other sold-out items show it without the
    // animation. Outside OnBought maskIndex is -1, which matches no index.
    if (auto* animator = w->GO_mask ? w->GO_mask->get<eng::Animator>() : nullptr)
        animator->set_enabled(index == maskIndex);
    if (w->GO_award) LogicUtils::ClearAllOldContents(w->GO_award->transform(), true);
    const std::optional<ShopGoodsRow> row = ShopGoodsOf(entry);
    if (!row) {
        UIUtils::SetShown(w->GO_DerbisIcon, false);
        UIUtils::SetShown(w->GO_discount, false);
        UIUtils::SetText(w->Text_name, "");
        UIUtils::SetText(w->Text_price, "");
        return;
    }
    if (w->GO_award)
        AwardResItemCtrl::Show(&w->GO_award->transform(), AwardData::Clone(*row->reward), true, nullptr, true, false,
                               true, nullptr);
    const bool debris = row->reward->ResType == ResourceType::CardDebris;
    UIUtils::SetShown(w->GO_DerbisIcon, debris);
    if (debris && w->GO_DerbisIcon) {
        // The debris' resource id is looked up as id_mem_map, and the row found gives the country
        // for the badge: country 2 leads to SkillIcons/CountryAddition_2.png.
        ZRSqliteRowPtr hero =
            ZRSqlite::inst().CacheQueryOne("t_card_hero_mem_map", "id_mem_map", std::to_string(row->reward->ResId));
        eng::Transform* raw = w->GO_DerbisIcon->transform().find("DerbisBG/DerbirsFrame/RawImage");
        if (raw && hero)
            ZRResourcesHelper::LoadTextureToRawImage(raw->owner().get<eng::RawImage>(),
                                                     "SkillIcons/CountryAddition_" + ShopCell(*hero, "country") + ".png");
        else
            eng::log::warning("shop: no country badge for debris " + std::to_string(row->reward->ResId));
    }
    UIUtils::SetText(w->Text_name, row->reward->ResName.value_or(""));
    const int64_t count = PriceCount(*row->price, row->discount);
    ShopDiscountBadge(w->GO_discount, w->Text_discount, row->discount);
    ShopPriceText(w->Text_price, count, Owned(static_cast<int>(row->price->ResType), row->price->ResId) >= count);
    ShopIcon(w->Image_priceIcon, *row->price);
}

void ShopView::Delay(eng::SceneObject& item, int index) {
    auto* host = HotGameObjectExt::GetHotComponent<UIBase>(item).get();
    auto w = UIWrapper::UIWrapper_GoodItem::BindValue(item);
    if (host && w->GO_refresh) host->StartCoroutine(Flash(w->GO_refresh, index));
}

// Item 0 waits one frame and item 3 waits four, so the flashes run through the list in turn. The
// reference is taken by value because the routine outlives its caller, and it is tested after the
// waits, as the object may be gone by then.
eng::Routine ShopView::Flash(eng::Ref<eng::SceneObject> flash, int index) {
    for (int i = 0; i <= index; ++i) co_await eng::next_frame();
    if (!flash) co_return;
    flash->set_active(true);
    co_await eng::wait_seconds(kRefreshFlashSeconds);
    if (flash) flash->set_active(false);
}

void ShopView::OnClickGoods(int index) {
    if (index < 0 || static_cast<size_t>(index) >= goods.size()) return;
    const eng::Json& entry = goods[static_cast<size_t>(index)];
    if (ShopCount(entry, "count") == 0) {
        ShowTips();
        ShopToast(LANG(kShopSoldOut));
        return;
    }
    const std::optional<ShopGoodsRow> row = ShopGoodsOf(entry);
    if (!row) return;
    // Released when the view was hidden: made again on its next use.
    if (!goodsDetailsDialogue || IsNone(goodsDetailsDialogue))
        goodsDetailsDialogue = UIDialog::CreateDialog<GoodsDetailsDialogue>();
    if (!goodsDetailsDialogue) return;
    const auto weak = Self();
    const ZRCallBackobject bought([weak, index](const eng::Json& newEntry) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnBought(index, newEntry);
    });
    const eng::rt::Args args{eng::rt::Any(shopID),
                             eng::rt::Any(entry.contains("id") ? ShopJsonText(entry["id"]) : std::string()),
                             ShopBoxed(*row->reward),
                             ShopBoxed(*row->price),
                             eng::rt::Any(row->discount),
                             ShopBoxed(bought)};
    UIUtils::ShowBlur(goodsDetailsDialogue, &args);
}

// maskIndex is set only while the list is drawn, so the mask animation runs on this item if its
// new entry is sold out, and a later drawing does not turn it on again.
void ShopView::OnBought(int index, const eng::Json& entry) {
    if (index < 0 || static_cast<size_t>(index) >= goods.size() || !entry.is_object()) return;
    goods[static_cast<size_t>(index)] = entry;
    maskIndex = index;
    FillGoods();
    maskIndex = -1;
}

// Used refreshes come from the last server answer. With 5 allowed and 3 used the question names 2
// left; at 5 used it stops with a toast. A shop whose refreshCount is empty or no whole number
// does nothing.
void ShopView::OnClickRefresh() {
    const ZRSqliteRow* row = OpenShop();
    if (!row) return;
    const std::optional<int64_t> allowed = ShopInt(ShopCell(*row, "refreshCount"));
    if (!allowed) return;
    const int64_t used = ShopCount(shopInfo, "count");
    if (used >= *allowed) {
        ShopToast(LANG(kShopNoRefreshLeft));
        return;
    }
    const std::shared_ptr<AwardData> price = FirstAward(ShopCell(*row, "refreshCost"));
    if (!price) {
        eng::log::warning("shop " + shopID + ": no refresh cost");
        return;
    }
    const auto weak = Self();
    const std::string asked = shopID;
    AlertManager::ShowModal(
        CompositeFormat::FillPlaceholders(LANG(kShopRefreshAsk), {std::to_string(price->Count),
                                                                  price->ResName.value_or(""),
                                                                  std::to_string(*allowed - used)}),
        [weak, price, asked] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Checked on confirmation rather than before the question, so the balance at that
            // moment decides.
            if (Owned(static_cast<int>(price->ResType), price->ResId) < price->Count) {
                ShopToast(price->ResName.value_or("") + LANG(kShopNotEnough));
                return;
            }
            RpcClient::inst()->RpcWait(
                kRefreshCmd, {{"shopID", asked}},
                [weak, asked](const eng::Json& data) {
                    auto self = weak.lock();
                    if (!self || IsNone(self) || self->shopID != asked || !data.is_object()) return;
                    if (data.contains("shop") && data["shop"].is_object()) self->shopInfo = data["shop"];
                    if (data.contains("goods") && data["goods"].is_array()) {
                        self->goods.clear();
                        for (const auto& entry : data["goods"])
                            if (entry.is_object()) self->goods.push_back(entry);
                    }
                    if (data.contains("subres")) AwardData::Parse(data["subres"], "subResource");
                    // The flag is up only while the list is drawn, so RenderGoods starts the flash
                    // for a refresh and not for a purchase or a tab change.
                    self->refresh = true;
                    self->FillGoods();
                    self->refresh = false;
                },
                [](const std::string& error) { eng::log::warning("shop: refresh failed: " + error); });
        },
        nullptr);
}
