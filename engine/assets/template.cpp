/*
 * Turns JSON templates and scene files into prototype object trees, and keeps the table of
 * component readers that do the per-type work. Reading has two passes: `build` recursively creates
 * objects and fills components with plain values, queueing each component, then `read` links the
 * queue so references can point anywhere in the file. Both passes share the reader's id list and
 * pending list, which are appended to and not cleared, so each file needs its own
 * `TemplateReader`. Malformed input raises `FormatError`, and a tree that is half built by then is
 * destroyed before the error leaves `read`.
 */
#include "engine/assets/template.h"

#include <map>

#include "engine/assets/widgets.h"
#include "engine/line_renderer.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/internal.h"
#include "engine/log.h"
#include "engine/object_marks.h"
#include "engine/ui/template_readers.h"

namespace eng::assets {

// ---------------------------------------------------------------- TemplateAsset

TemplateAsset::TemplateAsset(std::string name) : Asset(std::move(name)) {
    // An inactive holder outside every scene: nothing below it ever wakes up.
    Ref<SceneObject> h = SceneObject::create("<prototype> " + this->name());
    // Objects built under the holder may have their own active flag set, but stay inactive in the
    // hierarchy because this ancestor is off.
    h->set_active(false);
    // From here the asset's `holder_` keeps the tree alive, not a scene.
    holder_ = SceneInternals::detach(*h);
}

TemplateAsset::~TemplateAsset() = default;

// The pointers are borrowed from the holder, so they are good only while the prototype tree lives.
// A missing or destroyed holder gives an empty list.
std::vector<SceneObject*> TemplateAsset::roots() const {
    std::vector<SceneObject*> out;
    if (!holder_ || holder_->destroyed()) return out;
    for (auto& c : holder_->children())
        if (!c->destroyed()) out.push_back(c.get());
    return out;
}

SceneObject* TemplateAsset::root() const {
    auto r = roots();
    return r.empty() ? nullptr : r.front();
}

// New objects go to the active scene, so the target is made active for the duration of the copying
// and the earlier one is put back afterwards. Each copy is given its prototype's name explicitly,
// whatever name `instantiate` chose.
void TemplateAsset::instantiate_into(Scene& scene) const {
    Scene& previous = Scenes::active();
    Scenes::set_active(scene);
    for (SceneObject* r : roots()) {
        Ref<SceneObject> copy = instantiate(*r);
        if (copy) copy->set_name(r->name());
    }
    Scenes::set_active(previous);
}

// Kills the components of each object before the object itself. A repeated call returns early once
// the holder is destroyed. `read` also uses this to clear a tree whose loading failed.
void TemplateAsset::destroy_tree() {
    if (!holder_ || holder_->destroyed()) return;
    holder_->walk([](const SceneObject& o) {
        for (auto& c : o.components()) kill_object(*c);
        kill_object(const_cast<SceneObject&>(o));
        return true;
    });
}

// ---------------------------------------------------------------- component readers

namespace {

Color read_color(const Json& v, TemplateReader& r) { return ui::read_color_value(v, r); }

void read_behaviour(Behaviour& b, const Json& desc) { b.set_enabled(TemplateReader::flag(desc, "enabled", true)); }

// Part of the fill pass, so it takes only plain values. An absent color leaves the component's own
// default. The choice names must stay in the order of the enum, because the chosen index is cast
// straight to it.
void read_graphic(Graphic& g, const Json& desc, TemplateReader& r) {
    read_behaviour(g, desc);
    if (desc.contains("color")) g.color = read_color(desc["color"], r);
    g.raycast_target = TemplateReader::flag(desc, "raycast_target", true);
    g.soft_mask_interaction = static_cast<SoftMaskInteraction>(
        ui::read_choice(desc, "soft_mask_interaction", {"None", "VisibleInside", "VisibleOutside"}, 0, r));
}

// Part of the link pass. A missing key leaves the material alone, while an explicit null resolves
// to an empty reference and clears it.
void link_graphic(Graphic& g, const Json& desc, TemplateReader& r) {
    if (desc.contains("material")) g.material = r.resolve_as<Material>(desc["material"]);
}

void link_renderer_materials(Renderer& c, const Json& desc, TemplateReader& r) {
    if (!desc.contains("materials")) return;
    if (!desc["materials"].is_array()) throw FormatError("\"materials\" must be a list of references");
    // Null or unfound entries still take a slot, so later materials keep their positions: [a,
    // null, b] appends three entries with the middle one empty.
    for (const Json& m : desc["materials"]) c.shared_materials.push_back(r.resolve_as<Material>(m));
}

// The map is allocated once and never freed, so it stays usable during program shutdown.
// `std::less<>` allows lookup by `string_view` without building a string. Map nodes do not move,
// which lets pending entries keep pointers to readers while others are added.
std::map<std::string, ComponentReader, std::less<>>& readers() {
    static auto* m = new std::map<std::string, ComponentReader, std::less<>>();
    return *m;
}

// `C` has to be named by the caller: a lambda converts to these function pointers only when the
// type is not being deduced from it. `is_instance` uses `dynamic_cast`, so it accepts derived
// types too; a "Renderer" reader also recognises a `SkinnedMeshRenderer`.
template <class C>
void add_reader(const char* type, void (*fill)(C&, const Json&, TemplateReader&),
                void (*link)(C&, const Json&, TemplateReader&)) {
    ComponentReader r;
    r.create = [fill](const Json& desc, TemplateReader& reader) -> std::shared_ptr<Component> {
        auto c = std::make_shared<C>();
        fill(*c, desc, reader);
        return c;
    };
    r.link = [link](Component& c, const Json& desc, TemplateReader& reader) { link(static_cast<C&>(c), desc, reader); };
    r.is_instance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    readers()[type] = std::move(r);
}

// The engine's own widgets; other layers add theirs.
std::map<std::string, ComponentReader, std::less<>>& all_readers() {
    // The static initializer runs the registration once, on first use of the table.
    static const bool filled = [] {
        add_reader<Image>(
            "Image",
            [](Image& c, const Json& s, TemplateReader& r) {
                read_graphic(c, s, r);
                c.type = static_cast<Image::Type>(ui::read_choice(s, "image_type", {"Simple", "Sliced", "Tiled", "Filled"}, 0, r));
                // The fallback index 4 selects "Radial360" when the file names no fill method.
                c.fill_method = static_cast<Image::FillMethod>(ui::read_choice(
                    s, "fill_method", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}, 4, r));
                c.set_fill_amount(ui::read_number(s, "fill_amount", 1, r));
                c.fill_origin = ui::read_int(s, "fill_origin", 0, r);
                c.fill_clockwise = TemplateReader::flag(s, "fill_clockwise", true);
                c.preserve_aspect = TemplateReader::flag(s, "preserve_aspect", false);
            },
            [](Image& c, const Json& s, TemplateReader& r) {
                link_graphic(c, s, r);
                if (s.contains("sprite")) c.sprite = r.resolve_as<Sprite>(s["sprite"]);
            });
        add_reader<RawImage>(
            "RawImage", [](RawImage& c, const Json& s, TemplateReader& r) { read_graphic(c, s, r); },
            [](RawImage& c, const Json& s, TemplateReader& r) {
                link_graphic(c, s, r);
                if (s.contains("texture")) c.texture = r.resolve_as<Texture2D>(s["texture"]);
            });
        add_reader<Text>(
            "Text",
            [](Text& c, const Json& s, TemplateReader& r) {
                read_graphic(c, s, r);
                c.text = TemplateReader::text(s, "text");
                ui::read_text_layout(c, s, r);
            },
            [](Text& c, const Json& s, TemplateReader& r) {
                link_graphic(c, s, r);
                if (s.contains("font")) c.font = r.resolve_as<Font>(s["font"]);
            });
        add_reader<SpriteRenderer>(
            "SpriteRenderer",
            [](SpriteRenderer& c, const Json& s, TemplateReader& r) {
                read_behaviour(c, s);
                if (s.contains("color")) c.color = read_color(s["color"], r);
                // Passing the current size as fallback keeps the component's default when the key
                // is absent.
                c.size = ui::read_vec2(s, "size", c.size, r);
            },
            [](SpriteRenderer& c, const Json& s, TemplateReader& r) {
                if (s.contains("sprite")) c.sprite = r.resolve_as<Sprite>(s["sprite"]);
            });
        add_reader<Renderer>(
            "Renderer", [](Renderer& c, const Json& s, TemplateReader&) { c.enabled = TemplateReader::flag(s, "enabled", true); },
            [](Renderer& c, const Json& s, TemplateReader& r) { link_renderer_materials(c, s, r); });
        add_reader<SkinnedMeshRenderer>(
            "SkinnedMeshRenderer",
            [](SkinnedMeshRenderer& c, const Json& s, TemplateReader&) { c.enabled = TemplateReader::flag(s, "enabled", true); },
            [](SkinnedMeshRenderer& c, const Json& s, TemplateReader& r) { link_renderer_materials(c, s, r); });
        // Nothing to link here, but the function must still be given: the wrapper in `add_reader`
        // calls its pointer without a null check.
        add_reader<LineRenderer>(
            "LineRenderer", [](LineRenderer& c, const Json& s, TemplateReader&) { c.enabled = TemplateReader::flag(s, "enabled", true); },
            [](LineRenderer&, const Json&, TemplateReader&) {});
        add_reader<BoxCollider2D>(
            "BoxCollider2D",
            [](BoxCollider2D& c, const Json& s, TemplateReader& r) {
                c.enabled = TemplateReader::flag(s, "enabled", true);
                c.size = ui::read_vec2(s, "size", c.size, r);
                c.offset = ui::read_vec2(s, "offset", c.offset, r);
                c.is_trigger = TemplateReader::flag(s, "is_trigger", false);
            },
            [](BoxCollider2D&, const Json&, TemplateReader&) {});
        add_reader<UiParticleRenderer>(
            "UIParticles", [](UiParticleRenderer& c, const Json& s, TemplateReader& r) { read_graphic(c, s, r); },
            [](UiParticleRenderer& c, const Json& s, TemplateReader& r) { link_graphic(c, s, r); });
        add_reader<Button>(
            "Button",
            [](Button& c, const Json& s, TemplateReader&) {
                read_behaviour(c, s);
                c.interactable = TemplateReader::flag(s, "interactable", true);
            },
            [](Button& c, const Json& s, TemplateReader& r) {
                // Calls are read while linking, when every object and component of the file
                // already exists, and are added after those the button already has.
                std::vector<PersistentCall> calls = ui::read_calls(s, "on_click", r);
                c.persistent_calls.insert(c.persistent_calls.end(), calls.begin(), calls.end());
            });
        // Writes to `readers()` directly. Going through `register_component` would call
        // `all_readers` again while its static is still being initialized, which C++ does not
        // allow. Running last, these readers replace engine ones of the same name.
        ui::add_template_readers([](std::string type, ComponentReader r) { readers()[std::move(type)] = std::move(r); });
        return true;
    }();
    (void)filled;
    return readers();
}

}  // namespace

