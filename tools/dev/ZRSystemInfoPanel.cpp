/*
 * Shows a frame-time label and a panel with device reports and display settings. Start registers
 * the one live panel and wires its controls, and the three views share one scroll area. A changed
 * setting is applied at once and then put to the user in a dialog; No or a timeout puts the old
 * value back. At most one such request is open, so each handler first reverts a waiting one and
 * only then reads the value to return to. A shared flag tells the buttons, the countdown and the
 * revert step that a request is settled.
 */
#include "tools/dev/ZRSystemInfoPanel.h"

#include <cmath>
#include <fmt/format.h>

#include "data/ZRResources.h"
#include "engine/csnum.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "tools/dev/DebugOverlay.h"
#include "tools/dev/ZRSystemInfo.h"

namespace {
// Has the same shape as the debug panel's holder but is a separate type, so each panel keeps its
// own live reference.
struct ZRSystemInfoPanelLive {
    eng::Ref<eng::SceneObject> object;
};
eng::Ref<eng::SceneObject>& ZRSystemInfoPanelInstance() { return eng::reset_static<ZRSystemInfoPanelLive>().object; }

// `made` tells a style that has been filled in from one that is fresh after a reset.
struct ZRSystemInfoPanelStyle {
    bool made = false;
    eng::gui::GuiStyle style;
};
}  // namespace

// The names link the template's references to the members. Nothing below assigns them, so each use
// tests for an empty reference.
void ZRSystemInfoPanel::RegisterMembers(eng::rt::ClassBuilder<ZRSystemInfoPanel>& c) {
    c.field("openButton", &ZRSystemInfoPanel::openButton);
    c.field("closeButton", &ZRSystemInfoPanel::closeButton);
    c.field("infoPanel", &ZRSystemInfoPanel::infoPanel);
    c.field("infoText", &ZRSystemInfoPanel::infoText);
    c.field("optionPanel", &ZRSystemInfoPanel::optionPanel);
    c.field("eventSystem", &ZRSystemInfoPanel::eventSystem);
    c.field("scrollRect", &ZRSystemInfoPanel::scrollRect);
    c.field("dialog", &ZRSystemInfoPanel::dialog);
    c.field("dialogText", &ZRSystemInfoPanel::dialogText);
    c.field("buttonYes", &ZRSystemInfoPanel::buttonYes);
    c.field("buttonNo", &ZRSystemInfoPanel::buttonNo);
    c.field("targetFrameRate", &ZRSystemInfoPanel::targetFrameRate);
    c.field("vSyncCount", &ZRSystemInfoPanel::vSyncCount);
    c.field("renderScale", &ZRSystemInfoPanel::renderScale);
    c.field("systemButton", &ZRSystemInfoPanel::systemButton);
    c.field("featuresButton", &ZRSystemInfoPanel::featuresButton);
    c.field("optionsButton", &ZRSystemInfoPanel::optionsButton);
}

const eng::gui::GuiStyle& ZRSystemInfoPanel::fpsStyle() {
    ZRSystemInfoPanelStyle& s = eng::reset_static<ZRSystemInfoPanelStyle>();
    if (!s.made) {
        // Taken once, at the first use.
        s.made = true;
        s.style.alignment = eng::gui::GuiStyle::Alignment::UpperLeft;
        // Whole-number arithmetic, multiplying first: a height of 1080 gives 2160 / 50 = 43. A
        // later change of resolution does not alter the size.
        s.style.font_size = static_cast<int>(eng::Screen::height()) * 2 / 50;
        s.style.text_color = {0, 1, 0, 1};
    }
    return s.style;
}

// ---------------------------------------------------------------- class-wide

void ZRSystemInfoPanel::Create() {
    if (ZRSystemInfoPanelInstance()) return;
    eng::Ref<eng::SceneObject> proto = ZRResources::Load<eng::SceneObject>(std::string(resPath) + ".prefab", true);
    if (!proto) return;
    eng::Ref<eng::SceneObject> panel = eng::instantiate(*proto);
    // Marked here and not in Start, so a panel that a scene carries itself is not kept across
    // loads by this class.
    eng::keep_across_loads(*panel);
}

void ZRSystemInfoPanel::Destroy() {
    eng::Ref<eng::SceneObject>& live = ZRSystemInfoPanelInstance();
    if (live) eng::destroy(*live);
    // Cleared without waiting for OnDestroy, so a Create() straight afterwards is not stopped by
    // the old panel.
    live = {};
}

