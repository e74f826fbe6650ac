/*
 * Runs the card-draw screen from entry to award list: the cats are rendered into textures, the
 * pack list is fetched and one button group is built per entry. A draw request's reply updates the
 * pack, then loads an extra scene where the player holds a shell, coins scatter and the cards are
 * revealed one by one. Most steps are asynchronous, so they carry the token taken when the screen
 * was shown, and Live drops those of an earlier showing. OnEnter must come before OnShown, since
 * it creates the wrapper the later steps use. OnHide ends the pending work and gives the textures
 * back.
 */
#include "modes/collection/carddraw/DivinationView.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

#include "cards/CardEnums.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "engine/asset.h"
#include "engine/input.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/scene_async.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/layout_group.h"
#include "framework/CallRecord.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/collection/carddraw/DivinationCardPreviewDialogCtrl.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "modes/collection/carddraw/DivinationTurtleBtnCtrl.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/ResourceData.h"
#include "player/ResourceSystem.h"
#include "presentation/AnimationPlayedThrough.h"
#include "services/guidance/GuidanceBaseCtrl.h"
#include "services/guidance/GuidanceControllers.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIButton.h"

namespace {

// Never defined: it only serves as a distinct template argument for the static behind drawCards.
struct DivinationDrawCardsTag;

// Accepts an empty ref and does nothing, so callers can pass template parts that may be missing.
void DivinationViewShow(const eng::Ref<eng::SceneObject>& go, bool active) {
    if (go) go->set_active(active);
}

// Yields an empty ref both when the path leads nowhere and when the object there lacks the
// component. Callers therefore test the result before use.
template <class C>
eng::Ref<C> DivinationViewFind(eng::Transform& root, const std::string& path) {
    eng::Transform* t = root.find(path);
    return eng::Ref<C>(t ? t->owner().get<C>() : nullptr);
}

// A scene that is still loading is passed over, so null means "not usable yet" as well as "not
// there".
eng::Scene* DivinationLoadedScene(const std::string& name) {
    for (eng::Scene* scene : eng::Scenes::loaded())
        if (scene && scene->name() == name && scene->is_loaded()) return scene;
    return nullptr;
}

// A root of `scene` by name, or an object below one by path.
eng::SceneObject* DivinationSceneObject(eng::Scene* scene, const std::string& name) {
    // Roots are tried in order, each by its own name first and then by a path below it; the first
    // match wins. A null scene gives null, which lets the draw go on when its scene did not load.
    if (!scene) return nullptr;
    for (const auto& root : scene->roots()) {
        if (!root) continue;
        if (root->name() == name) return root.get();
        if (eng::Transform* t = root->transform().find(name)) return &t->owner();
    }
    return nullptr;
}

// The length of the clip an animator plays, or of its graph's default (else
// first) state's clip before it plays one.
float DivinationClipLength(const eng::Animator* animator) {
    // Each fallback is tried only when the one before has nothing: the playing clip, the default
    // state, the first state. The result is 0 when there is no animator, graph, state or clip, so
    // callers must cope with a zero length.
    if (!animator) return 0;
    if (const eng::AnimationClip* clip = animator->clip()) return clip->length;
    const eng::AnimGraphOverride* graph = animator->controller();
    if (!graph || graph->states().empty()) return 0;
    const eng::AnimGraphOverride::State* state = graph->find_state(graph->default_state);
    if (!state) state = &graph->states().front();
    const eng::AnimationClip* clip = graph->slot(state->slot);
    return clip ? clip->length : 0;
}

// The shift is relative, so repeated calls add up. OnDrawSceneLoaded lifts the cats by kCatLift
// and HideDivinationAnimScene lowers them by the same amount; the two have to stay paired.
void DivinationMoveLocalY(const eng::Ref<eng::SceneObject>& go, float dy) {
    if (!go) return;
    eng::Vec3 p = go->transform().local_position();
    p.y += dy;
    go->transform().set_local_position(p);
}

}  // namespace

// The code here sets it to 1 once a draw request is sent, and to 2 when the request fails, is
// refused, or its award dialog cannot open.
int& DivinationView::drawCards = eng::reset_static<int, DivinationDrawCardsTag>();

// The strings are the names the members are registered under, so each has to keep its exact
// spelling, "OnClickOenTime" included, for lookups by name to succeed.
void DivinationView::RegisterMembers(eng::rt::ClassBuilder<DivinationView>& c) {
    c.static_field("Command", &DivinationView::Command);
    c.method("OnClickOenTime", &DivinationView::OnClickOenTime);
    c.method("OnClickTenTime", &DivinationView::OnClickTenTime);
    c.method("OnClickCardPreviewBtn", &DivinationView::OnClickCardPreviewBtn);
}

// Works only while a shared_ptr owns the view, so not from its constructor. Callbacks turn the
// result into a weak_ptr so that they do not prolong the view's life.
std::shared_ptr<DivinationView> DivinationView::Self() {
    return std::static_pointer_cast<DivinationView>(shared_from_this());
}

// The flag alone is not enough. If a request leaves with token 1, hiding makes the token 2 and
// showing again makes it 3: the view is shown once more, yet the old reply still fails the
// comparison and is dropped.
bool DivinationView::Live(unsigned token) const { return shown && token == showToken && !IsNone(this); }

// ---------------------------------------------------------------- entering

