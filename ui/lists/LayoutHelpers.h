#pragma once
// Components that adjust a grid or a scroll view after the kit's layout:
// a slanted grid, a scroll content sized to its grid's lines, a horizontal
// scroll view that snaps to its nearest child, and the base of controllers
// that drive a recycling list.
#include <functional>
#include <vector>

#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui_events.h"

namespace eng {
class GridLayoutGroup;
class ScrollRect;
}  // namespace eng

class UIWarpContent;

// Lays the grid out once more, then, a frame later, takes the children from
// it and shifts each to the right by its height above 55 (10/21 per unit) and
// up by VerticalSlantValue per place.
class UIGridSlantLayout : public eng::Behaviour {
public:
    UIGridSlantLayout() = default;
    UIGridSlantLayout(const UIGridSlantLayout&) = default;
    ENG_CLONEABLE(UIGridSlantLayout)
    void remap(const CloneMap& map) override { GridLayout = map.remap(GridLayout); }

    eng::Ref<eng::GridLayoutGroup> GridLayout;
    float HorizontalSlantValue = 0;
    float VerticalSlantValue = 0;

    void SetSlantLayout();

private:
    eng::Routine Slant();
};

// Sizes the scroll content to the lines of the first grid below it.
class ScrollGridAutoSetup : public eng::Behaviour {
public:
    ScrollGridAutoSetup() : eng::Behaviour(kUpdate) {}
    ScrollGridAutoSetup(const ScrollGridAutoSetup&) = default;
    ENG_CLONEABLE(ScrollGridAutoSetup)

    bool isHorizontal = false;
    float spaceEnd = 20;
    // Set to resize on the next frame.
    bool refreshGrid = false;

    void RefreshGrid();

protected:
    void start() override { RefreshGrid(); }
    void update() override;
};

// Snaps a horizontal scroll view so that the child nearest to the content's
// x comes to rest at its slot, and reports which child that is.
class AutoCenterChild : public eng::Behaviour, public eng::PointerEventHandler {
public:
    using OnCenterHandler = std::function<void(int childIndex, eng::SceneObject* centerChild)>;
    AutoCenterChild() : eng::Behaviour(kLateUpdate) {}
    AutoCenterChild(const AutoCenterChild& o) : eng::Behaviour(o), centerSpeed(o.centerSpeed) {}
    ENG_CLONEABLE(AutoCenterChild)

    float centerSpeed = 9;
    // Handlers in add order; remove takes the id add gave.
    int add_onCenter(OnCenterHandler h);
    void remove_onCenter(int id);

    bool centering() const { return _centering; }
    float target() const { return _targetPos; }
    const std::vector<float>& childrenPositions() const { return _childrenPos; }

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

protected:
    void awake() override;
    void late_update() override;

private:
    eng::Ref<eng::ScrollRect> _scrollView;
    eng::Ref<eng::SceneObject> _content;
    eng::Ref<eng::SceneObject> _grid;
    std::vector<float> _childrenPos;
    float _targetPos = 0;
    bool _centering = false;
    std::vector<std::pair<int, OnCenterHandler>> onCenter;
    int lastHandlerId = 0;
};

// The base of controllers that fill a recycling list in their subtree.
class ZRBaseLayoutCtrl : public eng::Behaviour {
public:
    ZRBaseLayoutCtrl() = default;
    ZRBaseLayoutCtrl(const ZRBaseLayoutCtrl&) = default;
    ENG_CLONEABLE(ZRBaseLayoutCtrl)

    std::vector<eng::Ref<eng::Object>> listItem;
    bool isChanged = false;

    // Hands the list this object's OnInitializeItem, the scale and the count.
    virtual void Init(int listCount, float itemScale = 1);
    virtual void OnInitializeItem(eng::SceneObject& go, int dataIndex);
    virtual void DoAfterRefre();
    void clearAll();

protected:
    eng::Ref<UIWarpContent> warpContent;
};
