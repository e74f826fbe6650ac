/*
 * Holds the non-template steps behind the binding templates: creating instances, reporting a
 * missing child and searching for an animator.
 */
#include "ui/bindings/UIWrapperBinding.h"

#include "engine/error.h"
#include "ui/core/UIUtils.h"

namespace UIWrapper::detail {

eng::Ref<eng::SceneObject> InstantiateUnder(eng::Transform* parent, const std::string& path) {
    return UIUtils::CreateGameObject(parent, path);
}
eng::Ref<eng::SceneObject> InstantiateTop(const std::string& path) { return com::ferno::client::ui::Setting::Create(path); }

// Ends the bind by throwing; a museum item without its name label reports
// UIWrapper.UIWrapper_MuseumItem.Text_Name: no child at "Content/Text_Name".
void MissingChild(std::string_view binding, std::string_view field, std::string_view path) {
    throw eng::NullReferenceError(std::string(binding) + "." + std::string(field) + ": no child at \"" +
                                  std::string(path) + "\"");
}

eng::Animator* FirstAnimatorAtOrBelow(eng::Transform& child) {
    return child.owner().get_in_children<eng::Animator>(false);
}

}  // namespace UIWrapper::detail
