/*
 * Registers the inventory view's command string with the runtime class data.
 */
#include "player/KnapsackView.h"

void KnapsackView::RegisterMembers(eng::rt::ClassBuilder<KnapsackView>& c) {
    c.static_field("Command", &KnapsackView::Command);
}
