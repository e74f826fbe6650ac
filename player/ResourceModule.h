#pragma once
// The resource catalogue (one shared, read-only entry per resource, built from
// three configuration tables at each configuration load) and the amounts the
// player owns (the t_player_resource rows of replies, from enter-game to
// logout). Rows are refreshed before a reply's own callback runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"
#include "net/NetEvent.h"
#include "player/ResRecord.h"
#include "player/ResourceInfo.h"

class ResourceModule : public ModuleBase {
    ZR_MODULE(ResourceModule)

public:
    // Raised once per row read, after it is stored, with a copy of the row.
    NetEvent<const ResourceModel&> onChanged;

    // Rebuilds the catalogue from t_resourece_info, t_card_hero_mem_map and
    // t_card_debris, in that order, under one key space "{type}_{id}"; a key
    // already present fails the load.
    void OnLoad() override;
    // Starts with no rows and listens to every reply.
    void OnEnter() override;
    // Stops listening and drops the rows; the catalogue stays.
    void OnExit() override;

    // The catalogue entry of (type, id), or null. Cast by type: CardInfo for 1,
    // CardDebrisInfo for 6, RewardInfo otherwise.
    std::shared_ptr<const ResourceInfo> Get(int type, int id) const;
    std::shared_ptr<const ResourceInfo> Find(const std::function<bool(const ResourceInfo&)>& test) const;
    std::vector<std::shared_ptr<const ResourceInfo>> FindAll(const std::function<bool(const ResourceInfo&)>& test) const;
    // Copies of the stored rows.
    std::shared_ptr<ResourceModel> Find(const std::function<bool(const ResourceModel&)>& test) const;
    std::vector<std::shared_ptr<ResourceModel>> FindAll(const std::function<bool(const ResourceModel&)>& test) const;
    // The stored rows (not copies) of the (type, id, ...) entries that have one, in list order.
    std::vector<std::shared_ptr<ResourceModel>> FindAllByList(const std::vector<std::vector<int>>& list) const;

    // Costs as (type, id, count) entries: true when every entry has a row
    // holding at least its count (a resource without a row is not held, even
    // for a count of 0); an empty cost is true.
    bool CheckResourceEnough(const std::vector<std::vector<int>>& list) const;
    // The same for a text of "," joined triples ("5,2,100,5,3,50").
    bool CheckResourceEnough(const std::string& text) const;

    // The same for records, each tested on its own; none or an empty list is
    // true.
    bool CheckResEnough(const std::optional<std::vector<ResRecord>>& records) const;

    // Reads the "t_player_resource" rows of one reply's data. An element that
    // fails to read is logged and the failure goes to the caller; the elements
    // before it stay applied.
    void ProcessDefaultRespond(const eng::Json& obj);

    const std::vector<std::shared_ptr<ResourceModel>>& models() const { return _models; }

private:
    // The subscription: a failing read is logged here, so the reply's other
    // listeners and its own callback still run.
    void OnRpcBack(const eng::Json& obj);
    std::shared_ptr<ResourceModel> StoredRow(int type, int id) const;

    std::vector<std::shared_ptr<ResourceModel>> _models;
    std::vector<std::shared_ptr<const ResourceInfo>> resources;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<const ResourceInfo>> cache;
};
