#include "tools/dev/GMDialog.h"

#include "engine/log.h"

void GMDialog::RegisterMembers(eng::rt::ClassBuilder<GMDialog>&) {}

void GMDialog::OnInit() { eng::log::info("GMDialog: init"); }
void GMDialog::OnShown() { eng::log::info("GMDialog: shown"); }
void GMDialog::OnHide() { eng::log::info("GMDialog: hidden"); }
void GMDialog::OnDispose() { eng::log::info("GMDialog: disposed"); }
