/*
 * Records screen grabs, blits, clears and mesh draws in one shared State, and runs image effects
 * camera by camera. Blits and clears pile up in call order, while mesh draws are emptied by a
 * frame hook. render_cameras works from the list that add_image_effect fills and hands each effect
 * a source and a destination; the effect's own copying shows up in the blit list only if it calls
 * blit.
 */
#include "engine/graphics.h"

#include <algorithm>
#include <set>

#include "engine/runtime.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace eng::graphics {

namespace {
struct State {
    std::vector<BlitRecord> blits;
    std::vector<ClearRecord> clears;
    std::vector<MeshDrawRecord> mesh_draws;
    std::set<std::string> unsupported;
    int grabs = 0;
    struct Effect {
        int id;
        Ref<Camera> camera;
        Ref<Object> owner;
        ImageEffect fn;
    };
    std::vector<Effect> effects;
    int next_effect = 1;
};
State& state() { return reset_static<State>(); }
}  // namespace

std::shared_ptr<RenderTexture> grab_screen() {
    ++state().grabs;
    return std::make_shared<RenderTexture>(static_cast<int>(Screen::width()), static_cast<int>(Screen::height()));
}

int grab_count() { return state().grabs; }

void blit(const Texture* source, RenderTexture* destination, const Material* material, int pass) {
    BlitRecord r;
    r.source = Ref<Texture>(const_cast<Texture*>(source));
    r.destination = Ref<RenderTexture>(destination);
    r.material = material ? material->name() : std::string();
    r.pass = pass;
    // Without a destination, as when the last effect writes to the screen, width and height stay
    // 0.
    if (destination) {
        r.width = destination->width();
        r.height = destination->height();
    }
    state().blits.push_back(std::move(r));
}

const std::vector<BlitRecord>& blits() { return state().blits; }

void draw_mesh_once(const Mesh& mesh, int sub_mesh, const Mat4& matrix, const Material& material, int layer) {
    // The static makes the first draw register the clearing hook and later draws reuse it;
    // otherwise each draw would add another hook.
    static const int hook = Engine::instance().add_frame_hook(Phase::PostedWork, [] { state().mesh_draws.clear(); });
    (void)hook;
    state().mesh_draws.push_back({Ref<Mesh>(const_cast<Mesh*>(&mesh)), sub_mesh, matrix,
                                  Ref<Material>(const_cast<Material*>(&material)), material.get_color("_Color"), layer});
}

const std::vector<MeshDrawRecord>& mesh_draws() { return state().mesh_draws; }

void clear_frame(Color color, bool clear_depth) { state().clears.push_back({color, clear_depth}); }
const std::vector<ClearRecord>& clears() { return state().clears; }

void set_shader_supported(const std::string& shader_name, bool supported) {
    if (supported) state().unsupported.erase(shader_name);
    else state().unsupported.insert(shader_name);
}

bool shader_supported(const std::string& shader_name) { return !state().unsupported.count(shader_name); }

int add_image_effect(Camera& camera, const Object& owner, ImageEffect effect) {
    auto& s = state();
    s.effects.push_back({s.next_effect, Ref<Camera>(&camera), Ref<Object>(const_cast<Object*>(&owner)), std::move(effect)});
    return s.next_effect++;
}

void remove_image_effect(int id) {
    std::erase_if(state().effects, [id](const State::Effect& e) { return e.id == id; });
}

void render_cameras() {
    auto& s = state();
    std::erase_if(s.effects, [](const State::Effect& e) { return !e.camera || !e.owner; });
    if (s.effects.empty()) return;
    // Each camera is listed once, in the order of its first effect, so two effects on one camera
    // form one chain.
    std::vector<Ref<Camera>> cameras;
    for (auto& e : s.effects)
        if (std::find(cameras.begin(), cameras.end(), e.camera) == cameras.end()) cameras.push_back(e.camera);
    for (auto& ref : cameras) {
        Camera* cam = ref.get();
        if (!cam || !cam->is_active_and_enabled()) continue;
        // The effects are copied out, so one that adds or removes effects while it runs does not
        // disturb the loop over the chain.
        std::vector<ImageEffect> chain;
        for (auto& e : s.effects)
            if (e.camera == ref && e.owner) chain.push_back(e.fn);
        RenderTexture* target = cam->target_texture.get();
        int w = target ? target->width() : static_cast<int>(Screen::width());
        int h = target ? target->height() : static_cast<int>(Screen::height());
        auto source = RenderTexture::get_temporary(w, h);
        // With three effects, t0 goes to t1, t1 to t2, and t2 to the camera's target, or to null
        // for the screen. Each source is released as soon as its effect returns, so the chain
        // holds at most two temporaries at a time.
        for (size_t i = 0; i < chain.size(); ++i) {
            std::shared_ptr<RenderTexture> next = i + 1 < chain.size() ? RenderTexture::get_temporary(w, h) : nullptr;
            chain[i](source.get(), next ? next.get() : target);
            RenderTexture::release_temporary(source.get());
            source = next;
        }
    }
}

}  // namespace eng::graphics
