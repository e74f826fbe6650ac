#pragma once
// The login notice board. So far only that it was asked to show: the board
// itself and its request come with the activities subsystem.
class NoticeCtrl {
public:
    // The one board; an engine reset forgets it.
    static NoticeCtrl& GetInstance();
    void Show();
};
