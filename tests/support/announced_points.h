#pragma once
// The scene commands screens announce to the tutorial, as its top step hears
// them: an observed step (id and commands as a bare record) logs every
// command it is asked about, by a show or a check, and triggers on none.
// `AnnouncedPoints` puts one on the stack and takes it off again.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "services/guidance/GuidanceConfigData.h"
#include "services/guidance/GuidanceSystemManager.h"

namespace testing_support {

class ObservedStep : public GuidanceConfigData {
public:
    ObservedStep(int id, std::shared_ptr<std::vector<std::string>> log)
        : GuidanceConfigData(id), log_(std::move(log)) {}
    bool CanTrigger(const std::string& sceneCommon) const override {
        log_->push_back(sceneCommon);
        return false;
    }

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

class AnnouncedPoints {
public:
    AnnouncedPoints() { GuidanceSystemManager::Instance().GuidanceStepStack.push_back(step_); }
    ~AnnouncedPoints() {
        auto& stack = GuidanceSystemManager::Instance().GuidanceStepStack;
        stack.erase(std::remove(stack.begin(), stack.end(), step_), stack.end());
    }
    AnnouncedPoints(const AnnouncedPoints&) = delete;
    AnnouncedPoints& operator=(const AnnouncedPoints&) = delete;

    // A step that logs into the same list, for a test that builds the stack.
    std::shared_ptr<ObservedStep> Step(int id) const { return std::make_shared<ObservedStep>(id, log_); }
    const std::vector<std::string>& points() const { return *log_; }
    int count(const std::string& point) const {
        return static_cast<int>(std::count(log_->begin(), log_->end(), point));
    }
    int size() const { return static_cast<int>(log_->size()); }
    // "" before the first.
    std::string last() const { return log_->empty() ? std::string() : log_->back(); }
    void clear() { log_->clear(); }

private:
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<ObservedStep> step_ = std::make_shared<ObservedStep>(0, log_);
};

}  // namespace testing_support

#include "services/guidance/HotTempGuide.h"

namespace testing_support {

// A test's controller maker for one step type: each controller takes the
// blocker as the base does and logs the id of the step it shows.
class ShownSteps {
public:
    explicit ShownSteps(HighLightContentType type = HighLightContentType::SceneUiItem) {
        auto log = log_;
        HotTempGuide::Register(type, [log] { return std::make_shared<Ctrl>(log); });
    }
    const std::vector<int>& ids() const { return *log_; }
    int size() const { return static_cast<int>(log_->size()); }

private:
    struct Ctrl : GuidanceBaseCtrl {
        explicit Ctrl(std::shared_ptr<std::vector<int>> log) : log(std::move(log)) {}
        void ShowGuidance() override {
            GuidanceBaseCtrl::ShowGuidance();
            log->push_back(GuidanceData()->Id());
        }
        std::shared_ptr<std::vector<int>> log;
    };
    std::shared_ptr<std::vector<int>> log_ = std::make_shared<std::vector<int>>();
};

}  // namespace testing_support
