/*
 * Fills two sign-in panels from server replies and sends the claim for the current day. Each panel
 * binds a card renderer to its grid, requests its records, stores the reply and then sets the
 * grid's count, so the rendering works from the stored records and a zero-based curDay. In the
 * seven-day panel a tap on a card only selects it, and a separate button claims; in the month
 * panel the current card itself claims. Callbacks hold weak handles and do nothing once their
 * panel is gone. Cards change to the received look only after the server has answered a claim.
 */
#include "services/activity/SignInPanels.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/math.h"
#include "framework/CompositeFormat.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/lists/UIGrid.h"

namespace {

// Replaces whatever the holder showed before, so rendering a card again does not pile up awards.
// With firstOnly the loop stops after one award, as the cards need; a text that yields no awards
// leaves the holder empty.
void SignInShowAwards(const eng::Ref<eng::SceneObject>& holder, const std::string& text, bool firstOnly,
                      bool canClick) {
    if (!holder) return;
    LogicUtils::ClearAllOldContents(holder->transform(), true);
    for (const auto& award : ActivityLobbyPanel::AwardsOf(text)) {
        AwardResItemCtrl::Show(&holder->transform(), award, true, nullptr, true, canClick, true, nullptr);
        if (firstOnly) break;
    }
}

void SignInSetActive(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// Takes a weak handle, so a button that is already gone is skipped.
void SignInButtonShown(const Hot<UIButton>& h, bool shown) {
    if (auto button = h.lock(); button && button->gameObject) button->gameObject->set_active(shown);
}

}  // namespace

// ---------------------------------------------------------------- seven days: records and cards

SevenDayData SevenDayData::Parse(const eng::Json& map) {
    SevenDayData d;
    d.id = ActivityLobbyPanel::IntOf(map, "id");
    d.title = ActivityLobbyPanel::TextOf(map, "title");
    d.award = ActivityLobbyPanel::TextOf(map, "award");
    d.received = ActivityLobbyPanel::FlagOf(map, "received");
    return d;
}

void SevenDaysSignItem::RegisterMembers(eng::rt::ClassBuilder<SevenDaysSignItem>& c) {
    c.field("bgImg", &SevenDaysSignItem::bgImg);
    c.field("titleTxt", &SevenDaysSignItem::titleTxt);
    c.field("go_award", &SevenDaysSignItem::go_award);
    c.field("go_mask", &SevenDaysSignItem::go_mask);
}

// Picks the picture set by parity: indexes 0, 2, 4 use bg01 and 1, 3, 5 use bg02. It loads the
// set's normal picture but leaves state as it was. ChangeItemState reads the chosen set, so this
// has to run first.
void SevenDaysSignItem::SetBGImg(int index) {
    bg = index % 2 == 1 ? bg02 : bg01;
    if (bgImg) ZRResourcesHelper::LoadSpriteToImage(bgImg.get(), kAtlas, bg[0]);
}

// The enum value indexes both the picture set and the name table, so the order of ItemState, bg01,
// bg02 and kNames must stay the same. Card 3 when selected uses bg02[1], which is huodong_22.
void SevenDaysSignItem::ChangeItemState(ItemState s) {
    static const char* const kNames[] = {"normal", "selected", "transition"};
    state = s;
    const int i = static_cast<int>(s);
    if (bgImg) ZRResourcesHelper::LoadSpriteToImage(bgImg.get(), kAtlas, bg[i]);
    animState = kNames[i];
}

// Both angles are absolute, not added to the current pose, so repeated calls do not build up and
// Turn(0, 0) restores the upright card.
void SevenDaysSignItem::Turn(float bgDegrees, float titleDegrees) {
    if (bgImg) bgImg->owner().transform().set_local_rotation(eng::quat_from_euler({0, bgDegrees, 0}));
    if (titleTxt) titleTxt->owner().transform().set_local_rotation(eng::quat_from_euler({0, 0, titleDegrees}));
}

// ---------------------------------------------------------------- seven days: the panel

void SevenDaysSignCtrl::RegisterMembers(eng::rt::ClassBuilder<SevenDaysSignCtrl>& c) {
    c.field("titleImg", &SevenDaysSignCtrl::titleImg);
    c.field("go_item", &SevenDaysSignCtrl::go_item);
    c.field("go_award_all", &SevenDaysSignCtrl::go_award_all);
    c.field("signBtn", &SevenDaysSignCtrl::signBtn);
    c.field("receivedImg", &SevenDaysSignCtrl::receivedImg);
    c.field("descTxt", &SevenDaysSignCtrl::descTxt);
}

std::shared_ptr<SevenDaysSignCtrl> SevenDaysSignCtrl::Show(int32_t signID, eng::Transform* parent,
                                                           const std::string& startDate, const std::string& endDate) {
    auto panel = Place<SevenDaysSignCtrl>(parent, kPath);
    if (panel) panel->Init(signID, startDate, endDate);
    return panel;
}

// Cuts by fixed positions, which is why the shape is verified first: "2024-05-06 07:08:09" gives
// "05-06" from position 5 and "07:08" from position 11, joined as "05-06 07:08".
std::string SevenDaysSignCtrl::ConvertTime(const std::string& text) {
    if (!ZRUtilTime::TimeManVerify(text)) return "";
    return text.substr(5, 5) + " " + text.substr(11, 5);
}

// Binds the renderer before sending the request, because OnInfo sets the grid's count and the
// cards are filled through that listener.
void SevenDaysSignCtrl::Init(int32_t id, const std::string& start, const std::string& end) {
    if (titleImg) ZRResourcesHelper::LoadTextureToRawImage(titleImg.get(), kTitlePicture);
    signID = id;
    startDate = start;
    endDate = end;
    const auto weak = WeakAs<SevenDaysSignCtrl>();
    if (auto grid = go_item.lock())
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            auto* card = dynamic_cast<SevenDaysSignItem*>(item);
            if (self && !IsNone(self) && card) self->RenderCard(index, *card);
        });
    // startDate joins the arguments only when it is present and converts to a Unix time; otherwise
    // the request carries signID alone.
    eng::Json args = {{"signID", signID}};
    if (!startDate.empty())
        if (const std::optional<int64_t> unix = ServerUnix(startDate)) args["startDate"] = *unix;
    // A missing connection is logged without returning, since the date line below needs no server
    // and is still filled.
    if (RpcClient* rpc = RpcClient::inst())
        rpc->RpcWait(
            kInfoCmd, args,
            ZRCallBackobject([weak](const eng::Json& data) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->OnInfo(data);
            }),
            ZRCallBackString([](const std::string& error) { Toast(error); }));
    else eng::log::error(std::string(kInfoCmd) + ": no server connection");
    if (!startDate.empty() && !endDate.empty()) {
        const std::string from = ConvertTime(DeviceText(startDate, ZRUtilTime::kDefaultPattern));
        const std::string to = ConvertTime(DeviceText(endDate, ZRUtilTime::kDefaultPattern));
        // The text stays untouched unless both ends of the window could be converted, so a
        // half-filled range is not shown.
        if (descTxt && !from.empty() && !to.empty())
            descTxt->text = CompositeFormat::FillPlaceholders(LANG(kWindowText), {from, to});
    }
}

