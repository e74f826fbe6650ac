#pragma once
// One of the five deck slots of the deck edit scene: a drop target holding
// at most one card view in slot form, lit while a card is dragged over it,
// giving its card's model a capture position of its own (4000 apart along
// x), and showing a lock tip while locked.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class CardHeroModel;
class CardInfoCtrl;

class CorpsLockTipsCtrl : public HotBehaviour {
    ZR_CLASS(CorpsLockTipsCtrl, HotBehaviour, "CorpsLockTipsCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/NewCorps/CorpsLock";

    static std::shared_ptr<CorpsLockTipsCtrl> Show(eng::Transform* parent, const std::string& unlockTips);
    void SetTips(const std::string& unlockTips);

    eng::Ref<eng::Text> tips;
};

class CorpsInfoCtrl : public HotBehaviour {
    ZR_CLASS(CorpsInfoCtrl, HotBehaviour, "CorpsInfoCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardGroupEdit/CorpsInfo";
    static constexpr float kModelSpacing = 4000;
    static constexpr float kModelStartX = -30000;
    static constexpr float kModelY = -286;

    static std::shared_ptr<CorpsInfoCtrl> CreateCorpsInfo(eng::Transform* ts, int index);
    void SetIndex(int index) { _index = index; }
    int Index() const { return _index; }
    std::shared_ptr<CardHeroModel> Hero() const { return _hero; }
    // Stores the card and empties the view; the view is made later by
    // ShowHeroModel. `hideCard` has no effect.
    void ResetByHero(std::shared_ptr<CardHeroModel> hero, bool hideCard);
    // Destroys the card view; the stored card stays.
    void EmptyCorps();
    void RefreshHero(std::shared_ptr<CardHeroModel> hero) { _hero = std::move(hero); }
    void ShowHeroModel(std::shared_ptr<CardHeroModel> hero);
    void ReplaceCardCtrl(std::shared_ptr<::CardInfoCtrl> cardCtrl);
    void SetDropRenderDefault();
    // Shows the lock tip; a slot keeps one tip and sets its text again.
    void ShowLockTips(const std::string& unlockTips);
    eng::Vec3 GetHeroModelPos() const;
    std::shared_ptr<CorpsLockTipsCtrl> lockTips() const { return _lockTips.lock(); }

    // ---- set on the template
    eng::Ref<eng::Transform> HeroModelAnchor;
    eng::Ref<eng::SceneObject> CardInfo, HoverFX;

    // ---- set by the slot list
    eng::Vec3 HeroModelPosition{};
    eng::Vec3 HeroModelRotation{};
    float ExtInfoScale = 1;
    eng::Vec3 ShadowPosition{};
    eng::Vec2 ShadowWidthHeight{}, HeroInfoPosition{}, PawnInfoPosition{}, HeroButtomPosition{};
    bool IsLock = true;
    std::string UnlockTips;

    // The card view in the slot, or none.
    Hot<::CardInfoCtrl> CardInfoCtrl;

protected:
    void OnEnable();
    void OnDisable();

private:
    void OnPointerEnter(eng::SceneObject* dragGO, eng::SceneObject* enterGO);
    void OnPointerExit(eng::SceneObject* dragGO, eng::SceneObject* exitGO);
    void OnDroped(eng::SceneObject* dragGO, eng::SceneObject* dropGO);
    void SetHover(bool shown);

    std::shared_ptr<CardHeroModel> _hero;
    int _index = 0;
    Hot<CorpsLockTipsCtrl> _lockTips;
    bool _listening = false;
};
