#pragma once
// A list that loads more entries when the player drags past its far end and
// lets go (past the top of a vertical list, past the right end of a
// horizontal one): a loading row joins the grid, the loaders are called, and
// each loader's done callback removes its own row.
#include "engine/ui/scroll_rect.h"
#include "framework/BattleEvent.h"
#include "framework/ZRCallBack.h"
#include "ui/core/UIBase.h"
#include "ui/lists/UIGrid.h"

class UIScrollRect : public UIBase {
    ZR_CLASS(UIScrollRect, UIBase, "UIScrollRect")

public:
    // The list's items; the loading rows join it.
    Hot<UIGrid> grid;
    // The template of the loading row.
    eng::Ref<eng::SceneObject> loading;
    // The scroll rect whose position is tested.
    eng::Ref<eng::ScrollRect> _scrollRect;
    // Each handler is given a done callback that removes that pull's row.
    BattleLogic::Event<ZRCallBackVoid> loadingAction;

    void OnBeginDrag(eng::PointerEventData& eventData);
    void OnEndDrag(eng::PointerEventData& eventData);
    // Adds a loading row and calls the loaders; nothing without a loader.
    void Load();

protected:
    void OnCreate() override;
    void OnUpdate(float) override {}
    void OnDispose() override {}
};
