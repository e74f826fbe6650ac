#pragma once
// A scroll list that comes to rest with one item centred on a marker and
// shrinks and fades the items by their distance from it. ScrollRectCenter is
// the kit scroll rect with its late step replaced by a glide of the content
// to the proxy's target; ScrollRectCenterProxy, on the same object, computes
// that target from the centred index, reshapes the items while the list
// moves, picks the item nearest the marker when a drag ends and tells its
// owner. The items are the children of the content, laid out by a grid.
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui_events.h"
#include "framework/BattleEvent.h"

class ScrollRectCenterProxy;

class ScrollRectCenter : public eng::ScrollRect {
public:
    // Smoothing time of the glide, in seconds.
    static constexpr float kGlideTime = 0.05f;

    ScrollRectCenter() = default;
    ScrollRectCenter(const ScrollRectCenter& o) : eng::ScrollRect(o) {}
    ENG_CLONEABLE(ScrollRectCenter)

    // The in/out speed of the glide.
    eng::Vec2 currentVelocity{};

    ScrollRectCenterProxy* scrollRectCenterProxy() const;

    void late_update() override;

protected:
    void awake() override;
};

class ScrollRectCenterProxy : public eng::Behaviour, public eng::PointerEventHandler {
public:
    enum class TransformationType { Scale = 0, Alpha = 1, Both = 2 };

    ScrollRectCenterProxy() = default;
    ScrollRectCenterProxy(const ScrollRectCenterProxy& o)
        : eng::Behaviour(o),
          CenterTransform(o.CenterTransform),
          TransformationScaleRang(o.TransformationScaleRang),
          TransformationAlphaRang(o.TransformationAlphaRang),
          transformationType(o.transformationType) {}
    ENG_CLONEABLE(ScrollRectCenterProxy)
    void remap(const CloneMap& map) override { CenterTransform = map.remap(CenterTransform); }

    // The centre marker.
    eng::Ref<eng::LayoutRect> CenterTransform;
    // Ranges in item spacings.
    float TransformationScaleRang = 2;
    float TransformationAlphaRang = 2;
    bool isDraging = false;
    TransformationType transformationType = TransformationType::Both;
    int centerItemIndex = 0;
    // Where the content glides to, on the scroll axis.
    float contentTargetPosition = 0;
    // Told the new centred index.
    BattleLogic::Event<int> OnItemCenter;

    eng::ScrollRect* scrollRect() const { return owner().get<eng::ScrollRect>(); }
    eng::GridLayoutGroup* ContentLayoutGroup() const;
    // Content size on the scroll axis over the number of items.
    float ItemSpacingLength() const;
    float RatioScaleRange() const;
    float RatioAlphaRange() const;

    // Content at zero, the listener added, and the items reshaped at the end of the frame.
    void InitComponent(BattleLogic::Event<int>::Handler onItemCenter);
    // Centres the item (below 0: item 0) at the end of the frame.
    void SetUpdateItemCenter(int index);
    void OnDrag(eng::PointerEventData& data);
    void OnEndDrag(eng::PointerEventData& data);
    void UpdateAllCotentItemTransform();
    // The item nearest the marker (ties: the lower index); -1 without a marker.
    int CalculateProximalItemIndex();
    void OnUpdateContentPosition();

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

protected:
    void start() override;

private:
    eng::Routine UpdateItemsAtEndOfFrame();
    eng::Routine CenterAtEndOfFrame(int index);
    void ChangeCenter(int index);
    void UpdateItemTransform(eng::SceneObject& item);
};
