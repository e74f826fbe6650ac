#pragma once
// Self-sizing tip boxes next to an icon or a value: AutoSizeTipBoxCtrl (an
// optional title and a description, sized to its text by the headless text
// metric, with an arrow toward the target) and AutoSizeAreaTipBoxCtrl (a title
// and one CommonAttributeTipCtrl row per active area bonus of the shown map).
// A box is new for every tip and destroys itself when clicked (when it may be)
// or when it loses the selection.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/Hook.h"
#include "framework/ZRCallBack.h"
#include "ui/core/UIBase.h"

// Where a tip box sits relative to its target.
enum class PosType { Top = 0, Left = 1, Right = 2, Down = 3, Middle = 4 };

class AutoSizeTipBoxCtrl : public HotBehaviour {
    ZR_CLASS(AutoSizeTipBoxCtrl, HotBehaviour, "AutoSizeTipBoxCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Dialog/AutoSizeTipBox.prefab";

    // A new box under the UI root's default panel.
    static std::shared_ptr<AutoSizeTipBoxCtrl> GetAutoSizeTipBox();

    void Show(eng::LayoutRect* target, const std::string& title, const std::string& desc,
              ZRCallBackVoid destroyCallBack = nullptr, PosType posAnchor = PosType::Left, eng::Vec2 posSpace = {0, 0},
              bool canClick = true, bool useSelectable = true);
    // At a point of the default panel's space.
    void ShowByInputPosition(eng::Vec2 target, const std::string& title, const std::string& desc,
                             ZRCallBackVoid destroyCallBack = nullptr, eng::Vec2 posSpace = {0, 0}, bool canClick = true,
                             bool useSelectable = false);
    void OnClick();
    void OnBoxDeselect(eng::PointerEventData& data);
    // (box width, box height + 18), stored.
    eng::Vec2 GetRelSize();

    eng::Ref<eng::Selectable> SelectUI;
    eng::Ref<eng::LayoutRect> BGRect;
    eng::Ref<eng::LayoutRect> AngleRect;
    float TitleHeight = 0;
    eng::Ref<eng::Text> Title;
    eng::Ref<eng::LayoutRect> DescRect;
    eng::Ref<eng::Text> Desc;
    PosType PosAnchor = PosType::Left;
    eng::Vec2 PosSpace{0, 0};

    eng::Vec2 _screenSize{0, 0};
    eng::Vec2 _relSize{0, 0};
    float _descMaxWidth = 460;
    float _bgWidthSpaceToDesc = 40;
    bool _canClick = true;
    bool _useSelectable = false;

private:
    void Prepare(const std::string& title, const std::string& desc, ZRCallBackVoid destroyCallBack, eng::Vec2 posSpace,
                 bool canClick, bool useSelectable);
    void SizeBox();
    void LayoutTexts();

    ZRCallBackVoid _destroyCallBack;
};

class AutoSizeAreaTipBoxCtrl : public UIBase {
    ZR_CLASS(AutoSizeAreaTipBoxCtrl, UIBase, "AutoSizeAreaTipBoxCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Dialog/AutoSizeAreaTipBox.prefab";
    static constexpr float kRowDelay = 0.1f;

    static std::shared_ptr<AutoSizeAreaTipBoxCtrl> GetAutoSizeTipBox();

    void Show(eng::LayoutRect* target, const std::string& title, PosType posAnchor = PosType::Left,
              eng::Vec2 posSpace = {0, 0}, bool canClick = true);
    void OnClick();
    void OnBoxDeselect(eng::PointerEventData& data);

    eng::Ref<eng::Selectable> SelectUI;
    eng::Ref<eng::LayoutRect> BGRect;
    eng::Ref<eng::LayoutRect> AngleRect;
    eng::Ref<eng::Text> Title;
    PosType PosAnchor = PosType::Left;
    eng::Vec2 PosSpace{0, 0};
    eng::Vec2 _screenSize{0, 0};
    // Kept for the template; this box sizes itself by its layout.
    float _descMaxWidth = 460;
    float _bgWidthSpaceToDesc = 40;
    bool _canClick = true;

private:
    void AddRows();
};

// One row of the area tip: an attribute's icon, name and value.
class CommonAttributeTipCtrl : public UIBase {
    ZR_CLASS(CommonAttributeTipCtrl, UIBase, "CommonAttributeTipCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Common/CommonAttributeTip.prefab";
    // Attributes shown as whole percentages.
    static const std::vector<int> precents;

    static std::shared_ptr<CommonAttributeTipCtrl> Show(eng::Transform* parent);
    void Init(int attriID, const std::string& attriValue);
    // The value as the row shows it.
    static std::string FormatValue(int attriID, float value);

    eng::Ref<eng::Image> img;
    eng::Ref<eng::Text> text;
    eng::Ref<eng::Text> valueText;
};

// The side a tip box takes and where its arrow goes, shared by both boxes.
namespace tipbox {
// The box centre for `type` around the target centre `p` (box size `box`,
// target size `target`, extra offset `space`); places the arrow for it.
eng::Vec2 SetPos(eng::Vec2 p, PosType type, eng::Vec2 box, eng::Vec2 target, eng::Vec2 space, eng::LayoutRect* arrow);
// The arrow's place and turn on a box of size `box`.
void SetAnglePos(PosType type, eng::Vec2 box, eng::LayoutRect* arrow);
// The box centre for a target rect: the preferred side, or another one where
// the box would leave the screen (`screen`: the UI root's canvas size).
eng::Vec2 CalculateRelPos(const eng::LayoutRect& target, PosType preferred, eng::Vec2 box, eng::Vec2 space,
                          eng::Vec2 screen, eng::LayoutRect* arrow);

// What the attribute rows read of the cards and the player above the UI kit;
// they set these at start-up.
struct Hooks {
    // The card attribute table (CardModule); none before the module or its table.
    Hook<std::shared_ptr<ConfigHashContainer<config_t_card_attribute>>()> cardAttributes{"tipbox.cardAttributes"};
    // The map's buff on an attribute for the player's army (BuffModule); none without the module.
    Hook<std::optional<float>(int attribute)> areaBuffValue{"tipbox.areaBuffValue"};
};
Hooks& hooks();
}  // namespace tipbox

void RegisterTipBoxClasses();
// The click tips, rule dialog and push banner.
void RegisterClickTipAndPushClasses();
