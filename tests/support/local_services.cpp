#include "tests/support/local_services.h"

#include <nettle/des.h>
#include <nettle/md5.h>
#include <sqlite3.h>
#include <unistd.h>
#include <zlib.h>

// nettle names its block function by a macro, which would rename ours too.
#undef des_encrypt

#include <algorithm>
#include <chrono>
#include <functional>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "flow/core/commands.h"
#include "modes/MultiPlayerSyncManager.h"
#include "services/notice/AnnounceSystem.h"
#include "services/notice/NoticeCtrl.h"
#include "tests/support/adv_battle_templates.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/arena_world.h"
#include "tests/support/card_world.h"
#include "tests/support/cave_world.h"
#include "tests/support/chapter_world.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/guidance_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/maincity_scale_templates.h"
#include "tests/support/footer_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/battle_hud_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/carddraw_templates.h"
#include "tests/support/chat_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/battle_effect_templates.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/support/createplayer_templates.h"
#include "tests/support/head_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/notice_templates.h"
#include "tests/support/png_header.h"
#include "tests/support/scratch_db.h"
#include "tests/support/battle_scene.h"
#include "tests/support/setting_templates.h"
#include "tests/support/shop_world.h"
#include "tests/support/recharge_world.h"
#include "tests/support/team_world.h"
#include "tests/support/settlement_templates.h"
#include "tests/support/tree_paths.h"
#include "tests/support/unit_fixture_builder.h"
#include "battle/view/BattleSettlementCtrl.h"

namespace testing_support {

namespace svc {

std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string md5_hex(std::string_view bytes) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, sizeof digest, digest);
    return hex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string des_encrypt(std::string_view plain, const std::array<uint8_t, 8>& key) {
    des_ctx ctx;
    des_set_key(&ctx, key.data());
    std::string padded(plain);
    const size_t pad = 8 - padded.size() % 8;
    padded.append(pad, static_cast<char>(pad));
    std::string out(padded.size(), '\0');
    uint8_t chain[8];
    std::copy(key.begin(), key.end(), chain);
    for (size_t at = 0; at < padded.size(); at += 8) {
        uint8_t block[8];
        for (int i = 0; i < 8; ++i) block[i] = static_cast<uint8_t>(padded[at + i]) ^ chain[i];
        nettle_des_encrypt(&ctx, 8, chain, block);
        std::copy(chain, chain + 8, reinterpret_cast<uint8_t*>(out.data()) + at);
    }
    return out;
}

std::string zlib(std::string_view bytes) {
    uLongf len = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(len, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib failed");
    out.resize(len);
    return out;
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    errno = 0;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    // A world written in part would be served as if whole.
    if (!out) throw std::runtime_error("cannot write " + p.string() + ": " + std::strerror(errno ? errno : EIO));
}

ScratchPath::~ScratchPath() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::vector<std::pair<std::string, std::string>> written_files(
    const std::filesystem::path& scratch, const std::function<void(const std::filesystem::path&)>& write) {
    std::filesystem::remove_all(scratch);
    const ScratchPath gone{scratch};
    write(scratch);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& f : std::filesystem::recursive_directory_iterator(scratch))
        if (f.is_regular_file())
            out.emplace_back(std::filesystem::relative(f.path(), scratch).generic_string(), read_file(f.path()));
    return out;
}

}  // namespace svc

