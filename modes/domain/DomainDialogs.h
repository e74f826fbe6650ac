#pragma once
// The small dialogs around the domains: the map popup with its dispatch and
// upgrade buttons, the overview's production panel, the list of what each
// domain type produces, and the star-up result screen.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/scene.h"
#include "ui/core/UIDialog.h"

struct DomainData;
struct DomainInfo;
namespace eng {
class Image;
class Text;
}  // namespace eng
namespace UIWrapper {
struct UIWrapper_DomainPopupDialog;
struct UIWrapper_DomainDetailsDialog;
struct UIWrapper_DomainResourceDialog;
struct UIWrapper_DomainUpstarDialog;
}  // namespace UIWrapper

// The popup beside a domain on the map: (type, position[, mask]). A caller
// passing two arguments keeps the mask of the last show.
class DomainPopupDialog : public UIDialog {
    ZR_CLASS(DomainPopupDialog, UIDialog, "DomainPopupDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Domain/DomainPopupDialog.prefab";
    int type = 0;
    // A world point in the UI camera's space.
    eng::Vec3 position{};
    bool mask = false;
    const eng::Vec3 offset{0, 2, 0};
    std::shared_ptr<UIWrapper::UIWrapper_DomainPopupDialog> wrapper;

    // Each opens its dialog blurred with the type over the popup.
    void OnDispatchClick();
    void OnUpgradeClick();

protected:
    void OnInit() override;
    void OnShown() override;
};

// "n/m": the per-minute production of a type truncated to a whole number; a
// value that is no number in range shows 0, warned.
std::string DomainProductText(int type);
// The mini image of the first produce of the type's level-1 row, from
// "CommonAtlas"; a row without produce leaves the image as it is.
void ShowDomainProduceIcon(eng::Image* image, int type);

// One row of the resource list: the produce's icon and its rate.
class DomainResItem : public UIBase {
    ZR_CLASS(DomainResItem, UIBase, "DomainResItem")

public:
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Text> text;
};

// What each domain type produces per minute: types 1 to 6, then 8 and 9.
// Its rows are made on every show and destroyed on every hide.
class DomainResourceDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainResourceDialog, UIDialog, "DomainResourceDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Domain/DomainResourceDialog.prefab";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Domain/DomainResItem.prefab";
    std::shared_ptr<UIWrapper::UIWrapper_DomainResourceDialog> wrapper;

    void ShowNormalResItem();
    void ShowSpecialResItem();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    void ShowResItems(eng::Transform* parent, std::initializer_list<int> types);
};

// The overview's panel: the per-minute production of the six basic types,
// the idle-reward widget, and its own resource list.
class DomainDetailsDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(DomainDetailsDialog, UIDialog, "DomainDetailsDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Domain/DomainDetailsDialog.prefab";
    static constexpr int kItems = 6;
    std::shared_ptr<UIWrapper::UIWrapper_DomainDetailsDialog> wrapper;
    std::shared_ptr<::DomainResourceDialog> DomainResourceDialog;

protected:
    void OnCreate() override;
    void OnInit() override;
    void OnShown() override;
    void OnDispose() override;

private:
    void RenderItem(int index, UIBase* item);
};

// The screen after a domain gained a star: (type, path, bonus before). The
// building shown before and after is the current level row's.
class DomainUpstarDialog : public UIDialog {
    ZR_CLASS(DomainUpstarDialog, UIDialog, "DomainUpstarDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Domain/DomainUpstarDialog.prefab";
    static constexpr int kStars = 10;
    static constexpr float kModelScale = 1.2f;
    int type = 0;
    // Kept; the model comes from the level row.
    std::string path;
    // The star bonus before the gain, as a fraction.
    float beforeAddtion = 0;
    std::shared_ptr<DomainData> data;
    std::shared_ptr<DomainInfo> info;
    std::shared_ptr<UIWrapper::UIWrapper_DomainUpstarDialog> wrapper;

    // "(5%)": a bonus fraction as the screen prints it, the number in the
    // float's default text.
    static std::string PercentText(float fraction);

protected:
    void OnInit() override;
    void OnShown() override;

private:
    // Star item i of ten is lit iff `limit` - i < star.
    void RenderStar(int index, UIBase* item, int limit);
};
