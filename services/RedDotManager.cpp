#include "services/RedDotManager.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "net/RpcClient.h"

RedDotNode& RedDotManager::bountyList() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

NanManNode& RedDotManager::nanman() {
    struct Tag;
    return eng::reset_static<NanManNode, Tag>();
}

void NanManNode::CloseNanManRedDot() {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->Rpc(
        kCloseCmd, eng::Json::object(), [](const eng::Json&) { RedDotManager::nanman().Check(); },
        [](const std::string& error) { eng::log::error(error); });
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

RedDotNode& RedDotManager::mainCityScale() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::handbook() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::postView() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

RedDotNode& RedDotManager::museumUpgrade() {
    struct Tag;
    return eng::reset_static<RedDotNode, Tag>();
}

#define ZR_FOOTER_NODE(name)          \
    RedDotNode& RedDotManager::name() { \
        struct Tag;                     \
        return eng::reset_static<RedDotNode, Tag>(); \
    }
ZR_FOOTER_NODE(expandFunction)
ZR_FOOTER_NODE(mailBox)
ZR_FOOTER_NODE(friend_)
ZR_FOOTER_NODE(domain)
ZR_FOOTER_NODE(fold)
ZR_FOOTER_NODE(maincity)
ZR_FOOTER_NODE(teamNotice)
ZR_FOOTER_NODE(missionNode)
#undef ZR_FOOTER_NODE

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

HuangLingNode& RedDotManager::huangLing() { return eng::reset_static<HuangLingNode>(); }

void HuangLingNode::UpdateValue(bool, int) {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->RpcWait(
        kCmd, eng::Json::object(),
        [](const eng::Json& reply) {
            if (!reply.is_object() || !reply.contains("reddot") || !reply["reddot"].is_boolean()) {
                eng::log::error(std::string(kCmd) + ": no boolean reddot in the reply");
                return;
            }
            RedDotManager::huangLing().flag(reply["reddot"].get<bool>());
        },
        [](const std::string& error) { eng::log::error(error); });
}
