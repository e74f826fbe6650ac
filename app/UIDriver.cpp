#include "app/UIDriver.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "modes/maincity/MainCityTMBuildingCtrl.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/alerts/AlertBox.h"
#include "ui/core/UIRoot.h"

namespace {

bool Inside(const eng::SceneObject* hit, const eng::SceneObject& target) {
    for (const eng::SceneObject* o = hit; o; o = o->parent())
        if (o == &target) return true;
    return false;
}

// A path segment "name" or "name[k]": the k-th active child of that name,
// counting from 1 (0: no ordinal).
struct PathSegment {
    std::string_view name;
    int ordinal = 0;
};

PathSegment ParseSegment(std::string_view segment) {
    PathSegment out{segment, 0};
    if (segment.size() < 4 || segment.back() != ']') return out;
    const size_t open = segment.rfind('[');
    if (open == std::string_view::npos || open == 0) return out;
    int k = 0;
    for (size_t i = open + 1; i + 1 < segment.size(); ++i) {
        const char c = segment[i];
        if (c < '0' || c > '9' || k > 100000) return out;
        k = k * 10 + (c - '0');
    }
    if (open + 2 >= segment.size() || k < 1) return out;
    return {segment.substr(0, open), k};
}

// The child `seg` names: the first of that name, or the k-th active one.
eng::SceneObject* ChildOf(const eng::SceneObject& parent, const PathSegment& seg) {
    int seen = 0;
    for (const auto& child : parent.children()) {
        if (!child || child->name() != seg.name) continue;
        if (seg.ordinal == 0) return child.get();
        if (child->active_in_hierarchy() && ++seen == seg.ordinal) return child.get();
    }
    return nullptr;
}

// The k-th active object of that name in the loaded scenes, counting from 1.
eng::SceneObject* NthActiveNamed(std::string_view name, int k) {
    int seen = 0;
    eng::SceneObject* found = nullptr;
    for (eng::Scene* scene : eng::Scenes::loaded()) {
        for (const auto& root : scene->roots()) {
            if (!root || found) continue;
            root->walk([&](const eng::SceneObject& o) {
                if (!o.active_in_hierarchy()) return true;
                if (o.name() == name && ++seen == k) found = const_cast<eng::SceneObject*>(&o);
                return !found;
            });
        }
    }
    return found;
}

// An object by name or "a/b/c" path from a root, as the scenes find it, where
// a segment may carry an ordinal ("OptionItem[2]"): several children of one
// template share a name.
eng::SceneObject* Resolve(std::string_view path) {
    // A bare name means the first active object of that name (a dialog made
    // and hidden may hold a button of the same name), else the first of all.
    if (path.find('/') == std::string_view::npos && path.find('[') == std::string_view::npos) {
        eng::SceneObject* found = NthActiveNamed(path, 1);
        return found ? found : eng::Scenes::find(path);
    }
    if (path.find('[') == std::string_view::npos) return eng::Scenes::find(path);
    std::vector<PathSegment> segments;
    for (size_t at = 0; at <= path.size();) {
        const size_t end = std::min(path.find('/', at), path.size());
        segments.push_back(ParseSegment(path.substr(at, end - at)));
        at = end + 1;
    }
    if (segments.size() == 1) {
        // A bare name with an ordinal: the k-th active object of that name.
        return NthActiveNamed(segments[0].name, std::max(segments[0].ordinal, 1));
    }
    int rootsSeen = 0;
    for (eng::Scene* scene : eng::Scenes::loaded()) {
        for (const auto& root : scene->roots()) {
            if (!root || root->name() != segments[0].name) continue;
            if (segments[0].ordinal && (!root->active_in_hierarchy() || ++rootsSeen != segments[0].ordinal)) continue;
            eng::SceneObject* at = root.get();
            for (size_t i = 1; at && i < segments.size(); ++i) at = ChildOf(*at, segments[i]);
            if (at && at->active_in_hierarchy()) return at;
            if (segments[0].ordinal) return nullptr;
        }
    }
    return nullptr;
}

// A player's pointer never leaves the screen: what lies beyond its edges
// cannot be reached, whatever a hit test there would find.
bool OnScreen(eng::Vec2 point) {
    return point.x >= 0 && point.y >= 0 && point.x < eng::Screen::width() && point.y < eng::Screen::height();
}

bool Clickable(eng::SceneObject& obj, eng::Vec2& point) {
    if (!obj.active_in_hierarchy()) return false;
    point = eng::ui::screen_point_of(obj);
    return OnScreen(point) && Inside(eng::EventSystem::current().raycast_top(point), obj);
}

void ClickAt(eng::Vec2 point) {
    // Applied one change a frame: the press next frame, the release after it.
    eng::input::mouse_move(point);
    eng::input::mouse_press(0);
    eng::input::mouse_release(0);
}

bool ClickObject(eng::SceneObject& obj) {
    eng::Vec2 point;
    if (!Clickable(obj, point)) return false;
    ClickAt(point);
    return true;
}

// The screen point of the tile's centre when the map's gesture layer is what
// a pointer there would hit first (no cover, mask or dialog on top).
bool TileTappable(int id, eng::Vec2& point) {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    ZRTMGestureTrigger* gestures = ZRTileMapEngine::gestureTrigger();
    ZRTMTile* tile = map ? map->GetTile(id) : nullptr;
    if (!tile || !camera || !gestures || !gestures->owner().active_in_hierarchy()) return false;
    point = camera->TransformToScreenPosition({eng::Screen::width(), eng::Screen::height()}, tile->mapPosition());
    if (!OnScreen(point)) return false;
    return Inside(eng::EventSystem::current().raycast_top(point), gestures->owner());
}

// A point of the building's picture that a pointer reaches the building at
// first: the centre, else a grid over the picture (another building or a
// label may cover part of it).
bool BuildingTappable(const std::string& id, eng::Vec2& point) {
    MainCityTMSceneCtrl* scene = MainCityTMSceneCtrl::inst();
    std::shared_ptr<MainCityTMBuildingCtrl> building = scene ? scene->GetBuilding(id) : nullptr;
    if (!building || !building->gameObject || !building->gameObject->active_in_hierarchy() || !building->imgBg) return false;
    eng::SceneObject& picture = building->imgBg->owner();
    eng::LayoutRect* rect = eng::LayoutRect::of(picture);
    if (!picture.active_in_hierarchy() || !rect) return false;
    const auto corners = rect->world_corners();
    eng::Camera* camera = eng::ui::event_camera_of(picture);
    constexpr int kSteps = 4;
    for (int i = 0; i <= kSteps * kSteps; ++i) {
        // The centre first, then the grid row by row.
        const float u = i == 0 ? 0.5f : (static_cast<float>((i - 1) % kSteps) + 0.5f) / kSteps;
        const float v = i == 0 ? 0.5f : (static_cast<float>((i - 1) / kSteps) + 0.5f) / kSteps;
        const eng::Vec3 world = corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
        if (camera) {
            const eng::Vec3 s = camera->world_to_screen_point(world);
            point = {s.x, s.y};
        } else {
            point = {world.x + eng::Screen::width() / 2.0f, world.y + eng::Screen::height() / 2.0f};
        }
        if (!OnScreen(point)) continue;
        if (Inside(eng::EventSystem::current().raycast_top(point), *building->gameObject)) return true;
    }
    return false;
}

// Never makes the box: a box made on top of the screen would take a click
// that is on its way.
AlertBox* OpenBox() {
    AlertBox* box = AlertBox::Existing();
    return box && box->owner().active_in_hierarchy() ? box : nullptr;
}

bool PressButton(const eng::Ref<eng::Button>& button) {
    return button && ClickObject(button->owner());
}

}  // namespace

