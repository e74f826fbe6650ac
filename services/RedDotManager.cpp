#include "services/RedDotManager.h"

#include "engine/runtime.h"

RedDotNode& RedDotManager::teamedit() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
