/*
 * Runs the first-recharge dialog, which shows the gifts of up to three days and lets the player
 * take them. Init plays the opening, wires the tabs and asks for the info; OnInfo fills giftList
 * and curDay and opens a day. ShowDay draws that day and stores it in curId, which ReceiveAward
 * and OnReceived then use to tell which gift is meant. curDay counts from 1, with 0 leading to the
 * shop, while curId and giftList count from 0. Callbacks that touch the dialog hold it weakly and
 * check it first, since it may be gone by then.
 */
#include "services/activity/ActivityFirstRechargeCtrl.h"

#include <algorithm>

#include "cards/CardEnums.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResUtils.h"
#include "services/activity/ActivityPanel.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/core/UIRoot.h"

namespace {

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would not end.
std::string FirstRechargeReplaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void FirstRechargeClear(const eng::Ref<eng::SceneObject>& holder) {
    if (holder) LogicUtils::ClearAllOldContents(holder->transform(), true);
}

}  // namespace

FirstRechargeAward FirstRechargeAward::Parse(const eng::Json& map) {
    using P = ActivityLobbyPanel;
    // The values are matched by position, so their order must follow the fields of
    // FirstRechargeAward.
    return {P::TextOf(map, "dayIndex"), P::TextOf(map, "mainAward"), P::TextOf(map, "otherAward"),
            P::FlagOf(map, "hasGet")};
}

void ActivityFirstRechargeCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityFirstRechargeCtrl>& c) {
    using D = ActivityFirstRechargeCtrl;
    c.field("contents", &D::contents);
    c.field("titleImg", &D::titleImg);
    c.field("btnClose", &D::btnClose);
    c.field("previewHero", &D::previewHero);
    c.field("btnGoPage", &D::btnGoPage);
    c.field("otherAwards", &D::otherAwards);
    c.field("mainAward_item", &D::mainAward_item);
    c.field("mainAward_card", &D::mainAward_card);
    c.field("RawImgCardFace", &D::RawImgCardFace);
    c.field("HeroName", &D::HeroName);
    c.field("toggle_firstday", &D::toggle_firstday);
    c.field("toggle_secondday", &D::toggle_secondday);
    c.field("toggle_thirdday", &D::toggle_thirdday);
    c.field("toggle_one", &D::toggle_one);
    c.field("toggle_two", &D::toggle_two);
    c.field("toggle_three", &D::toggle_three);
    c.field("character", &D::character);
    c.field("NPCImg", &D::NPCImg);
    c.field("NPCname", &D::NPCname);
    c.field("grayTxt", &D::grayTxt);
}

// Needs the dialog to be owned by a shared_ptr already, so it cannot be used from a constructor.
std::weak_ptr<ActivityFirstRechargeCtrl> ActivityFirstRechargeCtrl::Self() {
    return std::static_pointer_cast<ActivityFirstRechargeCtrl>(shared_from_this());
}

std::shared_ptr<ActivityFirstRechargeCtrl> ActivityFirstRechargeCtrl::Show() {
    auto dialog = ActivityLobbyPanel::Place<ActivityFirstRechargeCtrl>(nullptr, kPath);
    if (dialog) dialog->Init();
    return dialog;
}

// Adds the group when the object has none, so the opening and closing fades can rely on one.
eng::CanvasGroup& ActivityFirstRechargeCtrl::Group() {
    eng::CanvasGroup* group = gameObject->get<eng::CanvasGroup>();
    return group ? *group : gameObject->add<eng::CanvasGroup>();
}

