#include "tilemap/TilemapModule.h"

#include "app/Modules.h"
#include "engine/error.h"

void TilemapModule::OnLoad() {
    languageMap = config_t_language_map::CreateContainer(
        "id", [](const config_t_language_map& row) { return config_t_language_map::KeyOf(row); });
}

std::string TilemapModule::LanguageText(const std::string& text) {
    if (text.empty()) return text;
    std::shared_ptr<TilemapModule> module;
    try {
        module = Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
        return text;
    }
    if (!module || !module->languageMap) return text;
    auto row = module->languageMap->Get(text);
    return row ? row->desc : text;
}
