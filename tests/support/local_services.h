#pragma once
// The login-side services and the download server of the game, as local
// servers for development and tests, each on 127.0.0.1 with a port of its own:
//   VersionService   the version check (form POST, a state answer)
//   LoginService     the HTTP RPC server (JSON records, signature checked)
//   DownloadService  static files (configuration pack, asset packs) with
//                    throttling, status injection, close mid-body and stall
//   AccountService   the maker's account service (JSON RPC, scripted faults)
// and, as the game server, GameServerPeer. Every service records the requests
// it got and is scripted per test. Their codecs (forms, records, digests, the
// game server's frames) are written here, apart from the client's.
//
// LocalServices starts all five with the answers of a fixed development world;
// DevWorld writes that world's files (a configuration pack and asset packs, by
// writers of their own) and the client side of it (build configuration,
// shipped manifest, settings).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/login/LogonQuickCtrl.h"
#include "engine/json.h"
#include "tests/support/card_world.h"
#include "tests/support/draw_world.h"
#include "tests/support/game_server_peer.h"
#include "tests/support/http_peer.h"
#include "tests/support/shop_world.h"
#include "tests/support/recharge_world.h"
#include "tests/support/social_world.h"

namespace testing_support {

namespace svc {
// 32 lower-case hex digits.
std::string md5_hex(std::string_view bytes);
// DES-CBC with PKCS #7 padding, key = IV.
std::string des_encrypt(std::string_view plain, const std::array<uint8_t, 8>& key);
std::string zlib(std::string_view bytes);
std::string hex(std::string_view bytes);
// The whole file; "" when it cannot be read.
std::string read_file(const std::filesystem::path& p);
// Writes the file whole, making its folders; throws with the path and the
// system's reason when it cannot.
void write_file(const std::filesystem::path& p, const std::string& bytes);
// A scratch file or folder, removed when this goes, whether its user returns
// or throws.
struct ScratchPath {
    std::filesystem::path path;
    ~ScratchPath();
};
// What `write` puts into the emptied folder `scratch`, as (path under it,
// bytes); the folder is removed afterwards, also when `write` throws.
std::vector<std::pair<std::string, std::string>> written_files(
    const std::filesystem::path& scratch, const std::function<void(const std::filesystem::path&)>& write);
}  // namespace svc

class VersionService {
public:
    static constexpr const char* kPath = "/rpc/logon.logic_version_ctrl.on_versionCtrl";

    VersionService();
    int port() const { return peer.port(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(peer.port()); }

    // The answer's data ({"state": ..., ...}): the queued ones in order, each
    // once, then the standing one.
    void queue_state(eng::Json data);
    void set_state(eng::Json data);
    // Form requests to the check's path, in arrival order.
    std::vector<std::vector<std::pair<std::string, std::string>>> checks() const;

    HttpPeer peer;  // raw faults: peer.queue(HttpPeer::Answer::close()) ...

private:
    mutable std::mutex m_;
    std::vector<eng::Json> queued_;
    eng::Json standing_;
};

class LoginService {
public:
    struct Reply {
        std::string errmsg;
        eng::Json data;
    };
    // The request's "data" and the whole record.
    using Handler = std::function<Reply(const eng::Json& data, const eng::Json& record)>;

    LoginService();
    int port() const { return peer.port(); }

    // The answer of a command (replacing the previous one); an unknown command
    // answers errmsg "NO_SUCH_CMD".
    void on(const std::string& rpcCmd, Handler handler);
    void on(const std::string& rpcCmd, eng::Json data);
    // A uid and the token its signature is checked with (the login answer's).
    void issue_token(const std::string& uid, const std::string& token);

    // Records of every request, parsed, in arrival order; those of one command.
    std::vector<eng::Json> records() const;
    std::vector<eng::Json> records_for(const std::string& rpcCmd) const;
    // Records whose signature did not match (answered "SIGN_ERROR").
    int bad_signatures() const;

    HttpPeer peer;

private:
    mutable std::mutex m_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::string> tokens_;
    std::vector<eng::Json> records_;
    int bad_ = 0;
};

class DownloadService {
public:
    struct Fault {
        int status = 0;                     // not 0: answer this status instead
        double bytes_per_second = 0;        // throttle
        std::optional<size_t> cut_after;    // close after this many body bytes
        std::optional<size_t> stall_after;  // stall after this many body bytes
        int times = 1;                      // requests it applies to (-1: all)

