#include "services/RedDotManager.h"

#include "app/StandInCalls.h"
#include "engine/runtime.h"

RedDotNode& RedDotManager::teamedit() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

CardGroupEmptyNode& RedDotManager::cardGroupEmpty() {
    struct Tag;
    return eng::reset_static<CardGroupEmptyNode, Tag>();
}

ChoukaNode& RedDotManager::chouka() {
    struct Tag;
    return eng::reset_static<ChoukaNode, Tag>();
}

void RedDotManager::Startup() { StandInCalls::Record("RedDotManager.Startup"); }

void RedDotManager::CheckAll() { StandInCalls::Record("RedDotManager.CheckAll"); }

void ChoukaNode::Startup(const eng::Json& netRst) { StandInCalls::Record("ChoukaNode.Startup", netRst); }
