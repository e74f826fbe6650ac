#pragma once
// The museum's item screens: the entry of an item in the museum dialog, the
// info dialog of an entry (the item panel with paging, or the animal panel),
// the item panel with its in-place upgrade, and the activation and upgrade
// result dialogs. Also what the animal screens share with them: the bonus
// lines, the first-cost display, the header flash and the activation
// sequence with its fly-in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRTimer.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/ResRecord.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

class ResCostItem;
class TileUnitItem;
namespace UIWrapper {
struct UIWrapper_MuseumItem;
struct UIWrapper_MuseumItemInfo;
struct UIWrapper_MuseumItemInfoDialog;
struct UIWrapper_MuseumItemActivation;
struct UIWrapper_MuseumItemUpgradeDialog;
struct UIWrapper_PropItemDesc;
}  // namespace UIWrapper

namespace museum_screens {

inline constexpr const char* kPropLine = "BuildOut/ScenePrefabs/Museum/PropItemDesc.prefab";
inline constexpr const char* kItemActivationCmd = "main.logic_museum.on_MuseumItem_Activation";
inline constexpr const char* kAnimalActivationCmd = "main.logic_museum.on_Museum_Animal_Activation";
inline constexpr const char* kUpgradeSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
inline constexpr const char* kHeadFlash = "ef_ui_tongyongfg";
inline constexpr float kHeadFlashSeconds = 2.0f;
inline constexpr int kResultFontSize = 40;
// Every animal's activation effect plays on the shown map's unit at this tile.
inline constexpr int kAnimalTile = 206;
// The fly-in's start, from the UI root's centre in screen coordinates.
inline constexpr eng::Vec2 kAnchored{326, 2};

// The museum module; none when it is not loaded.
std::shared_ptr<MuseumModule> Module();
// A handle on a screen that its callbacks check before they touch it.
template <class T>
std::weak_ptr<T> WeakOf(T* self) {
    return std::static_pointer_cast<T>(self->shared_from_this());
}

// Growth lines (style 1) and static lines (style 2) of the bonus template.
enum class LineStyle { Growth = 1, Static = 2 };

// One bonus line under `parent`; none when the template is missing (logged).
// `quiet` switches the per-character animation off before the text is set;
// `flash` plays the style's effect; a positive `fontSize` sets the text size.
std::shared_ptr<UIWrapper::UIWrapper_PropItemDesc> AddLine(eng::Transform* parent, LineStyle style,
                                                           const std::string& text, bool quiet, bool flash,
                                                           int fontSize = 0);
// The static lines of (`static_props`, `unlock_level`) at `level` under
// `parent`: green and unlocked from their level on; with `playAnim` only the
// line of exactly `level` flashes.
void StaticLines(eng::Transform* parent, const std::string& staticProps, const std::string& unlockLevels, int level,
                 bool playAnim);
// The growth lines at `level`, the increment of one level shown below `maxLevel`.
void GrowthLines(eng::Transform* parent, const std::string& growthProps, int level, int maxLevel, bool playAnim);
// The growth lines of a result dialog: font 40, the text animation kept on.
// With `increment`, the value before `level` and "+" the growth of one level.
void ResultLines(eng::Transform* parent, const std::string& growthProps, int level, bool increment);
// The `desc` of the first static prop whose unlock level (empty parts
// dropped) is `level`; none when none is.
std::optional<std::string> UnlockedAt(const std::string& staticProps, const std::string& unlockLevels, int level);
// Destroys every line under `group`.
void ClearLines(const eng::Ref<eng::SceneObject>& group);
// "lv" + level, empty below level 1.
std::string LevelText(int level);

// The first cost of `costs` under `anchor`: the cost item made at the first
// display, later only its count. Without a cost the item is hidden. True when
// the first cost's amount is owned.
bool ShowFirstCost(const eng::Ref<eng::SceneObject>& anchor, const std::optional<std::vector<ResRecord>>& costs,
                   std::shared_ptr<ResCostItem>& item);

// Plays the header's animation and shows its flash child, hidden again after
// 2 s while the header lives; a running flash timer is cancelled first.
void FlashHead(const eng::Ref<eng::SceneObject>& head, std::shared_ptr<ZRTimer>& timer, HotBehaviour* owner);

// A new material of the grey shader for an entry's images.
std::shared_ptr<eng::Material> GrayMaterial();

// The fly-in of `records` onto `unit`, run by the unit's script so that it
// stops with the unit; then the sparkle on the unit's content, then `callBack`.
void PlayEffect(TileUnitItem& unit, const std::vector<ResRecord>& records, eng::Vec2 anchored,
                std::function<void()> callBack);

// What an activation needs; copied, since the entry that starts it is
// destroyed when the museum dialog hides.
struct Activation {
    const char* command = kItemActivationCmd;
    std::string id;
    std::string areaId;
    std::string cost;       // the activation cost text
    std::string dialogue;   // the dialogue after the result dialog
    int tileId = 0;         // the unit the fly-in plays on
    eng::Vec2 anchored = kAnchored;
    // Stores the reply's record (after the spend is applied) and returns the
    // result dialog's arguments' first value; raising events is up to it.
    std::function<eng::rt::Any(const eng::Json& reply)> store;
    // Creates the result dialog.
    std::function<std::shared_ptr<UIDialog>()> resultDialog;
};
// Hides the museum dialog, asks for the payment, sends the activation, stores
// the record, plays the fly-in (skipped without a unit at the tile), shows
// the result dialog and after it the dialogue, then the map's units check
// their flows. A refusal or an error ends it with nothing stored.
void Activate(Activation activation);

}  // namespace museum_screens

