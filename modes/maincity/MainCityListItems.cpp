/*
 * Creates and fills the small items of the city dialogs, and fades map obstacles. Each item's
 * static Show instantiates the prefab at the class's kPath under a parent, fills it once and
 * returns it, or returns null when nothing was created. The fillers test most widget references
 * before use, so a prefab may leave out a label or a badge. The obstacle works differently: it
 * sizes its collider at creation and afterwards reacts only to trigger events.
 */
#include "modes/maincity/MainCityListItems.h"

#include <cmath>

#include "data/ZRResourcesHelper.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"

namespace {
// T must provide a static kPath naming its prefab. The result can be null, which is why each Show
// tests it before filling.
template <class T>
std::shared_ptr<T> AddItem(eng::SceneObject& parent, bool sizeZero = false) {
    return LogicUtils::AddHotChild<T>(&parent.transform(), T::kPath, sizeZero);
}
}  // namespace

// ---------------------------------------------------------------- unlocked-building tile

void MainCitySceneSimpleBuidingCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCitySceneSimpleBuidingCtrl>& c) {
    // The fields are registered under string names, so renaming a member does not rename its entry
    // here; the two have to be changed together.
    c.field("imgIcon", &MainCitySceneSimpleBuidingCtrl::imgIcon);
    c.field("text", &MainCitySceneSimpleBuidingCtrl::text);
    c.field("txtNum", &MainCitySceneSimpleBuidingCtrl::txtNum);
    c.field("goNew", &MainCitySceneSimpleBuidingCtrl::goNew);
}

std::shared_ptr<MainCitySceneSimpleBuidingCtrl> MainCitySceneSimpleBuidingCtrl::Show(eng::SceneObject& parent,
                                                                                     const std::string& iconName,
                                                                                     const std::string& textString,
                                                                                     int32_t num, bool isNew) {
    auto item = AddItem<MainCitySceneSimpleBuidingCtrl>(parent);
    if (item) item->SetData(iconName, textString, num, isNew);
    return item;
}

void MainCitySceneSimpleBuidingCtrl::SetData(const std::string& imgPath, const std::string& textString, int32_t num,
                                             bool isNew) {
    if (text) text->set_text(textString);
    const std::vector<std::string> parts = LogicUtils::Explode(imgPath, ";");
    const std::string path = parts.empty() ? std::string() : parts.front();
    if (!path.empty() && imgIcon) {
        // The callback holds a checked reference instead of a raw pointer, because the tile may be
        // gone by the time its texture has loaded.
        eng::Ref<eng::RawImage> icon = imgIcon;
        ZRResourcesHelper::LoadTextureToRawImage(imgIcon.get(), path, [icon](eng::Ref<eng::Texture2D> tex) {
            eng::RawImage* image = icon.get();
            // Zero sizes are turned away before the two divisions below.
            if (!image || !tex || tex->width <= 0 || tex->height <= 0) return;
            const float r = static_cast<float>(tex->width) / static_cast<float>(tex->height);
            // A 256x128 texture has r = 2 and h = 60, so it becomes 120x60 and is scaled by 1.5. A
            // square one gives h = 120 and keeps its scale. The comparison with 100 uses h before
            // rounding: 99.5 is laid out as 100 high but still scaled.
            const float h = 120 / r;
            if (auto* rect = image->layout_rect()) rect->set_size_delta({120, std::ceil(h)});
            if (h < 100) image->transform().set_local_scale({1.5f, 1.5f, 1.5f});
        });
    }
    if (goNew) goNew->set_active(isNew);
    if (txtNum) {
        // The badge and the count exclude each other: a new building hides the count's whole
        // object, an existing one shows for example "X3".
        txtNum->owner().set_active(!isNew);
        if (!isNew) txtNum->set_text("X" + std::to_string(num));
    }
}

// ---------------------------------------------------------------- resource line

void MainCityResNumItemCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityResNumItemCtrl>& c) {
    c.field("imgIcon", &MainCityResNumItemCtrl::imgIcon);
    c.field("text", &MainCityResNumItemCtrl::text);
}

std::shared_ptr<MainCityResNumItemCtrl> MainCityResNumItemCtrl::Show(eng::SceneObject& parent,
                                                                     const std::string& iconName,
                                                                     const std::string& textString) {
    auto item = AddItem<MainCityResNumItemCtrl>(parent);
    if (item) item->SetData(iconName, textString);
    return item;
}

