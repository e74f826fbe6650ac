/*
 * Opens the leaderboard screen and chooses the tab it starts on. OnEnter creates the screen from
 * its template and keeps its script in _wrapper; OnShown reads the wanted kind from the parameter,
 * makes the tabs and turns one on. From there the tabs do their own loading through the shared
 * list of _wrapper.
 */
#include "modes/rank/RankView.h"

#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/toggle.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "ui/core/UIUtils.h"
#include "engine/ui/scroll_rect.h"
#include "ui/lists/UIWarpContent_V2.h"
#include "ui/widgets/ChoiceWidgets.h"

void RankView::RegisterMembers(eng::rt::ClassBuilder<RankView>& c) { c.static_field("Command", &RankView::Command); }

// The results are positions in the order in which OnShown makes the tabs; change both together.
// The -1 is reachable because OnShown casts an unchecked number to the enum.
int RankView::TabOf(RankType rankType) {
    switch (rankType) {
        case RankType::None:
        case RankType::Fighting: return 0;
        case RankType::Arena: return 1;
        case RankType::DiscoveryProgress: return 2;
    }
    return -1;
}

void RankView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene = gameObject ? UIUtils::CreateGameObject(&gameObject->transform(), kScenePath) : nullptr;
    if (scene) _wrapper = HotGameObjectExt::GetHotComponent<RankCtrl>(*scene);
    if (!_wrapper || IsNone(_wrapper)) {
        // Reset to null, so OnShown needs a plain pointer test.
        _wrapper.reset();
        eng::log::error(std::string("RankView: no RankCtrl on ") + kScenePath);
    }
    // Runs after a failure too; the view is then shown without tabs.
    if (callback) callback();
}

void RankView::OnShown() {
    // The banner is made at login; a screen shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
    if (model && model->objParam.holds<eng::Json>() && model->objParam.get<eng::Json>().is_object()) {
        try {
            // A "rankType" of 2 becomes Arena, so the second tab is turned on. If the read throws,
            // the kind stays as it was, None by default, which leads to the first tab.
            appointRankType = static_cast<RankType>(LogicUtils::TryGetInt(model->objParam.get<eng::Json>(), "rankType", 0));
        } catch (const eng::Exception& e) {
            eng::log::error("Rank: rankType " + e.full_text());
        }
    }
    if (!_wrapper) return;
    eng::ToggleGroup* group = _wrapper->RankLableToggleGroup.get();
    // A tab that could not be made is not added, so TabOf's positions hold when the three are all
    // there.
    for (RankType kind : {RankType::Fighting, RankType::Arena, RankType::DiscoveryProgress})
        if (auto tab = BaseRankSelectItemCtrl::Create(group, kind, _wrapper, eng::Json()))
            rankSelectItemCtrlList.push_back(tab);
    const int on = TabOf(appointRankType);
    // Guards against both an unknown kind and a short list.
    if (on >= 0 && on < static_cast<int>(rankSelectItemCtrlList.size()))
        if (ZrLableToggle* toggle = rankSelectItemCtrlList[static_cast<size_t>(on)]->LableToggle.get()) toggle->set_is_on(true);
    if (UIWarpContent_V2* panel = _wrapper->DragPanel.get()) panel->SetContentToOriginalPos();
}
