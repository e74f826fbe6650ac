/*
 * Runs the tutorial as a stack of steps, one module at a time. Enter-game records become step
 * lists per module; PushModule stacks one with its first step on top, and a scene command the top
 * step accepts, or the end of the step before it, gets a controller made for it. GuidanceFinished
 * pops a step and, once the stack is empty, reports the module and loads another, while
 * ForceFinishCurModuleGuidance drops the whole module. A token-counted input blocker covers the
 * waits in between, and session_ and cameraWait_ tell late callbacks that they are stale.
 */
#include "services/guidance/GuidanceSystemManager.h"

#include <algorithm>
#include <exception>

#include "app/state/ProcessState.h"
#include "data/ZRSqlite.h"
#include "engine/crypto.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "flow/core/FlowManager.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "sdk/OverseaReport.h"
#include "services/guidance/HotTempGuide.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tools/dev/switches/Options.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIRoot.h"

namespace {

// The id goes straight after the equals sign, so an extra condition has to start with a space.
constexpr const char* kModuleQuery = "select * from t_beginner_guidance where moduleId=";
constexpr const char* kEffectUnderTopBar = "HideOthersBtn/ef_ui_yindtx";

// The module id of an enter-game record: a number or its decimal text.
std::optional<int32_t> GuideModuleIdOf(const eng::Json& record) {
    // The number 12 and the text "12" both give 12. A missing field, a fraction, 3000000000 or
    // text that does not parse gives nothing, so one bad record is skipped without losing the rest
    // of the list.
    if (!record.is_object() || !record.contains("moduleId")) return std::nullopt;
    const eng::Json& id = record["moduleId"];
    try {
        if (id.is_number_integer()) {
            const int64_t v = id.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            return static_cast<int32_t>(v);
        }
        if (id.is_string()) return eng::cs::parse_int32(id.get<std::string>());
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The stack is read from its back, so the highest sequence goes in first: 1, 2, 3 becomes 3, 2, 1
// and step 1 ends on top. Equal sequences keep their row order, which puts the later row nearer
// the top.
void SortDescending(GuidanceSystemManager::StepList& steps) {
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
        return a->StepSequence() > b->StepSequence();
    });
}

// Only the value 2 counts as done.
bool BeginnerTutorialDone() { return Player::LocalPlayer().model().IsFinishBeginerGuidance == 2; }

}  // namespace

GuidanceSystemManager& GuidanceSystemManager::Instance() {
    struct Tag;
    GuidanceSystemManager& manager = eng::reset_static<GuidanceSystemManager, Tag>();
    // Frame hooks outlive engine resets: one per process, on whatever the
    // instance is at the time.
    static const bool hooked = [] {
        eng::Engine::instance().add_frame_hook(eng::Phase::AfterLateUpdate, [] {
            eng::guarded("GuidanceSystemManager.Update", [] { Instance().Update(); });
        });
        return true;
    }();
    (void)hooked;
    return manager;
}

void GuidanceSystemManager::Update() {
    // Taps on the skip corner are only counted in OnSkipCornerClicked; the skip happens here,
    // after the late update, so the step is not torn down inside its own tap. The count has to
    // pass kSkipTaps, not just reach it. The flag is set before the forced end because that method
    // reads it to stop before loading another module.
    if (clickCount <= kSkipTaps || shipGuidance) return;
    shipGuidance = true;
    ForceFinishCurModuleGuidance();
}

void GuidanceSystemManager::OnSkipCornerClicked() {
    ++clickCount;
    eng::log::error(std::to_string(clickCount));
}

bool GuidanceSystemManager::IsShowingSpecialGuidance() const {
    return CurGuidanceCtrl && CurGuidanceCtrl->GuidanceData() &&
           CurGuidanceCtrl->GuidanceData()->HighlightContentType() == HighLightContentType::SpecialScene;
}

bool GuidanceSystemManager::IsAllForceGuidanceFinished() const {
    // The front step speaks for its whole module, and an empty list does not count as unfinished.
    for (const auto& [id, steps] : GuidanceRecordDic)
        if (!steps.empty() && steps.front() && !steps.front()->TriggerByFunctionUnlock()) return false;
    return true;
}