eng::SceneObject* ZRSystemInfoPanel::Instance() { return ZRSystemInfoPanelInstance().get(); }

// ---------------------------------------------------------------- set-up

void ZRSystemInfoPanel::Start() {
    eng::Ref<eng::SceneObject>& live = ZRSystemInfoPanelInstance();
    // The first panel to start wins. A later one removes itself before it touches the event system
    // or adds listeners.
    if (live && live.get() != gameObject.get()) {
        eng::destroy(*gameObject);
        return;
    }
    live = gameObject;
    InitPanel();
    WireControls();
}

void ZRSystemInfoPanel::OnDestroy() {
    eng::Ref<eng::SceneObject>& live = ZRSystemInfoPanelInstance();
    // A duplicate turned away in Start also comes through here and must leave the live panel's
    // reference in place.
    if (live.get() == gameObject.get()) live = {};
}

void ZRSystemInfoPanel::InitPanel() {
    if (eventSystem) DebugOverlay::ChooseEventSystem(*eventSystem);
    if (infoPanel) infoPanel->set_active(false);
    if (dialog) dialog->set_active(false);
}

void ZRSystemInfoPanel::WireControls() {
    auto wire = [this](const eng::Ref<eng::Button>& button, void (ZRSystemInfoPanel::*op)()) {
        if (button) button->on_click.add_listener([this, op] { (this->*op)(); });
    };
    wire(openButton, &ZRSystemInfoPanel::OpenPanel);
    wire(closeButton, &ZRSystemInfoPanel::ClosePanel);
    wire(systemButton, &ZRSystemInfoPanel::ViewSystem);
    wire(featuresButton, &ZRSystemInfoPanel::ViewFeatures);
    wire(optionsButton, &ZRSystemInfoPanel::ViewOptions);
    // The rate is applied when editing ends, so half-typed numbers are not. The handlers of all
    // three controls write values back without notifying, which keeps them from triggering
    // themselves.
    if (targetFrameRate) targetFrameRate->on_end_edit.add_listener([this](const std::string&) { OnSetTargetFrameRate(); });
    if (vSyncCount) vSyncCount->on_value_changed.add_listener([this](int) { OnSetVSync(); });
    if (renderScale) renderScale->on_value_changed.add_listener([this](int) { OnSetRenderScale(); });
}

// ---------------------------------------------------------------- the label

void ZRSystemInfoPanel::Update() {
    // A running average that moves a tenth of the way to each new frame time: 20 ms followed by a
    // 30 ms frame gives 21 ms. Unscaled time keeps the figure true while the game is paused or
    // sped up.
    deltaTime += (eng::Time::unscaled_delta_time() - deltaTime) * 0.1f;
    // The test avoids dividing by zero before any time has been measured. An average of 21 ms
    // shows as 48 fps.
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0;
    const int h = static_cast<int>(eng::Screen::height());
    eng::gui::label({0, 0, eng::Screen::width(), static_cast<float>(h * 2 / 100)},
                    fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps), fpsStyle());
}

// ---------------------------------------------------------------- views

void ZRSystemInfoPanel::OpenPanel() {
    if (infoPanel) infoPanel->set_active(true);
    ViewSystem();
}

void ZRSystemInfoPanel::ClosePanel() {
    if (infoPanel) infoPanel->set_active(false);
}

void ZRSystemInfoPanel::SwitchContent(eng::SceneObject& content) {
    // The system and feature views use the same text object, so hiding these two covers all three
    // views.
    if (optionPanel) optionPanel->set_active(false);
    if (infoText) infoText->owner().set_active(false);
    content.set_active(true);
    if (scrollRect) scrollRect->content = eng::Ref<eng::SceneObject>(&content);
}

void ZRSystemInfoPanel::ViewSystem() {
    if (!infoText) return;
    SwitchContent(infoText->owner());
    infoText->set_text(ZRSystemInfo::GenSystemInfo());
}

void ZRSystemInfoPanel::ViewFeatures() {
    if (!infoText) return;
    SwitchContent(infoText->owner());
    infoText->set_text(ZRSystemInfo::GenSystemFeaturesInfo());
}

