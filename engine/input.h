#pragma once
// Keys a headless device can still send. Only the back key (Escape on a
// keyboard, the system back button on a phone) exists: a press injected by the
// host or a test is "down" during the whole next frame, from its input phase on.
namespace eng::input {

void press_back();
// True in the frame after a press.
bool back_key_down();

}  // namespace eng::input