bool GuidanceSystemManager::CheckNeedShowGuidance(const std::string& sceneCommon) const {
    if (shipGuidance || GuidanceStepStack.empty() || !GuidanceStepStack.back()) return false;
    return GuidanceStepStack.back()->CanTrigger(sceneCommon);
}

// ---------------------------------------------------------------- enter-game and logout

GuidanceSystemManager::StepList GuidanceSystemManager::LoadModuleRows(int32_t moduleId, const std::string& extraWhere,
                                                                      bool& malformed) {
    // The id was parsed to a number first: no server text reaches the SQL.
    const ZRSqliteRows rows = ZRSqlite::inst().SqlQuery(kModuleQuery + std::to_string(moduleId) + extraWhere);
    StepList steps;
    malformed = false;
    // One unreadable row does not discard the module: the readable steps are still returned, and
    // the flag tells the caller that the list is shorter than the table. A null row is passed over
    // without setting it.
    for (const auto& row : rows) {
        if (!row) continue;
        if (auto step = GuidanceConfigData::Parse(*row))
            steps.push_back(std::move(step));
        else
            malformed = true;
    }
    return steps;
}

void GuidanceSystemManager::RemoveEnterGameHandlers() {
    // The dialog is remembered weakly so that the handler comes off the very dialog it was added
    // to, even if another one is current by now. One that is already gone needs no removal.
    if (auto dialog = itemChangedDialog_.lock())
        dialog->onItemChanged.RemoveListener(ENG_METHOD(this, GuidanceSystemManager::OnMapItemChanged));
    itemChangedDialog_.reset();
    FlowManager::onCompleted().RemoveListener(ENG_METHOD(this, GuidanceSystemManager::OnFlowCompleted));
}

// Expects the empty step stack that Clear leaves: the records are replaced here, but the stack is
// only pushed onto.
void GuidanceSystemManager::InitGuidanceRecord(const eng::Json& netData) {
    if (!BeginnerTutorialDone()) MultiPlayerSyncManager::HideOthersInMap();
    GuidanceRecordDic.clear();
    malformedModules_.clear();
    // The manager outlives logins: each handler is added once.
    RemoveEnterGameHandlers();
    if (auto dialog = Dialogs::TilemapDialog()) {
        dialog->onItemChanged.AddListener(ENG_METHOD(this, GuidanceSystemManager::OnMapItemChanged));
        itemChangedDialog_ = dialog;
    }
    FlowManager::onCompleted().AddListener(ENG_METHOD(this, GuidanceSystemManager::OnFlowCompleted));

    const std::shared_ptr<Options> options = Options::inst();
    const bool ignoreForce = options && options->ignoreForceGuide;
    const bool ignoreUnlock = options && options->ignoreFunctionUnlockGuide;
    if (netData.is_array()) {
        for (const eng::Json& record : netData) {
            const std::optional<int32_t> moduleId = GuideModuleIdOf(record);
            if (!moduleId) {
                eng::log::error("tutorial record without a numeric moduleId skipped: " + record.dump());
                continue;
            }
            bool malformed = false;
            StepList steps = LoadModuleRows(*moduleId, "", malformed);
            if (malformed) {
                // A report would close on the server a module this client could not read.
                if (steps.empty()) continue;
                // The readable steps still run. The mark matters if those turn out to be disabled,
                // when CheckAndRemoveDisableGuidance must not report the module.
                malformedModules_.insert(*moduleId);
            }
            // ignoreForce drops every module that has steps, unlock modules included; ignoreUnlock
            // drops only those whose first step is triggered by an unlock. Neither reports the
            // module as finished.
            if (ignoreForce && !steps.empty()) continue;
            if (!steps.empty() && steps.front()->TriggerByFunctionUnlock() && ignoreUnlock)
                continue;
            // A module without rows is stored as an empty list, which
            // CheckAndRemoveDisableGuidance then reports and erases. A module id that comes twice
            // keeps the later list.
            GuidanceRecordDic[*moduleId] = std::move(steps);
        }
    } else if (!netData.is_null() && !netData.empty()) {
        eng::log::error("tutorial records are not a list: " + netData.dump());
    }
    // Has to come before the push: PushModule copies the lists as they are, and a disabled step
    // would reach the stack.
    CheckAndRemoveDisableGuidance();
    if (GuidanceRecordDic.empty()) return;
    PushModule(GuidanceRecordDic.begin()->first);
    ReshowUnlockOfTop();
}

