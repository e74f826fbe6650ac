#include "engine/graphics.h"

#include <set>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"

namespace eng::graphics {

namespace {
struct State {
    std::vector<BlitRecord> blits;
    std::set<std::string> unsupported;
    int grabs = 0;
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
    if (destination) {
        r.width = destination->width();
        r.height = destination->height();
    }
    state().blits.push_back(std::move(r));
}

const std::vector<BlitRecord>& blits() { return state().blits; }

void set_shader_supported(const std::string& shader_name, bool supported) {
    if (supported) state().unsupported.erase(shader_name);
    else state().unsupported.insert(shader_name);
}

bool shader_supported(const std::string& shader_name) { return !state().unsupported.count(shader_name); }

}  // namespace eng::graphics