// Going through `all_readers` puts the built-in readers in first, so a registration made early
// still overrides them instead of being overwritten later.
void register_component(std::string type, ComponentReader reader) { all_readers()[std::move(type)] = std::move(reader); }

bool has_component_reader(std::string_view type) { return all_readers().count(type) > 0; }

// ---------------------------------------------------------------- reading

void TemplateReader::fail(const std::string& why) const { throw FormatError(why); }

// The fallback covers only a missing key or a `desc` that is not an object. A key that is present
// with another type, null included, raises `FormatError`.
std::string TemplateReader::text(const Json& desc, const char* key, std::string fallback) {
    if (!desc.is_object() || !desc.contains(key)) return fallback;
    const Json& v = desc[key];
    if (!v.is_string()) throw FormatError(std::string("\"") + key + "\" must be a text");
    return v.get<std::string>();
}

bool TemplateReader::flag(const Json& desc, const char* key, bool fallback) {
    if (!desc.is_object() || !desc.contains(key)) return fallback;
    const Json& v = desc[key];
    if (!v.is_boolean()) throw FormatError(std::string("\"") + key + "\" must be true or false");
    return v.get<bool>();
}

// Ids are added as objects are built, so the fill pass sees only objects read so far, and the link
// pass sees them all.
SceneObject& TemplateReader::object_by_id(const std::string& id) const {
    for (auto& [k, o] : ids_)
        if (k == id) return *o;
    fail("unknown object id '" + id + "'");
}