void GuidanceSystemManager::CheckAndRemoveDisableGuidance() {
    for (auto it = GuidanceRecordDic.begin(); it != GuidanceRecordDic.end();) {
        StepList& steps = it->second;
        steps.erase(std::remove_if(steps.begin(), steps.end(), [](const auto& s) { return !s || s->IsDisable(); }),
                    steps.end());
        if (!steps.empty()) {
            ++it;
            continue;
        }
        // This calls SendModuleFinished and not EndModule, because EndModule erases the record
        // itself and would leave the loop's iterator invalid.
        if (malformedModules_.count(it->first))
            eng::log::error("tutorial module " + std::to_string(it->first) + " has no readable step left");
        else
            SendModuleFinished(it->first);
        it = GuidanceRecordDic.erase(it);
    }
}

void GuidanceSystemManager::Clear() {
    GuidanceSystemManager& m = Instance();
    // Replacing the session expires the weak copies held by timers, camera moves and flow
    // handlers, so a callback from the old login returns without touching the new one.
    m.session_ = std::make_shared<char>();
    m.EndCameraWait();
    m.RemoveEnterGameHandlers();
    m.GuidanceRecordDic.clear();
    m.GuidanceStepStack.clear();
    m.malformedModules_.clear();
    m.EndUnlockGuidance();
    // Dropped without being called: a logout is not a finished step.
    m.cbGuidanceFinished = nullptr;
    m.ReleaseMaskId();
    if (m.CurGuidanceCtrl) m.CurGuidanceCtrl->DestoryMask();
    m.DestroyCurCtrl();
    // Nothing stays locked into the next login.
    m.HideMaskForce();
}

// ---------------------------------------------------------------- the handlers

void GuidanceSystemManager::OnFlowCompleted() { ShowGuidance("FlowComplete"); }

void GuidanceSystemManager::OnMapItemChanged() {
    const std::shared_ptr<Options> options = Options::inst();
    if (shipGuidance || BeginnerTutorialDone() || (options && options->showIgnoreBeginerGuide)) return;
    const std::string loading = AlertManager::ShowLoading();
    std::weak_ptr<char> session = session_;
    ZRTimer::WaitForSeveralFrame(1, [this, session, loading] {
        // A callback from an ended login still gives its loading token back, since nothing else
        // here holds that token and the loading screen would stay up.
        if (session.expired()) {
            AlertManager::HideLoading(loading);
            return;
        }
        if (TopStepId() == 37) {
            ZRTimer::WaitForSeveralFrame(20, [this, session, loading] {
                AlertManager::HideLoading(loading);
                if (session.expired()) return;
                MoveCameraThenShow(eng::Vec3{608, 1184, 0}, [this] { ShowGuidance("MapItemIsVisible"); });
            });
        }
        if (!GuidanceStepStack.empty() && TopStepId() != 43) {
            AlertManager::HideLoading(loading);
            ShowGuidance("MapItemIsVisible");
        }
        // The mask stays for one frame only.
        AlertManager::HideLoading(loading);
    });
}

// ---------------------------------------------------------------- showing

void GuidanceSystemManager::ShowGuidance(const std::string& sceneCommon, const std::function<void()>& onFinished) {
    if (shipGuidance) return;
    // Stored before the tests below, so a call that shows nothing still replaces the callback, and
    // one without onFinished clears it. The next GuidanceFinished calls it, whichever step that
    // ends.
    cbGuidanceFinished = onFinished;
    if (IsShowingGuidance() || GuidanceStepStack.empty() || !GuidanceStepStack.back()) return;
    if (!GuidanceStepStack.back()->CanTrigger(sceneCommon)) return;
    ShowTopOfStackGuidance();
}

