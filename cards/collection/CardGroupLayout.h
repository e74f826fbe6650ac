#pragma once
// The horizontal cell layout of the card heap and of the slot row: cell i of
// the children (by sibling index) sits at x = width × i + head + width / 2,
// anchored at the left middle; the layout is as wide as its cells and both
// spaces. Children slide to their cells over the deck scene's move time.
#include <functional>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"

class CardGroupLayout : public HotBehaviour {
    ZR_CLASS(CardGroupLayout, HotBehaviour, "CardGroupLayout")

public:
    // Told whether the cell lies left of where the child was.
    using MoveCallback = std::function<void(bool toLeft)>;

    void Init(float ceilWidth, float headSpace, float tailSpace, int totalCount);
    void AddOneGrid(int index);
    eng::Vec2 GetGridAnchorPos(const eng::LayoutRect& rect) const;
    void RefreshGrid();
    // Puts `child` under the layout if it is elsewhere, at `index` unless -1.
    void SetChildIndex(eng::Transform& child, int index);
    // A new move of a child first stops the one running, so a card moved
    // again starts where it is.
    void MoveToGridPosition(eng::Transform& child, bool immediately, MoveCallback callback);
    void Update() override;

    float _ceilWidth = 0;
    float _headSpace = 0;
    float _tailSpace = 0;
    int _totalCount = 0;
    bool needRefreshPosition = false;

private:
    eng::Vec2 CellPos(int siblingIndex) const;
    void Place(eng::Transform& child);
    void SetWidth(int count);
};
