#pragma once
// Camp skill views: the camp icon of a deck's camp row and the one
// description popup every camp icon opens. They read the shared camp skill
// records as the latest deck evaluation left them and change nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class CampSkill;
class CardHeroModel;

class CampSkillItemCtrl : public HotBehaviour {
    ZR_CLASS(CampSkillItemCtrl, HotBehaviour, "CampSkillItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CampSkillItem";
    // The item under `parent`; `loseBG` drops the plate of its own object.
    // None when the template is missing (logged).
    static std::shared_ptr<CampSkillItemCtrl> Show(eng::Transform* parent, std::shared_ptr<const CampSkill> campData,
                                                   bool loseBG);
    // Draws the item; its icon's button opens the description (wired once).
    void Init(std::shared_ptr<const CampSkill> campData);
    void OnClick();

    eng::Ref<eng::RawImage> rimgIcon;
    eng::Ref<eng::Image> imgRarity, imgRarityBg;
    std::shared_ptr<const CampSkill> _campData;

private:
    bool _listening = false;
};

class CampSkillDescInfoCtrl : public ModalBaseDialog {
    ZR_CLASS(CampSkillDescInfoCtrl, ModalBaseDialog, "CampSkillDescInfoCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CampSkillDescInfo";
    static constexpr const char* kClickSound = "BuildOut/Sounds/UI/ui_click.asset";

    // Opens the popup, or refills the live one (which keeps its first trigger
    // name), for `campData` beside `parent`. None when the template is missing.
    static std::shared_ptr<CampSkillDescInfoCtrl> Show(const std::string& trigger, eng::SceneObject* parent,
                                                       std::shared_ptr<const CampSkill> campData, bool isInTeam);
    // The live popup, or none.
    static std::shared_ptr<CampSkillDescInfoCtrl> instance();

    void Init(std::shared_ptr<const CampSkill> campData, eng::SceneObject* parent, bool isInTeam);
    // Whether a hero of the corps panels has that pcid.
    bool JudgeIsInCorps(const std::string& pcid) const;

    eng::Ref<eng::RawImage> SkillIconRawImg;
    eng::Ref<eng::Image> CampImgRarity;
    eng::Ref<eng::Text> txtName, txtTotalDesc, txtMultiDesc;
    // Taken from the fresh template.
    float _totalDesHeight = 0;
    eng::Vec2 _mutiDesPos{};
    // The heroes of the corps panels a deck screen shows; empty unless it fills them.
    std::vector<std::shared_ptr<const CardHeroModel>> corpsInfos;

private:
    std::shared_ptr<const CampSkill> _campData;
    std::shared_ptr<eng::Material> _grayMaterial;
};
