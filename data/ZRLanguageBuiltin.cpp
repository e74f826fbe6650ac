/*
 * Serves texts compiled into the program, so a lookup needs neither the database nor a loading
 * step. The row array is the single source: the first lookup copies it into one map per language,
 * while Keys reads the array directly. Which map answers is decided on each call from
 * ZRClientLanguage's current language, so a switch takes effect with the next lookup and nothing
 * here has to be rebuilt.
 */
#include "data/ZRLanguageBuiltin.h"

#include <map>
#include <utility>

#include "data/ZRClientLanguage.h"

namespace {

// One text in both languages. The rows below are filled by position, and all three fields have the
// same type, so the compiler does not notice swapped columns: the order must stay key, simplified,
// traditional. The pointers refer to constant character data, which lets the whole array be
// constexpr.
struct Row {
    const char* key;
    const char* cn;
    const char* tw;
};

// clang-format off
constexpr Row kRows[] = {
    {ZRLanguageBuiltin::gameTip, "抵制不良游戏 拒绝盗版游戏 注意自我保护 谨防上当受骗 适度游戏益脑 沉迷游戏伤身 合理安排时间 享受健康生活", ""},
    {ZRLanguageBuiltin::exitGameTip, "是否退出游戏?", "是否退出遊戲?"},
    {ZRLanguageBuiltin::closeRealTimeVoice, "关闭实时语音", "關閉實時語音"},
    {ZRLanguageBuiltin::voiceMsgNotBeRecognizedText, "语音未能识别为文字", "語音未能識別為文字"},
    {ZRLanguageBuiltin::voiceMsgClickToListen, "点击收听语音", "點擊收聽語音"},
    {ZRLanguageBuiltin::netShutFatal, "下载出错，请重新进入客户端！", "下載出錯，請重新進入客戶端！"},
    {ZRLanguageBuiltin::netShut, "公子，敌方宵小切断了我们的网络，请点击确认重试！", "大人，敵方宵小切斷了我們的網絡，請點擊確認重試！"},
    {ZRLanguageBuiltin::staticDownloadFiles, "资源更新中({0}个文件,{1})...", "資源更新中({0}個文件,{1})..."},
    {ZRLanguageBuiltin::connecting, "正在连接...", "正在連接..."},
    {ZRLanguageBuiltin::disconnectToServerAndConnectAgain, "与服务器断开连接，重连中...", "與服務器斷開連接，重連中..."},
    {ZRLanguageBuiltin::initingNotInitAgain, "正在初始化，请勿重复操作", "正在初始化，請勿重複操作"},
    {ZRLanguageBuiltin::connectFailOutOfRetryTimes, "连接失败，已超过最大重试次数", "連接失敗，已超過最大重試次數"},
    {ZRLanguageBuiltin::noRightGate, "没有找到延迟合适的gate", "沒有找到合適的gate"},
    {ZRLanguageBuiltin::loginFailOrElsewhereLogin, "登录过期，点击确定自动回到登录界面", "登入失效，點擊確定自動回到登陸界面"},
    {ZRLanguageBuiltin::sessionFailTryAgain, "会话失效，点击确定自动回到登录界面", "會話失效，點擊確定自動回到登陸界面"},
    {ZRLanguageBuiltin::loading, "加载中....", "加載中...."},
    {ZRLanguageBuiltin::loadingGameTip, "抵制不良游戏 拒绝盗版游戏 注意自我保护 谨防上当受骗 适度游戏益脑 沉迷游戏伤身 合理安排时间 享受健康生活", ""},
    {ZRLanguageBuiltin::connectingServer, "正在连接服务器...", "正在連接服務器..."},
    {ZRLanguageBuiltin::reconnectingServer, "正在重新连接服务器...", "正在重新連接服務器..."},
    {ZRLanguageBuiltin::tryingToReconnectServer, "尝试重新连接服务器...", "嘗試重新連接服務器..."},
    {ZRLanguageBuiltin::requestingDontTryAgain, "请求中，请勿重复操作", "請求中，請勿重複操作"},
    {ZRLanguageBuiltin::gettingRespath, "正在获取资源地址...", "正在獲取資源地址..."},
    {ZRLanguageBuiltin::gettingRespathAgain, "正在重新获取资源地址...", "正在重新獲取資源地址..."},
    {ZRLanguageBuiltin::checkingVersion, "正在检测版本，请耐心等待...", "正在檢測版本，請耐心等待..."},
    {ZRLanguageBuiltin::file, "文件", "文件"},
    {ZRLanguageBuiltin::loadfinish, "加载完成", "加載完成"},
    {ZRLanguageBuiltin::requestingData, "正在请求数据...", "正在請求數據..."},
    {ZRLanguageBuiltin::staticLoadFiles, "资源加载中(不消耗流量,{0}个文件,{1})...", "資源加載中(不消耗流量,{0}個文件,{1})..."},
    {ZRLanguageBuiltin::tryToGetConfigAgain, "正在重新获取配置...", "正在重新獲取配置..."},
    {ZRLanguageBuiltin::operateBusyLogouting, "正在退出登录，请稍候", "正在登出，請稍候"},
    {ZRLanguageBuiltin::gettingAnnounce, "正在获取公告...", "正在獲取公告..."},
    {ZRLanguageBuiltin::announcement, "公告", "公告"},
    {ZRLanguageBuiltin::onestringRegister, "一键注册", "一鍵註冊"},
    {ZRLanguageBuiltin::logonOrigin, "泽睿通行证登录", "泽睿通行證登入"},
    {ZRLanguageBuiltin::languagechossebtn, "选择语言", "選擇語言"},
    {ZRLanguageBuiltin::version, "版本:", "版本:"},
    {ZRLanguageBuiltin::logon, "登录", "登入"},
    {ZRLanguageBuiltin::logonaccount, "登录账号", "登入帳號"},
    {ZRLanguageBuiltin::switchAccount, "切换账号", "切換帳號"},
    {ZRLanguageBuiltin::register_, "注册", "註冊"},
    {ZRLanguageBuiltin::return_, "返回", "返回"},
    {ZRLanguageBuiltin::inputAccountTip, "请输入账号", "請輸入帳號"},
    {ZRLanguageBuiltin::inputPasswordTip, "请输入密码", "請輸入密碼"},
    {ZRLanguageBuiltin::confirmPasswordTip, "请再次输入密码", "請再次輸入密碼"},
    {ZRLanguageBuiltin::usernameEmperty, "账号不能为空！", "帳號不能為空！"},
    {ZRLanguageBuiltin::usernameFormatTip, "账号格式不正确！", "帳號格式不正確！"},
    {ZRLanguageBuiltin::usernameAlreadyUsed, "该账号已被注册！", "該帳號已被註冊！"},
    {ZRLanguageBuiltin::usernameCorrect, "账号可以使用", "帳號可以使用"},
    {ZRLanguageBuiltin::passwardLengthErrorTip, "密码长度不正确！", "密碼長度不正確！"},
    {ZRLanguageBuiltin::confirmPasswordErrorTip, "两次输入的密码不一致！", "兩次輸入的密碼不一致！"},
    {ZRLanguageBuiltin::registerNoComplete, "注册信息未填写完整！", "註冊信息未填寫完整！"},
    {ZRLanguageBuiltin::passwordException, "密码异常，请重新输入", "密碼異常，請重新輸入"},
    {ZRLanguageBuiltin::enterGameTip, "点击进入游戏", "點擊進入遊戲"},
    {ZRLanguageBuiltin::onestringRegistering, "一键注册中...", "一鍵註冊中..."},
    {ZRLanguageBuiltin::onestringRegisterSuccess, "一键注册成功！", "一鍵註冊成功！"},
    {ZRLanguageBuiltin::userCancelLogon, "已取消登录", "已取消登入"},
    {ZRLanguageBuiltin::logoning, "登录中...", "登入中..."},
    {ZRLanguageBuiltin::initingSdk, "正在初始化SDK...", "正在初始化SDK..."},
    {ZRLanguageBuiltin::initSdkFail, "SDK初始化失败，请点击重试！错误详情：", "SDK初始化失敗，請點擊重試！錯誤詳情："},
    {ZRLanguageBuiltin::notInheritThirdInterfaceTip, "未继承第三方登陆接口！", "未繼承第三方接口！"},
    {ZRLanguageBuiltin::notInheritInterfaceTip, "接口未继承！", "接口為繼承！"},
    {ZRLanguageBuiltin::checkFail, "验证失败，请重试", "驗證失敗，請重試"},
    {ZRLanguageBuiltin::confirm, "确定", "確定"},
    {ZRLanguageBuiltin::cancel, "取消", "取消"},
    {ZRLanguageBuiltin::aMonthAgo, "一月前", "一月前"},
    {ZRLanguageBuiltin::aWeekAgo, "一周前", "一週前"},
    {ZRLanguageBuiltin::aDayAgo, "一天前", "一天前"},
    {ZRLanguageBuiltin::day, "天", "天"},
    {ZRLanguageBuiltin::hour, "小时", "小時"},
    {ZRLanguageBuiltin::minute, "分钟", "分鐘"},
    {ZRLanguageBuiltin::second, "秒", "秒"},
    {ZRLanguageBuiltin::emialEmpty, "邮箱不能为空！", "郵箱不能為空！"},
    {ZRLanguageBuiltin::passwardLengthTooLongTip, "密码不大于30位！", "密码不大于30位！"},
    {ZRLanguageBuiltin::steamLogin, "Steam登录", "Steam登入"},
    {ZRLanguageBuiltin::usernameAlreadyUsed2, "该账号已存在！", "該帳號已存在！"},
    {ZRLanguageBuiltin::usernameException, "账号异常，请联系客服", "帳號異常，請聯繫客服"},
    {ZRLanguageBuiltin::usernamePasswordWrong, "账号或密码错误！", "帳號或密碼錯誤！"},
    {ZRLanguageBuiltin::inputEmailTip, "请输入邮箱", "請輸入郵箱"},
    {ZRLanguageBuiltin::retrievePass, "找回密码", "找回密碼"},
    {ZRLanguageBuiltin::retrievePassTip, "请输入账号和绑定的邮箱以找回密码", "請輸入帳號和綁定的郵箱以找回密碼"},
    {ZRLanguageBuiltin::retrievePassEmailTip, "找回密码的邮件已发送，请查收", "找回密碼的郵件已發送，請查收"},
    {ZRLanguageBuiltin::usernameEmperty2, "请输入账号！", "請輸入帳號！"},
    {ZRLanguageBuiltin::readyToFix, "准备修复...", "準備修復..."},
    {ZRLanguageBuiltin::tryToRepair, "尝试修复客户端", "嘗試修復客戶端"},
    {ZRLanguageBuiltin::fixFromLocal, "正在从本地修复...", "正在從本地修復..."},
    {ZRLanguageBuiltin::fixFromNetwork, "正在从网络修复...", "正在從網絡修復..."},
    {ZRLanguageBuiltin::performFixFromNetwork, "开始从网络修复...", "開始從網絡修復..."},
    {ZRLanguageBuiltin::noNeedToFix, "客户端完好，无需修复", "客戶端完好，無需修復"},
    {ZRLanguageBuiltin::tryFixFailed, "修复失败，请稍后重试", "修復失敗，請稍後重試"},
    {ZRLanguageBuiltin::initAndResetNet, "初始化并重置网络...", "初始化並重置網絡..."},
    {ZRLanguageBuiltin::getVersionInfo, "正在获取版本信息...", "正在獲取版本信息..."},
    {ZRLanguageBuiltin::fixSuccessStartScreening, "准备就绪，开始筛选线路...", "準備就緒，開始篩選線路..."},
    {ZRLanguageBuiltin::screeningSuccessful, "线路筛选成功", "線路篩選成功"},
    {ZRLanguageBuiltin::waitForConinfoResponse, "等待连接信息返回...", "等待連接信息返回..."},
    {ZRLanguageBuiltin::waitConinfoSuccessful, "连接信息获取成功", "連接信息獲取成功"},
    {ZRLanguageBuiltin::constructConinfo, "正在生成连接信息...", "正在生成連接信息..."},
    {ZRLanguageBuiltin::startConnectToConnector, "开始连接服务器...", "開始連接服務器..."},
    {ZRLanguageBuiltin::connectToConnectorOk, "服务器连接成功", "服務器連接成功"},
    {ZRLanguageBuiltin::moreThanMaxNumOfConnect, "超过最大连接次数，请重启游戏或者联系客服", "超過最大連接次數，請重啟遊戲或者聯繫客服"},
    {ZRLanguageBuiltin::tryReconnectToConnector, "正在重试连接服务器...", "正在重試連接服務器..."},
    {ZRLanguageBuiltin::startCheckingEachLine, "开始逐条检测线路...", "開始逐條檢測線路..."},
    {ZRLanguageBuiltin::thisLineChecked, "该线路检测完成", "該線路檢測完成"},
    {ZRLanguageBuiltin::checkingLine, "正在检测线路...", "正在檢測線路..."},
    {ZRLanguageBuiltin::aLineWithSomeProblem, "有一条线路存在问题", "有一條線路存在問題"},
    {ZRLanguageBuiltin::startCheckingAllLine, "开始检测所有线路...", "開始檢測所有線路..."},
    {ZRLanguageBuiltin::allLineChecked, "所有线路检测完成", "所有線路檢測完成"},
    {ZRLanguageBuiltin::startLineScreening, "开始筛选最佳线路...", "開始篩選最佳線路..."},
    {ZRLanguageBuiltin::lineScreenCompleted, "线路筛选完成", "線路篩選完成"},
};
// clang-format on

struct Tables {
    // Both maps receive the same keys, so a key found in one language is found in the other too.
    // The transparent comparator std::less<> lets find compare a key of another string type, such
    // as a literal, without first building a std::string.
    std::map<std::string, std::string, std::less<>> cn, tw;
};

// Builds the maps on the first call and returns the same object from then on. The language
// guarantees that the initialiser of a local static runs once even when several threads arrive
// together; if it throws, the next call tries again. After that the maps are only read, through a
// const reference, so no lock is needed.
const Tables& BuiltinTables() {
    static const Tables* t = [] {
        // Never deleted, on purpose of lifetime: the static is a plain pointer, so no destructor
        // runs at program exit, and code that still asks for a text during shutdown finds the maps
        // whole.
        auto* tables = new Tables();
        for (const Row& r : kRows) {
            // emplace leaves an existing entry alone, so if two rows had the same key the first
            // would win, in both maps alike. This is the reverse of the database table in
            // ZRClientLanguage, where the last text of a key stays.
            tables->cn.emplace(r.key, r.cn);
            tables->tw.emplace(r.key, r.tw);
        }
        return tables;
    }();
    return *t;
}

}  // namespace

