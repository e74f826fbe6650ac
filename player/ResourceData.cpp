/*
 * Holds resource records for each player and keeps their counts current from server answers,
 * gains, spends and previews. The UtilResManager calls go through one UtilResManagerFrame, which
 * owns the pool, so InitResManager has to run first. A lookup answers from records that are still
 * fresh and asks the server for the rest, then merges both in the order asked. Gains and previews
 * walk a two-level map through ForEachLeaf, while spends come as a list of texts. Records are
 * handed out as shared pointers, so a count changed here is seen by whoever holds the same record.
 */
#include "player/ResourceData.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "data/CardConfigText.h"
#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/ResourceSystem.h"

using eng::cs::parse_int32;
using eng::cs::parse_int64;

namespace {

int32_t NowS() { return static_cast<int32_t>(RpcClient::inst()->ServerTime()); }

const eng::Json& Null() {
    static const eng::Json none;
    return none;
}

// map[key], or null when the map is not one or lacks the key.
const eng::Json& Member(const eng::Json& map, const std::string& key) {
    // A lookup on the null value gives null again, so calls can be nested:
    // Member(Member(staticData, type), id) needs no check when the type is absent.
    return map.is_object() && map.contains(key) ? map[key] : Null();
}

const eng::Json& Required(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key))
        throw eng::KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary.", key));
    return map[key];
}

