#pragma once
// The device's data locations. The host program (runner or test) chooses them;
// the client only reads them.
//   streaming assets: shipped with the application, read-only
//   persistent data:  writable, survives restarts (downloads, preferences)
//   temporary cache:  writable, may be cleared by the platform
#include <filesystem>
#include <string>

namespace eng::paths {

void set_roots(const std::filesystem::path& streaming_assets, const std::filesystem::path& persistent_data,
               const std::filesystem::path& temporary_cache);
// Texts without a trailing separator, as the platform reports them.
std::string streaming_assets();
std::string persistent_data();
std::string temporary_cache();

// The map editor's project folder (the one holding "Assets/"): set only by
// the editor's host or a test fixture, none ("") otherwise; an engine reset
// clears it.
void set_project(const std::filesystem::path& folder);
std::string project();

// The development editor's asset database: a refresh after the editor wrote
// files. Headless there is nothing to re-import; refreshes are counted.
void refresh_asset_database();
int asset_database_refreshes();

}  // namespace eng::paths
