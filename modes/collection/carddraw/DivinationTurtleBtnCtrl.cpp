/*
 * Drives the single-draw and ten-draw buttons of one card pack: whether a draw is free, how long
 * until the next free one, and what it costs otherwise. Show creates the group and Init sets
 * sprites, labels and listeners; RefreshUI then takes the pack data and calls ShowFreeInfo and
 * ShowCostInfo, and is the entry point for later data as well. RuleOf turns the pack's text
 * settings into a rule, which ShowFreeInfo compares with the server time. If a draw is still
 * cooling down a countdown starts, and its end leads back to ShowFreeInfo, so the buttons change
 * without new data.
 */
#include "modes/collection/carddraw/DivinationTurtleBtnCtrl.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtilTime.h"
#include "modes/ModeViews.h"
#include "net/RpcClient.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"

namespace {

// Turns a failed parse into an empty result, so bad pack settings cannot throw into the UI. The
// value fits in 32 bits but is returned in 64, so the later products stay in range: 2147483647
// hours times 3600 is about 7.7e12.
std::optional<int64_t> DivinationNumber(const std::string& text) {
    try {
        return eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void DivinationSetActive(const eng::Ref<eng::Image>& image, bool active) {
    if (image) image->owner().set_active(active);
}

void DivinationSetText(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) label->set_text(text);
}

// Seconds on the server's clock, so changing the device clock does not make a draw free. Without a
// client it is 0, which lies before any positive end time and so counts as still cooling down.
int64_t DivinationNow() {
    RpcClient* rpc = RpcClient::inst();
    return rpc ? rpc->ServerTime() : 0;
}

// The countdown form: hours, minutes and seconds always shown.
std::string DivinationCountText(int64_t seconds) {
    // The formatter takes an int: a time already past shows as zero, and one beyond the int range
    // is capped instead of wrapping to a negative number.
    const int64_t capped = std::clamp<int64_t>(seconds, 0, std::numeric_limits<int>::max());
    return ZRUtilTime::ConvertToCountTime(static_cast<int>(capped), true, true) + HotBehaviour::LANG(456);
}

}  // namespace

// The strings must match the names the template uses. ShowFreeInfo and ShowCostInfo are registered
// too, so they can be called by name as well as from RefreshUI.
void DivinationTurtleBtnCtrl::RegisterMembers(eng::rt::ClassBuilder<DivinationTurtleBtnCtrl>& c) {
    c.field("Btn_OneTime", &DivinationTurtleBtnCtrl::Btn_OneTime);
    c.field("Text_OneTime", &DivinationTurtleBtnCtrl::Text_OneTime);
    c.field("Image_OnceFreeTipsBg", &DivinationTurtleBtnCtrl::Image_OnceFreeTipsBg);
    c.field("Text_OnceFreeTips", &DivinationTurtleBtnCtrl::Text_OnceFreeTips);
    c.field("Image_OnceFreeCountDownBg", &DivinationTurtleBtnCtrl::Image_OnceFreeCountDownBg);
    c.field("Text_OnceFreeCountDown", &DivinationTurtleBtnCtrl::Text_OnceFreeCountDown);
    c.field("Image_OnceCostBg", &DivinationTurtleBtnCtrl::Image_OnceCostBg);
    c.field("Btn_TenTime", &DivinationTurtleBtnCtrl::Btn_TenTime);
    c.field("Text_TenTime", &DivinationTurtleBtnCtrl::Text_TenTime);
    c.field("Image_TenFreeTipsBg", &DivinationTurtleBtnCtrl::Image_TenFreeTipsBg);
    c.field("Text_TenFreeTips", &DivinationTurtleBtnCtrl::Text_TenFreeTips);
    c.field("Image_TenFreeCountDownBg", &DivinationTurtleBtnCtrl::Image_TenFreeCountDownBg);
    c.field("Text_TenFreeCountDown", &DivinationTurtleBtnCtrl::Text_TenFreeCountDown);
    c.field("Image_TenCostBg", &DivinationTurtleBtnCtrl::Image_TenCostBg);
    c.method("ShowFreeInfo", &DivinationTurtleBtnCtrl::ShowFreeInfo);
    c.method("ShowCostInfo", &DivinationTurtleBtnCtrl::ShowCostInfo);
}

// Both are defined here, where CommonTimerCtrl is a complete type, because destroying the
// unique_ptr timers needs its destructor.
DivinationTurtleBtnCtrl::DivinationTurtleBtnCtrl() = default;
DivinationTurtleBtnCtrl::~DivinationTurtleBtnCtrl() = default;

std::shared_ptr<DivinationTurtleBtnCtrl> DivinationTurtleBtnCtrl::Show(
    eng::Transform* parent, std::shared_ptr<DivinationCardPackData> cardPackData, Action onClickOnce,
    Action OnClickTen, std::shared_ptr<DivinationView> divinationView, int groupId) {
    auto group = LogicUtils::AddHotChild<DivinationTurtleBtnCtrl>(parent, PATH);
    if (!group) return nullptr;
    // The group id goes into the object's name, which tells several groups under one parent apart.
    group->gameObject->set_name(fmt::format(kName, groupId));
    group->Init(std::move(cardPackData), std::move(onClickOnce), std::move(OnClickTen), std::move(divinationView));
    return group;
}

// Meant to run once per group, since it adds click listeners; new data for an existing group goes
// through RefreshUI. data may be null, which leaves the template's sprites in place.
void DivinationTurtleBtnCtrl::Init(std::shared_ptr<DivinationCardPackData> data, Action once, Action ten,
                                   std::shared_ptr<DivinationView> view) {
    divinationView = view;
    DivinationSetText(Text_OnceFreeTips, LANG(452));
    DivinationSetText(Text_TenFreeTips, LANG(452));
    const std::string img = data ? data->Img() : std::string();
    // Img holds both sprite names: part 0 is for the single draw and part 1 for the ten-draw. A
    // part that is missing leaves that button's sprite as the template has it.
    const auto onceSprite = DivinationCardPackData::PartOf(img, 0);
    const auto tenSprite = DivinationCardPackData::PartOf(img, 1);
    if (!tenSprite && data)
        eng::log::warning("card pack " + data->BagId() + ": img \"" + img + "\" has no ten-draw sprite");
    if (Btn_OneTime && onceSprite)
        ZRResourcesHelper::LoadSpriteToImage(Btn_OneTime->owner().get<eng::Image>(), kAtlas, *onceSprite);
    if (Btn_TenTime && tenSprite)
        ZRResourcesHelper::LoadSpriteToImage(Btn_TenTime->owner().get<eng::Image>(), kAtlas, *tenSprite);
    DivinationSetText(Text_OneTime, CompositeFormat::Format(LANG(453), {"一"}));
    // The text may contain 一 itself besides the placeholder, so what remains after formatting is
    // turned into 十: 抽一次 would become 抽十次. The search can resume at the same position because the
    // replacement never matches again.
    std::string tenLabel = CompositeFormat::Format(LANG(453), {"十"});
    for (size_t at = tenLabel.find("一"); at != std::string::npos; at = tenLabel.find("一", at))
        tenLabel.replace(at, std::string("一").size(), "十");
    DivinationSetText(Text_TenTime, tenLabel);
    onClickOnce = std::move(once);
    onClickTen = std::move(ten);
    // The buttons keep their listeners, so these hold the group weakly and check that its object
    // still exists before acting on a click.
    std::weak_ptr<DivinationTurtleBtnCtrl> weak = std::static_pointer_cast<DivinationTurtleBtnCtrl>(shared_from_this());
    if (Btn_OneTime)
        Btn_OneTime->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick(self->onClickOnce);
        });
    if (Btn_TenTime)
        Btn_TenTime->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick(self->onClickTen);
        });
    RefreshUI(std::move(data));
}