// "ref" is checked before "asset", so a value holding both is taken as an object reference. The
// type hint goes only to the asset resolver; `resolve_as` checks the actual type of the result.
Ref<Object> TemplateReader::resolve(const Json& ref, const rt::TypeInfo* type) const {
    if (ref.is_null()) return {};
    if (!ref.is_object()) fail("malformed reference " + json::dump(ref));
    if (ref.contains("ref")) {
        if (!ref["ref"].is_string()) fail("malformed reference " + json::dump(ref));
        SceneObject& o = object_by_id(ref["ref"].get<std::string>());
        if (!ref.contains("component")) return Ref<Object>(&o);
        std::string ctype = text(ref, "component");
        int64_t index = 0;
        if (ref.contains("index")) {
            if (!ref["index"].is_number_integer() || ref["index"].get<int64_t>() < 0)
                fail("a component index is a whole number from 0");
            index = ref["index"].get<int64_t>();
        }
        // The transform is reached through the object rather than the reader table; any other
        // index falls through to the ordinary lookup.
        if (ctype == "Transform" && index == 0) return Ref<Object>(&o.transform());
        auto it = all_readers().find(ctype);
        if (it == all_readers().end()) fail("unknown component type '" + ctype + "'");
        // `index` drops only on a live component of the right type, thanks to the short-circuit
        // order. With Image, Button, Image and index 1, the first Image lowers it to 0, Button is
        // skipped, and the second Image is returned.
        for (auto& c : o.components())
            if (!c->destroyed() && it->second.is_instance(*c) && index-- == 0) return Ref<Object>(c.get());
        fail("object '" + ref["ref"].get<std::string>() + "' has no component " + ctype);
    }
    if (ref.contains("asset")) {
        std::string path = text(ref, "asset");
        bool sprite = ref.contains("sprite");
        // With "sprite" the path names an atlas, so that type is requested instead of the
        // caller's. Without a resolver the result is empty and ends in the warning below.
        Ref<Object> got = ctx_.resolve ? ctx_.resolve(path, sprite ? &rt::type_of<SpriteAtlas>() : type) : Ref<Object>();
        if (got && sprite) {
            std::string name = text(ref, "sprite");
            got = Ref<Object>(static_cast<SpriteAtlas*>(got.get())->get_sprite(name).get());
            if (!got) log::warning(ctx_.path + ": no sprite " + name + " in " + path);
            return got;
        }
        if (!got) log::warning(ctx_.path + ": asset not found: " + path);
        return got;
    }
    fail("malformed reference " + json::dump(ref));
}