void GuidanceSystemManager::ShowTopOfStackGuidance() {
    // CanTrigger is not asked here: the callers have already decided that the top step is due.
    if (shipGuidance || GuidanceStepStack.empty()) return;
    std::shared_ptr<GuidanceBaseCtrl> ctrl = HotTempGuide::TempCreateComponent(
        GuidanceStepStack, [](int id) { GuidanceSystemManager::Instance().GuidanceFinished(id); });
    if (!ctrl) {
        // No controller can show this step: a bare one would hold the
        // blocker with nothing to tap.
        ForceFinishCurModuleGuidance();
        return;
    }
    // Set before the call below because a step can finish or fail inside ShowGuidance, and
    // DestroyCurCtrl must then find the controller. The local pointer keeps it alive until that
    // call returns.
    CurGuidanceCtrl = ctrl;
    try {
        ctrl->ShowGuidance();
    } catch (...) {
        // Without this a throw would leave a half-shown step as the current one, and ShowGuidance
        // would refuse every later step.
        ForceFinishCurModuleGuidance();
        throw;
    }
}

// ---------------------------------------------------------------- finishing

void GuidanceSystemManager::ReleaseMaskId() {
    // Gives back the manager's own token only; the blocker stays while another token is out.
    if (maskId.empty()) return;
    HideMask(maskId);
    maskId.clear();
}

void GuidanceSystemManager::DestroyCurCtrl() {
    // The member is emptied before the object is destroyed, so a call that comes back into the
    // manager meanwhile finds no current controller. The local pointer keeps the controller valid
    // for the DestoryMask call at the end.
    std::shared_ptr<GuidanceBaseCtrl> ctrl = std::move(CurGuidanceCtrl);
    CurGuidanceCtrl = nullptr;
    // Its lifecycle component gives its token back.
    if (ctrl && ctrl->gameObject) eng::destroy(*ctrl->gameObject.get());
    if (ctrl) ctrl->DestoryMask();
}

void GuidanceSystemManager::SendModuleFinished(int32_t moduleId) {
    RpcClient::inst()->RpcWithoutBack(kModuleFinishedCmd, eng::Json{{"moduleId", moduleId}});
}

void GuidanceSystemManager::EndModule(int32_t moduleId) {
    SendModuleFinished(moduleId);
    GuidanceRecordDic.erase(moduleId);
    // The unlock flag belongs to the module that set it, so the end of another module leaves it
    // alone.
    if (unlockModule_ == moduleId) EndUnlockGuidance();
}

void GuidanceSystemManager::EndUnlockGuidance() {
    isUnlockGuidance = false;
    unlockModule_.reset();
}

void GuidanceSystemManager::PushModule(int32_t moduleId) {
    auto it = GuidanceRecordDic.find(moduleId);
    if (it == GuidanceRecordDic.end()) return;
    // Sorts the stored list itself, so from here on the front of the record is the module's last
    // step and no longer its first row.
    SortDescending(it->second);
    // Stack and record share the steps. Popping one leaves the record whole until EndModule erases
    // it.
    for (const auto& step : it->second) GuidanceStepStack.push_back(step);
}

void GuidanceSystemManager::LoadNextModule(const std::shared_ptr<GuidanceConfigData>& ended) {
    if (GuidanceRecordDic.empty()) return;
    // The ended module must already be erased, or it could be pushed again. After an unlock module
    // the first other unlock module is preferred: with a forced module first in the records and an
    // unlock module second, the second is taken. If there is none, the first record is used, as
    // after a forced module.
    int32_t next = GuidanceRecordDic.begin()->first;
    if (ended && ended->TriggerByFunctionUnlock()) {
        for (const auto& [id, steps] : GuidanceRecordDic) {
            if (!steps.empty() && steps.front() && steps.front()->TriggerByFunctionUnlock()) {
                next = id;
                break;
            }
        }
    }
    PushModule(next);
}

void GuidanceSystemManager::ReshowUnlockOfTop() {
    auto top = StackTopConfigData();
    if (!top || top->HighlightContentType() != HighLightContentType::FunctionUnlockItem) return;
    // The step is shown through its unlock notice, not from the stack. StartUnlockModule accepts a
    // module only while the stack is empty, and the record itself stays in GuidanceRecordDic. The
    // stack is emptied even if the unlock id below does not parse.
    GuidanceStepStack.clear();
    int32_t unlockId = 0;
    try {
        unlockId = eng::cs::parse_int32(top->HightlightContent());
    } catch (const std::exception&) {
        eng::log::error("tutorial step " + std::to_string(top->Id()) + " names no unlock: " + top->HightlightContent());
        return;
    }
    FunctionUnlockManager::Instance().ReshowFunctionUnlcok(unlockId);
}

