#pragma once
// The change-model, model-score, model-choice and model-score-up dialogs the
// settings view creates on entry. Least forms: each is created, shown, hidden
// and disposed and notes each call; the change-model dialog keeps the refresh
// action it is shown with.
#include <string>

#include "framework/ZRCallBack.h"
#include "ui/core/UIDialog.h"

class SettingNotingDialog : public UIDialog {
    ZR_CLASS(SettingNotingDialog, UIDialog, "SettingNotingDialog")

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;

private:
    void Note(const std::string& what) const;
};

class SettingChangeModelDialog : public SettingNotingDialog {
    ZR_CLASS(SettingChangeModelDialog, SettingNotingDialog, "SettingChangeModelDialog")

public:
    // Argument 0: the settings view's refresh.
    ZRCallBackVoid callbackRefresh;
};

class SettingModelScoreDialog : public SettingNotingDialog {
    ZR_CLASS(SettingModelScoreDialog, SettingNotingDialog, "SettingModelScoreDialog")
};

class SettingChoseModelDialog : public SettingNotingDialog {
    ZR_CLASS(SettingChoseModelDialog, SettingNotingDialog, "SettingChoseModelDialog")
};

class SettingModelScoreUpDialog : public SettingNotingDialog {
    ZR_CLASS(SettingModelScoreUpDialog, SettingNotingDialog, "SettingModelScoreUpDialog")
};
