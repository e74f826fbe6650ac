/*
 * Scrolls queued notices one after another, with lbText as the state: empty means a text is
 * wanted, filled means one is waiting or moving. Update calls runRollNotice, which takes a text in
 * one frame and in a later one measures it and starts the timer. OnScrollTick moves TextBg left
 * until the pass is over; refresh then puts it back and empties the text, so that the next notice
 * can be taken. JudgeShow tests the view against a process-wide list read from the database.
 */
#include "services/notice/RollNoticeCtrl.h"

#include <algorithm>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "modes/ModeViews.h"
#include "services/notice/AnnounceSystem.h"
#include "ui/core/UIRoot.h"

void RollNoticeCtrl::RegisterMembers(eng::rt::ClassBuilder<RollNoticeCtrl>& c) {
    c.field("StartPos", &RollNoticeCtrl::StartPos);
    c.field("ShowMask", &RollNoticeCtrl::ShowMask);
    c.field("TextBg", &RollNoticeCtrl::TextBg);
    c.field("lbText", &RollNoticeCtrl::lbText);
    c.field("runSpeed", &RollNoticeCtrl::runSpeed);
    c.method("Start", &RollNoticeCtrl::Start);
    c.method("OnDestroy", &RollNoticeCtrl::OnDestroy);
}

namespace {

std::weak_ptr<RollNoticeCtrl>& RollNoticeSlot() {
    struct Tag;
    return eng::reset_static<std::weak_ptr<RollNoticeCtrl>, Tag>();
}

// The views the marquee hides in, loaded once per process.
std::optional<std::vector<std::string>>& HiddenViews() {
    struct Tag;
    return eng::reset_static<std::optional<std::vector<std::string>>, Tag>();
}

float RollNoticeWidth(const eng::Ref<eng::SceneObject>& go) {
    const eng::LayoutRect* rect = go ? eng::LayoutRect::of(*go) : nullptr;
    return rect ? rect->rect().size().x : 0.0f;
}

}  // namespace

std::shared_ptr<RollNoticeCtrl> RollNoticeCtrl::Existing() {
    auto self = RollNoticeSlot().lock();
    return self && !IsNone(self) ? self : nullptr;
}

std::shared_ptr<RollNoticeCtrl> RollNoticeCtrl::Instance() {
    if (auto self = Existing()) return self;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), PATH);
    if (!go) return nullptr;
    auto self = HotGameObjectExt::GetHotComponent<RollNoticeCtrl>(*go);
    if (!self || IsNone(self)) {
        eng::log::error(std::string(PATH) + " carries no RollNoticeCtrl");
        eng::destroy_now(*go);
        return nullptr;
    }
    go->set_active(true);
    RollNoticeSlot() = self;
    return self;
}

void RollNoticeCtrl::Start() { refresh(); }

void RollNoticeCtrl::OnDestroy() {
    // The scroll timer never outlives the marquee.
    StopTimer();
}

void RollNoticeCtrl::StopTimer() {
    if (timer_) ZRTimer::Cancel(timer_);
    timer_.reset();
}

void RollNoticeCtrl::refresh() {
    announceSystem = AnnounceSystem::Instance();
    if (TextBg && StartPos) TextBg->transform().set_local_position(StartPos->transform().local_position());
    if (lbText) lbText->set_text("");
    if (gameObject) gameObject->transform().set_as_last_sibling();
    isRunRoll = false;
    if (!HiddenViews()) initNoShowInfo();
}

void RollNoticeCtrl::Update() {
    // The card draw holds new scrolls back while it runs.
    if (DivinationView::drawCards == 1) return;
    // 2 counts as finished: it is set back to 0 and scrolling resumes in this same frame.
    if (DivinationView::drawCards == 2) DivinationView::drawCards = 0;
    runRollNotice();
}

void RollNoticeCtrl::runRollNotice() {
    if (lbText && !lbText->text.empty()) {
        // closeByCode holds back only a scroll not yet started; a running one goes on, since
        // OnScrollTick does not test it. isRunRoll keeps later frames from starting a second
        // timer.
        if (closeByCode || isRunRoll) return;
        isRunRoll = true;
        // Read a frame after the text was set, once the layout has sized it.
        maskWidth_ = RollNoticeWidth(ShowMask);
        textWidth_ = RollNoticeWidth(TextBg);
        std::weak_ptr<RollNoticeCtrl> weak = std::static_pointer_cast<RollNoticeCtrl>(shared_from_this());
        timer_ = ZRTimer::Loop(
            0.01f, nullptr,
            [weak](IParam*) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->OnScrollTick();
            },
            true);
        return;
    }
    auto queue = announceSystem.lock();
    if (!queue || IsNone(queue)) queue = AnnounceSystem::Instance();
    if (!queue->HasMoreRollNotice() || !lbText) return;
    // An empty notice leaves lbText empty, so the next frame asks the queue again and nothing
    // scrolls.
    lbText->set_text(queue->GetNextNotice());
    eng::log::info("RollNotice: " + lbText->text);
}

void RollNoticeCtrl::OnScrollTick() {
    if (onLogonOut) {
        onLogonOut = false;
        StopTimer();
    }
    if (!lbText || lbText->text.empty()) StopTimer();
    if (!TextBg) return;
    eng::Transform& t = TextBg->transform();
    eng::Vec3 p = t.local_position();
    // Unscaled time makes runSpeed a distance per real second: 80 with a delta of 0.02 moves 1.6.
    p.x -= runSpeed * eng::Time::unscaled_delta_time();
    t.set_local_position(p);
    // With a text 300 wide and a mask 400 wide the pass ends once x is below -500.
    if (p.x < -(textWidth_ + maskWidth_ * 0.5f)) {
        // Stopped before refresh clears isRunRoll: the next pass stores its own timer in timer_,
        // and the old one could then no longer be cancelled.
        StopTimer();
        refresh();
    }
}

void RollNoticeCtrl::JudgeShow(const std::string& curScene) {
    if (isNeedShow(curScene))
        openRollNotice();
    else
        closeRollNotice();
}

bool RollNoticeCtrl::isNeedShow(const std::string& curScene) {
    if (!HiddenViews()) initNoShowInfo();
    const auto& list = *HiddenViews();
    return std::find(list.begin(), list.end(), curScene) == list.end();
}

void RollNoticeCtrl::initNoShowInfo() {
    auto& list = HiddenViews();
    // Filled before the query, so after a failed read the list still exists; isNeedShow can search
    // it and does not query again.
    list.emplace();
    try {
        for (const ZRSqliteRowPtr& row : ZRSqlite::inst().SqlQuery("select * from t_NoShowRollNoticeSences")) {
            const std::string* route = row->Find("route");
            const std::string* show = row->Find("isShow");
            // A row counts only with both columns present and isShow exactly "0"; a view that the
            // table does not list shows the marquee.
            if (route && show && *show == "0") list->push_back(*route);
        }
    } catch (...) {
        eng::log::error("RollNoticeCtrl: the hidden views do not read: " + eng::current_exception_text());
    }
}

void RollNoticeCtrl::openRollNotice() {
    if (gameObject) gameObject->set_active(true);
}

void RollNoticeCtrl::closeRollNotice() {
    if (gameObject) gameObject->set_active(false);
}

void RollNoticeCtrl::clear() {
    // Existing, not Instance, so that clearing does not build a queue or a marquee only to destroy
    // it.
    if (auto queue = AnnounceSystem::Existing()) queue->clear();
    if (auto self = Existing()) {
        self->StopTimer();
        if (self->gameObject) eng::destroy_now(*self->gameObject);
    }
    RollNoticeSlot().reset();
}
