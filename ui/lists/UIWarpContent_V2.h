#pragma once
// A recycling list over a fixed set of instances the owner makes: it says how
// many it needs (the lines in view plus a buffer of lines on each side), takes
// them over once, and from then on only rebinds them to data indices as the
// view scrolls; an instance whose index does not change is not rebound. It
// can derive its line counts from the scroll rect (Dynamic), pads the cells,
// and reports a scroll to the chosen end so the owner loads the next page.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "framework/ZRCallBack.h"

namespace eng {
class LayoutRect;
class ScrollRect;
}  // namespace eng

class UIWarpContent_V2;

class UIWarpContentItem_V2 : public eng::Behaviour {
public:
    UIWarpContentItem_V2() = default;
    UIWarpContentItem_V2(const UIWarpContentItem_V2&) = default;
    ENG_CLONEABLE(UIWarpContentItem_V2)

    int Index() const { return index; }
    // Places the instance, names it ("0"-padded below ten) and binds it, for
    // every index, -1 and indices past the data included.
    void set_Index(int i);
    void set_WarpContent_v2(UIWarpContent_V2* list) { warpContent_v2 = list; }
    void RefreshWarpItem();
    void OnWarpItemExtraEvent();

protected:
    void on_destroy() override { warpContent_v2 = {}; }

private:
    int index = -1;
    eng::Ref<UIWarpContent_V2> warpContent_v2;
};

class UIWarpContent_V2 : public eng::Behaviour {
public:
    enum class OnUpdateValue { ValueZero = 0, ValueOne = 1 };
    enum class ViewLayoutType { Fixed = 0, Dynamic = 1 };
    enum class Arrangement { Horizontal = 0, Vertical = 1 };
    using ItemCallback = std::function<void(eng::SceneObject&, int)>;

    UIWarpContent_V2() = default;
    // A copy keeps the settings, not the instances or the callbacks.
    UIWarpContent_V2(const UIWarpContent_V2& o);
    ENG_CLONEABLE(UIWarpContent_V2)
    void remap(const CloneMap& map) override {
        scrollRect = map.remap(scrollRect);
        content = map.remap(content);
    }

    ItemCallback onInitializeItem, onRefreshCurItem, onDoItemExtraEvent;
    ZRCallBackVoid onUpdateDataCount;
    OnUpdateValue onUpdateValue = OnUpdateValue::ValueZero;
    ViewLayoutType viewLayoutType = ViewLayoutType::Fixed;
    Arrangement arrangement = Arrangement::Horizontal;
    float layoutHorizontalPadding = 0, layoutVerticalPadding = 0;
    int maxPerLine = 1;
    float cellWidth = 200, cellHeight = 200;
    float cellWidthSpace = 0, cellHeightSpace = 0;
    int viewLinesCount = 2;
    int updateDetalCount = 2;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::SceneObject> content;
    float itemScale = 1;

    void Init();
    int ItemPrefabCount() const { return _itemPrefabCount; }
    void CreatePrefabForShow(const std::vector<eng::Ref<eng::SceneObject>>& rows);
    void SetDataCount(int count);
    int DataCount() const { return dataCount; }
    bool CheckIsInited() const { return onInitializeItem && !listItem.empty(); }
    void RefreshCurRectItem();
    void DoItemExtraEvent();
    void SetContentToOriginalPos();
    void SetContentToTargetItemIndex(int dataIndex);
    eng::Ref<eng::SceneObject> addChild(const eng::Ref<eng::SceneObject>& prefab, eng::Transform* parent);
    eng::Vec3 getLocalPositionByIndex(int i) const;
    eng::Vec3 OriginalContentPos() const { return _originalContentPos; }
    int ViewStartIndex() const { return _viewStartIndex; }
    int ViewEndIndex() const { return _viewEndIndex; }
    // The instances, sorted by index after each window update.
    const std::vector<eng::Ref<UIWarpContentItem_V2>>& Items() const { return listItem; }

protected:
    void on_destroy() override;

private:
    void initViewLayout();
    void resizeContent();
    int currentLine() const;
    void onValueChanged(eng::Vec2 normalized);
    void setUpdateRectItem(int line);
    void setNewDataIndex(int position, int index);
    eng::LayoutRect* contentRect() const;

    int _itemPrefabCount = 0;
    int _viewStartIndex = 0, _viewEndIndex = 0;
    eng::Vec3 _originalContentPos{};
    int dataCount = -1;
    int curScrollPerLineIndex = -1;
    std::vector<eng::Ref<UIWarpContentItem_V2>> listItem;
};
