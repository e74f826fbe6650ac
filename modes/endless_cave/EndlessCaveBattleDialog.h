#pragma once
// The entry dialog of an endless-cave battle tile: the monsters scaled to the
// floor's difficulty, the cost, the tile's awards and the start. A start the
// server allows marks the cave as left for a battle.
#include <memory>
#include <string>

#include "modes/adventure/NpcBattleDialog.h"

class EndlessCaveBattleTileData;

class EndlessCaveBattleDialog : public NpcBattleDialog {
    ZR_CLASS(EndlessCaveBattleDialog, NpcBattleDialog, "EndlessCaveBattleDialog")

public:
    static constexpr const char* kCaveTemplate = "BuildOut/ScenePrefabs/EndlessCave/EndlessCaveBattleDialog.prefab";
    static constexpr const char* kButtonAtlas = "UIBattleAtlas";

    // Opens the dialog for the tile's battle; an empty mode is read from the
    // battle's row. None (logged) when the template cannot be made.
    static std::shared_ptr<EndlessCaveBattleDialog> Show(std::shared_ptr<const EndlessCaveBattleTileData> battleTileData,
                                                         const std::string& tileId,
                                                         const std::string& battleModeStr);
    static std::string GetStartBattleBtn(int mode);

    // ---- set on the template
    eng::Ref<eng::Image> StartBattleBtnIcon;

    std::shared_ptr<const EndlessCaveBattleTileData> battleTileData;
    // "cardStar", "equipRarity" and "cardLevel" of the floor; empty when the
    // floor has no difficulty row that reads.
    eng::Json additionConfig = eng::Json::object();

    void Init(const std::string& battleId, int battleMode, const ZRSqliteRowPtr& battleInfo,
              const std::string& tileId) override;

protected:
    std::optional<eng::Json> Addition() const override;
    ScrollPlace PlaceOfScroll(bool withBoss) const override;
    void OnDetailAwards(const eng::Json& reply) override;
    int RefusedText() const override { return 132; }
    std::function<void()> BeforeEntry() const override;

private:
    void FillAdditionConfig();
};
