/*
 * Turns a draw's text records into boxes and runs them through birth, turning and closing.
 * ShowItems parses the records and starts BoxRoutine, which fills one box per item and then awaits
 * BirthRoutine. The boxes' callbacks count up in OnBoxBorn and OnTurnOneCardFinished, and the last
 * one of each phase starts the next step. ShowOneCard joins the same path at BirthRoutine. Clicks
 * are refused until both phases are over, and `_closing` lets just one way of closing run.
 * Callbacks hold the dialog weakly, as it can be gone before they fire.
 */
#include "modes/collection/carddraw/DivinationAwardDisplayDialogCtrl.h"

#include <exception>
#include <utility>

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "framework/CompositeFormat.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "modes/ModeViews.h"
#include "modes/collection/carddraw/DivinationCardBoxCtrl.h"
#include "modes/collection/carddraw/DivinationCardPackData.h"
#include "modes/collection/carddraw/DivinationTurtleBtnCtrl.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResCostItem.h"

namespace {

void DivinationDisplayShow(const eng::Ref<eng::SceneObject>& go, bool active) {
    if (go) go->set_active(active);
}

// The separator keeps pairs apart that would otherwise run together: type 1 with id 12 gives
// "1_12", type 11 with id 2 gives "11_2".
std::string DivinationDisplayCostKey(const AwardData& award) {
    return std::to_string(static_cast<int>(award.ResType)) + "_" + std::to_string(award.ResId);
}

}  // namespace

// The strings are the names the template binds by, so renaming a C++ member must leave its string
// as it is.
void DivinationAwardDisplayDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<DivinationAwardDisplayDialogCtrl>& c) {
    c.field("awardAnchor", &DivinationAwardDisplayDialogCtrl::awardAnchor);
    c.field("ClickMask", &DivinationAwardDisplayDialogCtrl::ClickMask);
    c.field("goAgainInfo", &DivinationAwardDisplayDialogCtrl::goAgainInfo);
    c.field("goAgainResInfo", &DivinationAwardDisplayDialogCtrl::goAgainResInfo);
    c.field("debrisTips", &DivinationAwardDisplayDialogCtrl::debrisTips);
    c.field("ImageCost", &DivinationAwardDisplayDialogCtrl::ImageCost);
    c.field("DanChou", &DivinationAwardDisplayDialogCtrl::DanChou);
    c.field("GetAllResBackPoint", &DivinationAwardDisplayDialogCtrl::GetAllResBackPoint);
    c.method("OnClickAgain", &DivinationAwardDisplayDialogCtrl::OnClickAgain);
    c.method("OnClickGetCardAndDebris", &DivinationAwardDisplayDialogCtrl::OnClickGetCardAndDebris);
    c.method("OnClickClose", &DivinationAwardDisplayDialogCtrl::OnClickClose);
    c.method("OneAfterFanKaAnimWasOver", &DivinationAwardDisplayDialogCtrl::OneAfterFanKaAnimWasOver);
    c.method("TenAfterFanKaAnimWasOver", &DivinationAwardDisplayDialogCtrl::TenAfterFanKaAnimWasOver);
}

// Init runs before the dialog is handed out, so the caller can go straight on to ShowItems or
// ShowOneCard. The result is null when the child could not be added.
std::shared_ptr<DivinationAwardDisplayDialogCtrl> DivinationAwardDisplayDialogCtrl::Show(
    eng::Transform* ts, std::shared_ptr<DivinationView> divinationView,
    std::shared_ptr<DivinationCardPackData> cardPackData, bool isOnce) {
    auto display = LogicUtils::AddHotChild<DivinationAwardDisplayDialogCtrl>(ts, PATH);
    if (!display) return nullptr;
    display->Init(std::move(divinationView), isOnce, std::move(cardPackData));
    return display;
}

// The null view later hides the again area, the null pack makes ShowCostInfo return early, and
// `true` selects the single-draw form.
std::shared_ptr<DivinationAwardDisplayDialogCtrl> DivinationAwardDisplayDialogCtrl::ShowCommon(eng::Transform* ts) {
    return Show(ts, nullptr, nullptr, true);
}

