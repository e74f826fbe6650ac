#pragma once
// The entry dialog of an NPC battle: the enemy deck with its boss set apart,
// the cost, the certain and the possible awards, the mode's rules, and the
// start, which asks the server whether the battle may be fought now and then
// hands over to the battle entry of the battle's mode. Opened by
// BaseBattleDialog::Show.
#include <string>

#include "modes/adventure/NpcBattleDialog.h"

class AdventureBattleDialog : public NpcBattleDialog {
    ZR_CLASS(AdventureBattleDialog, NpcBattleDialog, "AdventureBattleDialog")

public:
    static constexpr const char* kTutorialPoint = "AdventureBattleDialog";

    // ---- set on the template
    eng::Ref<eng::SceneObject> HeroBG;
    eng::Ref<eng::SceneObject> UnCertainAwardAnchor;
    eng::Ref<eng::SceneObject> UncertainAwardDragPanelScrollCtrl;
    eng::Ref<eng::Text> StartBattleText;

    void Init(const std::string& battleId, int battleMode, const ZRSqliteRowPtr& battleInfo,
              const std::string& tileId) override;

protected:
    ScrollPlace PlaceOfScroll(bool withBoss) const override;
    void OnDetailAwards(const eng::Json& reply) override;
    int RefusedText() const override { return 119; }
};
