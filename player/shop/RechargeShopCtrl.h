#pragma once
// The recharge shop ("RechargeShop"): treasure packs of the premium currency
// and the two welfare cards bought with real money, the cards' daily award,
// and the gift packs. The view builds its template and runs the template's own
// controller; every purchase goes through the one order flow, and a polled
// order's delivery loads the shop again. The shop credits nothing itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "player/shop/RechargeShopGift.h"
#include "ui/core/UIView.h"
#include "ui/widgets/UIButton.h"

class UIGrid;

// One record of the server's treasure list; a missing key gives "" or false.
struct TreasureData {
    std::string id;
    std::string name;
    std::string icon;
    std::string award;
    std::string extraAward;
    std::string costMoney;
    std::string type;
    std::string currency;
    std::string product;
    bool isShouChong = false;

    static TreasureData Parse(const eng::Json& map);
};

// The welfare cards' state.
struct FuliCardDate {
    int32_t leftDays_yue = 0;
    bool received_yue = false;
    bool received_yong = false;
    bool purchased_yong = false;

    static FuliCardDate Parse(const eng::Json& map);
};

// A treasure pack's list item.
class RechargeShopItem : public UIButton {
    ZR_CLASS(RechargeShopItem, UIButton, "RechargeShopItem")

public:
    eng::Ref<eng::Image> treasureImg;
    eng::Ref<eng::SceneObject> shouchongTip;
    eng::Ref<eng::Text> scTxt, descTxt, priceTxt;
};

class RechargeShopCtrl : public UIView {
    ZR_CLASS(RechargeShopCtrl, UIView, "RechargeShopCtrl")

public:
    static constexpr const char* Command = "RechargeShop";
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Activity/RechargeShop/RechargeShop";
    static constexpr const char* kTreasureCmd = "main.logic_rechargeshop.on_getTreasureSCInfo";
    static constexpr const char* kFuliCardCmd = "main.logic_rechargeshop.on_getFuliCardInfo";
    static constexpr const char* kCheckYongCardCmd = "main.logic_rechargeshop.on_checkYongCardState";
    static constexpr const char* kReceiveCardCmd = "main.logic_rechargeshop.on_receiveFuliCardAward";
    static constexpr const char* kGiftCmd = "main.logic_rechargeshop.on_getGiftInfo";
    static constexpr const char* kCheckGiftCmd = "main.logic_rechargeshop.on_checkGiftCount";
    static constexpr const char* kBuyGiftCmd = "main.logic_rechargeshop.on_purchaseGiftPack";
    static constexpr const char* kAtlas = "Recharge";
    static constexpr float kLockSeconds = 1.0f;
    static constexpr float kSlideDistance = 1000.0f, kSlideSeconds = 0.5f;
    // The welfare cards, sent to the server by name (a game-wide CardType names card kinds).
    enum class CardType : int32_t { MONTHCARD = 0, PERMANENTCARD = 1 };

    // ---- the template's children
    Hot<UIButton> treasureBtn, cardBtn, giftBtn;
    eng::Ref<eng::Image> treasureSelected, cardSelected, giftSelected;
    eng::Ref<eng::SceneObject> GO_treasures, GO_cards, GO_gifts;
    Hot<UIGrid> treasureGrid;
    Hot<CommonButton> yueBtn, yongBtn;
    eng::Ref<eng::SceneObject> yueAwardOne, yueAwardTwo, yongAwardOne, yongAwardTwo;
    eng::Ref<eng::SceneObject> yueLeftDays;
    eng::Ref<eng::SceneObject> go_cardMask;
    eng::Ref<eng::SceneObject> rp_fuliCard;
    eng::Ref<eng::SceneObject> panel_empty;
    Hot<UIGrid> go_giftItem;
    eng::Ref<eng::SceneObject> img_cd;
    Hot<UIButton> btn_day, btn_week, btn_month, btn_limit;
    eng::Ref<eng::SceneObject> rp_gift, rp_gift_day, rp_gift_week, rp_gift_month, rp_gift_limit;

