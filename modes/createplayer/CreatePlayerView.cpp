/*
 * Turns the rows of t_create_player into pages that the player leafs through and picks from.
 * OnEnter binds the widgets, loads the rows into `configs` and hooks up the buttons; OnShown
 * starts the opening animations and draws page 0 behind the still hidden selection. The arrows,
 * the drawing and the create request share one index, `current`, which is clamped before it is
 * used on the rows. OnEnter has to come first, because the other steps test `wrapper` and
 * `configs` to learn whether there is anything to show. OnHide stops both timed sequences before
 * it unloads the scene.
 */
#include "modes/createplayer/CreatePlayerView.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_async.h"
#include "engine/tween/shortcuts.h"
#include "modes/createplayer/CreateRoleSteps.h"

void CreatePlayerView::RegisterMembers(eng::rt::ClassBuilder<CreatePlayerView>& c) {
    c.static_field("Command", &CreatePlayerView::Command);
    c.method("TurnPage", &CreatePlayerView::TurnPage);
    c.method("ShowPlayerInfo", &CreatePlayerView::ShowPlayerInfo);
    c.method("GotoBeginnerGuidance", &CreatePlayerView::GotoBeginnerGuidance);
}

namespace {
// Gives null when the object is not in a loaded scene, so the callers test the animator before
// playing it.
eng::Animator* AnimatorOf(const char* name) {
    eng::SceneObject* go = eng::Scenes::find(name);
    return go ? go->get<eng::Animator>() : nullptr;
}
}  // namespace

// Both ways out run `callback`, so the caller's navigation goes on even without a canvas. In that
// case `wrapper` stays unset, which makes OnShown return at once.
void CreatePlayerView::OnEnter(Done callback) {
    // Without the login's scene there is no book to show; navigation still goes on.
    eng::SceneObject* anchor = eng::Scenes::find(kBookAnchor);
    canvas = anchor ? anchor->get_in_children<eng::Canvas>(true) : nullptr;
    if (!canvas) {
        eng::log::error(std::string("CreatePlayerView: no canvas under ") + kBookAnchor);
        if (callback) callback();
        return;
    }
    // Two bindings: `wrapper` covers the canvas inside the borrowed 3D scene, `wrapper1` the
    // view's own object. The page texts and the enter button are in the first, the arrows in the
    // second.
    wrapper = UIWrapper::UIWrapper_CreatePlayer3DView::CreateWrapper(&canvas->owner().transform());
    wrapper1 = UIWrapper::UIWrapper_CreatePlayerView::CreateWrapper(&gameObject->transform());
    if (eng::SceneObject* camera = eng::Scenes::find_with_tag("MainCamera"))
        camera_animator = camera->get<eng::Animator>();
    desk_Anim = AnimatorOf(kDesk);
    book_Anim = AnimatorOf(kPaper);
    if (wrapper->GO_SelectPlayer) {
        group = wrapper->GO_SelectPlayer->get<eng::CanvasGroup>();
        // TurnPage fades the page through this group, so one is added when the object carries
        // none.
        if (!group) group = &wrapper->GO_SelectPlayer->add<eng::CanvasGroup>();
    }
    ShowSelection(false);
    try {
        configs = ZRSqlite::inst().SqlQuery("select * from t_create_player");
    } catch (const std::exception& e) {
        // With no rows the view still opens; TurnPage, ShowPlayerInfo and CreateRole each return
        // early on an empty `configs`.
        configs.clear();
        eng::log::error(std::string("t_create_player: ") + eng::exception_text(e));
    }

    // The listeners hold the view weakly, so a button cannot keep it alive, and a click after its
    // end does nothing.
    std::weak_ptr<CreatePlayerView> weak = std::static_pointer_cast<CreatePlayerView>(shared_from_this());
    if (auto enter = wrapper->Btn_enter.lock(); enter && !IsNone(enter))
        enter->onClick().add_listener([weak] {
            if (auto v = weak.lock(); v && !IsNone(v)) v->OnClickEnter();
        });
    if (wrapper1->Btn_right)
        wrapper1->Btn_right->on_click.add_listener([weak] {
            if (auto v = weak.lock(); v && !IsNone(v)) {
                // The index moves first and TurnPage checks it afterwards. With 3 rows and
                // `current` at 2, a further step gives 3, which TurnPage sets back to 2 without an
                // animation.
                ++v->current;
                v->TurnPage(false);
            }
        });
    if (wrapper1->Btn_left)
        wrapper1->Btn_left->on_click.add_listener([weak] {
            if (auto v = weak.lock(); v && !IsNone(v)) {
                --v->current;
                v->TurnPage(true);
            }
        });
    if (callback) callback();
}

