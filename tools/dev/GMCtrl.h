#pragma once
// The GM panel: grants resources to the local player in one request (the
// common resources by tick box, single heroes, debris, equipment, skill books
// and items by id, or whole categories), unlocks the configured maps and the
// doors, marks a map occupied, opens the recharge view, and browses and
// searches the resource catalogue.
//
// The amount is sent as typed and never converted, with no upper bound (the
// server decides); the occupy map id is converted, and a text that is no whole
// number sends nothing. The server must authorise every "gmtTool_" command.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class GMCtrl : public HotBaseDialog {
    ZR_CLASS(GMCtrl, HotBaseDialog, "GMCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/GM/GM";
    static constexpr const char* kItemPath = "BuildOut\\ScenePrefabs\\GM\\DaoJuItem";
    static constexpr const char* kSuperman = "main.logic_test.gmtTool_superman";
    static constexpr const char* kUnlockMaps = "main.logic_test.gmtTool_UnLockAllMapsWhichConfigInExcel";
    static constexpr const char* kUnlockDoors = "main.logic_test.gmtTool_UnLockAllDoor";
    static constexpr const char* kOccupy = "main.logic_Carnet.on_getCarnetPass";
    static constexpr const char* kDefaultCount = "10000000000";
    // The fields a refused id names: "<field>不是整数".
    static constexpr const char* kHeroField = "英雄编号";
    static constexpr const char* kHeroDebrisField = "英雄碎片编号";
    static constexpr const char* kEquipField = "装备编号";
    static constexpr const char* kSkillBookField = "技能书编号";
    static constexpr const char* kItemTypeField = "道具类型";
    static constexpr const char* kItemIdField = "道具编号";
    static constexpr const char* kOccupyMapField = "占领地图编号";

    eng::Ref<eng::RawImage> rawBg;
    // The common resources.
    eng::Ref<eng::Toggle> YuanBao, MuCai, JinBi, ZhuGongJingYan, TiLi;
    // Whole categories and their inputs.
    eng::Ref<eng::Toggle> hero, heroDebris, equip, JiNengShu, DaoJu;
    eng::Ref<eng::InputField> heroInput, heroDebrisInput, equipInput, JiNengShuInput, DaoJuTypeInput, DaoJuIdInput;
    eng::Ref<eng::InputField> CountInput;
    // The item browser.
    eng::Ref<eng::Button> DaoJuBtn;
    eng::Ref<eng::SceneObject> BtnListScrollView, DaoJuList;
    eng::Ref<eng::InputField> DaoJuInputField;
    eng::Ref<eng::Text> DaoJuText;
    eng::Ref<eng::Toggle> toggle1, toggle2, toggle3;
    eng::Ref<eng::Slider> DaoJuSlider;
    eng::Ref<eng::Text> DaoJuSliderText;
    eng::Ref<eng::InputField> occupyMapInput;
    eng::Ref<eng::Button> occupyMapBtn;

    // 1 name, 2 type, 3 id.
    int toggleState = 1;
    // The rows of t_resourece_info, by column name.
    std::vector<std::map<std::string, std::string>> DaoJuInfo;
    // The browser's items built so far, in row order.
    std::vector<eng::Ref<eng::SceneObject>> items;

    // A new panel under the UI root's default panel, shown; none when the
    // template is missing.
    static std::shared_ptr<GMCtrl> Show();
    void OnShow();

    // The template's buttons ("BtnSuperMan", "BtnUnlockMaps", "BtnOpenDoor",
    // "BtnRecharge", "BtnClose").
    void OnClickChangeTo_SuperSaiyaMan();
    void OnClickUnlockExistMaps();
    void OnClickOpenDoor();
    void OnClickRechargeView();
    void OnClickDestroy();
    void OnClickOccupy();

    // Digits only; the empty text included.
    static bool IsInteger(const std::string& s);
    // A whole-category box on empties its input and makes it read-only.
    static void OnClickIsOn(eng::InputField* input, bool isOn);

    // The grant's entries ("type,id,count"); false when a check stopped it
    // (its message shown).
    bool CollectGrant(std::vector<std::string>& entries) const;

    void OnClickDaoJuBtn();
    void Search(const std::string& text);
    void SetSearchMode(int mode);

    void Awake();
    void Start();

private:
    eng::Routine BuildList();
    void OnClickItem(size_t row);
    bool building_ = false;
};