    // ---- state
    std::string showPage;
    std::vector<TreasureData> treasures;
    std::vector<TreasureData> cards;
    ZRSqliteTable cardsInfo;
    FuliCardDate fuliCardData;
    std::string scStartDate;
    using Gifts = std::vector<std::shared_ptr<GiftData>>;
    Gifts gift_day, gift_week, gift_month, gift_limit;
    // The tab shown and its packs.
    std::string curShowType;
    Gifts curShowGift;
    int64_t refreshTime = 0;
    // The tint of the tabs not selected.
    eng::Color colorSelected{0xBC / 255.0f, 0xA4 / 255.0f, 0xA4 / 255.0f, 1.0f};
    // On the view: the template's controller, which runs the shop.
    Hot<RechargeShopCtrl> shop;

    void Init(const std::string& page);
    void GetShopInfo();
    void GetFuliCardData();
    void ShowPage();
    void ShowTreasureInfo();
    void ShowCardInfo();
    void InitCards();
    void PurchaseTreasure(const std::string& id, const std::string& name, const std::string& costMoney,
                          bool needCheck);
    void CheckYongCard(const std::string& id, const std::string& name, const std::string& costMoney);
    void ReceiveCardAward(CardType type);
    void LockButton(UIButton& button);
    // The gift page's steps.
    void GetGiftInfo();
    void InitGift();
    void ShowGiftInfo();
    void ShowGiftInfoByType(const std::string& type);
    void ShowRedDot();
    // The end of the tab's period: the next period's first day from the
    // device's calendar, at 00:00 in the server's zone, as Unix seconds.
    static int64_t ConvertToEndtime(const std::string& type);
    void PurchaseTreasure(std::shared_ptr<GiftData> gift, Hot<RechargeShopGiftItem> item);
    void UpdateGiftCount(std::shared_ptr<GiftData> gift, Hot<RechargeShopGiftItem> item, bool isBuy);
    void PurchaseGiftPack(std::shared_ptr<GiftData> gift, Hot<RechargeShopGiftItem> item, const std::string& title);
    Gifts* GiftsOf(const std::string& type);
    // Whether the item stands in the pack list showing this pack.
    bool ShowsPack(const Hot<RechargeShopGiftItem>& item, const std::shared_ptr<GiftData>& gift) const;
    eng::RoutineHandle pageCountDown() const { return _updateTime; }

    // The order flow with this shop as the routine's host; its delivery loads the shop again.
    void CreateOrder(const std::string& id, const std::string& name, const std::string& costMoney, bool needCheck,
                     std::shared_ptr<GiftData> gift = nullptr, Hot<RechargeShopGiftItem> giftItem = nullptr);
    static bool CheckNeedWait();
    // The view's "showPage" parameter: the text under that key of a map, else "".
    static std::string PageOf(const eng::rt::Any& param);

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;

private:
    std::weak_ptr<RechargeShopCtrl> Self();
    // One step of the loading chain: its answer goes on to `next`.
    void LoadStep(const char* cmd, const eng::Json& args, void (RechargeShopCtrl::*next)(const eng::Json&));
    // The maps of an answer's "rst" list meant for this build.
    static std::vector<const eng::Json*> BuildRecords(const eng::Json& data, const char* cmd);
    void OnTreasureInfo(const eng::Json& data);
    void OnFuliCardInfo(const eng::Json& data);
    void RenderTreasure(int index, RechargeShopItem& item);
    // One welfare card's button and award holders from its t_activity_card row.
    void InitCard(const ZRSqliteRow& row, CardType type);
    void ShowOnly(const eng::Ref<eng::SceneObject>& root, const eng::Ref<eng::Image>& marker);
    // Puts the object `offset` away from its resting place and tweens it back.
    void SlideIn(const eng::Ref<eng::SceneObject>& go, eng::Vec3 offset);
    eng::Routine Unlock(Hot<UIButton> button);
    void OnGiftInfo(const eng::Json& data);
    void RenderGift(int index, RechargeShopGiftItem& item);
    eng::Routine UpdateTime();

    eng::RoutineHandle _updateTime;

    std::vector<std::pair<eng::Ref<eng::SceneObject>, eng::Vec3>> _restingPlaces;
};
