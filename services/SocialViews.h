#pragma once
// The friends ("Friend") and mail box ("MailBox") views, least forms the HUD
// footer forwards to; the social screens build them.
#include "ui/core/UIView.h"

class FriendView : public UIView {
    ZR_CLASS(FriendView, UIView, "FriendView")

public:
    static constexpr const char* Command = "Friend";
};

class MailBoxView : public UIView {
    ZR_CLASS(MailBoxView, UIView, "MailBoxView")

public:
    static constexpr const char* Command = "MailBox";
};