namespace {

using svc::read_file;

using Fields = std::vector<std::pair<std::string, std::string>>;

HttpPeer::Answer json_answer(const std::string& errmsg, const eng::Json& data) {
    eng::Json body = {{"errmsg", errmsg}, {"data", data}};
    return HttpPeer::Answer::reply(200, body.dump());
}

void write_file(const std::filesystem::path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// The pack an asset of the world goes in: "hot_" and the asset's first two
// folders below BuildOut, in lower case ("hot_sceneprefabs_logon.ab"); a
// scene has a pack of its own ("unity_game.unity.ab").
std::string pack_of(const std::string& asset) {
    if (asset.ends_with(".unity")) {
        std::string name = "unity_" + asset.substr(asset.rfind('/') + 1) + ".ab";
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }
    std::string rest = asset.substr(std::string("BuildOut/").size());
    std::string name = "hot";
    for (int level = 0; level < 2; ++level) {
        const size_t slash = rest.find('/');
        if (slash == std::string::npos) break;
        name += "_" + rest.substr(0, slash);
        rest = rest.substr(slash + 1);
    }
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + ".ab";
}

// The beginners' map: 8 x 8 tiles, the spawner on 9 and the NPC on 13, whose
// flow, started by touch, is one battle step on the NPC battle.
std::string RoadMapFile() {
    eng::Json map = eng::Json::parse(map_host_templates::MapFile(std::to_string(LocalServices::kLastMapId), 8, 8, 9, 6));
    const eng::Json battle = {{"key", "战斗"}, {"level", 0}, {"battleId", LocalServices::kNpcBattleId}, {"enableFail", true}};
    const eng::Json flow = {{"path", "BuildOut/Tilemap/Prefabs/Flow/FlowItem.prefab"},
                            {"name", LocalServices::kNpcTag},
                            {"trigger", 3},  // touch
                            {"id", LocalServices::kNpcTag},
                            {"image", ""},
                            {"ui", 0},
                            {"reverse", false},
                            {"terrian", false},
                            {"light", false},
                            {"conditions", eng::Json::array()},
                            {"extra", nullptr},
                            {"nodes", eng::Json::array({battle})}};
    map["units"].push_back({{"uid", "00000000-0000-0000-0000-000000000013"},
                            {"pivot", LocalServices::kNpcTile},
                            {"type", "None"},
                            {"layer", 1},
                            {"tag", LocalServices::kNpcTag},
                            {"flows", eng::Json::array({flow})}});
    return map.dump();
}

// The click effect: its normal and its unreachable look, each a short effect
// that plays again whenever its object is shown. Nothing in it takes a click.
eng::Json screen_effect_template() {
    using namespace award_templates;
    const auto look = [](const char* name, bool active) {
        return Node(name, {Rect(), {{"type", "ParticleSystem"}, {"duration", 0.5}, {"play_on_awake", true}}}, {},
                    nullptr, active);
    };
    return Node("UIScreenEffect", {Rect()}, {look("GO_enable", true), look("GO_disable", false)});
}

// The top HUD bar with the click sounds of its return and rule buttons; the
// return's click is stored on the bar's script, as a player's bar has it.
eng::Json head_banner_template() {
    eng::Json bar = hud_templates::HeadBanner();
    for (auto& part : bar["children"])
        if (part["name"] == "Common")
            for (auto& button : part["children"]) {
                if (button["name"] == "BtnReturn") {
                    // At the bar's left end, clear of the resource row.
                    for (auto& component : button["components"]) {
                        if (component["type"] == "Button") component = award_templates::ScriptClick("OnClickReturn");
                        if (component["type"] == "LayoutRect") component["anchored_position"] = {-860, 0};
                    }
                    // Its own canvas raycasts its own graphics.
                    button["components"].push_back(award_templates::Type("GraphicRaycaster"));
                }
                if (button["name"] == "BtnReturn" || button["name"] == "BtnRule")
                    button["components"].push_back(award_templates::Script("ZRAudio"));
            }
    // The player's head in the top left corner, clear of the resource row, so
    // a pointer reaches its button.
    for (auto& part : bar["children"])
        if (part["name"] == "PlayerHead") award_templates::PlaceAt(part, -750, 380);
    return bar;
}

void put_u32_field(std::string& out, uint32_t v) {
    std::string field(32, '\0');
    for (int i = 0; i < 4; ++i) field[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out += field;
}

}  // namespace

// ---------------------------------------------------------------- version service

VersionService::VersionService() {
    peer.script([this](const HttpPeer::Request& r) {
        if (r.method != "POST" || r.target != kPath) return HttpPeer::Answer::reply(404, "");
        std::lock_guard lock(m_);
        eng::Json data = standing_;
        if (!queued_.empty()) {
            data = queued_.front();
            queued_.erase(queued_.begin());
        }
        return json_answer("", data);
    });
}

void VersionService::queue_state(eng::Json data) {
    std::lock_guard lock(m_);
    queued_.push_back(std::move(data));
}

void VersionService::set_state(eng::Json data) {
    std::lock_guard lock(m_);
    standing_ = std::move(data);
}

std::vector<Fields> VersionService::checks() const {
    std::vector<Fields> out;
    for (const auto& r : peer.requests())
        if (r.method == "POST" && r.target == kPath) out.push_back(r.form());
    return out;
}

// ---------------------------------------------------------------- login service

LoginService::LoginService() {
    peer.script([this](const HttpPeer::Request& r) {
        eng::Json record = eng::Json::parse(r.body, nullptr, false);
        if (r.method != "POST" || !record.is_object() || !record.contains("rpcCmd"))
            return HttpPeer::Answer::reply(400, "");
        const auto text = [&](const char* k) {
            return record.contains(k) && record[k].is_string() ? record[k].get<std::string>() : std::string();
        };
        const std::string cmd = text("rpcCmd"), uid = text("uid");
        Handler handler;
        bool signed_ok;
        {
            std::lock_guard lock(m_);
            records_.push_back(record);
            auto tok = tokens_.find(uid);
            const std::string token = tok == tokens_.end() ? "" : tok->second;
            signed_ok = text("sign") == svc::md5_hex(text("sendId") + uid + token);
            if (!signed_ok) ++bad_;
            auto it = handlers_.find(cmd);
            if (it != handlers_.end()) handler = it->second;
        }
        if (!signed_ok) return json_answer("SIGN_ERROR", nullptr);
        if (!handler) return json_answer("NO_SUCH_CMD", nullptr);
        const Reply reply = handler(record.contains("data") ? record["data"] : eng::Json(), record);
        return json_answer(reply.errmsg, reply.data);
    });
}

void LoginService::on(const std::string& rpcCmd, Handler handler) {
    std::lock_guard lock(m_);
    handlers_[rpcCmd] = std::move(handler);
}

void LoginService::on(const std::string& rpcCmd, eng::Json data) {
    on(rpcCmd, [data](const eng::Json&, const eng::Json&) { return Reply{"", data}; });
}

void LoginService::issue_token(const std::string& uid, const std::string& token) {
    std::lock_guard lock(m_);
    tokens_[uid] = token;
}

std::vector<eng::Json> LoginService::records() const {
    std::lock_guard lock(m_);
    return records_;
}

std::vector<eng::Json> LoginService::records_for(const std::string& rpcCmd) const {
    std::vector<eng::Json> out;
    for (auto& r : records())
        if (r.value("rpcCmd", "") == rpcCmd) out.push_back(r);
    return out;
}

int LoginService::bad_signatures() const {
    std::lock_guard lock(m_);
    return bad_;
}

// ---------------------------------------------------------------- account service

AccountService::AccountService() {
    on(kLoginUITypeCmd, eng::Json{{"loginUIType", "0"}, {"dicAppLanguage", eng::Json::object()}, {"needOtherGames", "1"}});
    // The month's total of the session's account: the request names none.
    on(kPayTypeCmd, [this](const eng::Json&) {
        std::lock_guard lock(m_);
        auto it = accounts_.find(session_);
        return Reply{"", {{"payType", "1"},
                          {"uiType", payUiType_},
                          {"totalMonthPay", it == accounts_.end() ? "0" : it->second.totalMonthPay},
                          {"dicAppLanguage", eng::Json::object()}}};
    });
    on(kCheckNeedCmd, [this](const eng::Json& body) {
        const std::string name = body.is_object() ? body.value("username", "") : "";
        std::lock_guard lock(m_);
        auto it = accounts_.find(name);
        if (it == accounts_.end()) return Reply{"NO_SUCH_USER", nullptr};
        session_ = name;
        const Account& a = it->second;
        const auto flag = [](bool b) { return b ? "True" : "False"; };
        return Reply{"", {{"isRealnamePattern", flag(a.isRealnamePattern)},
                          {"needRealname", flag(a.needRealname)},
                          {"needBind", flag(a.needBind)},
                          {"isGuest", flag(a.isGuest)},
                          {"isDeleting", flag(a.isDeleting)},
                          {"realNameAge", a.age},
                          {"bindedPhone", a.bindedPhone},
                          {"bindedEmail", a.bindedEmail}}};
    });
    on(kLastLoginCmd, [this](const eng::Json& body) {
        const std::string device = body.is_object() ? body.value("deviceId", "") : "";
        std::lock_guard lock(m_);
        const std::vector<std::string> names = logins_.count(device) ? logins_[device] : std::vector<std::string>{};
        const std::string last = names.empty() ? "" : names.back();
        auto it = accounts_.find(last);
        return Reply{"", {{"usernameAutoLogin", last},
                          {"isGuest", it != accounts_.end() && it->second.isGuest},
                          {"usernameRecords", names}}};
    });
    // The logins: each success is the device's last login.
    const auto text = [](const eng::Json& body, const char* key) {
        if (!body.is_object() || !body.contains(key)) return std::string();
        return body[key].is_string() ? body[key].get<std::string>() : body[key].dump();
    };
    const auto loggedIn = [this](const std::string& device, const Account& a) {
        auto& names = logins_[device];
        names.erase(std::remove(names.begin(), names.end(), a.username), names.end());
        names.push_back(a.username);
        session_ = a.username;
        return Reply{"", {{"username", a.username}, {"needBind", a.needBind}, {"isGuest", a.isGuest}}};
    };
    on(kLoginCmd, [this, text, loggedIn](const eng::Json& body) {
        std::lock_guard lock(m_);
        const std::string device = text(body, "deviceId");
        if (text(body, "isDebugQuickNew") == "1") {
            if (!acceptQuickNew_) return Reply{kQuickRefused, nullptr};
            Account a{.username = "quick" + std::to_string(++madeNames_)};
            accounts_[a.username] = a;
            return loggedIn(device, a);
        }
        auto it = accounts_.find(text(body, "username"));
        if (it == accounts_.end() || it->second.isGuest) return Reply{kNoSuchUser, nullptr};
        if (it->second.password != text(body, "password")) return Reply{kWrongPassword, nullptr};
        return loggedIn(device, it->second);
    });
    on(kLoginGuestCmd, [this, text, loggedIn](const eng::Json& body) {
        std::lock_guard lock(m_);
        const std::string device = text(body, "deviceId");
        std::string& name = guests_[device];
        if (name.empty()) {
            name = "guest" + std::to_string(++madeNames_);
            accounts_[name] = Account{.username = name, .needRealname = true, .isGuest = true, .isRealnamePattern = true};
        }
        return loggedIn(device, accounts_[name]);
    });
    on(kRegisterCmd, [this, text, loggedIn](const eng::Json& body) {
        std::lock_guard lock(m_);
        const std::string name = text(body, "username");
        if (name.empty()) return Reply{"用户名不能为空", nullptr};
        if (accounts_.count(name)) return Reply{kNameTaken, nullptr};
        Account a{.username = name, .password = text(body, "password")};
        accounts_[name] = a;
        registrations_.push_back(name);
        return loggedIn(text(body, "deviceId"), a);
    });
    on(kVerifyCodeCmd, [this, text](const eng::Json& body) {
        std::lock_guard lock(m_);
        codes_[{text(body, "destAddress"), text(body, "verifyType")}] = std::to_string(428100 + ++codesSent_);
        return Reply{"", {{"backError", ""}, {"backMsg", "验证码已发送"}, {"remainSeconds", 60}}};
    });
    // Whether the body's code is the one sent to its address for the kind;
    // a code is used up by its check.
    const auto codeMatches = [this, text](const eng::Json& body, const std::string& kind) {
        auto it = codes_.find({text(body, "destAddress"), kind});
        if (it == codes_.end() || it->second != text(body, "verifyCode")) return false;
        codes_.erase(it);
        return true;
    };
    const auto boundTo = [](const Account& a) { return a.bindedPhone.empty() ? a.bindedEmail : a.bindedPhone; };
    on(kBindInfoCmd, [this, text, boundTo](const eng::Json& body) {
        std::lock_guard lock(m_);
        auto it = accounts_.find(text(body, "username"));
        if (it == accounts_.end()) return Reply{kNoSuchUser, nullptr};
        if (boundTo(it->second).empty()) return Reply{kNotBound, nullptr};
        return Reply{"", {{"destAddress", boundTo(it->second)}}};
    });
    on(kForgetModifyCmd, [this, text, boundTo, codeMatches](const eng::Json& body) {
        std::lock_guard lock(m_);
        auto it = accounts_.find(text(body, "username"));
        if (it == accounts_.end()) return Reply{kNoSuchUser, nullptr};
        if (text(body, "verifyType") != "VERIFY_TYPE_FORGET" || text(body, "destAddress") != boundTo(it->second) ||
            !codeMatches(body, "VERIFY_TYPE_FORGET"))
            return Reply{kWrongCode, nullptr};
        if (text(body, "password_new").empty()) return Reply{"新密码不能为空", nullptr};
        it->second.password = text(body, "password_new");
        return Reply{"", kPasswordReset};
    });
    // An account marked for deletion by its password and the code sent to
    // its bound contact; restoring takes the mark off.
    on(kDeleteCmd, [this, text, boundTo, codeMatches](const eng::Json& body) {
        std::lock_guard lock(m_);
        auto it = accounts_.find(text(body, "username"));
        if (it == accounts_.end()) return Reply{kNoSuchUser, nullptr};
        if (it->second.password != text(body, "password")) return Reply{kWrongPassword, nullptr};
        if (boundTo(it->second).empty()) return Reply{kNotBound, nullptr};
        if (text(body, "destAddress") != boundTo(it->second) || !codeMatches(body, "VERIFY_TYPE_DELETE"))
            return Reply{kWrongCode, nullptr};
        it->second.isDeleting = true;
        return Reply{"", eng::Json::object()};
    });
    on(kRestoreCmd, [this, text](const eng::Json& body) {
        std::lock_guard lock(m_);
        auto it = accounts_.find(text(body, "username"));
        if (it == accounts_.end()) return Reply{kNoSuchUser, nullptr};
        if (!it->second.isDeleting) return Reply{kNotDeleting, nullptr};
        it->second.isDeleting = false;
        return Reply{"", eng::Json::object()};
    });
    on(kReportCmd, [this, text](const eng::Json& body) {
        std::lock_guard lock(m_);
        if (!accounts_.count(text(body, "username"))) return Reply{kNoSuchUser, nullptr};
        if (text(body, "questionContent").empty()) return Reply{"内容不能为空", nullptr};
        return Reply{"", eng::Json::object()};
    });
    // A contact bound with the code sent to it ("@" makes it an e-mail); a
    // guest becomes an ordinary account under a new name, with the password
    // the guest chose or one the service makes.
    on(kBindCmd, [this, text, codeMatches](const eng::Json& body) {
        std::lock_guard lock(m_);
        auto it = accounts_.find(text(body, "username"));
        if (it == accounts_.end()) return Reply{kNoSuchUser, nullptr};
        const std::string address = text(body, "destAddress");
        if (address.empty() || !codeMatches(body, "VERIFY_TYPE_BIND")) return Reply{kWrongCode, nullptr};
        Account& a = it->second;
        (address.find('@') == std::string::npos ? a.bindedPhone : a.bindedEmail) = address;
        a.needBind = false;
        std::string newUsername, newPassword;
        if (text(body, "isGuest") == "1") {
            Account made = a;
            made.username = newUsername = "zr" + std::to_string(++madeNames_);
            made.isGuest = false;
            const std::string chosen = text(body, "guestNewPassword");
            made.password = newPassword = chosen.empty() ? "made-" + std::to_string(++madePasswords_) : chosen;
            accounts_[newUsername] = made;
        }
        return Reply{"", {{"newUsername", newUsername},
                          {"newPassword", newPassword},
                          {"bindedPhone", a.bindedPhone},
                          {"bindedEmail", a.bindedEmail}}};
    });
    // The real-name check: the age on the service's day from the birth date
    // of an 18-character identity number; answered as its digits.
    on(kSubmitRealnameCmd, [this, text](const eng::Json& body) {
        const std::string id = text(body, "idnumber");
        std::lock_guard lock(m_);
        auto it = accounts_.find(text(body, "username"));
        if (it == accounts_.end()) return Reply{kNoSuchUser, nullptr};
        if (text(body, "realname").empty()) return Reply{"姓名不能为空", nullptr};
        const bool shaped = id.size() == 18 && id.find_first_not_of("0123456789") >= 17 &&
                            (std::isdigit(static_cast<unsigned char>(id[17])) || id[17] == 'X' || id[17] == 'x');
        const int birth = shaped ? std::stoi(id.substr(6, 8)) : 0;
        const int month = birth / 100 % 100, day = birth % 100;
        if (!shaped || month < 1 || month > 12 || day < 1 || day > 31 || birth > today_) return Reply{kBadIdNumber, nullptr};
        const int age = (today_ - birth) / 10000;
        it->second.needRealname = false;
        it->second.age = age;
        return Reply{"", {{"realNameAge", std::to_string(age)}}};
    });
    // A new password: the old one checked, the new one given twice alike.
    on(kModifyCmd, [this, text](const eng::Json& body) {
        std::lock_guard lock(m_);
        auto it = accounts_.find(text(body, "username"));
        if (it == accounts_.end() || it->second.isGuest) return Reply{kNoSuchUser, nullptr};
        if (it->second.password != text(body, "password")) return Reply{kWrongPassword, nullptr};
        const std::string next = text(body, "password_repeat1");
        if (next.empty()) return Reply{"新密码不能为空", nullptr};
        if (next != text(body, "password_repeat2")) return Reply{kPasswordsDiffer, nullptr};
        it->second.password = next;
        return Reply{"", kPasswordChanged};
    });
    peer.script([this](const HttpPeer::Request& r) {
        static constexpr std::string_view kRpc = "/rpc/";
        if (r.method != "POST" || r.target.rfind(kRpc, 0) != 0) return HttpPeer::Answer::reply(404, "");
        Received got{r.target.substr(kRpc.size()), r.header("Content-Type"), r.body,
                     eng::Json::parse(r.body, nullptr, false)};
        if (got.body.is_discarded()) got.body = nullptr;
        Handler handler;
        {
            std::lock_guard lock(m_);
            received_.push_back(got);
            auto q = queued_.find(got.cmd);
            if (q != queued_.end() && !q->second.empty()) {
                HttpPeer::Answer a = q->second.front();
                q->second.erase(q->second.begin());
                return a;
            }
            auto it = handlers_.find(got.cmd);
            if (it != handlers_.end()) handler = it->second;
        }
        if (!handler) return json_answer("NO_SUCH_CMD", nullptr);
        const Reply reply = handler(got.body);
        return json_answer(reply.errmsg, reply.data);
    });
}

void AccountService::add_account(Account account) {
    std::lock_guard lock(m_);
    accounts_[account.username] = std::move(account);
}

std::optional<AccountService::Account> AccountService::account(const std::string& username) const {
    std::lock_guard lock(m_);
    auto it = accounts_.find(username);
    if (it == accounts_.end()) return std::nullopt;
    return it->second;
}

void AccountService::accept_quick_new(bool accept) {
    std::lock_guard lock(m_);
    acceptQuickNew_ = accept;
}

std::vector<std::string> AccountService::registrations() const {
    std::lock_guard lock(m_);
    return registrations_;
}

void AccountService::set_last_login(const std::string& deviceId, const std::string& username) {
    std::lock_guard lock(m_);
    auto& names = logins_[deviceId];
    names.erase(std::remove(names.begin(), names.end(), username), names.end());
    names.push_back(username);
}

void AccountService::set_pay_ui_type(const std::string& uiType) {
    std::lock_guard lock(m_);
    payUiType_ = uiType;
}

std::string AccountService::session() const {
    std::lock_guard lock(m_);
    return session_;
}

std::string AccountService::verify_code(const std::string& destAddress, const std::string& verifyType) const {
    std::lock_guard lock(m_);
    auto it = codes_.find({destAddress, verifyType});
    return it == codes_.end() ? "" : it->second;
}

void AccountService::set_today(int year, int month, int day) {
    std::lock_guard lock(m_);
    today_ = year * 10000 + month * 100 + day;
}

void AccountService::on(const std::string& cmd, Handler handler) {
    std::lock_guard lock(m_);
    handlers_[cmd] = std::move(handler);
}

void AccountService::on(const std::string& cmd, eng::Json data) {
    on(cmd, [data](const eng::Json&) { return Reply{"", data}; });
}

void AccountService::fail(const std::string& cmd, const std::string& errmsg) {
    on(cmd, [errmsg](const eng::Json&) { return Reply{errmsg, nullptr}; });
}

void AccountService::queue(const std::string& cmd, HttpPeer::Answer answer) {
    std::lock_guard lock(m_);
    queued_[cmd].push_back(std::move(answer));
}

std::vector<AccountService::Received> AccountService::received() const {
    std::lock_guard lock(m_);
    return received_;
}

std::vector<eng::Json> AccountService::bodies_for(const std::string& cmd) const {
    std::vector<eng::Json> out;
    for (const auto& r : received())
        if (r.cmd == cmd) out.push_back(r.body);
    return out;
}

size_t AccountService::count() const {
    std::lock_guard lock(m_);
    return received_.size();
}

// ---------------------------------------------------------------- download service

DownloadService::DownloadService(std::filesystem::path root) : root_(std::move(root)) {
    peer.script([this](const HttpPeer::Request& r) {
        std::string path = r.target.substr(0, r.target.find('?'));
        if (r.method != "GET") return HttpPeer::Answer::reply(405, "");
        // Only plain names below the root are served.
        const std::filesystem::path rel = std::filesystem::path(path).relative_path();
        for (const auto& part : rel)
            if (part == ".." || part == ".") return HttpPeer::Answer::reply(404, "");
        const auto file = root_ / rel;
        if (rel.empty() || !std::filesystem::is_regular_file(file)) return HttpPeer::Answer::reply(404, "");
        HttpPeer::Answer a = HttpPeer::Answer::reply(200, read_file(file));
        a.content_type = "application/octet-stream";
        std::lock_guard lock(m_);
        auto it = faults_.find(path);
        if (it != faults_.end() && it->second.times != 0) {
            Fault& f = it->second;
            if (f.times > 0) --f.times;
            if (f.status) return HttpPeer::Answer::reply(f.status, "");
            a.bytes_per_second = f.bytes_per_second;
            a.cut_after = f.cut_after;
            a.stall_after = f.stall_after;
        }
        return a;
    });
}

void DownloadService::fault(const std::string& path, Fault f) {
    std::lock_guard lock(m_);
    faults_[path] = f;
}

std::vector<std::string> DownloadService::gets() const {
    std::vector<std::string> out;
    for (const auto& r : peer.requests())
        if (r.method == "GET") out.push_back(r.target);
    return out;
}

// ---------------------------------------------------------------- the development world

namespace {
// A table of TEXT columns (those of the first row) with these rows, as SQL.
std::string RowsSql(const std::string& table, const std::vector<testing_support::Cells>& rows) {
    const auto quote = [](const std::string& v) {
        std::string out = "'";
        for (char c : v) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    };
    std::string columns, sql;
    for (const auto& cell : rows.front()) columns += (columns.empty() ? "" : ", ") + cell.first + " TEXT";
    sql += "CREATE TABLE " + table + " (" + columns + ");";
    for (const auto& row : rows) {
        std::string values;
        for (const auto& cell : row) values += (values.empty() ? "" : ", ") + quote(cell.second);
        sql += "INSERT INTO " + table + " VALUES (" + values + ");";
    }
    return sql;
}

// The roles a new account chooses from, as SQL.
std::string CreatePlayerSql() { return RowsSql("t_create_player", createplayer_templates::Roles(2)); }

// The small city's building tables and its city-level tables as SQL.
// The tutorial's steps; no module opens unless the enter answer names it
// (the tutorial variant).
std::string GuidanceSql() {
    using guidance_rows::Step;
    const std::string building = LocalServices::kTutorialBuilding;
    return RowsSql("t_beginner_guidance",
                   {Step(LocalServices::kFooterStep, 1, 1,
                         {{"highlightContentType", "SceneUiItem"},
                          {"hightlightContent", LocalServices::kFooterMainCityPath},
                          {"triggerSceneCommand", "MainCityFooter"},
                          {"dialogPos", "0.5,0.3,1"},
                          {"dialogTitleStr", "军师"},
                          {"dialogContentStr", "主公，先回主城看看吧。"},
                          {"talkerHeadImg", testing_support::guidance_templates::kPortrait},
                          {"showFinger", "1"},
                          {"highlightSpotSize", "200,200"}}),
                    Step(LocalServices::kBuildingStep, 1, 2,
                         {{"highlightContentType", "MainCityBuilding"},
                          {"hightlightContent", building},
                          {"triggerSceneCommand", "MainCityTMScene"},
                          {"showFinger", "1"},
                          {"highlightSpotSize", "240,160"}}),
                    Step(LocalServices::kUnlockStep, LocalServices::kUnlockModule, 1,
                         {{"highlightContentType", "FunctionUnlockItem"},
                          {"hightlightContent", LocalServices::kPostUnlockId},
                          {"triggerSceneCommand", "FunctionUnlock"},
                          {"triggerByFunctionUnlock", "1"},
                          {"highlightSpotSize", "200,200"}}),
                    Step(301, 3, 1, {{"isDisable", "1"}}),
                    Step(LocalServices::kMissingWidgetStep, 4, 1,
                         {{"hightlightContent", LocalServices::kMissingWidgetPath},
                          {"triggerSceneCommand", "MainCityFooter"},
                          {"highlightSpotSize", "200,200"}})});
}

std::string CitySql() {
    std::string sql;
    for (const auto& [name, rows] : std::vector<std::pair<std::string, std::vector<maincity_templates::Row>>>{
             {"t_main_city_building", maincity_templates::CityBuildings()},
             {"t_main_city_building_multi", maincity_templates::CityPlacements()},
             {"main_city_lv_mission_confs", maincity_scale_templates::LevelRows()},
             {"main_city_mission_conf", maincity_scale_templates::MissionRows()}})
        sql += RowsSql(name, rows);
    return sql;
}
// The card, troop, model and skill tables of hero 1001 leading troop 1, the
// NPC battle's one monster card and the guest's two cards, from the fixture
// file beside the enter-game answer: {"name", "columns", "rows"} per table.
std::string CardSql() {
    const auto file = std::filesystem::path(ZR_ENTER_GAME_FIXTURE).parent_path() / "npc_battle_cards.json";
    const eng::Json tables = eng::Json::parse(read_file(file), nullptr, false);
    if (!tables.is_array()) throw std::runtime_error("the card tables fixture is no JSON list");
    const auto quote = [](const std::string& v) {
        std::string out = "'";
        for (char c : v) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    };
    std::string sql;
    for (const eng::Json& t : tables) {
        std::string columns;
        for (const auto& c : t.at("columns")) columns += (columns.empty() ? "" : ", ") + c.get<std::string>() + " TEXT";
        sql += "CREATE TABLE " + t.at("name").get<std::string>() + " (" + columns + ");";
        for (const auto& row : t.at("rows")) {
            std::string values;
            for (const auto& v : row) values += (values.empty() ? "" : ", ") + quote(v.get<std::string>());
            sql += "INSERT INTO " + t.at("name").get<std::string>() + " VALUES (" + values + ");";
        }
    }
    return sql;
}

// The NPC battle of the beginners' map: its row (an adventure battle) with
// one monster, its mode's rule and the dialog's texts.
std::string BattleSql() {
    std::string columns, values;
    for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
             {"id", LocalServices::kNpcBattleId}, {"name", "山贼"}, {"battleMode", "2"}, {"battle_field_skill", "0"},
             {"corps_type", "1"}, {"battleFaceId", "m01"}, {"battleTalkHead", "talk01"}, {"monster_ids", "m5001"},
             {"formation", "1"}, {"certain_award_res", "5,2,100"}, {"uncertain_award_res", ""},
             {"award_hero_exp", "30"}, {"award_pawn_exp", "20"}, {"totalBattleCount", "3"},
             {"ingotNumForReset", "50"}, {"totalResetBattleCount", "2"}, {"prestigeNum", "7"},
             {"common_product_config", ""}, {"event_id", ""}, {"RandomRewardBags", ""}, {"battle_limit_time", "90"},
             {"itemId", ""}}) {
        columns += (columns.empty() ? "" : ", ") + column + " TEXT";
        values += (values.empty() ? "'" : ", '") + value + "'";
    }
    std::string monsterColumns, monsterValues;
    for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
             {"id", "m5001"}, {"card_id", "1001"}, {"name_remark", "山贼"}, {"card_level", "1"}, {"card_star", "1"},
             {"breakNum", "0"}, {"skill_id", "51"}, {"skill_level", "1"}, {"equipment_rarity", "0"},
             {"equipment_star", "0"}, {"pawn_record", "1,4"}, {"pawn_level", "1"}, {"pawn_star", "0"},
             {"pawn_class", "0"}, {"fighting", "1"}, {"passiveskill_record", ""}, {"boss", "0"}, {"skill_name", ""},
             {"skill_desc", ""}, {"boss_icon", ""}, {"boss_icon_pos", ""}, {"boss_icon_scale", ""}}) {
        monsterColumns += (monsterColumns.empty() ? "" : ", ") + column + " TEXT";
        monsterValues += (monsterValues.empty() ? "'" : ", '") + value + "'";
    }
    // The soldiers of hero 1001 and of its troop wear the unit assets the
    // world's packs carry (write_downloads).
    const std::string soldiers =
        "DROP TABLE t_model_soldier_mem_map;" +
        RowsSql("t_model_soldier_mem_map", {UnitFixtureBuilder::SoldierRow("4", LocalServices::kHeroModel),
                                            UnitFixtureBuilder::SoldierRow("5", LocalServices::kPawnModel,
                                                                           LocalServices::kPawnHead)}) +
        "UPDATE t_card_pawn_mem_map SET soldier_id_mem_map = '5', weapon_id_mem_map = '9' WHERE id_mem_map = '1';"
        // The troop's spear, which carries its attack.
        "DROP TABLE t_model_weapon_mem_map;" +
        RowsSql("t_model_weapon_mem_map",
                {WithCells(card_rows::Weapon("9", "41", "0"), {{"model_role", LocalServices::kWeaponModel},
                                                             {"mat_role", std::string(LocalServices::kWeaponModel) + "_#"},
                                                             {"anchor", " R "}})}) +
        // The active skill has no effect rows: issued without an action, its
        // hero goes on marching instead of holding in its issue animation.
        "ALTER TABLE t_skill_mem_map ADD COLUMN need_action TEXT DEFAULT '0';";
    return soldiers +
           "CREATE TABLE t_adv_battle_info (" + columns + ");INSERT INTO t_adv_battle_info VALUES (" + values + ");"
           "CREATE TABLE t_adv_battle_monster (" + monsterColumns + ");INSERT INTO t_adv_battle_monster VALUES (" +
           monsterValues + ");"
           // The battlefield of the last map, and its scene.
           "CREATE TABLE t_battle_map_config (id TEXT, base_scene TEXT);"
           "INSERT INTO t_battle_map_config VALUES ('" + std::string(LocalServices::kBattleFieldId) + "', '" +
           LocalServices::kBattleScene + "');"
           // No scripted battle events.
           "CREATE TABLE t_battle_event_map (id TEXT, name TEXT, desc TEXT, trigger_type TEXT, trigger_params TEXT, "
           "event_type TEXT, event_params TEXT);"
           "CREATE TABLE t_battle_trigger (id TEXT, key TEXT);"
           // The advice a lost battle offers: none.
           "CREATE TABLE t_battle_fail_item (id TEXT, isShow TEXT, function_title TEXT, function_icon TEXT, "
           "target_scene_commond TEXT);"
           // The AI schemes' icons the HUD's skill icons show (sprites of the "Scheme" atlas).
           "CREATE TABLE t_scheme_bt_map (id TEXT, icon_path TEXT);"
           "INSERT INTO t_scheme_bt_map VALUES ('1', 'scheme_1');"
           "INSERT INTO t_scheme_bt_map VALUES ('2', 'scheme_2');"
           "CREATE TABLE t_battle_mode_config (id TEXT, mode TEXT, rule TEXT);"
           "INSERT INTO t_battle_mode_config VALUES ('1', '2', '击败全部敌军即可获胜');"
           "CREATE TABLE t_language_map (id TEXT, desc TEXT);"
           "INSERT INTO t_language_common VALUES ('117', '挑战');"
           "INSERT INTO t_language_common VALUES ('118', '出战');"
           "INSERT INTO t_language_common VALUES ('119', '暂时不能挑战');"
           "INSERT INTO t_language_common VALUES ('120', '没有规则');"
           "INSERT INTO t_language_common VALUES ('121', '规则');";
}

}  // namespace

