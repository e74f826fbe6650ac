#pragma once
// The flow page's inline condition items: each edits one condition of the
// flow in place (the flow variable, the player's level, the unit's switch and
// the configured rule). Switching an item's enable toggle off greys its
// content (the level and switch items) or locks its variable button (the
// variable item); the configured-rule item only changes the flag.
#include <memory>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "flow/FlowConditions.h"
#include "framework/HotBehaviour.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIBase.h"

class ConditionGlobalVarsItem : public UIBase {
    ZR_CLASS(ConditionGlobalVarsItem, UIBase, "ConditionGlobalVarsItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/EditMap/ConditionGlobalVarsItem";

    std::shared_ptr<GlobalVarsCondition> condition;
    std::shared_ptr<UIWrapper::UIWrapper_ConditionGlobalVarsItem> wrapper;
    eng::Ref<eng::CanvasGroup> canvasGroup;

    void BindValue(const std::shared_ptr<GlobalVarsCondition>& value);

protected:
    void OnCreate() override;

private:
    void ShowEnable();
    void ShowVariable();
    void ChooseVariable();
};

class ConditionLevelItem : public HotBehaviour {
    ZR_CLASS(ConditionLevelItem, HotBehaviour, "ConditionLevelItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/EditMap/ConditionLevelItem";

    std::shared_ptr<LevelCondition> condition;
    eng::Ref<eng::Toggle> Toggle_enable;
    eng::Ref<eng::SceneObject> GO_content;
    eng::Ref<eng::InputField> InputField_value;
    eng::Ref<eng::Dropdown> Dropdown_operation;

    static std::shared_ptr<ConditionLevelItem> Create(eng::Transform* parent, const std::shared_ptr<LevelCondition>& condition);
    void Init(const std::shared_ptr<LevelCondition>& value);
};

class ConditionToggleItem : public HotBehaviour {
    ZR_CLASS(ConditionToggleItem, HotBehaviour, "ConditionToggleItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/EditMap/ConditionToggleItem";

    std::shared_ptr<ToggleCondition> condition;
    eng::Ref<eng::Toggle> Toggle_enable;
    eng::Ref<eng::SceneObject> GO_content;
    eng::Ref<eng::Dropdown> Dropdown_toggle;

    static std::shared_ptr<ConditionToggleItem> Create(eng::Transform* parent, const std::shared_ptr<ToggleCondition>& condition);
    void Init(const std::shared_ptr<ToggleCondition>& value);
};

class ConditionOtherItem : public HotBehaviour {
    ZR_CLASS(ConditionOtherItem, HotBehaviour, "ConditionOtherItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/EditMap/ConditionOtherItem";

    std::shared_ptr<OtherCondition> condition;
    eng::Ref<eng::Toggle> Toggle_enable;
    eng::Ref<eng::InputField> InputField_value;

    static std::shared_ptr<ConditionOtherItem> Create(eng::Transform* parent, const std::shared_ptr<OtherCondition>& condition);
    void Init(const std::shared_ptr<OtherCondition>& value);
};