void GuidanceSystemManager::GuidanceFinished(int id) {
    // Moved out and cleared before the call, so it runs at most once and a callback stored while
    // it runs is not wiped.
    std::function<void()> callback = std::move(cbGuidanceFinished);
    cbGuidanceFinished = nullptr;
    // The skip taps have to fall within one step; finishing a step starts the count again.
    clickCount = 0;
    if (callback) callback();
    ReleaseMaskId();
    DestroyCurCtrl();
    if (GuidanceStepStack.empty()) {
        eng::log::error("引导堆栈为空");
        return;
    }
    const std::shared_ptr<GuidanceConfigData> top = GuidanceStepStack.back();
    if (ProcessState::isOversea()) OverseaReport::LogCompletedTutorialEvent(std::to_string(top->Id()));
    // Only the top step can be popped. A late or repeated report for another id still clears the
    // controller and the token above, but leaves the stack as it is.
    if (top->Id() != id) return;
    GuidanceStepStack.pop_back();
    if (GuidanceStepStack.empty()) {
        // An empty stack means the module's last step is done. EndModule goes first because it
        // erases the record that LoadNextModule would otherwise find again.
        EndModule(top->ModuleId());
        LoadNextModule(top);
    }
    if (GuidanceStepStack.empty()) {
        if (id == 67) {
            RpcClient::inst()->RpcWithoutBack(kCompleteCmd, eng::Json(nullptr));
            std::weak_ptr<char> session = session_;
            // The effect waits for the next completed flow, once. By then the player may have
            // logged out or the banner may be gone, hence the tests inside.
            FlowManager::onCompletedOnce().AddListener([session] {
                if (session.expired()) return;
                auto bar = HeadBannerCtrl::inst();
                if (!bar || !bar->gameObject) return;
                if (eng::Transform* effect = bar->gameObject->transform().find(kEffectUnderTopBar))
                    effect->owner().set_active(true);
            });
        } else if (id == 87) {
            EndUnlockGuidance();
        }
        return;
    }
    auto next = GuidanceStepStack.back();
    if (next->HighlightContentType() == HighLightContentType::FunctionUnlockItem) {
        ReshowUnlockOfTop();
        return;
    }
    // Input is blocked only for a step that follows directly. A step with another trigger waits
    // for its scene command, and the player needs free input to get there. The old token was given
    // back above, so the new one overwrites nothing.
    if (next->TriggerByLastOne()) {
        maskId = ShowMask();
        ContinueAfterLastOne();
    }
}

void GuidanceSystemManager::ShowAfterWait() {
    // A screen may have shown the step while the wait ran: one controller only.
    if (!IsShowingGuidance()) ShowTopOfStackGuidance();
}

void GuidanceSystemManager::ContinueAfterLastOne() {
    // Entered with the blocker up, and each path has to give maskId back: the camera cases through
    // MoveCameraThenShow, 6 and 7 in their timer, 57 and 52 through GuidanceFinished, the rest at
    // the end. The case numbers are step ids.
    const int next = TopStepId().value_or(0);
    switch (next) {
    case 21:
        MoveCameraThenShow(eng::Vec3{992, 800, 0}, [this] { ShowAfterWait(); });
        return;
    case 34:
        MoveCameraThenShow(eng::Vec3{1120, 544, 0}, [this] { ShowAfterWait(); });
        return;
    case 37:
        MoveCameraThenShow(eng::Vec3{608, 1184, 0}, [this] { ShowAfterWait(); });
        return;
    case 6:
    case 7: {
        std::weak_ptr<char> session = session_;
        // Game time: it does not run while the game is paused.
        ZRTimer::Delay(1.0f, [this, session] {
            if (session.expired()) return;
            ReleaseMaskId();
            ShowAfterWait();
        });
        return;
    }
    case 57:
        // Step 57 ends without being shown. GuidanceFinished can come back into this method and
        // show the step after it, which is why ShowAfterWait tests for a current controller.
        GuidanceFinished(57);
        if (!GuidanceStepStack.empty()) ShowAfterWait();
        return;
    case 52: {
        std::shared_ptr<TilemapModule> map = Modules::TilemapModule();
        if (map && map->current()) {
            GuidanceFinished(52);
            auto footer = Dialogs::MainCityFooterDialog();
            // With a map shown step 52 is passed over, and step 53 as well unless the footer is
            // there and folded; a missing footer counts as unfolded. If 53 is not on top by then,
            // nothing is popped.
            if (!(footer && footer->_isFolded)) GuidanceFinished(53);
            return;
        }
        break;
    }
    default:
        break;
    }
    ReleaseMaskId();
    ShowTopOfStackGuidance();
}

