/*
 * Steps a running client through its screens for the acceptance tests: a step pumps frames until
 * its condition holds, then acts through UIDriver, and its bool tells whether it got there.
 * ClickWhenReady and Tap hand both halves to Deliver, which reads the event system's last release
 * to learn where the click went. StartInMainCity creates the client and then signs in through
 * EnterAsGuest. The pump's expectSession flag is shared between steps: EnterAsGuest sets it and
 * StartClientInstance clears it.
 */
#include "tests/support/acceptance.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "battle/setup/BattleView.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "modes/maincity/MainCityView.h"
#include "tests/support/client_factory.h"
#include "engine/log.h"
#include "engine/math.h"
#include "flow/core/FlowManager.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tests/support/client_factory.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace testing_support {

bool AcceptanceDriver::WaitForView(const std::string& cmd) const {
    return pump.Pump([&] { return UIDriver::CurrentView() == cmd && !UIRoot::loading(); });
}

bool AcceptanceDriver::ClickWhenReady(const std::string& path) const {
    return Deliver([&] { return pump.Pump([&] { return UIDriver::CanClick(path); }); },
                   [&] { return UIDriver::Click(path); });
}

// `ready` runs again before every attempt, so a repeated click waits until its object can take it.
// False means that `ready` failed, the click was refused, no new release came, or all three
// attempts ended on something else.
bool AcceptanceDriver::Deliver(const std::function<bool()>& ready, const std::function<bool()>& click) const {
    // A cover that opens between the press and the release (a session
    // check's wait box) takes the click, as it would a player's: the click is
    // given again once its object can take it.
    constexpr int kAttempts = 3;
    const eng::EventSystem& events = eng::EventSystem::current();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!ready()) return false;
        // Read before the click is queued, so the wait below ends on a newer release: with serial
        // 7 here, a release numbered 8 ends it, while the 7 still held by the event system does
        // not.
        const uint64_t serial = events.last_release().serial;
        if (!click()) return false;
        if (!pump.Pump([&] { return events.last_release().serial != serial; }, 5)) return false;
        const eng::EventSystem::Release& last = events.last_release();
        const eng::SceneObject* pressed = last.at_press.get();
        const eng::SceneObject* released = last.at_release.get();
        // A further attempt needs a release without a click whose two objects are both known and
        // lie in unrelated branches. With either object gone there is nothing to compare, and the
        // click counts as delivered.
        if (last.clicked || !pressed || !released) return true;
        const eng::Transform &p = pressed->transform(), &r = released->transform();
        if (p.is_child_of(r) || r.is_child_of(p)) return true;
    }
    return false;
}

bool AcceptanceDriver::AtRest(const std::function<std::optional<eng::Vec3>()>& position, int frames) const {
    // A start value far from any map position, so the first reading sets the count to 0. With
    // `frames` at 10, it then takes eleven equal readings in a row to pass.
    eng::Vec3 last{1e9f, 0, 0};
    int still = 0;
    return pump.Pump([&] {
        const std::optional<eng::Vec3> now = position();
        if (!now) return false;
        still = now->x == last.x && now->y == last.y ? still + 1 : 0;
        last = *now;
        return still >= frames;
    });
}

bool AcceptanceDriver::CameraAtRest() const {
    return AtRest(
        []() -> std::optional<eng::Vec3> {
            ZRTMCamera* camera = ZRTileMapEngine::camera();
            if (!camera) return std::nullopt;
            return camera->mapPosition();
        },
        10);
}

bool AcceptanceDriver::Tap(int tile) const {
    return Deliver([&] { return CameraAtRest() && pump.Pump([&] { return Settled() && UIDriver::CanTapTile(tile); }); },
                   [&] { return UIDriver::TapTile(tile); });
}

bool AcceptanceDriver::Drag(const std::string& from, const std::string& to) const {
    UIDriver::Script script;
    script.AddDrag(from, to);
    return pump.Pump([&] {
        script.Step();
        return script.Done();
    });
}

bool AcceptanceDriver::EnterAsGuest(const std::string& guest, const std::string& enter) {
    if (!WaitForView(LoginView::Command) || !ClickWhenReady(guest)) return false;
    if (!pump.Pump([&] {
            std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
            return panel && panel->initOver && UIDriver::CanClick(enter);
        }))
        return false;
    if (!UIDriver::Click(enter)) return false;
    // Set once the enter click was accepted; the failing returns above leave the flag as it was.
    pump.expectSession = true;
    return true;
}

bool AcceptanceDriver::StartInMainCity(std::unique_ptr<ZRClient>& client, const std::filesystem::path& settings,
                                       const std::filesystem::path& data, const std::string& guest,
                                       const std::string& enter) {
    client = std::make_unique<ZRClient>(ClientSettings::Load(settings), data);
    // The battle view is not among the client's registered classes.
    eng::rt::register_class<BattleView>();
    FillFactoryWithClientClasses();
    client->Start();
    return EnterAsGuest(guest, enter) && WaitForView(MainCityView::Command);
}

void AcceptanceDriver::PrintOnFailure(const eng::LogCapture& log, const GameServerPeer& game) {
    for (const auto& e : log.entries())
        if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
    for (const std::string& c : CommandsSince(game, 0)) std::fprintf(stderr, "REQ %s\n", c.c_str());
}

std::vector<std::string> AcceptanceDriver::OpenMasks() {
    AlertLoading* mask = AlertLoading::Instance();
    // No mask instance reads as no open holds, so Settled can pass before one exists.
    return mask ? mask->OpenIds() : std::vector<std::string>{};
}

bool AcceptanceDriver::HasToast(const std::string& text) {
    for (AlertBoxMini* t : AlertBoxMini::Instances())
        if (t->labelText && t->labelText->text == text) return true;
    return false;
}

bool AcceptanceDriver::InOrder(const Commands& list, const Commands& expected) {
    auto at = list.begin();
    for (const std::string& cmd : expected) {
        // The search resumes after the previous match, so a repeated command needs its own
        // occurrence: {A, B, A} holds {A, A} but not {B, B}. An empty `expected` passes.
        at = std::find(at, list.end(), cmd);
        if (at == list.end()) return false;
        ++at;
    }
    return true;
}

bool AcceptanceDriver::Settled() {
    return FlowManager::current() == nullptr && OpenMasks().empty() && !UIRoot::loading();
}

void AcceptanceDriver::StartClientInstance(std::unique_ptr<ZRClient>& client, const std::filesystem::path& settings,
                                           const std::filesystem::path& root) {
    // Ends the old client before the new one is built; the assignment below would otherwise
    // construct the new one while the old was still alive.
    client.reset();
    pump.expectSession = false;
    client = std::make_unique<ZRClient>(ClientSettings::Load(settings), root);
    FillFactoryWithClientClasses();
    client->Start();
}

}  // namespace testing_support