std::string Trimmed(std::string text) {
    auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && space(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string TextOr(const eng::Json& map, const char* key) {
    const eng::Json& value = Member(map, key);
    return value.is_null() ? std::string() : Trimmed(ZRJson::ToText(value));
}

const eng::Json& Object(const eng::Json& value) {
    if (!value.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
    return value;
}

// Calls f(type text, id text, dynamic leaf, static leaf or null) for every
// leaf of a two-level "dynamic_data" map, type key then id key, in map order.
template <class F>
void ForEachLeaf(const eng::Json& map, F f) {
    // The dynamic map decides which leaves are visited. A leaf found only in "static_data" is not
    // passed on, and a leaf without static data reaches f with null.
    const eng::Json& dynamicData = Object(Required(map, "dynamic_data"));
    const eng::Json& staticData = Member(map, "static_data");
    for (const auto& [type, ids] : dynamicData.items())
        for (const auto& [id, leaf] : Object(ids).items()) f(type, id, leaf, Member(Member(staticData, type), id));
}

std::string Key(int type, int id) { return fmt::format("{}_{}", type, id); }

// Turns a flat comma list into awards, three pieces each: "3,12,50,4,7,1" gives (3, 12, 50) and
// (4, 7, 1). A wrong number of pieces gives nothing at all, not the leading whole triples. The
// strict form then sets name, rarity, description and image from the catalogue row.
std::optional<AwardList> ParseAwardText(const std::string& text, bool strict) {
    const std::vector<std::string> pieces = cardcfg::Split(text, ',');
    if (pieces.size() % 3 != 0) {
        eng::log::error("奖励数据格式不对！配置项：" + text);
        return std::nullopt;
    }
    AwardList awards;
    for (size_t i = 0; i < pieces.size(); i += 3) {
        const int type = parse_int32(pieces[i]);
        const int id = parse_int32(pieces[i + 1]);
        auto award = AwardData::InitParse(static_cast<ResourceType>(type), id, parse_int32(pieces[i + 2]), -1);
        if (strict && type != static_cast<int>(ResourceType::CARD) && type != static_cast<int>(ResourceType::CardDebris)) {
            const auto config = LogicCache::DicResConfig();
            const auto* row = config->Find(Key(type, id));
            ZRUtils::Assert(row != nullptr, "未找到资源：" + Key(type, id));
            award->ResName = (**row)["name"];
            award->Rarity = parse_int32((**row)["rarity"]);
            award->Desc = (**row)["desc"];
            award->ImgPath = (**row)["img"];
        }
        awards.push_back(std::move(award));
    }
    return awards;
}

}  // namespace

// ---------------------------------------------------------------- records

void ResStaticData::RefreshValue(const eng::Json& map) {
    const std::string typeText = TextOr(map, "r_type");
    const std::string idText = TextOr(map, "r_id");
    name = TextOr(map, "name");
    desc = TextOr(map, "desc");
    img = TextOr(map, "img");
    param = TextOr(map, "params");
    forward = TextOr(map, "forward");
    type = parse_int32(typeText);
    id = parse_int32(idText);
    const eng::Json& rarityValue = Member(map, "rarity");
    rarity = parse_int32(rarityValue.is_null() ? std::string() : ZRJson::ToText(rarityValue));
}

ResourceData::ResourceData(ResDynamicData dynamicData, ResStaticData staticData)
    : _resDynamicData(dynamicData), _resStaticData(std::move(staticData)), _lastUpdateTimeS(NowS()) {}

// Stamps the time and lifts the preview mark, so lookups may answer with this count for the next
// 60 seconds.
void ResourceData::num(int64_t value) {
    _resDynamicData.rNum = value;
    _lastUpdateTimeS = NowS();
    previewOnly = false;
}

// Stamps the time as num does but leaves previewOnly alone: the new value is worked out from the
// held count, and on a preview's record that was never the owned one, so the next lookup must
// still fetch it.
void ResourceData::SpendTo(int64_t value) {
    _resDynamicData.rNum = value;
    _lastUpdateTimeS = NowS();
}

void ResourceData::MarkPreviewOnly() {
    // num clears previewOnly, so the mark has to be set after it; in the other order this 0 would
    // pass as an owned count.
    num(0);
    previewOnly = true;
}

bool ResourceData::IsDataTimeout() const {
    // Exactly 60 seconds old is still fresh, 61 is not. Widening to 64 bits before subtracting
    // keeps the difference from overflowing.
    return previewOnly || int64_t{NowS()} - _lastUpdateTimeS > kFreshSeconds;
}

// ---------------------------------------------------------------- the pool

std::shared_ptr<ResourceData> PlayerResManager::GetResourceData(const std::string& playerId, const std::string& type,
                                                                const std::string& id) const {
    // Gives null at the first level that is missing; a lookup creates no entries. Keys are
    // compared as text, so "03" would not find "3".
    const ByType* types = _dicResPool.Find(playerId);
    const ById* ids = types ? types->Find(type) : nullptr;
    const auto* record = ids ? ids->Find(id) : nullptr;
    return record ? *record : nullptr;
}

ResStaticData PlayerResManager::CreateResStaticData(const eng::Json& map) {
    ResStaticData data;
    data.RefreshValue(map);
    return data;
}

ResDynamicData PlayerResManager::CreateResDynamicData(const std::string&, const std::string&, const std::string&,
                                                      const eng::Json& map) {
    ResDynamicData data;
    data.rNum = parse_int64(ZRJson::ToText(Required(map, "r_num")));
    const eng::Json& cap = Member(map, "rMaxNum");
    data.rMaxNum = map.is_object() && map.contains("rMaxNum") ? parse_int32(ZRJson::ToText(cap)) : 0;
    return data;
}

std::shared_ptr<ResourceData> PlayerResManager::CreateResourceData(const std::string& playerId,
                                                                   const eng::Json& dynamicLeaf,
                                                                   const eng::Json& staticLeaf, bool isPreview) {
    // Both leaves are parsed before the pool is touched, so one that raises leaves no empty
    // entries behind. The filing key comes from the static leaf's own "r_type" and "r_id", written
    // back as plain decimals, not from the map keys the caller walked.
    ResStaticData staticData = CreateResStaticData(staticLeaf);
    const std::string type = std::to_string(staticData.type);
    const std::string id = std::to_string(staticData.id);
    auto record = std::make_shared<ResourceData>(CreateResDynamicData(playerId, type, id, dynamicLeaf),
                                                 std::move(staticData));
    // In a preview "r_num" is the amount to show, not an owned count; marking resets the count to
    // 0, and PreviewResource stores the amount as previewNum.
    if (isPreview) record->MarkPreviewOnly();
    ByType* types = _dicResPool.Find(playerId);
    if (!types) {
        _dicResPool.Add(playerId, ByType());
        types = _dicResPool.Find(playerId);
    }
    ById* ids = types->Find(type);
    if (!ids) {
        types->Add(type, ById());
        ids = types->Find(type);
    }
    ids->Set(id, record);
    return record;
}

void PlayerResManager::GetPlayerResourceSelf(const std::vector<std::vector<int>>& pairs,
                                             CallBackLstResourceData onSuccess, ResourceFailure onFailure,
                                             bool forceNet) {
    const std::string playerId = Player::LocalPlayer().PlayerID();
    using Numbered = std::vector<std::pair<size_t, std::shared_ptr<ResourceData>>>;
    // Fresh records go into answer at once with their position in pairs; asked remembers the
    // position of each pair sent to the server. Both are shared so that the reply can use them
    // after this method has returned.
    auto answer = std::make_shared<Numbered>();
    auto asked = std::make_shared<std::map<std::pair<int, int>, size_t>>();
    eng::Json request = eng::Json::array();
    for (size_t n = 0; n < pairs.size(); ++n) {
        const int type = cardcfg::At(pairs[n], 0);
        const int id = cardcfg::At(pairs[n], 1);
        if (!forceNet) {
            auto held = GetResourceData(playerId, std::to_string(type), std::to_string(id));
            if (held && !held->IsDataTimeout()) {
                answer->emplace_back(n, held);
                continue;
            }
        }
        // emplace keeps the first position of a pair that is asked twice.
        asked->emplace(std::make_pair(type, id), n);
        request.push_back(eng::Json::array({type, id}));
    }
    // Fetched records are appended after the fresh ones, so the positions restore the order asked.
    // With pairs A, B, C and only B stale, answer holds (0, A), (2, C), (1, B) and is sorted to A,
    // B, C. A pair the server left out has no entry, so the result can be shorter than pairs and
    // must not be matched to it by index.
    auto finish = [answer, onSuccess] {
        std::stable_sort(answer->begin(), answer->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::shared_ptr<ResourceData>> records;
        for (const auto& [n, record] : *answer) records.push_back(record);
        if (onSuccess) onSuccess(records);
    };
    if (request.empty()) {
        finish();
        return;
    }
    // The player id was read before sending, so the reply is filed under the player who asked. The
    // lambda holds the pool by plain pointer, so the pool has to outlive the request.
    RpcClient::inst()->Rpc(
        "main.logic_res.on_getPlayerRes", eng::Json{{"res_type_id", request}},
        ZRCallBackobject([this, playerId, answer, asked, finish](const eng::Json& rst) {
            ForEachLeaf(rst, [&](const std::string& type, const std::string& id, const eng::Json& leaf,
                                 const eng::Json& staticLeaf) {
                // Only pairs this request asked for have a place in the answer.
                const auto place = asked->find({parse_int32(type), parse_int32(id)});
                if (place == asked->end()) {
                    eng::log::warning(fmt::format("资源查询返回了未请求的资源：{}_{}", type, id));
                    return;
                }
                answer->emplace_back(place->second, CreateResourceData(playerId, leaf, staticLeaf, false));
            });
            finish();
        }),
        ZRCallBackString([onFailure](const std::string& error) {
            eng::log::error(error);
            if (onFailure) onFailure(error);
        }));
}

std::vector<std::shared_ptr<ResourceData>> PlayerResManager::AddResource(const std::string& playerId,
                                                                         const eng::Json* common) {
    std::vector<std::shared_ptr<ResourceData>> touched;
    if (playerId.empty() || !common || common->is_null()) return touched;
    std::vector<std::vector<int>> pairs;
    ForEachLeaf(*common, [&](const std::string& type, const std::string& id, const eng::Json& leaf,
                             const eng::Json& staticLeaf) {
        pairs.push_back({parse_int32(type), parse_int32(id)});
        // "add_num" is only the amount gained, while "r_num" is the total and replaces the held
        // count. A record of 100 that gains 20 arrives as 20 and 120.
        const int64_t added = parse_int64(ZRJson::ToText(Required(leaf, "add_num")));
        const int64_t owned = parse_int64(ZRJson::ToText(Required(leaf, "r_num")));
        auto record = GetResourceData(playerId, type, id);
        // A held record takes the new count only; its display data and cap stay as they were.
        // Static data is needed just when the record has to be built.
        if (record) record->num(owned);
        else record = CreateResourceData(playerId, leaf, staticLeaf, false);
        record->addNum(added);
        // pairs.back() is the leaf at hand. A change of player experience also updates the
        // player's own data; the bar is looked up inside the callback, as it may not exist at that
        // moment.
        if (pairs.back() == std::vector<int>{static_cast<int>(ResourceType::COMMON),
                                             static_cast<int>(ResourceCommonID::PlayerExp)})
            Player::LocalPlayer().UpdatePlayerData([] {
                if (auto bar = HeadBannerCtrl::inst()) bar->UpdatePlayerInfoUI();
            }, {});
        touched.push_back(std::move(record));
    });
    // One update for the whole batch, after the walk, so the pool already holds the new counts
    // when the bar is told.
    if (auto bar = HeadBannerCtrl::inst()) bar->UpdateHeadBannerData(pairs);
    return touched;
}

std::vector<std::shared_ptr<ResourceData>> PlayerResManager::SubResource(const std::string& playerId,
                                                                         const eng::Json* list) {
    std::vector<std::shared_ptr<ResourceData>> touched;
    if (playerId.empty() || !list || list->is_null()) return touched;
    if (!list->is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
    std::vector<std::vector<int>> pairs;
    for (const auto& entry : *list) {
        if (!entry.is_string()) throw eng::InvalidCastError("Specified cast is not valid.");
        const std::vector<std::string> pieces = cardcfg::Split(entry.get<std::string>(), ',');
        const int type = parse_int32(cardcfg::At(pieces, 0));
        const int id = parse_int32(cardcfg::At(pieces, 1));
        const int64_t count = parse_int64(cardcfg::At(pieces, 2));
        pairs.push_back({type, id});
        auto record = GetResourceData(playerId, std::to_string(type), std::to_string(id));
        // A spend carries no static data, so no record can be built from it. The pair is already
        // in pairs, so the banner is told of it even so.
        if (!record) continue;
        // Stops at 0: with 30 held and 50 spent the count becomes 0, while subNum still keeps the
        // full 50.
        record->SpendTo(std::max<int64_t>(record->num() - count, 0));
        record->subNum(count);
        touched.push_back(std::move(record));
    }
    if (auto bar = HeadBannerCtrl::inst()) bar->UpdateHeadBannerData(pairs);
    return touched;
}

std::vector<std::shared_ptr<ResourceData>> PlayerResManager::PreviewResource(const std::string& playerId,
                                                                             const eng::Json* common) {
    std::vector<std::shared_ptr<ResourceData>> touched;
    if (playerId.empty() || !common || common->is_null()) return touched;
    ForEachLeaf(*common, [&](const std::string& type, const std::string& id, const eng::Json& leaf,
                             const eng::Json& staticLeaf) {
        const int64_t shown = parse_int64(ZRJson::ToText(Required(leaf, "r_num")));
        auto record = GetResourceData(playerId, type, id);
        // A held record keeps its owned count and gets only a new previewNum; an unheld one is
        // created as preview-only, so its next lookup goes to the server.
        if (!record) record = CreateResourceData(playerId, leaf, staticLeaf, true);
        record->previewNum(shown);
        touched.push_back(std::move(record));
    });
    return touched;
}

std::optional<AwardList> PlayerResManager::PreviewAwardByAwardStr(const std::string& text) {
    return ParseAwardText(text, false);
}

std::optional<AwardList> PlayerResManager::PreviewAwardOneByOne(const std::string& text) {
    return ParseAwardText(text, true);
}

// ---------------------------------------------------------------- the owner and the facade

namespace {

struct FrameSlot {
    std::unique_ptr<UtilResManagerFrame> frame;
};

FrameSlot& Slot() {
    // Tag is local to this function, so this instantiation of reset_static cannot coincide with
    // another slot's.
    struct Tag;
    return eng::reset_static<FrameSlot, Tag>();
}

}  // namespace

void UtilResManagerFrame::CreateInstance() {
    // A second call keeps the existing frame and the records in its pool.
    if (Slot().frame) return;
    Slot().frame = std::make_unique<UtilResManagerFrame>();
    Slot().frame->Init();
}

void UtilResManagerFrame::Init() {
    if (!_pool) _pool = std::make_unique<PlayerResManager>();
}

UtilResManagerFrame* UtilResManagerFrame::inst() {
    if (!Slot().frame) eng::log::error(kNotCreated);
    return Slot().frame.get();
}

void UtilResManager::InitResManager() { UtilResManagerFrame::CreateInstance(); }

// Turns the missing singleton, already logged by inst, into an exception, so callers can use the
// reference unchecked.
UtilResManagerFrame& UtilResManager::Frame() {
    UtilResManagerFrame* frame = UtilResManagerFrame::inst();
    if (!frame) throw eng::NullReferenceError(UtilResManagerFrame::kNotCreated);
    return *frame;
}

void UtilResManager::GetMyRes(const std::vector<std::vector<int>>& pairs, CallBackLstResourceData onSuccess,
                              ResourceFailure onFailure, bool forceNet) {
    // Uses inst rather than Frame, so a missing singleton reaches onFailure like a refused request
    // instead of raising.
    UtilResManagerFrame* frame = UtilResManagerFrame::inst();
    if (!frame) {
        if (onFailure) onFailure(UtilResManagerFrame::kNotCreated);
        return;
    }
    frame->pool().GetPlayerResourceSelf(pairs, std::move(onSuccess), std::move(onFailure), forceNet);
}

void UtilResManager::GetMyRes(ResourceType type, int id,
                              std::function<void(const std::shared_ptr<ResourceData>&)> onSuccess,
                              ResourceFailure onFailure, bool forceNet) {
    // Wraps the pair in a list of one and unwraps the answer. onFailure is both captured and
    // passed on, since it serves an empty answer as well as a refused request.
    GetMyRes(
        {{static_cast<int>(type), id}},
        [onSuccess, onFailure](const std::vector<std::shared_ptr<ResourceData>>& records) {
            // The server may leave the pair out: then there is no record to give.
            if (records.empty()) {
                if (onFailure) onFailure("no record");
                return;
            }
            if (onSuccess) onSuccess(records.front());
        },
        onFailure, forceNet);
}

void UtilResManager::PreviewAwardResource(const AwardList& awards, CallBackAwards onSuccess) {
    Frame();
    eng::Json entries = eng::Json::array();
    for (const auto& award : awards)
        entries.push_back(eng::Json::array({static_cast<int64_t>(award->ResType), int64_t{award->ResId}, award->Count}));
    RpcClient::inst()->Rpc(
        "main.logic_res.on_previewResource", eng::Json{{"previewResource", entries}},
        ZRCallBackobject([onSuccess](const eng::Json& rst) {
            const ResourceResultPtr parsed = ResourceSystem::DeserializeResourceByNetRst(rst, false);
            // An answer without a preview part still counts as success and gives an empty list.
            // After a refused request onSuccess is not called, so callers must not depend on being
            // called back.
            const ResourcePart* part = parsed->Part(ResourceOperationKey::PREVIEW);
            AwardList list = part ? AwardData::ParseResData(*part, ResourceOperationKey::PREVIEW) : AwardList();
            if (onSuccess) onSuccess(list);
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error(error); }));
}

std::vector<std::shared_ptr<ResourceData>> UtilResManager::AddCommResource(const std::string& playerId,
                                                                           const eng::Json* common) {
    return Frame().pool().AddResource(playerId, common);
}

std::vector<std::shared_ptr<ResourceData>> UtilResManager::SubCommResource(const std::string& playerId,
                                                                           const eng::Json* list) {
    return Frame().pool().SubResource(playerId, list);
}

std::vector<std::shared_ptr<ResourceData>> UtilResManager::PreviewCommResource(const std::string& playerId,
                                                                               const eng::Json* common) {
    return Frame().pool().PreviewResource(playerId, common);
}

std::optional<AwardList> UtilResManager::PreviewAwardByAwardStr(const std::string& text) {
    // The parser is static and needs no frame; this call only keeps the rule that the facade fails
    // before InitResManager.
    Frame();
    return PlayerResManager::PreviewAwardByAwardStr(text);
}

std::optional<AwardList> UtilResManager::PreviewAwardOneByOne(const std::string& text) {
    Frame();
    return PlayerResManager::PreviewAwardOneByOne(text);
}