void ActivityFirstRechargeCtrl::Init() {
    if (titleImg) ZRResourcesHelper::LoadTextureToRawImage(titleImg.get(), kTitlePicture);
    // The resting place is stored before any slide moves the list. ShowDay starts from it and
    // returns to it; a position read during a slide would shift the list for good.
    if (otherAwards) awardPosition = otherAwards->transform().local_position();
    // The opening: a blurred mask behind, the body grown from 0.6 and faded in.
    if (auto mask = UIMask::CreateMask(&gameObject->transform()); mask && mask->gameObject)
        mask->gameObject->transform().set_sibling_index(0);
    if (contents) contents->transform().set_local_scale({kOpenScale, kOpenScale, kOpenScale});
    // The body stays invisible until the blur callback below starts the fade.
    Group().alpha = 0;
    const auto weak = Self();
    // Finds the mask as the first child, which relies on the sibling index 0 set above.
    if (auto mask = HotGameObjectExt::GetHotComponent<UIMask>(gameObject->transform().child(0).owner())) {
        mask->ShowBlurEffect([weak] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (self->contents) eng::tween::scale(self->contents->transform(), {1, 1, 1}, kOpenSeconds);
            eng::tween::fade(self->Group(), 1, kOpenSeconds);
        });
    } else {
        // Without a mask no callback would start the opening, so the final look is set at once.
        Group().alpha = 1;
        if (contents) contents->transform().set_local_scale({1, 1, 1});
    }
    // Pairs each tab with its day, counted from 0, and the marker toggle that is switched on with
    // it.
    const std::pair<eng::Ref<eng::Toggle>, std::pair<int, eng::Ref<eng::Toggle>>> tabs[] = {
        {toggle_firstday, {0, toggle_one}}, {toggle_secondday, {1, toggle_two}}, {toggle_thirdday, {2, toggle_three}}};
    for (const auto& [tab, day] : tabs) {
        if (!tab) continue;
        const int d = day.first;
        const eng::Ref<eng::Toggle> marker = day.second;
        tab->on_value_changed.add_listener([weak, d, marker](bool on) {
            auto self = weak.lock();
            // A tab that goes off reports a change too, and only the one going on may draw. A
            // click before the info has arrived does nothing, because ShowDay finds an empty list.
            if (on && self && !IsNone(self)) self->ShowDay(d, marker);
        });
    }
    if (auto close = btnClose.lock())
        close->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Close();
        });
    RpcClient* rpc = RpcClient::inst();
    // The dialog stays open without gifts, and its close button already works.
    if (!rpc) return eng::log::error(std::string(kInfoCmd) + ": no server connection");
    rpc->RpcWait(
        kInfoCmd, eng::Json::object(),
        ZRCallBackobject([weak](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnInfo(data);
        }),
        ZRCallBackString([](const std::string& error) { ActivityLobbyPanel::Toast(error); }));
}

void ActivityFirstRechargeCtrl::OnInfo(const eng::Json& data) {
    curDay = ActivityLobbyPanel::IntOf(data, "curDay");
    // Keeps the index within the three tabs: curDay 0 gives 0, 2 gives 1 and 5 gives 2.
    curId = std::clamp(curDay - 1, 0, 2);
    giftList.clear();
    for (const eng::Json* m : ActivityLobbyPanel::MapsOf(data, "rechargeInfo", kInfoCmd))
        giftList.push_back(FirstRechargeAward::Parse(*m));
    const auto weak = Self();
    if (auto go = btnGoPage.lock()) {
        // Cleared first, so that another info reply does not stack a second action on the same
        // click.
        go->onClick().remove_all_listeners();
        if (curDay != 0) {
            go->set_title(LANG(kTakeText));
            go->onClick().add_listener([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->ReceiveAward();
            });
        } else {
            go->onClick().add_listener([] { UIRoot::Forward("RechargeShop"); });
        }
    }
    if (curDay >= 1 && curDay <= 3) {
        const eng::Ref<eng::Toggle> tabs[] = {toggle_firstday, toggle_secondday, toggle_thirdday};
        // For curDay 2 this is index 1 and the second tab. The tab itself is passed as the marker,
        // so ShowDay ends by switching it on; the marker toggle of the day is passed by the tab's
        // own listener.
        ShowDay(curId, tabs[curId]);
    } else if (toggle_firstday) {
        // A tab that is already on would report no change, so its day is drawn directly. Otherwise
        // switching it on lets the listener draw it.
        if (toggle_firstday->is_on()) ShowDay(0, toggle_one);
        else toggle_firstday->set_is_on(true);
    }
    if (auto preview = previewHero.lock()) {
        preview->onClick().remove_all_listeners();
        preview->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->PreviewHero(true);
        });
    }
}

