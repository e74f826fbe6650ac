#pragma once
// The cost item widget: an award's needed count against the player's own
// count. The award screens fill in its look; until then it keeps what it was
// shown with.
#include <memory>

#include "player/AwardData.h"
#include "ui/core/UIBase.h"

class ResCostItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(ResCostItem, UIBase, "ResCostItem")

public:
    // A cost item for `data` on a new object "ResCostItem" under `parent`.
    static std::shared_ptr<ResCostItem> Show(eng::Transform* parent, const AwardData& data, bool showMaskDialog,
                                             bool needShowOwnCount, bool showCount, bool showDarkColor);

    AwardData data;
    bool showMaskDialog = false;
    bool needShowOwnCount = false;
    bool showCount = false;
    bool showDarkColor = false;
};
