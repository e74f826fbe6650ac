#pragma once
// A developer overlay of the battle screen with the traffic of the battle
// command relay: the last command exchange and the last batch report. Only
// shown with the developer option on; reports still update the hidden text.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

class BMonitorComp : public UIBase {
    ZR_CLASS(BMonitorComp, UIBase, "BMonitorComp")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/BMonitorComp";

    // None when the template is missing (warned).
    static std::shared_ptr<BMonitorComp> Create(eng::Transform* parent);

    void Init();
    void MonitorBattleNet(const std::string& info);
    void MonitorBattleBatchNet(const std::string& info);

    eng::Ref<eng::Image> monitorBg;
    eng::Ref<eng::Text> textAll;

private:
    void Refresh();

    std::string _infoNet;
    std::string _infoBatchNet;
};
