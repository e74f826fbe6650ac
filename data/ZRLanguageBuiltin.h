/*
 * Gives the built-in texts compile-time names, so that a mistyped field name fails to compile
 * instead of showing an error text at run time. A caller hands one of the fields to
 * GetLoadedString, which takes the C string as a std::string and returns the text for the language
 * current at that call. The result is the caller's own copy: a label filled earlier keeps its old
 * text after a language change until the text is fetched again. Keys goes the other way, from the
 * table to the key strings.
 */
#pragma once
// Texts compiled into the client in both languages, for what is shown before
// the configuration database is open: start-up and download progress, login,
// network and repair messages, time units. Callers pass the key fields below
// to GetLoadedString. Every key has its text in both languages; the health
// notices (GAME_TIP, LOADING_GAME_TIP) are empty in traditional Chinese.
#include <string>
#include <vector>

// The fields hold keys, not texts: putting netShut straight into a label shows NET_SHUT. Being
// static constexpr they are implicitly inline, so they need no definition in a source file and are
// usable while other static objects are still being constructed. Compare keys as strings, since ==
// on two const char* compares addresses.
class ZRLanguageBuiltin {
public:
    // There is nothing to hold per object, so creating one is a compile error.
    ZRLanguageBuiltin() = delete;

    // The text of `key` in the current language, or "ERROR_KEY: " + key.
    static std::string GetLoadedString(const std::string& key);
    // Every key, in table order.
    static std::vector<std::string> Keys();

