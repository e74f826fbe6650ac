#pragma once
// The account scene's views as a test sees them: the one shown, its tips
// line, the real-name view with what it was opened with.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKUIManager.h"

namespace account_views {

// The content's view while the manager shows that content, or null.
template <class View>
View* ShownView(eng::Ref<eng::SceneObject> ZRSDKUIManager::*content) {
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    eng::SceneObject* c = m ? (m->*content).get() : nullptr;
    return c && m->curContent() == c && c->active_self() ? c->get<View>() : nullptr;
}

inline ZRSDKRealnameView* RealnameView() { return ShownView<ZRSDKRealnameView>(&ZRSDKUIManager::ContentRealname); }

// The shown content's tips line.
inline std::string TipsText() {
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    eng::Transform* t = m && m->curContent() ? m->curContent()->transform().find("Tips") : nullptr;
    eng::Text* label = t ? t->owner().get<eng::Text>() : nullptr;
    return label ? label->text : "(no tips line)";
}

// A click on the child at `path` of the shown content, as the pointer's
// click reaches its handlers.
inline void ClickShown(const std::string& path) {
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    eng::Transform* t = m && m->curContent() ? m->curContent()->transform().find(path) : nullptr;
    ASSERT_NE(t, nullptr) << path;
    eng::PointerEventData click;
    eng::ui::execute(t->owner(), eng::EventTriggerType::PointerClick, click);
}

// The real-name view shows for the account, with the tips and the close
// button as given.
inline void ExpectRealnameView(const std::string& username, const std::string& tips, bool showClose) {
    ZRSDKRealnameView* v = RealnameView();
    ASSERT_NE(v, nullptr) << "the real-name view is not shown";
    EXPECT_EQ(v->username(), username);
    EXPECT_EQ(TipsText(), tips);
    ASSERT_TRUE(v->btnClose);
    EXPECT_EQ(v->btnClose->active_self(), showClose);
}

}  // namespace account_views
