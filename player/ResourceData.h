#pragma once
// The older resource records: one ResourceData per player and resource, with
// its display data, its owned count and cap, and the amounts of the last
// gain, spend and preview that touched it. They apply the "common" parts of
// resource-change records, answer owned amounts fetched from the server for
// 60 seconds, and turn award texts into award lists.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/ZRCollections.h"
#include "player/ResourceType.h"

class AwardData;

// The static part of a record, from a static leaf ("r_type", "r_id", "name",
// "desc", "img", "params", "forward", "rarity").
class ResStaticData {
public:
    int type = 0;
    int id = 0;
    std::string name, desc, img;
    std::string param;  // "," separated parameters
    std::string forward;
    int rarity = 0;

    // Texts trimmed, absent ones empty; "r_type", "r_id" and "rarity" must be
    // 32-bit decimals, so a leaf without them (or no leaf) fails.
    void RefreshValue(const eng::Json& map);
};

// The dynamic part: "r_num" (required) and the optional cap "rMaxNum".
class ResDynamicData {
public:
    int64_t rNum = 0;
    int64_t rMaxNum = 0;
};

class ResourceData {
public:
    static constexpr int kFreshSeconds = 60;

    ResourceData(ResDynamicData dynamicData, ResStaticData staticData);

    int64_t _addNum = 0, _subNum = 0, _previewNum = 0;
    ResDynamicData _resDynamicData;
    ResStaticData _resStaticData;
    int32_t _lastUpdateTimeS = 0;

    int type() const { return _resStaticData.type; }
    int id() const { return _resStaticData.id; }
    const std::string& name() const { return _resStaticData.name; }
    const std::string& desc() const { return _resStaticData.desc; }
    const std::string& img() const { return _resStaticData.img; }
    const std::string& staticParam() const { return _resStaticData.param; }
    int rarity() const { return _resStaticData.rarity; }
    const std::string& forward() const { return _resStaticData.forward; }

    int64_t num() const { return _resDynamicData.rNum; }
    // Sets the owned count, now, as a real count.
    void num(int64_t value);
    // Lowers the count after a spend; a preview's record stays a preview's.
    void SpendTo(int64_t value);
    int64_t maxNum() const { return _resDynamicData.rMaxNum; }
    int64_t addNum() const { return _addNum; }
    void addNum(int64_t v) { _addNum = v; }
    int64_t subNum() const { return _subNum; }
    void subNum(int64_t v) { _subNum = v; }
    int64_t previewNum() const { return _previewNum; }
    void previewNum(int64_t v) { _previewNum = v; }

    // More than 60 s since the count was last set; a record that only a
    // preview made holds no owned count yet and is never fresh.
    bool IsDataTimeout() const;
    // Files the record as a preview's: count 0 until a fetch or a gain sets it.
    void MarkPreviewOnly();

private:
    bool previewOnly = false;
};

using CallBackLstResourceData = std::function<void(const std::vector<std::shared_ptr<ResourceData>>&)>;
using ResourceFailure = std::function<void(const std::string&)>;
using AwardList = std::vector<std::shared_ptr<AwardData>>;

// The pool of records: player id -> type text -> id text -> record.
class PlayerResManager {
public:
    std::shared_ptr<ResourceData> GetResourceData(const std::string& playerId, const std::string& type,
                                                  const std::string& id) const;
    // Builds, files (replacing a record of the same key) and gives a record.
    std::shared_ptr<ResourceData> CreateResourceData(const std::string& playerId, const eng::Json& dynamicLeaf,
                                                     const eng::Json& staticLeaf, bool isPreview);
    static ResStaticData CreateResStaticData(const eng::Json& map);
    static ResDynamicData CreateResDynamicData(const std::string& playerId, const std::string& type,
                                               const std::string& id, const eng::Json& map);

    // The local player's records of the pairs, in the order asked: fresh ones
    // from the pool, the others fetched. All fresh: onSuccess before return.
    void GetPlayerResourceSelf(const std::vector<std::vector<int>>& pairs, CallBackLstResourceData onSuccess,
                               ResourceFailure onFailure, bool forceNet);
    // The "common" part of a gain, a spend and a preview.
    std::vector<std::shared_ptr<ResourceData>> AddResource(const std::string& playerId, const eng::Json* common);
    std::vector<std::shared_ptr<ResourceData>> SubResource(const std::string& playerId, const eng::Json* list);
    std::vector<std::shared_ptr<ResourceData>> PreviewResource(const std::string& playerId, const eng::Json* common);
    // Award texts of configuration; none, logged, when the pieces do not come
    // in threes. The strict form asks the catalogue for every entry but cards
    // and debris.
    static std::optional<AwardList> PreviewAwardByAwardStr(const std::string& text);
    static std::optional<AwardList> PreviewAwardOneByOne(const std::string& text);

private:
    using ById = ZRCollections::OrderedMap<std::string, std::shared_ptr<ResourceData>>;
    using ByType = ZRCollections::OrderedMap<std::string, ById>;
    ZRCollections::OrderedMap<std::string, ByType> _dicResPool;
};

// The process-wide owner of the pool.
class UtilResManagerFrame {
public:
    static constexpr const char* kNotCreated =
        "UtilResManagerFrame对象没有初始化,请先使用 UtilResManagerFrame.CreateInstance(int resVersion)方法";

    // Makes the singleton (and its pool) when there is none.
    static void CreateInstance();
    void Init();
    // The singleton; none, with the error logged, before CreateInstance.
    static UtilResManagerFrame* inst();

    PlayerResManager& pool() { return *_pool; }

private:
    std::unique_ptr<PlayerResManager> _pool;
};

// The facade the rest of the client calls. Before InitResManager every call
// fails with the error of UtilResManagerFrame::inst: GetMyRes through its
// failure callback, the others by raising it.
class UtilResManager {
public:
    using CallBackAwards = std::function<void(const AwardList&)>;

    static void InitResManager();
    static void GetMyRes(const std::vector<std::vector<int>>& pairs, CallBackLstResourceData onSuccess,
                         ResourceFailure onFailure, bool forceNet = false);
    // One pair: its record, or the failure "no record" when the answer holds none.
    static void GetMyRes(ResourceType type, int id, std::function<void(const std::shared_ptr<ResourceData>&)> onSuccess,
                         ResourceFailure onFailure, bool forceNet = false);
    // The server's display data of (type, id, count) entries; a refusal is logged.
    static void PreviewAwardResource(const AwardList& awards, CallBackAwards onSuccess);
    static std::vector<std::shared_ptr<ResourceData>> AddCommResource(const std::string& playerId, const eng::Json* common);
    static std::vector<std::shared_ptr<ResourceData>> SubCommResource(const std::string& playerId, const eng::Json* list);
    static std::vector<std::shared_ptr<ResourceData>> PreviewCommResource(const std::string& playerId,
                                                                          const eng::Json* common);
    static std::optional<AwardList> PreviewAwardByAwardStr(const std::string& text);
    static std::optional<AwardList> PreviewAwardOneByOne(const std::string& text);

private:
    static UtilResManagerFrame& Frame();
};
