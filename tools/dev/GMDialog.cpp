/*
 * Turns each button of the developer dialog into one action. OnInit builds the view and wires the
 * clicks, and from then on each handler works alone. Most handlers first pass GMDialogGuard, which
 * reads the build type at the click and shows a message when test commands are closed. The grant
 * and reset commands send GMBody to the server, hand the reply to static services and log a
 * failure, while the other handlers open a view, start a battle or unlock functions locally.
 */
#include "tools/dev/GMDialog.h"

#include <string>
#include <utility>
#include <vector>

#include "app/state/ProcessState.h"
#include "battle/BattleModule.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRBuildConfig.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "net/RpcClient.h"
#include "player/ResourceSystem.h"
#include "services/coop/ActivityManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tools/dev/CaptureSceneCtrl.h"
#include "tools/dev/FastBattleDialogCtrl.h"
#include "tools/dev/GMCtrl.h"
#include "tools/dev/switches/Options.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/MainCityScene.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/WireClick.h"

namespace {

constexpr const char* kGMDialogForbidden = "禁止使用";
// Shared by the PK and the BO5 test, so a change here moves both.
constexpr const char* kGMDialogDuelMap = "101";
constexpr const char* kGMDialogDuelFlag = "0";

// A guarded command runs only while test commands are open.
bool GMDialogGuard() {
    if (GMDialog::GetIsOpenTestBtn()) return true;
    AlertManager::ShowMini(kGMDialogForbidden);
    return false;
}

// The failure callback of the grant and reset commands: the error goes to the log and no message
// is shown on screen.
void GMDialogLogError(const std::string& error) { eng::log::error(error); }

// Adds one entry for each id, and num is the amount of every entry, not a total to divide: 20 ids
// with num 10 give 20 entries of 10. Earlier entries stay and equal ids are not merged.
void GMDialogAppend(eng::Json& list, int type, const std::vector<int>& ids, int num) {
    for (int id : ids) list.push_back(eng::Json{{"r_type", type}, {"r_id", id}, {"r_num", num}});
}

}  // namespace

void GMDialog::RegisterMembers(eng::rt::ClassBuilder<GMDialog>& c) {
    c.field("goTest", &GMDialog::goTest);
    c.static_method("GetIsOpenTestBtn", &GMDialog::GetIsOpenTestBtn);
    c.method("OnClickTestAddResource", &GMDialog::OnClickTestAddResource);
}

bool GMDialog::GetIsOpenTestBtn() {
    const ZRBuildConfig* build = ProcessState::BuildConfig();
    // A missing build config counts as closed, so guarded commands are refused.
    if (!build) return false;
    return build->buildType == ZRBuildType::Debug || build->buildType == ZRBuildType::ReleaseWithGM;
}

// Sends two separate flags: "option" is the switch in Options, false when there is no Options
// instance, and "config" is the build type. With the switch on in any other build type the body is
// option true, config false.
eng::Json GMDialog::GMBody() {
    std::shared_ptr<Options> options = Options::inst();
    return eng::Json{{"option", options && options->showMainCityTestBtn}, {"config", GetIsOpenTestBtn()}};
}

void GMDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_GMDialog::CreateWrapper();
    // Without a wrapper the dialog stays empty and no button is wired; everything below
    // dereferences it.
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    // shared_from_this needs a dialog already owned by a shared_ptr, so this cannot move into a
    // constructor.
    auto self = std::static_pointer_cast<GMDialog>(shared_from_this());
    // Btn_refresh and Btn_testAddResource stay without a listener.
    WireClick(wrapper->Btn_testGetAllCard, self, &GMDialog::OnClickTestGetAllCard);
    WireClick(wrapper->Btn_testFastBattle, self, &GMDialog::OnClickFastBattle);
    WireClick(wrapper->Btn_testFight, self, &GMDialog::OnClickTestBattle);
    WireClick(wrapper->Btn_testResetActivity, self, &GMDialog::OnClickResetActivity);
    WireClick(wrapper->Btn_testResetUnlockAll, self, &GMDialog::OnClickUnlockAll);
    WireClick(wrapper->Btn_testSuperMan, self, &GMDialog::OnClickSuperMan);
    WireClick(wrapper->Btn_Button, self, &GMDialog::OnclickNetTest);
    WireClick(wrapper->Btn_testPKFight, self, &GMDialog::OnClickTestPKBattle);
    WireClick(wrapper->Btn_testCapture, self, &GMDialog::OnClickTestCapture);
    WireClick(wrapper->Btn_testBO5Fight, self, &GMDialog::OnClickTestBO5Battle);
    WireClick(wrapper->Btn_shop, self, &GMDialog::OnClickTestShop);
}

void GMDialog::OnShown() {}

// Disposes at once, even while a reply is still awaited.
void GMDialog::OnHide() { Dispose(); }

// The reply callbacks hold nothing of the dialog: they outlive it.
void GMDialog::OnClickTestGetAllCard() {
    if (!GMDialogGuard()) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->RpcWait(kGetCardHero, GMBody(), ZRCallBackobject([](const eng::Json& rst) {
                     AlertManager::ShowMini("新加卡牌 " + LogicUtils::TryGetString(rst, "add_card_count") + "张");
                     // Only the "resAdd" part of this reply holds resources;
                     // OnClickTestAddResource passes its reply whole.
                     ResourceSystem::DeserializeResourceByNetRst(LogicUtils::TryGetObject(rst, "resAdd"), false);
                 }),
                 ZRCallBackString(GMDialogLogError));
}

