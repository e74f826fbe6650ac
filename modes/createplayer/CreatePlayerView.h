#pragma once
// Role creation on the book ("CreatePlayer"): the rows of t_create_player are
// pages of a book in the login's 3D scene "Map_Player", which this view
// borrows and unloads when it hides. The arrows turn the pages; the enter
// button creates the role of the page on display, enters the game and moves
// on to the beginners' adventure map.
#include <functional>
#include <memory>
#include <string>

#include "data/ZRSqlite.h"
#include "engine/anim_events.h"
#include "engine/reflect.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "net/RpcClient.h"
#include "ui/bindings/generated/CreatePlayerScene.h"
#include "ui/core/UIView.h"

class CreatePlayerView : public UIView {
    ZR_CLASS(CreatePlayerView, UIView, "CreatePlayerView")

public:
    static constexpr const char* Command = "CreatePlayer";
    static constexpr const char* kScene = "Map_Player";
    static constexpr const char* kBookAnchor = "book_anchor";
    static constexpr const char* kDesk = "map_player_book";
    static constexpr const char* kPaper = "map_player_paper";
    static constexpr const char* kCameraState = "map_player_cam";
    static constexpr const char* kTurnForward = "fanye_zheng";
    static constexpr const char* kTurnBackward = "fanye_dao";
    static constexpr float kRevealDelay = 6.5f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kTurnWait = 0.5f;

    eng::Ref<eng::Animator> camera_animator;
    eng::Ref<eng::Animator> desk_Anim;
    eng::Ref<eng::Animator> book_Anim;
    eng::Ref<eng::Canvas> canvas;
    int current = 0;
    ZRSqliteRows configs;
    eng::Ref<eng::CanvasGroup> group;
    std::shared_ptr<UIWrapper::UIWrapper_CreatePlayer3DView> wrapper;
    std::shared_ptr<UIWrapper::UIWrapper_CreatePlayerView> wrapper1;

    // `filp`: backward. Out of the rows, `current` is only clamped.
    void TurnPage(bool filp);
    // Draws the row at `current` and shows the arrows that lead somewhere.
    void ShowPlayerInfo();
    void CreateRole(std::function<void()> cbSuccuss, ZRCallBackString cbError);
    void GotoBeginnerGuidance();

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;

private:
    void ShowSelection(bool shown);
    void OnClickEnter();
    eng::tween::TweenPtr _reveal;
    eng::tween::TweenPtr _turn;
};
