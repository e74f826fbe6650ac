#pragma once
// The game's analytics events, each one named event with its properties,
// sent through the analytics wrapper.
#include <string>

class TAListenFunc {
public:
    TAListenFunc() = delete;
    // "battle" {"battle_id": id}: the player has left a fought battle.
    static void UploadPassFighting(const std::string& id);
};
