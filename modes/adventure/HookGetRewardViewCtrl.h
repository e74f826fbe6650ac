#pragma once
// The panel of collected idle income: the items received, the production per
// minute of the first six domain types, and the idle time collected, which
// keeps counting up once a second to 12:00:00.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/widgets.h"
#include "player/AwardData.h"
#include "ui/core/UIBase.h"

class AwardResItemCtrl;
class DomainResourceDialog;

class HookGetRewardViewCtrl : public UIBase {
    ZR_CLASS(HookGetRewardViewCtrl, UIBase, "HookGetRewardViewCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Hook/HookGetRewardView";
    // The longest idle time shown (12 hours).
    static constexpr int kMaxTime = 43200;

    // Set in the template.
    eng::Ref<eng::Button> btn_details;
    eng::Ref<eng::Text> time_Lab;
    eng::Ref<eng::SceneObject> items;
    eng::Ref<eng::SceneObject> grid;
    eng::Ref<eng::RawImage> bg;

    // `cb` runs when the rewards are taken; `untaken` when the panel is
    // destroyed before that (a view change), so a caller can still settle them.
    static std::shared_ptr<HookGetRewardViewCtrl> Show(eng::Transform* parent, const AwardData::List& awards, int interval,
                                                       std::function<void()> cb, std::function<void()> untaken = {});
    void Init(const AwardData::List& awards, int interval, std::function<void()> cb, std::function<void()> untaken = {});
    void OnGetRewardClick();
    void Update() override;

    int Interval() const { return _interval; }

protected:
    void OnDispose() override;

public:
    const std::vector<std::shared_ptr<AwardResItemCtrl>>& AwardResItems() const { return awardResItems; }
    std::shared_ptr<::DomainResourceDialog> DomainResourceDialog;

private:
    std::vector<std::shared_ptr<AwardResItemCtrl>> awardResItems;
    std::function<void()> callBack;
    std::function<void()> untakenCallBack;
    int _interval = 0;
    float tempTime = 0;
    bool counting = false;
};
