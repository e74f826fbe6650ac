#include "cards/screens/CardModelPictureCaptureCtrl.h"

#include "engine/runtime.h"
#include "modes/arena/ArenaModule.h"

eng::Ref<eng::SceneObject> CardModelPictureCaptureCtrl::Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> hero,
                                                             const std::string& id, eng::Vec3 cameraPos,
                                                             int textureSize, bool forceLoadAllAnim,
                                                             std::function<void(const Pictures&)> onFinished) {
    (void)cameraPos;
    (void)forceLoadAllAnim;
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("CardModelPictureCapture" + id, parent);
    auto& ctrl = go->add<CardModelPictureCaptureCtrl>();
    ctrl.hero = std::move(hero);
    ctrl.id = id;
    ctrl.textureSize = textureSize;
    ctrl.shownFrame = eng::Time::frame_count();
    ctrl.onFinished = std::move(onFinished);
    return go;
}

void CardModelPictureCaptureCtrl::update() {
    if (!onFinished || eng::Time::frame_count() <= shownFrame) return;
    Report({{id, std::make_shared<eng::RenderTexture>(textureSize, textureSize)}});
}

void CardModelPictureCaptureCtrl::on_destroy() {
    if (onFinished) Report({});
}

void CardModelPictureCaptureCtrl::Report(const Pictures& pictures) {
    auto done = std::move(onFinished);
    onFinished = nullptr;
    done(pictures);
}

void RegisterCardModelPictureCapture() { ArenaModule::StartPictureCapture = &CardModelPictureCaptureCtrl::Show; }
