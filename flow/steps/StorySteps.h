#pragma once
// The steps that show something while a flow runs: a story text, a story
// animation, an emotion bubble, a toast and a map effect (the dialogue step
// is flow/DialogNode.h). The story steps wait for their dialog to hide, the
// effect step for its effect; the bubble and the toast do not wait.
#include <memory>
#include <string>
#include <vector>

#include "flow/core/Flow.h"
#include "flow/core/StepRun.h"
#include "tilemap/overlays/MapItemUIs.h"

class PlotTextNode : public Node {
    ZR_CLASS(PlotTextNode, Node, "PlotTextNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "PlotTextNodeDialog";
    std::string title;
    std::string desc;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    // "播放剧情:" + the language row's text of `title`; empty without one.
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void Show(IStepRunner*) override {}

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return status; }
    void OnEnd() override {}

private:
    // Handlers given away check it, so none reaches a step that is gone.
    StepRun life_;
};

class PlotAnimNode : public Node {
    ZR_CLASS(PlotAnimNode, Node, "PlotAnimNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "PlotAnimNodeDialog";
    // What plays, whatever `path` names.
    static constexpr const char* kStory = "Plots/ef_ui_story";
    std::string path;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "播放剧情动画:" + path; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void Show(IStepRunner*) override {}

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return status; }
    void OnEnd() override {}

private:
    // Handlers given away check it, so none reaches a step that is gone.
    StepRun life_;
};

class EmotionNode : public Node {
    ZR_CLASS(EmotionNode, Node, "EmotionNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "EmotionNodeDialog";
    // "#self" the player's avatar, "#current" the running flow's unit, else a map-item id.
    std::string id = "#self";
    std::string tag;
    Emotion emotion = Emotion::None;
    float duration = 2.0f;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return status; }
    void OnEnd() override {}
};

class AlertNode : public Node {
    ZR_CLASS(AlertNode, Node, "AlertNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "AlertNodeDialog";
    static constexpr float kToastSeconds = 1.7f;
    std::string text;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::SUCCESS; }
};

class AddEffNode : public Node {
    ZR_CLASS(AddEffNode, Node, "AddEffNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "AddEffNodeDialog";
    static constexpr const char* BOMB = "斩杀效果";
    static constexpr const char* PET_TRANSFER = "灵兽传送";
    static constexpr const char* PET_TREAT = "灵兽治疗";
    static constexpr const char* ROLE_CHANGE = "小人变化";
    static constexpr const char* ROLE_RETREAT = "小人撤退";
    static const std::vector<std::string>& operators();
    // The template of an operator; empty for a name that is none of the five.
    static std::string EffectOf(const std::string& op);

    std::string _operator;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override { return "添加特效:" + _operator; }
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    void Show(IStepRunner*) override {}

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return status; }

private:
    std::string mask_;
    StepRun life_;
};

void RegisterStoryStepClasses();