void ZRSystemInfoPanel::ViewOptions() {
    if (!optionPanel) return;
    SwitchContent(*optionPanel);
    // Rate and vertical sync are read again at each visit, as they may have changed elsewhere.
    // Setting them without notifying keeps the display from counting as a user's change.
    if (targetFrameRate) targetFrameRate->set_text_without_notify(std::to_string(eng::App::target_frame_rate()));
    if (vSyncCount) vSyncCount->set_value_without_notify(eng::display::vsync_count());
    // The scale list is built once, from the resolution at the first visit. Built again after a
    // reduction, its 100% would mean the reduced size and the choices would shrink each time.
    if (!renderScaleOptions.empty()) return;
    _curRes = eng::display::current_resolution();
    _curScaleOptionIndex = 0;
    // Labels and resolutions are filled in step, because the dropdown's index is used to look up
    // `scaleResolutions`. Entry 0 is the full size.
    renderScaleOptions.push_back(fmt::format("{} * {} (100%)", _curRes.width, _curRes.height));
    scaleResolutions.push_back(_curRes);
    for (int i = 0; i < 5; ++i) {
        // Runs from 0.9 down to about 0.5. The last step turns 1920 * 1080 into 960 * 540 (50%).
        // Rounding up matters because a float factor can fall just short, and 79.99999 would
        // otherwise be cut to 79.
        const float factor = 0.9f - 0.1f * static_cast<float>(i);
        eng::Resolution r{static_cast<int>(std::ceil(factor * static_cast<float>(_curRes.width))),
                          static_cast<int>(std::ceil(factor * static_cast<float>(_curRes.height))), _curRes.refresh_rate};
        renderScaleOptions.push_back(
            fmt::format("{} * {} ({}%)", r.width, r.height, static_cast<int>(std::ceil(factor * 100.0f))));
        scaleResolutions.push_back(r);
    }
    if (renderScale) {
        renderScale->clear_options();
        renderScale->add_options(renderScaleOptions);
        renderScale->set_value_without_notify(_curScaleOptionIndex);
    }
}

// ---------------------------------------------------------------- settings

void ZRSystemInfoPanel::OnSetTargetFrameRate() {
    if (!targetFrameRate) return;
    int rate = 0;
    try {
        // Text that is not a number or does not fit 32 bits throws. The handler then returns with
        // the setting and any waiting request untouched, as it does for a negative rate.
        rate = eng::cs::parse_int32(targetFrameRate->text());
    } catch (const std::exception&) {
        return;
    }
    if (rate < 0) return;
    // Must come before the current rate is read. Say 60 is confirmed, 30 waits for an answer and
    // 45 is typed: the revert restores 60, so refusing 45 leads back to 60 and not to the
    // unconfirmed 30.
    RevertOpenRequest();
    eng::Ref<eng::InputField> field = targetFrameRate;
    // The revert may have put the old rate in the field, so the typed one is written back.
    field->set_text_without_notify(std::to_string(rate));
    const int old = eng::App::target_frame_rate();
    // Typing the confirmed rate while another waits ends here: the revert has already done the
    // work and no new question is needed.
    if (rate == old) return;
    eng::App::set_target_frame_rate(rate);
    // There is no action for Yes because the rate is already in force. The revert holds its own
    // field reference, not `this`.
    RequestSaveSettings(nullptr, [old, field] {
        eng::App::set_target_frame_rate(old);
        if (field) field->set_text_without_notify(std::to_string(old));
    });
}

void ZRSystemInfoPanel::OnSetVSync() {
    if (!vSyncCount) return;
    // Read before the revert, which sets the dropdown back to the earlier value.
    const int chosen = vSyncCount->value();
    RevertOpenRequest();
    vSyncCount->set_value_without_notify(chosen);
    const int old = eng::display::vsync_count();
    if (chosen == old) return;
    eng::display::set_vsync_count(chosen);
    eng::Ref<eng::Dropdown> dropdown = vSyncCount;
    RequestSaveSettings(nullptr, [old, dropdown] {
        eng::display::set_vsync_count(old);
        if (dropdown) dropdown->set_value_without_notify(old);
    });
}

