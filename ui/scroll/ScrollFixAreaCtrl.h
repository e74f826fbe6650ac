#pragma once
// Pages through a row of equal cells by dragging, without a scroll rect: the
// cells of an area are lined up at a fixed pitch, the area follows the
// finger, and a release snaps it to the cell nearest to the distance dragged
// and tells the owner that cell's index. The owner can also jump to a cell.
#include "engine/scene.h"
#include "engine/ui_events.h"
#include "framework/ZRCallBack.h"

class ScrollFixAreaCtrl : public eng::Behaviour, public eng::PointerEventHandler {
public:
    enum class Arrangement { Horizontal = 0, Vertical = 1 };

    ScrollFixAreaCtrl() = default;
    ScrollFixAreaCtrl(const ScrollFixAreaCtrl& o)
        : eng::Behaviour(o),
          ScrollArrangement(o.ScrollArrangement),
          ScrollArea(o.ScrollArea),
          CellWidth(o.CellWidth),
          CellHeight(o.CellHeight),
          EndDragMoveTime(o.EndDragMoveTime) {}
    ENG_CLONEABLE(ScrollFixAreaCtrl)
    void remap(const CloneMap& map) override { ScrollArea = map.remap(ScrollArea); }

    Arrangement ScrollArrangement = Arrangement::Horizontal;
    // The moving area; its children are the cells, in index order.
    eng::Ref<eng::SceneObject> ScrollArea;
    float CellWidth = 0;
    float CellHeight = 0;
    // Seconds of the snap.
    float EndDragMoveTime = 0;

    // Takes the cells now in the area and lines them up.
    void Init(ZRCallBackInt scrollPointBack);
    // Snaps to the cell; nothing unless 0 <= itemIndex < the cell count.
    void OnMoveTargetItemIndex(int itemIndex);
    void OnBeginDrag(eng::PointerEventData& data);
    void OnDrag(eng::PointerEventData& data);
    void OnEndDrag(eng::PointerEventData& data);

    int TotalCount() const { return _totalCount; }

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

protected:
    // Runs after each drag step; nothing here.
    virtual void ScrollDragHandler() {}

private:
    void SnapTo(int index);

    int _totalCount = 0;
    eng::Vec3 _originalPos{};
    float _offset = 0;
    float _halfOffset = 0;
    ZRCallBackInt _scrollAreaUpdateBack;
};