        static Fault answer_status(int s) { Fault f; f.status = s; return f; }
        static Fault throttle(double bps) { Fault f; f.bytes_per_second = bps; return f; }
        static Fault cut(size_t bytes) { Fault f; f.cut_after = bytes; return f; }
        static Fault stall(size_t bytes) { Fault f; f.stall_after = bytes; return f; }
    };

    explicit DownloadService(std::filesystem::path root);
    int port() const { return peer.port(); }
    std::string url() const { return peer.url(); }

    // Applies to GETs of `path` (as requested, "/bundles/a.ab").
    void fault(const std::string& path, Fault f);
    // Paths of the GETs, in arrival order.
    std::vector<std::string> gets() const;

    HttpPeer peer;

private:
    std::filesystem::path root_;
    mutable std::mutex m_;
    std::map<std::string, Fault> faults_;
};

// The maker's account service: JSON POSTs to "/rpc/<command>", answered
// {"errmsg": ..., "data": ...}. Every body is recorded (parsed here, apart from
// the client's JSON code) and none is ever written to a log: bodies carry
// passwords. A command answers, in this order, its queued raw answers (an
// empty 200, a 500, a reply held some milliseconds, a close), then its
// handler, then errmsg "NO_SUCH_CMD". The standing handlers are those of a
// service in the real one's place: the web login (getLoginUIType "0"), the
// default pay page (getSdkPayTypeV2 uiType "0", nothing paid this month),
// and from its accounts the real-name check (checkNeed), each device's last
// login (getLastLoginUser), the logins and registration, the verify codes, the
// account's maintenance (new passwords, the bound contact, its deletion and
// restoring) and the real-name submission.
class AccountService {
public:
    struct Reply {
        std::string errmsg;
        eng::Json data;
    };
    using Handler = std::function<Reply(const eng::Json& body)>;
    static constexpr const char* kLoginUITypeCmd = "zrsdk.logic_login.getLoginUIType";
    static constexpr const char* kPayTypeCmd = "zrsdk.logic_pay.getSdkPayTypeV2";
    static constexpr const char* kRestoreCmd = "zrsdk.logic_deleteUser.restoreDeletingUser";

    static constexpr const char* kLastLoginCmd = "zrsdk.logic_login.getLastLoginUser";
    static constexpr const char* kCheckNeedCmd = "zrsdk.logic_realname.checkNeed";
    static constexpr const char* kLoginCmd = "zrsdk.logic_login.ajaxLogin";
    static constexpr const char* kLoginGuestCmd = "zrsdk.logic_login.ajaxLoginGuest";
    static constexpr const char* kRegisterCmd = "zrsdk.logic_register.ajaxRegister";
    static constexpr const char* kVerifyCodeCmd = "zrsdk.logic_verify_code.ajaxGetVerifyCode";
    static constexpr const char* kWrongPassword = "密码错误";
    static constexpr const char* kNoSuchUser = "用户不存在";
    static constexpr const char* kNameTaken = "用户名已存在";
    static constexpr const char* kQuickRefused = "不允许快速创建账号";
    static constexpr const char* kSubmitRealnameCmd = "zrsdk.logic_realname.submitRealname";
    static constexpr const char* kBadIdNumber = "身份证号码错误";
    static constexpr const char* kModifyCmd = "zrsdk.logic_modify.ajaxModify";
    static constexpr const char* kPasswordsDiffer = "两次输入的密码不一致";
    static constexpr const char* kPasswordChanged = "密码修改成功";
    static constexpr const char* kBindInfoCmd = "zrsdk.logic_forget.getBindInfo";
    static constexpr const char* kForgetModifyCmd = "zrsdk.logic_forget.ajaxModify";
    static constexpr const char* kNotBound = "该账号未绑定手机或邮箱";
    static constexpr const char* kWrongCode = "验证码错误";
    static constexpr const char* kPasswordReset = "密码重置成功";
    static constexpr const char* kBindCmd = "zrsdk.logic_bindContact.ajaxConfirmBind";
    static constexpr const char* kDeleteCmd = "zrsdk.logic_deleteUser.ajaxConfirmDelete";
    static constexpr const char* kNotDeleting = "账号未处于删除中";
    static constexpr const char* kReportCmd = "zrsdk.logic_reportBug.onSubmit";

