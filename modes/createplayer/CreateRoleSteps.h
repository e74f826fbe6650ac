#pragma once
// The steps both role-creation screens share: the create request with its
// reply handling, and entering the game once the role exists, which ends on
// the beginners' adventure map.
#include <functional>
#include <string>

#include "engine/json.h"
#include "net/RpcClient.h"

namespace CreateRoleSteps {

inline constexpr const char* kCreateCmd = "main.logic_player.on_create";
inline constexpr int32_t kCreateTimeoutMS = 60000;
// A reply state: the name is taken; the player stays and may try again.
inline constexpr const char* kUsed = "Used";
inline constexpr int kUsedLang = 431;
// An error that means an earlier request already made the role.
inline constexpr const char* kPlayerExisted = "ERROR_PLAYER_EXISTED";
inline constexpr const char* kEnterFailed = "Eenter GS ERROR!";
inline constexpr float kToastSeconds = 1.7f;
// The map a new role starts on.
inline constexpr int BeginerGuideMapId = 195;

// Sends the create request with `args` under a loading mask of its own, which
// every reply path closes. `created` runs once the role exists; "Used" toasts
// and calls neither; any other error goes to `failed`.
void Create(const eng::Json& args, std::function<void()> created, ZRCallBackString failed);

// Enters the game under a loading mask of its own. With a role it saves every
// owned card's fighting value, then forwards to the beginners' map; in store
// review (`unlockAllInReview`) every function is unlocked first.
void EnterAfterCreation(bool unlockAllInReview);

// The adventure view on the beginners' map, and the game counts as entered.
void GotoBeginnerGuidance();

// The shared toast of a failed step.
void Toast(const std::string& text);

}  // namespace CreateRoleSteps
