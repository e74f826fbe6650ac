#pragma once
// The guard of answers that come after a step handed out a callback (a dialog,
// a server reply, an effect's end): a callback holds the token of the run that
// asked and does nothing once the step is gone or has started a new run.
#include <memory>

class StepRun {
public:
    // A new run; answers of earlier runs are dropped from now on.
    void Renew() { run_ = std::make_shared<char>(); }
    std::weak_ptr<char> Token() const { return run_; }
    static bool Current(const std::weak_ptr<char>& token) { return !token.expired(); }

private:
    std::shared_ptr<char> run_ = std::make_shared<char>();
};
