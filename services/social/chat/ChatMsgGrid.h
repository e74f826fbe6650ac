#pragma once
// The message grid of the chat pages: item 0 lowest, 10 above the bottom
// edge, each next one above it. A list taller than the grid's own height
// grows the grid upward; a shorter one hangs from the top edge.
#include "ui/lists/UIGrid.h"

class ChatMsgGrid : public UIGrid {
    ZR_CLASS(ChatMsgGrid, UIGrid, "ChatMsgGrid")

public:
    static constexpr float kBottom = 10;

    // The grid's own height when it was created.
    float oheight = 0;

protected:
    void OnCreate() override;
    void Layout() override;
};
