/*
 * Applies the resource changes a server reply carries and gives them back as typed lists.
 * DeserializeResourceByNetRst runs gains, then losses, then previews; each step hands common
 * resources to UtilResManager for the local player, and gains and previews also build card models.
 * Finished results sit in one shared cache, and the id written into the record leads a repeated
 * call back to them. The smaller functions do not look at that id, so calling a gain or loss
 * function twice on one record hands the change on twice.
 */
#include "player/ResourceSystem.h"

#include <deque>
#include <map>

#include <fmt/format.h>

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "player/ResourceType.h"

namespace {

const char* const kResultCache = "resultCache";

// `results` and `order` hold the same ids, so an insertion or removal has to touch both. Ids count
// up from 1 and are not reused within one cache, so a marker whose result was dropped cannot pick
// up a newer one.
struct ResultCache {
    int64_t nextId = 1;
    std::map<int64_t, ResourceResultPtr> results;
    std::deque<int64_t> order;  // oldest first

    int64_t Keep(ResourceResultPtr result) {
        const int64_t id = nextId++;
        results.emplace(id, std::move(result));
        order.push_back(id);
        // With the limit at 256, keeping id 257 makes `order` 257 long, so id 1 leaves both
        // containers.
        while (order.size() > ResourceSystem::kResultCacheSize) {
            results.erase(order.front());
            order.pop_front();
        }
        return id;
    }
};

ResultCache& Cache() {
    struct Tag;
    return eng::reset_static<ResultCache, Tag>();
}

// Null for a value that is no map or lacks the key; a key holding JSON null still gives a pointer.
// The pointer reaches into the caller's tree and owns nothing.
const eng::Json* Find(const eng::Json& map, const char* key) {
    return map.is_object() && map.contains(key) ? &map[key] : nullptr;
}

const eng::Json& List(const eng::Json& value) {
    if (!value.is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
    return value;
}

// The entry has to be an array itself: [7] passes for index 0 and throws for index 1.
const eng::Json& Element(const eng::Json& entry, size_t index) {
    if (index >= List(entry).size())
        throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
    return entry[index];
}

std::string LocalPlayerId() { return Player::LocalPlayer().PlayerID(); }

}  // namespace

// A part the record lacked still comes back non-null here, with its own `filled` false. The
// pointer reaches into this result, so the caller has to keep the result alive while using it.
const ResourcePart* ResourceResult::Part(std::string_view key) const {
    if (!filled) return nullptr;
    if (key == ResourceOperationKey::ADD) return &addResource;
    if (key == ResourceOperationKey::SUB) return &subResource;
    if (key == ResourceOperationKey::PREVIEW) return &previewResource;
    return nullptr;
}

NetEvent<>& ResourceSystem::OnResourceUpdateEvent() {
    struct Tag;
    return eng::reset_static<NetEvent<>, Tag>();
}

ResourceResultPtr ResourceSystem::DeserializeResourceByNetRst(const eng::Json& record, bool isDeepCopy) {
    if (isDeepCopy) throw eng::NotSupportedError("resource results are shared, never deep-copied");
    if (!record.is_object()) return std::make_shared<const ResourceResult>();
    if (const eng::Json* kept = Find(record, kResultCache)) {
        eng::log::warning("资源数据被重复解析,直接返回缓存");
        const auto& results = Cache().results;
        const auto found = kept->is_number_integer() ? results.find(kept->get<int64_t>()) : results.end();
        if (found != results.end()) return found->second;
        // Its result is gone: an empty one, and never a second application.
        eng::log::error(fmt::format("资源数据的解析结果已不在缓存中：{}", kept->dump()));
        return std::make_shared<const ResourceResult>();
    }
    auto result = std::make_shared<ResourceResult>();
    result->addResource = GetResourceByNetRst(record);
    result->subResource = SubResourceByNetRst(record);
    result->previewResource = PreviewResourceByNetRst(record);
    result->filled = true;
    // The one place the shared reply tree is written: the dispatcher owns it
    // as a mutable tree and hands it out through const references.
    const_cast<eng::Json&>(record)[kResultCache] = Cache().Keep(result);
    // Raised after the marker is written, so a listener that parses the same record again gets the
    // kept result and applies nothing twice.
    auto& event = OnResourceUpdateEvent();
    if (!event.empty()) event.Invoke();
    return result;
}

ResourcePart ResourceSystem::GetResourceByNetRst(const eng::Json& record) {
    const eng::Json* add = Find(record, ResourceOperationKey::ADD);
    return add ? GainResource(*add) : ResourcePart();
}

ResourcePart ResourceSystem::SubResourceByNetRst(const eng::Json& record) {
    const eng::Json* sub = Find(record, ResourceOperationKey::SUB);
    return sub ? SubResource(*sub) : ResourcePart();
}

ResourcePart ResourceSystem::PreviewResourceByNetRst(const eng::Json& record) {
    const eng::Json* preview = Find(record, ResourceOperationKey::PREVIEW);
    return preview ? PreviewResource(*preview) : ResourcePart();
}

ResourcePart ResourceSystem::GainResource(const eng::Json& add) {
    ResourcePart part;
    if (!add.is_object()) return part;
    part.common = GainCommonResource(add);
    part.card = GainCardResource(add);
    part.newAddCardList = CheckAddNewCard(add);
    part.filled = true;
    return part;
}

std::vector<std::shared_ptr<ResourceData>> ResourceSystem::GainCommonResource(const eng::Json& add) {
    const eng::Json* common = Find(add, "common");
    if (!common) return {};
    // A "common" that is no map still reaches AddCommResource, as null; a missing key skips the
    // call.
    return UtilResManager::AddCommResource(LocalPlayerId(), common->is_object() ? common : nullptr);
}

// Each entry is a row [card id, pcid]. From [[101, "a"], [102, ""]] two models come back but the
// module receives just the first, and CheckAddNewCard gives [101] for the same list. A row that
// throws leaves the cards of earlier rows added.
std::vector<std::shared_ptr<CardHeroModel>> ResourceSystem::GainCardResource(const eng::Json& add) {
    std::vector<std::shared_ptr<CardHeroModel>> cards;
    const eng::Json* list = Find(add, "card");
    if (!list) return cards;
    for (const auto& entry : List(*list)) {
        const int cardId = eng::cs::parse_int32(ZRJson::ToText(Element(entry, 0)));
        const std::string pcid = ZRJson::ToText(Element(entry, 1));
        auto card = std::make_shared<CardHeroModel>(cardId, pcid, true);
        if (!pcid.empty()) {
            auto module = Modules::CardModule();
            module->AddCard(card, true);
            if (card->CheckNeedUnlockPassiveSkill()) module->RequestRefreshCardCache(card, nullptr);
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<int> ResourceSystem::CheckAddNewCard(const eng::Json& add) {
    std::vector<int> ids;
    const eng::Json* list = Find(add, "card");
    if (!list) return ids;
    for (const auto& entry : List(*list))
        if (!ZRJson::ToText(Element(entry, 1)).empty())
            ids.push_back(eng::cs::parse_int32(ZRJson::ToText(Element(entry, 0))));
    return ids;
}

ResourcePart ResourceSystem::SubResource(const eng::Json& sub) {
    ResourcePart part;
    if (!sub.is_object()) return part;
    part.common = SubCommonResource(sub);
    part.filled = true;
    return part;
}

std::vector<std::shared_ptr<ResourceData>> ResourceSystem::SubCommonResource(const eng::Json& sub) {
    const eng::Json* common = Find(sub, "common");
    if (!common) return {};
    // Losses come as an array where gains come as a map; another type is passed on as null.
    return UtilResManager::SubCommResource(LocalPlayerId(), common->is_array() ? common : nullptr);
}

ResourcePart ResourceSystem::PreviewResource(const eng::Json& preview) {
    ResourcePart part;
    if (!preview.is_object()) return part;
    part.common = PreviewCommonResource(preview);
    part.card = PreviewCardResource(preview);
    part.filled = true;
    return part;
}

std::vector<std::shared_ptr<ResourceData>> ResourceSystem::PreviewCommonResource(const eng::Json& preview) {
    const eng::Json* common = Find(preview, "common");
    // Unlike gains, an empty or non-map value stops here and UtilResManager is not called.
    if (!common || !common->is_object() || common->empty()) return {};
    return UtilResManager::PreviewCommResource(LocalPlayerId(), common);
}

std::vector<std::shared_ptr<CardHeroModel>> ResourceSystem::PreviewCardResource(const eng::Json& preview) {
    std::vector<std::shared_ptr<CardHeroModel>> cards;
    const eng::Json* list = Find(preview, "card");
    if (!list) return cards;
    // Entries are bare ids here, not [card id, pcid] rows, and the card module is left alone.
    for (const auto& id : List(*list))
        cards.push_back(std::make_shared<CardHeroModel>(eng::cs::parse_int32(ZRJson::ToText(id)), "", false));
    return cards;
}
