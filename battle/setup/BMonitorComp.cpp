/*
 * Shows the latest two relay reports in one text block. Create attaches the template and runs
 * Init, which applies the developer option. Each report then replaces its own cached string, and
 * Refresh rebuilds the whole text from both, so one report does not erase the other.
 */
#include "battle/setup/BMonitorComp.h"

#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "tools/dev/switches/Options.h"
#include "ui/core/UIUtils.h"

void BMonitorComp::RegisterMembers(eng::rt::ClassBuilder<BMonitorComp>& c) {
    c.field("monitorBg", &BMonitorComp::monitorBg);
    c.field("textAll", &BMonitorComp::textAll);
}

std::shared_ptr<BMonitorComp> BMonitorComp::Create(eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kPath);
    if (!go) return nullptr;
    auto comp = HotGameObjectExt::RequireHotComponent<BMonitorComp>(*go);
    comp->Init();
    return comp;
}

void BMonitorComp::Init() {
    // Missing options count as switched off, so the overlay is hidden then too.
    if (const auto options = Options::inst(); !options || !options->showBattleMonitor) {
        UIUtils::SetShown(monitorBg, false);
        UIUtils::SetShown(textAll, false);
    }
    if (monitorBg) monitorBg->color.a = 0.5f;
}

void BMonitorComp::MonitorBattleNet(const std::string& info) {
    _infoNet = info;
    Refresh();
}

void BMonitorComp::MonitorBattleBatchNet(const std::string& info) {
    _infoBatchNet = info;
    Refresh();
}

void BMonitorComp::Refresh() {
    if (!textAll) return;
    textAll->text = "网络桥接命令监测：\n\n命令交互个数及批次：\n" + _infoBatchNet + "\n命令交互：\n" + _infoNet;
}
