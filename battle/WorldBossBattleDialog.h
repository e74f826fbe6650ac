#pragma once
// The world boss's entry dialog, made by BaseBattleDialog::Show for mode 11.
// Least form until the world boss screens build it: the shared parts, the
// opening animation and the close with "Close"; no counts, awards, skills or
// start yet.
#include "battle/BaseBattleDialog.h"

class WorldBossBattleDialog : public BaseBattleDialog {
    ZR_CLASS(WorldBossBattleDialog, BaseBattleDialog, "WorldBossBattleDialog")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Adventure/WorldBossBattleDialog";

    void Init(const std::string& battleId, int battleMode, const ZRSqliteRowPtr& battleInfo,
              const std::string& tileId) override;
    // `behaviour` hears "Close", then the dialog hides.
    void OnClickClose();
    // The corps-selection button does nothing.
    void OnClickSelectCorpsBtn() {}
};