void DivinationTurtleBtnCtrl::OnClick(const Action& action) {
    const std::string mask = AlertManager::ShowLoading();
    // Scheduled first and owned by nobody: the mask closes whatever the
    // action does, even when it ends the group.
    ZRTimer::Delay(kClickMaskSeconds, [mask] { AlertManager::HideLoading(mask); });
    if (action) {
        // action refers to onClickOnce or onClickTen of this group. The callback may replace them
        // or end the group, so a copy is what runs.
        const Action copy = action;
        copy();
    }
}

// Null data is allowed: the group then shows no free draw and no cost.
void DivinationTurtleBtnCtrl::RefreshUI(std::shared_ptr<DivinationCardPackData> data) {
    cardPackData = std::move(data);
    // Countdowns that ended were parked here by OnCountDownEnd because they were still inside
    // their own tick; by the next refresh they can be freed.
    endedTimers.clear();
    ShowFreeInfo();
    ShowCostInfo();
}

// Reads part index (0 single, 1 ten) of the two setting texts. Kind 2 takes a number of hours, and
// kind 1 takes a limit and minutes, so "3,10" means three free draws a day, ten minutes apart.
// Whatever cannot be read is logged and gives the default rule, which ShowFreeInfo treats as no
// free draw.
DivinationTurtleBtnCtrl::FreeRule DivinationTurtleBtnCtrl::RuleOf(size_t index) const {
    FreeRule rule;
    if (!cardPackData) return rule;
    const auto kindText = DivinationCardPackData::PartOf(cardPackData->FreeTypeStr(), index);
    const auto param = DivinationCardPackData::PartOf(cardPackData->FreeParamStr(), index);
    const char* which = index == 0 ? "single draw" : "ten-draw";
    // Returns a fresh rule instead of the one being filled, so a half-read setting never reaches
    // the caller.
    auto none = [&](const std::string& why) {
        eng::log::warning("card pack " + cardPackData->BagId() + ": no free " + which + " (" + why + ")");
        return FreeRule{};
    };
    if (!kindText) return none("freeTypeStr \"" + cardPackData->FreeTypeStr() + "\" lacks it");
    const auto kind = DivinationNumber(*kindText);
    if (!kind) return none("its kind \"" + *kindText + "\" is no number");
    // Another number simply means no free draw, so it returns without a warning, and before the
    // parameter is looked at.
    if (*kind != 1 && *kind != 2) return rule;
    if (!param) return none("freeParamStr \"" + cardPackData->FreeParamStr() + "\" lacks it");
    if (*kind == 2) {
        const auto hours = DivinationNumber(*param);
        if (!hours) return none("its hours \"" + *param + "\" are no number");
        rule.kind = 2;
        rule.hours = *hours;
        return rule;
    }
    // The first comma splits limit from minutes. For "5," the second part is empty and fails to
    // parse, so the rule is refused instead of running with a cooldown of zero.
    const size_t comma = param->find(',');
    if (comma == std::string::npos) return none("its parameter \"" + *param + "\" lacks the cooldown");
    const auto limit = DivinationNumber(param->substr(0, comma));
    const auto minutes = DivinationNumber(param->substr(comma + 1));
    if (!limit || !minutes) return none("its parameter \"" + *param + "\" is no pair of numbers");
    rule.kind = 1;
    rule.limit = *limit;
    rule.minutes = *minutes;
    return rule;
}

