#pragma once
// Full-screen views, made by their navigation command, with asynchronous enter
// and exit transitions; and the selection model UIController.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ReflectFactory.h"
#include "framework/ZRTimeStatistic.h"
#include "ui/core/UIBase.h"

// A navigation record: the view's command and the argument it is entered with.
struct Model {
    std::string cmd;
    eng::rt::Any objParam;
};

// A copy of a navigation record that scene-type views give their scene controllers.
struct SceneData {
    std::string cmd;
    bool isAppend = false;
    eng::rt::Any objParam;
};

class UIView : public UIBase, public IReflectData {
    ZR_CLASS(UIView, UIBase, "UIView")

public:
    using Done = std::function<void()>;

    // The record the view was entered with; set just before OnEnter.
    std::shared_ptr<Model> model;

    std::string key() const override { return ""; }

    // Transitions, used by the view stack only. The callbacks hold the view
    // weakly: a view destroyed while its enter or exit waits gets no hook.
    // `shown` runs after OnShown (also when the view is gone or OnShown throws).
    void Show(const std::shared_ptr<ZRTimeStatistic>& timer, std::shared_ptr<Model> record, Done callback,
              Done shown = {});
    void Hide(Done callback);

protected:
    // Call `callback` when the view is ready; the base does so at once.
    virtual void OnEnter(Done callback);
    virtual void OnExit(Done callback);
    virtual void OnShown() {}
    virtual void OnHide() {}
};

class UIController {
public:
    explicit UIController(std::vector<std::string> values) : values(std::move(values)) {}

    // Told the newly selected value before the index changes.
    BattleLogic::Event<const std::string&> onValueChanged;
    const std::vector<std::string> values;

    int selectedIndex() const { return _selectedIndex; }
    void set_selectedIndex(int i);
    // The value at the selected index ("" for an empty list).
    std::string selectedValue() const;
    // Selects the first equal value; a value not in the list changes nothing.
    void set_selectedValue(const std::string& value);

private:
    int _selectedIndex = 0;
};