bool UIDriver::CanClick(std::string_view path) {
    eng::SceneObject* obj = Resolve(path);
    eng::Vec2 point;
    return obj && Clickable(*obj, point);
}

bool UIDriver::Click(std::string_view path) {
    eng::SceneObject* obj = Resolve(path);
    return obj && ClickObject(*obj);
}

bool UIDriver::Type(std::string_view path, std::string_view text) {
    eng::SceneObject* obj = Resolve(path);
    eng::InputField* field = obj ? obj->get<eng::InputField>() : nullptr;
    eng::Vec2 point;
    if (!field || !field->is_interactable() || !Clickable(*obj, point)) return false;
    eng::InputFieldDriver::type_text(*field, text);
    return true;
}

bool UIDriver::CanDrag(std::string_view from, std::string_view to) {
    eng::SceneObject* target = Resolve(to);
    return target && target->active_in_hierarchy() && CanClick(from);
}

bool UIDriver::AlertOpen() { return OpenBox() != nullptr; }

std::string UIDriver::AlertText() {
    AlertBox* box = OpenBox();
    return box && box->labelContent ? box->labelContent->text : std::string();
}

bool UIDriver::PressOk() {
    AlertBox* box = OpenBox();
    if (!box) return false;
    return PressButton(box->BtnOk) || PressButton(box->BtnOnlyOk);
}

