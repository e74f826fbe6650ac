#pragma once
// A material's override tags ("RenderType" = "Opaque", ...), the values its
// shader's tags give way to. Kept beside the material (few carry any).
#include <string>

namespace eng {

class Material;

namespace material_tags {
void set(const Material& material, const std::string& tag, const std::string& value);
// The tag's value, "" when the material does not override it.
std::string get(const Material& material, const std::string& tag);
}  // namespace material_tags

}  // namespace eng
