/*
 * Answers questions about the main building and passes unlock tips on to the city scene. Level and
 * production both start from one lookup of building "1#1", which yields null until a record
 * exists, so each caller tests it first. Production lines are built only when the resource store
 * answers, and the answer supplies just the icons; the figures come from the building record.
 */
#include "modes/maincity/MainCityHelper.h"

#include <map>

#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "modes/maincity/MainCityBuildingData.h"
#include "modes/maincity/MainCityListItems.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "player/ResourceData.h"
#include "ui/core/UIRoot.h"

namespace {
constexpr const char* kMainBuilding = "1#1";
constexpr int kCommonResId = 5;

std::shared_ptr<MainCityBuildingData> MainBuilding() {
    const auto* found = MainCityResManager::inst().dicBuildingDataById().Find(kMainBuilding);
    return found ? *found : nullptr;
}
}  // namespace

int32_t MainCityHelper::GetMainCityLevel() {
    auto main = MainBuilding();
    if (!main) {
        eng::log::warning(std::string("no main building ") + kMainBuilding + " yet: city level 0");
        return 0;
    }
    return main->level;
}

void MainCityHelper::WaitForShowTips(const FunctionUnlockConfigData& curConfigData, std::function<void()> animFinished) {
    auto view = UIRoot::current();
    std::shared_ptr<MainCityTMSceneCtrl> scene =
        view && view->gameObject ? HotGameObjectExt::GetHotComponentInChildren<MainCityTMSceneCtrl>(*view->gameObject)
                                 : nullptr;
    if (!scene || IsNone(scene)) {
        eng::log::error("WaitForShowTips: no main-city scene under the current view");
        // Run on this early path too, so a caller that waits for the tip to end is not left
        // hanging.
        if (animFinished) animFinished();
        return;
    }
    scene->WaitForShowTips(curConfigData, std::move(animFinished));
}

void MainCityHelper::ShowResInfo(eng::SceneObject& ResItemContainerGo) {
    auto main = MainBuilding();
    if (!main) {
        eng::log::warning(std::string("no main building ") + kMainBuilding + " yet: no production lines");
        return;
    }
    std::vector<std::vector<int>> records;
    for (const auto& [resId, pool] : main->dicRes) records.push_back({kCommonResId, resId, 0});
    // The answer may come after the dialog has closed, so the container is held as a checked
    // reference, while the captured `main` keeps the building record alive.
    eng::Ref<eng::SceneObject> container(&ResItemContainerGo);
    UtilResManager::GetMyRes(
        records,
        [main, container](const std::vector<std::shared_ptr<ResourceData>>& answer) {
            eng::SceneObject* parent = container.get();
            if (!parent) return;
            std::map<int, std::shared_ptr<ResourceData>> byId;
            for (const auto& r : answer)
                if (r) byId[r->id()] = r;
            for (const auto& [resId, pool] : main->dicRes) {
                const auto it = byId.find(resId);
                // A resource missing from the answer still gets its lines, only without an icon.
                const std::string icon = it != byId.end() ? it->second->img() : std::string();
                const auto line = [&](const std::string& text) { MainCityResNumItemCtrl::Show(*parent, icon, text); };
                if (pool->addNum >= 1) {
                    // The interval divides below, so it must be at least 1. An addNum of 5 with an
                    // interval of 60 gives 5 * 3600 / 60 = 300.
                    if (pool->addIntervalS >= 1)
                        line(HotBehaviour::LANG(867) + std::to_string(pool->addNum * 3600 / pool->addIntervalS) +
                             HotBehaviour::LANG(868));
                    line(HotBehaviour::LANG(870) + std::to_string(pool->maxNum));
                }
                if (resId != kCommonResId && pool->growPlayerNum >= 1)
                    line(HotBehaviour::LANG(871) + std::to_string(pool->growPlayerNum));
            }
        },
        [](const std::string& error) { eng::log::error(error); });
}
