#pragma once
// The friends view ("Friend"), a least form the HUD footer forwards to; the
// social screens build it.
#include "ui/core/UIView.h"

class FriendView : public UIView {
    ZR_CLASS(FriendView, UIView, "FriendView")

public:
    static constexpr const char* Command = "Friend";
};
