#pragma once
// The runtime debug panel made from its template over a UI root, driven by
// clicks through the input stand-in.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/ZRDebugPanel.h"

namespace testing_support {

class DebugPanelTest : public DevToolsTest {
protected:
    void TearDown() override {
        eng::Time::set_time_scale(1);
        DevToolsTest::TearDown();
    }
    // Creates the panel and runs the frame of its set-up.
    std::shared_ptr<ZRDebugPanel> CreatePanel() {
        ZRDebugPanel::Create();
        step(1);
        // Without a panel the log tells why (a template that did not read).
        if (!Panel())
            for (auto& e : log->entries()) ADD_FAILURE() << e.text;
        return Panel();
    }
    static std::shared_ptr<ZRDebugPanel> Panel() {
        eng::SceneObject* live = ZRDebugPanel::Instance();
        return live ? HotGameObjectExt::GetHotComponent<ZRDebugPanel>(*live) : nullptr;
    }
    bool ClickButton(const eng::Ref<eng::Button>& button) { return button && Click(button->owner()); }
    // The rows under a tab's container, in order.
    template <class Row>
    static std::vector<Row*> RowsOf(const eng::Ref<eng::SceneObject>& container) {
        std::vector<Row*> rows;
        for (int i = 0; i < container->transform().child_count(); ++i)
            if (Row* r = container->transform().child(i).owner().get<Row>()) rows.push_back(r);
        return rows;
    }
    // The options tab's row whose child `label` shows `name`.
    static eng::SceneObject* OptionRow(ZRDebugPanel& panel, const char* label, const std::string& name) {
        for (int i = 0; i < panel.optionPanel->transform().child_count(); ++i) {
            eng::SceneObject& row = panel.optionPanel->transform().child(i).owner();
            eng::Transform* t = row.transform().find(label);
            if (t && t->owner().get<eng::Text>() && t->owner().get<eng::Text>()->text == name) return &row;
        }
        return nullptr;
    }
};

}  // namespace testing_support
