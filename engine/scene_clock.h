#pragma once
// The game clock read against the last single scene load: seconds of scaled
// time since then (additive loads do not restart it; 0 at start-up).
namespace eng {

float time_since_scene_load();

}  // namespace eng
