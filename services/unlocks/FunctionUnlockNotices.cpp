#include "services/unlocks/FunctionUnlockNotices.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

std::vector<FunctionUnlockDialogBaseCtrl::Shown>& FunctionUnlockDialogBaseCtrl::ShownNotices() {
    struct Tag;
    return eng::reset_static<std::vector<Shown>, Tag>();
}

std::shared_ptr<PlayerLevelUnlockFunctionDialogCtrl> PlayerLevelUnlockFunctionDialogCtrl::Show(
    const FunctionUnlockConfigList& configDataList, FunctionUnlockCompleted onComplete) {
    ShownNotices().push_back({"PlayerLevelUnlockFunctionDialogCtrl", configDataList, std::move(onComplete), false});
    return nullptr;
}

std::shared_ptr<MainCityLvUnlockFunctionDailogCtrl> MainCityLvUnlockFunctionDailogCtrl::Show(
    const FunctionUnlockConfigList& configDataList, FunctionUnlockCompleted onComplete) {
    ShownNotices().push_back({"MainCityLvUnlockFunctionDailogCtrl", configDataList, std::move(onComplete), false});
    return nullptr;
}

std::shared_ptr<SingleFunctionUnlockDialogCtrl> SingleFunctionUnlockDialogCtrl::Show(
    const FunctionUnlockConfigDataPtr& configDataList, FunctionUnlockCompleted onComplete, bool isPreview) {
    ShownNotices().push_back({"SingleFunctionUnlockDialogCtrl", {configDataList}, std::move(onComplete), isPreview});
    return nullptr;
}

eng::Ref<eng::SceneObject> FunctionUnlockTipsIconCtrl::Show(eng::Transform& parent,
                                                           const FunctionUnlockConfigDataPtr& configData) {
    zr_calls::Note("FunctionUnlockTipsIconCtrl.Show", configData ? eng::Json(configData->Id()) : eng::Json());
    return eng::SceneObject::create(NAME, &parent);
}