void DivinationView::OnEnter(Done callback) {
    // The base gets no callback because this method calls it itself, once, on the failure path or
    // at the very end when everything is wired.
    ModeViewBase::OnEnter(nullptr);
    // A wrapper that still has its object is reused on a later entry. The code below therefore has
    // to clear old listeners, tweens and textures before it sets new ones.
    if (!wrapper || !wrapper->gameObject) {
        // A screen whose template does not load shows nothing; navigation goes on.
        try {
            wrapper = UIWrapper::UIWrapper_DivinationScene::CreateWrapper(&gameObject->transform());
        } catch (const eng::Exception& e) {
            eng::log::error(std::string("DivinationView: ") + e.message());
            wrapper.reset();
            if (callback) callback();
            return;
        }
    }
    eng::Transform& root = wrapper->gameObject->transform();
    Cat1Animator = DivinationViewFind<eng::Animator>(root, "YellowCatModelStudioRoom/cat_1");
    Cat2Animator = DivinationViewFind<eng::Animator>(root, "BlackCatModelStudioRoom/cat_2");
    MiddleCatAnimator = DivinationViewFind<eng::Animator>(root, "MiddleCatStudioRoom/cat_3/content");
    eng::Transform* middle = root.find("MiddleCatStudioRoom/cat_3");
    MiddleCatGo = eng::Ref<eng::SceneObject>(middle ? &middle->owner() : nullptr);
    Cat1Camera = DivinationViewFind<eng::Camera>(root, "YellowCatModelStudioRoom/Camera");
    Cat2Camera = DivinationViewFind<eng::Camera>(root, "BlackCatModelStudioRoom/Camera");
    MiddleCatCamera = DivinationViewFind<eng::Camera>(root, "MiddleCatStudioRoom/Camera");

    // Gives back textures from an earlier entry first; overwriting the pointers below would lose
    // them without releasing them to the temporary pool.
    ReleaseTextures();
    using eng::RenderTexture;
    using eng::RenderTextureFormat;
    Cat1RenderTex = RenderTexture::get_temporary(700, 1090, 16, RenderTextureFormat::ARGB32);
    Cat2RenderTex = RenderTexture::get_temporary(700, 1090, 16, RenderTextureFormat::ARGB32);
    MiddleCatRenderTex = RenderTexture::get_temporary(1180, 740, 0, RenderTextureFormat::ARGB32);
    const std::pair<eng::Camera*, RenderTexture*> targets[] = {{Cat1Camera.get(), Cat1RenderTex.get()},
                                                               {Cat2Camera.get(), Cat2RenderTex.get()},
                                                               {MiddleCatCamera.get(), MiddleCatRenderTex.get()}};
    for (const auto& [camera, texture] : targets)
        if (camera) camera->target_texture = eng::Ref<RenderTexture>(texture);
    // Each texture joins two ends: a camera draws into it and the image of the same cat shows it.
    // ReleaseTextures later undoes the camera's end.
    if (wrapper->RawImage_Cat1) wrapper->RawImage_Cat1->texture = eng::Ref<eng::Texture>(Cat1RenderTex.get());
    if (wrapper->RawImage_Cat2) wrapper->RawImage_Cat2->texture = eng::Ref<eng::Texture>(Cat2RenderTex.get());
    if (wrapper->RawImage_MiddleCat) {
        wrapper->RawImage_MiddleCat->texture = eng::Ref<eng::Texture>(MiddleCatRenderTex.get());
        wrapper->RawImage_MiddleCat->set_native_size();
    }

    TurtleShellBtn = eng::Ref<UIButtonLongPress>(
        wrapper->Btn_TurtleShell ? wrapper->Btn_TurtleShell->owner().get<UIButtonLongPress>() : nullptr);
    if (TurtleShellBtn) {
        // The button itself sets no minimum hold. The hold that counts for a draw is compared with
        // TurtleShellBtnPressTriggerTime in OnTurtleShellBtnPressUp.
        TurtleShellBtn->TriggerTime = 0;
        // The button stores these callbacks, so a strong pointer in them could keep the view alive
        // through its own widget.
        std::weak_ptr<DivinationView> weak = Self();
        TurtleShellBtn->LongPressed = ZRCallBackFloat([weak](float held) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTurtleShellBtnPressing(held);
        });
        TurtleShellBtn->OnPointerUpCb = ZRCallBackFloat([weak](float held) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTurtleShellBtnPressUp(held);
        });
        TurtleShellBtn->OnPointerDownCb = ZRCallBackVoid([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTurtleSheelBtnPressDown();
        });
    }

    // Any mask from before is closed first, since a new id would overwrite the only handle to it.
    // The new mask, shown only when guidance is due, stays until the pack list arrives, its
    // request fails or the screen hides.
    CloseMask();
    if (GuidanceSystemManager::Instance().CheckNeedShowGuidance(Command))
        if (AlertLoading* loading = AlertLoading::Instance()) maskId = loading->Show();

    if (wrapper->Btn_DivinationCardPreview) {
        // The button may survive from an earlier entry with its listener attached; without this,
        // one click would open the preview once per entry.
        wrapper->Btn_DivinationCardPreview->on_click.remove_all_listeners();
        std::weak_ptr<DivinationView> weak = Self();
        wrapper->Btn_DivinationCardPreview->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickCardPreviewBtn();
        });
    }
    // The light's loop has no end, so the old one is killed before another starts on the same
    // image. One second fading to 0 and one second back to 1 make a two-second pulse.
    if (previewLightTween) previewLightTween->kill();
    previewLightTween.reset();
    if (eng::Image* light = wrapper->Image_PreviewBtnLight.get()) {
        auto seq = eng::tween::sequence();
        seq->append(eng::tween::fade(*light, 0, 1));
        seq->append(eng::tween::fade(*light, 1, 1));
        seq->set_loops(-1);
        seq->set_target(light->owner());
        previewLightTween = seq;
    }

    RedPointList = {wrapper->GO_cat1RedPoint, wrapper->GO_cat2RedPoint};
    if (callback) callback();
}

void DivinationView::OnShown() {
    // The token moves on before the request below copies it, so that reply belongs to this showing
    // and not to an earlier one.
    ++showToken;
    shown = true;
    if (!wrapper || !wrapper->gameObject) return;
    DivinationViewShow(wrapper->GO_DivinationAnimPanle, false);
    // The bar comes with the login; without it there is no frame to show.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
    // A missing toggle still takes its place as an empty ref, because GetCardPackDatas pairs
    // positions with ids: index 0 with pack "1", index 1 with pack "2".
    CatToggleList.clear();
    for (const auto& image : {wrapper->RawImage_Cat1, wrapper->RawImage_Cat2})
        CatToggleList.emplace_back(image ? image->owner().get<eng::Toggle>() : nullptr);

    const unsigned token = showToken;
    std::weak_ptr<DivinationView> weak = Self();
    RpcClient::inst()->Rpc(
        kPackListCmd, eng::Json::object(),
        [weak, token](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || !self->Live(token)) return;
            self->GetCardPackDatas(reply);
        },
        [weak, token](const std::string& error) {
            auto self = weak.lock();
            if (!self || !self->Live(token)) return;
            // The mask would otherwise stay over the screen, as the other place that lifts it
            // while the screen is shown is the success path.
            self->CloseMask();
            AlertManager::ShowMini(error, 1.7f);
        });
}

