#pragma once
// UI templates (".prefab") and scene files (".unity") as JSON: a tree of scene
// objects with names, active flags, layers, tags, transforms and components
// with their values. The format is in docs/ASSETS.md.
//
// A loaded template is a prototype: its tree sits under a holder that is never
// active and belongs to no scene, so none of its behaviours wakes up. Only
// `eng::instantiate` of the root brings a copy to life.
//
// Components are made by type name through readers that each layer registers
// (the engine its widgets, the game its script host and labels).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.h"
#include "engine/assets/store.h"
#include "engine/json.h"
#include "engine/scene.h"

namespace eng::assets {

class TemplateAsset : public Asset {
public:
    explicit TemplateAsset(std::string name);
    ~TemplateAsset() override;
    // The first root (a template has exactly one), or null once destroyed.
    SceneObject* root() const;
    std::vector<SceneObject*> roots() const;
    // Copies every root into `scene` under its own name (scene files).
    void instantiate_into(Scene& scene) const;
    // Destroys the prototype tree with the asset.
    void destroy_tree();

private:
    friend class TemplateReader;
    std::shared_ptr<SceneObject> holder_;
};

class TemplateReader;

// How one component type is read: made and filled from its JSON values, then
// linked once every object and component of the file exists (references).
struct ComponentReader {
    std::function<std::shared_ptr<Component>(const Json& desc, TemplateReader& reader)> create;
    std::function<void(Component& component, const Json& desc, TemplateReader& reader)> link;
    std::function<bool(const Component& component)> is_instance;
};

// Adds or replaces the reader of a type name.
void register_component(std::string type, ComponentReader reader);
bool has_component_reader(std::string_view type);

template <class C>
void register_component(std::string type, std::function<void(C&, const Json&, TemplateReader&)> fill,
                        std::function<void(C&, const Json&, TemplateReader&)> link = {}) {
    ComponentReader r;
    r.create = [fill](const Json& desc, TemplateReader& reader) -> std::shared_ptr<Component> {
        auto c = std::make_shared<C>();
        if (fill) fill(*c, desc, reader);
        return c;
    };
    if (link)
        r.link = [link](Component& c, const Json& desc, TemplateReader& reader) {
            link(static_cast<C&>(c), desc, reader);
        };
    r.is_instance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    register_component(std::move(type), std::move(r));
}

// What component readers get: the file's context and reference resolution.
class TemplateReader {
public:
    TemplateReader(const DecodeContext& ctx) : ctx_(ctx) {}
    const std::string& source() const { return ctx_.path; }

    // A reference value: null; {"ref": id} an object of this file;
    // {"ref": id, "component": type, "index": k} its k-th component of that
    // type; {"asset": path} an asset of the same store, {"asset": path,
    // "sprite": name} a sprite of an atlas. Unknown ids and malformed values
    // raise FormatError; a missing asset is none, with a warning.
    Ref<Object> resolve(const Json& ref, const rt::TypeInfo* type = nullptr) const;
    template <class T>
    Ref<T> resolve_as(const Json& ref) const {
        Ref<Object> o = resolve(ref, &rt::type_of<T>());
        auto* p = dynamic_cast<T*>(o.get());
        if (o && !p) fail("reference is not a " + rt::type_of<T>().full_name);
        return Ref<T>(p);
    }
    [[noreturn]] void fail(const std::string& why) const;

    // Typed reads of optional values.
    static std::string text(const Json& desc, const char* key, std::string fallback = {});
    static bool flag(const Json& desc, const char* key, bool fallback);

    // Reads a whole file. `scene`: a scene file (several roots) instead of a
    // template (one root).
    std::shared_ptr<TemplateAsset> read(std::string name, std::string_view json_text, bool scene);

private:
    struct Pending {
        Component* component;
        const ComponentReader* reader;
        Json desc;
    };
    void build(const Json& desc, SceneObject& parent);
    SceneObject& object_by_id(const std::string& id) const;

    const DecodeContext& ctx_;
    size_t depth_ = 0;  // objects above the one being built
    std::vector<std::pair<std::string, SceneObject*>> ids_;
    std::vector<Pending> pending_;
};

// Deepest nesting of objects in one file; deeper is a format error (files are
// downloaded data, and each level is a frame of the reader's stack).
inline constexpr size_t kMaxObjectNesting = 256;

inline constexpr const char* kTemplateFormat = "zr.template/1";
inline constexpr const char* kSceneFormat = "zr.scene/1";

}  // namespace eng::assets