// Builds 112 entries. An entry is told apart by type and id together: id 16 occurs under type 6
// and again under type 5.
eng::Json GMDialog::AddResourceList() {
    eng::Json list = eng::Json::array();
    GMDialogAppend(list, 5, {13, 4, 5, 6, 7, 8, 9, 10, 11, 12, 109, 110, 111, 112}, 1000000);
    std::vector<int> books;
    for (int id = 1001; id <= 1020; ++id) books.push_back(id);
    GMDialogAppend(list, 7, books, 10);
    GMDialogAppend(list, 9, {101, 102, 103, 104, 201}, 1000000);
    GMDialogAppend(list, 9, {1, 2, 3, 4}, 10000);
    // Ids run from 11 to 16, 21 to 26 and so on up to 51 to 56, 30 in all.
    std::vector<int> equipment;
    for (int tens = 10; tens <= 50; tens += 10)
        for (int unit = 1; unit <= 6; ++unit) equipment.push_back(tens + unit);
    GMDialogAppend(list, 8, equipment, 1000000);
    GMDialogAppend(list, 6, {26, 9, 3, 4, 5, 7, 8, 14, 15}, 1000000);
    // Has its own call because the helper takes one amount for all its ids.
    GMDialogAppend(list, 6, {16}, 100000);
    GMDialogAppend(list, 6, {18, 19, 20, 23, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 911, 922, 933, 914, 936, 917},
                   1000000);
    GMDialogAppend(list, 6, {928}, 100000);
    GMDialogAppend(list, 6, {811, 822, 833, 814, 836, 817, 828}, 1000000);
    GMDialogAppend(list, 5, {16}, 100);
    return list;
}

void GMDialog::OnClickTestAddResource() {
    if (!GMDialogGuard()) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    eng::Json body = GMBody();
    body["addResource"] = AddResourceList();
    rpc->RpcWait(kGainResource, body, ZRCallBackobject([](const eng::Json& rst) {
                     ResourceSystem::DeserializeResourceByNetRst(rst, false);
                     AlertManager::ShowMini("测试资源获取完成");
                 }),
                 ZRCallBackString(GMDialogLogError));
}

void GMDialog::OnClickFastBattle() {
    if (!GMDialogGuard()) return;
    if (auto dialog = FastBattleDialogCtrl::GetInstance()) dialog->Show();
}

void GMDialog::OnClickTestBattle() {
    if (!GMDialogGuard()) return;
    if (auto module = Modules::BattleModule()) module->EnterTestBattle();
}

void GMDialog::OnClickResetActivity() {
    if (!GMDialogGuard()) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->Rpc(kResetActivity, GMBody(), ZRCallBackobject([](const eng::Json&) {
                 // The reply itself is ignored. Activity data is fetched anew and the icon is
                 // updated only in that fetch's callback, so it does not draw on data from before
                 // the reset.
                 ActivityManager::Instance().GetActivityDynamicData(
                     [] { ActivityManager::Instance().ShowOrRehreshActivityTipsIcon(); }, true);
             }),
             ZRCallBackString(GMDialogLogError));
}

void GMDialog::OnClickUnlockAll() {
    if (!GMDialogGuard()) return;
    FunctionUnlockManager::Instance().TestUnlockAll();
}

void GMDialog::OnClickSuperMan() { GMCtrl::Show(); }

void GMDialog::OnclickNetTest() { StartCoroutine(NetTest()); }

eng::Routine GMDialog::NetTest() {
    // Replies are not awaited, so several requests can be open together. The pauses alone take 100
    // x 0.02 = 2 seconds.
    for (int i = 0; i < kNetTestRequests; ++i) {
        // Looked up again on each pass, since the client may have gone during the pause; the test
        // then ends early.
        RpcClient* rpc = RpcClient::inst();
        if (!rpc) co_return;
        const std::string time = std::to_string(rpc->ServerTime());
        eng::log::warning("start" + time);
        // The lambda copies the time because the reply can arrive after this pass. The same value
        // in "start" and "end" pairs the two log lines, and a failed request leaves a "start"
        // without its "end".
        rpc->RpcWait(kNetTest, eng::Json(), ZRCallBackobject([time](const eng::Json&) {
                         eng::log::warning("end " + time);
                     }),
                     ZRCallBackString([](const std::string&) {}));
        co_await eng::wait_seconds(kNetTestGap);
    }
}

void GMDialog::OnClickTestPKBattle() {
    if (!GMDialogGuard()) return;
    if (auto module = Modules::BattleModule()) module->EnterPKBattle("10106", kGMDialogDuelMap, "", kGMDialogDuelFlag);
}

void GMDialog::OnClickTestCapture() {
    if (!GMDialogGuard()) return;
    CaptureSceneCtrl::Show();
}

void GMDialog::OnClickTestBO5Battle() {
    if (!GMDialogGuard()) return;
    if (auto module = Modules::BattleModule()) module->EnterBO5Battle("10002", kGMDialogDuelMap, "", kGMDialogDuelFlag);
}

void GMDialog::OnClickTestShop() { UIRoot::Forward(EndlessCaveSceneCtrl::Command); }