// Returns a copy of the text for the key, or a visible marker when no row has it: "nope" gives
// "ERROR_KEY: nope". Only the presence of the key is tested, not the text found. The text comes
// back exactly as written in the row: placeholders such as {0} and {1} are left for the caller to
// fill, and a backslash followed by n is not turned into a line break, as GetString would do.
std::string ZRLanguageBuiltin::GetLoadedString(const std::string& key) {
    // Any language other than cn reads the traditional column. For the key of the row
    // "connecting", cn gives "正在连接..." and tw gives "正在連接...". Both branches are const maps that
    // outlive the call, so the reference binds to one of them and no map is copied.
    const auto& table = ZRClientLanguage::CurrentLanguage() == Language::cn ? BuiltinTables().cn : BuiltinTables().tw;
    auto it = table.find(key);
    return it == table.end() ? "ERROR_KEY: " + key : it->second;
}

// Lists the keys in row order, not in the sorted order of the maps, and without causing the maps
// to be built. The strings are the values of the key constants, which is what GetLoadedString
// expects, so each one passed back to it finds a text. Every call fills a new vector that belongs
// to the caller. A key used by two rows would appear twice here, although the maps would hold it
// once.
std::vector<std::string> ZRLanguageBuiltin::Keys() {
    std::vector<std::string> out;
    for (const Row& r : kRows) out.emplace_back(r.key);
    return out;
}
