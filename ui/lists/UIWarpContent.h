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
    void remap(const CloneMap& map) override {
        scrollRect = map.remap(scrollRect);
        content = map.remap(content);
        goItemPrefab = map.remap(goItemPrefab);
    }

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
    // Edits of the caller's list `data` shown with it, one entry per line:
    // the instances below a removed entry slide up over 0.5 s, an inserted
    // entry rebinds the instances from it on; then, a frame later, the window
    // follows the first live instance. An index out of `data`'s range changes
    // nothing.
    template <class T>
    void RemoveItemAt(std::vector<T>& data, int index) {
        if (!inRange(index, data.size(), "RemoveItemAt")) return;
        data.erase(data.begin() + index);
        removedAt(index, static_cast<int>(data.size()));
    }
    template <class T>
    void InsertItemAt(std::vector<T>& data, int index, T entry) {
        if (!inRange(index, data.size() + 1, "InsertItemAt")) return;
        data.insert(data.begin() + index, std::move(entry));
        insertedAt(index, static_cast<int>(data.size()));
    }
    template <class T>
    void ReplaceItem(std::vector<T>& data, int removeIndex, T entry, int insertIndex) {
        if (!inRange(removeIndex, data.size(), "ReplaceItem") || !inRange(insertIndex, data.size(), "ReplaceItem"))
            return;
        data.erase(data.begin() + removeIndex);
        data.insert(data.begin() + insertIndex, std::move(entry));
        replaced();
    }
    // Rebinds live instance k (animated): below `start` to its own index, from
    // `start` on to index, index + 1, ...; a missing instance is made for the
    // next entry.
    void ReLoadFormIndex(int start, int index);
    // The same, but the instance at `start` binds at once and a missing one is
    // made a frame later.
    void ReloadFromIndexForInsert(int start, int index);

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
    eng::Routine createItemLater(int dataIndex);
    eng::Routine updateWindowLater();
    void reload(int start, int index, bool forInsert);
    bool inRange(int index, size_t size, const char* op) const;
    void removedAt(int index, int count);
    void insertedAt(int index, int count);
    void replaced();
    bool isLive(int dataIndex) const;
    eng::LayoutRect* contentRect() const;

    int dataCount = 0;
    int curScrollPerLineIndex = -1;
    std::vector<eng::Ref<UIWarpContentItem>> listItem;
    std::deque<eng::Ref<UIWarpContentItem>> unUseItem;
};