// Needs a shared_ptr to own the dialog already, so it cannot be used from a constructor.
std::shared_ptr<DivinationAwardDisplayDialogCtrl> DivinationAwardDisplayDialogCtrl::Self() {
    return std::static_pointer_cast<DivinationAwardDisplayDialogCtrl>(shared_from_this());
}

void DivinationAwardDisplayDialogCtrl::Init(std::shared_ptr<DivinationView> view, bool isOnce_,
                                            std::shared_ptr<DivinationCardPackData> cardPackData) {
    if (ClickMask) {
        std::weak_ptr<DivinationAwardDisplayDialogCtrl> weak = Self();
        // A strong capture would let the button's listener keep its own dialog alive.
        ClickMask->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickClose();
        });
    }
    posGo.clear();
    for (int i = 0; i < kAnchorCount; ++i) {
        eng::Transform* anchor = transform->find("content/awardAnchor/" + std::to_string(i));
        // A missing anchor still takes a slot, so that posGo[i] stays the child named i. Skipping
        // it would shift the later boxes by one place.
        posGo.emplace_back(anchor ? &anchor->owner() : nullptr);
    }
    divinationView = view;
    isOnce = isOnce_;
    curCardPackData = std::move(cardPackData);
    _lstChouKaCardBoxCtrl.clear();
}

// Parses each record as "kind,id,amount,state", where any kind but "card" is taken for debris.
// "card,1001,1,0" becomes card 1001 already owned, and "debris,2001,5" becomes 5 of debris 2001.
// Then it rebuilds the cost faces of the again area. Init must have run, as the boxes need its
// anchors.
void DivinationAwardDisplayDialogCtrl::ShowItems(const std::vector<std::string>& records, const DebrisMap& dicDebris,
                                                 const AwardList& costDataList) {
    copyRecords = records;
    std::vector<Item> items;
    for (const auto& record : records) {
        const auto fields = HotHelper::Split(record, ',');
        if (fields.size() < 2) {
            eng::log::error("drawn-card display: award record \"" + record + "\" has no id; it is not shown");
            continue;
        }
        Item item;
        item.isCard = fields[0] == "card";
        item.id = fields[1];
        try {
            // A number that does not read leaves the default, amount 0 or a new card, and the item
            // is still shown. Only a record without an id is dropped.
            if (!item.isCard && fields.size() > 2) item.amount = std::stoll(fields[2]);
            // A card record without its own state counts as a new card.
            if (item.isCard && fields.size() > 3 && std::stoi(fields[3]) == 0)
                item.ownState = CardOwnedState::CARD_OWN_STATE_YES;
        } catch (const std::exception&) {
            eng::log::error("drawn-card display: award record \"" + record + "\" holds no number where one belongs");
        }
        items.push_back(std::move(item));
    }
    StartCoroutine(BoxRoutine(std::move(items), dicDebris));

    _costItemDic.clear();
    if (goAgainResInfo) LogicUtils::ClearAllOldContents(goAgainResInfo->transform(), true);
    for (const auto& cost : costDataList) {
        if (!cost || !goAgainResInfo) continue;
        // Faces are filed by type and id so that the preview's answer can find them. Two costs
        // with the same key both get a face, but only the later one is refreshed.
        if (auto item = ResCostItem::Show(&goAgainResInfo->transform(), *cost, false, true, true, true))
            _costItemDic[DivinationDisplayCostKey(*cost)] = item;
    }
    if (costDataList.empty()) return;
    std::weak_ptr<DivinationAwardDisplayDialogCtrl> weak = Self();
    // The answer may come after the dialog has closed or the faces were rebuilt, hence the weak
    // pointer and the fresh lookup by key.
    UtilResManager::PreviewAwardResource(costDataList, [weak](const AwardList& awards) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        for (const auto& award : awards) {
            if (!award) continue;
            auto it = self->_costItemDic.find(DivinationDisplayCostKey(*award));
            if (it != self->_costItemDic.end() && it->second && !IsNone(it->second)) it->second->RefreshImg(*award);
        }
    });
}

