/*
 * Loads and writes the "missions" list of a mission file. Load reads through the resource system,
 * while Export writes the list under the persistent data folder.
 */
#include "services/MissionModule.h"

#include "data/ZRResources.h"
#include "engine/asset.h"
#include "engine/error.h"
#include "engine/paths.h"
#include "framework/ZRUtilFile.h"

void MissionConfig::Load(const std::string& path) {
    eng::Ref<eng::TextAsset> text = ZRResources::Load<eng::TextAsset>(path, true);
    // A file that cannot be loaded leaves the current list as it was.
    if (!text) return;
    eng::Json file = eng::json::parse(text->text());
    // The shape is checked before missions_ is assigned, so the throw also keeps the earlier list.
    if (!file.is_object() || !file.contains("missions") || !file["missions"].is_array())
        throw eng::FormatError("mission file without a \"missions\" list: " + path);
    missions_ = std::move(file["missions"]);
}

eng::Json MissionConfig::Write() const { return eng::Json{{"missions", missions_}}; }

bool MissionConfig::Export(const std::string& path) const {
    return ZRUtilFile::IOWriteUTF8(ProjectPath(path), eng::json::dump(Write()));
}

std::string MissionConfig::ProjectPath(const std::string& path) {
    return eng::paths::persistent_data() + "/ResourcesHot/" + path;
}