void ZRSystemInfoPanel::OnSetRenderScale() {
    if (!renderScale) return;
    const int index = renderScale->value();
    // The list is empty until the options view has been opened once, so every index is refused
    // before then.
    if (index < 0 || index >= static_cast<int>(scaleResolutions.size())) return;
    RevertOpenRequest();
    renderScale->set_value_without_notify(index);
    const eng::Resolution target = scaleResolutions[static_cast<size_t>(index)];
    // `_curRes` is the last confirmed resolution, not the one on trial. Only the widths are
    // compared.
    if (target.width == _curRes.width) return;
    eng::display::set_resolution(target.width, target.height, eng::display::full_screen_mode());
    RequestSaveSettings(
        [this, target, index] {
            // Yes makes the trial resolution the confirmed one. Until then the two members keep
            // their old values, which is what the revert below reads when it runs.
            _curRes = target;
            _curScaleOptionIndex = index;
        },
        [this] {
            eng::display::set_resolution(_curRes.width, _curRes.height, eng::display::full_screen_mode());
            if (renderScale) renderScale->set_value_without_notify(_curScaleOptionIndex);
        });
}

// ---------------------------------------------------------------- confirmation

void ZRSystemInfoPanel::RevertOpenRequest() {
    // A new change while another waits for its answer: the waiting one was
    // not confirmed, so it goes back before the new one is read and applied
    // (its countdown then finds itself closed and reverts nothing later).
    if (!_openRequest || *_openRequest) return;
    *_openRequest = true;
    // Moved to a local and cleared before it runs, so one request cannot be reverted twice.
    std::function<void()> revert = std::move(_openRevert);
    _openRevert = nullptr;
    if (revert) revert();
    // Also drops the old request's button listeners, so that they cannot answer for the next one.
    CloseDialog();
}

void ZRSystemInfoPanel::RequestSaveSettings(std::function<void()> onClickYes, std::function<void()> onClickNoOrTimeout) {
    // The setting handlers have already done this before reading their old value, so for them it
    // finds nothing open. It keeps the rule of one open request for any other caller.
    RevertOpenRequest();
    // False while the request waits for an answer. Each request has its own flag, so a countdown
    // left from an earlier one cannot mistake the new request for its own.
    auto closed = std::make_shared<bool>(false);
    _openRequest = closed;
    _openRevert = onClickNoOrTimeout;
    if (dialogText) dialogText->set_text(kSaveQuestion);
    if (dialog) dialog->set_active(true);
    if (buttonYes)
        buttonYes->on_click.add_listener([this, closed, onClickYes] {
            if (onClickYes) onClickYes();
            CloseDialog();
            *closed = true;
        });
    if (buttonNo)
        buttonNo->on_click.add_listener([this, closed, onClickNoOrTimeout] {
            if (onClickNoOrTimeout) onClickNoOrTimeout();
            CloseDialog();
            *closed = true;
        });
    // The last use of the revert action, so it can be moved; the No listener and `_openRevert`
    // hold copies. With both buttons missing, the countdown is what settles the request.
    StartCoroutine(Countdown(closed, std::move(onClickNoOrTimeout)));
}

// Removes every listener from both buttons, so any listener added to them elsewhere would go too.
// RequestSaveSettings adds new ones for each question.
void ZRSystemInfoPanel::CloseDialog() {
    if (dialog) dialog->set_active(false);
    if (buttonYes) buttonYes->on_click.remove_all_listeners();
    if (buttonNo) buttonNo->on_click.remove_all_listeners();
}

// Both parameters are taken by value: the routine goes on over many frames after its caller has
// returned, and references would dangle.
eng::Routine ZRSystemInfoPanel::Countdown(std::shared_ptr<bool> closed, std::function<void()> onTimeout) {
    // Game time: while the game is paused the countdown waits.
    float remaining = kConfirmSeconds;
    // The first turn only shows the full time. The frame in which the question appeared is not
    // subtracted.
    bool first = true;
    while (true) {
        if (!first) {
            remaining -= eng::Time::delta_time();
            // The flag is tested along with the time, so a request already answered or replaced is
            // not reverted on its last frame.
            if (remaining <= 0 && !*closed) {
                if (onTimeout) onTimeout();
                CloseDialog();
                *closed = true;
            }
        }
        first = false;
        // Leaves before the text is written, since by now the dialog may be showing a newer
        // request with its own countdown.
        if (*closed) co_return;
        // Rounded up, so 2.3 seconds left shows 3, and 1 stays on screen until the time runs out.
        if (dialogText)
            dialogText->set_text(std::string(kSaveQuestion) + "\n" + std::to_string(static_cast<int>(std::ceil(remaining))));
        co_await eng::next_frame();
    }
}
