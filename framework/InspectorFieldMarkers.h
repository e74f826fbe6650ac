#pragma once
// Field markers of the development environment's inspector. The client only
// carries them; the range markers complain about a reversed range.
#include <limits>
#include <string>

struct DisableInEditorAttribute {};

struct DisplayNameAttribute {
    explicit DisplayNameAttribute(std::string displayName) : displayName(displayName), label(std::move(displayName)) {}
    std::string displayName;
    std::string label;  // the inspector label made from the name
};

struct NavMeshAreaFieldAttribute {};

// Logs "min can't greater than max" when min > max; keeps both values.
struct RangeFloatAttribute {
    explicit RangeFloatAttribute(float min = std::numeric_limits<float>::lowest(),
                                 float max = std::numeric_limits<float>::max());
    float min, max;
};

struct RangeIntAttribute {
    explicit RangeIntAttribute(int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
    int min, max;
};

struct RangeIntSliderAttribute : RangeIntAttribute {
    using RangeIntAttribute::RangeIntAttribute;
};
