#pragma once
// A where-to-get-it button of a resource: one go-to-feature entry under a
// list. Its title and grey look come with the adventure screens; until then
// it keeps the entry, and a click calls the caller back and jumps to the
// entry's feature (the jump checks the entry's unlock condition).
#include <functional>
#include <memory>

#include "services/unlocks/JumpToFunctionConfig.h"
#include "ui/core/UIBase.h"

class ResForwardInfoCtrl : public UIBase {
    ZR_CLASS(ResForwardInfoCtrl, UIBase, "ResForwardInfoCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Award/ResForwardButton";

    // The button for `config` under `parent`, or null when the template is missing.
    static std::shared_ptr<ResForwardInfoCtrl> Show(eng::Transform* parent, std::shared_ptr<JumpToFunctionConfig> config,
                                                    std::function<void()> onClick, bool onShowBtn);
    void OnClickForward();

    std::shared_ptr<JumpToFunctionConfig> config;
    std::function<void()> onClick;
    bool onShowBtn = false;
};
