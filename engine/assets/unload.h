#pragma once
// Unloading one asset from memory (beside `unload_unused_assets` of
// store.h, which asks for every unused one). The asset's payload goes; the
// object, its handles and its store entry stay, and it is loaded again when it
// is next used. Headless assets keep no payload beyond what callers read back,
// so an unload is counted, per asset and in all, for tests to read.
#include "engine/asset.h"

namespace eng {

void unload_asset(Asset& asset);
// Unloads of this asset since the last engine reset.
int unload_count(const Asset& asset);
// Unloads of any asset since the last engine reset.
int unload_asset_requests();

}  // namespace eng
