#pragma once
// The pawn tab of the card detail view: the troop's level, stars, two
// attributes, corps and star skills, and its level-up by click or hold (at the
// level cap of its star, the star advance dialog instead); and the small pawn
// head icon the handbook's card dialog shows.
#include <memory>
#include <string>
#include <vector>

#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"
#include "framework/HotBehaviour.h"
#include "player/ResRecord.h"

class CardHeroModel;
class CardGroupModel;
class CardPawnModel;
class SkillInfo;
class FunctionUnlockConfigData;
namespace UIWrapper {
struct UIWrapper_CardPropBtnPawnDetailPage;
}  // namespace UIWrapper

class CardPropBtnHeroPawnDetailPageCtrl : public CardUpgradePageBase {
    ZR_CLASS(CardPropBtnHeroPawnDetailPageCtrl, CardUpgradePageBase, "CardPropBtnHeroPawnDetailPageCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardPropBtnPawnDetailPage.prefab";
    static constexpr const char* kUpgradeSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr int kStarTitle = 376;
    static constexpr int kUpgradeTitle = 355;
    static constexpr int kShortText = 127;
    static constexpr float kToastTime = 1.7f;

    CardPropBtnHeroPawnDetailPageCtrl();
    ~CardPropBtnHeroPawnDetailPageCtrl() override;

    void OnClickUpgrade();
    void OnUpGradePress(float deltaTime);

    const std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnPawnDetailPage>& wrapper() const { return _wrapper; }
    const std::vector<std::shared_ptr<SkillInfo>>& corps() const { return corpsSkills; }
    const std::vector<std::shared_ptr<SkillInfo>>& stars() const { return passiveSkills; }
    bool atLimit() const { return limit; }
    bool isEnough() const { return enough; }
    int maxLevel() const { return MAX_LEVEL; }

protected:
    void OnCreate() override;
    void OnBind() override;
    void UpgradeClicked() override { OnClickUpgrade(); }
    void UpgradeHeld(float dt) override { OnUpGradePress(dt); }

private:
    std::weak_ptr<CardPropBtnHeroPawnDetailPageCtrl> Weak();
    void ReadRows();
    void ShowCost();
    void BuildCorpsSkills();
    // A corps skill is locked below the star its unlock entry names.
    bool CorpsLocked(size_t i) const;
    bool StarSkillLocked(const SkillInfo& skill) const;
    // The pawn-upgrade function's pending record; none when it is open.
    static std::shared_ptr<FunctionUnlockConfigData> UpgradeLock();
    void SendLevel(bool holding);
    void PlayLights();

    std::shared_ptr<CardHeroModel> _hero;
    std::shared_ptr<CardGroupModel> _group;
    std::shared_ptr<CardPawnModel> _pawn;
    std::shared_ptr<UIWrapper::UIWrapper_CardPropBtnPawnDetailPage> _wrapper;
    ZRSqliteRowPtr info_t_card_pawn_mem_map;
    std::shared_ptr<const config_t_pawn_grow> info_t_pawn_grow;
    std::shared_ptr<const config_t_pawn_break> info_t_pawn_break;
    bool limit = false;
    bool enough = false;
    // Whether the button offers anything: the rows the step needs exist.
    bool _canStep = false;
    std::vector<std::shared_ptr<SkillInfo>> corpsSkills;
    std::vector<std::string> unlocks;
    std::vector<std::shared_ptr<SkillInfo>> passiveSkills;
    int MAX_LEVEL = 0;
};

class PawnInfoHeadIconCtrl : public HotBehaviour {
    ZR_CLASS(PawnInfoHeadIconCtrl, HotBehaviour, "PawnInfoHeadIconCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/PawnInfoHeadIcon";

    // The icon as the last child of `parent`, its size; none without the
    // template (logged).
    static std::shared_ptr<PawnInfoHeadIconCtrl> Show(eng::Transform* parent, const std::shared_ptr<CardPawnModel>& pawn,
                                                      int commondNum);
    void Init(const std::shared_ptr<CardPawnModel>& pawn, float width, float height, int commondNum);
    void RefreshUI(const std::shared_ptr<CardPawnModel>& pawn, int commondNum);

    // Set in the template.
    eng::Ref<eng::RawImage> PawnHeadRawImg;
    eng::Ref<eng::Image> PawnRarityBgImg, PawnRarityFrameBgImg;
    eng::Ref<eng::Text> CommondNumText;

    std::vector<eng::Ref<eng::Image>> StarImgArray;
    std::shared_ptr<CardPawnModel> pawnDetail;
};
