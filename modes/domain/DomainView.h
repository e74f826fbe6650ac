#pragma once
// The domain overview ("Domain"): the fourteen domain slots on two pages, the
// idle time on the server clock, the details panel, and the forced-collection
// and messenger buttons with their badges.
#include <array>
#include <memory>

#include "engine/delegate.h"
#include "framework/BattleEvent.h"
#include "framework/ZRTick.h"
#include "modes/ModeViewBase.h"

namespace UIWrapper {
struct UIWrapper_DomainView;
}
class DomainDetailsDialog;
class DomainItem;
class DomainModule;
class ParloDialog;

class DomainView : public ModeViewBase {
    ZR_CLASS(DomainView, ModeViewBase, "DomainView")

public:
    static constexpr const char* Command = "Domain";
    static constexpr int kSlots = 14;

    std::shared_ptr<UIWrapper::UIWrapper_DomainView> wrapper;
    // The slot of type t is element t - 1.
    std::array<std::shared_ptr<DomainItem>, kSlots> domainItems{};
    // Lives from enter to hide.
    std::shared_ptr<::DomainDetailsDialog> DomainDetailsDialog;
    // Lives from enter to exit.
    std::shared_ptr<::ParloDialog> ParloDialog;

protected:
    const char* command() const override { return Command; }
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnUpdate(float deltaTime) override;
    void OnHide() override;
    void OnExit(Done callback) override;
    void OnDispose() override;

private:
    void ShowDomainItem(int type);
    void BtnState(bool OnClickLeft);
    void GetDomainRewardForce();
    void OpenParlo();
    void OnDomainFreeCountChanged(bool flag);
    void OnDomainParloChanged(bool flag);
    // Takes the badge and module handlers off (hide, or a teardown without one).
    void Unlisten();
    void DisposeDetails();
    void DisposeParlo();

    ZRTick tick{1, 0.001f};
    eng::Delegate<void(bool)> freeHandler_;
    eng::Delegate<void(bool)> parloHandler_;
    bool badgesListening_ = false;
    BattleLogic::Event<int>::Handler domainHandler_;
    std::weak_ptr<DomainModule> domains_;
};
