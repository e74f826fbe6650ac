#pragma once
// Reward slots: ResourceItem picks the face of a record (a small card, an
// award item for debris, a RewardItem for anything else) with its count;
// RewardItem is the plain resource face; ResourceSimpleItem a list cell with
// an icon (or a debris' card head) and the count.
#include <memory>

#include "player/ResRecord.h"
#include "player/ResourceInfo.h"
#include "ui/bindings/UIWrapper_ResourceItems.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class ResourceItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(ResourceItem, UIBase, "ResourceItem")

public:
    static constexpr const char* kPath = UIWrapper::UIWrapper_ResourceItem::PATH;

    // Redraws the face of `record`: the count text only when `showCount`; a
    // debris award item is greyed when not `enough`.
    void BindValue(const ResRecord& record, bool showCount, bool enough);

    const std::shared_ptr<UIWrapper::UIWrapper_ResourceItem>& wrapper() const { return _wrapper; }

protected:
    void OnCreate() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_ResourceItem> _wrapper;
};

class RewardItem : public UIButton {
    ZR_CLASS_NO_MEMBERS(RewardItem, UIButton, "RewardItem")

public:
    static constexpr const char* kPath = UIWrapper::UIWrapper_RewardItem::PATH;

    // The entry's small icon and its rarity frame; a click opens its detail popup.
    void BindValue(const RewardInfo& info);

    const RewardInfo& info() const { return _info; }

protected:
    void OnCreate() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_RewardItem> _wrapper;
    RewardInfo _info;
};

class ResourceSimpleItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(ResourceSimpleItem, UIBase, "ResourceSimpleItem")

public:
    static constexpr const char* kPath = UIWrapper::UIWrapper_ResourceSimpleItem::PATH;

    void BindValue(const ResRecord& record);

    const std::shared_ptr<UIWrapper::UIWrapper_ResourceSimpleItem>& wrapper() const { return _wrapper; }

protected:
    void OnCreate() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_ResourceSimpleItem> _wrapper;
};