namespace {
Vec3 read_vec3(const Json& v, TemplateReader& r) {
    if (!v.is_array() || v.size() != 3) r.fail("a vector is [x, y, z]");
    for (const Json& x : v)
        if (!x.is_number()) r.fail("a vector is [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
}  // namespace

// Creates one object under `parent`, then its components, then its children, depth first. Nothing
// is linked here; each component is only queued for `read`.
void TemplateReader::build(const Json& desc, SceneObject& parent) {
    if (!desc.is_object()) fail("a scene object is a JSON object");
    // A root is built at depth 0, so depths 0 to 255 pass and an object at depth 256 is refused.
    if (depth_ >= kMaxObjectNesting) fail("objects nest deeper than " + std::to_string(kMaxObjectNesting) + " levels");
    Ref<SceneObject> o = SceneObject::create(text(desc, "name", "GameObject"), &parent.transform());
    if (desc.contains("id")) {
        std::string id = text(desc, "id");
        // Duplicates are refused because `object_by_id` returns the first match and would hide the
        // second object.
        for (auto& [k, other] : ids_)
            if (k == id) fail("object id '" + id + "' appears twice");
        ids_.emplace_back(id, o.get());
    }
    o->set_active(flag(desc, "active", true));
    if (desc.contains("layer")) {
        if (!desc["layer"].is_number_integer() || desc["layer"].get<int64_t>() < 0 || desc["layer"].get<int64_t>() > 31)
            fail("a layer is a whole number from 0 to 31");
        o->set_layer(static_cast<int>(desc["layer"].get<int64_t>()));
    }
    o->set_tag(text(desc, "tag", "Untagged"));
    if (flag(desc, "static", false)) set_static(*o, true);
    if (desc.contains("transform")) {
        const Json& t = desc["transform"];
        if (!t.is_object()) fail("\"transform\" is an object");
        if (t.contains("position")) o->transform().set_local_position(read_vec3(t["position"], *this));
        if (t.contains("scale")) o->transform().set_local_scale(read_vec3(t["scale"], *this));
        if (t.contains("rotation")) {
            const Json& q = t["rotation"];
            if (!q.is_array() || q.size() != 4) fail("a rotation is [x, y, z, w]");
            for (const Json& x : q)
                if (!x.is_number()) fail("a rotation is [x, y, z, w]");
            o->transform().set_local_rotation({q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()});
        }
        // The setters above count as changes; clearing the flag makes loaded values look like the
        // starting state.
        o->transform().has_changed = false;
    }
    if (desc.contains("components")) {
        if (!desc["components"].is_array()) fail("\"components\" is a list");
        for (const Json& c : desc["components"]) {
            std::string type = text(c, "type");
            auto it = all_readers().find(type);
            if (it == all_readers().end()) fail("unknown component type '" + type + "'");
            // Values are filled in before the component is attached to its object.
            auto comp = it->second.create(c, *this);
            Component& added = o->attach(std::move(comp));
            // The object owns the component and the table owns the reader, so both are kept as
            // pointers; the JSON is copied into the entry.
            pending_.push_back({&added, &it->second, c});
        }
    }
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) fail("\"children\" is a list");
        ++depth_;
        for (const Json& child : desc["children"]) build(child, *o);
        --depth_;
    }
}

// Format is checked before the asset is made, so a wrong file leaves nothing to clean up.
std::shared_ptr<TemplateAsset> TemplateReader::read(std::string name, std::string_view json_text, bool scene) {
    Json doc = json::parse(json_text);
    const char* format = scene ? kSceneFormat : kTemplateFormat;
    if (!doc.is_object() || text(doc, "format") != format) fail(std::string("not a ") + format + " file");
    auto t = std::make_shared<TemplateAsset>(std::move(name));
    try {
        if (scene) {
            if (!doc.contains("roots") || !doc["roots"].is_array()) fail("a scene file lists its \"roots\"");
            for (const Json& r : doc["roots"]) build(r, *t->holder_);
        } else {
            if (!doc.contains("root")) fail("a template has one \"root\"");
            build(doc["root"], *t->holder_);
        }
        // Linking waits until all roots are built, so a reference may name an object that appears
        // later in the file.
        for (auto& p : pending_)
            if (p.reader->link) p.reader->link(*p.component, p.desc, *this);
    } catch (...) {
        // Queued pointers refer into this tree, so nothing may be linked after it is destroyed.
        t->destroy_tree();
        throw;
    }
    return t;
}

}  // namespace eng::assets