    // The string is what identifies a text; the field name is only for C++ callers. A string
    // changed here must change in the table too, or the lookup returns the "ERROR_KEY: " form. An
    // empty result does not mean a missing key, as this notice can be empty, so a caller that
    // looks for a failed lookup has to test for that prefix.
    static constexpr const char* gameTip = "GAME_TIP";
    static constexpr const char* exitGameTip = "EXIT_GAME_TIP";
    static constexpr const char* closeRealTimeVoice = "CLOSE_REAL_TIME_VOICE";
    static constexpr const char* voiceMsgNotBeRecognizedText = "VOICE_MSG_NOT_BE_RECOGNIZED_TEXT";
    static constexpr const char* voiceMsgClickToListen = "VOICE_MSG_CLICK_TO_LISTEN";
    // This key begins with the whole of the next one, NET_SHUT, so keys must be matched in full; a
    // prefix test would take one for the other.
    static constexpr const char* netShutFatal = "NET_SHUT_FATAL";
    static constexpr const char* netShut = "NET_SHUT";
    static constexpr const char* staticDownloadFiles = "STATIC_DOWNLOAD_FILES";
    static constexpr const char* connecting = "CONNECTING";
    static constexpr const char* disconnectToServerAndConnectAgain = "DISCONNECT_TO_SERVER_AND_CONNECT_AGAIN";
    static constexpr const char* initingNotInitAgain = "INITING_NOT_INIT_AGAIN";
    static constexpr const char* connectFailOutOfRetryTimes = "CONNECT_FAIL_OUT_OF_RETRY_TIMES";
    static constexpr const char* noRightGate = "NO_RIGHT_GATE";
    static constexpr const char* loginFailOrElsewhereLogin = "LOGIN_FAIL_OR_ELSEWHERE_LOGIN";
    static constexpr const char* sessionFailTryAgain = "SESSION_FAIL_TRY_AGAIN";
    static constexpr const char* loading = "LOADING";
    static constexpr const char* loadingGameTip = "LOADING_GAME_TIP";
    static constexpr const char* connectingServer = "CONNECTING_SERVER";
    static constexpr const char* reconnectingServer = "RECONNECTING_SERVER";
    static constexpr const char* tryingToReconnectServer = "TRYING_TO_RECONNECT_SERVER";
    static constexpr const char* requestingDontTryAgain = "REQUESTING_DONT_TRY_AGAIN";
    static constexpr const char* gettingRespath = "GETTING_RESPATH";
    static constexpr const char* gettingRespathAgain = "GETTING_RESPATH_AGAIN";
    static constexpr const char* checkingVersion = "CHECKING_VERSION";
    static constexpr const char* file = "FILE";
    static constexpr const char* loadfinish = "LOADFINISH";
    static constexpr const char* requestingData = "REQUESTING_DATA";
    static constexpr const char* staticLoadFiles = "STATIC_LOAD_FILES";
    static constexpr const char* tryToGetConfigAgain = "TRY_TO_GET_CONFIG_AGAIN";
    static constexpr const char* operateBusyLogouting = "OPERATE_BUSY_LOGOUTING";
    static constexpr const char* gettingAnnounce = "GETTING_ANNOUNCE";
    static constexpr const char* announcement = "ANNOUNCEMENT";
    // For most fields the string is the field name in capitals with an underscore before each
    // inner capital: netShutFatal gives NET_SHUT_FATAL. The onestring keys break this pattern with
    // a lower-case "string"; ONESTRING_REGISTER would be a different key in a std::string
    // comparison. Copy such strings instead of deriving them.
    static constexpr const char* onestringRegister = "ONEstring_REGISTER";
    static constexpr const char* logonOrigin = "LOGON_ORIGIN";
    static constexpr const char* languagechossebtn = "LANGUAGECHOSSEBTN";
    static constexpr const char* version = "VERSION";
    static constexpr const char* logon = "LOGON";
    static constexpr const char* logonaccount = "LOGONACCOUNT";
    static constexpr const char* switchAccount = "SWITCH_ACCOUNT";
    // `register` is a C++ keyword and cannot name a field, hence the trailing underscore; the key
    // string has none.
    static constexpr const char* register_ = "REGISTER";
    // Underscore for the same reason: `return` is a keyword. The key is plain RETURN.
    static constexpr const char* return_ = "RETURN";
    static constexpr const char* inputAccountTip = "INPUT_ACCOUNT_TIP";
    static constexpr const char* inputPasswordTip = "INPUT_PASSWORD_TIP";
    static constexpr const char* confirmPasswordTip = "CONFIRM_PASSWORD_TIP";
    static constexpr const char* usernameEmperty = "USERNAME_EMPERTY";
    static constexpr const char* usernameFormatTip = "USERNAME_FORMAT_TIP";
    static constexpr const char* usernameAlreadyUsed = "USERNAME_ALREADY_USED";
    static constexpr const char* usernameCorrect = "USERNAME_CORRECT";
    static constexpr const char* passwardLengthErrorTip = "PASSWARD_LENGTH_ERROR_TIP";
    static constexpr const char* confirmPasswordErrorTip = "CONFIRM_PASSWORD_ERROR_TIP";
    static constexpr const char* registerNoComplete = "REGISTER_NO_COMPLETE";
    static constexpr const char* passwordException = "PASSWORD_EXCEPTION";
    static constexpr const char* enterGameTip = "ENTER_GAME_TIP";
    static constexpr const char* onestringRegistering = "ONEstring_REGISTERING";
    static constexpr const char* onestringRegisterSuccess = "ONEstring_REGISTER_SUCCESS";
    static constexpr const char* userCancelLogon = "USER_CANCEL_LOGON";
    static constexpr const char* logoning = "LOGONING";
    static constexpr const char* initingSdk = "INITING_SDK";
    static constexpr const char* initSdkFail = "INIT_SDK_FAIL";
    static constexpr const char* notInheritThirdInterfaceTip = "NOT_INHERIT_THIRD_INTERFACE_TIP";
    static constexpr const char* notInheritInterfaceTip = "NOT_INHERIT_INTERFACE_TIP";
    static constexpr const char* checkFail = "CHECK_FAIL";
    static constexpr const char* confirm = "CONFIRM";
    static constexpr const char* cancel = "CANCEL";
    static constexpr const char* aMonthAgo = "A_MONTH_AGO";
    static constexpr const char* aWeekAgo = "A_WEEK_AGO";
    static constexpr const char* aDayAgo = "A_DAY_AGO";
    static constexpr const char* day = "DAY";
    static constexpr const char* hour = "HOUR";
    static constexpr const char* minute = "MINUTE";
    static constexpr const char* second = "SECOND";
    static constexpr const char* emialEmpty = "EMIAL_EMPTY";
    static constexpr const char* passwardLengthTooLongTip = "PASSWARD_LENGTH_TOO_LONG_TIP";
    static constexpr const char* steamLogin = "STEAM_LOGIN";
    // A key of its own beside USERNAME_ALREADY_USED, with its own texts: changing the text of one
    // leaves the other as it was.
    static constexpr const char* usernameAlreadyUsed2 = "USERNAME_ALREADY_USED2";
    static constexpr const char* usernameException = "USERNAME_EXCEPTION";
    static constexpr const char* usernamePasswordWrong = "USERNAME_PASSWORD_WRONG";
    static constexpr const char* inputEmailTip = "INPUT_EMAIL_TIP";
    static constexpr const char* retrievePass = "RETRIEVE_PASS";
    static constexpr const char* retrievePassTip = "RETRIEVE_PASS_TIP";
    static constexpr const char* retrievePassEmailTip = "RETRIEVE_PASS_EMAIL_TIP";
    static constexpr const char* usernameEmperty2 = "USERNAME_EMPERTY2";
    static constexpr const char* readyToFix = "READY_TO_FIX";
    static constexpr const char* tryToRepair = "TRY_TO_REPAIR";
    static constexpr const char* fixFromLocal = "FIX_FROM_LOCAL";
    static constexpr const char* fixFromNetwork = "FIX_FROM_NETWORK";
    static constexpr const char* performFixFromNetwork = "PERFORM_FIX_FROM_NETWORK";
    static constexpr const char* noNeedToFix = "NO_NEED_TO_FIX";
    static constexpr const char* tryFixFailed = "TRY_FIX_FAILED";
    static constexpr const char* initAndResetNet = "INIT_AND_RESET_NET";
    static constexpr const char* getVersionInfo = "GET_VERSION_INFO";
    static constexpr const char* fixSuccessStartScreening = "FIX_SUCCESS_START_SCREENING";
    static constexpr const char* screeningSuccessful = "SCREENING_SUCCESSFUL";
    static constexpr const char* waitForConinfoResponse = "WAIT_FOR_CONINFO_RESPONSE";
    static constexpr const char* waitConinfoSuccessful = "WAIT_CONINFO_SUCCESSFUL";
    static constexpr const char* constructConinfo = "CONSTRUCT_CONINFO";
    static constexpr const char* startConnectToConnector = "START_CONNECT_TO_CONNECTOR";
    static constexpr const char* connectToConnectorOk = "CONNECT_TO_CONNECTOR_OK";
    static constexpr const char* moreThanMaxNumOfConnect = "MORE_THAN_MAX_NUM_OF_CONNECT";
    static constexpr const char* tryReconnectToConnector = "TRY_RECONNECT_TO_CONNECTOR";
    static constexpr const char* startCheckingEachLine = "START_CHECKING_EACH_LINE";
    static constexpr const char* thisLineChecked = "THIS_LINE_CHECKED";
    static constexpr const char* checkingLine = "CHECKING_LINE";
    static constexpr const char* aLineWithSomeProblem = "A_LINE_WITH_SOME_PROBLEM";
    // One word apart from startCheckingEachLine, and the compiler cannot catch a mix-up, since all
    // keys share one type; a wrong pick shows a valid text for the wrong step and no ERROR_KEY.
    static constexpr const char* startCheckingAllLine = "START_CHECKING_ALL_LINE";
    static constexpr const char* allLineChecked = "ALL_LINE_CHECKED";
    static constexpr const char* startLineScreening = "START_LINE_SCREENING";
    // A new key needs a field here and an entry with both texts in the table. Nothing in this
    // header ties the two together: a field without an entry compiles, and for a key NEW_KEY the
    // caller gets "ERROR_KEY: NEW_KEY".
    static constexpr const char* lineScreenCompleted = "LINE_SCREEN_COMPLETED";
};
