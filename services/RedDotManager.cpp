#include "services/RedDotManager.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

RedDotNode& RedDotManager::teamedit() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

CardGroupEmptyNode& RedDotManager::cardGroupEmpty() {
    struct Tag;
    return eng::reset_static<CardGroupEmptyNode, Tag>();
}

void RedDotManager::Clear() { zr_calls::Note("RedDotManager.Clear"); }
void RedDotManager::RefreshMessengerBadge() { zr_calls::Note("RedDotManager.RefreshMessengerBadge"); }