void ActivityFirstRechargeCtrl::ShowDay(int day, const eng::Ref<eng::Toggle>& marker) {
    // Covers clicks before the info has arrived and a reply with fewer than three days. curId then
    // keeps its earlier value.
    if (day < 0 || day >= static_cast<int>(giftList.size())) return;
    FirstRechargeClear(mainAward_item);
    FirstRechargeClear(otherAwards);
    // Fetches the hero's name and pictures without opening the alert; once the hero is known, this
    // call does nothing.
    PreviewHero(false);
    const FirstRechargeAward& gift = giftList[day];
    // A comma marks the main award as a resource list, shown as an item. Without one it is treated
    // as a hero, and the card is shown instead.
    const bool resource = gift.mainAward.find(',') != std::string::npos;
    if (mainAward_card) mainAward_card->set_active(!resource);
    if (mainAward_item) mainAward_item->set_active(resource);
    if (resource && mainAward_item) {
        AwardList awards = ActivityLobbyPanel::AwardsOf(gift.mainAward);
        if (!awards.empty()) {
            // Only the first resource of the main award is shown.
            auto item = AwardResItemCtrl::Show(&mainAward_item->transform(), awards.front(), true, nullptr, true, true,
                                               true, nullptr);
            if (item && item->gameObject) {
                eng::Transform& t = item->gameObject->transform();
                const eng::Vec3 s = t.local_scale();
                // Adds to the item's own scale instead of replacing it, so 1 becomes 1.5 on each
                // axis.
                t.set_local_scale({s.x + 0.5f, s.y + 0.5f, s.z + 0.5f});
                t.set_local_rotation(mainAward_item->transform().local_rotation());
            }
        }
    }
    if (character) character->set_active(true);
    if (otherAwards)
        for (const auto& award : ActivityLobbyPanel::AwardsOf(gift.otherAward)) {
            auto item = AwardResItemCtrl::Show(&otherAwards->transform(), award, true, nullptr, true, true, true, nullptr);
            if (item && item->gameObject) item->gameObject->transform().set_local_scale({0.8f, 0.8f, 0.8f});
        }
    // From here on the take button refers to this day.
    curId = day;
    if (curDay != 0) {
        auto go = btnGoPage.lock();
        // day counts from 0 and curDay from 1. With curDay 2, day 1 gives 2 < 2 and can be taken
        // unless it already was, while day 2 gives 2 < 3 and stays gray.
        const bool ahead = curDay < day + 1;
        const bool open = !ahead && !gift.hasGet;
        if (go) {
            go->set_gray(!open);
            go->set_enable(open);
        }
        // A day still ahead keeps the take text although its button is gray; only a reached day
        // can read as taken.
        if (grayTxt) grayTxt->text = LANG(!ahead && gift.hasGet ? kTakenText : kTakeText);
    }
    if (marker) marker->set_is_on(true);
    if (otherAwards) {
        eng::Transform& t = otherAwards->transform();
        // Ends a slide still running from a quick tab change; otherwise two tweens would move the
        // list at the same time.
        eng::tween::kill_target(t, true);
        // Starts shifted by kSlideDistance along x and slides back to the stored place.
        t.set_local_position({awardPosition.x + kSlideDistance, awardPosition.y, awardPosition.z});
        eng::tween::move_local(t, awardPosition, kSlideSeconds);
    }
}

void ActivityFirstRechargeCtrl::PreviewHero(bool open) {
    // The hero is fetched once and kept. Until a usable reply has arrived, each call sends its own
    // request.
    if (previewHeroData) {
        if (open) OpenHero();
        return;
    }
    // Without a first day there is no featured hero to ask for.
    if (giftList.empty()) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    // Asks for the hero of the first day, whichever tab is open.
    rpc->RpcWait(kHeroCmd, {{"heroID", giftList[0].mainAward}},
                 ZRCallBackobject([weak, open](const eng::Json& reply) {
                     auto self = weak.lock();
                     if (!self || IsNone(self)) return;
                     auto it = reply.is_object() ? reply.find("previewHero") : reply.end();
                     AwardData::List heroes = reply.is_object() && it != reply.end()
                                                  ? AwardData::Parse(*it, "previewResource")
                                                  : AwardData::List{};
                     // previewHeroData stays empty, so the next call asks again.
                     if (heroes.empty() || !heroes.front()->CardAwardResData) return;
                     self->previewHeroData = heroes.front()->CardAwardResData;
                     const std::string img = self->previewHeroData->img();
                     if (self->RawImgCardFace)
                         ZRResourcesHelper::LoadTextureToRawImage(self->RawImgCardFace.get(),
                                                                  ResUtils::CombineCardHeadPath(img));
                     const std::string name = self->previewHeroData->name();
                     if (self->HeroName) self->HeroName->text = name;
                     if (self->NPCname) self->NPCname->text = name;
                     // Builds the large picture's name from the card's: "cs01" becomes
                     // "RechargeActivity/hd_01.png".
                     if (self->NPCImg)
                         ZRResourcesHelper::LoadTextureToRawImage(
                             self->NPCImg.get(), "RechargeActivity/" + FirstRechargeReplaced(img, "cs", "hd_") + ".png");
                     // `open` is the value from when the request was sent, so a click on the
                     // preview button opens the alert once the reply is in.
                     if (open) self->OpenHero();
                 }),
                 ZRCallBackString([](const std::string&) {}));
}