void SevenDaysSignCtrl::OnInfo(const eng::Json& data) {
    curDay = IntOf(data, "curDay");
    actData.clear();
    for (const eng::Json* m : MapsOf(data, "rst", kInfoCmd)) actData.push_back(SevenDayData::Parse(*m));
    // Must be cleared before the count is set: RenderCard enters the new cards into this map, and
    // clearing it afterwards would lose them.
    itemDic.clear();
    if (auto grid = go_item.lock()) grid->set_Count(static_cast<int>(actData.size()));
    // The range checks come before the indexing. With seven records curDay may be 0 to 6; a value
    // of 7 or a shorter list hides the button.
    const bool open = curDay >= 0 && curDay < kDays && curDay < static_cast<int>(actData.size()) &&
                      !actData[curDay].received;
    SignInButtonShown(signBtn, open);
}

// Fills one card and enters it in itemDic, through which ShowAwardListAndBtn later restyles the
// cards.
void SevenDaysSignCtrl::RenderCard(int index, SevenDaysSignItem& card) {
    if (index < 0 || index >= static_cast<int>(actData.size())) return;
    const SevenDayData& day = actData[index];
    itemDic[index] = Hot<SevenDaysSignItem>(std::static_pointer_cast<SevenDaysSignItem>(card.shared_from_this()));
    card.SetBGImg(index);
    if (card.titleTxt) card.titleTxt->text = day.title;
    SignInSetActive(card.go_mask, day.received);
    SignInShowAwards(card.go_award, day.award, true, true);
    // A card can be rendered more than once, so the old listener goes first; otherwise one tap
    // would select several times, perhaps with an outdated index.
    card.onClick().remove_all_listeners();
    const auto weak = WeakAs<SevenDaysSignCtrl>();
    card.onClick().add_listener([weak, index] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->ShowAwardListAndBtn(index);
    });
    // Selects the current day as soon as its card is in the map. Only cards already entered can be
    // restyled by this call.
    if (index == curDay) ShowAwardListAndBtn(index);
    // When card 0 is the current day and is rendered first, card 1 is not yet in the map during
    // that selection, so it takes its neighbour pose here, the same one ShowAwardListAndBtn would
    // give it.
    if (curDay == 0 && index == 1) {
        card.ChangeItemState(SevenDaysSignItem::ItemState::transition);
        card.Turn(-180, -10);
    }
}

