/*
 * Finds a frame's close button, lights stars and runs a count-down bar. The star row and the bar
 * are each built by a static call that adds a template under a parent, fetches its script and
 * calls init before handing it back. For the bar, init stores the settings and starts the routine
 * Run, which redraws once a second until the end time and then reports through the callback.
 */
#include "ui/widgets/CommonWidgets.h"

#include <cmath>

#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "ui/widgets/UIButton.h"

void CommonFrame::RegisterMembers(eng::rt::ClassBuilder<CommonFrame>& c) { (void)c; }

// The button is looked up on first use and cached weakly. A cached button that has been destroyed
// reads as none and is searched for again, and a failed search is repeated on the next call.
UIButton* CommonFrame::closeBtn() {
    auto cached = _closeBtn.lock();
    if (!IsNone(cached)) return cached.get();
    if (!gameObject) return nullptr;
    auto found = HotGameObjectExt::GetHotComponentInChildren<UIButton>(*gameObject, false);
    _closeBtn = found;
    return IsNone(found) ? nullptr : found.get();
}

// ---------------------------------------------------------------- stars

void StarsContainerCtrl::RegisterMembers(eng::rt::ClassBuilder<StarsContainerCtrl>& c) {
    c.method("init", &StarsContainerCtrl::init);
    c.method("ShowStarCount", &StarsContainerCtrl::ShowStarCount);
}

std::shared_ptr<StarsContainerCtrl> StarsContainerCtrl::CreatStarsContainer(eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kTemplate);
    if (!go) return nullptr;
    auto ctrl = HotGameObjectExt::GetHotComponent<StarsContainerCtrl>(*go);
    if (IsNone(ctrl)) return nullptr;
    ctrl->init();
    return ctrl;
}

void StarsContainerCtrl::init() {
    Stars.clear();
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        eng::Transform* t = transform ? transform->find("star_" + n + "_bg/star_" + n) : nullptr;
        // A star missing from the template still gets an empty entry, so Stars[i] remains star
        // i+1; ShowStarCount skips the empty ones.
        Stars.push_back(t ? eng::Ref<eng::SceneObject>(t->owner()) : eng::Ref<eng::SceneObject>());
    }
}

void StarsContainerCtrl::ShowStarCount(int count) {
    for (int i = 0; i < count && i < static_cast<int>(Stars.size()); ++i)
        if (Stars[i]) Stars[i]->set_active(true);
}

// ---------------------------------------------------------------- progress bar

namespace {
// Three decimals, a half going to the even neighbour.
float Round3(double x) { return static_cast<float>(std::nearbyint(x * 1000) / 1000); }
}  // namespace

void ProgressBarCtrl::RegisterMembers(eng::rt::ClassBuilder<ProgressBarCtrl>& c) {
    c.field("Title", &ProgressBarCtrl::Title);
    c.field("SliderImg", &ProgressBarCtrl::SliderImg);
}

std::shared_ptr<ProgressBarCtrl> ProgressBarCtrl::Show(eng::Transform* parent, const std::string& title, int endTime,
                                                       int totalTime, ZRCallBackVoid callback, bool miss) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kTemplate, -1, "", false);
    if (!go) return nullptr;
    if (auto* r = go->get<eng::LayoutRect>()) r->set_anchored_position({0, 0});
    eng::Vec3 p = go->transform().local_position();
    // Only the depth is reset here; x and y keep what the anchored position gave.
    go->transform().set_local_position({p.x, p.y, 0});
    go->transform().set_local_scale({0.5f, 0.5f, 1});
    auto bar = HotGameObjectExt::GetHotComponent<ProgressBarCtrl>(*go);
    if (IsNone(bar)) return nullptr;
    bar->init(title, endTime, totalTime, std::move(callback), miss);
    return bar;
}

void ProgressBarCtrl::init(const std::string& title, int endTime_, int totalTime_, ZRCallBackVoid callback_,
                           bool miss_) {
    titleM = title + "\n" + LANG(429);
    titleS = title + "\n" + LANG(430);
    endTime = endTime_;
    totalTime = totalTime_;
    callback = std::move(callback_);
    miss = miss_;
    // Run reads the titles, times and callback set above, so it starts last.
    StartCoroutine(Run());
}

eng::Routine ProgressBarCtrl::Run() {
    for (;;) {
        // The clock is read again on each pass instead of counting down a local number, so late
        // wake-ups do not add up.
        const int64_t now = RpcClient::inst()->ServerTime();
        if (now < endTime) {
            const int64_t remaining = endTime - now;
            // A bar without a length has nothing to count: it shows full.
            const float fill = totalTime == 0 ? 1.0f
                                              : Round3(static_cast<double>(static_cast<float>(totalTime - remaining) /
                                                                           static_cast<float>(totalTime)));
            // The bar fills as time passes: with a total of 3600 and 900 seconds left it is at
            // 0.75, and with a total of 3 and 2 left at 0.333.
            if (SliderImg) SliderImg->set_fill_amount(fill);
            // From 60 seconds up the text takes hours and minutes and drops the seconds: 3725 left
            // gives 1 and 2. From 59 down it takes the seconds alone.
            std::string text = remaining > 59
                                   ? CompositeFormat::FillPlaceholders(titleM, {std::to_string(remaining / 3600), std::to_string(remaining % 3600 / 60)})
                                   : CompositeFormat::FillPlaceholders(titleS, {std::to_string(remaining)});
            if (Title) Title->set_text(text);
            co_await eng::wait_seconds(1);
            continue;
        }
        // An end time already reached comes here on the first pass, with no wait, so the callback
        // can follow at once.
        if (SliderImg) SliderImg->set_fill_amount(1);
        if (Title) Title->set_text(LANG(261));
        if (callback) callback();
        // Comes after the callback, which therefore runs before the bar is removed; gameObject is
        // tested only now because the callback may have removed it already. Without miss the full
        // bar stays.
        if (miss && gameObject) Destroy(*gameObject);
        co_return;
    }
}
