#pragma once
// The long-lived multi-option dialog: an NPC head and name, a text typed out
// one character per frame, then, after a click on the complete text, the
// options. A row click calls the callback with the row's index (from 0) and
// hides the dialog; with `_activeBlank` a click on the blank after the options
// appeared calls it with 0. It is one of the long-lived dialogs (ui/Dialogs.h).
//
// Colour tags ("<color=#RRGGBBAA>" ... "</color>") are taken whole: the text
// inside grows within the tag, and neither tag costs a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "flow/OptionData.h"
#include "framework/ZRCallBack.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
struct UIWrapper_MultiOptionsDialog;
}
class UIBase;

class MultiOptionsDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(MultiOptionsDialog, UIDialog, "MultiOptionsDialog")

public:
    static constexpr const char* kOptionItem = "BuildOut/ScenePrefabs/Common/OptionItem.prefab";
    static constexpr const char* kHeadItem = "BuildOut/ScenePrefabs/Mission/NPCDialogHeadItem.prefab";
    static constexpr int _beginColorLength = 17;
    static constexpr int _beginColorDelta = 16;
    static constexpr int _endColorLength = 8;
    static constexpr int _endColorDelta = 7;
    static constexpr const char* _endColor = "</color>";

    // What ShowDialog passes on, in its argument order.
    struct Request {
        std::string head;  // the talker's portrait, an image under "TalkerHead/"; "#self" is the player
        std::string name;  // "#self" is the player's nickname
        std::string desc;
        ZRCallBackInt callBack;
        bool activeBlank = false;
        std::vector<OptionData> options;  // in display order
    };
    using Display = std::function<MultiOptionsDialog*(Request request)>;

    // Replaces the long-lived dialog by another display (code that shows the
    // choice elsewhere); an empty display restores the dialog.
    static void SetDisplay(Display display);

    // Shows the long-lived dialog (or the installed display) with these
    // arguments and gives it. Before the long-lived dialogs exist there is no
    // dialog: NullReferenceError.
    static MultiOptionsDialog* ShowDialog(std::string head, std::string name, std::string desc, ZRCallBackInt callBack,
                                          bool _activeBlank, std::vector<OptionData> options);

    std::shared_ptr<UIWrapper::UIWrapper_MultiOptionsDialog> wrapper;
    bool _isFinished = false;
    bool _showOptions = false;
    std::string _content;

    // The shown arguments.
    std::string head;
    std::string name;
    std::string desc;
    ZRCallBackInt callBack;
    bool _activeBlank = false;
    std::vector<OptionData> _options;

    // The click on the dialog's mask: finish the text, show the options, or
    // (with the blank active) choose 0.
    void OnContinue();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    void ShowNPC(const std::string& npcName, const std::string& icon);
    eng::Routine Typing(std::string text);
    void Finish();
    void RenderRow(int index, UIBase* item);
    void Choose(int index);

    eng::RoutineHandle typing_;
};
