/*
 * Fills the activity strip and folds or unfolds it. A refresh stores the activity, passes its
 * remaining time to ActivityTimeManager, loads the stage image and then picks the folded or open
 * state by stage. The strip keeps no seconds of its own: the text reads them from that manager.
 * The isOpen flag guards both animations, so asking for the state already held does nothing.
 */
#include "services/coop/ActivityTipsPanleCtrl.h"

#include <utility>

#include "data/ZRResourcesHelper.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"
#include "framework/TimeSystem.h"
#include "services/coop/ActivityData.h"
#include "services/coop/ActivityInfoDialogCtrl.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityTimeManager.h"

namespace {
constexpr float kActivityTipsPivotDuration = 0.5f;
}  // namespace

void ActivityTipsPanleCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityTipsPanleCtrl>& c) {
    using D = ActivityTipsPanleCtrl;
    c.field("ActivityStageImg", &D::ActivityStageImg);
    c.field("ActivityStageImgButton", &D::ActivityStageImgButton);
    c.field("ActivityCountDownText", &D::ActivityCountDownText);
    c.field("FoldButton", &D::FoldButton);
    c.method("OnClickFoldButton", &D::OnClickFoldButton);
}

std::shared_ptr<ActivityTipsPanleCtrl> ActivityTipsPanleCtrl::Show(eng::Transform* parent) {
    return LogicUtils::AddHotChild<ActivityTipsPanleCtrl>(parent, kPath, false);
}

void ActivityTipsPanleCtrl::RehreshUI(std::shared_ptr<ActivityData> data, bool open) {
    if (ActivityStageImgButton) {
        // Cleared first, because a refresh can run many times on one strip and each leftover
        // listener would open another dialog on a tap.
        ActivityStageImgButton->on_click.remove_all_listeners();
        ActivityStageImgButton->on_click.add_listener([] { ActivityInfoDialogCtrl::Show(); });
    }
    curActivityData = std::move(data);
    // Taken as the state the strip is in now, not the one wanted. With true, a Resting stage folds
    // it and a Fighting stage changes nothing; with false, Fighting unfolds it.
    isOpen = open;
    // The text shows the time held until now before the new one is taken.
    RefreshCountDownText();
    if (!curActivityData) return;
    ActivityTimeManager::inst().RemainTime(curActivityData->RemainTime());
    if (curActivityData->CurActivityStage() != ActivityStage::Closed && ActivityStageImg)
        ZRResourcesHelper::LoadSpriteToImage(ActivityStageImg.get(), kAtlas, curActivityData->CurStageImgName());
    if (curActivityData->CurActivityStage() == ActivityStage::Resting) ClosePanle();
    else OpenPanle();
}

void ActivityTipsPanleCtrl::RefreshCountDownText() {
    if (!ActivityCountDownText) return;
    ActivityCountDownText->set_text(TimeSystem::ConvertToTime(ActivityTimeManager::inst().RemainTime()));
    auto manager = ActivityManager::Existing();
    if (!manager || !manager->CurAcrivityData()) return;
    // No data counts as Closed, which hides the text. When the manager has no current activity,
    // the return above leaves the visibility as it was.
    const ActivityStage stage = curActivityData ? curActivityData->CurActivityStage() : ActivityStage::Closed;
    const bool shown = stage == ActivityStage::Preparatory || stage == ActivityStage::Fighting;
    if (ActivityCountDownText->attached()) ActivityCountDownText->owner().set_active(shown);
}

void ActivityTipsPanleCtrl::ClosePanle() {
    if (!isOpen) return;
    if (FoldButton) eng::tween::rotate_local(FoldButton->transform(), {0, 0, 180}, anmiDuration);
    // The pivot is animated instead of the position, so the slide follows the strip's own width: 0
    // is folded, 1 is open.
    if (gameObject)
        if (auto* rect = eng::LayoutRect::of(*gameObject))
            eng::tween::pivot_x(*rect, 0, kActivityTipsPivotDuration);
    isOpen = false;
}

void ActivityTipsPanleCtrl::OpenPanle() {
    if (isOpen) return;
    if (FoldButton) eng::tween::rotate_local(FoldButton->transform(), {0, 0, 0}, anmiDuration);
    if (gameObject)
        if (auto* rect = eng::LayoutRect::of(*gameObject))
            eng::tween::pivot_x(*rect, 1, kActivityTipsPivotDuration);
    isOpen = true;
}

void ActivityTipsPanleCtrl::OnClickFoldButton() {
    if (isOpen) ClosePanle();
    else OpenPanle();
}

void ActivityTipsPanleCtrl::DestorySelf() {
    ClosePanle();
    if (gameObject) eng::destroy(*gameObject);
}
