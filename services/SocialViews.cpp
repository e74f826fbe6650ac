#include "services/SocialViews.h"

void FriendView::RegisterMembers(eng::rt::ClassBuilder<FriendView>& c) {
    c.static_field("Command", &FriendView::Command);
}
void MailBoxView::RegisterMembers(eng::rt::ClassBuilder<MailBoxView>& c) {
    c.static_field("Command", &MailBoxView::Command);
}
