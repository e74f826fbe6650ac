#include "player/Player.h"

#include "framework/ZRUtils.h"

namespace {
struct LocalPlayerTag;
std::unique_ptr<Player>& Local() { return zr_detail::ResettingStatic<std::unique_ptr<Player>, LocalPlayerTag>(); }
}  // namespace

Player& Player::LocalPlayer() {
    if (!Local()) InitLocalPlayer(PlayerModel());
    return *Local();
}

void Player::InitLocalPlayer(PlayerModel model) {
    auto& local = Local();
    if (local) local->model = std::move(model);
    else local = std::make_unique<Player>(std::move(model));
}
