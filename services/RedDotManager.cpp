#include "services/RedDotManager.h"

#include "engine/runtime.h"

RedDotNode& RedDotManager::teamedit() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

CardGroupEmptyNode& RedDotManager::cardGroupEmpty() {
    struct Tag;
    return eng::reset_static<CardGroupEmptyNode, Tag>();
}