// Works out both draws from the current data and time, and can be called repeatedly. Old
// countdowns are stopped and their backgrounds hidden first; the branches below switch back on
// what still applies.
void DivinationTurtleBtnCtrl::ShowFreeInfo() {
    StopCountDown(DivinationType::Once);
    StopCountDown(DivinationType::Ten);
    DivinationSetActive(Image_OnceFreeCountDownBg, false);
    DivinationSetActive(Image_TenFreeCountDownBg, false);
    const int64_t now = DivinationNow();
    // End times in 64 bits: a large parameter or a time past 2038 never wraps.
    const FreeRule once = RuleOf(0);
    const int64_t onceCount = cardPackData ? cardPackData->OnceFreeCountToday() : 0;
    const int64_t onceTime = cardPackData ? cardPackData->LastOnceFreeChouKaTime() : 0;
    if (once.kind == 2) {
        // Kind 2 has no daily limit, only a gap since the last free draw. With a last draw at 1000
        // and 24 hours, end is 1000 + 86400 = 87400: at 87399 the countdown shows, at 87400 the
        // draw is free.
        const int64_t end = onceTime + once.hours * 3600;
        isOnceFree = now >= end;
        if (now < end) ShowFreeCountDown(DivinationType::Once, end);
    } else if (once.kind == 1) {
        // With a limit of 3 and one draw used, remaining is 2 and the text ends in 2/3. At 0 the
        // background is shown with the used-up message instead. A cooldown started below replaces
        // this text with the time.
        const int64_t remaining = once.limit - onceCount;
        if (remaining == 0) {
            DivinationSetActive(Image_OnceFreeCountDownBg, true);
            DivinationSetText(Text_OnceFreeCountDown, LANG(455));
        } else {
            DivinationSetText(Text_OnceFreeCountDown,
                              LANG(454) + std::to_string(remaining) + "/" + std::to_string(once.limit));
        }
        // The limit is tested before the cooldown: once the day's draws are used up, neither a
        // countdown nor a free draw is offered, however long ago the last one was.
        if (onceCount < once.limit) {
            const int64_t end = onceTime + once.minutes * 60;
            isOnceFree = now >= end;
            if (now < end) ShowFreeCountDown(DivinationType::Once, end);
        } else {
            isOnceFree = false;
        }
    } else {
        DivinationSetActive(Image_OnceFreeTipsBg, false);
        DivinationSetActive(Image_OnceFreeCountDownBg, false);
        isOnceFree = false;
    }

    const FreeRule ten = RuleOf(1);
    const int64_t tenCount = cardPackData ? cardPackData->TenFreeCountToday() : 0;
    const int64_t tenTime = cardPackData ? cardPackData->LastTenFreeChouKaTime() : 0;
    if (ten.kind == 2) {
        const int64_t end = tenTime + ten.hours * 3600;
        isTenFree = now >= end;
        if (now < end) ShowFreeCountDown(DivinationType::Ten, end);
    } else if (ten.kind == 1) {
        // Unlike the single draw, the remaining count goes into the free tip, over the text Init
        // put there, and so is seen while the ten-draw is free.
        DivinationSetText(Text_TenFreeTips,
                          LANG(454) + std::to_string(ten.limit - tenCount) + "/" + std::to_string(ten.limit));
        const int64_t end = tenTime + ten.minutes * 60;
        // Both conditions are needed. With a limit of 2 and two used, the draw is not free and no
        // countdown starts, so just the cost shows.
        isTenFree = tenCount < ten.limit && now >= end;
        if (tenCount < ten.limit && now < end) ShowFreeCountDown(DivinationType::Ten, end);
    } else {
        DivinationSetActive(Image_TenFreeTipsBg, false);
        DivinationSetActive(Image_TenFreeCountDownBg, false);
        isTenFree = false;
    }

    // Set last, from the final flags, so each button shows either its free tip or its cost and
    // never both.
    DivinationSetActive(Image_OnceFreeTipsBg, isOnceFree);
    DivinationSetActive(Image_TenFreeTipsBg, isTenFree);
    DivinationSetActive(Image_OnceCostBg, !isOnceFree);
    DivinationSetActive(Image_TenCostBg, !isTenFree);

    auto view = divinationView.lock();
    // The view may be closed before its buttons; the buttons are already up to date here and just
    // the red point is left out.
    if (!view || IsNone(view) || !cardPackData) return;
    const auto bag = DivinationNumber(cardPackData->BagId());
    // Pack ids count from 1 and the list from 0, so pack 3 uses entry 2. An id that is no number
    // or lies outside the list has no red point.
    if (!bag || *bag < 1 || static_cast<size_t>(*bag) > view->RedPointList.size()) return;
    if (const auto& point = view->RedPointList[static_cast<size_t>(*bag - 1)]) point->set_active(IsFree());
}

