#pragma once
// The stored list of split background images (a data asset of kind
// "ZRTMResourceDatabase", docs/ASSETS.md) and the paths of their pieces.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"

class BackgroundResource {
public:
    // The whole image's asset path: the entry's key (a map's `bgRawPath`).
    std::string rawImagePath;
    // The folder of its pieces.
    std::string splitImagePath;
    eng::Vec2 resolution{};
    eng::Vec2 grids{};
    eng::Vec2 gridSize{};
};

class ZRTMResourceDatabase : public eng::Asset {
public:
    static constexpr const char* kAssetType = "ZRTMResourceDatabase";
    // Registers the data asset kind (once).
    static void RegisterAssetKind();

    explicit ZRTMResourceDatabase(std::string name = {}) : eng::Asset(std::move(name)) {}

    // The loaded database, loaded again when there is none or it was destroyed.
    static ZRTMResourceDatabase* instance();
    // The database asset at ZRTMDefines::databasePath; none when it is missing.
    static eng::Ref<ZRTMResourceDatabase> LoadDatabase();

    std::vector<BackgroundResource> AllBackgrounds() const { return _backgrounds; }
    // The first entry of exactly that path, or null.
    const BackgroundResource* FindBackground(const std::string& rawImagePath) const;
    // False, with an error, when an entry of that path exists.
    bool AddBackground(const BackgroundResource& background);
    bool RemoveBackground(const std::string& rawImagePath);

    // "Assets/ResourcesHot/BuildOut/Maps/Backgrounds/" + the folder of the path
    // with every "Assets/" removed + "/" + its file name without extension.
    static std::string GetSplitImageFolder(const std::string& rawImagePath);
    // The entry's folder + "/<row>_<col>"; none for a path the database lacks.
    std::optional<std::string> GetSplitImageGridPath(const std::string& rawImagePath, int row, int col) const;

    // The asset's JSON text; FormatError when it is malformed.
    static std::shared_ptr<ZRTMResourceDatabase> Decode(const std::string& name, std::string_view data);

private:
    std::vector<BackgroundResource> _backgrounds;
};
