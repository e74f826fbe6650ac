/*
 * Drives full-screen navigation: Forward, Show, Return and ReturnTo pick a history record and hand
 * it to ChangeView, which builds the new view, lets the old one exit, shows the new one and, in
 * Change::Finish, makes it current and tells the listeners. The state sits in one RootStatics
 * object reached through S(), so the static calls need no component at hand. Views answer through
 * callbacks that may come late, so entering and finishing first check that their Change is still
 * the latest. UIRootCtrl::Init supplies the camera for hit tests and a fallback panel. The
 * per-frame update handles idle time, click effects and closing the popup on a press outside it.
 */
#include "ui/core/UIRoot.h"

#include "data/ZRSqlite.h"
#include "engine/input.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "data/JumpToFunctionConfig.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIEventDef.h"

#include <algorithm>
#include <deque>
#include <functional>

namespace {

// Declared ahead because RootStatics keeps a weak pointer to it; the definition further down uses
// S() and so has to follow RootStatics.
struct Change;

struct RootStatics {
    UIRoot::ViewChanged onViewChanged;
    std::vector<std::shared_ptr<Model>> stackData;
    // The record of the view now shown. It need not be in stackData: Show and ReturnTo display a
    // record without putting it on the history.
    std::shared_ptr<Model> model;
    std::shared_ptr<UIView> current;
    std::shared_ptr<UIBase> popup;
    float idle_interval = 0;
    // Set by ShowPopup and cleared in the first update with neither mouse button held, so the
    // press that opened a popup cannot close it.
    bool flag = false;
    // True from the start of a change until Finish, Fail or OnDispose; ChangeView refuses to start
    // while it is set.
    bool loading = false;
    // From the new view's OnEnter call back to its OnShown: navigations asked
    // meanwhile (a listener's redirect) wait in `deferred`, in order.
    bool completing = false;
    std::deque<std::function<void()>> deferred;
    // The change in progress or last made; an older one calling back late
    // (after a logout, say) changes nothing.
    std::weak_ptr<Change> latest;
    BattleLogic::Events events;
    std::shared_ptr<UIRoot> instance;
};
RootStatics& S() { return eng::reset_static<RootStatics>(); }

struct CtrlStatics {
    std::shared_ptr<UIRootCtrl> inst;
};

// Anchors at the parent's corners with no size delta make the rectangle fill its parent at
// whatever size that has.
void stretch(eng::SceneObject& go) {
    if (auto* r = go.get<eng::LayoutRect>()) {
        r->set_anchor_min({0, 0});
        r->set_anchor_max({1, 1});
        r->set_size_delta({0, 0});
    }
    go.transform().set_local_position({});
    go.transform().set_local_scale(eng::Vec3::one());
}

// A held pointer can outlive its scene object, so both a null pointer and a destroyed component
// count as gone.
bool alive(const std::shared_ptr<UIBase>& ui) { return ui && !IsNone(ui); }

const eng::Camera* ui_camera() {
    auto ctrl = UIRootCtrl::inst();
    return ctrl && ctrl->defaultCamera ? ctrl->defaultCamera.get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- controller

void UIRootCtrl::Init() {
    // Does nothing once a controller is stored. When "UIRoot" is not found nothing is stored, so a
    // later call tries again.
    auto& st = eng::reset_static<CtrlStatics>();
    if (st.inst) return;
    eng::SceneObject* root = eng::Scenes::find("UIRoot");
    if (!root) {
        eng::log::warning("UIRoot is not found");
        return;
    }
    eng::keep_across_loads(*root);
    auto ctrl = HotGameObjectExt::RequireHotComponent<UIRootCtrl>(*root);
    if (auto* t = root->transform().find("ScreenSpace")) ctrl->defaultScreenSpaceCanvas = eng::Ref<eng::SceneObject>(t->owner());
    else eng::log::warning("defaultScreenSpaceCanvas is not assign properly");
    if (auto* t = root->transform().find("ScreenSpace/UIPanel")) ctrl->defaultPanel = eng::Ref<eng::SceneObject>(t->owner());
    else eng::log::warning("dafaultPanel is not assign properly");
    eng::Transform* cam = root->transform().find("UICamera3D");
    if (cam && cam->owner().get<eng::Camera>()) ctrl->defaultCamera = eng::Ref<eng::Camera>(*cam->owner().get<eng::Camera>());
    else eng::log::warning("defaultCamera is not assign properly");
    // The canvas size comes from the screen-space canvas's own rectangle, so it has to be read
    // after that canvas was found.
    if (ctrl->defaultScreenSpaceCanvas)
        if (auto* r = ctrl->defaultScreenSpaceCanvas->get<eng::LayoutRect>()) ctrl->canvasSize = r->rect().size();
    if (ctrl->canvasSize == eng::Vec2{0, 0}) eng::log::warning("canvasSize is not assign properly");
    // Stored even when some pieces are missing, which is why users of the controller test each
    // reference before taking it.
    st.inst = ctrl;
    ZRUIAnimation::InitUIRoot(ctrl->defaultPanel, {ctrl->canvasSize.x, ctrl->canvasSize.y, 0});
}

std::shared_ptr<UIRootCtrl> UIRootCtrl::inst() { return eng::reset_static<CtrlStatics>().inst; }

eng::Transform* UIRootCtrl::DefaultPanel() {
    auto ctrl = inst();
    return ctrl && ctrl->defaultPanel ? &ctrl->defaultPanel->transform() : nullptr;
}

// ---------------------------------------------------------------- navigation

std::shared_ptr<UIRoot> UIRoot::Instance() {
    // The cached component is used while it lives. Otherwise the panel is looked up by name, then
    // taken from the controller, so a rebuilt panel gets a new component.
    auto& s = S();
    if (alive(s.instance)) return s.instance;
    eng::SceneObject* panel = eng::Scenes::find("UIPanel");
    if (!panel) {
        if (auto ctrl = UIRootCtrl::inst(); ctrl && ctrl->defaultPanel) panel = ctrl->defaultPanel.get();
    }
    if (!panel) return nullptr;
    s.instance = HotGameObjectExt::RequireHotComponent<UIRoot>(*panel);
    return s.instance;
}

// Looks before it pops, so an unknown command leaves the history untouched. With A, B, C on the
// stack, asking for B drops C, takes B off as well and returns it, leaving A; the caller decides
// whether B goes back on.
std::shared_ptr<Model> UIRoot::PopToLast(const std::string& cmd) {
    auto& st = S().stackData;
    bool present = false;
    for (auto& m : st) present = present || m->cmd == cmd;
    if (!present) return nullptr;
    while (!st.empty()) {
        auto top = st.back();
        st.pop_back();
        if (top->cmd == cmd) return top;
    }
    return nullptr;
}

std::shared_ptr<Model> UIRoot::RecordFor(const std::string& cmd, const eng::rt::Any& param) {
    auto record = PopToLast(cmd);
    if (!record) return std::make_shared<Model>(Model{cmd, param});
    // A null parameter means none was given: the record keeps the one it was last opened with.
    if (!param.is_null()) record->objParam = param;
    return record;
}

// While a change is completing, the call is stored and replayed by Change::Completed. By then the
// flag is down, so the replay passes this test and runs for real.
bool UIRoot::Deferred(std::function<void()> navigation) {
    auto& s = S();
    if (!s.completing) return false;
    s.deferred.push_back(std::move(navigation));
    return true;
}

void UIRoot::Forward(const std::string& cmd, const eng::rt::Any& param) {
    if (Deferred([cmd, param] { Forward(cmd, param); })) return;
    auto record = RecordFor(cmd, param);
    // Pushing after RecordFor keeps a command from appearing twice through Forward: from A, B, C,
    // Forward("B") leaves A, B rather than A, B, C, B.
    S().stackData.push_back(record);
    ChangeView(record, true);
}

// Unlike Forward, the record is not put on the history: from A, B, C, Show("B") leaves A, and a
// later Return goes to A.
void UIRoot::Show(const std::string& cmd, const eng::rt::Any& param) {
    if (Deferred([cmd, param] { Show(cmd, param); })) return;
    ChangeView(RecordFor(cmd, param));
}

void UIRoot::Return(const eng::rt::Any& param) {
    if (Deferred([param] { Return(param); })) return;
    auto& s = S();
    if (s.stackData.empty()) {
        Forward("MainCity");
        return;
    }
    auto top = s.stackData.back();
    // The top is popped only when it is the view now shown. With A, B and B shown, B goes and A
    // appears; with only A on the stack and an unrecorded view shown, A stays and is shown.
    if (top == s.model) {
        s.stackData.pop_back();
        if (s.stackData.empty()) {
            Forward("MainCity");
            return;
        }
        top = s.stackData.back();
    }
    if (!param.is_null()) top->objParam = param;
    ChangeView(top);
}

void UIRoot::ReturnTo(const std::string& cmd, const eng::rt::Any& param) {
    auto& s = S();
    if (s.completing) {
        // The caller still hears of a missing view at once.
        bool present = false;
        for (auto& m : s.stackData) present = present || m->cmd == cmd;
        if (!present) throw eng::Exception("Exception", "要返回的界面不存在");
        // The history may change before the replay, so the command is looked up again then; an
        // error raised at that point is logged by Completed and does not reach this caller.
        s.deferred.push_back([cmd, param] { ReturnTo(cmd, param); });
        return;
    }
    auto record = PopToLast(cmd);
    if (!record) throw eng::Exception("Exception", "要返回的界面不存在");
    if (!param.is_null()) record->objParam = param;
    ChangeView(record);
}

void UIRoot::ClearStack() {
    S().stackData.clear();
    ReportStack();
}

std::shared_ptr<Model> UIRoot::model() { return S().model; }
std::shared_ptr<UIView> UIRoot::current() { return S().current; }
const std::vector<std::shared_ptr<Model>>& UIRoot::stack() { return S().stackData; }
bool UIRoot::loading() { return S().loading; }
BattleLogic::Events& UIRoot::events() { return S().events; }
UIRoot::ViewChanged& UIRoot::onViewChanged() { return S().onViewChanged; }
float UIRoot::idle_interval() { return S().idle_interval; }

void UIRoot::ReportStack() {
    auto& s = S();
    // With A on the history and B opened by Show, the report is A, B; with B already on top it is
    // not added twice.
    std::vector<std::string> cmds;
    for (auto& m : s.stackData) cmds.push_back(m->cmd);
    // The host reads the last entry as the view now shown.
    if (s.model && (s.stackData.empty() || s.stackData.back() != s.model)) cmds.push_back(s.model->cmd);
    if (viewStackReport) viewStackReport(std::move(cmds));
}

namespace {
// One view change in progress: the half-made view is taken down again when its
// creation or its entry fails, so later changes are not blocked for good.
struct Change {
    std::shared_ptr<Model> data;
    // Forward pushed `data`: a failed change takes it out of the history again.
    bool pushed = false;
    // Shared with the new view through Show, so the steps of both go into one timing record.
    std::shared_ptr<ZRTimeStatistic> timer;
    // Held weakly: a view keeps the change's callbacks, and the host owns it.
    std::weak_ptr<UIView> view;
    std::weak_ptr<UIView> old;
    // The old view's exit ran: a failed change shows it again.
    bool oldHidden = false;
    eng::Ref<eng::SceneObject> go;
    // Set by Finish and Fail. Once it is set, an exception is passed on to the caller instead of
    // taking the view down.
    bool done = false;
    // Tells whether this very change raised the shared flag, so that Completed lowers it once and
    // only for its own change.
    bool completing = false;

    bool Latest() const { return S().latest.lock().get() == this; }

    void Fail(const eng::Exception& e) {
        done = true;
        eng::log::error("界面加载失败:" + data->cmd + " " + e.full_text());
        // The half-made view goes with its object; the reference is empty when the type lookup
        // failed before the object was made.
        if (go) eng::destroy_now(*go);
        auto& s = S();
        s.loading = false;
        // Left in the history it would catch every later Return, failing again.
        if (pushed && data != s.model) {
            // Searched from the top, where the pushed record normally is. A reverse iterator's
            // base lies one place after its element, hence the step before base(): for the last of
            // three records it yields index 2. The test against the current model keeps the shown
            // view's own record in place.
            auto it = std::find(s.stackData.rbegin(), s.stackData.rend(), data);
            if (it != s.stackData.rend()) s.stackData.erase(std::next(it).base());
        }
        if (oldHidden) ShowOldAgain();
    }

    // The current view stays a shown one: the hidden old view enters again,
    // holding later changes until it has.
    void ShowOldAgain() {
        auto& s = S();
        auto from = old.lock();
        // The old view enters again only while it is still the current one and its object exists;
        // otherwise there is nothing to restore.
        if (!from || from != s.current || !from->gameObject) return;
        s.loading = true;
        // Held by the view's call back, which may come long after this change's own callbacks went.
        std::shared_ptr<Change> keep = s.latest.lock();
        try {
            // A call back after the root went (or a later change began) changes nothing.
            from->Show(nullptr, from->model, [keep] {
                if (keep && keep->Latest()) S().loading = false;
            });
        } catch (const eng::Exception& again) {
            // It cannot show either: no view is current, so the next change starts afresh.
            eng::log::error("界面加载失败:" + (from->model ? from->model->cmd : std::string()) + " " + again.full_text());
            s.loading = false;
            s.current = nullptr;
            from->Dispose();
        }
    }

    // Once, and only while this is the latest change: a view that calls back
    // twice, or after the root went, changes nothing more.
    void Finish() {
        if (done || !Latest()) return;
        done = true;
        auto& s = S();
        auto from = old.lock();
        auto to = view.lock();
        // The old view was only hidden until now, so that a failed entry could bring it back. From
        // here on the new view has taken over.
        if (from) {
            from->Dispose();
            timer->Record("dispose_old");
        } else {
            timer->Record("show");
        }
        s.loading = false;
        s.model = data;
        // Has to be raised before the listeners run: loading is already down, so a redirect from a
        // listener would otherwise start a change before `current` names the new view.
        completing = s.completing = true;
        try {
            s.onViewChanged.Call(from, to);
        } catch (...) {
            // A throwing listener must not leave the flag up, or later navigations would only be
            // queued.
            Completed();
            throw;
        }
        timer->Record("onViewChanged");
        s.current = to;
        UIRoot::ReportStack();
    }

    // After the new view's OnShown: the navigations asked meanwhile, in order.
    void Completed() {
        if (!completing) return;
        completing = false;
        auto& s = S();
        s.completing = false;
        // Stops as soon as a replayed navigation is itself completing; the Completed call of that
        // change then works through the rest of the queue, which keeps the order.
        while (!s.completing && !s.deferred.empty()) {
            auto next = std::move(s.deferred.front());
            s.deferred.pop_front();
            try {
                next();
            } catch (const eng::Exception& e) {
                eng::log::error(e.full_text());
            }
        }
    }
};
}  // namespace

void UIRoot::ChangeView(const std::shared_ptr<Model>& data, bool pushed) {
    auto& s = S();
    if (s.loading) return;
    auto root = Instance();
    if (!root) {
        eng::log::error("UIPanel is not found");
        return;
    }
    // Raised before any view code runs. Every way out of the change has to lower it again, or
    // later changes are ignored.
    s.loading = true;
    auto change = std::make_shared<Change>();
    s.latest = change;
    change->data = data;
    change->pushed = pushed;
    change->timer = std::make_shared<ZRTimeStatistic>("界面加载:" + data->cmd);
    try {
        // The command doubles as the view's type name; "Post" looks up the type "Post" and makes
        // an object called "View-Post".
        const eng::rt::TypeInfo& type = ReflectFactory::GetType(data->cmd);
        change->go = eng::SceneObject::create("View-" + data->cmd, &root->gameObject->transform());
        change->go->add<eng::LayoutRect>();
        change->go->set_layer(eng::layers::kUI);
        stretch(*change->go);
        // The component is added only after the object has its rectangle, layer and size, so the
        // view's creation code finds them ready.
        auto view = std::dynamic_pointer_cast<UIView>(HotGameObjectExt::AddHotComponent(*change->go, type));
        if (!view) throw eng::InvalidCastError("Specified cast is not valid.");
        // An error during OnCreate shows as this flag, so it is turned into an exception here to
        // take the same path to Fail as the others.
        if (view->CreateFailed()) throw eng::InvalidOperationError("OnCreate failed");
        change->view = view;
        change->timer->Record("prepare1");
        // Reached only once the new view exists, so a failed creation does not get as far as the
        // dialogs' change handling.
        HotBaseDialog::OnChangeView();
        // First among the panel's children puts the view behind whatever else lives there.
        change->go->transform().set_as_first_sibling();
        change->timer->Record("prepare2");
        std::shared_ptr<UIView> old = alive(s.current) ? s.current : nullptr;
        change->old = old;
        // May run long after ChangeView returned, when the old view's exit ends, so it needs its
        // own error handling; the outer catch covers only what happens during this call.
        auto enter = [change] {
            try {
                if (!change->Latest()) return;
                auto view = change->view.lock();
                if (!view) throw eng::InvalidOperationError("the new view was destroyed");
                view->Show(change->timer, change->data, [change] { change->Finish(); },
                           [change] { change->Completed(); });
            } catch (const eng::Exception& e) {
                // Finish already made the new view the current one, so its object must not be
                // destroyed; the exception goes on to the caller.
                if (change->done) throw;
                change->Fail(e);
            }
        };
        if (old) {
            old->Hide([change, enter] {
                // Set before entering, so that a failure inside enter() brings the hidden old view
                // back.
                change->oldHidden = true;
                change->timer->Record("hide_old");
                enter();
            });
        } else {
            enter();
        }
    } catch (const eng::Exception& e) {
        if (change->done) throw;
        change->Fail(e);
    }
}

// ---------------------------------------------------------------- popup, idle, clicks

void UIRoot::ShowPopup(const std::shared_ptr<UIBase>& popup) {
    auto& s = S();
    // Only one popup is kept: opening another disposes the one before.
    if (alive(s.popup)) s.popup->Dispose();
    s.popup = popup;
    s.flag = true;
}

void UIRoot::HidePopup() {
    auto& s = S();
    if (alive(s.popup)) s.popup->Dispose();
}

std::shared_ptr<UIBase> UIRoot::popup() {
    auto& s = S();
    return alive(s.popup) ? s.popup : nullptr;
}

void UIRoot::OnCreate() {
    if (!gameObject) return;
    auto go = LogicUtils::AddGameObjectChild(&gameObject->transform(), "BuildOut/ScenePrefabs/Common/UIScreenEffect.prefab");
    if (go) effect = HotGameObjectExt::RequireHotComponent<UIScreenEffect>(*go);
}

void UIRoot::OnClick(eng::Vec2 screen) {
    if (!alive(effect) || !rectTransform()) return;
    PlayScreenEffectAt(*effect->gameObject, *rectTransform(), screen);
}

void UIRoot::OnUpdate(float deltaTime) {
    auto& s = S();
    // Adds up frame times and goes back to 0 while a button is held: 50 frames of 0.02 give about
    // 1, and one held frame clears it. A press still covered by `flag` does not reset it.
    s.idle_interval += deltaTime;
    click.Detect([this](eng::Vec2 p) { OnClick(p); }, MoveEff);
    if (eng::input::mouse_held(0) || eng::input::mouse_held(1)) {
        if (s.flag) return;
        s.idle_interval = 0;
        if (!alive(s.popup)) return;
        eng::Vec2 pointer = eng::input::mouse_position();
        if (auto* r = s.popup->rectTransform()) {
            if (eng::ui::rectangle_contains_screen_point(*r, pointer, ui_camera())) return;
            const eng::Camera* mapCamera = hooks().mapCamera();
            // The rectangle is tested with the map's camera too, so a press that hits it through
            // either camera keeps the popup. A popup without a rectangle is closed by any press.
            if (mapCamera && eng::ui::rectangle_contains_screen_point(*r, pointer, mapCamera)) return;
        }
        s.popup->Dispose();
    }
    s.flag = false;
}

void UIRoot::OnDispose() {
    auto& s = S();
    // Dropping the listeners, the queue and `latest` makes a change still under way harmless: its
    // late callbacks fail the Latest() test and touch nothing.
    s.onViewChanged.Clear();
    s.stackData.clear();
    s.events.Clear();
    s.model = nullptr;
    s.current = nullptr;
    s.loading = false;
    s.completing = false;
    s.deferred.clear();
    s.latest.reset();
    if (s.instance.get() == this) s.instance = nullptr;
}

// ---------------------------------------------------------------- jump to a function

UIRoot::Hooks& UIRoot::hooks() {
    // Kept apart from S() and not cleared by OnDispose, so hooks set once at start-up still work
    // after the root was disposed.
    static Hooks h;
    return h;
}

void UIRoot::JumpToFunction(const std::string& resForwardId) {
    auto row = ZRSqlite::inst().CacheQueryOne("t_resourece_forward", "id", resForwardId);
    if (!row) {
        eng::log::error("未在t_resourece_forward找到id:" + resForwardId + "的配置");
        return;
    }
    // Shared because the condition check may answer after this function returned; the callback
    // then still needs the row's data.
    auto config = std::make_shared<JumpToFunctionConfig>(*row);
    auto condition = config->ConditionConfig();
    if (!condition) {
        Jump(*config);
        return;
    }
    hooks().checkCondition(
        [config, condition](bool ok) {
            if (ok) Jump(*config);
            else AlertManager::ShowMini(condition->desc, 1.7f);
        },
        condition->rule, {condition->param});
}

void UIRoot::Jump(const JumpToFunctionConfig& config) {
    const auto& p = config.ForwardParams();
    // A parameter the table row lacks reads as an empty string instead of running past the end.
    auto param = [&p](size_t i) { return i < p.size() ? p[i] : std::string(); };
    // Some targets open only from "Post". From elsewhere the jump just goes to "Post": a
    // FunctionView row is forwarded to its own view only when "Post" is already shown.
    bool atPost = S().model && S().model->cmd == "Post";
    switch (config.ForwardType()) {
        case ResourceForwardType::Adventure: hooks().jumpToAdvMapTile(param(0), param(1)); break;
        case ResourceForwardType::Shop: break;
        case ResourceForwardType::NanMan:
            if (atPost) hooks().showTrainPointLevels("1001");
            else Forward("Post");
            break;
        case ResourceForwardType::FunctionView:
            if (atPost) Forward(param(0));
            else Forward("Post");
            break;
        case ResourceForwardType::WorldBoss:
            if (atPost) hooks().showBattleDialog(param(0));
            else Forward("Post");
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- effects

void PlayScreenEffectAt(eng::SceneObject& effect, const eng::LayoutRect& rect, eng::Vec2 screen) {
    eng::Vec2 local;
    // A point that cannot be mapped into the rectangle leaves the effect where it was, without a
    // restart.
    if (!eng::ui::screen_point_to_local_point_in_rectangle(rect, screen, ui_camera(), local)) return;
    effect.transform().set_local_position({local.x, local.y, 0});
    effect.transform().set_as_last_sibling();
    // Switching off and on restarts an effect that is still active from the click before.
    effect.set_active(false);
    effect.set_active(true);
}

void UIScreenEffect::OnCreate() {
    if (gameObject) wrapper = UIWrapper::UIWrapper_UIScreenEffect::BindValue(*gameObject);
    SetLook(true);
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>().AddListener(
        ENG_METHOD(this, UIScreenEffect::OnPathWalkable));
    UIRoot::onViewChanged().AddListener(ENG_METHOD(this, UIScreenEffect::OnViewChanged));
}

void UIScreenEffect::OnDispose() {
    // The handlers have to be named exactly as in OnCreate for the removal to match.
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_PATH_WALKABLE>().RemoveListener(
        ENG_METHOD(this, UIScreenEffect::OnPathWalkable));
    UIRoot::onViewChanged().RemoveListener(ENG_METHOD(this, UIScreenEffect::OnViewChanged));
}

void UIScreenEffect::OnPathWalkable(bool walkable) { SetLook(walkable); }
// Brings back the normal look, so the mark for an unreachable tile does not carry over into the
// next view.
void UIScreenEffect::OnViewChanged(const std::shared_ptr<UIView>&, const std::shared_ptr<UIView>&) { SetLook(true); }

void UIScreenEffect::SetLook(bool walkable) {
    if (!wrapper) return;
    if (wrapper->GO_enable) wrapper->GO_enable->set_active(walkable);
    if (wrapper->GO_disable) wrapper->GO_disable->set_active(!walkable);
}

void UIRootScreenPointerEffCtrl::Awake() {
    if (gameObject)
        if (auto* r = gameObject->get<eng::LayoutRect>()) RectTrans = eng::Ref<eng::LayoutRect>(*r);
}

void UIRootScreenPointerEffCtrl::Update() {
    click.Detect([this](eng::Vec2 p) { OnClick(p); }, MoveEff);
}

void UIRootScreenPointerEffCtrl::OnClick(eng::Vec2 screen) {
    if (!RectTrans || !gameObject) return;
    if (!ClickEff) {
        // Made on the first click and then reused, so the scale is set once; if loading fails, the
        // next click tries again.
        ClickEff = LogicUtils::AddGameObjectChild(&gameObject->transform(), "BuildOut/Art/Effect_q41/ef_ui_dianjixiaoguo.prefab");
        if (!ClickEff) return;
        ClickEff->transform().set_local_scale({2, 2, 2});
    }
    PlayScreenEffectAt(*ClickEff, *RectTrans, screen);
}
