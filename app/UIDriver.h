#pragma once
// Drives the client's screens as a player would, for tests and scripted runs
// of the client host: a click on an object found by path goes through the
// input snapshot and the event system (so a mask in front of it takes the
// click instead), the top message box is answered by its OK or Cancel
// button, and the current view is read by its command. Nothing here runs a
// frame: a click injected now lands in the next two frames.
#include <deque>
#include <string>
#include <string_view>

class UIDriver {
public:
    // The active object at `path` ("UIRoot/ScreenSpace/..." or a name) is
    // what a pointer at its centre would hit first.
    static bool CanClick(std::string_view path);
    // A press and a release at the centre of that object; false, with nothing
    // injected, when it cannot be clicked now.
    static bool Click(std::string_view path);

    // The message box is open; its text ("" when closed).
    static bool AlertOpen();
    static std::string AlertText();
    // Clicks the box's OK button (the single OK when only that one shows), or
    // its Cancel button; false when the box or the button is not shown.
    static bool PressOk();
    static bool PressCancel();

    // The command of the view now shown; "" before the first.
    static std::string CurrentView();

    // Clicks in order, each once it can be clicked (the host's --click).
    class Script {
    public:
        void Add(std::string path) { pending_.push_back(std::move(path)); }
        // Tries the next click; the path it clicked, or "".
        std::string Step();
        bool Done() const { return pending_.empty(); }

    private:
        std::deque<std::string> pending_;
        int cooldown_ = 0;
    };
};
