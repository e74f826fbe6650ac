#pragma once
// A where-to-get-it button of a resource: one go-to-feature row under a
// list, labelled with the row's title and description. It is live once the
// row's unlock condition holds; a display-only button, or one whose condition
// fails, is drawn grey and ignores presses. A press calls the caller back and
// jumps to the row's feature.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "data/JumpToFunctionConfig.h"
#include "ui/core/UIBase.h"

class ResForwardInfoCtrl : public UIBase {
    ZR_CLASS(ResForwardInfoCtrl, UIBase, "ResForwardInfoCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/ResForwardButton";
    static constexpr const char* kGrayTextColor = "#5A4B43";

    // Set in the template; without them the first label below the button and
    // the button's own image serve.
    eng::Ref<eng::Text> forwardDesc;
    eng::Ref<eng::Image> btnImage;

    // The button for `config` under `parent`, or null when the template is missing.
    static std::shared_ptr<ResForwardInfoCtrl> Show(eng::Transform* parent, std::shared_ptr<JumpToFunctionConfig> config,
                                                    std::function<void()> onClick, bool onShowBtn);
    void Init(std::shared_ptr<JumpToFunctionConfig> data, std::function<void()> onClickCb, bool onShowBtn);
    void CheckCondition();
    void OnClick();

    // Title ":" description, or title ":" the first two "," parts joined by "-".
    static std::string Label(const std::string& title, const std::string& desc);

    std::shared_ptr<JumpToFunctionConfig> config;
    std::function<void()> onClick;
    bool onShowBtn = false;
    bool passCheck = false;
    bool grey() const { return _grey; }

private:
    void DrawGrey();
    std::shared_ptr<eng::Material> _greyMaterial;
    bool _grey = false;
};
