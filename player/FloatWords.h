#pragma once
// A one-line award notice (the award's icon beside its name, count and unit
// word) that floats up under its parent and is gone 2.1 s after it appeared.
#include <memory>

#include "framework/HotBehaviour.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "ui/widgets/UILabel.h"

class FloatWords : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(FloatWords, HotBehaviour, "FloatWords")

public:
    // The path as the design writes it; the asset stores read "\" as "/".
    static constexpr const char* kPath = "BuildOut\\ScenePrefabs\\Shop\\floatWord";
    static constexpr float kLifetime = 2.1f;

    // A new notice under `parent`; none without the template or its script.
    static std::shared_ptr<FloatWords> ShowFloatWords(eng::Transform& parent, std::shared_ptr<AwardData> awardData);

    Hot<UILabel> label;
    Hot<AwardResItemCtrl> awardResItem;
    std::shared_ptr<AwardData> awardData;

private:
    eng::Routine Rise();
};
