#include "services/team/TeamNewsManagerCtrl.h"

#include "net/RpcClient.h"

void TeamNewsManagerCtrl::SendInvitationNewsToInvitee(const eng::Json& sendDic) {
    if (RpcClient* rpc = RpcClient::inst())
        rpc->RpcWait("main.login_pve_Team_news.on_sendInviteeInvitationNews", sendDic, nullptr, nullptr);
}

void TeamNewsManagerCtrl::SendBeApplyPalyerApplyMsg(const eng::Json& sendDic) {
    if (RpcClient* rpc = RpcClient::inst())
        rpc->RpcWait("main.login_pve_Team_news.on_sendBeApplyPlayerMsg", sendDic, nullptr, nullptr);
}
