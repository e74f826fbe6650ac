#pragma once
// Text assets shipped as the split packs of the streaming assets, each in the
// pack its path belongs to, and the resources facade opened over them.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "framework/ZRUtilFile.h"

namespace testing_support {

// `assets`: project path below "Assets/ResourcesHot/" -> text.
inline void ShipSplitPacks(const std::vector<std::pair<std::string, std::string>>& assets) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> packs;
    for (const auto& [path, text] : assets) {
        const std::string full = "Assets/ResourcesHot/" + path;
        packs[ZRUtilPath::GetBundleNameByAssetPath(full)].emplace_back(full, text);
    }
    for (const auto& [pack, entries] : packs) {
        eng::assets::PackWriter writer(pack);
        for (const auto& [path, text] : entries) writer.add(path, std::string_view(text));
        writer.write(ZRUtilPath::BundleStreamDirIO() + "/" + pack);
    }
    // The split loader opens the atlas pack first: an empty one when no atlas is shipped.
    if (!packs.count("hot_spriteatlas.ab"))
        eng::assets::PackWriter("hot_spriteatlas.ab").write(ZRUtilPath::BundleStreamDirIO() + "/hot_spriteatlas.ab");
    ZRResources::Init(ZRBundleType::Split);
}

}  // namespace testing_support