bool UIDriver::PressCancel() {
    AlertBox* box = OpenBox();
    return box && PressButton(box->BtnCancel);
}

bool UIDriver::PressMask() {
    AlertBox* box = OpenBox();
    if (!box || !box->BGImage) return false;
    const eng::SceneObject& mask = box->BGImage->owner();
    if (!mask.active_in_hierarchy()) return false;
    // The screen's corners, a little inside: the frame sits in the middle.
    constexpr float kInset = 4;
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    for (eng::Vec2 point : {eng::Vec2{kInset, kInset}, eng::Vec2{w - kInset, kInset}, eng::Vec2{kInset, h - kInset},
                            eng::Vec2{w - kInset, h - kInset}}) {
        if (!Inside(eng::EventSystem::current().raycast_top(point), mask)) continue;
        ClickAt(point);
        return true;
    }
    return false;
}

std::string UIDriver::CurrentView() {
    std::shared_ptr<Model> model = UIRoot::model();
    return model ? model->cmd : std::string();
}

bool UIDriver::InViewStack(std::string_view cmd) {
    if (CurrentView() == cmd) return true;
    for (const auto& m : UIRoot::stack())
        if (m && m->cmd == cmd) return true;
    return false;
}

bool UIDriver::CanTapTile(int id) {
    eng::Vec2 point;
    return TileTappable(id, point);
}

bool UIDriver::TapTile(int id) {
    eng::Vec2 point;
    if (!TileTappable(id, point)) return false;
    ClickAt(point);
    return true;
}

bool UIDriver::CanTapBuilding(const std::string& id) {
    eng::Vec2 point;
    return BuildingTappable(id, point);
}

bool UIDriver::TapBuilding(const std::string& id) {
    eng::Vec2 point;
    if (!BuildingTappable(id, point)) return false;
    ClickAt(point);
    return true;
}

std::string UIDriver::Script::ViewOf(std::string_view path) {
    static constexpr std::string_view kPrefix = "View-";
    size_t at = 0;
    while (at <= path.size()) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string_view name = path.substr(at, end - at);
        if (name.starts_with(kPrefix) && name.size() > kPrefix.size()) return std::string(name.substr(kPrefix.size()));
        at = end + 1;
    }
    return "";
}

void UIDriver::Script::Add(std::string path) {
    std::string view = ViewOf(path);
    Pending p;
    p.path = std::move(path);
    p.view = std::move(view);
    pending_.push_back(std::move(p));
}

void UIDriver::Script::Add(std::string path, std::function<bool()> ready) {
    Add(std::move(path));
    pending_.back().ready = std::move(ready);
}

void UIDriver::Script::AddTap(int tile) {
    Pending p;
    p.tile = tile;
    pending_.push_back(std::move(p));
}

void UIDriver::Script::AddTap(int tile, std::function<bool()> ready) {
    AddTap(tile);
    pending_.back().ready = std::move(ready);
}

void UIDriver::Script::AddTapBuilding(std::string building) {
    Pending p;
    p.building = std::move(building);
    pending_.push_back(std::move(p));
}

void UIDriver::Script::AddDrag(std::string from, std::string to) {
    Pending p;
    p.path = std::move(from);
    p.dragTo = std::move(to);
    pending_.push_back(std::move(p));
}