void ActivityFirstRechargeCtrl::OpenHero() {
    auto alert = DivinationInfoAlertCtrl::Show(previewHeroData, CardOwnedState::CARD_OWN_STATE_NO, nullptr, false, {});
    if (alert && alert->firstTimeAward) alert->firstTimeAward->set_active(false);
}

void ActivityFirstRechargeCtrl::ReceiveAward() {
    if (curId < 0 || curId >= static_cast<int>(giftList.size())) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    // Sends the dayIndex text that came with the gift, not the position in the list.
    rpc->RpcWait(kReceiveCmd, {{"dayIndex", giftList[curId].dayIndex}},
                 ZRCallBackobject([weak](const eng::Json& reply) {
                     if (auto self = weak.lock(); self && !IsNone(self)) self->OnReceived(reply);
                 }),
                 ZRCallBackString([](const std::string&) {}));
}

void ActivityFirstRechargeCtrl::OnReceived(const eng::Json& reply) {
    // A missing section counts as an empty list, so a reply with only resources or only a hero is
    // handled alike.
    auto section = [&reply](const char* key) {
        auto it = reply.is_object() ? reply.find(key) : reply.end();
        return reply.is_object() && it != reply.end() ? AwardData::Parse(*it, "addResource") : AwardData::List{};
    };
    // Shared because showAwards copies the pointer and may be called after this method has
    // returned.
    auto awards = std::make_shared<AwardData::List>(section("addres"));
    AwardData::List heroes = section("addHero");
    std::shared_ptr<CardHeroModel> card;
    // Looks for the player's own model of the hero by card_id; if several match, the last one
    // visited is used.
    if (!heroes.empty() && heroes.front()->CardAwardResData)
        if (auto cards = Modules::CardModule())
            for (const auto& [pcid, owned] : cards->dicAllCards())
                if (owned && owned->card_id == heroes.front()->CardAwardResData->card_id) card = owned;
    auto showAwards = [awards] { AwardReceiveDialog::Show(HotBehaviour::LANG(kAwardTitle), *awards, false); };
    if (card) {
        // Each path must release this loading mask: when the alert has closed, or at once if no
        // alert could be shown. Otherwise it would stay over the screen.
        const std::string mask = AlertManager::ShowLoading();
        const CardOwnedState state =
            heroes.front()->IsNewCard ? CardOwnedState::CARD_OWN_STATE_NO : CardOwnedState::CARD_OWN_STATE_YES;
        // showAwards is handed to the hero alert, so in this branch the award dialog is left to
        // the alert.
        auto alert = DivinationInfoAlertCtrl::Show(card, state, showAwards, false, {});
        if (alert) alert->closeFinishedCb.AddListener([mask] { AlertManager::HideLoading(mask); });
        else AlertManager::HideLoading(mask);
    } else {
        // A hero that is not among the player's cards cannot be shown: the awards come at once.
        showAwards();
    }
    // Updates the local copy, so coming back to this day keeps the button closed without asking
    // for the info again.
    if (curId >= 0 && curId < static_cast<int>(giftList.size())) giftList[curId].hasGet = true;
    if (auto go = btnGoPage.lock()) {
        go->set_gray(true);
        go->set_enable(false);
    }
    if (grayTxt) grayTxt->text = LANG(kTakenText);
}

void ActivityFirstRechargeCtrl::Close() {
    // Shrinks the body while the fade below runs; the two have separate durations.
    if (contents) eng::tween::scale(contents->transform(), {kCloseScale, kCloseScale, kCloseScale}, kCloseSeconds);
    eng::CanvasGroup& group = Group();
    group.alpha = 0.5f;
    const auto weak = Self();
    // The end of the fade, not of the shrinking, hides the dialog, so a kCloseSeconds longer than
    // kFadeSeconds would cut the shrinking short.
    eng::tween::fade(group, 0, kFadeSeconds)->on_complete([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
    });
}