    // An account as checkNeed answers it (its booleans as "True"/"False"),
    // with the password ajaxLogin checks and what it paid this month, which
    // getSdkPayTypeV2 answers for the service's session.
    struct Account {
        std::string username;
        bool needRealname = false, isGuest = false, isRealnamePattern = false, needBind = false, isDeleting = false;
        int age = 0;
        std::string bindedPhone{}, bindedEmail{};
        std::string password{};
        std::string totalMonthPay{"0"};
    };

    AccountService();
    int port() const { return peer.port(); }
    void add_account(Account account);
    std::optional<Account> account(const std::string& username) const;
    // The quick login of the editor ("isDebugQuickNew" 1) makes an account;
    // refused unless a test allows it, as a real service must refuse it.
    void accept_quick_new(bool accept);
    // The names ajaxRegister created, in order.
    std::vector<std::string> registrations() const;
    // The device's last login, which getLastLoginUser names.
    void set_last_login(const std::string& deviceId, const std::string& username);
    // The pay picker getSdkPayTypeV2 asks for ("0" the default page, "1"
    // the native picker).
    void set_pay_ui_type(const std::string& uiType);
    // The account of the service's session: the last one logged in,
    // registered or checked (checkNeed); "" before any.
    std::string session() const;
    // The code ajaxGetVerifyCode last sent to the address for the kind
    // ("VERIFY_TYPE_FORGET", ...), as the player would read it; "" when none
    // is open. A code serves one request that checks it.
    std::string verify_code(const std::string& destAddress, const std::string& verifyType) const;
    // The service's day, from which submitRealname counts an age out of the
    // identity number's birth date (2024-05-01 unless set).
    void set_today(int year, int month, int day);
    std::string url() const { return peer.url(); }

    // The command's handler (replacing the previous one).
    void on(const std::string& cmd, Handler handler);
    void on(const std::string& cmd, eng::Json data);
    void fail(const std::string& cmd, const std::string& errmsg);
    // A raw answer for the command's next request, ahead of its handler.
    void queue(const std::string& cmd, HttpPeer::Answer answer);
    static HttpPeer::Answer empty_reply() { return HttpPeer::Answer::reply(200, ""); }
    static HttpPeer::Answer held(int ms, std::string body) {
        return HttpPeer::Answer::reply(200, std::move(body), ms / 1000.0);
    }

    struct Received {
        std::string cmd;   // the path after "/rpc/"
        std::string content_type;
        std::string text;  // the body as sent
        eng::Json body;    // parsed; null when it is no JSON
    };
    std::vector<Received> received() const;
    std::vector<eng::Json> bodies_for(const std::string& cmd) const;
    size_t count() const;

    HttpPeer peer;

private:
    mutable std::mutex m_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::vector<HttpPeer::Answer>> queued_;
    std::vector<Received> received_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::vector<std::string>> logins_;  // per device, oldest first
    std::map<std::string, std::string> guests_;                // per device
    std::vector<std::string> registrations_;
    bool acceptQuickNew_ = false;
    int madeNames_ = 0;
    int today_ = 20240501;  // yyyymmdd
    std::map<std::pair<std::string, std::string>, std::string> codes_;  // (address, kind) → code
    int madePasswords_ = 0;
    std::string session_, payUiType_ = "0";
    int codesSent_ = 0;
};

// The fixed development world.
struct DevWorld {
    static constexpr int kStaticLibVersion = 57;
    static constexpr int kBundleVersion = 2;
    static constexpr const char* kProductId = "zr_dev";
    static constexpr const char* kVersion = "1.0.0";
    static constexpr const char* kUid = "10001";

