/*
 * Acts as the server of the card draw screen and supplies the scene files and table rows that go
 * with it. Serve binds the pack list and draw commands to one DrawState, which keeps coins,
 * debris, the number of draws and the time of the last free draw under a mutex. A draw is checked,
 * paid for and recorded in that state before its answer is built, so the totals sent are those
 * after the draw. Nothing is random: the first draw gives the new card and every other card drawn
 * turns into debris.
 */
#include "tests/support/draw_world.h"

#include <chrono>
#include <stdexcept>

#include "modes/collection/carddraw/DivinationView.h"
#include "tests/support/award_templates.h"
#include "tests/support/png_header.h"

namespace testing_support::draw_world {

namespace {

using Rule = GameServerPeer::Rule;

// An empty error text marks success; DrawRefused fills it and sends no data. Too few coins is not
// a refusal but an answer with checkEnoughState 0.
Rule DrawAnswer(eng::Json data) { return Rule(Rule::Kind::Now, "", std::move(data)); }
Rule DrawRefused(std::string errmsg) { return Rule(Rule::Kind::Now, std::move(errmsg), eng::Json::object()); }

// Accepts an id sent as text or as a number: "1" and 1 both give "1". A missing key, or data that
// is not an object, gives an empty text.
std::string DrawText(const eng::Json& data, const char* key) {
    if (!data.is_object() || !data.contains(key)) return "";
    const eng::Json& v = data[key];
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The count of the cost of `kind` (0 single, 1 ten) of a pack's "costResStr"
// ("5,2,10;5,2,90"), or -1 without one.
int DrawCost(const eng::Json& pack, int kind) {
    // For "5,2,10;5,2,90" kind 0 takes "5,2,10" and returns 10, kind 1 takes "5,2,90" and returns
    // 90. Without a semicolon the whole text is the single cost and the ten cost is -1. What
    // follows the last comma must start with a number, or stoi throws.
    const std::string text = pack.value("costResStr", "");
    const size_t semi = text.find(';');
    const std::string half = kind == 0 ? text.substr(0, semi) : (semi == std::string::npos ? "" : text.substr(semi + 1));
    const size_t last = half.rfind(',');
    return last == std::string::npos ? -1 : std::stoi(half.substr(last + 1));
}

std::string ClipText(float length) { return eng::json::dump(eng::Json{{"length", length}}); }

}  // namespace

// Whole seconds of the real wall clock, the unit in which the last free draw is kept and sent.
int64_t ServerNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Returns pairs of path and text. `pack` is put in front of the paths that files use to refer to
// each other, but not of the paths in the pairs, which stay relative to the pack.
std::vector<std::pair<std::string, std::string>> Files(const std::string& pack) {
    using award_templates::Json;
    const std::string dir = kControllerFolder;
    std::vector<std::pair<std::string, std::string>> files;
    // Adds the clip's file and returns the full path a controller needs to name it, so a clip has
    // to be made before its controller.
    const auto clip = [&](const std::string& name, float length) {
        files.emplace_back(dir + name + ".anim", ClipText(length));
        return pack + dir + name + ".anim";
    };
    // The camera enters its first flight as it wakes; the coins play theirs
    // once shown.
    const std::string camera1 = clip(DivinationView::kCameraState, kCameraClipLength);
    const std::string camera2 = clip(DivinationView::kCameraState2, kCameraClipLength);
    files.emplace_back(dir + "DivinationAnimCamera.controller",
                       eng::json::dump(Json{{"default", DivinationView::kCameraState},
                                            {"states",
                                             {{{"name", DivinationView::kCameraState}, {"slot", "a"}, {"clip", camera1}},
                                              {{"name", DivinationView::kCameraState2}, {"slot", "b"}, {"clip", camera2}}}}}));
    Json coins = Json::array();
    const std::pair<const char*, float> spatters[] = {{"CoinSpatterTenAnim", kCoinTenClipLength},
                                                      {"CoinSpatterOneAnim", kCoinOneClipLength}};
    // Each spatter gets a controller whose only state is also its default, so waking the object is
    // enough to play it. The objects start inactive and are collected in `coins`, which the scene
    // below places under ChouKaAwardAnimScene/content.
    for (const auto& [name, length] : spatters) {
        const std::string path = clip(name, length);
        files.emplace_back(dir + name + ".controller",
                           eng::json::dump(Json{{"default", name}, {"states", {{{"name", name}, {"slot", "a"}, {"clip", path}}}}}));
        coins.push_back({{"name", name},
                         {"active", false},
                         {"components", {{{"type", "Animator"}, {"controller", {{"asset", pack + dir + name + ".controller"}}}}}}});
    }
    const Json scene = {
        {"format", "zr.scene/1"},
        {"roots",
         {{{"name", "DivinationAnimCamera"},
           {"components",
            {{{"type", "Camera"}},
             {{"type", "Animator"}, {"controller", {{"asset", pack + dir + "DivinationAnimCamera.controller"}}}}}}},
          {{"name", "ChouKaAwardAnimScene"}, {"children", {{{"name", "content"}, {"children", coins}}}}}}}};
    files.emplace_back(DivinationView::kSceneAsset, scene.dump());
    // The pop-up's atlas, answering every sprite name, and the drawn card's
    // picture the display's face shows.
    files.emplace_back("BuildOut/SpriteAtlas/CardDetailSceneAtlas.spriteatlas", R"({"any_name":true})");
    files.emplace_back("BuildOut/Textures/CardHead/csmg1001.png", png_square());
    return files;
}

std::string Sql() {
    // The id, name and picture of this row are repeated in the static data that Draw sends, and
    // the id there is kCardId; the row has to follow if any of them changes.
    return card_world::TablesSql(eng::Json::array(
        {{{"name", "t_card_debris"},
          {"append", true},
          {"columns", {"id", "img", "name", "desc", "forward", "forward_desc", "costCount", "rarity", "sex", "country", "cardType"}},
          {"rows", {{"1001", "d1001", "hero1001碎片", "", "", "", std::to_string(kDebrisPerCard), "2", "1", "1", "0"}}}}}));
}

eng::Json Packs() {
    // Draw does not read the free draw texts: its own test for pack 1's single draw has to be kept
    // in step with them. The counts and times are starting values, which PackList replaces for the
    // first entry, so pack 1 must stay first in the list.
    const auto pack = [](const char* id, int position, const char* name, const char* img, const char* cost,
                         const char* freeType, const char* freeParam) {
        return eng::Json{{"id", id},
                         {"position", position},
                         {"name", name},
                         {"img", img},
                         {"desc", name},
                         {"costResStr", cost},
                         {"freeTypeStr", freeType},
                         {"freeParamStr", freeParam},
                         {"onceFreeCountToday", 0},
                         {"tenFreeCountToday", 0},
                         {"lastOnceFreeChouKaTime", 0},
                         {"lastTenFreeChouKaTime", 0}};
    };
    // Pack 2's group comes first in the container's row (by position), pack
    // 1's second; the screen slides the row to the chosen one.
    return {{"dataList",
             {pack("1", 2, "黄猫", "btn1;btn10", "5,2,10;5,2,90", "2;0", "24;0"),
              pack("2", 1, "黑猫", "black1;black10", "5,2,30;5,2,270", "0;0", "0;0")}}};
}

DrawState::DrawState(const eng::Json& enterAnswer, std::shared_ptr<card_world::PlayerState> cards)
    : cards_(std::move(cards)) {
    // The enter answer is read only here. From then on the state keeps its own count of coins, and
    // later changes to that answer do not reach it.
    pid_ = enterAnswer["roleData"]["player_id"].get<std::string>();
    for (const eng::Json& r : enterAnswer["clientData"]["t_player_resource"])
        if (r.value("r_type", 0) == kCoinType && r.value("r_id", 0) == kCoinId) coins_ = r.value("r_num", 0);
    // The new card is made as the player's first card was, at level 1.
    newCard_ = enterAnswer["myCards"].at(0);
    // The copy needs its own ids on the card and on its pawn, and the pawn's card_pcid must point
    // at the new card; otherwise it would still be tied to the first one.
    newCard_["pcid"] = kNewPcid;
    newCard_["card_id"] = kCardId;
    newCard_["card_level"] = 1;
    newCard_["pawnData"]["ppid"] = std::string("pp-") + kNewPcid;
    newCard_["pawnData"]["card_pcid"] = kNewPcid;
    newCard_["pawnData"]["pawn_level"] = 1;
}

// The request is checked before the lock is taken and before anything changes, so a refused draw
// costs no coins and does not count as the first.
Rule DrawState::Draw(const eng::Json& data) {
    const std::string bag = DrawText(data, "bagId"), kindText = DrawText(data, "chouKaTypeId");
    if (bag.empty()) return DrawRefused("NO_KEY bagId");
    if (kindText != "0" && kindText != "1") return DrawRefused("BAD_TYPE " + kindText);
    const int kind = std::stoi(kindText);
    const eng::Json* pack = nullptr;
    // `pack` points into this local list, so the list has to stay alive for as long as the pointer
    // is used.
    const eng::Json packs = Packs();
    for (const eng::Json& p : packs["dataList"])
        if (p["id"] == bag) pack = &p;
    if (!pack) return DrawRefused("NO_BAG " + bag);

    // Held to the end, so that the check of the coins, the payment and the totals in the answer
    // belong to one draw even if two requests meet. AddCard runs under it and must not call back
    // into this state.
    std::lock_guard<std::mutex> lock(m_);
    // The free draw returns a full 24 hours after the last one, not at midnight: taken at second
    // 1000000, it is free again from 1086400.
    const int64_t now = ServerNow();
    // Only pack 1's single draw is free, once a day.
    const bool free = bag == "1" && kind == 0 && now >= lastOnce_ + 24 * 3600;
    const int cost = free ? 0 : DrawCost(*pack, kind);
    // A missing cost (-1) gets the same answer as too few coins, and nothing is changed. Having
    // exactly the cost is enough.
    if (cost < 0 || coins_ < cost) return DrawAnswer({{"checkEnoughState", 0}});
    coins_ -= cost;
    if (free) lastOnce_ = now;
    const int count = kind == 0 ? 1 : 10;
    // Read before the counter goes up; after it, no draw would ever look like the first.
    const bool fresh = draws_ == 0;
    ++draws_;

    eng::Json records = eng::Json::array();
    eng::Json add = eng::Json::object();
    for (int i = 0; i < count; ++i) {
        const bool isNew = fresh && i == 0;
        // The last field of a record is 1 for the new card and 0 for one that turns into debris. A
        // first ten-draw gives one 1 and nine 0s, a later one ten 0s.
        records.push_back("card," + std::to_string(kCardId) + ",0," + (isNew ? "1" : "0"));
        if (!isNew) debris_ += kDebrisPerCard;
    }
    if (fresh) {
        cards_->AddCard(newCard_);
        add["card"] = eng::Json::array({eng::Json::array({kCardId, kNewPcid})});
    }
    eng::Json rows = eng::Json::array();
    // Each row carries the new total and not the change. The coin row is sent even when the draw
    // was free.
    const auto row = [&](int type, int id, int num) {
        rows.push_back({{"player_id", pid_}, {"r_type", type}, {"r_id", id}, {"r_num", num}, {"r_num_max", 0}, {"s_param", ""}});
    };
    row(kCoinType, kCoinId, coins_);
    // Must agree with what the loop added to debris_: a first single draw gains nothing and sends
    // no debris part, a first ten-draw gains 9 * kDebrisPerCard, a later one 10 *.
    const int gained = (fresh ? count - 1 : count) * kDebrisPerCard;
    if (gained > 0) {
        const std::string t = std::to_string(kDebrisType), id = std::to_string(kCardId);
        // Both are keyed by type and then by id, as texts. The dynamic part has the new total in
        // r_num and this draw's share in add_num; r_type is a number there but text in the static
        // part.
        eng::Json dynamicData, staticData;
        dynamicData[t][id] = {{"player_id", pid_}, {"r_type", kDebrisType}, {"r_id", kCardId}, {"r_num", debris_},
                              {"add_num", gained}};
        staticData[t][id] = {{"r_type", t}, {"r_id", kCardId}, {"name", "hero1001碎片"}, {"desc", ""},
                             {"img", "d1001"},  {"params", ""},     {"forward", ""},         {"rarity", 2}};
        add["common"] = {{"dynamic_data", dynamicData}, {"static_data", staticData}};
        row(kDebrisType, kCardId, debris_);
    }
    eng::Json answer = {{"checkEnoughState", 1},
                        {"awardGetRecord", records},
                        {"addRes", {{"addResource", add}}},
                        {"onceFreeCountToday", lastOnce_ ? 1 : 0},
                        {"tenFreeCountToday", 0},
                        {"lastOnceFreeChouKaTime", lastOnce_},
                        {"lastTenFreeChouKaTime", 0},
                        {"t_player_resource", rows}};
    // Only a paid draw reports what was taken, as the text "type,id,cost"; a free one has no
    // subRes at all.
    if (cost > 0)
        answer["subRes"] = {{"subResource",
                             {{"common", {std::to_string(kCoinType) + "," + std::to_string(kCoinId) + "," + std::to_string(cost)}}}}};
    return DrawAnswer(answer);
}

Rule DrawState::PackList(const eng::Json&) {
    // A fresh list each time, so the changes below touch only this answer. Index 0 is pack 1, the
    // one with the free draw.
    eng::Json packs = Packs();
    std::lock_guard<std::mutex> lock(m_);
    packs["dataList"][0]["onceFreeCountToday"] = lastOnce_ ? 1 : 0;
    packs["dataList"][0]["lastOnceFreeChouKaTime"] = lastOnce_;
    return DrawAnswer(packs);
}

// Takes the lock, so a test can read the count while a request is being handled.
int DrawState::Coins() const {
    std::lock_guard<std::mutex> lock(m_);
    return coins_;
}

int DrawState::Draws() const {
    std::lock_guard<std::mutex> lock(m_);
    return draws_;
}

// The handlers hold the state by shared pointer, so it lives as long as they do, even if the test
// lets go of its own. The pointer must not be null.
void Serve(GameServerPeer& game, const std::shared_ptr<DrawState>& state) {
    game.reply(DivinationView::kPackListCmd,
               GameServerPeer::Handler([state](const eng::Json& data) { return state->PackList(data); }));
    game.reply(DivinationView::kDrawCmd, GameServerPeer::Handler([state](const eng::Json& data) { return state->Draw(data); }));
    // Answered whatever the card's rarity; the world's card is blue, so it never comes.
    game.reply(kOrangeCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
}

}  // namespace testing_support::draw_world