// Can be called at any time: an empty id means no mask is open. The id is cleared even if the
// loading alert no longer exists, so a second call does nothing.
void DivinationView::CloseMask() {
    if (maskId.empty()) return;
    if (AlertLoading* loading = AlertLoading::Instance()) loading->Hide(maskId);
    maskId.clear();
}

// ---------------------------------------------------------------- the packs

void DivinationView::GetCardPackDatas(const eng::Json& reply) {
    if (auto banner = HeadBannerCtrl::inst(); banner && !IsNone(banner))
        banner->UpdateHeadBannerData({{5, 1}, {5, 2}, {5, 3}, {5, 5}, {5, 13}, {5, 7}});
    // The wrapper needs no test here: OnShown sends the request only after checking it. A missing
    // container or list skips the groups, but the selection, the mask and the guidance below are
    // still handled.
    eng::Transform* container = wrapper->GO_BtnContainer ? &wrapper->GO_BtnContainer->transform() : nullptr;
    const eng::Json* list = reply.is_object() && reply.contains("dataList") ? &reply["dataList"] : nullptr;
    if (list && list->is_array() && container) {
        auto self = Self();
        std::weak_ptr<DivinationView> weak = self;
        // Numbers the groups in list order. It advances for every entry, even for a repeated pack
        // or a group that could not be built, so group numbers are not pack ids.
        int i = 0;
        for (const eng::Json& entry : *list) {
            auto pack = DivinationCardPackData::Parse(entry);
            auto group = DivinationTurtleBtnCtrl::Show(
                container, pack,
                [weak] {
                    if (auto s = weak.lock(); s && !IsNone(s)) s->OnClickOenTime();
                },
                [weak] {
                    if (auto s = weak.lock(); s && !IsNone(s)) s->OnClickTenTime();
                },
                self, i++);
            // A later entry of the same id replaces the earlier.
            if (auto old = divinationTurtleBtnCtrlDic.find(pack->BagId());
                old != divinationTurtleBtnCtrlDic.end() && old->second && old->second->gameObject && old->second != group)
                eng::destroy_now(*old->second->gameObject);
            divinationCardPackDataDic[pack->BagId()] = pack;
            // When the new group could not be built the entry is removed, because an older group
            // under the same id has just been destroyed and must not stay reachable.
            if (group) divinationTurtleBtnCtrlDic[pack->BagId()] = group;
            else divinationTurtleBtnCtrlDic.erase(pack->BagId());
        }
    } else if (list && !list->is_array()) {
        eng::log::error(std::string(kPackListCmd) + ": \"dataList\" is no list");
    }

    // Fixes which pack each toggle and each cat stands for, by position. Packs with other ids
    // still get a button group, but no toggle and no name on a cat.
    const char* const ids[] = {"1", "2"};
    std::weak_ptr<DivinationView> weak = Self();
    for (size_t i = 0; i < CatToggleList.size() && i < 2; ++i) {
        eng::Toggle* toggle = CatToggleList[i].get();
        if (!toggle) continue;
        // The toggles belong to the reused wrapper, so listeners from an earlier showing are
        // removed or one change would be handled several times.
        toggle->on_value_changed.remove_all_listeners();
        const std::string id = ids[i];
        toggle->on_value_changed.add_listener([weak, id](bool) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnCardPackSelect(id);
        });
    }
    // Positions count from 1 and sibling indexes from 0, so a pack at position 1 becomes the first
    // child.
    for (const auto& [id, group] : divinationTurtleBtnCtrlDic)
        if (group && group->transform && group->CardPackData())
            group->transform->set_sibling_index(group->CardPackData()->Position() - 1);
    if (container) {
        // A row of groups takes the new order at once, before the first slide.
        if (eng::LayoutRect* row = eng::LayoutRect::of(container->owner())) eng::LayoutGroup::force_rebuild(*row);
        container->set_local_position(kBtnContainerPos);
    }

    // Writes each pack's name on its cat's sign. A pack absent from the reply leaves the sign's
    // text as it was.
    const eng::Ref<eng::Animator> cats[] = {Cat1Animator, Cat2Animator};
    for (size_t i = 0; i < 2; ++i) {
        auto pack = divinationCardPackDataDic.find(ids[i]);
        if (pack == divinationCardPackDataDic.end() || !cats[i]) continue;
        if (eng::Text* sign = cats[i]->owner().get_in_children<eng::Text>(true)) sign->set_text(pack->second->Name());
    }
    // The toggle's change selects pack "1"; a toggle already on would not
    // change, so the pack is selected here either way.
    if (!CatToggleList.empty() && CatToggleList[0]) CatToggleList[0]->set_is_on(true);
    if (!selectCardPackData || selectCardPackData->BagId() != "1") OnCardPackSelect("1");
    CloseMask();

    auto& guidance = GuidanceSystemManager::Instance();
    // With step 40 on top and at least two entries in dicAllCards, that step is dropped and the
    // guidance goes on from what lies beneath. Otherwise the stack stays as it is; ShowGuidance is
    // called either way.
    if (!guidance.GuidanceStackIsEmpty()) {
        auto cards = Modules::CardModule();
        if (cards && cards->dicAllCards().Count() >= 2 && guidance.TopStepId() == 40) guidance.GuidanceStepStack.pop_back();
        guidance.ShowGuidance(kGuidancePoint);
    }
}

