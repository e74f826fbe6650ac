/*
 * Gives the card draw its debris faces, model pictures and hero dragging by filling the slots of
 * DivinationHooks. The first two hooks return the created object, or an empty reference when
 * nothing was created. bindHeroDrag works on a model object that holds a picture capture, such as
 * the one showModelPicture returns, and ties its hero to the drag viewer.
 */
#include "app/hooks/CardDrawHooks.h"

#include <utility>

#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/ArmyAnimator.h"
#include "cards/collection/CardDebrisWidgets.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/ModelViewers.h"
#include "framework/HotGameObjectExt.h"
#include "modes/collection/carddraw/DivinationHooks.h"

void RegisterCardDrawHooks() {
    auto& hooks = DivinationHooks::inst();
    hooks.showDebrisFace.Set([](eng::Transform* parent, const CardDebrisData& data, bool needShowOwnCount,
                                bool needShowCount, bool isShowCountTextBg, bool showRarityEffect) {
        auto face = CardDebrisUICtrl::Show(parent, data, needShowOwnCount, needShowCount, isShowCountTextBg,
                                           showRarityEffect);
        return face ? face->gameObject : eng::Ref<eng::SceneObject>();
    });
    hooks.showModelPicture.Set([](eng::Transform* parent, std::shared_ptr<CardHeroModel> card,
                                  const std::string& playerId, int size, eng::Vec3 cameraPos,
                                  DivinationHooks::PictureDone done) {
        auto capture = CardModelPictureCaptureCtrl::ShowSingle(
            parent, std::move(card),
            [done = std::move(done)](const CardModelPictureCaptureCtrl::Pictures& pictures) {
                if (!done) return;
                // Runs once for each picture in the map, so an empty map never calls `done`.
                for (const auto& [key, picture] : pictures) done(picture);
            },
            playerId, size);
        if (!capture) return eng::Ref<eng::SceneObject>();
        // Placed only after ShowSingle has returned, in the camera's local space; a capture
        // without a camera keeps its object and skips this.
        if (capture->CaptureCamera) capture->CaptureCamera->owner().transform().set_local_position(cameraPos);
        return capture->gameObject;
    });
    hooks.bindHeroDrag.Set([](eng::SceneObject& drag, eng::SceneObject& modelGo) {
        auto viewer = HotGameObjectExt::GetHotComponent<HeroDragRotateModel>(drag);
        auto capture = HotGameObjectExt::GetHotComponentInChildren<CardModelPictureCaptureCtrl>(modelGo, true);
        // The hero model has to be present in the capture already; otherwise the answer is false
        // and the viewer is left untouched.
        if (!viewer || !capture || !capture->HeroModelGO) return false;
        auto locator = HotGameObjectExt::GetHotComponent<BattleLogic::ArmyServiceLocator>(*capture->HeroModelGO);
        if (!locator) return false;
        // Reached only once all parts are found, so true means that the viewer was initialised
        // with this hero's locator.
        viewer->Init(locator, BattleLogic::AnimAction::Birth);
        return true;
    });
}
