#pragma once
// The 32 named layers of scene objects. The first slots carry the platform's
// usual names; the project names the rest.
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng::layers {

constexpr int kCount = 32;
// The slot named "UI" from the start.
constexpr int kUI = 5;
// The slot of a name, or -1.
int name_to_layer(std::string_view name);
// The name of a slot, "" when unnamed or out of range.
std::string layer_to_name(int layer);
void set_name(int layer, std::string name);
// The bits of the named layers; an unknown name adds none.
int layer_mask(std::initializer_list<std::string_view> layerNames);

}  // namespace eng::layers