void DivinationView::OnCardPackSelect(const std::string& id) {
    if (!wrapper || !wrapper->gameObject) return;
    // Only the two known ids have a place to slide to; with another id the row stays where it is.
    if (wrapper->GO_BtnContainer && (id == "1" || id == "2")) {
        eng::Transform& container = wrapper->GO_BtnContainer->transform();
        // A slide still running would go on writing the same x, so it is ended before the opposite
        // one starts. It is found by the target set on it below.
        eng::tween::kill_target(container.owner());
        auto slide = eng::tween::move_local_x(container, id == "1" ? kBtnContainerPos.x : 1028.f, kSlideSeconds);
        if (auto* anim = wrapper->gameObject->get<ZRUIAnimation>()) slide->set_ease(anim->Curve);
        slide->set_target(container.owner());
    }
    // Two states cover all ids: anything but "1" gets the second cat's look, with the middle cat
    // down.
    const bool first = id == "1";
    SetCat(Cat1Animator.get(), first);
    SetCat(Cat2Animator.get(), !first);
    if (first) MiddleCatUp();
    else MiddleCatDown();
    DivinationViewShow(wrapper->GO_Cat1LightEffect, first);
    DivinationViewShow(wrapper->GO_Cat2LightEffect, !first);
    // An id without a pack clears the selection, and StartDivination then refuses to draw.
    auto pack = divinationCardPackDataDic.find(id);
    selectCardPackData = pack == divinationCardPackDataDic.end() ? nullptr : pack->second;
}

// Selection shows in two places, the animator's flag and the texture on the mesh under "denglong".
// A cat lacking that child or its mesh still gets the flag.
void DivinationView::SetCat(eng::Animator* cat, bool selected) {
    if (!cat) return;
    cat->set_bool("isSelected", selected);
    eng::Transform* lantern = cat->owner().transform().find("denglong");
    auto* mesh = lantern ? lantern->owner().get_in_children<eng::SkinnedMeshRenderer>(true) : nullptr;
    if (!mesh) return;
    auto texture = ZRResources::Load<eng::Texture2D>(selected ? kLanternOn : kLanternOff);
    if (eng::Material* material = mesh->material()) material->main_texture = texture;
}

void DivinationView::MiddleCatUp() {
    if (MiddleCatAnimator) MiddleCatAnimator->set_bool("startWalk", false);
    // A downward move may still have a callback waiting to hide the cloud. It is killed before the
    // cloud is shown, or the cloud would vanish during the way up.
    if (MiddleCatSequence) MiddleCatSequence->kill();
    MiddleCatSequence.reset();
    DivinationViewShow(wrapper->GO_CloudEffect, true);
    if (!MiddleCatGo) return;
    auto star = wrapper->GO_StarEffect;
    auto move = eng::tween::move_local(MiddleCatGo->transform(), kMiddleCatUp, kMiddleCatSeconds);
    // The star waits for the cat to arrive, while the cloud is there from the start. The callback
    // holds the effect's ref, not the view.
    move->on_complete([star] { DivinationViewShow(star, true); });
    move->set_target(*MiddleCatGo);
    MiddleCatSequence = move;
}

void DivinationView::MiddleCatDown() {
    if (MiddleCatAnimator) MiddleCatAnimator->set_bool("startWalk", false);
    if (MiddleCatSequence) MiddleCatSequence->kill();
    MiddleCatSequence.reset();
    // Reverses the order of MiddleCatUp: the star goes at once and the cloud later. The old move
    // was killed first, so its completion cannot bring the star back.
    DivinationViewShow(wrapper->GO_StarEffect, false);
    if (!MiddleCatGo) return;
    auto cloud = wrapper->GO_CloudEffect;
    auto seq = eng::tween::sequence();
    seq->append(eng::tween::move_local(MiddleCatGo->transform(), kMiddleCatDown, kMiddleCatSeconds));
    // The time counts from the start of the sequence, so the cloud goes off at kCloudOffSeconds
    // even though the move was appended before it.
    seq->insert_callback(kCloudOffSeconds, [cloud] { DivinationViewShow(cloud, false); });
    seq->set_target(*MiddleCatGo);
    MiddleCatSequence = seq;
}

// Hands on the present selection, which is null until the pack list has arrived and a pack was
// found.
void DivinationView::OnClickCardPreviewBtn() { DivinationCardPreviewDialogCtrl::Create(selectCardPackData); }

// ---------------------------------------------------------------- the draw

// Noted, so the callers' wiring (the groups, the display's again) can be followed.
void DivinationView::OnClickOenTime() {
    zr_calls::Note("DivinationView.OnClickOenTime");
    StartDivination(DivinationType::Once);
}

void DivinationView::OnClickTenTime() {
    zr_calls::Note("DivinationView.OnClickTenTime");
    StartDivination(DivinationType::Ten);
}

void DivinationView::StartDivination(DivinationType divinationType) {
    if (!selectCardPackData) {
        eng::log::error("DivinationView: no card pack is selected; nothing is drawn");
        return;
    }
    // A paid action: a second tap (or the display's again) while the answer
    // is out would charge twice and replace this draw's sequence.
    if (drawing) {
        eng::log::info("DivinationView: a draw is under way; this one is not sent");
        return;
    }
    // Set before the request goes out and cleared by whichever answer comes back, so at most one
    // draw request of this view is open.
    drawing = true;
    const unsigned token = showToken;
    std::weak_ptr<DivinationView> weak = Self();
    RpcClient::inst()->RpcWait(
        kDrawCmd,
        eng::Json{{"bagId", selectCardPackData->BagId()}, {"chouKaTypeId", static_cast<int>(divinationType)}},
        [weak, token, divinationType](const eng::Json& reply) {
            auto self = weak.lock();
            // Cleared before the Live test: a draw answered after the screen was hidden must not
            // block the draws of the next showing.
            if (self) self->drawing = false;
            if (!self || !self->Live(token)) return;
            self->OnDrawReply(reply, divinationType);
        },
        [weak, token](const std::string& error) {
            // The static is set before the view is looked at, so the failure is recorded even when
            // the view is gone or hidden.
            drawCards = 2;
            eng::log::error(std::string(kDrawCmd) + ": " + error);
            auto self = weak.lock();
            if (self) self->drawing = false;
            if (!self || !self->Live(token)) return;
            AlertManager::ShowMini(error, 1.7f);
        });
    drawCards = 1;
}

