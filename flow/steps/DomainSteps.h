#pragma once
// The steps that tie map units to domains: occupying (or advancing) the
// unit's domain, checking it through its popup, and the map-occupation
// marker. While their runner is shown, the domain steps keep the unit's look
// in step with the domain (they follow the module's change event from the
// runner's show to its hide).
//
// Built-in flows are shared by every unit of one tag, so one step object may
// be shown by several runners: `uid` and `item` are those of the last one.
#include <memory>
#include <string>

#include "flow/core/Flow.h"
#include "flow/core/StepRun.h"
#include "modes/modules/DomainModule.h"

class FlowBaseItem;
class DomainUI;
class DomainProgressUI;
namespace UIWrapper {
struct UIWrapper_CommonUI;
}

// What both domain kinds keep of the runner that showed them.
class DomainStepBase : public Node {
    ZR_CLASS_NO_MEMBERS(DomainStepBase, Node, "DomainStepBase")

public:
    int type = 0;
    std::string uid;

    FlowBaseItem* item() const;
    // Rebinds the runner's content with (working, owned) for a change of this type.
    void OnDomainDataChanged(int changed);

protected:
    DomainStepBase();
    void Bind(IStepRunner* runner);
    void Subscribe();
    void Unsubscribe();
    // The icon or the badge follows ownership.
    virtual void ShowOwned(bool owned) = 0;

    std::weak_ptr<FlowBaseItem> item_;
    // Handlers given away check it, so none reaches a step that is gone.
    StepRun life_;

private:
    BattleLogic::Event<int>::Handler handler_;
    bool subscribed_ = false;
};

class OccupyDomainNode : public DomainStepBase {
    ZR_CLASS(OccupyDomainNode, DomainStepBase, "OccupyDomainNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "OccupyDomainNodeDialog";
    static constexpr const char* kHint = "BuildOut/Tilemap/Prefabs/CommonUI.prefab";
    static constexpr int kGuidanceStep = 8;

    std::string uuid;
    // The hint over an untaken domain: 0 none, 1 sword, other values hammer.
    int flag = 0;
    std::shared_ptr<UIWrapper::UIWrapper_CommonUI> wrapper;
    float starAddtion = 0;

    OccupyDomainNode();
    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "占领建筑:" + std::to_string(type); }
    int discovery_type() const override { return 3; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void Show(IStepRunner* runner) override;
    void Hide(IStepRunner* runner) override;

protected:
    void OnStart(IStepRunner* runner) override;
    EStatus OnUpdate() override { return status; }
    void ShowOwned(bool owned) override;

private:
    void OnProgressClosed();
    // The record of the type before this run's request; none for a new domain.
    std::shared_ptr<DomainData> record_;
    std::weak_ptr<DomainProgressUI> progress_;
    bool failed_ = false;
};

class CheckDomainNode : public DomainStepBase {
    ZR_CLASS(CheckDomainNode, DomainStepBase, "CheckDomainNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "CheckDomainNodeDialog";
    std::shared_ptr<DomainUI> ui;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "查看领地:" + std::to_string(type); }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void Show(IStepRunner* runner) override;
    void Hide(IStepRunner* runner) override;

protected:
    void OnStart(IStepRunner* runner) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }
    void OnEnd() override;
    void ShowOwned(bool owned) override;
};

class MapOccupyNode : public Node {
    ZR_CLASS(MapOccupyNode, Node, "MapOccupyNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "MapOccupyNodeDialog";
    std::string mapId;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "地图占领:" + mapId; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;

protected:
    void OnStart(IStepRunner*) override { status = EStatus::SUCCESS; }
    EStatus OnUpdate() override { return EStatus::RUNNING; }
};

// The domain module, or none while it is not loaded.
std::shared_ptr<DomainModule> LoadedDomains();

void RegisterDomainStepClasses();
