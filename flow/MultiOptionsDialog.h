#pragma once
// The long-lived multi-option dialog. Showing it belongs to the UI framework,
// which installs its display here; the dialog calls the callback with the
// picked option's index (from 0) and then hides itself. It is one of the
// long-lived dialogs (ui/Dialogs.h).
#include <functional>
#include <string>
#include <vector>

#include "flow/OptionData.h"
#include "framework/ZRCallBack.h"
#include "ui/core/UIDialog.h"

class MultiOptionsDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MultiOptionsDialog, UIDialog, "MultiOptionsDialog")

public:

    // What ShowDialog passes on, in its argument order.
    struct Request {
        std::string head;  // the talker's portrait, an image under "TalkerHead/"
        std::string name;
        std::string desc;
        ZRCallBackInt callBack;
        bool activeBlank = false;
        std::vector<OptionData> options;  // in display order
    };
    using Display = std::function<MultiOptionsDialog*(Request request)>;

    // Installed once by the UI framework; kept across engine resets like the
    // engine's frame hooks. An empty display removes it.
    static void SetDisplay(Display display);

    // Shows the dialog through the installed display and gives it. Without a
    // display there is no dialog to show: NotImplementedError.
    static MultiOptionsDialog* ShowDialog(std::string head, std::string name, std::string desc, ZRCallBackInt callBack,
                                          bool _activeBlank, std::vector<OptionData> options);
};
