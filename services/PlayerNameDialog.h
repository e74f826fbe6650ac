#pragma once
// The player's name dialog, as a least form until role naming builds it: it
// keeps the callback it was shown with and answers it when it closes (true
// once a name was taken, false when the player gave up).
#include <functional>
#include <utility>

#include "engine/runtime.h"
#include "framework/CallRecord.h"

class PlayerNameDialog {
public:
    static PlayerNameDialog& Instance() { return eng::reset_static<PlayerNameDialog>(); }
    void Show(std::function<void(bool)> onNamed) {
        zr_calls::Note("PlayerNameDialog.Show");
        onNamed_ = std::move(onNamed);
    }
    bool shown() const { return static_cast<bool>(onNamed_); }
    void Close(bool named) {
        auto done = std::move(onNamed_);
        onNamed_ = nullptr;
        if (done) done(named);
    }

private:
    std::function<void(bool)> onNamed_;
};
