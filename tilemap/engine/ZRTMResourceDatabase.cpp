/*
 * Decodes the JSON list of split background images and builds the asset paths of their pieces.
 * instance() keeps one loaded database and goes through LoadDatabase when it has none; that
 * registers the decoder, then asks ZRResources for the asset, whose text ends up in Decode.
 * Finding, adding and removing go by the exact raw image path and touch only the list in memory.
 * GetSplitImageFolder works from the path alone, while GetSplitImageGridPath uses the folder
 * stored in the entry.
 */
#include "tilemap/engine/ZRTMResourceDatabase.h"

#include <algorithm>

#include "data/ZRResources.h"
#include "engine/assets/data_asset.h"
#include "engine/error.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "tilemap/engine/ZRTMDefines.h"

namespace {

eng::Ref<ZRTMResourceDatabase>& Loaded() {
    struct Tag;
    return eng::reset_static<eng::Ref<ZRTMResourceDatabase>, Tag>();
}

namespace d = eng::assets::data;

// A missing key and a JSON null both give an empty text; any other value that is not a string
// throws.
std::string Text(const eng::Json& entry, const char* key) {
    const eng::Json* v = d::field(entry, key);
    if (!v || v->is_null()) return {};
    if (!v->is_string()) throw eng::FormatError(std::string("\"") + key + "\" must be a text");
    return v->get<std::string>();
}

// A missing key gives (0, 0) and a missing component 0, so {"x": 4} becomes (4, 0).
eng::Vec2 Vector(const eng::Json& entry, const char* key) {
    const eng::Json* v = d::field(entry, key);
    if (!v) return {};
    const eng::Json& o = d::object(*v, key);
    const eng::Json* x = d::field(o, "x");
    const eng::Json* y = d::field(o, "y");
    return {x ? static_cast<float>(d::number(*x, key)) : 0.f, y ? static_cast<float>(d::number(*y, key)) : 0.f};
}

}  // namespace

std::shared_ptr<ZRTMResourceDatabase> ZRTMResourceDatabase::Decode(const std::string& name, std::string_view data) {
    eng::Json j = eng::json::parse(data);
    auto db = std::make_shared<ZRTMResourceDatabase>(name);
    // Without the list the database is valid but empty. Entries of the same path are not refused
    // here, unlike in AddBackground.
    if (const eng::Json* list = d::field(j, "_backgrounds"))
        for (const eng::Json& e : d::array(*list, "_backgrounds")) {
            d::object(e, "_backgrounds");
            BackgroundResource& b = db->_backgrounds.emplace_back();
            b.rawImagePath = Text(e, "rawImagePath");
            b.splitImagePath = Text(e, "splitImagePath");
            b.resolution = Vector(e, "resolution");
            b.grids = Vector(e, "grids");
            b.gridSize = Vector(e, "gridSize");
        }
    return db;
}

void ZRTMResourceDatabase::RegisterAssetKind() {
    // The static's initialiser runs once, so repeated calls from LoadDatabase do not register the
    // kind again.
    static const bool done = [] {
        namespace a = eng::assets;
        a::register_data_asset(kAssetType, [](const std::string& name, std::string_view data, const a::DecodeContext&) {
            auto db = Decode(name, data);
            return a::LoadedAsset{db, eng::Ref<eng::Object>(*db)};
        });
        return true;
    }();
    (void)done;
}

ZRTMResourceDatabase* ZRTMResourceDatabase::instance() {
    auto& loaded = Loaded();
    // A failed load is not remembered: the caller gets null and the next call tries again.
    if (!loaded) loaded = LoadDatabase();
    return loaded.get();
}

eng::Ref<ZRTMResourceDatabase> ZRTMResourceDatabase::LoadDatabase() {
    RegisterAssetKind();
    return ZRResources::Load<ZRTMResourceDatabase>(std::string(ZRTMDefines::databasePath), true);
}

const BackgroundResource* ZRTMResourceDatabase::FindBackground(const std::string& rawImagePath) const {
    // The pointer leads into the vector, so use it before the next add or remove, either of which
    // may move or drop the entry.
    for (const BackgroundResource& b : _backgrounds)
        if (b.rawImagePath == rawImagePath) return &b;
    return nullptr;
}

bool ZRTMResourceDatabase::AddBackground(const BackgroundResource& background) {
    if (FindBackground(background.rawImagePath)) {
        eng::log::error("already contains background named:" + background.rawImagePath +
                            " raw image path:" + background.rawImagePath,
                        this);
        return false;
    }
    _backgrounds.push_back(background);
    return true;
}

bool ZRTMResourceDatabase::RemoveBackground(const std::string& rawImagePath) {
    auto it = std::find_if(_backgrounds.begin(), _backgrounds.end(),
                           [&](const BackgroundResource& b) { return b.rawImagePath == rawImagePath; });
    if (it == _backgrounds.end()) return false;
    // Just the first match goes; if the decoded list held the path twice, the second entry is
    // found from then on.
    _backgrounds.erase(it);
    return true;
}

std::string ZRTMResourceDatabase::GetSplitImageFolder(const std::string& rawImagePath) {
    const size_t slash = rawImagePath.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : rawImagePath.substr(0, slash);
    // For "Assets/ResourcesHot/UI/bg.png" the folder part becomes "ResourcesHot/UI", and the
    // result ends in "/ResourcesHot/UI/bg".
    for (size_t at = dir.find("Assets/"); at != std::string::npos; at = dir.find("Assets/", at)) dir.erase(at, 7);
    return "Assets/ResourcesHot/" + std::string(ZRTMDefines::splitBackgroundPath) + "/" + dir + "/" +
           eng::assets::stem_of(rawImagePath);
}

std::optional<std::string> ZRTMResourceDatabase::GetSplitImageGridPath(const std::string& rawImagePath, int row,
                                                                       int col) const {
    const BackgroundResource* b = FindBackground(rawImagePath);
    if (!b) return std::nullopt;
    // Row 2 and column 3 give "<folder>/2_3"; both numbers are used as given, without a look at
    // the entry's grids.
    return b->splitImagePath + "/" + std::to_string(row) + "_" + std::to_string(col);
}
