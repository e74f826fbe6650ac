#pragma once
// The catch-all step: one operator word chooses among nine small actions.
// Some act after the flow: the dynasty unlock at the runner's close-down,
// the return to the main city when the flow leaves the manager.
#include <memory>
#include <string>
#include <vector>

#include "flow/core/FlowManager.h"
#include "flow/core/StepRun.h"
#include "ui/core/UIBase.h"

class UIDialog;

class OtherNode : public Node {
    ZR_CLASS(OtherNode, Node, "OtherNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "EditOtherNodeDialog";
    static constexpr const char* BREAK = "跳出";
    static constexpr const char* DynastyUnlock = "解锁朝代";
    static constexpr const char* BOMB = "斩杀效果";
    static constexpr const char* NAME = "取名字";
    static constexpr const char* DOMAIN_INFO = "查看领地";
    // The map data's word for entering the imperial tomb.
    static constexpr const char* IMPERIAL_TOMB_INFO = "进入皇陵";
    static constexpr const char* MAIN_CITY = "返回主城";
    static constexpr const char* GUIDANCE_FORCEFINISHCUR = "结束当前id引导";
    static constexpr const char* CAT_EVENT_COMPLETE = "躲猫猫事件完成";
    // The choices the flow editor offers, in table order.
    static const std::vector<std::string> operators;

    static constexpr const char* kDomainUI = "BuildOut/Tilemap/Prefabs/DomainUI.prefab";
    static constexpr const char* kBombEffect = "BuildOut/Art/EffectUI_q41/ef_ui_gwzs.prefab";
    static constexpr const char* kTombCookie = "huanglin_pos";
    static constexpr int kDomainGuidanceStep = 8;

    std::string _operator;

    OtherNode();
    ~OtherNode() override;
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "其他操作:" + _operator; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void Show(IStepRunner* item) override;

    void DomainInfo();
    void ForwardMaincity();
    void OnDynastyUnlock();

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return status; }
    void OnEnd() override;

private:
    void RemoveHideHandler();
    // The naming dialog, told to end the step by its answer.
    void ShowNameDialog();

    StepRun run_;
    FlowManager::CompletedEvent::Handler forwardMaincity_;
    bool forwardSubscribed_ = false;
    std::weak_ptr<UIDialog> dialog_;
    UIBase::VoidEvent::Handler onHide_;
};

void RegisterOtherStepClasses();
