#pragma once
// The friends screen's recycled list: a slot per entry, rows built only as
// they come into view (at most six live) and parked under a hidden parent for
// reuse. The screen makes and parks the rows through two callbacks.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "ui/core/UIBase.h"

// The kind of a friends list, also its tab index; MakeList: recommended players and search results.
enum class FriendType : int32_t { FriendList = 0, AcceptList = 1, MakeList = 2, BlackList = 3 };

class FriendScrollCtrl : public UIBase {
    ZR_CLASS(FriendScrollCtrl, UIBase, "FriendScrollCtrl")

public:
    static constexpr const char* kSlotPath = "BuildOut/ScenePrefabs/Friend/FriendItemParent";
    // Put the row of `index` into `slot`, making it when there is none.
    using CreateFriendItemCallBack = std::function<void(eng::SceneObject* slot, int index, FriendType kind)>;
    // Move the row of `index` under `parking`.
    using HideShowItemCallBack = std::function<void(eng::SceneObject* parking, int index)>;

    // ---- set on the template
    eng::Ref<eng::SceneObject> Container;
    eng::Ref<eng::LayoutRect> ContainerRect;
    eng::Ref<eng::SceneObject> ItemHideContainer;

    CreateFriendItemCallBack _createFriendItemCallBack;
    HideShowItemCallBack _hideShowItemCallBack;
    int _itemCount = 0;
    int _initShowItemCount = 5;
    std::vector<eng::Ref<eng::SceneObject>> _itemParentList;
    float _posY = 1;
    int _lastIdx = 4;
    FriendType _type = FriendType::FriendList;
    float _width = 0, _height = 0;

    void InitScrollCtrl(int count, CreateFriendItemCallBack create, HideShowItemCallBack hide, FriendType kind);
    void Clear();
    // The scroll view's value change, with its normalized position.
    void OnScrollValueChanged(eng::Vec2 position);

protected:
    void OnCreate() override;

private:
    void ScrollDown();
    void ScrollUp();
    void Create(int index);
    void Park(int index);
    float OffsetY() const;
};
