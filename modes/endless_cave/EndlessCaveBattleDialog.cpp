/*
 * Opens the entry dialog for a cave battle tile and works out how strong the floor makes its
 * monsters. Show creates the dialog, stores the tile and then runs Init, which needs the tile to
 * choose between boss and common values. The result is kept in additionConfig and handed out by
 * Addition; if the floor's row cannot be read, the dialog still opens and the battle is left
 * unscaled.
 */
#include "modes/endless_cave/EndlessCaveBattleDialog.h"

#include <climits>
#include <exception>
#include <stdexcept>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/BattleMode.h"
#include "framework/Modules.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "modes/endless_cave/EndlessCaveTileData.h"

using BattleLogic::BattleMode;

void EndlessCaveBattleDialog::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveBattleDialog>& c) {
    c.field("StartBattleBtnIcon", &EndlessCaveBattleDialog::StartBattleBtnIcon);
}

std::shared_ptr<EndlessCaveBattleDialog> EndlessCaveBattleDialog::Show(
    std::shared_ptr<const EndlessCaveBattleTileData> battleTileData, const std::string& tileId,
    const std::string& battleModeStr) {
    if (!battleTileData) {
        eng::log::error("endless cave battle dialog: no battle tile");
        return nullptr;
    }
    Made made = Make(battleTileData->BattleId(), tileId, battleModeStr, kCaveTemplate);
    // A dialog that was not made returns null with no further message here; a template that lacks
    // this dialog type gets its own log line.
    auto dialog = made.made ? std::dynamic_pointer_cast<EndlessCaveBattleDialog>(made.dialog) : nullptr;
    if (!dialog) {
        if (made.made) eng::log::error(std::string(kCaveTemplate) + " holds no endless cave battle dialog");
        return nullptr;
    }
    // Must come before Init, which reads this member through FillAdditionConfig. The parameter is
    // empty after the move, so the next line takes the battle id from the member.
    dialog->battleTileData = std::move(battleTileData);
    dialog->Init(dialog->battleTileData->BattleId(), made.mode, made.row, tileId);
    return dialog;
}

// Modes other than PK and BO5 share the plain button.
std::string EndlessCaveBattleDialog::GetStartBattleBtn(int mode) {
    if (mode == static_cast<int>(BattleMode::PK)) return "fight_button_kz_1";
    if (mode == static_cast<int>(BattleMode::BO5)) return "fight_button_kz_2";
    return "fight_button_kz";
}

void EndlessCaveBattleDialog::Init(const std::string& id, int mode, const ZRSqliteRowPtr& battleInfo,
                                   const std::string& tile) {
    BaseBattleDialog::Init(id, mode, battleInfo, tile);
    InitCommon();
    FillAdditionConfig();
    if (StartBattleBtnIcon)
        ZRResourcesHelper::LoadSpriteToImage(StartBattleBtnIcon.get(), kButtonAtlas, GetStartBattleBtn(mode));
    SendDetail();
    ShowDialog();
}

// Clears the old values first, so an early return or a failure leaves the object empty.
void EndlessCaveBattleDialog::FillAdditionConfig() {
    additionConfig = eng::Json::object();
    auto cave = Modules::EndlessCaveModule();
    const ZRSqliteRowPtr row = cave ? cave->CurFloorDifficultyConfig() : nullptr;
    if (!row) {
        eng::log::error("battle " + battleId + ": no difficulty row of the floor, the monsters are not scaled");
        return;
    }
    const bool boss = battleTileData && battleTileData->IsBoss();
    // Turns a missing column into an exception, so that it ends in the same catch as the other
    // failures.
    auto column = [&](const char* name) {
        const std::string* text = row->Find(name);
        if (!text) throw std::runtime_error(std::string("no column ") + name);
        return eng::cs::parse_int32(*text);
    };
    try {
        // Floor 50 with a bonus of 3 gives level 150. The product is formed in 64 bits so that the
        // range check sees its true value before it is narrowed.
        const int64_t level = static_cast<int64_t>(cave->CurFloorNum()) * column(boss ? "bossLevelBonus" : "commonLevelBonus");
        if (level > INT32_MAX || level < INT32_MIN) throw std::runtime_error("the card level is out of range");
        eng::Json config = eng::Json::object();
        config["cardLevel"] = static_cast<int32_t>(level);
        config["cardStar"] = column(boss ? "bossCardStar" : "commonCardStar");
        config["equipRarity"] = column(boss ? "bossEquipRarity" : "commonEquipRarity");
        // Stored only once all three values have been read, so a bad column cannot leave a partly
        // filled set.
        additionConfig = std::move(config);
    } catch (const std::exception& e) {
        eng::log::error("battle " + battleId + ": the floor's difficulty row does not read, the monsters are not scaled: " +
                        eng::exception_text(e));
    }
}

// An empty object becomes no value, which lets the caller tell an unscaled battle from a scaled
// one.
std::optional<eng::Json> EndlessCaveBattleDialog::Addition() const {
    if (additionConfig.empty()) return std::nullopt;
    return additionConfig;
}

NpcBattleDialog::ScrollPlace EndlessCaveBattleDialog::PlaceOfScroll(bool withBoss) const {
    return withBoss ? ScrollPlace{108.f, -8.f} : ScrollPlace{-45.f, 0.f};
}

// The awards come from the tile and not from the reply, which is ignored; without a tile the list
// is empty.
void EndlessCaveBattleDialog::OnDetailAwards(const eng::Json&) {
    if (CertainAwardDragPanelScrollCtrl) CertainAwardDragPanelScrollCtrl->set_active(true);
    AwardData::List awards;
    if (battleTileData) awards = battleTileData->BattleAwardList();
    ShowAwards(std::move(awards), CertainAwardAnchor.get(), true, CertainAwardDragPanelScrollCtrl.get());
}

std::function<void()> EndlessCaveBattleDialog::BeforeEntry() const {
    // Only a battle that runs brings the player back from it: a refused or
    // failed start leaves the next entry a plain one.
    return [] {
        if (auto cave = Modules::EndlessCaveModule()) cave->isBackFromBattle = true;
    };
}
