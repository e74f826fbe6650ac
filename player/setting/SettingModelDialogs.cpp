#include "player/setting/SettingModelDialogs.h"

#include "engine/log.h"
#include "ui/core/UIBase.h"

void SettingNotingDialog::RegisterMembers(eng::rt::ClassBuilder<SettingNotingDialog>&) {}
void SettingChangeModelDialog::RegisterMembers(eng::rt::ClassBuilder<SettingChangeModelDialog>&) {
    UIParamAttribute::Mark(0, &SettingChangeModelDialog::callbackRefresh, "callbackRefresh");
}
void SettingModelScoreDialog::RegisterMembers(eng::rt::ClassBuilder<SettingModelScoreDialog>&) {}
void SettingChoseModelDialog::RegisterMembers(eng::rt::ClassBuilder<SettingChoseModelDialog>&) {}
void SettingModelScoreUpDialog::RegisterMembers(eng::rt::ClassBuilder<SettingModelScoreUpDialog>&) {}

void SettingNotingDialog::Note(const std::string& what) const { eng::log::info(GetClass().full_name + ": " + what); }
void SettingNotingDialog::OnInit() { Note("init"); }
void SettingNotingDialog::OnShown() { Note("shown"); }
void SettingNotingDialog::OnHide() { Note("hidden"); }
void SettingNotingDialog::OnDispose() { Note("disposed"); }
