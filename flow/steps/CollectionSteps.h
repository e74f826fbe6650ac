#pragma once
// The steps that feed the collection features from a map: the museum (open
// an item's view, open the overview, or activate an item by handing in its
// cost) and the carnet pass of the current map. Both hand resources in
// through the submission dialog and play the resource fly-in first.
#include <memory>
#include <string>
#include <vector>

#include "flow/core/Flow.h"
#include "flow/core/StepRun.h"
#include "framework/ZRCallBack.h"
#include "player/ResRecord.h"
#include "ui/core/UIBase.h"

class FlowBaseItem;
class UIDialog;

class MuseumNode : public Node {
    ZR_CLASS(MuseumNode, Node, "MuseumNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "MuseumNodeDialog";
    static const std::vector<std::string> tips;
    // The screen offset from the centre where the fly-in icons start.
    static constexpr eng::Vec2 anchored{326, 2};
    std::string id;
    int operation = 0;  // 0 view, 1 activate, 2 overview

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void Show(IStepRunner*) override {}
    void ActiveMuseum(FlowBaseItem* item);
    void PlayEffect(FlowBaseItem& unit, const std::vector<ResRecord>& records, std::function<void()> callBack);

protected:
    // An operation other than 0 to 2 fails the step (logged).
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }

private:
    StepRun run_;
};

class CarnetNode : public Node {
    ZR_CLASS(CarnetNode, Node, "CarnetNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "CarnetNodeDialog";
    static constexpr int kLevelText = 350;
    std::string book;
    std::vector<ResRecord> records;
    // 0 started, 1 dialog open or effect playing, 2 effect done, 3 request sent.
    int step = 0;
    FlowBaseItem* item() const;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return Command; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void PlayEffect(FlowBaseItem& unit, const std::vector<ResRecord>& records, std::function<void()> callBack);

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override;
    // Takes the carnet dialog's hide handler off, so a later hide ends no run.
    void OnEnd() override;

private:
    void Request();
    void RemoveHideHandler();
    std::weak_ptr<FlowBaseItem> item_;
    std::weak_ptr<UIDialog> carnet_;
    UIBase::VoidEvent::Handler onHide_;
    std::string mask_;
    StepRun run_;
};

void RegisterCollectionStepClasses();