std::string DevWorld::config_database(const std::string& language) {
    static std::atomic<int> counter{0};
    const auto file = std::filesystem::temp_directory_path() /
                      ("zrservices-db-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sqlite");
    // Closed, then removed, however the filling ends.
    const svc::ScratchPath gone{file};
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(nullptr, sqlite3_close);
    {
        sqlite3* opened = nullptr;
        const int rc = testing_support::OpenScratchDb(file.string(), &opened);
        db.reset(opened);
        if (rc != SQLITE_OK) throw std::runtime_error("cannot create the world database " + file.string() + ": " + sqlite3_errstr(rc));
    }
    // Every table the cached lookups read at a configuration load, empty.
    std::string sql;
    for (const char* t : {"t_adv_res_info",
                          // the tables the game modules read at a configuration load
                          "t_card_rarity", "t_card_job",
                          "t_card_equip_upstart", "t_up_start_VS_herolevel", "t_card_equip_update_rarity",
                          "t_hero_grow", "t_pawn_advance", "t_pawn_grow",
                          "t_pawn_quality", "t_prop_value_ratio", "t_territory_info",
                          "t_expedition_battle_monster", "t_player_prop", "t_condition",
                          "t_modelScore",
                          // the domains' levels and star bonuses and the messenger's rows
                          "t_domain_level", "t_domain_star", "t_parlo_character", "t_parlo_event",
                          "t_parlo_content",
                          // the museum's items and animals
                          "t_museum_item_info", "t_museum_animal_info",
                          // the miracle buildings
                          "t_mira_building_info"})
        sql += std::string("CREATE TABLE ") + t + " (id TEXT);";
    sql +=
        // the player's role, head frame and levels, which the adventure's head banner shows
        "CREATE TABLE t_hero_unlock (id TEXT, sort_id TEXT, name TEXT, score TEXT, describe TEXT, unlockCondition TEXT, "
        "model TEXT, model_role TEXT, head TEXT);"
        "INSERT INTO t_hero_unlock VALUES ('r1', '1', '主公', '0', '', '0', 'm1', 'm1', 'h1001');"
        "INSERT INTO t_hero_unlock VALUES ('3', '2', '主公', '0', '', '0', 'hero_3', 'hero_3', 'cs3');"
        "CREATE TABLE t_HeadFrame (id TEXT, name TEXT, describe TEXT, unlockCondition TEXT, image TEXT);"
        "INSERT INTO t_HeadFrame VALUES ('0', '默认', '', '0', 'frame_0');"
        "CREATE TABLE t_player_level (id TEXT, player_level TEXT, next_exp TEXT, upgrade_award TEXT);"
        "INSERT INTO t_player_level VALUES ('1', '1', '100', '');"
        "INSERT INTO t_player_level VALUES ('2', '2', '200', '');"
        // the last adventure map, the beginners' road
        "CREATE TABLE t_adv_map_info (id TEXT, GroupId TEXT, mapPath TEXT, catNum TEXT, museumNum TEXT, mapName TEXT, "
        "battleFieldMap TEXT, pkFieldMap TEXT);"
        "INSERT INTO t_adv_map_info VALUES ('" + std::to_string(LocalServices::kLastMapId) +
        "', 'road', 'road/map" + std::to_string(LocalServices::kLastMapId) + "', '', '', '新手之路', '" +
        LocalServices::kBattleFieldId + "', '" + LocalServices::kBattleFieldId + "');"
        // its group, with no discovery award
        "CREATE TABLE t_adv_map_group (id TEXT, name TEXT, awardUnlockPrestigeRate TEXT, awardRes TEXT);"
        "INSERT INTO t_adv_map_group VALUES ('road', '新手之路', '', '');"
        // the miracle buildings' construction phases: none is configured
        "CREATE TABLE t_adv_mira_info (id TEXT, buildingId TEXT, name TEXT, path TEXT, state TEXT, decs TEXT, "
        "time TEXT, resources TEXT, talk_head TEXT, content TEXT, start_dialogId TEXT, end_dialogId TEXT, "
        "up_dialogId TEXT, doing_dialogId TEXT);"
        // the train point's daily sweep reset, which the NanMan badge waits for
        "CREATE TABLE t_adv_trainPoint_info (id TEXT, sweepNumResetTime TEXT);"
        "INSERT INTO t_adv_trainPoint_info VALUES ('1001', '5:00:00');"
        // the expedition's daily reset, which the expedition badges wait for
        "CREATE TABLE t_expedition_config (key TEXT, value TEXT);"
        "INSERT INTO t_expedition_config VALUES ('resetTime', '5:00:00');"
        "CREATE TABLE t_language_common (key TEXT, name TEXT);"
        // role creation's texts: a name taken, an empty name, a long name
        "INSERT INTO t_language_common VALUES ('431', '该名字已被使用');"
        "INSERT INTO t_language_common VALUES ('432', '名字不能为空');"
        "INSERT INTO t_language_common VALUES ('433', '名字太长');"
        + CreatePlayerSql() + CitySql() + CardSql() + BattleSql() + arena_world::Sql() +
        // the endless cave's floors, which the footer's campaign button asks about: none
        "CREATE TABLE t_endless_cave_floor_config (id TEXT, minFloor TEXT, maxFloor TEXT, mapId TEXT);"
        "CREATE TABLE t_map_item_info (id TEXT, sortId TEXT, mapId TEXT);"
        "CREATE TABLE t_resourece_info (r_type TEXT, r_id TEXT, name TEXT, rarity TEXT, desc TEXT, img TEXT, "
        "forward TEXT);"
        // the counters of the HUD bar's resource panel
        "INSERT INTO t_resourece_info VALUES ('5', '1', '元宝', '1', '', 'res_5_1;res_5_1', '');"
        "INSERT INTO t_resourece_info VALUES ('5', '2', '金币', '1', '', 'res_5_2;res_5_2', '');"
        "INSERT INTO t_resourece_info VALUES ('5', '3', '粮草', '1', '', 'res_5_3;res_5_3', '');"
        "INSERT INTO t_resourece_info VALUES ('5', '9', '行动力', '1', '', 'res_5_9;res_5_9', '');"
        "INSERT INTO t_resourece_info VALUES ('5', '109', '功勋', '1', '', 'res_5_109;res_5_109', '');"
        "INSERT INTO t_resourece_info VALUES ('9', '201', '招募令', '1', '', 'res_9_201;res_9_201', '');"
        // the function unlocks: the main city opens at player level 2
        "CREATE TABLE t_function_unlock_config (id TEXT, unlock_content_type TEXT, unlock_content_value TEXT, "
        "unlock_condition_type TEXT, unlock_condition_param TEXT, show_dialog TEXT, can_forward TEXT, "
        "target_scene_commond TEXT, forward_param TEXT, function_icon TEXT, function_title TEXT, function_des TEXT, "
        "unlock_tips TEXT, unlock_index TEXT);"
        "INSERT INTO t_function_unlock_config VALUES ('" + std::string(LocalServices::kMainCityUnlockId) +
        "', 'FunctionButton', 'ForwardMainCity', 'PlayerLv', '2', '1', '1', 'MainCity', '', 'icon_main_city', "
        "'主城', '', '2级开启主城', '1');"
        // the post hub's unlock, pending only in the tutorial's unlock module
        "INSERT INTO t_function_unlock_config VALUES ('" + std::string(LocalServices::kPostUnlockId) +
        "', 'FunctionButton', 'Expedition', 'PlayerLv', '1', '1', '1', 'Post', '', 'icon_post', "
        "'驿站', '', '1级开启驿站', '2');"
        + GuidanceSql() +
        "CREATE TABLE t_config (key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE t_recharge_shop (id TEXT, costMoney TEXT);"
        "INSERT INTO t_config VALUES ('isIOSVerify', '0');"
        // the fighting-capacity constants the common module reads at every load
        "INSERT INTO t_config VALUES ('baseFightingCapacity', '100');"
        "INSERT INTO t_config VALUES ('baseGrowKValue', '10');"
        "INSERT INTO t_config VALUES ('baseFightingCapacityK1', '50');"
        "INSERT INTO t_config VALUES ('baseFightingCapacityK2', '50');"
        "INSERT INTO t_config VALUES ('baseGrowB1', '5');"
        "INSERT INTO t_config VALUES ('baseGrowB2', '5');"
        "INSERT INTO t_config VALUES ('commandK1', '1');"
        "INSERT INTO t_config VALUES ('growRatioAdd', '10');"
        "INSERT INTO t_config VALUES ('skill_affect_grow_ratio', '0');"
        "INSERT INTO t_config VALUES ('ArmsBasicsCombat', '100');"
        "INSERT INTO t_config VALUES ('ArmsAddCombat', '10');"
        "INSERT INTO t_config VALUES ('ArmsAdd0', '1.5');"
        "INSERT INTO t_config VALUES ('PawnBasicGrowthRate', '0');"
        "INSERT INTO t_config VALUES ('PawnGrowthRateCoefficient', '0');"
        // the battles' time limits and morale
        "INSERT INTO t_config VALUES ('nomal_battle_time', '120');"
        "INSERT INTO t_config VALUES ('pvp_battle_time', '90');"
        "INSERT INTO t_config VALUES ('max_morale', '1000');"
        "INSERT INTO t_config VALUES ('max_cd_reduce_percent', '30');"
        "INSERT INTO t_config VALUES ('cd_reduce_factor', '100');"
        "INSERT INTO t_config VALUES ('language', '" + language + "');"
        // the roll notices' speed and the views the marquee hides in
        "INSERT INTO t_config VALUES ('roll_notice_speed', '16');"
        // the team news' timings
        "INSERT INTO t_config VALUES ('max_invitation_msg', '50');"
        "INSERT INTO t_config VALUES ('invite_action_expiry_time', '10');"
        "INSERT INTO t_config VALUES ('invitation_new_expiry_time', '10');"
        "INSERT INTO t_config VALUES ('only_one_invitation_display_time', '10');"
        "INSERT INTO t_config VALUES ('have_more_invitation_display_time', '5');"
        "CREATE TABLE t_NoShowRollNoticeSences (route TEXT, isShow TEXT);"
        "INSERT INTO t_NoShowRollNoticeSences VALUES ('Battle', '0');" +
        // the endless cave's rows, inert unless the cave variant answers its requests
        cave_world::Sql() +
        // the chapter map's rows, inert unless the chapter variant sends the player there
        chapter_world::Sql() +
        // the card screens' rows and the deck slots
        card_world::Sql() +
        // the common shop's rows, its building and texts
        shop_world::Sql() +
        // the recharge shop's treasure and texts
        recharge_world::Sql() +
        // the team invitation's texts
        team_world::Sql() +
        // card 1001's debris, which a draw of an owned card gives
        draw_world::Sql() +
        // the chat limits, the friends' cap and the social screens' texts
        social_world::Sql();
    char* err = nullptr;
    const int rc = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &err);
    const std::string why = err ? err : "";
    sqlite3_free(err);
    db.reset();
    if (rc != SQLITE_OK) throw std::runtime_error("cannot fill the world database " + file.string() + ": " + why);
    return read_file(file);
}

