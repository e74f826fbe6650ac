#pragma once
// One tutorial step: a row of "t_beginner_guidance" read into typed fields,
// and the rule that decides whether it may show on a scene command.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/math.h"

class ZRSqliteRow;

// What a step highlights, and so which controller shows it. A row may carry a
// number outside these; the controller factory takes its unknown-type path.
enum class HighLightContentType : int32_t {
    MapItem = 0,
    LongDialog = 1,
    DialogUiItem = 2,
    SceneUiItem = 3,
    EmbattleFormationGrid = 4,
    FunctionUnlockItem = 5,
    MainCityBuilding = 6,
    SpecialScene = 7,
};

class GuidanceConfigData {
public:
    // A bare step: its id, the scene commands it may show on and what it
    // highlights (a scene widget unless told, so no map rule applies).
    explicit GuidanceConfigData(int32_t id = 0, std::string commands = {},
                                ::HighLightContentType type = ::HighLightContentType::SceneUiItem)
        : id(id), highlightContentType(type), triggerSceneCommand(std::move(commands)) {}
    virtual ~GuidanceConfigData() = default;

    // Flags hold only for the exact text "1". A malformed row (a number or a
    // position that does not read, a position short of its parts) gives none,
    // with the row's id and the column logged as an error.
    static std::shared_ptr<GuidanceConfigData> Parse(const ZRSqliteRow& row);

    // Whether the step may show on `sceneCommon`; the first rule that applies
    // decides: an unlock step never while a forced module is open; a
    // "FlowComplete" step by its flow variable alone; a "MapItemIsVisible"
    // step on that command while its map item's sprite is active; any other
    // by its commands, a map-item step also on its own map only.
    virtual bool CanTrigger(const std::string& sceneCommon) const;

    int32_t Id() const { return id; }
    int32_t ModuleId() const { return moduleId; }
    int32_t StepSequence() const { return stepSequence; }
    const std::string& LongDialogId() const { return longDialogId; }
    bool NeedShowDialog() const { return needShowDialog; }
    bool DialogLeft() const { return dialogLeft; }
    eng::Vec2 DialogPos() const { return dialogPos; }
    const std::string& DialogContentStr() const { return dialogContentStr; }
    const std::string& DialogTitleStr() const { return dialogTitleStr; }
    const std::string& TalkerHeadImg() const { return talkerHeadImg; }
    ::HighLightContentType HighlightContentType() const { return highlightContentType; }
    const std::string& HightlightContent() const { return hightlightContent; }
    eng::Vec2 HighlightSpotSize() const { return highlightSpotSize; }
    bool NeedShowFinger() const { return needShowFinger; }
    bool ShowFingerOnRight() const { return showFingerOnRight; }
    bool ShowFingerInGivenPos() const { return showFingerInGivenPos; }
    void ShowFingerInGivenPos(bool value) { showFingerInGivenPos = value; }
    eng::Vec2 FingerPos() const { return fingerPos; }
    void FingerPos(eng::Vec2 value) { fingerPos = value; }
    eng::Vec2 NewFingerPos() const { return newFingerPos; }
    void NewFingerPos(eng::Vec2 value) { newFingerPos = value; }
    bool NeedShowArrow() const { return needShowArrow; }
    eng::Vec2 ArrowPos() const { return arrowPos; }
    float ArrowRotationZ() const { return arrowRotationZ; }
    const std::string& TriggerSceneCommand() const { return triggerSceneCommand; }
    bool TriggerByLastOne() const { return triggerByLastOne; }
    bool TriggerByFunctionUnlock() const { return triggerByFunctionUnlock; }
    const std::string& TriggerParam() const { return triggerParam; }
    bool IsDisable() const { return isDisable; }

private:
    int32_t id = 0;
    int32_t moduleId = 0;
    int32_t stepSequence = 0;
    std::string longDialogId;
    bool needShowDialog = false;
    bool dialogLeft = false;
    eng::Vec2 dialogPos{};
    std::string dialogContentStr;
    std::string dialogTitleStr;
    std::string talkerHeadImg;
    ::HighLightContentType highlightContentType = ::HighLightContentType::MapItem;
    std::string hightlightContent;
    eng::Vec2 highlightSpotSize{};
    bool needShowFinger = false;
    bool showFingerOnRight = false;
    bool showFingerInGivenPos = false;
    eng::Vec2 fingerPos{};
    eng::Vec2 newFingerPos{};
    bool needShowArrow = false;
    bool triggerByLastOne = false;
    bool triggerByFunctionUnlock = false;
    std::string triggerParam;
    bool isDisable = false;
    eng::Vec2 arrowPos{};
    float arrowRotationZ = 0;
    std::string triggerSceneCommand;
};
