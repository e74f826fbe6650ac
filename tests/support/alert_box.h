#pragma once
// The shared alert box as a test sees it: the one showing, its text, its OK.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui_events.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/AlertManager.h"

namespace alert_testing {

// The alert box while it shows, or null (none is made by asking).
inline AlertBox* ShownAlert() {
    eng::Canvas* canvas = AlertManager::DefaultCanvas();
    AlertBox* box = canvas ? canvas->owner().get_in_children<AlertBox>(true) : nullptr;
    return box && box->owner().active_self() ? box : nullptr;
}

inline std::string AlertText() {
    AlertBox* box = ShownAlert();
    return box && box->labelContent ? box->labelContent->text : "";
}

// Clicks a button of the box showing.
inline void Click(eng::Ref<eng::Button> AlertBox::*button) {
    AlertBox* box = ShownAlert();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->*button);
    eng::PointerEventData click;
    eng::ui::execute((box->*button)->owner(), eng::EventTriggerType::PointerClick, click);
}
inline void ClickOk() { Click(&AlertBox::BtnOk); }
inline void ClickCancel() { Click(&AlertBox::BtnCancel); }

}  // namespace alert_testing