void SevenDaysSignCtrl::StampAnimation(bool on) {
    if (!receivedImg) return;
    if (auto* anim = receivedImg->get_in_children<ZRUIAnimation>(true)) anim->set_enabled(on);
}

// Shows one day's full award list with either the claim button, the received stamp or neither,
// then restyles the cards around the selection. Days other than curDay can be looked at but not
// claimed.
void SevenDaysSignCtrl::ShowAwardListAndBtn(int index) {
    if (index < 0 || index >= static_cast<int>(actData.size())) return;
    const SevenDayData& day = actData[index];
    const bool claimable = index == curDay && !day.received && curDay < kDays;
    SignInButtonShown(signBtn, claimable);
    if (auto button = signBtn.lock(); button && claimable) {
        // Each selection of the claimable day binds the button anew; without the removal one tap
        // would send several claims.
        button->onClick().remove_all_listeners();
        const auto weak = WeakAs<SevenDaysSignCtrl>();
        button->onClick().add_listener([weak, index] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->RecivedSignAward(index);
        });
    }
    // The animation is switched off before the stamp can become active, so the stamp is not shown
    // with it enabled.
    StampAnimation(false);
    SignInSetActive(receivedImg, day.received);
    SignInShowAwards(go_award_all, day.award, false, true);
    // The count check keeps operator[] from adding an empty handle for a card that was not
    // rendered.
    auto selected = itemDic.count(index) ? itemDic[index].lock() : nullptr;
    if (selected) {
        selected->ChangeItemState(SevenDaysSignItem::ItemState::selected);
        if (selected->bgImg) selected->bgImg->owner().transform().set_local_rotation(eng::quat_from_euler({0, 0, 0}));
    }
    // Runs after the reset above, so that a selected card 0 keeps its turned background (-180) and
    // tilted title (10). The loop below skips the selected card and leaves this pose alone.
    if (auto first = itemDic.count(0) ? itemDic[0].lock() : nullptr) first->Turn(index == 0 ? -180 : 0, index == 0 ? 10 : -10);
    for (auto& [k, handle] : itemDic) {
        if (k == index) continue;
        auto card = handle.lock();
        if (!card) continue;
        // The card before the selected one gets the transition look: selecting 3 turns card 2 to
        // (0, 10) and the rest go back to normal. Card 0 has no card before it, so card 1 takes
        // the role with the pose (-180, -10).
        if (index >= 1 && k == index - 1) {
            card->ChangeItemState(SevenDaysSignItem::ItemState::transition);
            card->Turn(0, 10);
        } else if (index == 0 && k == 1) {
            card->ChangeItemState(SevenDaysSignItem::ItemState::transition);
            card->Turn(-180, -10);
        } else {
            card->ChangeItemState(SevenDaysSignItem::ItemState::normal);
            card->Turn(0, 0);
        }
    }
}

