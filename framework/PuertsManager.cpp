#include "framework/PuertsManager.h"

#include "framework/ZRUtilFile.h"

#include "engine/runtime.h"
#include "framework/ZRPuertsLoader.h"

namespace {
eng::Ref<PuertsManager>& Instance() {
    struct Tag;
    return eng::reset_static<eng::Ref<PuertsManager>, Tag>();
}
}  // namespace

PuertsManager& PuertsManager::inst() {
    auto& inst = Instance();
    if (inst.is_none()) {
        auto go = eng::SceneObject::create("_PuertsManager");
        inst = &go->add<PuertsManager>();
        eng::keep_across_loads(*go);
    }
    return *inst;
}

void PuertsManager::Init() {
    // The module name goes to the environment's own require as a value.
    auto loader = std::make_shared<ZRPuertsLoader>();
    _jsEnv = std::make_unique<eng::js::Env>(loader);
    // A build without the entry module in its packs simply has no scripts; a
    // module that is there but fails still reaches the caller.
    if (!loader->FileExists(std::string(kEntryModule) + ZRUtilPath::JSSuffix)) return;
    _jsEnv->require(kEntryModule);
}

void PuertsManager::Eval(const std::string& eval_str) { RequireEnv().eval(eval_str, kChunkName); }

eng::js::Env& PuertsManager::RequireEnv() const {
    if (!_jsEnv) throw eng::InvalidOperationError("the JavaScript environment is not initialised (PuertsManager.Init)");
    return *_jsEnv;
}

void PuertsManager::on_destroy() { _jsEnv.reset(); }