// Shows the time left until endTime, in server seconds, and starts the timer that keeps it
// current. ShowFreeInfo calls it only while endTime is still ahead.
void DivinationTurtleBtnCtrl::ShowFreeCountDown(DivinationType kind, int64_t endTime) {
    const bool single = kind == DivinationType::Once;
    DivinationSetActive(single ? Image_OnceFreeTipsBg : Image_TenFreeTipsBg, false);
    DivinationSetActive(single ? Image_OnceFreeCountDownBg : Image_TenFreeCountDownBg, true);
    // An older countdown has to go through its own Destroy; assigning over the pointer would free
    // it without that call.
    StopCountDown(kind);
    const eng::Ref<eng::Text> label = single ? Text_OnceFreeCountDown : Text_TenFreeCountDown;
    // Filled in at once, so the label does not show old text until the first tick.
    DivinationSetText(label, DivinationCountText(endTime - DivinationNow()));
    auto& timer = TimerOf(kind);
    timer = std::make_unique<CommonTimerCtrl>(endTime, this);
    // Captures the label reference by value, because the local goes out of scope long before the
    // ticks stop.
    timer->CountDownEverySec = [label](int seconds) { DivinationSetText(label, DivinationCountText(seconds)); };
    std::weak_ptr<DivinationTurtleBtnCtrl> weak = std::static_pointer_cast<DivinationTurtleBtnCtrl>(shared_from_this());
    timer->TimeUp = [weak, kind] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnCountDownEnd(kind);
    };
}