// Takes the items and the map by value because the coroutine can outlive the references ShowItems
// was given. A box that cannot be created is left out of the list, so the counters do not wait for
// it.
eng::Routine DivinationAwardDisplayDialogCtrl::BoxRoutine(std::vector<Item> items, DebrisMap dicDebris) {
    initedCardBoxCount = 0;
    const size_t n = items.size();
    auto self = Self();
    for (size_t i = 0; i < n; ++i) {
        eng::Transform* parent = nullptr;
        // The item count picks the place: a lone item goes to DanChou, otherwise item i goes to
        // anchor i, and items past the last anchor are logged and skipped.
        if (n == 1) parent = DanChou ? &DanChou->transform() : nullptr;
        else if (i < posGo.size() && posGo[i]) parent = &posGo[i]->transform();
        if (!parent) {
            eng::log::error("drawn-card display: no anchor for box " + std::to_string(i));
            continue;
        }
        auto box = DivinationCardBoxCtrl::CreateCardBox(parent, self, static_cast<int>(i));
        if (!box) continue;
        // Listed before it is filled, so a box whose content fails below still takes part in birth
        // and turning.
        _lstChouKaCardBoxCtrl.push_back(box);
        const Item& item = items[i];
        if (item.isCard) {
            // One card the player already owns is enough to bring up the debris tips after the
            // turn.
            if (item.ownState == CardOwnedState::CARD_OWN_STATE_YES) needShowDebrisTips = true;
            int cardId = 0;
            try {
                // std::stoi reads leading digits, so "12x" gives 12. An id without any leaves
                // cardId at 0 and the box is still filled.
                cardId = std::stoi(item.id);
            } catch (const std::exception&) {
                eng::log::error("drawn-card display: card id \"" + item.id + "\" is no number");
            }
            box->ShowOneCard(std::make_shared<CardHeroModel>(cardId, "", false), item.ownState, isOnce);
            continue;
        }
        auto it = dicDebris.find(item.id);
        if (it == dicDebris.end() || !it->second) {
            // The box stays empty; it is still born and turned, so the display can close.
            eng::log::error("drawn-card display: debris " + item.id + " is not among the draw's gains");
            continue;
        }
        // The map is a copy but its records are shared, so this changes the caller's ResourceData,
        // and a second item with the same id works on the same object.
        it->second->addNum(item.amount);
        try {
            // The box gets its own CardDebrisData built from the record after the amount was
            // added.
            box->ShowOneDebris(CardDebrisData(*it->second), isOnce);
        } catch (const std::exception& e) {
            eng::log::error("drawn-card display: debris " + item.id + " cannot be shown: " + e.what());
        }
    }
    // Births start only once the list is complete. Its size is the target of both counters, and a
    // list still growing could let the first birth pass for the last.
    co_await BirthRoutine();
}

// Brings the boxes up one after another, 0.04 s apart, so ten boxes need at least 0.4 s before the
// last birth begins.
eng::Routine DivinationAwardDisplayDialogCtrl::BirthRoutine() {
    if (_lstChouKaCardBoxCtrl.empty()) {
        // With no boxes no callback would ever come, so the step is taken by hand and the display
        // can still be closed.
        OnBoxBorn();
        co_return;
    }
    std::weak_ptr<DivinationAwardDisplayDialogCtrl> weak = Self();
    // Iterates over a copy, since the member list can be replaced by ShowOneCard while this
    // routine waits.
    const auto boxes = _lstChouKaCardBoxCtrl;
    for (const auto& box : boxes) {
        if (!box || IsNone(box)) continue;
        box->gameObject->set_active(true);
        co_await eng::wait_seconds(CardBoxBirthTime);
        box->PlayBirth([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnBoxBorn();
        });
    }
}

