#pragma once
// The per-frame input snapshot of a headless device. Nothing reads a real
// device: the host or a test injects events, which are queued and applied in
// the next frame's input phase. A finger or button changes at most once per
// frame, so a press and a release injected together show as "down" in one
// frame and "up" in the next. As on phones, the first touch also acts as mouse
// button 0 at its position.
#include <vector>

#include "engine/math.h"

namespace eng::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    Vec2 position;
    Vec2 delta;
    TouchPhase phase = TouchPhase::Began;
    int tap_count = 1;
};

enum class Key { Escape, Return, Space, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Tab, KeypadEnter };
constexpr int kKeyCount = static_cast<int>(Key::KeypadEnter) + 1;
constexpr int kMouseButtons = 3;

// ---- the snapshot of this frame
const std::vector<Touch>& touches();
int touch_count();
// The touch at `index` in the order the fingers went down; none past the end.
const Touch* touch(int index);
Vec2 mouse_position();
bool mouse_held(int button);
bool mouse_down(int button);
bool mouse_up(int button);
Vec2 scroll_delta();
bool key_held(Key key);
bool key_down(Key key);
bool key_up(Key key);

// ---- injection (applied in the next input phase)
void touch_begin(int finger_id, Vec2 position);
void touch_move(int finger_id, Vec2 position);
void touch_end(int finger_id);
void touch_cancel(int finger_id);
void mouse_move(Vec2 position);
void mouse_press(int button);
void mouse_release(int button);
void scroll(Vec2 delta);
void key_press(Key key);
void key_release(Key key);

// The back key (Escape on a keyboard, the system back button on a phone):
// a press is "down" during the whole next frame.
void press_back();
bool back_key_down();

}  // namespace eng::input
