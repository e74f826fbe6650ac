#pragma once
// The cost item: a resource's icon (by type) and the needed count against the
// player's own count, coloured for enough or short on a light or a dark
// background. A click opens the item detail popup, or the masked detail dialog.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "player/AwardData.h"
#include "player/ResRecord.h"
#include "player/ResourceInfo.h"
#include "ui/widgets/UIButton.h"

class ResCostItem : public UIButton {
    ZR_CLASS(ResCostItem, UIButton, "ResCostItem")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/ResCostItem";
    // The common ids that count as normal currencies.
    static const std::vector<int> CanShowNormalRes;

    // Adds the template under `parent` (size kept) and binds it with the
    // award's record; null when the template is missing.
    static std::shared_ptr<ResCostItem> Show(eng::Transform* parent, const AwardData& data, bool showMaskDialog,
                                             bool needShowOwnCount, bool showCount, bool showDarkColor);

    bool CheckNormalRes() const;
    // The count text against the owned count; a negative count: the record's.
    void RefreshNeedOwnCount(int64_t newNeedCount, bool showDarkColor);
    void RefreshCount(int64_t count) { RefreshNeedOwnCount(count, true); }
    // Re-faces the item for another record of the same resource.
    void RefreshImg(const AwardData& data);
    void JustShowInputCouny(const std::string& CountStr);
    void setTextStr(const std::string& value);
    void setTextColor();
    void OnClickResItem(bool showMaskDialog);

    // Set on the template.
    eng::Ref<eng::Text> txtCount;
    eng::Ref<eng::Image> ResItemImg;
    eng::Ref<eng::Image> imgEquipMatBG, imgEquipMat;
    eng::Ref<eng::Image> imgHeroDebrisBG;
    eng::Ref<eng::RawImage> rimgHero;

    // What the item shows: type, id and needed count.
    ResRecord record;
    bool showMaskDialog = false;
    bool needShowOwnCount = true;
    bool showCount = true;
    bool showDarkColor = true;
    std::shared_ptr<const ResourceInfo> info;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void ShowParts(int type);
};
