#pragma once
// What the card draw asks of the card screens and the collection above it:
// the debris face, the hero's model picture and its drag-to-turn viewer. Set
// once at start-up (app/hooks/CardDrawHooks.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "framework/Hook.h"

namespace eng {
class RenderTexture;
class SceneObject;
class Transform;
}  // namespace eng
class CardDebrisData;
class CardHeroModel;

struct DivinationHooks {
    using PictureDone = std::function<void(const std::shared_ptr<eng::RenderTexture>& picture)>;

    // CardDebrisUICtrl::Show: the face's object, none when its template is missing
    Hook<eng::Ref<eng::SceneObject>(eng::Transform* parent, const CardDebrisData& data, bool needShowOwnCount,
                                    bool needShowCount, bool isShowCountTextBg, bool showRarityEffect)>
        showDebrisFace{"DivinationHooks.showDebrisFace"};
    // CardModelPictureCaptureCtrl::ShowSingle, its capture camera then put at
    // `cameraPos`: the capture's object, none when its template is missing
    Hook<eng::Ref<eng::SceneObject>(eng::Transform* parent, std::shared_ptr<CardHeroModel> card,
                                    const std::string& playerId, int size, eng::Vec3 cameraPos, PictureDone done)>
        showModelPicture{"DivinationHooks.showModelPicture"};
    // HeroDragRotateModel::Init of the viewer on `drag` with the hero model
    // rendered under `modelGo`, playing its birth; false when there is none
    Hook<bool(eng::SceneObject& drag, eng::SceneObject& modelGo)> bindHeroDrag{"DivinationHooks.bindHeroDrag"};

    static DivinationHooks& inst() {
        static DivinationHooks hooks;
        return hooks;
    }
};
