// Shader property ids and the shaders found by name.
#include <map>
#include <memory>
#include <string>

#include "engine/asset.h"
#include "engine/runtime.h"

namespace eng {

namespace {
// Gives shader property names integer ids and hands out one shared Shader per name. Both maps live
// in reset_static storage and are filled on first request; builtin turns a resource path into a
// name and goes through find.
struct PropertyIds {
    std::map<std::string, int, std::less<>> ids;
};
struct NamedShaders {
    std::map<std::string, std::shared_ptr<Shader>> shaders;
};
}  // namespace

int shader_property_to_id(std::string_view name) {
    auto& table = reset_static<PropertyIds>().ids;
    auto it = table.find(name);
    if (it != table.end()) return it->second;
    // Nothing is erased from the table here, so size plus one is unused: the first name gets 1,
    // the second 2.
    int id = static_cast<int>(table.size()) + 1;
    table.emplace(std::string(name), id);
    return id;
}

Ref<Shader> Shader::find(const std::string& shader_name) {
    auto& shaders = reset_static<NamedShaders>().shaders;
    auto& s = shaders[shader_name];
    // A new name has just got a null entry from operator[]; a destroyed shader is replaced under
    // its name.
    if (!s || s->destroyed()) s = std::make_shared<Shader>(shader_name);
    return Ref<Shader>(s.get());
}

Ref<Shader> Shader::builtin(std::string_view resource_path) {
    // The built-in index: resource path to shader name.
    static constexpr std::pair<std::string_view, const char*> kBuiltinShaders[] = {
        {"Shaders/builtin_shaders/DefaultResourcesExtra/Alpha-Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    };
    for (const auto& [path, name] : kBuiltinShaders)
        if (path == resource_path) return find(name);
    return nullptr;
}

}  // namespace eng
