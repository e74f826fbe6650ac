#pragma once
// The buffs of an expedition: passive skills of t_skill_passive_mem_map the
// player picks on buff tiles. The exhibition shows the picked ones in a grid
// of twelve slots; the pick dialog offers a tile's pool; the pick-up text
// rises over the map.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class SkillInfo;

// The skills of the buff ids at level 1, in the table's row order, each row
// once; ids without a row give none.
std::vector<std::shared_ptr<SkillInfo>> ExpeditionBuffSkills(const std::vector<std::string>& buffIds);

class ExpeditionBuffExhibitionDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ExpeditionBuffExhibitionDialogCtrl, HotBaseDialog, "ExpeditionBuffExhibitionDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionBuffExhibitionDialog";
    static constexpr int kSlots = 12;

    // ---- set on the template
    eng::Ref<eng::Button> MaskBtn, Btn_close;
    eng::Ref<eng::SceneObject> BuffContainerGo;
    eng::Ref<eng::Text> TitleText;

    static std::shared_ptr<ExpeditionBuffExhibitionDialogCtrl> Show(const std::vector<std::string>& buffIdList);
    // An id without a row, or one listed twice, shows no icon but still takes
    // one of the twelve slots.
    void Init(const std::vector<std::string>& buffIdList);
};

class ExpeditionAdventureSceneCtrl;
class ZrCommonButton;
namespace eng {
class Toggle;
class ToggleGroup;
}

// One pickable buff: its icon, name, description and toggle.
class ExpeditionBuffItemCtrl : public HotBehaviour {
    ZR_CLASS(ExpeditionBuffItemCtrl, HotBehaviour, "ExpeditionBuffItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionBuffItem";
    using Selected = std::function<void(const std::string& buffId)>;

    // ---- set on the template
    eng::Ref<eng::SceneObject> BuffContainerGo, SelectMarkImg;
    eng::Ref<eng::Text> BuffNameText, BuffDesText;
    eng::Ref<eng::Toggle> BuffToggle;

    static std::shared_ptr<ExpeditionBuffItemCtrl> Show(eng::Transform* parent, std::shared_ptr<SkillInfo> skillInfo,
                                                        Selected OnSelected);
    // `OnSelected` hears the id at every change of the toggle, off as well
    // as on: within one group the old pick goes off before the new one is
    // on, so the last id heard is the one switched on.
    void Init(std::shared_ptr<SkillInfo> skillInfo, Selected OnSelected);
    const std::shared_ptr<::SkillInfo>& SkillInfo() const { return skillInfo; }

private:
    std::shared_ptr<::SkillInfo> skillInfo;
};

// The buff pick of a buff tile: the server's pool for the tile, one pick,
// the confirmation.
class ExpeditionBuffSelectDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ExpeditionBuffSelectDialogCtrl, HotBaseDialog, "ExpeditionBuffSelectDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionBuffSelectDialog";
    static constexpr const char* kPoolCmd = "main.logic_expedition.on_getBattleBuffPool";
    static constexpr const char* kConfirmCmd = "main.logic_expedition.on_confirmSelectBuff";

    // ---- set on the template
    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::Text> TitleText, TipsText;
    // A common button (its grey look); bound as the button it is.
    eng::Ref<eng::Button> ConfirmBtn;
    ZrCommonButton* Confirm() const;
    eng::Ref<eng::SceneObject> BuffContainerGo;
    eng::Ref<eng::Button> CloseBtn;

    eng::Ref<eng::ToggleGroup> BuffToggleGroup;
    std::string selectBuffId;
    std::string tileId;
    std::map<std::string, std::shared_ptr<ExpeditionBuffItemCtrl>> buffDic;

    static std::shared_ptr<ExpeditionBuffSelectDialogCtrl> Show(const std::string& tileId,
                                                                ExpeditionAdventureSceneCtrl* scene);
    void Init(const std::string& tileId, ExpeditionAdventureSceneCtrl* scene);
    // The grey button still sends its clicks: without a pick, the toast 482.
    void OnClickConfirm();

private:
    void ShowBuffList();
    std::weak_ptr<ExpeditionAdventureSceneCtrl> scene;
};

// A text that rises 100 above its anchor in 2 s and goes at 2.1 s, keeping the
// anchor's scale when its map sprite mirrors itself.
class ExpeditionBuffPickupAnimCtrl : public HotBehaviour {
    ZR_CLASS(ExpeditionBuffPickupAnimCtrl, HotBehaviour, "ExpeditionBuffPickupAnimCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionBuffPickupAnimItem";

    // ---- set on the template
    eng::Ref<eng::Image> BuffImg;
    eng::Ref<eng::Text> BuffNameText;

    eng::Ref<eng::Transform> parenTransform;

    static std::shared_ptr<ExpeditionBuffPickupAnimCtrl> Show(eng::Transform* anchor, const std::string& contentStr);
    void Init(eng::Transform* anchor, const std::string& contentStr);
    void OnScaleXChanged();
};