void DivinationView::OnDrawReply(const eng::Json& reply, DivinationType divinationType) {
    // The award dialog of the previous draw may still be open when the player draws again from it,
    // so it is closed before the new draw plays.
    if (showChoukaAwardCtrl && !IsNone(showChoukaAwardCtrl)) showChoukaAwardCtrl->DestroySelf();
    showChoukaAwardCtrl.reset();
    eng::log::info(std::string(kDrawCmd) + ": " + reply.dump());
    // Starts as a refusal: if reading the state throws, the value stays 0 and nothing below is
    // applied. Only exactly 1 lets the draw go on.
    int enough = 0;
    try {
        enough = LogicUtils::TryGetInt(reply, "checkEnoughState");
    } catch (const std::exception&) {
        eng::log::error(std::string(kDrawCmd) + ": \"checkEnoughState\" is no number");
    }
    if (enough != 1) {
        drawCards = 2;
        AlertManager::ShowMini(LANG(127), 1.7f);
        auto& guidance = GuidanceSystemManager::Instance();
        // The draw did not happen, so a tutorial waiting at step 41 is shown again instead of
        // leaving the player without a hint.
        if (!guidance.GuidanceStackIsEmpty() && guidance.TopStepId() == 41) guidance.ShowGuidance(kGuidancePoint);
        return;
    }
    if (reply.contains("subRes")) ResourceSystem::DeserializeResourceByNetRst(reply["subRes"], false);

    auto pack = selectCardPackData;
    // The badge sees the record before its counters change.
    int64_t lastOnce = 0;
    // If reading the time throws, the pack's own last time stands in, so the badge is given the
    // value already known.
    try {
        lastOnce = LogicUtils::TryGetInt(reply, "lastOnceFreeChouKaTime");
    } catch (const std::exception&) {
        lastOnce = pack->LastOnceFreeChouKaTime();
    }
    RedDotManager::chouka().RefreshChoukaBag(*pack, lastOnce);
    pack->RefreshDynData(reply);
    // Comes after RefreshDynData because the group is redrawn from the pack, whose counters have
    // to be the new ones by then.
    if (auto group = divinationTurtleBtnCtrlDic.find(pack->BagId());
        group != divinationTurtleBtnCtrlDic.end() && group->second && !IsNone(group->second))
        group->second->RefreshUI(pack);

    DivinationAwardDisplayDialogCtrl::DebrisMap dicDebris;
    // Keyed by the id as text; if two gained resources share an id, the later one replaces the
    // earlier in the map.
    if (reply.contains("addRes")) {
        ResourceResultPtr gained = ResourceSystem::DeserializeResourceByNetRst(reply["addRes"], false);
        if (gained)
            for (const auto& res : gained->addResource.common)
                if (res) dicDebris[std::to_string(res->id())] = res;
    }

    // An entry that is not a string is kept as its JSON text rather than dropped, so the number of
    // records still matches the reply.
    Records records;
    if (reply.contains("awardGetRecord") && reply["awardGetRecord"].is_array())
        for (const eng::Json& record : reply["awardGetRecord"])
            records.push_back(record.is_string() ? record.get<std::string>() : record.dump());
    // Only the count is read: a record naming no known card still counts.
    needShowCardList.clear();
    for (const auto& record : records) {
        // "card,12" gives a model with id 12. "card,x" makes stoi throw and "item,5" fails the
        // first test; both leave an empty entry, which is still added.
        const auto fields = HotHelper::Split(record, ',');
        std::shared_ptr<CardHeroModel> card;
        try {
            if (fields.size() > 1 && fields[0] == "card") card = std::make_shared<CardHeroModel>(std::stoi(fields[1]), "", false);
        } catch (const std::exception&) {
            card = nullptr;
        }
        needShowCardList.push_back(std::move(card));
    }

    // Remembered apart from the selection, since the shell's sprite is chosen only after the scene
    // has loaded and must match the pack that was drawn.
    drawnPack = pack;
    ShowDivinationAnim();
    std::weak_ptr<DivinationView> weak = Self();
    // Stored here and run by OnSpatterPlayed once the animation is over. The reply no longer
    // exists by then, so the records and the map are captured by copy.
    StartShowCardAwardAnim = [weak, records, dicDebris, divinationType] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // Two copies with different roles: the member is a queue that the reveal uses up, while
        // the captured list stays whole for the award dialog at the end.
        self->needShowCardRecords = records;
        self->ShowAllCardInfoDialog(records, dicDebris, divinationType);
    };
    RedDotManager::chouka().Check();
}

// ---------------------------------------------------------------- the draw scene

void DivinationView::ShowDivinationAnim() {
    ZRResources::LoadSceneAB(kSceneAsset);
    // Additive loading keeps the present scenes in memory, which HideDivinationAnimScene relies on
    // when it makes one of them active again.
    auto op = eng::load_scene_async(kScene, eng::LoadMode::Additive);
    HeadBannerHelper::SetShow(false);
    // Arms the shell for this draw. OnTurtleShellBtnPressUp sets the flag on the first valid
    // release and ignores later ones.
    shellReleased = false;
    StartCoroutine(WaitSceneLoad(op, showToken));
}

eng::Routine DivinationView::WaitSceneLoad(std::shared_ptr<eng::SceneLoadOperation> op, unsigned token) {
    while (op && !op->is_done()) co_await eng::next_frame();
    // The screen may have been hidden during the load. The parts used next belong to a live
    // showing, so the routine stops here.
    if (!Live(token)) co_return;
    // A missing load operation skips the wait and passes a null scene, which is logged there while
    // the remaining steps go on.
    OnDrawSceneLoaded(op ? op->scene() : nullptr);
}

