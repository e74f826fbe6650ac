#pragma once
// The model picture capture, in its least form until the model renderer
// comes: it reports one empty render texture under its id on a later frame;
// destroying its object before then ends it with an empty report.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/scene.h"

class CardHeroModel;

class CardModelPictureCaptureCtrl : public eng::Behaviour {
public:
    using Pictures = std::map<std::string, std::shared_ptr<eng::RenderTexture>>;

    CardModelPictureCaptureCtrl() : eng::Behaviour(kUpdate) {}

    // A capture object under `parent` for `hero`; `onFinished` runs once.
    static eng::Ref<eng::SceneObject> Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> hero,
                                           const std::string& id, eng::Vec3 cameraPos, int textureSize,
                                           bool forceLoadAllAnim, std::function<void(const Pictures&)> onFinished);

protected:
    void update() override;
    void on_destroy() override;

private:
    void Report(const Pictures& pictures);

    std::shared_ptr<CardHeroModel> hero;
    std::string id;
    int textureSize = 0;
    int64_t shownFrame = 0;
    std::function<void(const Pictures&)> onFinished;
};

// Hands the capture to the screens below that start it (the arena's pictures).
void RegisterCardModelPictureCapture();
