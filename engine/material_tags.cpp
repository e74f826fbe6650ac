/*
 * Stores override tags in a side table, one entry per material, matched by the material's address.
 * set updates or appends an entry and get only reads; both scan the table from the start.
 */
#include "engine/material_tags.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/asset.h"
#include "engine/runtime.h"

namespace eng::material_tags {
namespace {
struct MaterialTagEntry {
    Ref<Material> material;
    std::map<std::string, std::string> tags;
};
std::vector<MaterialTagEntry>& material_tag_table() { return reset_static<std::vector<MaterialTagEntry>>(); }
}  // namespace

void set(const Material& material, const std::string& tag, const std::string& value) {
    auto& table = material_tag_table();
    // Entries of freed materials go at each write.
    std::erase_if(table, [](const MaterialTagEntry& e) { return !e.material; });
    for (auto& e : table)
        if (e.material.get() == &material) {
            e.tags[tag] = value;
            return;
        }
    // Reached only when no entry matched, which keeps one entry per material; the cast is there
    // because Ref is built from a non-const pointer.
    table.push_back({Ref<Material>(const_cast<Material*>(&material)), {{tag, value}}});
}

std::string get(const Material& material, const std::string& tag) {
    for (const auto& e : material_tag_table())
        if (e.material.get() == &material) {
            auto it = e.tags.find(tag);
            return it == e.tags.end() ? std::string() : it->second;
        }
    return {};
}

}  // namespace eng::material_tags
