#pragma once
// The local player as the framework needs it so far: one process-wide player
// over its record. The full record and the player's other properties come with
// the player subsystem.
#include <memory>
#include <string>

// The player's record; a new one is empty.
struct PlayerModel {
    std::string PlayerNickName;
};

class Player {
public:
    explicit Player(PlayerModel model) : model(std::move(model)) {}

    // The local player; made with an empty record on first use, never none.
    // An engine reset forgets it.
    static Player& LocalPlayer();
    // Replaces the local player's record, keeping the object; makes the player
    // when there is none yet.
    static void InitLocalPlayer(PlayerModel model);

    const std::string& PlayerNickname() const { return model.PlayerNickName; }

    PlayerModel model;
};
