#pragma once
// The one place where a resource-change record of a reply ("addResource",
// "subResource", "previewResource") is applied: common resources go to the
// older resource records, won hero cards to the card module, shown cards
// become unowned models, and everything comes back as typed lists.
//
// A record is applied once. The first application writes "resultCache": <id>
// into the record (the reply tree itself, which every consumer of one reply
// shares) and keeps the result under that id in a bounded cache; a later call
// on the same record gives the kept result without applying anything.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "net/NetEvent.h"

class CardHeroModel;
class ResourceData;

// One part of a parsed result. A part that is "an empty map" (its key was
// missing or held no map) has no lists.
struct ResourcePart {
    bool filled = false;
    std::vector<std::shared_ptr<ResourceData>> common;
    std::vector<std::shared_ptr<CardHeroModel>> card;
    std::optional<std::vector<int>> newAddCardList;  // gains only
    std::optional<std::vector<std::shared_ptr<ResourceData>>> carddebris;

    bool empty() const { return !filled; }
};

// A parsed record: all three parts, or nothing at all for a record that was
// not a map.
struct ResourceResult {
    bool filled = false;
    ResourcePart addResource, subResource, previewResource;

    // The part of a key; null for another key or an unfilled result.
    const ResourcePart* Part(std::string_view key) const;
};
using ResourceResultPtr = std::shared_ptr<const ResourceResult>;

class ResourceSystem {
public:
    // How many applied results stay reachable from their records.
    static constexpr size_t kResultCacheSize = 256;

    // Raised after each first application of a record.
    static NetEvent<>& OnResourceUpdateEvent();

    // Applies `record` once and gives its parsed result (never null). A value
    // that is not a map gives an empty result; a record applied before logs
    // "资源数据被重复解析,直接返回缓存" and gives the kept result (an empty one,
    // with an error, once it left the cache). A failure part-way leaves the
    // earlier parts applied, marks nothing and raises nothing. `isDeepCopy`
    // is refused: results are shared, never copied.
    //
    // `record` is a reply tree or a part of one: replies are mutable trees that
    // callbacks see through const references, and the marker is written into it.
    static ResourceResultPtr DeserializeResourceByNetRst(const eng::Json& record, bool isDeepCopy);

    static ResourcePart GetResourceByNetRst(const eng::Json& record);
    static ResourcePart SubResourceByNetRst(const eng::Json& record);
    static ResourcePart PreviewResourceByNetRst(const eng::Json& record);

    static ResourcePart GainResource(const eng::Json& add);
    static std::vector<std::shared_ptr<ResourceData>> GainCommonResource(const eng::Json& add);
    static std::vector<std::shared_ptr<CardHeroModel>> GainCardResource(const eng::Json& add);
    static std::vector<int> CheckAddNewCard(const eng::Json& add);
    static ResourcePart SubResource(const eng::Json& sub);
    static std::vector<std::shared_ptr<ResourceData>> SubCommonResource(const eng::Json& sub);
    static ResourcePart PreviewResource(const eng::Json& preview);
    static std::vector<std::shared_ptr<ResourceData>> PreviewCommonResource(const eng::Json& preview);
    static std::vector<std::shared_ptr<CardHeroModel>> PreviewCardResource(const eng::Json& preview);
};
