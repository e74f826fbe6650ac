#include "ui/bindings/UIWrapperBinding.h"

#include "engine/error.h"

namespace UIWrapper::detail {

void MissingChild(std::string_view binding, std::string_view field, std::string_view path) {
    throw eng::NullReferenceError(std::string(binding) + "." + std::string(field) + ": no child at \"" +
                                  std::string(path) + "\"");
}

eng::Animator* FirstAnimatorAtOrBelow(eng::Transform& child) {
    return child.owner().get_in_children<eng::Animator>(false);
}

}  // namespace UIWrapper::detail
