#pragma once
// The small list items of the city's dialogs (the tile of a building the next
// city level brings, a resource line, a unit tile, the older mission item) and
// the map obstacle that turns translucent while another collider overlaps it.
#include <memory>
#include <string>

#include "engine/assets/widgets.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "modes/maincity/MainCityBuildingData.h"
#include "ui/core/UIBase.h"

class MainCitySceneSimpleBuidingCtrl : public UIBase {
    ZR_CLASS(MainCitySceneSimpleBuidingCtrl, UIBase, "MainCitySceneSimpleBuidingCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScene/SimpleBuildingItem";
    eng::Ref<eng::RawImage> imgIcon;
    eng::Ref<eng::Text> text;
    eng::Ref<eng::Text> txtNum;
    eng::Ref<eng::SceneObject> goNew;

    static std::shared_ptr<MainCitySceneSimpleBuidingCtrl> Show(eng::SceneObject& parent, const std::string& iconName,
                                                                const std::string& textString, int32_t num, bool isNew);
    // Of "a;b" the first picture: 120 wide, as high as its shape asks, and
    // scaled 1.5 when that is under 100.
    void SetData(const std::string& imgPath, const std::string& textString, int32_t num, bool isNew);

protected:
    void OnCreate() override {}
};

class MainCityResNumItemCtrl : public UIBase {
    ZR_CLASS(MainCityResNumItemCtrl, UIBase, "MainCityResNumItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScene/resNumItem";
    static constexpr const char* kAtlas = "CommonAtlas";
    eng::Ref<eng::Image> imgIcon;
    eng::Ref<eng::Text> text;

    static std::shared_ptr<MainCityResNumItemCtrl> Show(eng::SceneObject& parent, const std::string& iconName,
                                                        const std::string& textString);
    // Of "a;b" the second sprite (the only one when there is one).
    void SetData(const std::string& iconName, const std::string& textString);

protected:
    void OnCreate() override {}
};

class MainCityPawnItemCtrl : public UIBase {
    ZR_CLASS(MainCityPawnItemCtrl, UIBase, "MainCityPawnItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScene/PawnItem";
    eng::Ref<eng::RawImage> imgIcon;
    eng::Ref<eng::Text> text;
    eng::Ref<eng::SceneObject> goNew;
    eng::Ref<eng::Text> txtlevel;

    static std::shared_ptr<MainCityPawnItemCtrl> Show(eng::SceneObject& parent, const std::string& iconName,
                                                      const std::string& textString, int32_t level, bool isNew);
    void SetData(const std::string& iconName, const std::string& textString, int32_t level, bool isNew);

protected:
    void OnCreate() override {}
};

class MainCityItemCtrl : public UIBase {
    ZR_CLASS(MainCityItemCtrl, UIBase, "MainCityItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Mission/MissionItem";
    eng::Ref<eng::Image> img;
    eng::Ref<eng::Text> NameAndLevelLabel;
    eng::Ref<eng::SceneObject> ResTipAnchor;
    eng::Ref<eng::SceneObject> UpgradeAnchor;

    static std::shared_ptr<MainCityItemCtrl> Show(eng::SceneObject& parentObj, const MainCityData& data);
    // Only the sprite "silver" of "CardAtlas".
    void init(const MainCityData& data);

protected:
    void OnCreate() override {}
};

// Needs a raw image and a 2D box collider on its own object.
class MainCityObstacleBuilding : public UIBase {
    ZR_CLASS(MainCityObstacleBuilding, UIBase, "MainCityObstacleBuilding")

public:
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kHiddenAlpha = 0.5f;
    eng::Ref<eng::RawImage> bgImg;
    eng::Ref<eng::BoxCollider2D> myBoxCollider2D;

    void OnTriggerEnter2D(eng::Collider2D* other);
    void OnTriggerExit2D(eng::Collider2D* other);

protected:
    // Takes the picture and the collider and sizes the collider to the picture.
    void OnCreate() override;

private:
    void FadeTo(float alpha);
};
