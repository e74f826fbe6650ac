#pragma once
// One player as a map shows him: the local army, another player on the same
// map, a team member, an arena opponent, the main city's avatar. Read from map
// replies, team data and presence pushes; written back in presence requests
// and inside the map state.
#include <cstdint>
#include <string>

#include "engine/json.h"
#include "player/Player.h"


struct AdvPlayerData {
    // A text field that can also be absent: a record made empty writes its
    // texts as JSON null until they are set.
    struct Text : std::string {
        bool isNull = false;
        Text() = default;
        Text(std::string s) : std::string(std::move(s)) {}
        Text(const char* s) : std::string(s) {}
        Text& operator=(std::string s) {
            std::string::operator=(std::move(s));
            isNull = false;
            return *this;
        }
        Text& operator=(const char* s) { return *this = std::string(s); }
        static Text Null() {
            Text t;
            t.isNull = true;
            return t;
        }
    };

    Text Pid = Text::Null();
    int32_t LocationTileId = 0;
    Text Nickname = Text::Null();
    Text RoleId = Text::Null();
    int32_t FrameId = 0;
    int32_t PlayerExp = 0;
    Text Uid = Text::Null();
    int32_t Level = 0;
    int32_t CurMapId = 0;
    bool IsTeamLeader = false;
    bool IsInTeam = false;
    bool IsInBattle = false;
    bool first = false;
    int32_t sexId = 0;
    Text petId = Text::Null();

    AdvPlayerData() = default;
    // The local player: id, names, role, frame, experience, level, sex and pet.
    explicit AdvPlayerData(const Player& player);
    // A reply value. Every key is read leniently with its default ("RoleId"
    // "3", "sex" 4) except "isTeamLeader", "isInTeam" and "isInBattle": each
    // must be present as "true" or "false" (any case), or the read throws. A
    // value that is no map reads as one without keys.
    explicit AdvPlayerData(const eng::Json& value);

    // The map-state form: the same keys and defaults, "isTeamLeader" lenient
    // (false), "isInTeam" and "isInBattle" not read.
    void Read(const eng::Json& map);
    // All fifteen keys in field order, as JSON text.
    std::string ToJson() const;
    // The thirteen keys of the map state (no "isInTeam", "isInBattle").
    eng::Json Write() const;

    // The face of the player's role: the "head" of its t_hero_unlock row.
    std::string FaceId() const;

private:
    void ReadLenient(const eng::Json& map);
    eng::Json Keys(bool withTeamAndBattle) const;
};

