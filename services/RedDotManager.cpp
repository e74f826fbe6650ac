#include "services/RedDotManager.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

RedDotNode& RedDotManager::bountyList() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::nanman() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::expedtion() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::arena() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::worldBoss() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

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

RedDotNode& RedDotManager::playerHead() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
RedDotNode& RedDotManager::changeModel() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
RedDotNode& RedDotManager::playerRole() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
RedDotNode& RedDotManager::playerPet() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}
RedDotNode& RedDotManager::playerFrame() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

void RedDotManager::CheckPlayerHeadNode() {
    const bool lit = playerRole().flag() || playerPet().flag() || playerFrame().flag();
    playerHead().flag(lit);
    changeModel().flag(lit);
}

void RedDotManager::Startup() { zr_calls::Note("RedDotManager.Startup"); }

void RedDotManager::CheckAll() { zr_calls::Note("RedDotManager.CheckAll"); }

void ChoukaNode::Startup(const eng::Json& netRst) { zr_calls::Note("ChoukaNode.Startup", netRst); }

void RedDotManager::Clear() { zr_calls::Note("RedDotManager.Clear"); }
void RedDotManager::RefreshMessengerBadge() { zr_calls::Note("RedDotManager.RefreshMessengerBadge"); }
