#include "battle/WorldBossBattleDialog.h"

void WorldBossBattleDialog::RegisterMembers(eng::rt::ClassBuilder<WorldBossBattleDialog>& c) {
    c.method("OnClickClose", &WorldBossBattleDialog::OnClickClose);
    c.method("OnClickSelectCorpsBtn", &WorldBossBattleDialog::OnClickSelectCorpsBtn);
}

void WorldBossBattleDialog::Init(const std::string& id, int mode, const ZRSqliteRowPtr& battleInfo,
                                 const std::string& tile) {
    BaseBattleDialog::Init(id, mode, battleInfo, tile);
    ShowDialog();
}

void WorldBossBattleDialog::OnClickClose() {
    if (behaviour) behaviour("Close");
    HideDialog();
}
