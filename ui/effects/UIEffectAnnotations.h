#pragma once
// The inspector annotations of the UI shader effects' parameters: a caption,
// and for a number the slider range. They are field data of the effects'
// classes in the class registry, read by the editor's inspector and by tests;
// nothing reads them at run time.
#include <string>

namespace UIEffect {

struct CustomProperty {
    std::string label;
};

struct CustomRange {
    float min = 0;
    float max = 0;
    std::string label;
};

// Enters the annotated parameters of the ten effect classes into their class
// descriptors, once.
void AnnotateUIEffects();

}  // namespace UIEffect