// Sends the record's id, not its index. The index is kept for the reply, to find the record and
// the card.
void SevenDaysSignCtrl::RecivedSignAward(int index) {
    if (index < 0 || index >= static_cast<int>(actData.size())) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kReceiveCmd) + ": no server connection");
    const auto weak = WeakAs<SevenDaysSignCtrl>();
    rpc->RpcWait(
        kReceiveCmd, {{"id", actData[index].id}},
        ZRCallBackobject([weak, index](const eng::Json& reply) {
            auto self = weak.lock();
            // The list may have been replaced while the request was under way, so the index is
            // checked again.
            if (!self || IsNone(self) || index >= static_cast<int>(self->actData.size())) return;
            // Marks the local record too, so selecting this day again shows the stamp instead of
            // the button without another request.
            self->actData[index].received = true;
            SignInButtonShown(self->signBtn, false);
            SignInSetActive(self->receivedImg, true);
            self->StampAnimation(false);
            if (auto card = self->itemDic.count(index) ? self->itemDic[index].lock() : nullptr)
                SignInSetActive(card->go_mask, true);
            self->hideDotAction.Call(false);
            ShowGained(reply);
        }),
        ZRCallBackString([](const std::string& error) { Toast(error); }));
}

// ---------------------------------------------------------------- month: records and cards

MonthData MonthData::Parse(const eng::Json& map) {
    // Filled by position, so the order here must follow the order of the fields in MonthData.
    return {ActivityLobbyPanel::IntOf(map, "id"), ActivityLobbyPanel::TextOf(map, "award")};
}

void ActivityMonthSignItem::RegisterMembers(eng::rt::ClassBuilder<ActivityMonthSignItem>& c) {
    c.field("titleTxt", &ActivityMonthSignItem::titleTxt);
    c.field("go_selected", &ActivityMonthSignItem::go_selected);
    c.field("selectedTxt", &ActivityMonthSignItem::selectedTxt);
    c.field("go_award", &ActivityMonthSignItem::go_award);
    c.field("go_mask", &ActivityMonthSignItem::go_mask);
}

// The one look of the three that leaves the card enabled. It copies the title, so titleTxt must be
// set beforehand, as RenderCard does.
void ActivityMonthSignItem::OnItemSelected() {
    set_enable(true);
    SignInSetActive(go_selected, true);
    SignInSetActive(go_mask, false);
    if (selectedTxt && titleTxt) selectedTxt->text = titleTxt->text;
}

void ActivityMonthSignItem::OnReceived() {
    set_enable(false);
    SignInSetActive(go_selected, false);
    SignInSetActive(go_mask, true);
}

// Disabled like a received card but without the mask, which is how a coming day differs from a
// past one.
void ActivityMonthSignItem::OnNotSign() {
    set_enable(false);
    SignInSetActive(go_selected, false);
    SignInSetActive(go_mask, false);
}

// ---------------------------------------------------------------- month: the panel

void ActivityMonthSignCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityMonthSignCtrl>& c) {
    c.field("monthImg", &ActivityMonthSignCtrl::monthImg);
    c.field("go_item", &ActivityMonthSignCtrl::go_item);
    c.field("scorllView", &ActivityMonthSignCtrl::scorllView);
}

std::shared_ptr<ActivityMonthSignCtrl> ActivityMonthSignCtrl::Show(int32_t sessionID, eng::Transform* parent) {
    auto panel = Place<ActivityMonthSignCtrl>(parent, kPath);
    if (panel) panel->Init(sessionID);
    return panel;
}

