/*
 * Turns injected input events into a snapshot that stays fixed until the next input phase. The
 * injection functions append to one queue in the shared State. A hook in the engine's input phase
 * ages the old snapshot, moves events from the queue into it, and then derives mouse button 0 from
 * the first touch. The query functions read that snapshot, so an injected event shows up after the
 * next input phase, not at once. Order in the queue is kept throughout: an event that has to wait
 * holds back everything queued behind it.
 */
#include "engine/input.h"

#include <algorithm>
#include <array>
#include <deque>

#include "engine/runtime.h"

namespace eng::input {
namespace {

// One queued change. The kind decides what the other fields mean: id is a finger, a mouse button
// or a key index, and v is a position, or a distance for Scroll.
struct Event {
    enum Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseMove, MousePress, MouseRelease, Scroll, KeyPress, KeyRelease, Back };
    Kind kind;
    int id = 0;
    Vec2 v;
};

// The snapshot plus the queue that feeds it. The held arrays last across frames, while down, up,
// scroll and back_down describe a single frame and are cleared before new events are applied.
struct State {
    std::deque<Event> queue;
    std::vector<Touch> touches;
    Vec2 mouse;
    std::array<bool, kMouseButtons> held{}, down{}, up{};
    Vec2 scroll;
    std::array<bool, kKeyCount> key_held{}, key_down{}, key_up{};
    bool back_down = false;

    Touch* find(int finger) {
        for (auto& t : touches)
            if (t.finger_id == finger) return &t;
        return nullptr;
    }

    // The order matters: simulate_mouse reads the touch phases that apply_events has just set, so
    // a Began touch gives mouse down in the same frame.
    void apply() {
        apply_events();
        simulate_mouse();
    }

    // As on phones, the first touch also acts as mouse button 0 and moves the
    // mouse position.
    void simulate_mouse() {
        if (touches.empty()) return;
        // When the first finger has gone and a second is still down, the second becomes the front
        // touch. The position then jumps to it, but no new press follows, because its phase is no
        // longer Began.
        const Touch& t = touches.front();
        mouse = t.position;
        if (t.phase == TouchPhase::Began && !held[0]) {
            held[0] = true;
            down[0] = true;
        } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && held[0]) {
            held[0] = false;
            up[0] = true;
        }
    }

    // Ages the previous frame's snapshot, then applies queued events until one
    // would change a finger, button or key a second time this frame.
    void apply_events() {
        // An ended touch stays in the list for the frame that reports its end and is removed here,
        // one frame later.
        touches.erase(std::remove_if(touches.begin(), touches.end(),
                                     [](const Touch& t) {
                                         return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                     }),
                      touches.end());
        for (auto& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.delta = {};
        }
        down.fill(false);
        up.fill(false);
        key_down.fill(false);
        key_up.fill(false);
        scroll = {};
        back_down = false;

        std::vector<int> changed_fingers;
        std::array<bool, kMouseButtons> changed_buttons{};
        std::array<bool, kKeyCount> changed_keys{};
        while (!queue.empty()) {
            const Event e = queue.front();
            switch (e.kind) {
                case Event::TouchBegin:
                case Event::TouchMove:
                case Event::TouchEnd:
                case Event::TouchCancel: {
                    // Moves may pile up on a finger that has already changed; a begin, end or
                    // cancel may not. Returning before pop_front leaves the event at the head of
                    // the queue for the next frame.
                    bool again = std::find(changed_fingers.begin(), changed_fingers.end(), e.id) != changed_fingers.end();
                    if (again && e.kind != Event::TouchMove) return;
                    Touch* t = find(e.id);
                    if (e.kind == Event::TouchBegin) {
                        if (t) return;  // still down: wait for its end
                        touches.push_back(Touch{e.id, e.v, {}, TouchPhase::Began, 1});
                    } else if (t) {
                        if (e.kind == Event::TouchMove) {
                            // Several moves add up. From x = 0, moves to 3 and then 5 give a delta
                            // of 3 + 2 = 5. A touch that began this frame stays Began, so its
                            // start is not hidden by the move.
                            t->delta = t->delta + (e.v - t->position);
                            t->position = e.v;
                            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                        } else {
                            t->phase = e.kind == Event::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
                        }
                    }
                    if (!again) changed_fingers.push_back(e.id);
                    break;
                }
                case Event::MouseMove: mouse = e.v; break;
                case Event::MousePress:
                case Event::MouseRelease: {
                    // An unknown button leaves the switch, not the function, so the event is
                    // popped and dropped without blocking the queue.
                    if (e.id < 0 || e.id >= kMouseButtons) break;
                    if (changed_buttons[e.id]) return;
                    bool press = e.kind == Event::MousePress;
                    // A press of a button already held is consumed without raising down or
                    // counting as a change. Press, release, press queued together take three
                    // frames.
                    if (held[e.id] != press) {
                        held[e.id] = press;
                        (press ? down : up)[e.id] = true;
                        changed_buttons[e.id] = true;
                    }
                    break;
                }
                case Event::Scroll: scroll = scroll + e.v; break;
                case Event::KeyPress:
                case Event::KeyRelease: {
                    if (changed_keys[e.id]) return;
                    bool press = e.kind == Event::KeyPress;
                    if (key_held[e.id] != press) {
                        key_held[e.id] = press;
                        (press ? key_down : key_up)[e.id] = true;
                        changed_keys[e.id] = true;
                    }
                    break;
                }
                case Event::Back: back_down = true; break;
            }
            queue.pop_front();
        }
    }
};

