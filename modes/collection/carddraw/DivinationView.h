#pragma once
// The card-draw screen ("Divination"): two cats, one per card pack, with their
// draw-button groups, the pool preview and the free-draw badges. A draw asks
// the server, applies the pack's new state, loads the draw scene "Map_chouka"
// over the screen, waits for the shell to be held or tapped, plays the coin
// spatter, then reveals the drawn items one by one and all together in the
// drawn-card display. `drawCards` tells the roll notices whether a draw runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render_texture.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/scene_async.h"
#include "engine/tween/tween.h"
#include "engine/ui/camera.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "engine/json.h"
#include "modes/ModeViewBase.h"
#include "modes/collection/carddraw/DivinationAwardDisplayDialogCtrl.h"
#include "modes/collection/carddraw/DivinationCardPackData.h"
#include "services/guidance/ISpecialGuidance.h"
#include "ui/bindings/generated/Divination.h"

class CardHeroModel;
class DivinationTurtleBtnCtrl;
class UIButtonLongPress;

class DivinationView : public ModeViewBase, public ISpecialGuidance {
    ZR_CLASS(DivinationView, ModeViewBase, "DivinationView")
protected:
    const char* command() const override { return Command; }
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;

public:
    static constexpr const char* Command = "Divination";
    static constexpr const char* kPackListCmd = "main.logic_chouka.on_getChouKaBagInfos";
    static constexpr const char* kDrawCmd = "main.logic_chouka.on_chouKa";
    static constexpr const char* kSceneAsset = "BuildOut/Scenes/Map_chouka.unity";
    static constexpr const char* kScene = "Map_chouka";
    static constexpr const char* kGameScene = "Game";
    static constexpr const char* kShellEffect = "BuildOut/Art/EffectUI_q41/ef_ui_choukafujiemian_yaoguike1.prefab";
    static constexpr const char* kLanternOn = "BuildOut/Textures/Divination/Lanterns_On.png";
    static constexpr const char* kLanternOff = "BuildOut/Textures/Divination/Lanterns_Off.png";
    static constexpr const char* kGuidancePoint = "DivinationScene";
    static constexpr const char* kCameraState = "ChoukaSceneCamera";
    static constexpr const char* kCameraState2 = "ChoukaSceneCamera2";
    static constexpr float TurtleShellBtnPressTriggerTime = 1;
    static constexpr float kSlideSeconds = 1.5f;
    static constexpr float kMiddleCatSeconds = 2;
    static constexpr float kCloudOffSeconds = 1.3f;
    static constexpr float kCatLift = 5000;
    static constexpr eng::Vec3 kMiddleCatUp{4227, 265, 10};
    static constexpr eng::Vec3 kMiddleCatDown{4227, 0, 10};
    static constexpr eng::Vec3 kBtnContainerPos{-1078, 49, 0};
    static constexpr eng::Vec3 kShellParked{0, 1000, 0};

    // The draw's hold on the roll notices: 0 idle, 1 while a draw runs, 2 once
    // it ended. An engine reset puts it back to 0.
    static int& drawCards;

    void SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) override;
    // The draw actions of the button groups and the drawn-card display's again button.
    void OnClickOenTime();
    void OnClickTenTime();
    void OnClickCardPreviewBtn();
    void OnCardPackSelect(const std::string& id);
    void StartDivination(DivinationType divinationType);

    // The shell's press, hold and release.
    void OnTurtleSheelBtnPressDown();
    void OnTurtleShellBtnPressing(float pressContinueTime);
    void OnTurtleShellBtnPressUp(float pressContinueTime);

    // The free-draw badges of packs "1" and "2", which their button groups drive.
    std::vector<eng::Ref<eng::SceneObject>> RedPointList;

    // ---- read by tests and the tutorial
    const std::shared_ptr<UIWrapper::UIWrapper_DivinationScene>& Wrapper() const { return wrapper; }
    const std::map<std::string, std::shared_ptr<DivinationCardPackData>>& CardPacks() const {
        return divinationCardPackDataDic;
    }
    const std::map<std::string, std::shared_ptr<DivinationTurtleBtnCtrl>>& BtnGroups() const {
        return divinationTurtleBtnCtrlDic;
    }
    const std::shared_ptr<DivinationCardPackData>& SelectedPack() const { return selectCardPackData; }
    const std::shared_ptr<DivinationAwardDisplayDialogCtrl>& AwardDisplay() const { return showChoukaAwardCtrl; }
    const std::vector<std::string>& QueuedRecords() const { return needShowCardRecords; }
    size_t DrawnCount() const { return needShowCardList.size(); }
    const std::vector<eng::Ref<eng::Toggle>>& CatToggles() const { return CatToggleList; }
    eng::Animator* Cat1() const { return Cat1Animator.get(); }
    eng::Animator* Cat2() const { return Cat2Animator.get(); }
    eng::Animator* MiddleCat() const { return MiddleCatAnimator.get(); }
    eng::SceneObject* MiddleCatObject() const { return MiddleCatGo.get(); }
    eng::Animator* CameraAnim() const { return CameraAnimator.get(); }
    eng::Animator* CoinTen() const { return CoinSpatterTenAnim.get(); }
    eng::Animator* CoinOne() const { return CoinSpatterOneAnim.get(); }
    eng::Image* ShellImage() const { return TruthleShellImg.get(); }
    const std::shared_ptr<eng::RenderTexture>& Cat1Texture() const { return Cat1RenderTex; }
    const std::shared_ptr<eng::RenderTexture>& Cat2Texture() const { return Cat2RenderTex; }
    const std::shared_ptr<eng::RenderTexture>& MiddleCatTexture() const { return MiddleCatRenderTex; }