void DivinationView::OnDrawSceneLoaded(eng::Scene* scene) {
    if (wrapper->GO_TruthleShellShakeAnim) {
        eng::Transform& shake = wrapper->GO_TruthleShellShakeAnim->transform();
        // The shell effect of the previous draw is still under this node; without clearing it, the
        // component searches below could find the old one.
        LogicUtils::ClearAllOldContents(shake, true);
        if (auto effect = LogicUtils::AddGameObjectChild(&shake, kShellEffect)) {
            TruthleShellImg = eng::Ref<eng::Image>(effect->get_in_children<eng::Image>(true));
            const std::string img = drawnPack ? drawnPack->Img() : std::string();
            // A single card takes part 0 of the pack's image text, any other count part 1. The
            // sprite's name is that part with "s" added, so part "a" would load "as".
            const auto part = DivinationCardPackData::PartOf(img, needShowCardList.size() == 1 ? 0 : 1);
            if (TruthleShellImg && part)
                ZRResourcesHelper::LoadSpriteToImage(TruthleShellImg.get(), DivinationTurtleBtnCtrl::kAtlas, *part + "s");
            else if (!part)
                eng::log::warning("card pack " + (drawnPack ? drawnPack->BagId() : std::string()) + ": img \"" + img +
                                  "\" names no shell sprite");
        }
    }
    if (!scene) eng::log::error(std::string("DivinationView: the draw scene ") + kScene + " did not load");
    else eng::Scenes::set_active(*scene);
    // The camera object carries both the camera and the animator. Either ref stays empty if the
    // object or component is missing.
    eng::SceneObject* camera = DivinationSceneObject(scene, "DivinationAnimCamera");
    AnimCamera = eng::Ref<eng::Camera>(camera ? camera->get<eng::Camera>() : nullptr);
    CameraAnimator = eng::Ref<eng::Animator>(camera ? camera->get<eng::Animator>() : nullptr);

    DivinationViewShow(wrapper->GO_MainContent, false);
    DivinationMoveLocalY(wrapper->GO_Cat1, kCatLift);
    DivinationMoveLocalY(wrapper->GO_Cat2, kCatLift);

    eng::SceneObject* award = DivinationSceneObject(scene, "ChouKaAwardAnimScene");
    ChouKaAwardAnimScene = eng::Ref<eng::SceneObject>(award);
    // The else branch empties the refs so that none from an earlier draw scene is used;
    // ShowCoinSpatterAnim warns if the one it needs is empty.
    if (award) {
        CoinSpatterTenAnim = DivinationViewFind<eng::Animator>(award->transform(), "content/CoinSpatterTenAnim");
        CoinSpatterOneAnim = DivinationViewFind<eng::Animator>(award->transform(), "content/CoinSpatterOneAnim");
    } else {
        CoinSpatterTenAnim = {};
        CoinSpatterOneAnim = {};
    }
    std::weak_ptr<DivinationView> weak = Self();
    const unsigned token = showToken;
    // The shell is offered only after the camera's first state has played. The token stops the
    // callback if the screen was hidden or reopened meanwhile.
    StartCoroutine(AnimationPlayedThrough::Wait(CameraAnimator, kCameraState, [weak, token] {
        if (auto self = weak.lock(); self && self->Live(token)) self->OnCameraArrived();
    }));
}

void DivinationView::OnCameraArrived() {
    if (wrapper->Btn_TurtleShell) {
        eng::SceneObject& shell = wrapper->Btn_TurtleShell->owner();
        shell.set_active(true);
        // Glides from wherever the shell was parked to the panel's centre anchor in 0.7 seconds.
        // OnTurtleShellBtnPressUp kills this move if the player is faster.
        if (auto* rect = shell.get<eng::LayoutRect>()) eng::tween::anchored(*rect, {0, 0}, 0.7f);
    }
    DivinationViewShow(wrapper->GO_DivinationAnimPanle, true);
    DivinationViewShow(wrapper->GO_CatTips, true);
    // Moving the pivot shifts the tips sideways: 0 brings them in here, and 1 sends them out again
    // when the shell is let go.
    if (wrapper->GO_CatTips)
        if (auto* rect = wrapper->GO_CatTips->get<eng::LayoutRect>()) eng::tween::pivot_x(*rect, 0, 0.6f);
    if (wrapper->Text_CatTips) wrapper->Text_CatTips->set_text(LANG(457));
}

// ---------------------------------------------------------------- the shell

void DivinationView::OnTurtleSheelBtnPressDown() {
    // A new press starts its own timer, so the one from an earlier press must not fire in the
    // middle of it.
    if (turtleAnimSequence) turtleAnimSequence->kill();
    turtleAnimSequence.reset();
    if (wrapper->GO_TruthleShellShakeAnim)
        if (auto* shake = wrapper->GO_TruthleShellShakeAnim->get_in_children<eng::Animator>(true))
            shake->set_bool("startShake", true);
    if (wrapper->Text_CatTips) wrapper->Text_CatTips->set_text(LANG(458));
    std::weak_ptr<DivinationView> weak = Self();
    auto timer = eng::tween::sequence();
    timer->append_interval(TurtleShellBtnPressTriggerTime);
    // Covers a short tap. A release after half the trigger time is turned away in
    // OnTurtleShellBtnPressUp, but this callback then finds the button up and passes the full
    // time, so the draw still plays. If the button is still held, the later release does the work.
    timer->append_callback([weak] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (!self->TurtleShellBtn || !self->TurtleShellBtn->IsPressing())
            self->OnTurtleShellBtnPressUp(TurtleShellBtnPressTriggerTime);
    });
    turtleAnimSequence = timer;
}

// Makes the shell follow the pointer by turning the screen position into the panel's own
// coordinates. If that conversion fails, the shell stays where it was.
void DivinationView::OnTurtleShellBtnPressing(float) {
    if (!wrapper->Btn_TurtleShell || !wrapper->GO_DivinationAnimPanle) return;
    auto* panel = wrapper->GO_DivinationAnimPanle->get<eng::LayoutRect>();
    if (!panel) return;
    auto root = UIRootCtrl::inst();
    eng::Vec2 local;
    if (eng::ui::screen_point_to_local_point_in_rectangle(*panel, eng::input::mouse_position(),
                                                          root ? root->defaultCamera.get() : nullptr, local))
        wrapper->Btn_TurtleShell->owner().transform().set_local_position({local.x, local.y, 0});
}

