/*
 * Puts a step edit dialog on screen in a test and records what it reports back. SetUp writes the
 * templates, tables and twenty variables before any dialog exists; a test then calls Open with a
 * step it made, drives the widgets and steps frames. Each callback appends one entry to called and
 * one to written, so equal indices describe the same call. The remaining helpers read captions,
 * masks and list texts, or type into fields.
 */
#pragma once
// The step edit dialogs under the editor fixture: their templates from the
// binding skeletons, a configuration database with the tables the dialogs
// read, the map content module (language rows, variable names), and an
// opener that shows a dialog modally on a step as the flow page does,
// recording every callback with the step as it was then.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "framework/HotGameObjectExt.h"
#include "tests/support/config_db.h"
#include "tests/support/step_dialog_templates.h"
#include "tests/tools/editor_fixture.h"
#include "tilemap/TilemapModule.h"
#include "tools/editor/DialogueStepDialogs.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/core/UIUtils.h"

namespace testing_support {

class EditorStepsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        step_dialog_templates::WriteConditionTemplates(store);
        step_dialog_templates::WriteDialogueStepTemplates(store);
        OpenConfigDb(device_root / "config.db", Tables());
        module = LoadModule<TilemapModule>();
        eng::Json values = eng::Json::array();
        for (int i = 0; i < 20; ++i) values.push_back({{"name", "main1_" + std::to_string(i)}, {"value", 0}});
        module->values_config()->Read({{"values", values}});
        // Loading may log on its own; clearing last means a test sees only what it caused.
        log->clear();
    }
    void TearDown() override {
        // Printed before the base teardown, while the log is still there, and only for a failed
        // test.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        EditorTest::TearDown();
    }

    // Virtual, so a derived fixture can supply other tables. The d1 rows are stored with sort_id 2
    // before 1, so a reader that skips the sort gets "second" first.
    virtual std::vector<ConfigTable> Tables() {
        return {{"t_map_item_info", {"id", "sortId", "mark", "path"}, {}},
                {"t_language_map", {"id", "desc"}, {{"10", "十"}, {"1001", "千零一"}, {"2002", "两千零二"}}},
                {"t_dialogue_pool",
                 {"id", "sort_id", "talker_name", "talker_head", "map_item_id", "talk_content"},
                 {{"d1", "2", "老人", "0", "0", "second"},
                  {"d1", "1", "王", "npc", "#self", "first"},
                  {"d2", "1", "兵", "guard", "0", "only"}}}};
    }

    // A new dialog of the class `dialog` names, shown modally on `node`.
    template <class D>
    std::shared_ptr<D> Open(const std::shared_ptr<Node>& node, const std::string& dialog) {
        const eng::rt::TypeInfo* type = eng::rt::Registry::get().find(dialog);
        EXPECT_NE(type, nullptr) << dialog;
        // ASSERT cannot be used in a function that returns a value, so failures return null and
        // callers must check the result.
        if (!type) return nullptr;
        auto d = std::dynamic_pointer_cast<D>(UIDialog::CreateDialog(*type));
        EXPECT_TRUE(d) << dialog;
        if (!d) return nullptr;
        // Held weakly, so recording never keeps a step alive; an expired step is recorded as null
        // with a default Json.
        std::weak_ptr<Node> weak = node;
        ZRCallBackVoid done([this, weak] {
            auto n = weak.lock();
            called.push_back(n);
            written.push_back(n ? n->Write() : eng::Json());
        });
        const eng::rt::Args args{eng::rt::Any(node),
                                 eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(done), eng::rt::type_of<ZRCallBackVoid>())};
        UIUtils::ShowModal(d, &args);
        step(2);
        EXPECT_TRUE(d->shown());
        return d;
    }
    // Each step kind's `dialog` names a registered step dialog of the class expected.
    static void ExpectMadeByName(const std::vector<std::pair<std::string, std::string>>& kinds) {
        // A failed ASSERT leaves this helper only, skipping the remaining kinds; the trace tells
        // which name it was.
        for (const auto& [named, expected] : kinds) {
            SCOPED_TRACE(named);
            const eng::rt::TypeInfo* type = eng::rt::Registry::get().find(named);
            ASSERT_NE(type, nullptr);
            auto dialog = UIDialog::CreateDialog(*type);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->GetClass().full_name, expected);
            EXPECT_TRUE(std::dynamic_pointer_cast<NodeDialog>(dialog));
            dialog->Dispose();
        }
    }
    // Throws because a reference has no null to return; the exception ends the test as a failure.
    static EditMap::Frame& FrameOf(EditMap::Frame* frame) {
        if (!frame) throw std::runtime_error("no editor frame bound");
        return *frame;
    }
    static std::string Caption(EditMap::Frame& frame) {
        eng::Transform* t = frame.transform->find("title");
        return t && t->owner().get<eng::Text>() ? t->owner().get<eng::Text>()->text : "<none>";
    }
    // Clearing is an edit too: listeners see the empty text first, then one change per letter.
    static void Type(eng::InputField& field, const std::string& text) {
        field.set_text("");
        eng::InputFieldDriver::type_text(field, text);
    }
    // Relies on the mask being the first child of the dialog.
    static std::shared_ptr<UIMask> MaskOf(const UIDialog& d) {
        return HotGameObjectExt::GetHotComponent<UIMask>(d.transform->child(0).owner());
    }
    static std::vector<std::string> Options(const eng::Dropdown& list) {
        std::vector<std::string> out;
        for (const auto& o : list.options) out.push_back(o.text);
        return out;
    }

    std::shared_ptr<TilemapModule> module;
    std::vector<std::shared_ptr<Node>> called;
    // Snapshots taken during the callback, so later edits to the same step do not alter earlier
    // entries.
    std::vector<eng::Json> written;
};

}  // namespace testing_support
