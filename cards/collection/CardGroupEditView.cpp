#include "cards/collection/CardGroupEditView.h"

void CardGroupEditView::RegisterMembers(eng::rt::ClassBuilder<CardGroupEditView>& c) {
    c.static_field("Command", &CardGroupEditView::Command);
}