// ---------------------------------------------------------------- camera waits

void GuidanceSystemManager::EndCameraWait() {
    // Does nothing to the camera itself. Dropping cameraWait_ expires the weak copy in the arrival
    // and interruption handlers, so a move that lands later is ignored.
    if (auto dialog = cameraDialog_.lock()) {
        dialog->onHide.RemoveListener(cameraInterrupted_);
        dialog->onChanged.RemoveListener(cameraInterrupted_);
    }
    cameraDialog_.reset();
    cameraInterrupted_ = {};
    cameraWait_.reset();
}

void GuidanceSystemManager::MoveCameraThenShow(eng::Vec3 mapPosition, std::function<void()> onArrival) {
    // One wait at a time: a new move makes the arrival of the one before it void.
    EndCameraWait();
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera) {
        eng::log::warning("the tutorial's camera move has no map camera");
        // Without a camera the step is not shown, but the blocker must still go or the player
        // could not do anything.
        ReleaseMaskId();
        return;
    }
    auto wait = std::make_shared<char>();
    // After this method returns, this member is the wait's only owner. The handlers hold it weakly
    // next to the session: the session covers a logout, the wait covers a newer move or a map that
    // went away.
    cameraWait_ = wait;
    std::weak_ptr<char> session = session_;
    std::weak_ptr<char> current = wait;
    if (auto dialog = Dialogs::TilemapDialog()) {
        // When the map is hidden or changes during the move, input is freed and onArrival is
        // dropped. The step stays on the stack for a later trigger.
        cameraInterrupted_ = eng::Delegate<void()>([this, session, current] {
            if (session.expired() || current.expired()) return;
            EndCameraWait();
            ReleaseMaskId();
        });
        dialog->onHide.AddListener(cameraInterrupted_);
        dialog->onChanged.AddListener(cameraInterrupted_);
        cameraDialog_ = dialog;
    }
    camera->MoveTo(mapPosition, true, [this, session, current, onArrival] {
        if (session.expired() || current.expired()) return;
        // The wait ends before onArrival runs, so a step shown there may start a camera move of
        // its own without having it cancelled here.
        EndCameraWait();
        ReleaseMaskId();
        if (onArrival) onArrival();
    });
}

// ---------------------------------------------------------------- forced end and unlock starts

void GuidanceSystemManager::ForceFinishCurModuleGuidance() {
    eng::log::error("引导出错，强制结束引导");
    EndCameraWait();
    ReleaseMaskId();
    // Clears every token, not just the manager's, so a holder that never gives its token back
    // cannot keep the input blocked after an error.
    HideMaskForce();
    DestroyCurCtrl();
    // Nothing in progress: nothing to report.
    if (GuidanceStepStack.empty()) return;
    // The top step is kept before the stack is cleared: its module id is needed for the report and
    // its trigger for choosing what follows. The remaining steps of the module are dropped unseen
    // and the module counts as finished.
    const std::shared_ptr<GuidanceConfigData> ended = GuidanceStepStack.back();
    GuidanceStepStack.clear();
    EndModule(ended->ModuleId());
    // After a skip no other module is loaded; the remaining records stay where they are.
    if (shipGuidance) return;
    LoadNextModule(ended);
    auto top = StackTopConfigData();
    if (!top) return;
    if (top->HighlightContentType() == HighLightContentType::FunctionUnlockItem) {
        ReshowUnlockOfTop();
        return;
    }
    // The next module starts at once only if its top step has the same scene command as the step
    // that ended, or follows directly on the one before. Otherwise it stays on the stack until
    // ShowGuidance brings its command.
    if (top->TriggerSceneCommand() == ended->TriggerSceneCommand() || top->TriggerByLastOne()) {
        ReleaseMaskId();
        maskId = ShowMask();
        // If this step has no controller either, the call comes back into this method. Each round
        // erases one record, so the chain ends.
        ShowTopOfStackGuidance();
    }
}