void UIDriver::Script::AddType(std::string path, std::string text) {
    Add(std::move(path));
    pending_.back().typing = true;
    pending_.back().text = std::move(text);
}

bool UIDriver::Script::StepDrag(Pending& c) {
    if (c.dragStage == 0) {
        eng::SceneObject* from = Resolve(c.path);
        eng::SceneObject* to = Resolve(c.dragTo);
        eng::Vec2 start;
        if (!from || !to || !to->active_in_hierarchy() || !Clickable(*from, start)) return false;
        const eng::Vec2 end = eng::ui::screen_point_of(*to);
        if (!OnScreen(end)) return false;
        c.fromX = start.x;
        c.fromY = start.y;
        c.toX = end.x;
        c.toY = end.y;
        eng::input::mouse_move(start);
        eng::input::mouse_press(0);
        c.dragStage = 1;
        return false;
    }
    // A move alone changes no button, so one is injected per frame.
    const float lead = c.toY < c.fromY ? -kDragLead : kDragLead;
    if (c.dragStage == 1) {
        eng::input::mouse_move({c.fromX, c.fromY + lead});
    } else if (c.dragStage <= 1 + kDragSteps) {
        const float t = static_cast<float>(c.dragStage - 1) / kDragSteps;
        const float y0 = c.fromY + lead;
        eng::input::mouse_move({c.fromX + (c.toX - c.fromX) * t, y0 + (c.toY - y0) * t});
    } else {
        eng::input::mouse_release(0);
        return true;
    }
    ++c.dragStage;
    return false;
}

bool UIDriver::Script::Left(Pending& c) {
    if (c.view.empty()) return false;
    // The stack is only read between view changes.
    if (UIRoot::loading()) return false;
    const bool in = InViewStack(c.view);
    if (in) c.seen = true;
    return c.seen && !in;
}

UIDriver::Script::Progress UIDriver::Script::Step() {
    Progress p;
    // The injected press and release need two frames before the next click.
    if (cooldown_ > 0) {
        --cooldown_;
        return p;
    }
    while (!pending_.empty()) {
        Pending& front = pending_.front();
        if (!front.dragTo.empty()) {
            if (!StepDrag(front)) break;
            p.dragged = front.path;
            p.draggedTo = front.dragTo;
            pending_.pop_front();
            cooldown_ = 2;
            return p;
        }
        if (front.path.empty() && !front.building.empty()) {
            // As a tile's: until the city shows the building uncovered.
            if (!TapBuilding(front.building)) break;
            p.tappedBuilding = front.building;
            pending_.pop_front();
            cooldown_ = 2;
            return p;
        }
        if (front.path.empty()) {
            // A tap waits until the map shows the tile uncovered.
            if ((front.ready && !front.ready()) || !TapTile(front.tile)) break;
            p.tapped = front.tile;
            pending_.pop_front();
            cooldown_ = 2;
            return p;
        }
        if (front.typing && (!front.ready || front.ready()) && Type(front.path, front.text)) {
            p.typed = front.path;
            // Characters as the player sees them: UTF-8 lead bytes.
            p.typedCharacters = static_cast<size_t>(std::count_if(
                front.text.begin(), front.text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
            pending_.pop_front();
            cooldown_ = 2;
            return p;
        }
        if (!front.typing && (!front.ready || front.ready()) && Click(front.path)) {
            p.clicked = front.path;
            pending_.pop_front();
            cooldown_ = 2;
            return p;
        }
        if (Left(front)) {
            p.skipped.push_back(front.path);
            pending_.pop_front();
            continue;
        }
        auto later = pending_.end();
        if (!front.view.empty())
            later = std::find_if(pending_.begin() + 1, pending_.end(),
                                 [&](const Pending& c) {
                                     return !c.path.empty() && c.dragTo.empty() && c.view == front.view &&
                                            CanClick(c.path);
                                 });
        if (later == pending_.end()) break;
        for (auto it = pending_.begin(); it != later; ++it) p.skipped.push_back(it->path);
        pending_.erase(pending_.begin(), later);
    }
    return p;
}
