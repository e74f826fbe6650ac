#pragma once
// The award item widget. The award screens draw it; until then it keeps what
// it was filled with.
#include <functional>
#include <memory>

#include "player/AwardData.h"
#include "ui/core/UIBase.h"

class AwardResItemCtrl : public UIBase {
    ZR_CLASS_NO_MEMBERS(AwardResItemCtrl, UIBase, "AwardResItemCtrl")

public:
    using OnClick = std::function<void(const std::shared_ptr<AwardData>&)>;

    // The count shows only when `isShowCount`; a click acts only when `canClick`.
    void Init(std::shared_ptr<AwardData> data, bool isShowCount, OnClick onClick, bool isShowRarity, bool canClick,
              bool isTmCamera) {
        this->data = std::move(data);
        this->isShowCount = isShowCount;
        this->onClick = std::move(onClick);
        this->isShowRarity = isShowRarity;
        this->canClick = canClick;
        this->isTmCamera = isTmCamera;
    }

    std::shared_ptr<AwardData> data;
    bool isShowCount = false;
    OnClick onClick;
    bool isShowRarity = false;
    bool canClick = false;
    bool isTmCamera = false;
};
