/*
 * Appends sprite and texture requests to one log obtained through reset_static, copying the names
 * so the caller's views need not outlive the call.
 */
#include "engine/asset.h"
#include "engine/runtime.h"

namespace eng {

namespace {
AssetRequests& requests() { return reset_static<AssetRequests>(); }
}  // namespace

const AssetRequests& asset_requests() { return requests(); }

void record_sprite_request(std::string_view atlas, std::string_view sprite) {
    requests().sprites.push_back({std::string(atlas), std::string(sprite)});
}

void record_texture_request(std::string_view path) { requests().textures.emplace_back(path); }

}  // namespace eng
