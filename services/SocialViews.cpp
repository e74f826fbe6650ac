/*
 * Registers the friends view's Command as a static field for reflection.
 */
#include "services/SocialViews.h"

void FriendView::RegisterMembers(eng::rt::ClassBuilder<FriendView>& c) {
    c.static_field("Command", &FriendView::Command);
}