void DivinationView::OnTurtleShellBtnPressUp(float pressContinueTime) {
    // Runs before the hold time is tested, so the tips slide out after a short press too.
    if (wrapper->GO_CatTips)
        if (auto* rect = wrapper->GO_CatTips->get<eng::LayoutRect>()) eng::tween::pivot_x(*rect, 1, 0.6f);
    if (pressContinueTime < TurtleShellBtnPressTriggerTime) return;
    // The press timer and a long hold's release both arrive here; one draw plays.
    if (shellReleased) return;
    shellReleased = true;
    if (wrapper->GO_TruthleShellShakeAnim)
        if (auto* shake = wrapper->GO_TruthleShellShakeAnim->get_in_children<eng::Animator>(true))
            shake->set_bool("startShake", false);
    if (wrapper->Btn_TurtleShell) {
        eng::SceneObject& shell = wrapper->Btn_TurtleShell->owner();
        if (auto* rect = shell.get<eng::LayoutRect>()) {
            // The glide begun in OnCameraArrived may still be running and would overwrite the
            // position set next.
            eng::tween::kill_target(*rect);
            rect->set_anchored_position({0, 0});
        }
        shell.set_active(false);
        // Set after the anchored position so that the parked place is the one that stays. The next
        // draw's glide starts from there.
        shell.transform().set_local_position(kShellParked);
    }
    ShowCoinSpatterAnim();
}

// ---------------------------------------------------------------- the coins

void DivinationView::ShowCoinSpatterAnim() {
    // Only exactly ten entries choose the ten-draw coins; 1, 3 or 0 entries all play the single
    // version.
    const bool ten = needShowCardList.size() == 10;
    eng::Animator* coins = ten ? CoinSpatterTenAnim.get() : CoinSpatterOneAnim.get();
    if (coins) coins->owner().set_active(true);
    else eng::log::warning(std::string("DivinationView: the draw scene has no ") +
                           (ten ? "CoinSpatterTenAnim" : "CoinSpatterOneAnim"));
    if (wrapper->Btn_TurtleShell) {
        eng::SceneObject& shell = wrapper->Btn_TurtleShell->owner();
        shell.set_active(false);
        shell.transform().set_local_position(kShellParked);
    }
    // The ten-draw clip times both kinds.
    const float delay = std::max(0.f, DivinationClipLength(CoinSpatterTenAnim.get()) - 2);
    StartCoroutine(SpatterRoutine(delay, showToken));
}

eng::Routine DivinationView::SpatterRoutine(float delay, unsigned token) {
    co_await eng::wait_seconds(delay);
    // Tested again after the wait, because hiding the screen in between also unloads the scene
    // whose camera is used next.
    if (!Live(token)) co_return;
    if (CameraAnimator) CameraAnimator->play(kCameraState2);
    std::weak_ptr<DivinationView> weak = Self();
    StartCoroutine(AnimationPlayedThrough::Wait(CameraAnimator, kCameraState2, [weak, token] {
        if (auto self = weak.lock(); self && self->Live(token)) self->OnSpatterPlayed();
    }));
}

void DivinationView::OnSpatterPlayed() {
    // The scene is taken down first, so the pop-ups open over the restored main content and
    // banner.
    HideDivinationAnimScene();
    // The step is taken out and the member cleared before the call. Clearing it afterwards could
    // wipe a step stored by a new draw that began inside it.
    auto start = std::move(StartShowCardAwardAnim);
    StartShowCardAwardAnim = nullptr;
    if (start) start();
}

void DivinationView::HideDivinationAnimScene() {
    DivinationMoveLocalY(wrapper->GO_Cat1, -kCatLift);
    DivinationMoveLocalY(wrapper->GO_Cat2, -kCatLift);
    // Without a "Game" scene the one active before the draw scene takes over.
    if (eng::Scene* game = DivinationLoadedScene(kGameScene)) eng::Scenes::set_active(*game);
    if (eng::Scene* draw = DivinationLoadedScene(kScene)) {
        // The active role is handed to another loaded scene before the draw scene is unloaded.
        // This matters only when no "Game" scene took it above.
        if (&eng::Scenes::active() == draw)
            for (eng::Scene* other : eng::Scenes::loaded())
                if (other && other != draw && other->is_loaded()) {
                    eng::Scenes::set_active(*other);
                    break;
                }
        eng::unload_scene_async(*draw);
    }
    // These refs point into the scene being unloaded, so they are dropped together with it.
    AnimCamera = {};
    CameraAnimator = {};
    ChouKaAwardAnimScene = {};
    CoinSpatterTenAnim = {};
    CoinSpatterOneAnim = {};
    if (wrapper->GO_CoinContainer) LogicUtils::ClearAllOldContents(wrapper->GO_CoinContainer->transform(), true);
    DivinationViewShow(wrapper->GO_DivinationAnimPanle, false);
    DivinationViewShow(wrapper->GO_MainContent, true);
    // OnTurtleShellBtnPressUp switched the shell off; it is switched back on here, still at the
    // place where it was parked.
    if (wrapper->Btn_TurtleShell) wrapper->Btn_TurtleShell->owner().set_active(true);
    HeadBannerHelper::SetShow(true);
}

// ---------------------------------------------------------------- the reveal