std::string DevWorld::config_pack(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out;
    for (const auto& [name, bytes] : entries) {
        put_u32_field(out, static_cast<uint32_t>(name.size()));
        out += name;
        const std::string packed = svc::zlib(bytes);
        put_u32_field(out, static_cast<uint32_t>(packed.size()));
        out += packed;
    }
    return out;
}

std::string DevWorld::asset_pack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                                 const std::vector<std::string>& dependencies) {
    eng::Json header = {{"name", name}, {"dependencies", dependencies}, {"entries", eng::Json::array()}};
    std::string data;
    for (const auto& [path, bytes] : entries) {
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        header["entries"].push_back({{"path", path}, {"offset", data.size()}, {"size", bytes.size()}, {"crc32", crc}});
        data += bytes;
    }
    const std::string head = header.dump();
    std::string out = "ZRPACK01";
    for (int i = 0; i < 4; ++i) out += static_cast<char>((head.size() >> (8 * i)) & 0xFF);
    return out + head + data;
}

void DevWorld::write_downloads(const std::filesystem::path& root) {
    write_file(root / "static" / (std::to_string(kStaticLibVersion) + ".zrbundle"),
               config_pack({{std::to_string(kStaticLibVersion) + "-cn.sqlite", config_database("cn")},
                            {std::to_string(kStaticLibVersion) + "-tw.sqlite", config_database("tw")},
                            {"world.json", R"({"name":"development"})"}}));
    // The game scene brings the UI root: its camera, the screen-space canvas and the panel,
    // and the developer options as the game scene stores them (tutorials and guides not skipped).
    const std::string scene = R"({"format":"zr.scene/1","roots":[{"name":"GameRoot"},
        {"name":"UIRoot","layer":5,"components":[{"type":"HotBehaviourRef","hotBehaviourName":"Options",
           "_referencesCommon":{"ignoreForceGuide":"False","ignoreFunctionUnlockGuide":"False",
                                "openOriginOneKeyRegister":"False","showIgnoreBeginerGuide":"False"}}],
         "children":[
          {"name":"UICamera3D","layer":5,"components":[{"type":"Camera"}]},
          {"name":"ScreenSpace","layer":5,"components":[
             {"type":"LayoutRect","size_delta":[1280,720]},{"type":"Canvas","render_mode":"Overlay"},
             {"type":"GraphicRaycaster"}],
           "children":[{"name":"UIPanel","layer":5,"components":[
             {"type":"LayoutRect","anchor_min":[0,0],"anchor_max":[1,1],"size_delta":[0,0]}]}]}]}]})";
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> packs = {
        {"unity_game.unity.ab", {{"Assets/ResourcesHot/BuildOut/Scenes/Game.unity", scene}}},
        // The map behind the login screen, with the main camera its entry animation plays on.
        // The book role creation shows on it: its anchor's canvas, the desk and the paper.
        {"unity_map_player.unity.ab",
         {{"Assets/ResourcesHot/BuildOut/Scenes/Map_Player.unity", createplayer_templates::MapPlayerScene()}}},
    };
    std::set<std::string> added;
    auto add = [&packs, &added](const std::string& asset, std::string bytes) {
        if (!added.insert(asset).second) return;
        packs[pack_of(asset)].emplace_back("Assets/ResourcesHot/" + asset, std::move(bytes));
    };
    // The atlases the loading step preloads and the area panel's, answering every sprite name.
    for (const char* atlas : {"CommonAtlas", "EquipMaterial", "CardAtlas", "AreaServer"})
        add(std::string("BuildOut/SpriteAtlas/") + atlas + ".spriteatlas", R"({"any_name":true})");
    add("BuildOut/Textures/Logo/game_logo8.png", R"({"width":480,"height":180})");
    add("BuildOut/Textures/CardHead/cs1001.png", R"({"width":128,"height":128})");
    // The skill icon of card 1001's skills and the card faces' streamer.
    add("BuildOut/Textures/SkillIcons/i.jpg", R"({"width":128,"height":128})");
    add("BuildOut/Materials/UI_effect/IconStreamer.mat", R"({"shader":"Unlit"})");
    // The faces the battle HUD shows: the player's role head and the NPC battle's.
    add("BuildOut/Textures/cardHead/h1001.png", png_square());
    add("BuildOut/Textures/cardHead/m01.png", png_square());
    // The kill banner's face of the killing hero (its card's face icon).
    add("BuildOut/Textures/PawnImg/f.png", png_square());
    // The pawn type of the formation's small card faces.
    add("BuildOut/Textures/PawnImg/PawnTypeImg/icon_soldier_genre_icon3_1.png", png_square());
    // The login screen's and the area choice's templates, as the client ships them.
    const std::filesystem::path shipped = std::filesystem::path(ZR_BUILTIN_RESOURCES) / "BuildOut";
    for (const auto& f : std::filesystem::recursive_directory_iterator(shipped))
        if (f.is_regular_file())
            add("BuildOut/" + std::filesystem::relative(f.path(), shipped).generic_string(), read_file(f.path()));
    // The UI root's click effect, the top HUD bar the login adds and the
    // counters of its resource panel.
    const std::string common = "BuildOut/ScenePrefabs/Common/";
    add(common + "UIScreenEffect.prefab", award_templates::TemplateText(screen_effect_template()));
    add(common + "HeadBanner.prefab", award_templates::TemplateText(head_banner_template()));
    add(common + "ResMiniItem.prefab", award_templates::TemplateText(hud_templates::ResMiniItem()));
    // The roll-notice marquee and the login notice board.
    for (const auto& [path, text] : notice_templates::NoticeFiles()) add(path, text);
    // The player head the adventure's banner shows, and its frame atlases.
    // Its labels take no pointer and its other parts stand below its button,
    // so the button gets the clicks on it.
    {
        eng::Json head = head_templates::PlayerHead();
        for (auto& part : head["children"])
            if (part["name"] != "headBtn") award_templates::PlaceAt(part, 0, -160);
        const std::function<void(eng::Json&)> labels = [&labels](eng::Json& node) {
            for (auto& c : node["components"])
                if (c.value("type", "") == "Text") c["raycast_target"] = false;
            for (auto& child : node["children"]) labels(child);
        };
        labels(head);
        add(common + "PlayerHead.prefab", award_templates::TemplateText(head));
    }
    for (const char* atlas : {"SettingRole", "MainSceneAtlas"})
        add(std::string("BuildOut/SpriteAtlas/") + atlas + ".spriteatlas", R"({"any_name":true})");
    // The AI schemes' icons on the battle HUD's skill icons.
    add("BuildOut/SpriteAtlas/Scheme.spriteatlas", R"({"any_name":true})");
    // The map missions and the global flow values and toggles, read at
    // enter-game. The values name the built-in flow table's variables in the
    // shipped order, so that a story step reports its variable's index.
    const std::string mapConfig = "BuildOut/Tilemap/Config/";
    add(mapConfig + "mission.json", chapter_world::MissionFile());
    {
        std::ifstream names(std::filesystem::path(ZR_FLOW_TABLE_TESTDATA) / "variable_names.txt");
        eng::Json values = eng::Json::array();
        for (std::string name; std::getline(names, name);)
            if (!name.empty()) values.push_back(eng::Json{{"name", name}});
        add(mapConfig + "globalValueConfig.json", eng::Json{{"values", values}}.dump());
    }
    add(mapConfig + "globalToggleConfig.json", R"({"toggles":[]})");
    // The last adventure map's file (8 x 8 tiles; the avatar starts on its spawner on 9), the
    // templates the map dialog shows it with, and the adventure scene.
    const std::string lastMap = std::to_string(LocalServices::kLastMapId);
    add(mapConfig + "road/map" + lastMap + ".json", RoadMapFile());
    for (const auto& [path, text] : map_host_templates::Templates()) add(path, text);
    {
        const auto [path, text] = map_host_templates::AvatarTemplate("m1");
        add(path, text);
    }
    add("BuildOut/ScenePrefabs/Adventure/AdventureScene.prefab", award_templates::TemplateText(adventure_templates::AdventureScene()));
    // Role creation's book panel and its arrows.
    for (const auto& [path, text] : createplayer_templates::BookTemplates()) add(path, text);
    // The main city's scene, items and pictures, and the overlay of its avatar.
    for (const auto& [path, text] : maincity_templates::CityFiles()) add(path, text);
    // The city level the main building opens.
    for (const auto& [path, text] : maincity_scale_templates::ScaleFiles()) add(path, text);
    // The HUD footer the city and the map scenes show.
    for (const auto& [path, text] : footer_templates::FooterFiles()) add(path, text);
    // The card-draw screen with its groups, pop-ups, display, atlas and lanterns.
    for (const auto& [path, text] : CardDrawFiles("Assets/ResourcesHot/")) add(path, text);
    // The draw scene "Map_chouka" with its camera and coins, and the pop-up's atlas.
    for (const auto& [path, text] : draw_world::Files("Assets/ResourcesHot/")) add(path, text);
    add("BuildOut/ScenePrefabs/Adventure/AdvPlayerExtraUI.prefab",
        award_templates::TemplateText(maincity_templates::AdvPlayerExtraUI()));
    // The flow runner and its overlays, the dialogs' mask, the award items and
    // the NPC battle's dialog, from the writers the tests use on a folder.
    const auto writeShared = [](const std::filesystem::path& scratch) {
        WriteFlowTemplates(scratch);
        WriteMaskTemplate(scratch);
        WriteAwardTemplates(scratch);
        // The card screens' templates name their atlases by pack path.
        WriteCardScreenTemplates(scratch, "Assets/ResourcesHot/");
        // The deck edit scene, its slots, heap and faces.
        WriteDeckTemplates(scratch);
        // The settings screen the HUD head opens, with its rename and signature dialogs.
        WriteSettingTemplates(scratch);
        adv_battle_templates::WriteTemplates(scratch);
        // The tutorial's pieces and the unlock notices, with their atlases:
        // the top bar shows the upcoming-unlock icon.
        guidance_templates::WriteGuidanceTemplates(scratch);
        // The battle's tips, blood bars and skill banners, and their atlas.
        WriteBattleFeedbackTemplates(scratch);
        // The units of the NPC battle: the hero's and the troop's models,
        // clips and materials, the models naming their material by its pack path.
        UnitFixtureBuilder units(scratch, "Assets/ResourcesHot/");
        units.Shared();
        units.Hero(LocalServices::kHeroModel);
        units.Pawn(LocalServices::kPawnModel);
        units.Head(LocalServices::kPawnHead);
        units.Weapon(LocalServices::kWeaponModel);
    };
    for (const auto& [path, text] : svc::written_files(root / "templates.tmp", writeShared)) add(path, text);
    // The battlefield of the last map (its scene, the battle HUD, the sound
    // component, the formation grid), the match screen and the settlement.
    // Its start button takes no pointer while it waits for the HUD's reveal,
    // which turns it on at the end of its slide: a real-time run cannot press
    // it before the entrance has marched the armies in. Added first, as the
    // scene below.
    {
        eng::Json hud = battle_hud_templates::BattleFieldUI("BattleFieldUI", "BattleLogic.BattleFieldUIController");
        int waiting = 0;
        const std::function<void(eng::Json&)> wait = [&](eng::Json& node) {
            if (node.value("name", "") == "StartBattleBtn")
                for (eng::Json& c : node["components"])
                    if (c.value("type", "") == "Image") {
                        c["raycast_target"] = false;
                        ++waiting;
                    }
            if (node.contains("children"))
                for (eng::Json& child : node["children"]) wait(child);
        };
        wait(hud);
        if (waiting != 1) throw std::runtime_error("the battle HUD has no start button picture");
        add("BuildOut/BattlePrefabs/BattleFieldUI.prefab", award_templates::TemplateText(hud));
    }
    // Its camera plays the entrance, which marches both armies to their
    // cells; added first, so the plain scene of BattleSceneAssets is skipped.
    for (const auto& [path, text] :
         AnimatedBattleSceneAssets(LocalServices::kBattleScene, "Assets/ResourcesHot/", true))
        add(path, text);
    for (const auto& [path, text] : BattleSceneAssets({LocalServices::kBattleScene})) add(path, text);
    add("BuildOut/ScenePrefabs/Match/matchingUI.prefab",
        eng::Json{{"format", "zr.template/1"}, {"root", {{"name", "matchingUI"}}}}.dump());
    for (const auto& [path, text] : settlement_templates::SettlementFiles()) add(path, text);
    // The experience bar sits in the middle of the settlement; it takes no
    // pointer, so the tap there reaches the dialog's mask.
    {
        eng::Json item = award_dialog_templates::PlayerExpInfoResItem();
        const std::function<void(eng::Json&)> noPointer = [&noPointer](eng::Json& node) {
            for (auto& c : node["components"])
                if (c.value("type", "") == "Text" || c.value("type", "") == "RawImage" || c.value("type", "") == "Image")
                    c["raycast_target"] = false;
            for (auto& child : node["children"]) noPointer(child);
        };
        noPointer(item);
        add("BuildOut/ScenePrefabs/FinallyDialog/PlayerExpInfoResItem.prefab", award_templates::TemplateText(item));
    }
    // The experience bar's level-up flash, a short particle effect.
    add("BuildOut/Art/EffectUI_q41/ef_ui_shengxing_01.prefab",
        award_templates::TemplateText(award_templates::Node(
            "ef_ui_shengxing_01", {{{"type", "ParticleSystem"}, {"duration", 0.1}, {"play_on_awake", true}}})));
    // The battle's fixed effects, indicators, story panels, monitor and
    // materials, and the issue effect "fx" of the cards' skills.
    for (const auto& [path, text] : battle_effect_templates::BattleEffectAssets()) add(path, text);
    add("BuildOut/Art/Effect_q41/fx.prefab", award_templates::TemplateText(eng::Json{{"name", "fx"}}));
    // The sounds the client asks for: the music of the login, normal and
    // battle screens and the UI clicks, each a clip asset over its own clip
    // data in the same pack (referenced by its pack path).
    const auto sound = [&add](const std::string& asset, const char* group, double length) {
        const std::string clip = asset + ".wav";
        add(clip, eng::Json{{"length", length}}.dump());
        add(asset + ".asset",
            eng::Json{{"type", "TAudioClip"}, {"clip", "Assets/ResourcesHot/" + clip}, {"groupTag", group}}.dump());
    };
    sound("BuildOut/Sounds/BGM/logon_bg", "BGM", 120);
    for (int i = 1; i <= 9; ++i) sound("BuildOut/Sounds/BGM/normal_bg0" + std::to_string(i), "BGM", 150);
    for (int i = 1; i <= 4; ++i) sound("BuildOut/Sounds/BGM/battle_bg0" + std::to_string(i), "BGM", 90);
    for (const char* click : {"ui_button_comclick", "ui_click", "ui_button_skill"})
        sound(std::string("BuildOut/Sounds/UI/") + click, "UI", 0.3);
    // The battle's sounds: the corps' pushes, routs and blocks, the victory
    // loop and tip, the cards' personality, death and push sounds, and the
    // defeat's tip.
    for (const char* sfx : {"PiJiaArmyMove", "ArmiesSha", "RunAway1", "block1", "battle_win", "BattleVictoryTip", "die",
                            "push", "BattleDefeatTip"})
        sound(std::string("BuildOut/Sounds/SFX_Battle/") + sfx, "Effect", 1);
    sound("BuildOut/Sounds/SFX_Personality/ps", "Effect", 1);
    // The arena's best-rank dialog.
    sound("BuildOut/Sounds/UI/ui_cardupgrade", "UI", 1);
    // The arena's map, templates and pictures, inert unless the city lists
    // the arena building; added last, so what the packs already carry stays
    // as it is.
    for (const auto& [path, text] : svc::written_files(root / "arena.tmp", arena_world::WriteFiles)) add(path, text);
    // The cave's maps, templates and atlas, after the arena's for the same reason.
    for (const auto& [path, text] : svc::written_files(root / "cave.tmp", cave_world::WriteFiles)) add(path, text);
    // The chapter map's files, after the cave's for the same reason.
    for (const auto& [path, text] : svc::written_files(root / "chapter.tmp", chapter_world::WriteFiles)) add(path, text);
    // The shop's and the inventory's templates and pictures, after the chapter's.
    for (const auto& [path, text] : svc::written_files(root / "shop.tmp", shop_world::WriteFiles)) add(path, text);
    // The recharge shop's template and the team invitation's pop-up.
    for (const auto& [path, text] : svc::written_files(root / "recharge.tmp", recharge_world::WriteFiles)) add(path, text);
    for (const auto& [path, text] : svc::written_files(root / "team.tmp", team_world::WriteFiles)) add(path, text);
    // The mini chat the main scenes show, and its line; after the arena's.
    for (const auto& [path, text] : chat_templates::MiniChatFiles()) add(path, text);
    // The chat, friends and mail screens; last, so what is shipped already stays as it was.
    for (const auto& [path, text] : social_world::Files(root / "social.tmp")) add(path, text);
    // The unit models name their shared material in the materials' pack,
    // which opens with theirs.
    const std::map<std::string, std::vector<std::string>> dependencies = {
        {pack_of(std::string(UnitFixtureBuilder::kHeroRoot) + "x.prefab"), {pack_of("BuildOut/Materials/own.mat")}},
        {pack_of(std::string(UnitFixtureBuilder::kPawnRoot) + "x.prefab"), {pack_of("BuildOut/Materials/own.mat")}},
        // The battlefield's camera names its controller in the camera's pack.
        {pack_of(std::string("BuildOut/Scenes/") + LocalServices::kBattleScene + ".unity"), {pack_of(kCameraController)}},
        // The card-draw screen's lanterns name their materials.
        {pack_of("BuildOut/ScenePrefabs/Divination/DivinationScene.prefab"), {pack_of("BuildOut/Materials/cat_1_denglong.mat")}},
        // The draw scene's camera and coins name their controllers.
        {pack_of(DivinationView::kSceneAsset), {pack_of(std::string(draw_world::kControllerFolder) + "x.controller")}}};
    eng::Json bundles = eng::Json::object();
    for (const auto& [name, entries] : packs) {
        const auto deps = dependencies.find(name);
        const std::vector<std::string> depends = deps == dependencies.end() ? std::vector<std::string>{} : deps->second;
        const std::string bytes = asset_pack(name, entries, depends);
        write_file(root / "bundles" / name, bytes);
        eng::Json entry = {svc::md5_hex(bytes), bytes.size()};
        for (const std::string& d : depends) entry.push_back(d);
        bundles[name] = entry;
    }
    write_file(root / "bundles" / "bundle_config.json", eng::Json{{"platform", "android"}, {"bundles", bundles}}.dump());
    write_file(root / "bundles" / "bundle_version_v2.txt", std::to_string(kBundleVersion));
}