void CreatePlayerView::ShowSelection(bool shown) {
    if (wrapper && wrapper->GO_SelectPlayer) wrapper->GO_SelectPlayer->set_active(shown);
    if (wrapper1 && wrapper1->GO_SelectPlayer) wrapper1->GO_SelectPlayer->set_active(shown);
}

void CreatePlayerView::OnShown() {
    if (!wrapper) return;
    ShowSelection(false);
    if (camera_animator) camera_animator->play(kCameraState);
    // The desk replays the clip it carries.
    if (desk_Anim && desk_Anim->clip()) desk_Anim->play(*desk_Anim->clip());
    std::weak_ptr<CreatePlayerView> weak = std::static_pointer_cast<CreatePlayerView>(shared_from_this());
    eng::tween::SequencePtr reveal = eng::tween::sequence();
    // The selection appears 6.5 seconds after the camera and desk start to play. The page is
    // filled below without waiting for that.
    reveal->append_interval(kRevealDelay).append_callback([weak] {
        if (auto v = weak.lock(); v && !IsNone(v)) v->ShowSelection(true);
    });
    reveal->set_target(*gameObject);
    _reveal = reveal;
    current = 0;
    ShowPlayerInfo();
}

void CreatePlayerView::TurnPage(bool filp) {
    if (configs.empty()) return;
    const int count = static_cast<int>(configs.size());
    if (current < 0 || current > count - 1) {
        current = std::clamp(current, 0, count - 1);
        return;
    }
    if (book_Anim) book_Anim->play(filp ? kTurnBackward : kTurnForward);
    // A quick second click drops the turn under way together with its pending redraw. The new
    // sequence fades to 0 and back to 1, so the page ends fully visible wherever the old fade
    // stopped.
    if (_turn) _turn->kill();
    std::weak_ptr<CreatePlayerView> weak = std::static_pointer_cast<CreatePlayerView>(shared_from_this());
    eng::tween::SequencePtr turn = eng::tween::sequence();
    // The texts change at 0.5 + 0.5 = 1 second, while the page is faded out, and the turn ends at
    // 1.5 seconds. Without a group, plain intervals keep the same timing.
    if (group) turn->append(eng::tween::fade(*group, 0, kFadeSeconds));
    else turn->append_interval(kFadeSeconds);
    turn->append_interval(kTurnWait).append_callback([weak] {
        if (auto v = weak.lock(); v && !IsNone(v)) v->ShowPlayerInfo();
    });
    if (group) turn->append(eng::tween::fade(*group, 1, kFadeSeconds));
    else turn->append_interval(kFadeSeconds);
    turn->set_target(*gameObject);
    _turn = turn;
}

void CreatePlayerView::ShowPlayerInfo() {
    if (!wrapper || configs.empty()) return;
    const int count = static_cast<int>(configs.size());
    current = std::clamp(current, 0, count - 1);
    const ZRSqliteRow& row = *configs[static_cast<size_t>(current)];
    // Of 3 rows, row 0 hides the left arrow and row 2 the right one; a single row hides both.
    if (wrapper1 && wrapper1->Btn_right) wrapper1->Btn_right->owner().set_active(current + 1 != count);
    if (wrapper1 && wrapper1->Btn_left) wrapper1->Btn_left->owner().set_active(current != 0);
    const auto put = [&row](const eng::Ref<eng::Text>& text, const char* column) {
        if (text) text->text = row[column];
    };
    put(wrapper->Text_title, "title");
    put(wrapper->Text_desc1, "desc1");
    put(wrapper->Text_desc2, "desc2");
    put(wrapper->Text_desc3, "desc3");
    put(wrapper->Text_desc4, "desc4");
}

void CreatePlayerView::OnClickEnter() {
    CreateRole([] { CreateRoleSteps::EnterAfterCreation(true); }, CreateRoleSteps::Toast);
}

// Without rows neither callback runs. Otherwise the row's "id" goes out as text, just as the query
// returned it.
void CreatePlayerView::CreateRole(std::function<void()> cbSuccuss, ZRCallBackString cbError) {
    if (configs.empty()) return;
    current = std::clamp(current, 0, static_cast<int>(configs.size()) - 1);
    const std::string id = (*configs[static_cast<size_t>(current)])["id"];
    CreateRoleSteps::Create(eng::Json{{"id", id}}, std::move(cbSuccuss), std::move(cbError));
}

void CreatePlayerView::GotoBeginnerGuidance() { CreateRoleSteps::GotoBeginnerGuidance(); }

void CreatePlayerView::OnHide() {
    // Killed first, so that no delayed callback redraws or reveals the page once the scene is
    // being unloaded.
    if (_reveal) _reveal->kill();
    if (_turn) _turn->kill();
    for (eng::Scene* scene : eng::Scenes::loaded())
        if (scene->name() == kScene) {
            eng::unload_scene_async(*scene);
            return;
        }
}