// Runs once per born box and acts on the last: with 10 boxes, calls 1 to 9 return and the tenth
// goes on. With an empty list 0 is not below 0, so the single direct call goes through.
void DivinationAwardDisplayDialogCtrl::OnBoxBorn() {
    if (!_lstChouKaCardBoxCtrl.empty()) ++initedCardBoxCount;
    if (initedCardBoxCount < static_cast<int>(_lstChouKaCardBoxCtrl.size())) return;
    allBoxInitOver = true;
    // The mask is off while the cards turn. OnTurnOneCardFinished puts it back.
    if (ClickMask) ClickMask->owner().set_active(false);
    ReadyToTurnOver();
}

// Starts all turns together. The counter is reset and `_isTurning` set before any TurnCard call,
// so a callback that fires at once already finds the right state.
void DivinationAwardDisplayDialogCtrl::ReadyToTurnOver() {
    turnedCardNum = 0;
    if (auto banner = HeadBannerCtrl::inst(); banner && !IsNone(banner))
        banner->UpdateHeadBannerData({{5, 1}, {5, 2}, {5, 3}, {5, 5}});
    _isTurning = true;
    // Same shortcut as for births: without boxes the end of the turn is reported directly, or
    // `_isTurning` would stay set and block the clicks.
    if (_lstChouKaCardBoxCtrl.empty()) {
        OnTurnOneCardFinished();
        return;
    }
    std::weak_ptr<DivinationAwardDisplayDialogCtrl> weak = Self();
    const auto boxes = _lstChouKaCardBoxCtrl;
    for (const auto& box : boxes)
        if (box && !IsNone(box))
            box->TurnCard([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->OnTurnOneCardFinished();
            });
}

// Counts like OnBoxBorn. The last turned box opens the dialog to clicks and brings up the tips,
// the mask and the again area.
void DivinationAwardDisplayDialogCtrl::OnTurnOneCardFinished() {
    if (!_lstChouKaCardBoxCtrl.empty()) ++turnedCardNum;
    if (turnedCardNum < static_cast<int>(_lstChouKaCardBoxCtrl.size())) return;
    _isTurning = false;
    DivinationDisplayShow(debrisTips, needShowDebrisTips);
    if (ClickMask) ClickMask->owner().set_active(true);
    // The plain form has no draw to repeat.
    DivinationDisplayShow(goAgainInfo, !divinationView.expired());
    ShowCostInfo(curCardPackData);
}

// Shows the price of repeating the same kind of draw, so `isOnce` chooses between the single and
// the ten-draw cost.
void DivinationAwardDisplayDialogCtrl::ShowCostInfo(const std::shared_ptr<DivinationCardPackData>& pack) {
    if (!pack || !ImageCost) return;
    DivinationTurtleBtnCtrl::ShowCostOf(IsDanChou() ? pack->OnceCostAwardList() : pack->TenTimeCostAwardList(),
                                        &ImageCost->transform());
}

// The box goes under awardAnchor, not DanChou, and the list is replaced rather than extended, so
// both counters wait for exactly one box.
void DivinationAwardDisplayDialogCtrl::ShowOneCard(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState,
                                                   bool isDanchou) {
    if (!awardAnchor) return;
    auto box = DivinationCardBoxCtrl::CreateCardBox(&awardAnchor->transform(), Self(), 0);
    if (!box) return;
    _lstChouKaCardBoxCtrl = {box};
    box->ShowOneCard(std::move(card), ownState, isDanchou);
    // Shown, born and turned as a draw's box is, so the mask closes it after the turn.
    StartCoroutine(BirthRoutine());
}