namespace {
void WriteDevClient(const std::filesystem::path& data_folder, const std::vector<std::string>& version_addresses,
                    const std::array<uint8_t, 8>& key, const std::filesystem::path& settings_file,
                    const std::string& account_server) {
    const eng::Json build = {{"versionAddress", version_addresses},
                             {"productId", DevWorld::kProductId},
                             {"version", DevWorld::kVersion},
                             {"logonScript", account_server.empty() ? "LogonOversea" : LocalServices::kAccountLogonScript},
                             {"releaseType", 0}};
    const auto streaming = data_folder / "StreamingAssets";
    write_file(streaming / "config_build_public.ini", svc::des_encrypt(build.dump(), key));
    write_file(streaming / "ZRAssetBundles" / "bundle_config.json",
               eng::Json{{"platform", "android"}, {"bundles", eng::Json::object()}}.dump());
    write_file(streaming / "ZRAssetBundles" / "bundle_version_v2.txt", "1");
    // The built-in resources come with the application, as an install leaves them.
    std::filesystem::copy(ZR_BUILTIN_RESOURCES, data_folder / "Resources",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const eng::Json settings = {
        {"crypto", {{"des_key", svc::hex(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()))}}},
        {"device",
         {{"unique_id", "dev-device-0001"},
          {"model", "zrclient-dev"},
          {"os", "Android OS 11 / API-30"},
          {"system_language", "ChineseSimplified"},
          {"android_api_level", 30},
          {"reachability", "other"}}}};
    eng::Json written = settings;
    if (!account_server.empty())
        written["sdk"] = {{"test_account_server", account_server}, {"account_referer_site", account_server + "/"}};
    write_file(settings_file, written.dump(2));
}
}  // namespace

