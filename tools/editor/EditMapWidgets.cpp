#include "tools/EditMapWidgets.h"

#include "framework/HotGameObjectExt.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace EditMap {

const eng::Color Button::ENABLE{1, 1, 1, 1};
const eng::Color Button::DISABLE{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

void Button::RegisterMembers(eng::rt::ClassBuilder<Button>&) {}

void Button::OnCreate() {
    type = ButtonType::Button;
    UIButton::OnCreate();
    if (gameObject) {
        image = HotGameObjectExt::GetHotComponentInChildren<UIImage>(*gameObject, true);
        label = HotGameObjectExt::GetHotComponentInChildren<UILabel>(*gameObject, true);
    }
    controller().onValueChanged.AddListener(ENG_METHOD(this, Button::Tint));
    Tint(controller().selectedValue());
}

void Button::Tint(const std::string& state) {
    UIImage* picture = image.get();
    if (!picture) return;
    if (state == BTN_STATE_UP) picture->set_color(ENABLE);
    else if (state == BTN_STATE_DISABLE) picture->set_color(DISABLE);
}

void Frame::RegisterMembers(eng::rt::ClassBuilder<Frame>&) {}

void Frame::Find() {
    if (_found || !gameObject || !transform) return;
    _found = true;
    _closeBtn = HotGameObjectExt::GetHotComponentInChildren<UIButton>(*gameObject, true);
    auto named = [this](const char* name) -> Hot<Button> {
        eng::Transform* child = transform->find(name);
        return child ? HotGameObjectExt::GetHotComponent<Button>(child->owner()) : nullptr;
    };
    _confirmBtn = named("confirmBtn");
    _cancelBtn = named("cancelBtn");
    _applyBtn = named("applyBtn");
}

void Frame::OnCreate() {
    Find();
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto apply = [self] {
        if (auto frame = std::dynamic_pointer_cast<Frame>(self.lock())) frame->Apply();
    };
    if (Button* b = applyBtn()) b->onClick().add_listener(apply);
    if (Button* b = confirmBtn()) b->onClick().add_listener(apply);
    Apply();
}

void Frame::SetDirty() {
    if (Button* b = applyBtn()) b->set_enable(true);
}

void Frame::Apply() {
    if (Button* b = applyBtn()) b->set_enable(false);
}

}  // namespace EditMap
