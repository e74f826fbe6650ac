#include "data/ZRLanguageBuiltin.h"

#include <map>
#include <utility>

#include "data/ZRClientLanguage.h"

namespace {

struct Row {
    const char* key;
    const char* cn;  // null: not known yet, the key stands in
    const char* tw;
};

// clang-format off
constexpr Row kRows[] = {
    {ZRLanguageBuiltin::gameTip, "抵制不良游戏 拒绝盗版游戏 注意自我保护 谨防上当受骗 适度游戏益脑 沉迷游戏伤身 合理安排时间 享受健康生活", ""},
    {ZRLanguageBuiltin::exitGameTip, nullptr, nullptr},
    {ZRLanguageBuiltin::closeRealTimeVoice, nullptr, nullptr},
    {ZRLanguageBuiltin::voiceMsgNotBeRecognizedText, nullptr, nullptr},
    {ZRLanguageBuiltin::voiceMsgClickToListen, nullptr, nullptr},
    {ZRLanguageBuiltin::netShutFatal, "下载出错，请重新进入客户端！", "下載出錯，請重新進入客戶端！"},
    {ZRLanguageBuiltin::netShut, "公子，敌方宵小切断了我们的网络，请点击确认重试！", "大人，敵方宵小切斷了我們的網絡，請點擊確認重試！"},
    {ZRLanguageBuiltin::staticDownloadFiles, "资源更新中({0}个文件,{1})...", "資源更新中({0}個文件,{1})..."},
    {ZRLanguageBuiltin::connecting, "正在连接...", "正在連接..."},
    {ZRLanguageBuiltin::disconnectToServerAndConnectAgain, "与服务器断开连接，重连中...", "與服務器斷開連接，重連中..."},
    {ZRLanguageBuiltin::initingNotInitAgain, nullptr, nullptr},
    {ZRLanguageBuiltin::connectFailOutOfRetryTimes, nullptr, nullptr},
    {ZRLanguageBuiltin::noRightGate, "没有找到延迟合适的gate", "沒有找到合適的gate"},
    {ZRLanguageBuiltin::loginFailOrElsewhereLogin, "登录过期，点击确定自动回到登录界面", "登入失效，點擊確定自動回到登陸界面"},
    {ZRLanguageBuiltin::sessionFailTryAgain, "会话失效，点击确定自动回到登录界面", "會話失效，點擊確定自動回到登陸界面"},
    {ZRLanguageBuiltin::loading, "加载中....", "加載中...."},
    {ZRLanguageBuiltin::loadingGameTip, "抵制不良游戏 拒绝盗版游戏 注意自我保护 谨防上当受骗 适度游戏益脑 沉迷游戏伤身 合理安排时间 享受健康生活", ""},
    {ZRLanguageBuiltin::connectingServer, nullptr, nullptr},
    {ZRLanguageBuiltin::reconnectingServer, nullptr, nullptr},
    {ZRLanguageBuiltin::tryingToReconnectServer, nullptr, nullptr},
    {ZRLanguageBuiltin::requestingDontTryAgain, nullptr, nullptr},
    {ZRLanguageBuiltin::gettingRespath, nullptr, nullptr},
    {ZRLanguageBuiltin::gettingRespathAgain, nullptr, nullptr},
    {ZRLanguageBuiltin::checkingVersion, "正在检测版本，请耐心等待...", "正在檢測版本，請耐心等待..."},
    {ZRLanguageBuiltin::file, nullptr, nullptr},
    {ZRLanguageBuiltin::loadfinish, nullptr, nullptr},
    {ZRLanguageBuiltin::requestingData, nullptr, nullptr},
    {ZRLanguageBuiltin::staticLoadFiles, "资源加载中(不消耗流量,{0}个文件,{1})...", "資源加載中(不消耗流量,{0}個文件,{1})..."},
    {ZRLanguageBuiltin::tryToGetConfigAgain, nullptr, nullptr},
    {ZRLanguageBuiltin::operateBusyLogouting, nullptr, nullptr},
    {ZRLanguageBuiltin::gettingAnnounce, nullptr, nullptr},
    {ZRLanguageBuiltin::announcement, nullptr, nullptr},
    {ZRLanguageBuiltin::onestringRegister, nullptr, nullptr},
    {ZRLanguageBuiltin::logonOrigin, "泽睿通行证登录", "泽睿通行證登入"},
    {ZRLanguageBuiltin::languagechossebtn, nullptr, nullptr},
    {ZRLanguageBuiltin::version, "版本:", "版本:"},
    {ZRLanguageBuiltin::logon, nullptr, nullptr},
    {ZRLanguageBuiltin::logonaccount, nullptr, nullptr},
    {ZRLanguageBuiltin::switchAccount, nullptr, nullptr},
    {ZRLanguageBuiltin::register_, nullptr, nullptr},
    {ZRLanguageBuiltin::return_, nullptr, nullptr},
    {ZRLanguageBuiltin::inputAccountTip, nullptr, nullptr},
    {ZRLanguageBuiltin::inputPasswordTip, nullptr, nullptr},
    {ZRLanguageBuiltin::confirmPasswordTip, nullptr, nullptr},
    {ZRLanguageBuiltin::usernameEmperty, nullptr, nullptr},
    {ZRLanguageBuiltin::usernameFormatTip, nullptr, nullptr},
    {ZRLanguageBuiltin::usernameAlreadyUsed, nullptr, nullptr},
    {ZRLanguageBuiltin::usernameCorrect, nullptr, nullptr},
    {ZRLanguageBuiltin::passwardLengthErrorTip, nullptr, nullptr},
    {ZRLanguageBuiltin::confirmPasswordErrorTip, nullptr, nullptr},
    {ZRLanguageBuiltin::registerNoComplete, nullptr, nullptr},
    {ZRLanguageBuiltin::passwordException, nullptr, nullptr},
    {ZRLanguageBuiltin::enterGameTip, nullptr, nullptr},
    {ZRLanguageBuiltin::onestringRegistering, nullptr, nullptr},
    {ZRLanguageBuiltin::onestringRegisterSuccess, nullptr, nullptr},
    {ZRLanguageBuiltin::userCancelLogon, nullptr, nullptr},
    {ZRLanguageBuiltin::logoning, nullptr, nullptr},
    {ZRLanguageBuiltin::initingSdk, nullptr, nullptr},
    {ZRLanguageBuiltin::initSdkFail, "SDK初始化失败，请点击重试！错误详情：", "SDK初始化失敗，請點擊重試！錯誤詳情："},
    {ZRLanguageBuiltin::notInheritThirdInterfaceTip, nullptr, nullptr},
    {ZRLanguageBuiltin::notInheritInterfaceTip, nullptr, nullptr},
    {ZRLanguageBuiltin::checkFail, nullptr, nullptr},
    {ZRLanguageBuiltin::confirm, "确定", "確定"},
    {ZRLanguageBuiltin::cancel, "取消", "取消"},
    {ZRLanguageBuiltin::aMonthAgo, "一月前", "一月前"},
    {ZRLanguageBuiltin::aWeekAgo, "一周前", "一週前"},
    {ZRLanguageBuiltin::aDayAgo, "一天前", "一天前"},
    {ZRLanguageBuiltin::day, "天", "天"},
    {ZRLanguageBuiltin::hour, "小时", "小時"},
    {ZRLanguageBuiltin::minute, "分钟", "分鐘"},
    {ZRLanguageBuiltin::second, "秒", "秒"},
    {ZRLanguageBuiltin::emialEmpty, nullptr, nullptr},
    {ZRLanguageBuiltin::passwardLengthTooLongTip, "密码不大于30位！", "密码不大于30位！"},
    {ZRLanguageBuiltin::steamLogin, nullptr, nullptr},
    {ZRLanguageBuiltin::usernameAlreadyUsed2, nullptr, nullptr},
    {ZRLanguageBuiltin::usernameException, nullptr, nullptr},
    {ZRLanguageBuiltin::usernamePasswordWrong, nullptr, nullptr},
    {ZRLanguageBuiltin::inputEmailTip, nullptr, nullptr},
    {ZRLanguageBuiltin::retrievePass, nullptr, nullptr},
    {ZRLanguageBuiltin::retrievePassTip, nullptr, nullptr},
    {ZRLanguageBuiltin::retrievePassEmailTip, nullptr, nullptr},
    {ZRLanguageBuiltin::usernameEmperty2, nullptr, nullptr},
    {ZRLanguageBuiltin::readyToFix, nullptr, nullptr},
    {ZRLanguageBuiltin::tryToRepair, nullptr, nullptr},
    {ZRLanguageBuiltin::fixFromLocal, nullptr, nullptr},
    {ZRLanguageBuiltin::fixFromNetwork, nullptr, nullptr},
    {ZRLanguageBuiltin::performFixFromNetwork, nullptr, nullptr},
    {ZRLanguageBuiltin::noNeedToFix, nullptr, nullptr},
    {ZRLanguageBuiltin::tryFixFailed, nullptr, nullptr},
    {ZRLanguageBuiltin::initAndResetNet, nullptr, nullptr},
    {ZRLanguageBuiltin::getVersionInfo, nullptr, nullptr},
    {ZRLanguageBuiltin::fixSuccessStartScreening, nullptr, nullptr},
    {ZRLanguageBuiltin::screeningSuccessful, nullptr, nullptr},
    {ZRLanguageBuiltin::waitForConinfoResponse, nullptr, nullptr},
    {ZRLanguageBuiltin::waitConinfoSuccessful, nullptr, nullptr},
    {ZRLanguageBuiltin::constructConinfo, nullptr, nullptr},
    {ZRLanguageBuiltin::startConnectToConnector, nullptr, nullptr},
    {ZRLanguageBuiltin::connectToConnectorOk, nullptr, nullptr},
    {ZRLanguageBuiltin::moreThanMaxNumOfConnect, "超过最大连接次数，请重启游戏或者联系客服", "超過最大連接次數，請重啟遊戲或者聯繫客服"},
    {ZRLanguageBuiltin::tryReconnectToConnector, nullptr, nullptr},
    {ZRLanguageBuiltin::startCheckingEachLine, nullptr, nullptr},
    {ZRLanguageBuiltin::thisLineChecked, nullptr, nullptr},
    {ZRLanguageBuiltin::checkingLine, nullptr, nullptr},
    {ZRLanguageBuiltin::aLineWithSomeProblem, nullptr, nullptr},
    {ZRLanguageBuiltin::startCheckingAllLine, nullptr, nullptr},
    {ZRLanguageBuiltin::allLineChecked, nullptr, nullptr},
    {ZRLanguageBuiltin::startLineScreening, nullptr, nullptr},
    {ZRLanguageBuiltin::lineScreenCompleted, nullptr, nullptr},
};
// clang-format on

struct Tables {
    std::map<std::string, std::string, std::less<>> cn, tw;
};

const Tables& BuiltinTables() {
    static const Tables* t = [] {
        auto* tables = new Tables();
        for (const Row& r : kRows) {
            tables->cn.emplace(r.key, r.cn ? r.cn : r.key);
            tables->tw.emplace(r.key, r.tw ? r.tw : r.key);
        }
        return tables;
    }();
    return *t;
}

}  // namespace

std::string ZRLanguageBuiltin::GetLoadedString(const std::string& key) {
    const auto& table = ZRClientLanguage::CurrentLanguage() == Language::cn ? BuiltinTables().cn : BuiltinTables().tw;
    auto it = table.find(key);
    return it == table.end() ? "ERROR_KEY: " + key : it->second;
}

std::vector<std::string> ZRLanguageBuiltin::Keys() {
    std::vector<std::string> out;
    for (const Row& r : kRows) out.emplace_back(r.key);
    return out;
}