void DevWorld::write_client(const std::filesystem::path& data_folder, const std::vector<std::string>& version_addresses,
                            const std::array<uint8_t, 8>& key, const std::filesystem::path& settings_file) {
    WriteDevClient(data_folder, version_addresses, key, settings_file, "");
}

void DevWorld::write_account_client(const std::filesystem::path& data_folder,
                                    const std::vector<std::string>& version_addresses,
                                    const std::array<uint8_t, 8>& key, const std::filesystem::path& settings_file,
                                    const std::string& account_server) {
    WriteDevClient(data_folder, version_addresses, key, settings_file, account_server);
}

eng::Json LocalServices::EnterGameAnswer() {
    const std::string text = read_file(ZR_ENTER_GAME_FIXTURE);
    eng::Json answer = eng::Json::parse(text, nullptr, false);
    if (!answer.is_object()) throw std::runtime_error("the enter-game fixture is no JSON object");
    // The card-draw badge knows the packs the draw screen lists.
    answer["chouka"] = draw_world::Packs()["dataList"];
    return answer;
}

eng::Json LocalServices::NpcBattleDetail() {
    const auto preview = [](int type, int id, int count, const char* name) {
        const std::string t = std::to_string(type), i = std::to_string(id);
        eng::Json dynamicData, staticData;
        dynamicData[t][i] = {{"r_num", count}};
        staticData[t][i] = {{"r_type", t}, {"r_id", id},      {"name", name},   {"desc", ""},
                            {"img", "res_" + t + "_" + i + ";res_" + t + "_" + i}, {"params", ""},
                            {"forward", ""}, {"rarity", 1}};
        return eng::Json{{"previewResource", {{"common", {{"dynamic_data", dynamicData}, {"static_data", staticData}}}}}};
    };
    return {{"costRes", preview(5, 9, 1, "行动力")},
            {"certainAwardRes", preview(5, 2, 100, "金币")},
            {"uncertainAwardRes", eng::Json::object()},
            {"battleMonsterPlayerId", "NONPLAYER"}};
}

