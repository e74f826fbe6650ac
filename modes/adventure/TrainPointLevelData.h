#pragma once
// The records of a train point's levels, shared by the level list, the sweep,
// the sweep purchase and the prestige list: one level as the train point reply
// gives it (read-only; a changed level is a new record), one random award of a
// level with its count range, and one sweep's result.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "player/AwardData.h"

class ZrCommonButton;

class TrainPointLevelAwardData {
public:
    std::shared_ptr<AwardData> PrestigeAward;
    // The least and the greatest count joined by "~".
    std::string minToMaxNumber;

    static std::shared_ptr<TrainPointLevelAwardData> Parse(std::shared_ptr<AwardData> prestigeAward,
                                                           const std::string& minTmax);
    // The two numbers of the range; a missing or malformed one is 0.
    std::pair<int, int> MinMax() const;
};

class TrainPointLevelData {
public:
    using AwardList = std::vector<std::shared_ptr<TrainPointLevelAwardData>>;

    std::string Id;
    std::string Name;
    std::string Img;
    // "x,y": the level's place as fractions of the level picture.
    std::string AnchorPos;
    int32_t UnlockMapId = 0;
    int32_t SweepNumTotal = 0;
    int32_t SweepNumUsed = 0;
    int32_t PurchaseNumUsed = 0;
    // The server's record that this level's unlock was reported.
    bool IsUnlock = false;
    bool IsCloud = false;
    AwardList UncertaintyAwardList;

    int32_t SurplusSweepNum() const { return SweepNumTotal - SweepNumUsed; }

    // One level map of the reply. A random award is the first of
    // `allPrestigeAwardList` whose type and id joined by "_" equal its
    // "type_id"; one naming no award there is left out with a warning.
    static std::shared_ptr<const TrainPointLevelData> Parse(const eng::Json& dataDic,
                                                            const AwardData::List& allPrestigeAwardList);
    // A new record with the static fields and the awards of `oldData` and the
    // counts and flags of `newDataDic`.
    static std::shared_ptr<const TrainPointLevelData> UpdateDynamicData(const TrainPointLevelData& oldData,
                                                                        const eng::Json& newDataDic);

private:
    void ReadDynamic(const eng::Json& dic);
};
using TrainPointLevelDataPtr = std::shared_ptr<const TrainPointLevelData>;

// One sweep's result, as the sweep reply lists them.
class AdvSweepAwardData {
public:
    std::string Title;
    // The entry's resource result, parsed only when the entry is shown.
    eng::Json AwardRes;
    // The experience bar's data; read only with an "awardRes".
    eng::Json PlayerExpUpInfoDic;

    static std::shared_ptr<AdvSweepAwardData> Parse(const std::string& title, const eng::Json& dataDic);
};

namespace train_point {
// The train point every caller opens.
inline constexpr const char* kTrainPointId = "1001";
inline constexpr float kToastSeconds = 1.7f;
inline constexpr const char* kInfoTable = "t_adv_trainPoint_info";
inline constexpr const char* kMapTable = "t_adv_map_info";
inline constexpr const char* kGreen = "00FF04FF";
inline constexpr const char* kRed = "FF0000FF";

// The column "mapName" of the map's row; "" without one.
std::string MapName(int32_t mapId);
// Destroys the children at once (a list or a price row is rebuilt in place).
void ClearChildren(eng::SceneObject* parent);
// "type_id" of an award: its type and id joined by "_".
std::string TypeId(const AwardData& award);
// Sets the text when the label exists.
void SetText(const eng::Ref<eng::Text>& text, const std::string& value);
// The kit's common button behind a button, or null.
ZrCommonButton* Common(const eng::Ref<eng::Button>& button);
// Greys the common button out, or brings it back.
void SetGrey(const eng::Ref<eng::Button>& button, bool grey);
}  // namespace train_point
