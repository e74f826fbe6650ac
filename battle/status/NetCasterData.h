#pragma once
// Who caused a skill or a status: the caster's bid (-1000 for the battle
// field's own skills) and texts its skill code keeps by key (0: a plain
// attack's hit text, hit index and hit count).
#include <map>
#include <optional>
#include <string>

namespace BattleLogic {

struct NetCasterData {
    NetCasterData() = default;
    explicit NetCasterData(int bid) : bid(bid) {}

    int bid = 0;

    // The same caster without its custom texts.
    NetCasterData Copy() const { return NetCasterData(bid); }
    void SetCustomData(int key, std::string value) {
        if (!_customDic) _customDic.emplace();
        (*_customDic)[key] = std::move(value);
    }
    // The text under key, or none.
    const std::string* GetCustomData(int key) const {
        if (!_customDic) return nullptr;
        auto it = _customDic->find(key);
        return it == _customDic->end() ? nullptr : &it->second;
    }

private:
    // Made on the first write.
    std::optional<std::map<int, std::string>> _customDic;
};

}  // namespace BattleLogic