eng::Json LocalServices::AdventureSettlement() {
    return {{"awardRes", {{"addResource", eng::Json::object()}}},
            {"playerExpUpInfoDic",
             {{"beginNum", 1}, {"addPlayerLevel", 0}, {"addPlayerExp", 30}, {"beginRatio", 0.1}, {"endRatio", 0.4}}}};
}

void LocalServices::LockMainCity() {
    eng::Json answer = EnterGameAnswer();
    answer["myFunctionUnlockRecord"] = eng::Json::array({{{"static_id", kMainCityUnlockId}, {"unlocked", false}}});
    game.reply(kEnterCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", answer));
}

void LocalServices::RefuseNpcBattleOnce() {
    game.reply_once(kNpcBattleCheckCmd,
                    GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"state", "0"}}));
}

void LocalServices::Tutorial() {
    eng::Json answer = EnterGameAnswer();
    answer["playerGuidanceRecord"] = eng::Json::array({{{"moduleId", 1}}, {{"moduleId", "3"}}});
    answer["roleData"]["finish_beginer_guidance"] = 0;
    game.reply(kEnterCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", answer));
}

void LocalServices::Arena() { arena_world::Serve(game, EnterGameAnswer(), maincity_templates::CityScene()); }

void LocalServices::Cave() { cave_world::Serve(game, EnterGameAnswer(), OthersInMap(), AdventureSettlement()); }

void LocalServices::Chapter() { chapter_world::Serve(game, EnterGameAnswer()); }

eng::Json LocalServices::OthersInMap() {
    return {{"dataList", eng::Json::array({{{"advPlayerData",
                                             {{"playerId", kOtherPlayerId},
                                              {"locationTileId", kOtherPlayerTile},
                                              {"nickname", "乙"},
                                              {"RoleId", "r1"},
                                              {"isTeamLeader", "false"},
                                              {"isInTeam", "false"},
                                              {"isInBattle", "false"}}}}})}};
}

void LocalServices::NewPlayer() {
    game.reply_once(kEnterCmd,
                    GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"state", kNoRoleState}}));
}