    // The download server's folder: static/57.zrbundle and bundles/ with the
    // manifest, its version file and the packs.
    static void write_downloads(const std::filesystem::path& root);
    // A client data folder (StreamingAssets with the build configuration under
    // `key` and the shipped manifest, Resources with the shipped built-in
    // resources), and the client's settings file naming the same key. The
    // device id is a fixture value.
    static void write_client(const std::filesystem::path& data_folder, const std::vector<std::string>& version_addresses,
                             const std::array<uint8_t, 8>& key, const std::filesystem::path& settings_file);
    // The same for the account world: the build configuration names the
    // login script "LogonZRSDK", and the settings point the account SDK's
    // test server and referer site at `account_server`.
    static void write_account_client(const std::filesystem::path& data_folder,
                                     const std::vector<std::string>& version_addresses,
                                     const std::array<uint8_t, 8>& key, const std::filesystem::path& settings_file,
                                     const std::string& account_server);

    // A configuration pack: [name length u32le in 32 bytes][name][data length
    // u32le in 32 bytes][zlib data], entry after entry.
    static std::string config_pack(const std::vector<std::pair<std::string, std::string>>& entries);
    // The world's configuration database of one language (t_config with the
    // language, the tables the cached lookups read), as file bytes.
    static std::string config_database(const std::string& language);
    // An asset pack in the packs' file format, each entry with its CRC-32.
    static std::string asset_pack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                                  const std::vector<std::string>& dependencies = {});
};

class LocalServices {
public:
    // Writes the world's downloads under `world` and answers as that world.
    explicit LocalServices(const std::filesystem::path& world);

    VersionService version;
    LoginService login;
    DownloadService download;
    GameServerPeer game;
    AccountService account;
    // The player's cards, decks and gold, which the card answers read and change.
    std::shared_ptr<card_world::PlayerState> cards;
    // The shop's currency, stock and owned goods, which the shop road's answers read and change.
    std::shared_ptr<shop_world::ShopState> shop = std::make_shared<shop_world::ShopState>(EnterGameAnswer());
    // Whether the recharge order was delivered, and the answers its checks are to get.
    std::shared_ptr<recharge_world::DeliveryState> recharge = std::make_shared<recharge_world::DeliveryState>();
    // The card draws' state: the coins they cost and the card they give.
    std::shared_ptr<draw_world::DrawState> draws;
    // What the social answers count (tests/support/social_world.h).
    std::shared_ptr<social_world::State> social;