// The text is set before the icon is looked at, so a line without an icon name still shows its
// figure and keeps the prefab's picture. Note that the second part of "a;b" is used here, while
// the building tile takes the first.
void MainCityResNumItemCtrl::SetData(const std::string& iconName, const std::string& textString) {
    if (text) text->set_text(textString);
    if (iconName.empty()) return;
    const std::vector<std::string> parts = LogicUtils::Explode(iconName, ";");
    if (parts.empty()) return;
    ZRResourcesHelper::LoadSpriteToImage(imgIcon.get(), kAtlas, parts.size() > 1 ? parts[1] : parts[0]);
}

// ---------------------------------------------------------------- unit tile

void MainCityPawnItemCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityPawnItemCtrl>& c) {
    c.field("imgIcon", &MainCityPawnItemCtrl::imgIcon);
    c.field("text", &MainCityPawnItemCtrl::text);
    c.field("goNew", &MainCityPawnItemCtrl::goNew);
    c.field("txtlevel", &MainCityPawnItemCtrl::txtlevel);
}

std::shared_ptr<MainCityPawnItemCtrl> MainCityPawnItemCtrl::Show(eng::SceneObject& parent, const std::string& iconName,
                                                                 const std::string& textString, int32_t level,
                                                                 bool isNew) {
    auto item = AddItem<MainCityPawnItemCtrl>(parent);
    if (item) item->SetData(iconName, textString, level, isNew);
    return item;
}

void MainCityPawnItemCtrl::SetData(const std::string& iconName, const std::string& textString, int32_t level,
                                   bool isNew) {
    if (text) text->set_text(textString);
    if (txtlevel) txtlevel->set_text(std::to_string(level));
    // The name goes to the loader whole; unlike in the two items above, it is not split at ";".
    if (!iconName.empty()) ZRResourcesHelper::LoadTextureToRawImage(imgIcon.get(), iconName);
    if (goNew) goNew->set_active(isNew);
}

// ---------------------------------------------------------------- older mission item

void MainCityItemCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityItemCtrl>& c) {
    c.field("img", &MainCityItemCtrl::img);
    c.field("NameAndLevelLabel", &MainCityItemCtrl::NameAndLevelLabel);
    c.field("ResTipAnchor", &MainCityItemCtrl::ResTipAnchor);
    c.field("UpgradeAnchor", &MainCityItemCtrl::UpgradeAnchor);
}

std::shared_ptr<MainCityItemCtrl> MainCityItemCtrl::Show(eng::SceneObject& parentObj, const MainCityData& data) {
    // The only item here that asks AddHotChild for sizeZero; the others leave it false.
    auto item = AddItem<MainCityItemCtrl>(parentObj, true);
    if (item) item->init(data);
    return item;
}

void MainCityItemCtrl::init(const MainCityData&) { ZRResourcesHelper::LoadSpriteToImage(img.get(), "CardAtlas", "silver"); }

// ---------------------------------------------------------------- map obstacle

void MainCityObstacleBuilding::RegisterMembers(eng::rt::ClassBuilder<MainCityObstacleBuilding>& c) {
    // The handlers are registered under the names of the 2D trigger messages, so these strings
    // must stay as they are.
    c.method("OnTriggerEnter2D", &MainCityObstacleBuilding::OnTriggerEnter2D);
    c.method("OnTriggerExit2D", &MainCityObstacleBuilding::OnTriggerExit2D);
}

void MainCityObstacleBuilding::OnCreate() {
    bgImg = gameObject->get<eng::RawImage>();
    myBoxCollider2D = gameObject->get<eng::BoxCollider2D>();
    if (!bgImg || !myBoxCollider2D) return;
    // The size is taken once, at creation; a picture resized later does not carry its collider
    // along.
    if (auto* r = bgImg->layout_rect()) myBoxCollider2D->size = r->rect().size();
}

// Starts a tween over kFadeSeconds towards the given opacity: 0.5 on entering, 1 on leaving.
// Without a picture nothing happens.
void MainCityObstacleBuilding::FadeTo(float alpha) {
    if (bgImg) eng::tween::fade(*bgImg, alpha, kFadeSeconds);
}

void MainCityObstacleBuilding::OnTriggerEnter2D(eng::Collider2D*) { FadeTo(kHiddenAlpha); }
void MainCityObstacleBuilding::OnTriggerExit2D(eng::Collider2D*) { FadeTo(1); }