void DivinationView::ShowAllCardInfoDialog(const Records& records,
                                           const DivinationAwardDisplayDialogCtrl::DebrisMap& dicDebris,
                                           DivinationType divinationType) {
    // One card is revealed per call: a shown pop-up ends the method, and its next callback removes
    // the front record and calls it again. The loop itself repeats only for records that have no
    // pop-up to wait for.
    while (!needShowCardRecords.empty()) {
        // A copy, because the front element is erased below.
        const std::string record = needShowCardRecords.front();
        const auto fields = HotHelper::Split(record, ',');
        std::shared_ptr<CardHeroModel> card;
        try {
            if (fields.size() >= 2) card = std::make_shared<CardHeroModel>(std::stoi(fields[1]), "", false);
        } catch (const std::exception&) {
            card = nullptr;
        }
        if (!card) {
            eng::log::error("DivinationView: award record \"" + record + "\" names no card; it is not revealed");
            needShowCardRecords.erase(needShowCardRecords.begin());
            continue;
        }
        // A record without its own state counts as a new card.
        CardOwnedState own = CardOwnedState::CARD_OWN_STATE_NO;
        // "card,12,1,0" counts as already owned, since its fourth field is "0". "card,12", or any
        // other fourth field, keeps the new-card state.
        if (fields.size() > 3 && fields[3] == "0") own = CardOwnedState::CARD_OWN_STATE_YES;
        std::weak_ptr<DivinationView> weak = Self();
        const unsigned token = showToken;
        auto next = [weak, token, records, dicDebris, divinationType] {
            auto self = weak.lock();
            if (!self || !self->Live(token)) return;
            // The queue may have been emptied by skip in the meantime, and erasing from an empty
            // vector is undefined.
            if (!self->needShowCardRecords.empty()) self->needShowCardRecords.erase(self->needShowCardRecords.begin());
            self->ShowAllCardInfoDialog(records, dicDebris, divinationType);
        };
        // Only empties the queue. A next that follows finds nothing left to reveal and goes
        // straight on to the award list.
        auto skip = [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->needShowCardRecords.clear();
        };
        if (DivinationInfoAlertCtrl::Show(card, own, next, true, skip))
            return;
        // No pop-up to wait for: the next record follows at once.
        needShowCardRecords.erase(needShowCardRecords.begin());
    }
    // Reached when the queue is empty, through the last pop-up, a skip or unusable records. The
    // full list is passed, so skipped cards still appear among the awards.
    ShowItems(records, dicDebris, divinationType == DivinationType::Once);
}

void DivinationView::ShowItems(const Records& records, const DivinationAwardDisplayDialogCtrl::DebrisMap& dicDebris,
                               bool isDanChou) {
    showChoukaAwardCtrl =
        DivinationAwardDisplayDialogCtrl::Show(UIRootCtrl::DefaultPanel(), Self(), selectCardPackData, isDanChou);
    // With no dialog to carry on the draw, the state is set as it is for a failed request.
    if (!showChoukaAwardCtrl) {
        drawCards = 2;
        return;
    }
    showChoukaAwardCtrl->ShowItems(records, dicDebris, {});
    // The tutorial resumes only after the award list has closed, so its highlight does not compete
    // with the dialog.
    showChoukaAwardCtrl->closeFinishedCb.AddListener(
        HotBaseDialog::Callbacks::Handler([] { GuidanceSystemManager::Instance().ShowGuidance(kGuidancePoint); }));
}

// ---------------------------------------------------------------- the tutorial

void DivinationView::SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) {
    // The tutorial uses the single-draw button of pack "1", whichever pack is selected, so that
    // group must exist before the step can run.
    auto group = divinationTurtleBtnCtrlDic.find("1");
    if (group == divinationTurtleBtnCtrlDic.end() || !group->second || IsNone(group->second) ||
        !group->second->Btn_OneTime) {
        // Nothing to highlight: logged, and the module ends rather than hold the blocker.
        SpecialSceneGuidanceCtrl::EndWithoutScene(ctrl, Command);
        return;
    }
    eng::Ref<eng::Button> button = group->second->Btn_OneTime;
    ctrl.FocusOnUiItem(button->owner().transform());
    // Id and callback are copied now, so the listener does not depend on the controller or its
    // data at the time of the click. Without data the id is 0.
    const int stepId = ctrl.GuidanceData() ? ctrl.GuidanceData()->Id() : 0;
    auto finished = ctrl.OnGuidanceFinished;
    ctrl.OnClickHighlightArea.AddListener(eng::Delegate<void()>([button, stepId, finished] {
        // The click on the highlight is passed on as a real press first, so the draw has been
        // requested when the step is reported as finished.
        if (button) button->press();
        if (finished) finished(stepId);
    }));
}

// ---------------------------------------------------------------- hiding

void DivinationView::OnHide() {
    ModeViewBase::OnHide();
    // Clearing the flag and moving the token on makes the pending replies and routines that test
    // Live stop. The drawing flag is left alone, since the open request clears it when answered.
    shown = false;
    ++showToken;
    CloseMask();
    divinationCardPackDataDic.clear();
    divinationTurtleBtnCtrlDic.clear();
    selectCardPackData.reset();
    // Dropped so that a draw broken off here cannot open its pop-ups in a later showing.
    StartShowCardAwardAnim = nullptr;
    needShowCardRecords.clear();
    // The press timer's callback checks only that the view exists, not that it is shown, so it has
    // to be killed or it could start the coins on a hidden screen.
    if (turtleAnimSequence) turtleAnimSequence->kill();
    turtleAnimSequence.reset();
    if (MiddleCatSequence) MiddleCatSequence->kill();
    MiddleCatSequence.reset();
    // The groups' objects go with the container's children, so the next pack list starts from an
    // empty row.
    if (wrapper && wrapper->GO_BtnContainer)
        LogicUtils::ClearAllOldContents(wrapper->GO_BtnContainer->transform(), true);
    // Hiding in the middle of a draw must also lower the cats, restore the main content and
    // banner, and unload the scene.
    if (DivinationLoadedScene(kScene)) HideDivinationAnimScene();
    ReleaseTextures();
}

void DivinationView::OnDispose() {
    // Covers a view disposed without being hidden first. After OnHide it finds the pointers empty
    // and does nothing.
    ReleaseTextures();
    ModeViewBase::OnDispose();
}

void DivinationView::ReleaseTextures() {
    const std::pair<eng::Ref<eng::Camera>*, std::shared_ptr<eng::RenderTexture>*> held[] = {
        {&Cat1Camera, &Cat1RenderTex}, {&Cat2Camera, &Cat2RenderTex}, {&MiddleCatCamera, &MiddleCatRenderTex}};
    for (const auto& [camera, texture] : held) {
        if (!*texture) continue;
        // The camera is detached before the release, or it would keep drawing into a texture the
        // pool may hand to someone else. The comparison leaves a target set by other code
        // untouched.
        if (eng::Camera* c = camera->get(); c && c->target_texture.get() == texture->get()) c->target_texture = {};
        eng::RenderTexture::release_temporary(texture->get());
        // The empty pointer marks the texture as given back, which is why this method can run any
        // number of times without releasing one twice.
        texture->reset();
    }
}