// The boxed configuration rows the entries are bound with.
template <>
struct eng::rt::BoxedName<MuseumInfo> {
    static std::string full_name() { return "MuseumInfo"; }
};
template <>
struct eng::rt::BoxedName<MuseumAnimalInfo> {
    static std::string full_name() { return "MuseumAnimalInfo"; }
};

// An item's entry in the museum dialog's item page.
class MuseumItemCtrl : public UIBase {
    ZR_CLASS(MuseumItemCtrl, UIBase, "MuseumItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Museum/MuseumItem.prefab";

    // A new entry under `parent` bound with (info, record).
    static std::shared_ptr<MuseumItemCtrl> Create(eng::Transform* parent, const std::shared_ptr<const MuseumInfo>& info,
                                                  const std::shared_ptr<MuseumItemData>& data);

    std::shared_ptr<const MuseumInfo> _staticData;
    std::shared_ptr<MuseumItemData> _data;
    bool _isCan = false;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumItem>& wrapper() const { return wrapper_; }
    // Affordable: the activation; otherwise the info dialog.
    void OnClickInfo();
    static void PlayEffect(TileUnitItem& unit, const std::vector<ResRecord>& records, std::function<void()> callBack) {
        museum_screens::PlayEffect(unit, records, museum_screens::kAnchored, std::move(callBack));
    }

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_MuseumItem> wrapper_;
    std::shared_ptr<eng::Material> grayMaterial_;
};

// The item panel: the locked view, or the activated item with its level,
// bonus lines, upgrade cost and button.
class MuseumItemInfoCtrl : public UIBase {
    ZR_CLASS(MuseumItemInfoCtrl, UIBase, "MuseumItemInfoCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Museum/MuseumItemInfo.prefab";

    // A new panel under `parent` showing `info`; none when the template is missing.
    static std::shared_ptr<MuseumItemInfoCtrl> Show(eng::Transform* parent, std::shared_ptr<const MuseumInfo> info);

    std::shared_ptr<const MuseumInfo> _info;
    std::shared_ptr<MuseumItemData> itemData;
    bool _canUpgrade = false;
    std::shared_ptr<ZRTimer> timer;
    std::shared_ptr<ResCostItem> _item;

    bool isRefreshMap() const { return isRefreshMap_; }
    const std::shared_ptr<UIWrapper::UIWrapper_MuseumItemInfo>& wrapper() const { return wrapper_; }

    void Init(std::shared_ptr<const MuseumInfo> info);
    void RefreshItem(std::shared_ptr<const MuseumInfo> info);
    void RefreshUI();
    void Clear();
    void ItemUpgrade();

protected:
    void OnCreate() override;
    void OnDispose() override;

private:
    void InitUI();
    void SetNotHaveUI();
    void SetHaveItemUI();
    void CheckState();
    void ShowCost();
    void ShowItemStaticProp(bool playAnim);
    void ShowItemgrowthrareProps(bool playAnim);
    void OnUpgraded(const eng::Json& reply);

    bool isRefreshMap_ = false;
    std::shared_ptr<UIWrapper::UIWrapper_MuseumItemInfo> wrapper_;
};

// The info dialog of a museum entry: the item panel paging through its
// area, or the animal panel. Shown with (open type, id, 1 from a list entry
// of the museum dialog or 0).
class MuseumItemInfoDialog : public UIDialog {
    ZR_CLASS(MuseumItemInfoDialog, UIDialog, "MuseumItemInfoDialog")

public:
    static constexpr const char* kAnimalPanel = "BuildOut/ScenePrefabs/Museum/MuseumAnimalInfo.prefab";
    static constexpr float kPageSeconds = 0.2f;

    int _openType = 0;
    int _id = 0;
    int _type = 0;
    std::shared_ptr<const MuseumInfo> info;
    int _min = 0;
    int _total = 0;
    std::shared_ptr<MuseumItemInfoCtrl> ctrl;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumItemInfoDialog>& wrapper() const { return wrapper_; }
    void OnClickPageAdd(bool playAnim);
    void OnClickPageCut(bool playAnim);

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnHide() override;

private:
    void InitData();
    void InitBtn();
    void RefreshItem();
    // One page step of `step` (±1), skipping ids without a row.
    void Page(int step, bool playAnim);
    void SetPageButtons();

    std::shared_ptr<UIWrapper::UIWrapper_MuseumItemInfoDialog> wrapper_;
};

// The result of an item's activation. Shown with (the new record, the close callback).
class MuseumItemActivationDialog : public UIDialog {
    ZR_CLASS(MuseumItemActivationDialog, UIDialog, "MuseumItemActivationDialog")

public:
    std::shared_ptr<MuseumItemData> _itemData;
    ZRCallBackVoid callBack;
    std::shared_ptr<const MuseumInfo> _info;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumItemActivation>& wrapper() const { return wrapper_; }

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnHide() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_MuseumItemActivation> wrapper_;
};

// The result of an item's upgrade; no screen opens it (the panel shows
// upgrades in place). Shown with (record, callback).
class MuseumItemUpgradeDialog : public UIDialog {
    ZR_CLASS(MuseumItemUpgradeDialog, UIDialog, "MuseumItemUpgradeDialog")

public:
    std::shared_ptr<MuseumItemData> _itemData;
    ZRCallBackVoid callback;
    std::shared_ptr<const MuseumInfo> _info;

    const std::shared_ptr<UIWrapper::UIWrapper_MuseumItemUpgradeDialog>& wrapper() const { return wrapper_; }

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnHide() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_MuseumItemUpgradeDialog> wrapper_;
};

// Registers the museum screens' script classes.
void RegisterMuseumScreenClasses();
