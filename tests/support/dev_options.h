#pragma once
// The developer options of the test's UI root, set as a developer sets them in
// the options dialog: the root's `Options` component, added when the root does
// not carry one (the game scene does; most test roots do not). A root is made
// when the test has none.
#include <memory>

#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "tools/dev/switches/Options.h"

namespace testing_support {

inline std::shared_ptr<Options> DevOptions() {
    eng::SceneObject* root = eng::Scenes::find("UIRoot");
    if (!root) root = eng::SceneObject::create("UIRoot").get();
    HotGameObjectExt::RequireHotComponent<Options>(*root);
    return Options::inst();
}

}  // namespace testing_support
