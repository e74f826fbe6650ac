#pragma once
// The hero duel (PK): each side lines up to five heroes, one of each side
// fights a bout without soldiers under the referee, the survivor stays and the
// beaten side sends its next hero; the side left without heroes loses. The
// duel HUD runs the bout timeline and calls back here; this controller loads
// the fighters, keeps the bout's state and the kill counts, and decides.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BaseBattleFieldCtrl.h"
#include "battle/units/ArmyFactory.h"
#include "cards/CardFaction.h"
#include "engine/json.h"
#include "engine/math.h"
#include "framework/ZRCollections.h"

class CardGroupModel;
class CardHeroModel;

namespace eng {
class Camera;
class RenderTexture;
}  // namespace eng

namespace BattleLogic {

class BattleCorpsData;
class BattleFieldPKUIController;
class HeroBloodBar;
class HeroServiceLocator;
class PKHeroManager;
class SkillIconCtrl;

class PKBattleFieldCtrl : public BaseBattleFieldCtrl {
public:
    static constexpr const char* kFollowCameraTemplate = "BuildOut/Anim/cam_chongfeng";
    static constexpr const char* kPersonalitySfxFolder = "BuildOut/Sounds/SFX_Personality/";
    static constexpr const char* kNoChallengerWarning = "没有传入挑战者pid,PK模式必须传入挑战者pid";
    static constexpr int kTextureSizeOffset = 172;

    PKBattleFieldCtrl();
    ~PKBattleFieldCtrl() override;

    void Init(const std::string& battleId, BattleMode battleMode, eng::SceneObject* battleFieldObject) override;
    // No corps at entry: the lineups go onto the hero manager's slots.
    void CreateInitialArmy(BattleMode battleMode, const eng::Json& battleParamsDic) override;
    void InitUIComponent() override;
    // A duel has no formation grid and no scheme arrows.
    void InitLogicComponent() override {}
    void OnEnterBattle() override { ++enterCount; }
    void OnBattleStart() override;
    void DestroyField() override;

    virtual void CreateBloodBar(const std::shared_ptr<HeroServiceLocator>& army);
    virtual void OnHeroEnterBattle();
    virtual void OnHeroStartBattle();
    // True when the duel is decided.
    virtual bool SetHeroOnDefeat(const std::vector<int>& bidList);
    virtual void SetHeroOnWin(const std::vector<int>& bidList);
    virtual bool CheckBattleVctoryCondition();

    void OnBattleTimeOut();
    void ShowSplitScreen();
    void HideSplitScreen();
    void CameraFocusHeroCenter();
    void PlayeArmy1Audio() { PlayArmyAudio(CardFaction::Army1); }
    void PlayeArmy2Audio() { PlayArmyAudio(CardFaction::Army2); }

    // Formation-phase edits of the Army1 lineup.
    void FormCreateGroup(const std::shared_ptr<CardGroupModel>& cardgroup, const std::string& pid);
    void FormRemoveGroup(const std::shared_ptr<CardGroupModel>& cardgroup, const std::string& pid);
    void FormCreateCard(const std::shared_ptr<CardHeroModel>& cardHero, const std::string& pid);
    void FormRemoveCard(const std::shared_ptr<CardHeroModel>& cardhero, const std::string& pid);

    // Per local hero card: the opponent heroes it defeated ("KillInfo").
    eng::Json KillCount = eng::Json::object();

    // Read by the field's tests and the HUD.
    BattleFieldPKUIController* pkUI() const { return _pkUI.get(); }
    PKHeroManager* heroManager() const { return _heroManager.get(); }
    CardFaction challenger() const { return _challenger; }
    bool inFocus() const { return _inFocus; }
    // The hero a side has on the field (its unit id), or 0.
    int CurrentBid(CardFaction side) const;
    // Its lineup position, or 0.
    int CurrentIndex(CardFaction side) const;
    std::shared_ptr<HeroServiceLocator> CurrentHero(CardFaction side) const;
    struct TextureSize {
        int x = 0, y = 0;
        friend bool operator==(const TextureSize&, const TextureSize&) = default;
    };
    TextureSize textureSize() const { return _textureSize; }
    const std::shared_ptr<eng::RenderTexture>& leftTexture() const { return _left; }
    const std::shared_ptr<eng::RenderTexture>& rightTexture() const { return _right; }
    // The close-up cameras, none before they load or once they went.
    eng::Camera* leftCamera() const;
    eng::Camera* rightCamera() const;
    eng::Vec3 cameraPos() const { return _cameraPos; }
    // A fighter's bar, none once it left the field or without the bar's template.
    HeroBloodBar* BloodBarOf(int bid) const {
        const auto* bar = _bloodBarDic.Find(bid);
        return bar ? bar->get() : nullptr;
    }
    const std::map<CardFaction, ZRCollections::OrderedMap<int, std::shared_ptr<BattleCorpsData>>>& corpDataDic() const {
        return _corpDataDic;
    }

protected:
    std::shared_ptr<BattleFieldUIController> CreateHud(eng::Transform* parent) override;
    void HeroEnterBattle(CardFaction side);
    void LoadBattleHero(CardFaction cardFaction, int posIndex);
    void ShowSkillIcon(const std::shared_ptr<HeroServiceLocator>& army);
    // Decides a side that cannot send a hero at once; true when decided.
    virtual bool DecideWhenLineupEmpty();
    std::shared_ptr<HeroServiceLocator> HeroOnField(int bid) const;
    // Side Army1 or Army2 of a hero on the field by its unit id; Undefined when none.
    CardFaction SideOf(int bid) const;
    std::string CurrentPcid(CardFaction side) const;
    void DropBloodBar(int bid, bool destroyObject);
    void ExcuteResult(CardFaction winner);
    static bool HasSkills(const HeroServiceLocator& hero);

    std::shared_ptr<BattleFieldPKUIController> _pkUI;
    CardFaction _challenger = CardFaction::Army1;
    std::shared_ptr<PKHeroManager> _heroManager;
    std::map<CardFaction, int> _armyCurrentIndex;
    std::map<CardFaction, int> _armyCurrentBid;
    ZRCollections::OrderedMap<int, ArmyFactory::CorpsResult> _armyCurrentLocator;
    std::vector<ArmyFactory::CorpsResult> _armyCurrentNewHero;
    std::map<CardFaction, ZRCollections::OrderedMap<int, std::shared_ptr<BattleCorpsData>>> _corpDataDic;
    ZRCollections::OrderedMap<int, std::shared_ptr<HeroBloodBar>> _bloodBarDic;
    ZRCollections::OrderedMap<int, std::shared_ptr<SkillIconCtrl>> _skillIconDic;
    bool _inFocus = false;
    // The result is set; the bouts end.
    bool _decided = false;
    std::vector<eng::Ref<eng::Transform>> _heroArr;
    eng::Vec3 _cameraPos{103.38f, 42.8f, -6.1f};
    eng::Vec3 _cameraHidePos{-10000, -10000, 0};
    eng::Vec3 _cameraLeftShowPos{50, 7.35f, -0.021f};
    eng::Vec3 _cameraShowAngle{-5, -90, 0};
    TextureSize _textureSize;
    int _textureSizeOffset = kTextureSizeOffset;
    std::shared_ptr<eng::RenderTexture> _left, _right;

private:
    void LoadFollowCamera();
    void PlayArmyAudio(CardFaction side);
    void AddToLineup(const std::shared_ptr<BattleCorpsData>& record);
    eng::Ref<eng::SceneObject> _leftCameraObject, _rightCameraObject;
};

}  // namespace BattleLogic
