#pragma once
// The reward item widget: a card, debris or resource face with its count. The
// award screens fill in its look; until then it keeps what it was bound to.
#include "player/ResRecord.h"
#include "ui/core/UIBase.h"

class ResourceItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(ResourceItem, UIBase, "ResourceItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Common/ResourceItem.prefab";

    // Shows the record's face; the count text only when `showCount`.
    void BindValue(const ResRecord& record, bool showCount, bool enough) {
        this->record = record;
        this->showCount = showCount;
        this->enough = enough;
    }

    ResRecord record;
    bool showCount = false;
    bool enough = false;
};
