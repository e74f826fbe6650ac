#pragma once
// Drives the client's screens as a player would, for tests and scripted runs
// of the client host: a click on an object found by path goes through the
// input snapshot and the event system (so a mask in front of it takes the
// click instead), the top message box is answered by its OK or Cancel
// button, and the current view is read by its command. Nothing here runs a
// frame: a click injected now lands in the next two frames.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class UIDriver {
public:
    // The active object at `path` ("UIRoot/ScreenSpace/..." or a name) is
    // what a pointer at its centre would hit first. A segment may end in
    // "[k]": the k-th active child of that name, counting from 1 (rows made
    // from one template share their name).
    static bool CanClick(std::string_view path);
    // A press and a release at the centre of that object; false, with nothing
    // injected, when it cannot be clicked now.
    static bool Click(std::string_view path);

    // Types `text` into the input field at `path`, as the player's keyboard
    // would, once the field can be clicked; false, with nothing typed, when
    // it cannot (no field there, or something covers it).
    static bool Type(std::string_view path, std::string_view text);

    // A drag from FROM to TO can start: FROM can be clicked and TO is active.
    static bool CanDrag(std::string_view from, std::string_view to);

    // The message box is open; its text ("" when closed).
    static bool AlertOpen();
    static std::string AlertText();
    // Clicks the box's OK button (the single OK when only that one shows), or
    // its Cancel button; false when the box or the button is not shown.
    static bool PressOk();
    static bool PressCancel();
    // Taps the box's mask beside its frame, as a player closes a box without
    // buttons; false when the box is closed or no point of the mask is
    // uncovered.
    static bool PressMask();

    // The command of the view now shown; "" before the first.
    static std::string CurrentView();

    // The view now shown or stacked under it.
    static bool InViewStack(std::string_view cmd);

    // Tile `id` of the shown map lies on screen and nothing covers it: a
    // pointer at its centre would reach the map's gesture layer first.
    static bool CanTapTile(int id);
    // A press and a release on that tile, through the map camera; false, with
    // nothing injected, when it cannot be tapped now.
    static bool TapTile(int id);

    // The main city's building `id` ("15#1") shows its picture and a pointer
    // at some point of it, through the camera the city's canvas is seen
    // through, would reach the building first (nothing covers that point).
    static bool CanTapBuilding(const std::string& id);
    // A press and a release at that point; false, with nothing injected, when
    // it cannot be tapped now.
    static bool TapBuilding(const std::string& id);

    // Clicks, taps, drags and typing in order, each once it can be made (the
    // host's --click, --tap-tile, --tap-building, --drag and --type). A click the screen has moved past is skipped, so the
    // script goes on (a tap is never skipped): the
    // view its path names ("…/View-Login/…") was in the view stack and is no
    // longer, or a later click of the same view can be clicked while it
    // cannot (a remembered sign-in never shows the sign-in buttons).
    class Script {
    public:
        struct Progress {
            std::vector<std::string> skipped;  // in script order
            std::string clicked;               // "" for none
            int tapped = -1;                   // the tile tapped; -1 for none
            std::string tappedBuilding;        // the building tapped; "" for none
            std::string dragged, draggedTo;    // a drag released this step; "" for none
            std::string typed;                 // the field typed into; "" for none
            size_t typedCharacters = 0;        // how many characters went to it
        };
        void Add(std::string path);
        // A click made only once `ready` answers true as well (the game may
        // ignore a click that lands earlier, as the footer does while a map
        // flow runs).
        void Add(std::string path, std::function<bool()> ready);
        void AddTap(int tile);
        // A tap made only once `ready` answers true as well (the army ignores
        // a tap while a map flow runs).
        void AddTap(int tile, std::function<bool()> ready);
        // A tap on a main-city building, once it can be tapped (never skipped).
        void AddTapBuilding(std::string building);
        // A drag, once it can start (never skipped): a press at FROM's centre,
        // kDragLead px straight toward TO vertically (past the event system's
        // threshold, so a source that takes vertical drags only takes it),
        // then kDragSteps equal moves to TO's centre, one change a frame, and
        // the release. The next step waits for the release.
        void AddDrag(std::string from, std::string to);
        // Types `text` into the input field at `path` once it can be clicked
        // (UIDriver::Type); skipped as a click is.
        void AddType(std::string path, std::string text);
        static constexpr float kDragLead = 40;
        static constexpr int kDragSteps = 4;
        // Tries the next click.
        Progress Step();
        bool Done() const { return pending_.empty(); }
        size_t Left() const { return pending_.size(); }

        // The view command a path names ("" for none): the name after "View-"
        // of its first such object.
        static std::string ViewOf(std::string_view path);

    private:
        struct Pending {
            std::string path;  // "" for a tap
            int tile = -1;
            std::string view;
            bool seen = false;  // its view was in the stack since it came first in line
            std::function<bool()> ready;  // none: as soon as it can be clicked
            std::string building;  // a building tap (path "", tile -1)
            std::string dragTo;    // a drag from `path` to this path
            bool typing = false;   // types `text` into `path` instead of clicking it
            std::string text;
            int dragStage = 0;     // the changes a drag has injected
            float fromX = 0, fromY = 0, toX = 0, toY = 0;
        };
        static bool Left(Pending& c);
        // Injects the drag's next change; true once it is released.
        static bool StepDrag(Pending& c);

        std::deque<Pending> pending_;
        int cooldown_ = 0;
    };
};