private:
    using Records = std::vector<std::string>;
    std::shared_ptr<DivinationView> Self();
    bool Live(unsigned token) const;
    void GetCardPackDatas(const eng::Json& reply);
    void OnDrawReply(const eng::Json& reply, DivinationType divinationType);
    void MiddleCatUp();
    void MiddleCatDown();
    void SetCat(eng::Animator* cat, bool selected);
    void ShowDivinationAnim();
    void OnDrawSceneLoaded(eng::Scene* scene);
    void OnCameraArrived();
    void ShowCoinSpatterAnim();
    void OnSpatterPlayed();
    void HideDivinationAnimScene();
    void ShowAllCardInfoDialog(const Records& records, const DivinationAwardDisplayDialogCtrl::DebrisMap& dicDebris,
                               DivinationType divinationType);
    void ShowItems(const Records& records, const DivinationAwardDisplayDialogCtrl::DebrisMap& dicDebris,
                   bool isDanChou);
    void ReleaseTextures();
    void CloseMask();
    eng::Routine WaitSceneLoad(std::shared_ptr<eng::SceneLoadOperation> op, unsigned token);
    eng::Routine SpatterRoutine(float delay, unsigned token);

    std::shared_ptr<UIWrapper::UIWrapper_DivinationScene> wrapper;
    eng::Ref<UIButtonLongPress> TurtleShellBtn;
    std::string maskId;
    std::vector<eng::Ref<eng::Toggle>> CatToggleList;
    std::map<std::string, std::shared_ptr<DivinationCardPackData>> divinationCardPackDataDic;
    std::map<std::string, std::shared_ptr<DivinationTurtleBtnCtrl>> divinationTurtleBtnCtrlDic;
    std::shared_ptr<DivinationCardPackData> selectCardPackData;
    std::shared_ptr<DivinationAwardDisplayDialogCtrl> showChoukaAwardCtrl;
    eng::Ref<eng::Animator> Cat1Animator, Cat2Animator, MiddleCatAnimator;
    eng::Ref<eng::SceneObject> MiddleCatGo;
    eng::tween::TweenPtr MiddleCatSequence;
    eng::Ref<eng::Camera> Cat1Camera, Cat2Camera, MiddleCatCamera;
    std::shared_ptr<eng::RenderTexture> Cat1RenderTex, Cat2RenderTex, MiddleCatRenderTex;
    eng::Ref<eng::Camera> AnimCamera;
    eng::Ref<eng::Animator> CameraAnimator;
    eng::Ref<eng::SceneObject> ChouKaAwardAnimScene;
    eng::Ref<eng::Animator> CoinSpatterTenAnim, CoinSpatterOneAnim;
    eng::Ref<eng::Image> TruthleShellImg;
    eng::tween::TweenPtr turtleAnimSequence;
    eng::tween::TweenPtr previewLightTween;
    std::vector<std::shared_ptr<CardHeroModel>> needShowCardList;
    Records needShowCardRecords;
    std::function<void()> StartShowCardAwardAnim;
    // The shown pack of the draw scene, and whether the shell's release was taken.
    std::shared_ptr<DivinationCardPackData> drawnPack;
    bool shellReleased = false;
    // A draw request is out: no other goes until its answer or error.
    bool drawing = false;
    // Each show and each hide starts a new one, so a reply or wait of an
    // earlier one finds the screen moved on and does nothing.
    unsigned showToken = 0;
    bool shown = false;
};