    // The login answer's token of the development world.
    static constexpr const char* kToken = "tk-dev";
    static constexpr const char* kEnterCmd = "main.logic_player.on_enter";
    static constexpr const char* kLastMapCmd = LogonQuickCtrl::kLastMapCmd;
    static constexpr int kLastMapId = 195;
    // The last map's data (its row, its file and the answer below exist).
    static constexpr const char* kMapDataCmd = "main.logic_adventure.on_getAdvMapData";
    // The one other player on that map, as the map query answers him.
    static constexpr const char* kOtherPlayerId = "p2";
    static constexpr int kOtherPlayerTile = 17;
    // The NPC of the last map: tagged "npc1" on tile 13, its flow (started by
    // touch) one battle step on 5001, an adventure battle. The dialog's detail
    // answer is NpcBattleDetail(); the start check answers state "0" the
    // first time (RefuseNpcBattleOnce, again for a later session), "1" after.
    // The battle is fought on the map's battlefield kBattleFieldId (scene
    // kBattleScene) by the player's deck against the monster of 5001, and
    // settled by kSettlementCmd.
    static constexpr const char* kNpcTag = "npc1";
    static constexpr int kNpcTile = 13;
    static constexpr const char* kNpcBattleId = "5001";
    static constexpr const char* kNpcBattleDetailCmd = "main.logic_adventure.on_getAdvNPCBattleCorpsDetailInfo";
    static constexpr const char* kNpcBattleCheckCmd = "main.logic_adventure.on_checkIsCanDoNpcBattle";
    static constexpr const char* kBattlePlayersCmd = "main.logic_player.on_getBattlePlayer";
    static constexpr const char* kSettlementCmd = "main.logic_battle_settlement.on_handleSettlement_Adventure";
    // The deck save (the battle HUD's start, the deck edit scene): answered
    // with the deck as saved, from the player's state.
    static constexpr const char* kSaveDeckCmd = "main.logic_card_and_group.on_saveCardgroup";
    static constexpr const char* kBattleFieldId = "1";
    static constexpr const char* kBattleScene = "battle_road";
    // The unit assets the battle's soldiers wear.
    static constexpr const char* kHeroModel = "knight";
    static constexpr const char* kPawnModel = "spear";
    static constexpr const char* kPawnHead = "pawnhead";
    static constexpr const char* kWeaponModel = "spear_w";
    static eng::Json NpcBattleDetail();
    // The settlement of a won adventure battle: experience, no resources.
    static eng::Json AdventureSettlement();
    void RefuseNpcBattleOnce();
    // The enter-game answer of the world's one player (the fixture file).
    static eng::Json EnterGameAnswer();
    // The world's unlock of the main city (t_function_unlock_config: the
    // function button "ForwardMainCity"), open unless LockMainCity is called.
    static constexpr const char* kMainCityUnlockId = "3";
    // The variant whose player still waits for the main city: enter-game
    // answers with that unlock pending.
    void LockMainCity();
    // The variant of an account with no role yet: the first enter-game answer
    // says so ("ERROR_NOT_EXISTED"); once a role is created (any name is
    // taken) the next one enters as the world's player.
    static constexpr const char* kNoRoleState = "ERROR_NOT_EXISTED";
    static constexpr const char* kCreateCmd = "main.logic_player.on_create";
    void NewPlayer();
    // The variant of a player still in the beginners' tutorial: enter-game
    // answers with tutorial modules 1 and 3 open and the tutorial not
    // finished. The world's t_beginner_guidance rows (shipped whatever the
    // variant): module 1, the footer's main-city button (step 1, on
    // "MainCityFooter") and the city's divination building (step 39, on
    // "MainCityTMScene"); module 3, one disabled row; module 4, for the
    // tests, a footer step on a widget no screen has.
    static constexpr const char* kFooterMainCityPath =
        "UIDialog_MainCityFooter/MainCityFooter/Anchor/Content/SpecialBtn/Btn_MainCity";
    static constexpr int kFooterStep = 1;
    static constexpr int kBuildingStep = 39;
    static constexpr const char* kTutorialBuilding = "9#1";
    static constexpr int kMissingWidgetStep = 401;
    static constexpr const char* kMissingWidgetPath = "UIDialog_MainCityFooter/MainCityFooter/NoSuchButton";
    static constexpr const char* kModuleFinishedCmd = "main.logic_guidance.on_guidanceModuleAllFinished";
    // Module 2, for the tests: its one step highlights the go button of the
    // notice of unlock kPostUnlockId (a player-level unlock whose go button
    // opens "Post"), pending only where an enter answer says so.
    static constexpr const char* kPostUnlockId = "20";
    static constexpr int kUnlockModule = 2;
    static constexpr int kUnlockStep = 201;
    void Tutorial();
    // The arena variant: the city lists the arena building "15#1", and the
    // arena's answers (the ladder, the decks, the challenge, the settlement,
    // the best-rank award, the leaderboard) come from one ladder state that a
    // won settlement changes (tests/support/arena_world.h). The arena's rows,
    // map and templates ship in the packs whatever the variant.
    void Arena();
    // The cave variant: the cave's answers (the run, the next floor, the
    // dig, the box, the award book and its claim) come from one run state
    // that those requests change (tests/support/cave_world.h), and nobody
    // else is on the cave's maps. The cave's rows, maps and templates ship in
    // the packs whatever the variant.
    void Cave();
    // The chapter variant: the player's last adventure map is 105, the first
    // chapter map of the built-in flow table (tests/support/chapter_world.h),
    // where nobody else stands and every battle start is allowed. Its rows,
    // maps and templates ship in the packs whatever the variant.
    void Chapter();
    // The presence query's answer on the world's maps: p2 on kOtherPlayerTile.
    static eng::Json OthersInMap();
    // The account variant: the account service asks for its native views
    // (getLoginUIType "1", with the texts they show and the other games), its
    // accounts are adults with no real-name check, and the login service
    // gives each account name ("ZRSDK" logons) a game uid of its own, the
    // first one the world's player. The client side is written by
    // DevWorld::write_account_client.
    static constexpr const char* kAccountLogonScript = "LogonZRSDK";
    void Account();
    // The texts of the account views, as getLoginUIType's dicAppLanguage.
    static eng::Json AccountTexts();
};

}  // namespace testing_support
