/*
 * Hands a starting component over to its script module by calling the module's init function.
 * Without a script host or an init function, or when the script raises an engine exception, it
 * logs a warning and start returns normally.
 */
#include "ui/core/UIEventDef.h"

#include "engine/js.h"
#include "engine/log.h"
#include "framework/PuertsManager.h"

void UIEvent::start() {
    eng::js::Env* env = PuertsManager::inst().jsEnv();
    if (!env) {
        eng::log::warning("UIEvent: no script host; " + owner().name() + " goes on without its script");
        return;
    }
    try {
        eng::js::Value init = env->eval_value("const m = require('UIEvent'); m.init;", PuertsManager::kChunkName);
        if (!init.is_function()) {
            eng::log::warning("UIEvent: the script module gives no init");
            return;
        }
        // The script sees the component as a frozen record of its object.
        eng::js::Value self = env->new_object();
        // The name must be set before the freeze, because a frozen object accepts no new
        // properties.
        self.set("name", owner().name());
        env->freeze(self);
        init.call({self});
    } catch (const eng::Exception& e) {
        eng::log::warning("UIEvent: " + e.full_text());
    }
}
