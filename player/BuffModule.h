#pragma once
// Player-wide attribute bonuses: the totals the server grants the whole
// account (museum items and animals, miracle buildings ...), replaced by
// every reply that carries "attributes", and the bonus definitions of
// t_player_prop.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardFaction.h"
#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "engine/json.h"
#include "framework/ModuleBase.h"
#include "framework/ReflectFactory.h"
#include "net/NetEvent.h"

// The four totals. A key that is absent reads as 0.
class AttributeData {
public:
    virtual ~AttributeData() = default;

    std::map<int, float> domain_attribute_percents;  // domain type -> extra production (0.1 = +10 %)
    std::map<int, float> card_attribute_values;      // card attribute -> flat addition
    std::map<int, float> card_attribute_percents;    // card attribute -> fraction added to the multiplier
    std::map<std::string, std::map<int, float>> card_dynasty_attribute_values;  // dynasty -> attribute -> addition

    // Replaces all four totals from an "attributes" object. Each of the four
    // members must be an object; otherwise an error is logged, the previous
    // totals stay, and the answer is false.
    virtual bool Read(const eng::Json& reader);
    // Adds `value` where the definition `id` of t_player_prop says (by its
    // type and first parameter); an id without a row, or a type that grants
    // nothing locally, adds nothing.
    void Add(const std::string& id, float value);
    // Not implemented in this client.
    [[noreturn]] void Add(const std::string& id);
};

class BuffModule : public ModuleBase {
    ZR_MODULE(BuffModule)

public:
    NetEvent<> onChanged;  // after each read of an "attributes" object
    AttributeData attributes;

    void OnLoad() override;
    void OnEnter() override;
    void OnExit() override;

    const std::shared_ptr<ConfigHashContainer<config_t_player_prop>>& cache_t_player_prop() const { return props; }

    // Reads the "attributes" object of one reply's data, then raises onChanged.
    void ProcessDefaultRespond(const eng::Json& obj);
    // Whether any dynasty grants a non-zero area bonus.
    bool CheckAreaBuff() const;
    // The area bonus of card attribute `type` on the shown adventure map, for
    // the local side only.
    float GetAreaBuffValue(int type, CardFaction faction) const;
    float GetDomainAddition(int type) const;
    float GetCardAttributeValue(int type) const;
    float GetCardAttributePercent(int type) const;
    // One entry per ";" separated id (empty items dropped), in order; none for
    // an id without a row.
    std::vector<std::shared_ptr<const config_t_player_prop>> GetListProp(const std::string& ids) const;

private:
    void OnRpcBack(const eng::Json& obj);
    std::shared_ptr<ConfigHashContainer<config_t_player_prop>> props;
};

// A text-typed copy of a t_player_prop row.
struct PlayerPropInfo {
    std::string id, desc, type;
    std::vector<std::string> param;  // "params" split on ";", empty items dropped
    static PlayerPropInfo Parse(const config_t_player_prop& config);
};

// A bonus with a cached test: `value` runs Check() once dirty, and on every
// read from then on.
class BuffBase : public IReflectData {
public:
    std::string id;
    virtual bool Check() = 0;
    bool value() {
        if (dirty) _value = Check();
        return _value;
    }
    void SetDirty() { dirty = true; }

private:
    bool dirty = false;
    bool _value = false;
};

// One granted bonus record.
struct BuffData {
    std::string pid, id, uid;
    int time = 0;
    std::vector<std::string> param;  // "source" split on ",", empty items dropped
    void Read(const eng::Json& reader);
};
