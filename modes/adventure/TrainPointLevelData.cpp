/*
 * Builds training level records and sweep results from JSON, with small helpers for the views
 * around them. A level is parsed in full by Parse; a later reply goes through UpdateDynamicData,
 * which makes a new record from the old one's fixed fields and the reply's changing ones. Both use
 * ReadDynamic, so those values are read alike either way. A level's random awards are matched by
 * type and id against a list the caller supplies, and their range stays text until MinMax is
 * called.
 */
#include "modes/adventure/TrainPointLevelData.h"

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "ui/widgets/StyledButtons.h"

namespace train_point {

// A missing row and a row without a name both give an empty string, so a caller cannot tell them
// apart.
std::string MapName(int32_t mapId) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kMapTable, "id", std::to_string(mapId));
    const std::string* name = row ? row->Find("mapName") : nullptr;
    return name ? *name : std::string();
}

void ClearChildren(eng::SceneObject* parent) {
    if (!parent) return;
    // A copy: destroying a child takes it out of the parent's list.
    const std::vector<std::shared_ptr<eng::SceneObject>> children = parent->children();
    // The copied shared pointers keep each entry valid, and the destroyed test skips a child that
    // went along with an earlier one.
    for (const auto& child : children)
        if (child && !child->destroyed()) eng::destroy_now(*child);
}

// Type 3 with id 1001 gives "3_1001". Parse compares this with the "type_id" of the JSON as plain
// text, so the format must stay the same on both sides.
std::string TypeId(const AwardData& award) {
    return std::to_string(static_cast<int>(award.ResType)) + "_" + std::to_string(award.ResId);
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

ZrCommonButton* Common(const eng::Ref<eng::Button>& button) { return dynamic_cast<ZrCommonButton*>(button.get()); }

// Does nothing for a null button or one that is not a ZrCommonButton, as the cast in Common then
// gives null.
void SetGrey(const eng::Ref<eng::Button>& button, bool grey) {
    if (ZrCommonButton* b = Common(button)) grey ? b->DisableButton() : b->EnableButton();
}

}  // namespace train_point

// ---------------------------------------------------------------- random award

std::shared_ptr<TrainPointLevelAwardData> TrainPointLevelAwardData::Parse(std::shared_ptr<AwardData> prestigeAward,
                                                                          const std::string& minTmax) {
    auto data = std::make_shared<TrainPointLevelAwardData>();
    data->PrestigeAward = std::move(prestigeAward);
    data->minToMaxNumber = minTmax;
    return data;
}

// "5~10" gives {5, 10}. A part that is missing or not a number becomes 0, so "8" gives {8, 0}: the
// second value can be below the first.
std::pair<int, int> TrainPointLevelAwardData::MinMax() const {
    const auto parts = LogicUtils::Explode(minToMaxNumber, "~");
    const auto number = [&parts](size_t i) {
        if (i >= parts.size()) return 0;
        try {
            return eng::cs::parse_int32(parts[i]);
        } catch (const std::exception&) {
            return 0;
        }
    };
    return {number(0), number(1)};
}

// ---------------------------------------------------------------- level

namespace {
// Only the integer 1 makes a cloud level.
bool CloudFlag(const eng::Json& dic) {
    // A flag that cannot be read as an integer means no cloud level, and the exception does not
    // cost the caller the whole record.
    try {
        return LogicUtils::TryGetInt(dic, "isCloud") == 1;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

// Holds the values that change during play. A new one of that kind belongs here, so that both a
// full parse and an update pick it up.
void TrainPointLevelData::ReadDynamic(const eng::Json& dic) {
    SweepNumTotal = LogicUtils::TryGetInt(dic, "sweepNumTotal");
    SweepNumUsed = LogicUtils::TryGetInt(dic, "sweepNumUsed");
    PurchaseNumUsed = LogicUtils::TryGetInt(dic, "purchaseNumUsed");
    IsUnlock = LogicUtils::TryGetBool(dic, "isUnlock");
    IsCloud = CloudFlag(dic);
}

TrainPointLevelDataPtr TrainPointLevelData::Parse(const eng::Json& dataDic, const AwardData::List& allPrestigeAwardList) {
    auto data = std::make_shared<TrainPointLevelData>();
    data->Id = LogicUtils::TryGetString(dataDic, "id");
    data->Name = LogicUtils::TryGetString(dataDic, "name");
    data->Img = LogicUtils::TryGetString(dataDic, "img");
    data->AnchorPos = LogicUtils::TryGetString(dataDic, "anchorPos");
    data->UnlockMapId = LogicUtils::TryGetInt(dataDic, "unlockMapId");
    data->ReadDynamic(dataDic);
    const eng::Json list = LogicUtils::TryGetListObject(dataDic, "uncertaintyAwardList");
    for (const eng::Json& entry : list) {
        const std::string typeId = LogicUtils::TryGetString(entry, "type_id");
        std::shared_ptr<AwardData> award;
        // The first match wins, and the award object is shared with the caller's list, not copied.
        for (const auto& candidate : allPrestigeAwardList)
            if (candidate && train_point::TypeId(*candidate) == typeId) {
                award = candidate;
                break;
            }
        if (!award) {
            // Nothing to show for it: the list names no such award.
            eng::log::warning("训练关卡" + data->Id + "的随机奖励" + typeId + "不在声望奖励列表中");
            // The entry is dropped, so UncertaintyAwardList can be shorter than the JSON list and
            // its indexes need not agree with it.
            continue;
        }
        data->UncertaintyAwardList.push_back(
            TrainPointLevelAwardData::Parse(award, LogicUtils::TryGetString(entry, "min_max")));
    }
    return data;
}

// Leaves oldData as it was and returns a separate record, so whoever holds the old pointer must
// replace it to see the new values. Fixed fields in newDataDic are ignored; a fixed field added to
// the class has to be copied here as well, or it is lost on the first update.
TrainPointLevelDataPtr TrainPointLevelData::UpdateDynamicData(const TrainPointLevelData& oldData,
                                                              const eng::Json& newDataDic) {
    auto data = std::make_shared<TrainPointLevelData>();
    data->Id = oldData.Id;
    data->Img = oldData.Img;
    data->Name = oldData.Name;
    data->AnchorPos = oldData.AnchorPos;
    data->UnlockMapId = oldData.UnlockMapId;
    data->UncertaintyAwardList = oldData.UncertaintyAwardList;
    data->ReadDynamic(newDataDic);
    return data;
}

// ---------------------------------------------------------------- sweep result

std::shared_ptr<AdvSweepAwardData> AdvSweepAwardData::Parse(const std::string& title, const eng::Json& dataDic) {
    auto data = std::make_shared<AdvSweepAwardData>();
    data->Title = title;
    if (dataDic.is_object()) {
        // Without "awardRes", or with a null one, the result carries only its title: the
        // experience info is not read even if the reply has it.
        if (auto it = dataDic.find("awardRes"); it != dataDic.end() && !it->is_null()) {
            data->AwardRes = *it;
            data->PlayerExpUpInfoDic = LogicUtils::TryGetObject(dataDic, "playerExpUpInfoDic");
        }
    }
    return data;
}