State& state() {
    // Made on first use, which is also when the frame hook is registered. The object is never
    // freed, and a reset assigns a fresh State at the same address, so the pointer held by both
    // hooks stays valid. A reset also drops queued events and held buttons.
    static State* s = [] {
        auto* p = new State();
        Engine::instance().add_frame_hook(Phase::Input, [p] { p->apply(); });
        Engine::instance().on_reset([p] { *p = State{}; });
        return p;
    }();
    return *s;
}

void push(Event::Kind kind, int id = 0, Vec2 v = {}) { state().queue.push_back(Event{kind, id, v}); }
bool button_ok(int b) { return b >= 0 && b < kMouseButtons; }
// The key arrays are indexed with this value unchecked, and kKeyCount is taken from KeypadEnter,
// so that must remain the last enumerator.
int key_index(Key k) { return static_cast<int>(k); }

}  // namespace

const std::vector<Touch>& touches() { return state().touches; }
int touch_count() { return static_cast<int>(state().touches.size()); }
// The pointer goes into the live list, which the next input phase may shrink or grow. Use it
// within the frame and do not store it.
const Touch* touch(int index) {
    auto& t = state().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? &t[index] : nullptr;
}
Vec2 mouse_position() { return state().mouse; }
bool mouse_held(int button) { return button_ok(button) && state().held[button]; }
bool mouse_down(int button) { return button_ok(button) && state().down[button]; }
bool mouse_up(int button) { return button_ok(button) && state().up[button]; }
Vec2 scroll_delta() { return state().scroll; }
bool key_held(Key key) { return state().key_held[key_index(key)]; }
bool key_down(Key key) { return state().key_down[key_index(key)]; }
bool key_up(Key key) { return state().key_up[key_index(key)]; }

void touch_begin(int finger_id, Vec2 position) { push(Event::TouchBegin, finger_id, position); }
void touch_move(int finger_id, Vec2 position) { push(Event::TouchMove, finger_id, position); }
void touch_end(int finger_id) { push(Event::TouchEnd, finger_id); }
void touch_cancel(int finger_id) { push(Event::TouchCancel, finger_id); }
void mouse_move(Vec2 position) { push(Event::MouseMove, 0, position); }
void mouse_press(int button) { push(Event::MousePress, button); }
void mouse_release(int button) { push(Event::MouseRelease, button); }
void scroll(Vec2 delta) { push(Event::Scroll, 0, delta); }
void key_press(Key key) { push(Event::KeyPress, key_index(key)); }
void key_release(Key key) { push(Event::KeyRelease, key_index(key)); }

void press_back() { push(Event::Back); }
bool back_key_down() { return state().back_down; }

}  // namespace eng::input
