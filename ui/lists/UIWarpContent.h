#pragma once
// A long list or grid on the kit's scroll rect that keeps item instances for
// the lines in view only. It sizes the content for every entry, keeps
// `viewCount` lines of live instances from the current line on, parks the
// instances leaving that window (inactive) and reuses them, oldest first, for
// the entries entering it, and binds each one to its entry through
// `onInitializeItem`. New instances are copies of one template.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/scene.h"

namespace eng {
class LayoutRect;
class ScrollRect;
}  // namespace eng

class UIWarpContent;

// A copy of a list's item template under `parent`: the parent's layer, no
// world placement kept, uniform scale `scale`. A missing template or parent
// is logged against `context` and gives none.
eng::Ref<eng::SceneObject> CopyWarpItem(const eng::Ref<eng::SceneObject>& prefab, eng::Transform* parent, float scale,
                                        const eng::Object* context);

// The data index an instance shows (-1 while parked) and its placement.
class UIWarpContentItem : public eng::Behaviour {
public:
    UIWarpContentItem() = default;
    UIWarpContentItem(const UIWarpContentItem&) = default;
    ENG_CLONEABLE(UIWarpContentItem)

    int Index() const { return index; }
    void set_WarpContent(UIWarpContent* list) { warpContent = list; }
    // Places the instance (tweened over 0.5 s with `animate`), names it "00"..
    // "09" below ten ("0-1" for -1), and binds an index >= 0 through the list's
    // callback.
    void SetIndex(int value, bool animate);

protected:
    void on_destroy() override { warpContent = {}; }

private:
    int index = -1;
    eng::Ref<UIWarpContent> warpContent;
};

class UIWarpContent : public eng::Behaviour {
public:
    enum class Arrangement { Horizontal = 0, Vertical = 1 };

    UIWarpContent() = default;
    // A copy keeps the settings, not the instances.
    UIWarpContent(const UIWarpContent& o)
        : eng::Behaviour(o),
          arrangement(o.arrangement),
          maxPerLine(o.maxPerLine),
          cellWidth(o.cellWidth),
          cellHeight(o.cellHeight),
          cellWidthSpace(o.cellWidthSpace),
          cellHeightSpace(o.cellHeightSpace),
          viewCount(o.viewCount),
          scrollRect(o.scrollRect),
          content(o.content),
          goItemPrefab(o.goItemPrefab),
          itemScale(o.itemScale) {}
    ENG_CLONEABLE(UIWarpContent)

    std::function<void(eng::SceneObject&, int)> onInitializeItem;
    Arrangement arrangement = Arrangement::Horizontal;
    int maxPerLine = 1;
    float cellWidth = 200, cellHeight = 200;
    float cellWidthSpace = 0, cellHeightSpace = 0;
    int viewCount = 5;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::SceneObject> content;
    eng::Ref<eng::SceneObject> goItemPrefab;
    float itemScale = 1;

    void Init(int dataCount);
    // Stores a changed count and resizes the content.
    void setDataCount(int count);
    int DataCount() const { return dataCount; }
    // Rebinds every live instance to its own index.
    void RefreshItems();
    void RefreshItemAt(int index);
    // The caller inserted / deleted entry `dataIndex`; out of range: ignored.
    void AddItem(int dataIndex);
    void DelItem(int dataIndex);
    // Eases the horizontal position halfway toward x.
    void MoveScrollRect(float x);
    // Destroys the live instances' objects and forgets every instance.
    void ClearAll();
    void ShowCardEffect() {}
    eng::Vec3 getLocalPositionByIndex(int index) const;
    // A copy of the template under `parent` (its layer, scale itemScale).
    eng::Ref<eng::SceneObject> addChild(const eng::Ref<eng::SceneObject>& prefab, eng::Transform* parent);

    int CurrentLine() const { return curScrollPerLineIndex; }
    // Live instances in list order, and the parked ones oldest first.
    const std::vector<eng::Ref<UIWarpContentItem>>& LiveItems() const { return listItem; }
    const std::deque<eng::Ref<UIWarpContentItem>>& ParkedItems() const { return unUseItem; }

protected:
    void on_destroy() override;

private:
    void onValueChanged(eng::Vec2 normalized);
    int currentLine() const;
    void setUpdateRectItem(int line);
    void createItem(int dataIndex);
    bool isLive(int dataIndex) const;
    eng::LayoutRect* contentRect() const;

    int dataCount = 0;
    int curScrollPerLineIndex = -1;
    std::vector<eng::Ref<UIWarpContentItem>> listItem;
    std::deque<eng::Ref<UIWarpContentItem>> unUseItem;
};
