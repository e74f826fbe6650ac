#pragma once
// The overlay kinds drawn over one map unit. Each binds the parts of its
// template by name (a child of the field's name, else the overlay's own
// object) when it is created; the unit view hands it its data and calls
// Init once, then Show and Hide (tilemap/TileUnitItem.h). The emotion bubble
// is made directly by its step with one creation argument.
#include <memory>
#include <string>

#include "engine/anim_events.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/ZRTimer.h"
#include "tilemap/MapItemUICtrl.h"

class ParticleEffectPlayCtrl;
class UIImage;
class ZRTMSpriteImpl;

// The emotion a bubble shows ("npc_emotion_" + its number).
enum class Emotion : int32_t {
    None = 0,
    Surprised = 1,
    Doubt = 2,
    Pleasure = 3,
    Motivated = 4,
    Anger = 5,
    Sweat = 6,
    Hesitate = 7,
    Silence = 8,
    Inspiration = 9,
    Asleep = 10,
};

template <>
struct eng::rt::EnumNames<Emotion> {
    static std::string full_name() { return "Emotion"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"None", 0},      {"Surprised", 1}, {"Doubt", 2},   {"Pleasure", 3},    {"Motivated", 4}, {"Anger", 5},
                {"Sweat", 6},     {"Hesitate", 7},  {"Silence", 8}, {"Inspiration", 9}, {"Asleep", 10}};
    }
};

namespace map_item_ui {
// The centre of the tiles the sprite occupies, moved by `offset` (map units), as a world point.
eng::Vec3 AnchorWorld(const ZRTMSpriteImpl& sprite, eng::Vec3 offset = {});
// Data value `i` as the unit's engine sprite; null when it is none.
ZRTMSpriteImpl* SpriteAt(const eng::rt::Args& data, size_t i);
}  // namespace map_item_ui

class MapItemUI_BubbleDialog : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_BubbleDialog, MapItemUICtrl, "MapItemUI_BubbleDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIBubbleDialog";
    eng::Ref<eng::CanvasGroup> CanvasGroup;
    eng::Ref<eng::Text> ContentText;
    eng::tween::SequencePtr sequence;
    std::shared_ptr<ZRTimer> timer;
    bool isShowing = false;
    int32_t Cd = 20;

    // True from a show until Cd seconds later (the bubble itself shows 6 s).
    bool IsShowing() const { return isShowing; }
    void Show() override;
    void Hide() override;

protected:
    void OnCreate() override;
};

class MapItemUI_CircleProgress : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_CircleProgress, MapItemUICtrl, "MapItemUI_CircleProgress")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUICircleProgress";
    eng::Ref<eng::Image> imgCircle;
    eng::Ref<eng::LayoutRect> RTCircle;
    eng::Ref<eng::LayoutRect> RTShadow;
    std::shared_ptr<eng::tween::Tween> _tweener;
    // The loading mask held while the ring fills.
    std::string uuid;

    // Data: (duration in seconds, the unit's engine sprite).
    void Show() override;
    // Stops the fill where it is; the mask always closes.
    void Hide() override;

protected:
    void OnCreate() override;
};

class MapItemUI_Emotion : public MapItemUICtrl {
    ZR_CLASS(MapItemUI_Emotion, MapItemUICtrl, "MapItemUI_Emotion")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIEmotion";
    static constexpr const char* kState = "ef_ui_zytc_Ani_002";
    eng::Ref<eng::SceneObject> emotionGO;
    std::shared_ptr<UIImage> imgEmotion;
    eng::Ref<eng::Animator> animator;
    // Creation argument 0.
    Emotion emotion = Emotion::None;

protected:
    void OnCreate() override;
    void OnBind() override;
};

class MapItemUI_HuanglinResUpTxt : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_HuanglinResUpTxt, MapItemUICtrl, "MapItemUI_HuanglinResUpTxt")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIHuanglinResUpTxt";
    eng::Ref<eng::SceneObject> content;
    eng::Ref<eng::Text> txtUp;
    std::shared_ptr<eng::tween::Tween> _tweener;

    // Data: (the change). Rises for 2 s, then the overlay is gone.
    void Show() override;
    void Hide() override;

protected:
    void OnCreate() override;
};

class MapItemUI_OccupyFlag : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_OccupyFlag, MapItemUICtrl, "MapItemUI_OccupyFlag")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIOccupyFlag";
    static constexpr const char* kEffect = "BuildOut/Art/EffectUI_q41/ef_ui_guajzlqz.prefab";
    eng::Ref<ParticleEffectPlayCtrl> flagFXCtrl;
    eng::Ref<eng::SceneObject> flagGO;

    // Data: (play the effect first, the unit's engine sprite).
    void Show() override;
    void Hide() override;

protected:
    void OnCreate() override;
};

class MapItemUI_OccupyPoint : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_OccupyPoint, MapItemUICtrl, "MapItemUI_OccupyPoint")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIOccupyPoint";
    static constexpr const char* kEffect = "BuildOut/Art/EffectUI_q41/ef_ui_guajzl.prefab";
    static constexpr const char* kStar = "BuildOut/ScenePrefabs/Adventure/OccupyPointStar";
    eng::Ref<ParticleEffectPlayCtrl> occupyFXCtrl;

    // Data: (map position, fly the stars). One value flies them too.
    void Show() override;
    void Hide() override;

protected:
    void OnCreate() override;

private:
    void FlyStars();
};

class MapItemUI_OnFighting : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_OnFighting, MapItemUICtrl, "MapItemUI_OnFighting")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIFighting";
    void Show() override;
    // The marker goes: the next show makes a new one.
    void Hide() override;
};

class MapItemUI_PickupGetAnim : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_PickupGetAnim, MapItemUICtrl, "MapItemUI_PickupGetAnim")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIPickupGetAnim";
    // Data: (the added resources as a resource map, the scene object they come from).
    void Show() override;
};

class MapItemUI_PlayImg : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_PlayImg, MapItemUICtrl, "MapItemUI_PlayImg")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIPlayImg";
    static constexpr const char* kAtlas = "UIBattleAtlas";
    eng::Ref<eng::LayoutRect> contentRT;
    std::shared_ptr<UIImage> imgOne;
    std::shared_ptr<eng::tween::Tween> _tweener;

    // Data: (sprite name, the unit's engine sprite, anchor type "TOP").
    void Show() override;
    void Hide() override;

protected:
    void OnCreate() override;
};

class MapItemUI_UnlockTips : public MapItemUICtrl {
    ZR_CLASS_NO_MEMBERS(MapItemUI_UnlockTips, MapItemUICtrl, "MapItemUI_UnlockTips")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIUnlockTips.prefab";
    eng::Ref<eng::Text> UnlockTipsText;
    // Data: (the function's title).
    void Show() override;

protected:
    void OnCreate() override;
};

void RegisterMapOverlayClasses();
