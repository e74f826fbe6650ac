#pragma once
// Map content and map progress. A game module; so far the map language texts
// that flow names and step texts resolve through. The map module fills in the rest.
#include <memory>
#include <string>

#include "app/ModuleBase.h"
#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"

class TilemapModule : public ModuleBase {
    ZR_MODULE(TilemapModule)

public:
    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override {}

    const std::shared_ptr<ConfigHashContainer<config_t_language_map>>& cache_t_language_map() const { return languageMap; }
    // The `desc` of the t_language_map row keyed by `text`, or `text` itself
    // when no module is loaded or no row has that key.
    static std::string LanguageText(const std::string& text);

private:
    std::shared_ptr<ConfigHashContainer<config_t_language_map>> languageMap;
};
ZR_MODULE_MEMBERS(TilemapModule)