LocalServices::LocalServices(const std::filesystem::path& world)
    : download(world),
      cards(std::make_shared<card_world::PlayerState>(EnterGameAnswer())),
      draws(std::make_shared<draw_world::DrawState>(EnterGameAnswer(), cards)),
      social(std::make_shared<social_world::State>(EnterGameAnswer())) {
    DevWorld::write_downloads(world);
    version.set_state({{"state", "USE_INIT_CONFIG"}, {"address", "127.0.0.1:" + std::to_string(login.port())}});
    const std::string d = download.url();
    login.on("logon.logic_logon.on_getVersionInfo",
             eng::Json{{"dllVersion", 0},
                       {"dllMD5", ""},
                       {"dllDownloadUrls", ""},
                       {"staticLibVersion", DevWorld::kStaticLibVersion},
                       {"staticDownloadUrls", d + "/static/" + std::to_string(DevWorld::kStaticLibVersion) + ".zrbundle"},
                       {"bundleVer", DevWorld::kBundleVersion},
                       {"bundleUrl", d + "/bundles/"}});
    login.on("logon.logic_logon.on_logon", eng::Json{{"uid", DevWorld::kUid},
                                                     {"token", kToken},
                                                     {"checkInterval", "1"},
                                                     {"checkTimeout", "8"},
                                                     {"timeZoneOffset", "8"},
                                                     {"maintainTips", ""},
                                                     {"areaId", "1"},
                                                     {"isNewUser", "1"},
                                                     {"isBind", false}});
    login.issue_token(DevWorld::kUid, kToken);
    // The login notice board: nothing to announce.
    login.on(notice_commands::kLogonNotice, eng::Json("NO_NOTICE"));
    login.on("logon.logic_select_area.on_getAllAreaSerInfos",
             eng::Json::array({{{"areaId", 1},
                                {"name", "S1"},
                                {"state", 2},
                                {"isNew", true},
                                {"ip", "127.0.0.1"},
                                {"tcpPort", game.port()},
                                {"pid", ""},
                                {"playerLv", 0},
                                {"faceId", ""},
                                {"frame_id", 0},
                                {"idHide", false}}}));
    game.reply(kEnterCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", EnterGameAnswer()));
    // The roll notices of version 0: none.
    game.reply(notice_commands::kRollNoticeList,
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"0", eng::Json::array()}}));
    game.reply(kCreateCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json::object()));
    // The server sends the last map's id as text.
    game.reply(kLastMapCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "",
                                                 eng::Json{{"mapId", std::to_string(kLastMapId)}}));
    // The army on the map wears the player's role (its avatar ships in the packs)
    // and stands on the map's spawner.
    eng::Json mapData = adventure_templates::MapData(kLastMapId, kLastMapId);
    mapData["map"]["player"]["RoleId"] = "r1";
    mapData["map"]["player"]["locationTileId"] = 9;
    game.reply(kMapDataCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", mapData));
    game.reply(MultiPlayerSyncManager::kOthersCommand,
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", OthersInMap()));
    game.reply("main.logic_main_city.on_getMainCityScene",
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "",
                                    shop_world::CityScene(maincity_templates::CityScene())));
    game.reply(MainCityScaleSceneCtrl::kInfoCmd,
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", maincity_scale_templates::LevelOneScale()));
    // The card draw's pack list and draws, from one state (tests/support/draw_world.h).
    draw_world::Serve(game, draws);
    game.reply("main.logic_lobby.on_getActInHome",
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"rst", eng::Json::array()}}));
    // The post's miracle-building entry asks whether its construction is finished: not yet.
    game.reply("main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished",
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"isFinished", false}}));
    game.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"reddot", false}}));
    // The NPC battle's dialog: an action point to pay, gold to win; the
    // session's first start is refused, every later one allowed.
    game.reply(kNpcBattleDetailCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", NpcBattleDetail()));
    game.reply(kNpcBattleCheckCmd,
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"state", "1"}}));
    RefuseNpcBattleOnce();
    // The battle record of the world's one player, and the settlement of a
    // won NPC battle: experience, no resources.
    const eng::Json player = EnterGameAnswer()["roleData"];
    game.reply(kBattlePlayersCmd,
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "",
                                    eng::Json{{"dataList", eng::Json::array({{{"_id", player["player_id"]},
                                                                               {"player_nickname", player["player_nickname"]},
                                                                               {"player_level", player["player_level"]},
                                                                               {"role_id", player["role_id"]}}})}}));
    game.reply(kSettlementCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", AdventureSettlement()));
    // The player's cards, decks and gold as one state: the deck saves (the
    // battle HUD's start saves the deck it fights with), the level-ups, the
    // card refreshes and the growth table answer from it.
    card_world::Serve(game, cards);
    // The common shop, the inventory's goods list and the resource query, from the shop state.
    shop_world::Serve(game, shop);
    // The recharge shop's list and the orders' delivery, from the delivery state.
    recharge_world::Serve(game, recharge);
    // The discovery progress of every map: the guest has found nothing yet.
    game.reply(flow_commands::get_player_all_map_records::kCommand,
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "",
                                    eng::Json{{flow_commands::get_player_all_map_records::kAllGroupRecord, eng::Json::array()}}));
    // The sum of those shares goes back to the server, which answers with the player's data.
    game.reply(flow_commands::update_player_total_discovery_progress::kCommand,
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "",
                                    eng::Json{{flow_commands::update_player_total_discovery_progress::kNewPlayerData,
                                               EnterGameAnswer()["roleData"]}}));
    // The badge tree's batch at enter-game: nothing lit. The happy-days check
    // every 30 s: no carnival badge.
    game.reply("main.logic_reddot.on_getRedDotInfo",
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"nodes", eng::Json::array()}}));
    game.reply("main.logic_happy.on_checkHappyRedPoint",
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"flag", "False"}}));
    // The mini chat's start: the world channel, no unread message, no history.
    for (const auto& [command, answer] : chat_templates::MiniChatStartAnswers())
        game.reply(command, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", answer));
    // Over it, the social answers: p2 a friend with a line in the world
    // history, the world send broadcast back, friends, mail and the private chat.
    social_world::Serve(game, social, EnterGameAnswer());
    game.reply("main.logic_player.on_recvPlayerHeart",
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "",
                                    eng::Json{{"RollDataBugVersion", 0}, {"StaticRollDataVersion", 0}}));
    // The bounty board resets an hour from now; no mission runs.
    game.reply("main.logic_bounty_list.on_getResetTime", [](const eng::Json&) {
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        return GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"resetTime", now + 3600}});
    });
    // The messenger has nothing new; the main city asks every 5 s.
    game.reply("main.logic_parlo.on_parlo_red_bot",
               GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", eng::Json{{"resp", false}}));
}

// ---------------------------------------------------------------- the account variant

eng::Json LocalServices::AccountTexts() {
    return {{"LOGIN_VIEW_TITLE", "账号登录"},
            {"LOGIN_INPUT_USERNAME", "请输入账号"},
            {"LOGIN_INPUT_PASSWORD", "请输入密码"},
            {"LOGIN_BUTTON_LOGIN", "登录"},
            {"LOGIN_BUTTON_REGISTER", "注册"},
            {"LOGIN_BUTTON_GUEST", "游客登录"},
            {"LOGIN_BUTTON_FORGET", "忘记密码"},
            {"LOGIN_BUTTON_MODIFY", "修改密码"},
            {"LOGIN_SERVICE_CHECK_TIPS", "请先阅读并同意用户协议和隐私政策"},
            {"REGISTER_VIEW_TITLE", "注册账号"},
            {"REGISTER_INPUT_USERNAME", "请输入账号"},
            {"REGISTER_INPUT_PASSWORD", "请输入密码"},
            {"REGISTER_INPUT_PHONE", "请输入手机号"},
            {"REGISTER_INPUT_VERIFYCODE", "请输入验证码"},
            {"REGISTER_BUTTON_CONFIRM", "注册并登录"},
            {"REGISTER_BUTTON_GETCODE", "获取验证码"},
            {"REGISTER_BUTTON_RETURN", "返回"},
            {"REGISTER_BUTTON_SWITCH", "手机注册"},
            {"REGISTER_SERVICE_TEXT", "我已阅读并同意"},
            {"REGISTER_SERVICE_LINK", "《用户协议》"},
            {"REGISTER_PRIVACY_TEXT", "我已阅读并同意"},
            {"REGISTER_PRIVACY_LINK", "《隐私政策》"},
            {"SERVICE_BUTTON_OK", "同意"},
            {"SERVICE_BUTTON_CLOSE", "关闭"},
            {"SERVICE_INFO_TEXT", "用户协议"},
            {"SERVICE_PRIVACY_TEXT", "隐私政策"},
            {"TO_BIND_TIPS", "去绑定"},
            {"BIND_OK_TIPS", "绑定成功"},
            {"BIND_FAIL_NOREPEAT", "账号已绑定，无需重复绑定"},
            {"FLOAT_WINDOW_TIPS_USER", "账号："},
            {"FLOAT_WINDOW_TIPS_BINDPHONE", "手机："},
            {"FLOAT_WINDOW_TIPS_BINDEMAIL", "邮箱："},
            {"FLOAT_WINDOW_BUTTON_DELETEUSER", "注销账号"},
            {"FLOAT_WINDOW_BUTTON_RESTOREDELETE", "恢复账号"},
            {"DELETE_USER_FAIL_NOTBIND", "请先绑定手机或邮箱"},
            {"DELETE_USER_SUCCESS", "账号已进入注销流程"},
            {"DELETE_USER_RESTORE_TIPS", "账号正在注销中，是否恢复？"},
            {"DELETE_USER_RESTORE_OK_TIPS", "账号已恢复"},
            {"REALNAME_GUEST_REMAINTIME_TIPS", "游客体验剩余#分钟"}};
}

void LocalServices::Account() {
    account.on(AccountService::kLoginUITypeCmd,
               eng::Json{{"loginUIType", "1"}, {"dicAppLanguage", AccountTexts()}, {"needOtherGames", "1"}});
    // One game uid per account name, the first the world's player; each
    // answered with the world's token, so the session's signatures check.
    auto uids = std::make_shared<std::map<std::string, std::string>>();
    auto uidsLock = std::make_shared<std::mutex>();
    LoginService* service = &login;
    login.on("logon.logic_logon.on_logon", [uids, uidsLock, service](const eng::Json& data, const eng::Json&) {
        const auto text = [&](const char* k) {
            return data.is_object() && data.contains(k) && data[k].is_string() ? data[k].get<std::string>()
                                                                                : std::string();
        };
        if (text("accountType") != "ZRSDK" || text("accountId").empty())
            return LoginService::Reply{"ACCOUNT_TYPE_ERROR", nullptr};
        std::string uid;
        {
            std::lock_guard lock(*uidsLock);
            auto [it, made] = uids->try_emplace(text("accountId"), "");
            if (made) it->second = uids->size() == 1 ? DevWorld::kUid : std::to_string(10000 + uids->size());
            uid = it->second;
        }
        service->issue_token(uid, kToken);
        return LoginService::Reply{"",
                                   {{"uid", uid},
                                    {"token", kToken},
                                    {"checkInterval", "1"},
                                    {"checkTimeout", "8"},
                                    {"timeZoneOffset", "8"},
                                    {"maintainTips", ""},
                                    {"areaId", "1"},
                                    {"isNewUser", "0"},
                                    {"isBind", true}}};
    });
}

}  // namespace testing_support
