#pragma once
// The conditions' modules (flow_conditions_fixture.h) with the long-lived
// dialogs made and the choice dialog's templates in the store (rows that are
// buttons, so the grid reports their clicks).
#include <string>
#include <vector>

#include "flow/MultiOptionsDialog.h"
#include "tests/flow/flow_conditions_fixture.h"
#include "tests/support/choice_templates.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/AllBindings.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace flow_testing {

using testing_support::WriteChoiceTemplates;

class FlowChoiceTest : public FlowConditionsTest {
protected:
    void SetUp() override {
        FlowConditionsTest::SetUp();
        WriteChoiceTemplates(device_root / "Resources");
        Dialogs::Init();
        step();
        log->clear();
    }
    void TearDown() override {
        Dialogs::Clear();
        FlowConditionsTest::TearDown();
    }
    static std::shared_ptr<MultiOptionsDialog> Choice() { return Dialogs::MultiOptionsDialog(); }
    static std::string Shown() {
        auto d = Choice();
        return d && d->wrapper && d->wrapper->Text_desc ? d->wrapper->Text_desc->text : std::string("<none>");
    }
    static UIGrid* Rows() { return Choice()->wrapper->options.get(); }
    // Clicks row i of the shown options.
    static void ClickRow(int i) {
        auto button = std::dynamic_pointer_cast<UIButton>(Rows()->GetItem(i));
        ASSERT_TRUE(button) << "row " << i;
        button->onClick().invoke();
    }
    static std::vector<std::string> RowTitles() {
        std::vector<std::string> out;
        for (int i = 0; i < Rows()->Count(); ++i) {
            auto row = UIWrapper::UIWrapper_OptionItem::BindValue(*Rows()->GetItem(i)->gameObject);
            out.push_back(row->title->content());
        }
        return out;
    }
    // Through the text and on to the options.
    static void ToOptions() {
        Choice()->OnContinue();
        Choice()->OnContinue();
    }
};

}  // namespace flow_testing
