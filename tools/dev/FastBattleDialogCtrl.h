#pragma once
// The fast battle dialog: a developer types a battle id and starts that battle
// at once in the mode the configuration gives it, marked as a test battle; two
// more buttons start the fixed hero duel and best-of-five duel.
#include <memory>
#include <string>

#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class FastBattleDialogCtrl : public HotBaseDialog {
    ZR_CLASS(FastBattleDialogCtrl, HotBaseDialog, "FastBattleDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Dialog/FastBattleDialog";

    eng::Ref<eng::RawImage> BlurBG;
    // The battle id.
    eng::Ref<eng::InputField> InputUI;

    // A new dialog under the UI root's default panel at every call; none when
    // the template is missing.
    static std::shared_ptr<FastBattleDialogCtrl> GetInstance();
    // The blurred background, and the dialog drawn on top of its siblings.
    void Show();

    // The template's buttons ("BtnOk", "BtnNo", "BtnTestPK", "BtnTestBO5").
    void OnBtnClickOk();
    void OnBtnClickNo();
    void OnClickTestPKBattle();
    void OnClickTestBO5Battle();

    // Starts the battle of `battleMode` (a BattleLogic::BattleMode) as a test battle.
    void EnterBattle(int battleMode, const std::string& battleId, const std::string& mapId);

    void Awake();
};