void GuidanceSystemManager::FunctionUnlockTriggerGuidance(int moduleId) { StartUnlockModule(moduleId, true); }

void GuidanceSystemManager::FunctionUnlockTriggerGuidanceWithoutDialog(int moduleId) {
    StartUnlockModule(moduleId, false);
}

void GuidanceSystemManager::StartUnlockModule(int moduleId, bool withDialog) {
    if (shipGuidance) return;
    bool malformed = false;
    // Disabled rows are left out by the query here, while the enter-game path loads them and
    // removes them afterwards.
    StepList steps = LoadModuleRows(moduleId, " and isDisable='0'", malformed);
    if (steps.empty()) {
        eng::log::error("未在t_beginner_guidance表中找到moduleId为" + std::to_string(moduleId) + "的引导配置");
        return;
    }
    // Sent before the tests below, so the server hears of the module even when it is not started
    // now.
    RpcClient::inst()->RpcWithoutBack(kAddForceCmd, eng::Json{{"moduleId", moduleId}});
    const std::shared_ptr<Options> options = Options::inst();
    if (withDialog && options && options->ignoreFunctionUnlockGuide) return;
    // A running tutorial is not interrupted: any step on the stack, shown or still waiting,
    // refuses the new module.
    if (!GuidanceStepStack.empty()) {
        const std::string busy = "当前正在进行的引导id为：" + std::to_string(GuidanceStepStack.back()->Id()) + "，无法开启新的引导";
        if (withDialog)
            eng::log::error(busy);
        else
            eng::log::info(busy);
        return;
    }
    if (!withDialog && options && options->ignoreForceGuide) return;
    if (malformed) malformedModules_.insert(moduleId);
    GuidanceRecordDic[moduleId] = std::move(steps);
    PushModule(moduleId);
    // Only a module that runs holds the flag: one refused above leaves it as it was.
    isUnlockGuidance = true;
    unlockModule_ = moduleId;
    // The stack was empty and the new list is not, so back() is valid. Without a dialog the module
    // only waits on the stack for a scene command.
    if (withDialog && GuidanceStepStack.back()->CanTrigger("FunctionUnlock")) ShowTopOfStackGuidance();
}

// ---------------------------------------------------------------- the input blocker

std::string GuidanceSystemManager::ShowMask() {
    std::string token = eng::crypto::new_guid();
    // Each call adds a token and the blocker stays until the last is given back: after two calls,
    // the first HideMask leaves it up and the second removes it.
    _dicWaitUUID.push_back(token);
    if (!maskContent) {
        maskContent = eng::SceneObject::create(kMaskContentName, UIRootCtrl::DefaultPanel());
        maskContent->add<eng::LayoutRect>();
        maskContent->add<Empty4Raycast>();
    }
    eng::SceneObject& go = *maskContent;
    go.set_active(true);
    // Done on each call, so the one blocker object also covers siblings added since it was last
    // shown.
    go.transform().set_as_last_sibling();
    if (auto* rect = go.get<eng::LayoutRect>()) rect->stretch_over_parent();
    go.transform().set_local_scale(eng::Vec3::one());
    return token;
}

void GuidanceSystemManager::HideMask(const std::string& token) {
    if (token.empty()) return;
    auto it = std::find(_dicWaitUUID.begin(), _dicWaitUUID.end(), token);
    // A token already wiped by HideMaskForce is simply not found, so a holder may give it back
    // late. It does not remove a blocker that newer tokens hold.
    if (it != _dicWaitUUID.end()) _dicWaitUUID.erase(it);
    if (_dicWaitUUID.empty()) HideMaskForce();
}

void GuidanceSystemManager::HideMaskForce() {
    _dicWaitUUID.clear();
    if (maskContent) eng::destroy(*maskContent.get());
    // Cleared so that the next ShowMask builds a new object instead of using the destroyed one.
    maskContent = {};
}
