/*
 * Declares a toast that is pushed upward as newer ones arrive, and three waiting overlays that can
 * be held open by several requests. Showing an overlay returns a string id, and the matching hide
 * call takes that id back, so the caller must keep it; the forced hides take none. Copy
 * constructors carry over only the template references, and remap then passes these through the
 * clone map, so runtime state starts fresh in a clone.
 */
#pragma once
// The toast and the three overlays of the alert layer.
#include <string>
#include <utility>
#include <vector>

#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"

// A short message that grows, stays readable, fades out and pushes older
// toasts up by 55 units.
class AlertBoxMini : public eng::Behaviour {
public:
    AlertBoxMini() = default;
    // The slide, its end and the stored origin are left out, so a clone does not share the running
    // tween of the toast it was copied from.
    AlertBoxMini(const AlertBoxMini& other) : eng::Behaviour(other), Bg(other.Bg), labelText(other.labelText) {}
    ENG_CLONEABLE(AlertBoxMini)
    void remap(const CloneMap& m) override {
        // A reference added to this class needs a line here and one in the copy constructor; with
        // only the latter the clone would keep pointing at the original's part.
        Bg = m.remap(Bg);
        labelText = m.remap(labelText);
    }

    static constexpr float kPushUp = 55;

    eng::Ref<eng::Image> Bg;
    eng::Ref<eng::Text> labelText;

    // A new toast, not shown yet; none without a canvas.
    static AlertBoxMini* GetInstanceInactive();
    // The toasts alive, oldest first.
    static std::vector<AlertBoxMini*> Instances();
    void Show(const std::string& msg);
    void Show(const std::string& msg, eng::Color bgColor, eng::Color lbColor);

protected:
    // Disabling and destroying both end in Forget, so it can run twice for one toast and must
    // tolerate that.
    void on_disable() override { Forget(); }
    void on_destroy() override { Forget(); }

private:
    void MoveUp();
    void Forget();
    eng::Vec3 _originContentPos;
    // The running slide and where it ends, so every push adds its full 55 units.
    eng::tween::TweenPtr _move;
    // For example, a toast at y 0 pushed twice must end at 110; adding the second 55 to a
    // half-finished position of 20 would end at 75.
    eng::Vec3 _moveEnd;
};

class AlertLoading : public eng::Behaviour {
public:
    // The flags name the callbacks overridden below; keep the two in step.
    AlertLoading() : eng::Behaviour(kUpdate | kFixedUpdate) {}
    AlertLoading(const AlertLoading& other) : eng::Behaviour(other), waitIcon(other.waitIcon) {}
    ENG_CLONEABLE(AlertLoading)
    void remap(const CloneMap& m) override { waitIcon = m.remap(waitIcon); }

    eng::Ref<eng::SceneObject> waitIcon;

    // The mask, made on first use; none without a canvas.
    static AlertLoading* Instance();
    std::string Show();
    void Hide(const std::string& uuid);
    void HideForce();
    // This is the live list, so copy it before a loop that hides ids, as changing a vector
    // invalidates its iterators.
    const std::vector<std::string>& OpenIds() const { return _dicWaitUUID; }

protected:
    void update() override;
    void fixed_update() override;

private:
    eng::Ref<eng::SceneObject> content;
    std::vector<std::string> _dicWaitUUID;
    friend class AlertManager;
};

struct AlertWaitData {
    // Inside the parentheses uuid means the parameter, which hides the member of the same name.
    AlertWaitData(std::string uuid, std::string lastText) : uuid(std::move(uuid)), showText(std::move(lastText)) {}
    std::string uuid;
    std::string showText;
};

class AlertWaitBox : public eng::Behaviour {
public:
    AlertWaitBox() : eng::Behaviour(kFixedUpdate) {}
    // The rotation speed restarts at -8 and the request list starts empty, whatever the source
    // holds.
    AlertWaitBox(const AlertWaitBox& other)
        : eng::Behaviour(other),
          tipsWaitText(other.tipsWaitText),
          showWithTextFrame(other.showWithTextFrame),
          rotateTipsIcon(other.rotateTipsIcon),
          bg(other.bg) {}
    ENG_CLONEABLE(AlertWaitBox)
    void remap(const CloneMap& m) override {
        tipsWaitText = m.remap(tipsWaitText);
        showWithTextFrame = m.remap(showWithTextFrame);
        rotateTipsIcon = m.remap(rotateTipsIcon);
        bg = m.remap(bg);
    }

    eng::Ref<eng::Text> tipsWaitText;
    eng::Ref<eng::SceneObject> showWithTextFrame;
    eng::Ref<eng::SceneObject> rotateTipsIcon;
    eng::Ref<eng::RawImage> bg;

    static AlertWaitBox* GetInstance();
    std::string ShowWaitBoxWithText(const std::string& text);
    void HideWaitBox(const std::string& uuid);
    void HideLoadingForce();
    const std::vector<AlertWaitData>& OpenRequests() const { return _queueWaitUUID; }

protected:
    void fixed_update() override;

private:
    void RealHide();
    float _rotateSpeed = -8;
    std::vector<AlertWaitData> _queueWaitUUID;
};

class AlertWaitLoading : public eng::Behaviour {
public:
    AlertWaitLoading() : eng::Behaviour(kUpdate) {}
    AlertWaitLoading(const AlertWaitLoading& other) : eng::Behaviour(other), waitIcon(other.waitIcon) {}
    ENG_CLONEABLE(AlertWaitLoading)
    void remap(const CloneMap& m) override { waitIcon = m.remap(waitIcon); }

    eng::Ref<eng::SceneObject> waitIcon;

    static AlertWaitLoading* Instance();
    std::string Show();
    void Hide(const std::string& uuid);
    void HideForce();
    size_t OpenCount() const { return _dicUUIDToTick.size(); }

protected:
    void update() override;

private:
    eng::Routine DelayedClose();
    void StopDelayedClose();
    void HideParts();

    eng::Ref<eng::SceneObject> content;
    std::vector<std::pair<std::string, int>> _dicUUIDToTick;
    int _tick = 0;
    int _overTime = 800;
    eng::RoutineHandle _closing;
    bool _closingPending = false;
};
