#pragma once
// The messenger window against the local game server: made on first use and
// shown blurred as the domain overview shows it, its tab buttons' badges read
// back, and disposed at the end.
#include <memory>
#include <string>

#include "engine/text.h"
#include "engine/ui/widgets.h"
#include "modes/domain/parlo/ParloDialog.h"
#include "tests/modes/domain/parlo/parlo_fixture.h"
#include "tests/support/parlo_templates.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace parlo_testing {

class ParloDialogFixture : public ParloFixture {
protected:
    void SetUp() override {
        ParloFixture::SetUp();
        testing_support::parlo_templates::WriteParloTemplates(store);
    }
    void TearDown() override {
        Close();
        Settle();
        ParloFixture::TearDown();
    }
    void Open() {
        if (!dialog) dialog = UIDialog::CreateDialog<ParloDialog>();
        ASSERT_TRUE(dialog);
        const eng::rt::Args none;
        UIUtils::ShowBlur(dialog, &none);
        Settle();
    }
    void Close() {
        if (dialog) dialog->Dispose();
        dialog = nullptr;
        frame(0.02f);
    }
    // A tab button's badge: "" when hidden, else its title.
    std::string Badge(int index) const {
        UIBase* button = dialog->Wrapper()->buttons->GetItemByIndex(index);
        eng::Transform* reddot = button ? button->gameObject->transform().find("reddot") : nullptr;
        if (!reddot) return "(none)";
        if (!reddot->owner().active_self()) return "";
        return reddot->find("title")->owner().get<eng::Text>()->text;
    }

    std::shared_ptr<ParloDialog> dialog;
};

}  // namespace parlo_testing