// The month goes in without a leading zero: 5 gives "RechargeActivity/huodong_yq_5y.png".
std::string ActivityMonthSignCtrl::MonthPicture(int32_t month) {
    return "RechargeActivity/huodong_yq_" + std::to_string(month) + "y.png";
}

// As in the seven-day panel, the renderer is bound before the request whose reply sets the count.
// Here nothing remains to be done without a connection, so the method returns early.
void ActivityMonthSignCtrl::Init(int32_t id) {
    sessionID = id;
    const auto weak = WeakAs<ActivityMonthSignCtrl>();
    if (auto grid = go_item.lock())
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            auto* card = dynamic_cast<ActivityMonthSignItem*>(item);
            if (self && !IsNone(self) && card) self->RenderCard(index, *card);
        });
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kInfoCmd) + ": no server connection");
    rpc->RpcWait(
        kInfoCmd, {{"sessionID", sessionID}},
        ZRCallBackobject([weak](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnInfo(data);
        }),
        ZRCallBackString([](const std::string& error) { Toast(error); }));
}

void ActivityMonthSignCtrl::OnInfo(const eng::Json& data) {
    // The day and the signed flag are stored before the count is set, because RenderCard chooses
    // each card's look from them.
    curDay = IntOf(data, "curDay");
    curMonth = IntOf(data, "curMonth");
    signed_ = FlagOf(data, "signed");
    actData.clear();
    for (const eng::Json* m : MapsOf(data, "rst", kInfoCmd)) actData.push_back(MonthData::Parse(*m));
    if (monthImg) ZRResourcesHelper::LoadTextureToRawImage(monthImg.get(), MonthPicture(curMonth));
    if (auto grid = go_item.lock()) grid->set_Count(static_cast<int>(actData.size()));
    SlideIn(scorllView, {0, -kSlideDistance, 0}, kSlideSeconds);
}

// Derives the look from the position alone, as MonthData has no flag per day. With curDay 4 and
// today unsigned, cards 0 to 3 look received, card 4 (titled with day 5) can be claimed and later
// ones are plain; once signed, card 4 looks received as well.
void ActivityMonthSignCtrl::RenderCard(int index, ActivityMonthSignItem& card) {
    if (index < 0 || index >= static_cast<int>(actData.size())) return;
    if (card.titleTxt) card.titleTxt->text = CompositeFormat::FillPlaceholders(LANG(kDayText), {std::to_string(index + 1)});
    // Removed before the branches, so a card that is rendered again and is no longer claimable
    // does not keep its claim listener.
    card.onClick().remove_all_listeners();
    if (index == curDay && !signed_) {
        card.OnItemSelected();
        const auto weak = WeakAs<ActivityMonthSignCtrl>();
        card.onClick().add_listener([weak, index] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->RecivedSignAward(index);
        });
    } else if (index > curDay) {
        card.OnNotSign();
    } else {
        card.OnReceived();
    }
    // Only the current day's award is created with canClick false, whether or not it has been
    // signed.
    SignInShowAwards(card.go_award, actData[index].award, true, index != curDay);
}

// The request has no arguments, so the server settles which day is signed; the index only serves
// to find the card afterwards.
void ActivityMonthSignCtrl::RecivedSignAward(int index) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kReceiveCmd) + ": no server connection");
    const auto weak = WeakAs<ActivityMonthSignCtrl>();
    rpc->RpcWait(
        kReceiveCmd, eng::Json::object(),
        ZRCallBackobject([weak, index](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            auto grid = self->go_item.lock();
            // The grid may be gone or have no such card; then only the restyling is skipped, and
            // the gained awards and the dot are still handled.
            if (auto* card = grid ? dynamic_cast<ActivityMonthSignItem*>(grid->GetItemByIndex(index)) : nullptr)
                card->OnReceived();
            ShowGained(reply);
            self->hideDotAction.Call(false);
        }),
        ZRCallBackString([](const std::string& error) { Toast(error); }));
}
