/*
 * Turns one database row into a tutorial step and decides whether that step may start. Parse reads
 * the cells through RowReader, whose failures surface as BadColumn; one such cell rejects the
 * whole row with a logged error. Optional parts, such as the dialog, arrow and finger, are
 * switched on by their cell not being empty, and their details are read only then. CanTrigger
 * weighs the parsed trigger fields against the scene command it is given and the current state of
 * the flow, the tile map and the forced guidance.
 */
#include "services/guidance/GuidanceConfigData.h"

#include <exception>
#include <optional>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "flow/core/FlowManager.h"
#include "flow/core/FlowVariables.h"
#include "framework/HotHelper.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"

namespace {

// The column a read failed in; Parse logs it with the row's id.
struct BadColumn {
    std::string column;
};

class RowReader {
public:
    explicit RowReader(const ZRSqliteRow& row) : row_(row) {}
    std::string Text(const std::string& column) const {
        // A missing column reads like an empty cell, so optional features are simply off.
        const std::string* v = row_.Find(column);
        return v ? *v : std::string();
    }
    bool Flag(const std::string& column) const { return Text(column) == "1"; }
    int32_t Int(const std::string& column) const {
        try {
            return eng::cs::parse_int32(Text(column));
        } catch (const std::exception&) {
            throw BadColumn{column};
        }
    }
    // At least `count` parts separated by ",".
    std::vector<std::string> Parts(const std::string& column, size_t count) const {
        std::vector<std::string> parts = HotHelper::Split(Text(column), ',');
        // Only too few parts are an error; extra ones stay in the result and are ignored by the
        // callers.
        if (parts.size() < count) throw BadColumn{column};
        return parts;
    }
    static float Float(const std::string& column, const std::string& text) {
        try {
            return eng::cs::parse_float(text);
        } catch (const std::exception&) {
            throw BadColumn{column};
        }
    }
    // Needs two parts from `first` on; the callers check the count beforehand.
    static eng::Vec2 Pos(const std::string& column, const std::vector<std::string>& parts, size_t first) {
        return {Float(column, parts[first]), Float(column, parts[first + 1])};
    }

private:
    // A reference, so the row must outlive the reader.
    const ZRSqliteRow& row_;
};

// The match is exact, including case; without one Parse reads the cell as a number.
std::optional<HighLightContentType> TypeByName(const std::string& text) {
    static const std::pair<const char*, HighLightContentType> names[] = {
        {"MapItem", HighLightContentType::MapItem},
        {"LongDialog", HighLightContentType::LongDialog},
        {"DialogUiItem", HighLightContentType::DialogUiItem},
        {"SceneUiItem", HighLightContentType::SceneUiItem},
        {"EmbattleFormationGrid", HighLightContentType::EmbattleFormationGrid},
        {"FunctionUnlockItem", HighLightContentType::FunctionUnlockItem},
        {"MainCityBuilding", HighLightContentType::MainCityBuilding},
        {"SpecialScene", HighLightContentType::SpecialScene}};
    for (const auto& [name, value] : names)
        if (text == name) return value;
    return std::nullopt;
}

bool OneOf(const std::string& commands, const std::string& sceneCommon) {
    // Empty entries are skipped, so a step without a scene command does not match an empty one.
    for (const std::string& command : HotHelper::Split(commands, ';'))
        if (!command.empty() && command == sceneCommon) return true;
    return false;
}

// Gives no value on bad text instead of throwing, since CanTrigger treats unreadable numbers as
// not triggered.
std::optional<int32_t> Number(const std::string& text) {
    try {
        return eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<GuidanceConfigData> GuidanceConfigData::Parse(const ZRSqliteRow& row) {
    const RowReader r(row);
    auto data = std::make_shared<GuidanceConfigData>();
    try {
        data->id = r.Int("id");
        data->moduleId = r.Int("moduleId");
        data->stepSequence = r.Int("stepSequence");
        data->dialogContentStr = r.Text("dialogContentStr");
        data->needShowDialog = !data->dialogContentStr.empty();
        if (data->needShowDialog) {
            data->talkerHeadImg = r.Text("talkerHeadImg");
            const auto pos = r.Parts("dialogPos", 3);
            data->dialogPos = RowReader::Pos("dialogPos", pos, 0);
            data->dialogLeft = pos[2] == "1";
            data->dialogTitleStr = r.Text("dialogTitleStr");
        }
        const std::string type = r.Text("highlightContentType");
        if (auto named = TypeByName(type)) {
            data->highlightContentType = *named;
        } else {
            data->highlightContentType = static_cast<HighLightContentType>(r.Int("highlightContentType"));
        }
        if (data->highlightContentType == HighLightContentType::LongDialog) data->longDialogId = r.Text("longDialogId");
        data->hightlightContent = r.Text("hightlightContent");
        if (!r.Text("highlightSpotSize").empty())
            data->highlightSpotSize = RowReader::Pos("highlightSpotSize", r.Parts("highlightSpotSize", 2), 0);
        data->needShowArrow = !r.Text("arrowPos").empty();
        // The cell holds x, y and the angle: "0.5,0.4,90" places the arrow at (0.5, 0.4) turned by
        // 90 degrees.
        if (data->needShowArrow) {
            const auto arrow = r.Parts("arrowPos", 3);
            data->arrowPos = RowReader::Pos("arrowPos", arrow, 0);
            data->arrowRotationZ = RowReader::Float("arrowPos", arrow[2]);
        }
        data->triggerSceneCommand = r.Text("triggerSceneCommand");
        const std::string finger = r.Text("showFinger");
        data->needShowFinger = !finger.empty();
        data->triggerByFunctionUnlock = r.Flag("triggerByFunctionUnlock");
        if (data->needShowFinger) {
            const std::vector<std::string> parts = HotHelper::Split(finger, ',');
            // One part names the side: "1" is right, anything else left. "0.3,0.4" is a fixed
            // position, and "0.3,0.4,50,60" adds the second position (50, 60). With three parts
            // the third is ignored.
            if (parts.size() > 1) {
                data->showFingerInGivenPos = true;
                data->fingerPos = RowReader::Pos("showFinger", parts, 0);
                if (parts.size() > 3) data->newFingerPos = RowReader::Pos("showFinger", parts, 2);
            } else {
                data->showFingerOnRight = finger == "1";
            }
        }
        data->triggerByLastOne = r.Flag("triggerByLastOne");
        data->triggerParam = r.Text("triggerParam");
        data->isDisable = r.Flag("isDisable");
    } catch (const BadColumn& bad) {
        eng::log::error("t_beginner_guidance表中id为" + r.Text("id") + "的引导配置列" + bad.column + "无法解析");
        return nullptr;
    }
    return data;
}

bool GuidanceConfigData::CanTrigger(const std::string& sceneCommon) const {
    // Steps tied to a function unlock hold back until all forced guidance is done.
    if (triggerByFunctionUnlock && !GuidanceSystemManager::Instance().IsAllForceGuidanceFinished()) return false;
    // This kind ignores the scene command and looks only at a flow value, given as "name,value".
    // The two are compared as text, so the cell must be written the way std::to_string prints the
    // value.
    if (triggerSceneCommand == "FlowComplete") {
        const std::vector<std::string> param = HotHelper::Split(triggerParam, ',');
        if (param.size() < 2) return false;
        return std::to_string(FlowManager::GetValue(param[0])->value) == param[1];
    }
    if (triggerSceneCommand == "MapItemIsVisible" && sceneCommon == "MapItemIsVisible") {
        auto dialog = Dialogs::TilemapDialog();
        const auto tile = Number(triggerParam);
        if (!dialog || !tile) return false;
        auto item = dialog->GetMapItemByTileId(*tile);
        ZRTMSpriteImpl* sprite = item ? item->tmSprite() : nullptr;
        // Tests the sprite object's own active flag, not whether its parents are active.
        return sprite && sprite->owner().active_self();
    }
    if (!OneOf(triggerSceneCommand, sceneCommon)) return false;
    if (highlightContentType != HighLightContentType::MapItem) return true;
    // For map items the second part names the map: "12;305" triggers only while map 305 is open.
    // Both ids are compared as numbers, and one that cannot be read means no trigger.
    const std::vector<std::string> parts = HotHelper::Split(hightlightContent, ';');
    const auto current = TilemapDialog::Current_Map_ID();
    if (parts.size() < 2 || !current) return false;
    const auto mapId = Number(parts[1]);
    const auto shown = Number(*current);
    return mapId && shown && *mapId == *shown;
}
