#pragma once
// The tutorial. So far the named trigger points screens report; the guidance
// subsystem decides which step they show.
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.h"

class GuidanceSystemManager {
public:
    static GuidanceSystemManager& Instance() {
        struct Tag;
        return eng::reset_static<GuidanceSystemManager, Tag>();
    }
    void ShowGuidance(const std::string& point, const std::function<void()>& onFinished = {}) {
        (void)onFinished;
        points.push_back(point);
    }
    // The points reported, in order.
    const std::vector<std::string>& Points() const { return points; }

private:
    std::vector<std::string> points;
};
