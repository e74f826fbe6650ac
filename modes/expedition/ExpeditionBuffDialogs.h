#pragma once
// The buffs of an expedition: passive skills of t_skill_passive_mem_map the
// player picks on buff tiles. The exhibition shows the picked ones in a grid
// of twelve slots.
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
