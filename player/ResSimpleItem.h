#pragma once
// Two small resource widgets: ResSimpleItem, a cost or change given as
// "type,id,count" in one of two display modes (the bar's change animation,
// the building dialogs), drawn when the owned record arrives; and
// CommonSimpleResItem, an icon with a count or a count range.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class AwardData;
class ResourceData;

class ResSimpleItem : public HotBehaviour {
    ZR_CLASS(ResSimpleItem, HotBehaviour, "ResSimpleItem")

public:
    enum class MODE { DEFAULT = 1, FOR_UP_OR_DOWN = 2 };
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/ResSimpleItem";

    // The template under `anchor` (zero size, position and unit scale), then Init.
    static std::shared_ptr<ResSimpleItem> Show(eng::Transform& anchor, const std::string& costRes, MODE style);
    // Splits "type,id,count" and asks the older pools for the owned record; a
    // text that is not three whole numbers or a failure of the pools draws nothing.
    void Init(const std::string& costRes, MODE style);
    void OnClickItem();

    // Set on the template.
    eng::Ref<eng::Image> imgItem, imgFrame, imgRarity, imgBGUpDown;
    eng::Ref<eng::Text> txtCostCount;
    eng::Ref<eng::RawImage> heroRawImg;

    bool canClick = true;
    int _costNum = 0;
    std::shared_ptr<ResourceData> _resData;

private:
    void Draw(MODE style);
};

class CommonSimpleResItem : public HotBehaviour {
    ZR_CLASS(CommonSimpleResItem, HotBehaviour, "CommonSimpleResItem")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/CommonSimpleResItem";

    static std::shared_ptr<CommonSimpleResItem> Show(eng::Transform* parent, std::shared_ptr<AwardData> awardData);
    // The count shows as "min~max" unless `maxCount` is 0.
    static std::shared_ptr<CommonSimpleResItem> ShowAsRange(eng::Transform* parent, std::shared_ptr<AwardData> awardData,
                                                            int minCount, int maxCount);
    void Init(std::shared_ptr<AwardData> awardData, int minCount, int maxCount);
    void OnClickItem();

    // Set on the template.
    eng::Ref<eng::Image> imgItem;
    eng::Ref<eng::Text> txtCount;

    std::shared_ptr<AwardData> _awardData;
};
