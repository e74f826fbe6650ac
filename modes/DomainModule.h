#pragma once
// Domains and the messenger data. A game module; the territory screens fill it in.
// So far: the player's domains from the enter-game data, and the lookups the
// map flows ask (which domain a map unit belongs to, a domain type's state).
#include <memory>
#include <string>
#include <vector>

#include "app/ModuleBase.h"
#include "engine/json.h"
#include "framework/CallRecord.h"
#include "framework/ZRCollections.h"

enum class DomainState : int32_t { Ruins = 0, Idle = 1, Work = 2 };

// One domain of the player as the server sends it.
struct DomainData {
    int type = 0;
    int level = 0;
    int star = 0;
    std::string heroes;  // dispatched hero pcids joined by ";"; a slot may be empty
    std::string items;   // the uids of the map units of the domain, joined by ";"
    int interval = 0;

    void Read(const eng::Json& obj);
};

class DomainModule : public EmptyModule {
    ZR_MODULE(DomainModule)

public:
    // The owned domains in the order the server sent them.
    std::vector<std::shared_ptr<DomainData>> domains;
    // Map unit uid -> its domain.
    ZRCollections::OrderedMap<std::string, std::shared_ptr<DomainData>> items;

    // The reward data and the domain list at enter-game. The domain list is
    // read (a value that is no list counts as empty); the reward data is
    // recorded until the territory screens read it.
    void Init(const eng::Json& rewardObj, const eng::Json& domainObj);
    void OnExit() override;

    // The first owned domain of that type, or none.
    std::shared_ptr<DomainData> FindData(int type) const;
    // True and the owner when the unit `uid` belongs to one of the player's domains.
    bool Contains(const std::string& uid, std::shared_ptr<DomainData>& domain) const;
    // Ruins without a domain of that type, Work with a dispatched hero, else Idle.
    DomainState CheckDomain(int type) const;
};
ZR_MODULE_MEMBERS(DomainModule)
