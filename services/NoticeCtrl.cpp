/*
 * Hands out the one notice board and notes each request to show it.
 */
#include "services/NoticeCtrl.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

NoticeCtrl& NoticeCtrl::GetInstance() {
    struct Tag;
    return eng::reset_static<NoticeCtrl, Tag>();
}

void NoticeCtrl::Show() { zr_calls::Note("NoticeCtrl.Show"); }