void DivinationTurtleBtnCtrl::OnCountDownEnd(DivinationType kind) {
    // This runs inside the ended countdown's tick: keep it alive until the
    // next refresh instead of destroying it under itself.
    auto& timer = TimerOf(kind);
    // The move leaves the slot empty, so the StopCountDown inside ShowFreeInfo does not touch the
    // timer that is calling us.
    if (timer) endedTimers.push_back(std::move(timer));
    // Decides again from the server time instead of assuming the draw is free; if the end is still
    // ahead by that clock, a new countdown starts.
    ShowFreeInfo();
}

// Does nothing when no countdown runs, so callers need not check. Must not be reached for a timer
// that is inside its own tick; OnCountDownEnd moves that one away first.
void DivinationTurtleBtnCtrl::StopCountDown(DivinationType kind) {
    auto& timer = TimerOf(kind);
    if (!timer) return;
    timer->Destroy();
    timer.reset();
}

// Returns the slot itself, not the timer, so callers can replace, move out or reset it.
std::unique_ptr<CommonTimerCtrl>& DivinationTurtleBtnCtrl::TimerOf(DivinationType kind) {
    return kind == DivinationType::Once ? onceFreeCountDownTimer : tenFreeCountDownTimer;
}

// Read access for others; null while that draw has no countdown. The group keeps ownership, and a
// refresh may free the timer.
const CommonTimerCtrl* DivinationTurtleBtnCtrl::CountDownTimer(DivinationType kind) const {
    return kind == DivinationType::Once ? onceFreeCountDownTimer.get() : tenFreeCountDownTimer.get();
}

void DivinationTurtleBtnCtrl::ShowCostInfo() {
    // The old cost items are cleared before the data is checked, so a refresh without data leaves
    // the costs empty and a repeated call does not pile up items.
    if (Image_TenCostBg) LogicUtils::ClearAllOldContents(Image_TenCostBg->owner().transform(), true);
    if (Image_OnceCostBg) LogicUtils::ClearAllOldContents(Image_OnceCostBg->owner().transform(), true);
    if (!cardPackData) return;
    if (Image_OnceCostBg) ShowCostOf(cardPackData->OnceCostAwardList(), &Image_OnceCostBg->owner().transform());
    if (Image_TenCostBg) ShowCostOf(cardPackData->TenTimeCostAwardList(), &Image_TenCostBg->owner().transform());
}

// Shows one of several ways to pay: the first the player can afford, else the last. With 1 of A or
// 100 of B, holding 2 A shows A, holding no A and 250 B shows B, and holding neither shows B as
// well.
void DivinationTurtleBtnCtrl::ShowCostOf(const std::optional<AwardList>& options, eng::Transform* parent) {
    if (!options || options->empty() || !parent) return;
    auto resources = Modules::ResourceModule();
    std::shared_ptr<AwardData> chosen = options->back();
    for (const auto& option : *options) {
        if (!option) continue;
        const int type = static_cast<int>(option->ResType);
        const int id = option->ResId;
        auto owned = resources ? resources->Find([type, id](const ResourceModel& row) {
            return row.r_type == type && row.r_id == id;
        })
                               : nullptr;
        // A resource the player has no row for counts as 0, as does everything when the resource
        // module is missing.
        if ((owned ? owned->r_num : 0) >= option->Count) {
            chosen = option;
            break;
        }
    }
    // Still null if the last option is an empty entry and no other was affordable.
    if (!chosen) return;
    auto item = ResCostItem::Show(parent, *chosen, false, true, true, false);
    if (!item || !item->gameObject) return;
    if (auto* rect = eng::LayoutRect::of(*item->gameObject)) rect->set_anchored_position(kCostAnchor);
}
