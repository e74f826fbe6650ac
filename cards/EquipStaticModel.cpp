/*
 * Turns an equipment row into typed fields and passes its model data on as a visible part.
 * Construction by id fetches the row through the cached query and then takes the same path as
 * construction from a row, so both fill the fields alike. The extra models are parsed last, and
 * ConstructVisiblePart later reads only what that load stored.
 */
#include "cards/EquipStaticModel.h"

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "cards/UnitPartColumns.h"
#include "framework/LogicUtils.h"

using unitparts::Float;
using unitparts::Int;

EquipStaticModel::EquipStaticModel(int equipId) {
    const std::string id = fmt::format("{}", equipId);
    auto row = ZRSqlite::inst().CacheQueryOne("t_card_equip_mem_map", "id_mem_map", id);
    if (!row) throw eng::KeyNotFoundError("no equipment row: " + id);
    RefreshByStaticData(*row);
}

void EquipStaticModel::RefreshByStaticData(const ZRSqliteRow& row) {
    EquipID = Int(row, "id_mem_map");
    Name = row["name"];
    Img = row["img"];
    Rarity = static_cast<CardRarity>(Int(row, "rarity"));
    EquipType = static_cast<::EquipType>(Int(row, "equip_type"));
    AnchorType = static_cast<::AnchorType>(Int(row, "anchor_type"));
    mountId = Int(row, "mount_id_mem_map");
    AddForceGrow = Float(row, "add_force_grow");
    AddIntellGrow = Float(row, "add_intell_grow");
    AddHpGrow = Float(row, "add_hp_grow");
    AddCommandGrow = Float(row, "add_command_grow");
    AddAtkSpGrow = Float(row, "add_atk_sp_grow");
    AddMoveSpGrow = Float(row, "add_move_sp_grow");
    unitparts::ReadBonuses(*this, row);
    AddPhyDFS = Float(row, "add_phy_dfs");
    AddMagDFS = Float(row, "add_mag_dfs");
    AddPhyPNT = Float(row, "add_phy_pnt");
    AddMagPNT = Float(row, "add_mag_pnt");
    AddPhyDFSGrow = Float(row, "add_phy_dfs_grow");
    AddMagDFSGrow = Float(row, "add_mag_dfs_grow");
    AddPhyPNTGrow = Float(row, "add_phy_pnt_grow");
    AddMagPNTGrow = Float(row, "add_mag_pnt_grow");
    BlockValue = static_cast<float>(Int(row, "block_value"));
    BlockValueHpAdd = static_cast<float>(Int(row, "block_value_hp_add"));
    AddDefenseCrit = Int(row, "defense_crit");
    // The column's percentage is stored as a fraction: a cell of 25 becomes 0.25.
    AddCritDamage = Float(row, "crit_damage") / 100;
    Weight = static_cast<float>(Int(row, "weight"));
    unitparts::ReadSkillsAndModel(*this, row);
    ParseExtraModel(row);
}

void EquipStaticModel::ParseExtraModel(const ZRSqliteRow& row) {
    // Both lists are dropped first, so refreshing from a row without extra models does not keep
    // those of the earlier row.
    ExtraModelPath = nullptr;
    ExtraModelAnchor = nullptr;
    const std::string& text = row["extra_model"];
    if (!LogicUtils::CheckConfigStringIsValid(text)) return;
    auto paths = std::make_shared<std::vector<std::string>>();
    auto anchors = std::make_shared<std::vector<std::string>>();
    // Entries are split by ',' and each into path and anchor by '@': "a@x,b@y" gives the paths a,
    // b and the anchors x, y. The same index in both lists belongs to one model.
    for (const auto& entry : cardcfg::Split(text, ',')) {
        auto pieces = cardcfg::Split(entry, '@');
        paths->push_back(pieces[0]);
        anchors->push_back(cardcfg::At(pieces, 1));
    }
    // The lists are stored only after every entry has been read, so an exception in the loop
    // leaves both absent rather than of unequal length.
    ExtraModelPath = std::move(paths);
    ExtraModelAnchor = std::move(anchors);
}

std::shared_ptr<CharactorPart> EquipStaticModel::ConstructVisiblePart() const {
    auto part = std::make_shared<CharactorPart>();
    part->ModelRolePath = ModelRolePath;
    part->MatRolePath = MatRolePath;
    part->Anchor = Anchor;
    part->ExtraModelPath = ExtraModelPath;
    part->ExtraModelAnchor = ExtraModelAnchor;
    return part;
}