// Asks the server for the drag-card count and logs it against the DragCardMax config value, such
// as "12/60". The callbacks capture nothing of the dialog, so a reply after closing does no harm
// to it.
void DivinationAwardDisplayDialogCtrl::SendBaseLine() {
    RpcClient::inst()->RpcWait(
        kBaseLineCmd, eng::Json::object(),
        [](const eng::Json& reply) {
            const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_config", "key", "DragCardMax");
            const std::string* max = row ? row->Find("value") : nullptr;
            // A string reply is taken as it is, because dump() would put quotes around it. A
            // number goes through dump(), which gives its digits.
            std::string count;
            if (reply.contains("dragCardCount"))
                count = reply["dragCardCount"].is_string() ? reply["dragCardCount"].get<std::string>()
                                                           : reply["dragCardCount"].dump();
            eng::log::error("未出橙卡统计:" + CompositeFormat::Format("{0}/{1}", {count, max ? *max : ""}));
        },
        [](const std::string& error) { eng::log::error(std::string(kBaseLineCmd) + ": " + error); });
}

// The request goes out before the click check, so a refused click sends it too. The repeat itself
// is left to the view, in the same size as this draw.
void DivinationAwardDisplayDialogCtrl::OnClickAgain() {
    SendBaseLine();
    if (!CheckCanClick()) return;
    auto view = divinationView.lock();
    if (!view || IsNone(view)) return;
    if (isOnce) view->OnClickOenTime();
    else view->OnClickTenTime();
}

void DivinationAwardDisplayDialogCtrl::OnClickGetCardAndDebris() {
    SendBaseLine();
    if (!CheckCanClick() || _closing) return;
    // Set before the routine starts: CheckCanClick stays true during the animation, so this flag
    // alone stops a second take-all or a tap on the mask.
    _closing = true;
    StartCoroutine(GetAllRoutine());
}

// Sends the anchors to the collecting point one by one, then closes. Each takes 0.2 s, a missing
// one included, so the ten-anchor form closes after about 2 s.
eng::Routine DivinationAwardDisplayDialogCtrl::GetAllRoutine() {
    const eng::Vec3 target = GetAllResBackPoint ? GetAllResBackPoint->transform().position() : eng::Vec3{};
    std::vector<eng::Ref<eng::SceneObject>> anchors;
    if (isOnce) anchors.push_back(DanChou);
    else anchors = posGo;
    for (const auto& anchor : anchors) {
        if (anchor) {
            eng::tween::move(anchor->transform(), target, GetAllSingleAniTime);
            // Boxes are matched by parent, not by index: BoxRoutine may have skipped an item, so
            // box 3 need not sit under anchor 3.
            for (const auto& box : _lstChouKaCardBoxCtrl)
                if (box && !IsNone(box) && box->canvasGroup && box->transform->parent() == &anchor->transform())
                    eng::tween::fade(*box->canvasGroup, 0, GetAllSingleAniTime);
        }
        co_await eng::wait_seconds(GetCardAndDebrisTime);
    }
    CloseDisplay();
}

void DivinationAwardDisplayDialogCtrl::CloseDisplay() {
    HideDialog();
    // A static of the view, so the value is set even when the view is gone or was never given, as
    // in the plain form.
    DivinationView::drawCards = 2;
}

// Closes at once, without the collecting animation. It shares `_closing` with take-all, so
// whichever is accepted first wins.
void DivinationAwardDisplayDialogCtrl::OnClickClose() {
    if (!CheckCanClick() || _closing) return;
    _closing = true;
    CloseDisplay();
}

// Destroys the object immediately instead of going through HideDialog, and leaves
// DivinationView::drawCards as it was.
void DivinationAwardDisplayDialogCtrl::DestroySelf() {
    if (gameObject) DestroyImmediate(*gameObject);
}

// The position is set before the tips are activated, so they do not appear at their template place
// first.
void DivinationAwardDisplayDialogCtrl::OneAfterFanKaAnimWasOver() {
    if (!debrisTips) return;
    debrisTips->transform().set_local_position(kDebrisTipsPos);
    debrisTips->set_active(true);
}

// Showing the mask does not open the dialog to clicks by itself: OnClickClose still asks
// CheckCanClick.
void DivinationAwardDisplayDialogCtrl::TenAfterFanKaAnimWasOver() {
    if (ClickMask) ClickMask->owner().set_active(true);
}
