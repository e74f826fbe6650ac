#pragma once
// One box of the drawn-card display: a new card's face, an owned card's
// debris or a drawn debris, shown back first; it is born with a fade and its
// "birth" state, and turns with "commonTurn". An orange card carries its
// effect and sways after the turn.
#include <functional>
#include <memory>

#include "cards/CardDebris.h"
#include "cards/CardEnums.h"
#include "engine/anim_events.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "framework/HotBehaviour.h"

class CardHeroModel;
class CardStandardCardCtrl;
class DivinationAwardDisplayDialogCtrl;

class DivinationCardBoxCtrl : public HotBehaviour {
    ZR_CLASS(DivinationCardBoxCtrl, HotBehaviour, "DivinationCardBoxCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Divination/DivinationCardBox";
    static constexpr float birthAniTime = 0.5f;
    static constexpr float DanChouDebrisTurnedScale = 1.4f;
    static constexpr const char* kBirthState = "birth";
    static constexpr const char* kTurnState = "commonTurn";
    using Finished = std::function<void()>;

    // The box under `ts`, hidden; none when the template or its script is missing (logged).
    static std::shared_ptr<DivinationCardBoxCtrl> CreateCardBox(eng::Transform* ts,
                                                                std::shared_ptr<DivinationAwardDisplayDialogCtrl> ctrl,
                                                                int index);
    void Init(std::shared_ptr<DivinationAwardDisplayDialogCtrl> ctrl, int index);

    void ShowOneCard(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState, bool isDanchou);
    void ShowOneDebris(const CardDebrisData& debris, bool isDanchou);
    void PlayBirth(Finished birthAnimFinished);
    void TurnCard(Finished turnAnimFinished);

    // Hooks of the box's animations.
    void TurnCardToDebris();
    void Yi_Zhi_Yao_Bai2();
    void Yi_Zhi_Yao_Bai3();

    const std::shared_ptr<CardHeroModel>& BoxCardHeroDetailModel() const { return boxCardHeroDetailModel; }
    CardOwnedState OwnState() const { return _ownState; }
    bool IsOrangeCard() const { return isBoxCoverChengCard; }
    bool IsDebris() const { return isBoxCoverDebris; }
    int FatherIndex() const { return _fatherIndex; }
    eng::Vec3 BirthPos() const { return birthPos; }
    const eng::Ref<eng::SceneObject>& DebrisFace() const { return debrisCtrl; }
    const std::shared_ptr<CardStandardCardCtrl>& CardFace() const { return cardCtrl; }

    // ---- set on the template
    eng::Ref<eng::SceneObject> CardGO;
    eng::Ref<eng::SceneObject> DebrisGO;
    eng::Ref<eng::SceneObject> ChengKaTeXiao;
    eng::Ref<eng::SceneObject> ef_ui_chengkkb_qian;
    eng::Ref<eng::SceneObject> ef_ui_chengkkb_hou;
    eng::Ref<eng::Animator> birthAni;
    eng::Ref<eng::CanvasGroup> canvasGroup;

private:
    // The owned card's debris face under `CardGO`, back first and not clickable.
    void ShowOwnedCardDebris(bool showRarityEffect);
    void Play(const char* state);

    std::weak_ptr<DivinationAwardDisplayDialogCtrl> _fatherCtrl;
    int _fatherIndex = 0;
    eng::Vec3 birthPos{};
    std::shared_ptr<CardHeroModel> boxCardHeroDetailModel;
    CardOwnedState _ownState = CardOwnedState::CARD_OWN_STATE_NO;
    bool isBoxCoverChengCard = true;
    bool isBoxCoverDebris = true;
    std::shared_ptr<CardStandardCardCtrl> cardCtrl;
    eng::Ref<eng::SceneObject> debrisCtrl;
};
