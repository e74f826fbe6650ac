#pragma once
// Before an expedition battle: the player's own expedition team (asked of the
// server), the tile's enemy team with each card's kept health and cool-down,
// the enemy's fighting capacity coloured against the player's, the enemy head
// and the tile's awards. The start builds the battle record and creates the
// battle on the client; the settlement reports what the record carries.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class CardGroupModel;
class CardHeroModel;
class CardSmallCardCtrl;
class ExpeditionAdventureSceneCtrl;
class ExpeditionBattleTileInfo;
class ExpeditionCardData;
namespace eng {
class Material;
class Slider;
}

// One card of an expedition team: its small face, health bar, dead mark and
// cool-down number.
class ExpeditionCardItemCtrl : public HotBehaviour {
    ZR_CLASS(ExpeditionCardItemCtrl, HotBehaviour, "ExpeditionCardItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionCardItem";
    using ClickAction = std::function<void(const std::string& pcid)>;

    // ---- set on the template
    eng::Ref<eng::SceneObject> CardContentGo, SelectMaskGo, goCd;
    eng::Ref<eng::Image> DeadMarkImg;
    eng::Ref<eng::Slider> HpSlider;
    eng::Ref<eng::Text> txtCd;
    eng::Ref<eng::Button> btnCardContent, btnDeadIcon;

    bool showSelectMark = false;
    bool showHp = false;
    bool curIsSelect = false;
    ClickAction OnClickBackCall;
    std::shared_ptr<ExpeditionCardData> curCardData;
    std::shared_ptr<CardSmallCardCtrl> smallCardCtrl;

    static std::shared_ptr<ExpeditionCardItemCtrl> Show(eng::Transform* parent, std::shared_ptr<ExpeditionCardData> data,
                                                        ClickAction OnClickBackCall, bool showSelect, bool showHp);
    void Init(std::shared_ptr<ExpeditionCardData> data, ClickAction OnClickBackCall, bool showSelect, bool showHp);
    // Note the order: the health flag comes before the selection flag.
    void RefreshCardItem(std::shared_ptr<ExpeditionCardData> data, ClickAction OnClickBackCall, bool showHp,
                         bool showSelectMark);
    void ShowHp();
    void OnClick();
    void OnSelected();
    void OnInverSelected();
    const std::shared_ptr<ExpeditionCardData>& CurCardData() const { return curCardData; }
    bool CurIsSelect() const { return curIsSelect; }

    // floor(fraction x the first skill's cool-down) in single precision; 0
    // for a card without skills.
    static int CoolDownSeconds(const CardHeroModel* hero, float remainCdPercent);

private:
    std::shared_ptr<eng::Material> grayMaterial;
};

class ExpeditionBattleInfoDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ExpeditionBattleInfoDialogCtrl, HotBaseDialog, "ExpeditionBattleInfoDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionBattleInfoDialog";
    static constexpr const char* kTeamCmd = "main.logic_expedition.on_getLocalExpeditionBattleInfo";

    // ---- set on the template
    eng::Ref<eng::RawImage> rimgBlur, rimgEnemyHead;
    eng::Ref<eng::SceneObject> EnemyTeamCardContainerGo, EnemyTeamFightingTipsGo, CertainAwardDragPanelScrollCtrl,
        CertainAwardAnchor, CommonAwardAnchor;
    eng::Ref<eng::Image> EnemyTeamFihgtingIcon;
    eng::Ref<eng::Text> EnemyNameText, EnemyTeamTitleText, EnemyTeamFightingText, StartBattleText;
    eng::Ref<eng::Button> StartBattleBtn;

    int enemyGroupFighting = 0;
    // None until the team reply is in.
    std::shared_ptr<CardGroupModel> myCardgroup;
    eng::Json myTeamCardHpDic = eng::Json::object();
    eng::Json myTeamCardCdDic = eng::Json::object();
    std::vector<std::shared_ptr<CardHeroModel>> lstMercenaryCards;
    // The hired mercenaries as the server listed them, for the battle.
    eng::Json mercenaryCardsData = eng::Json::array();
    bool formReddotFlag = false;
    std::string tileId;
    std::shared_ptr<ExpeditionBattleTileInfo> battleTileInfo;
    std::vector<std::string> buffList;

    static std::shared_ptr<ExpeditionBattleInfoDialogCtrl> Show(const std::string& tileId,
                                                                std::shared_ptr<ExpeditionBattleTileInfo> battleTileInfo,
                                                                ExpeditionAdventureSceneCtrl* scene);
    void Init(const std::string& tileId, std::shared_ptr<ExpeditionBattleTileInfo> battleTileInfo,
              ExpeditionAdventureSceneCtrl* scene);
    // Ignored (logged) before the team reply, or for a tile without an opponent.
    void OnClickBattle();
    void OnClickRule();
    void OnClickClose();

    // "FF0000FF" more than 10 % above the own capacity, "FFFF00FF" within
    // 10 %, "00FF00FF" otherwise (no number included): the ratio in single
    // precision, compared in double.
    static std::string FightingColour(int enemy, int own);

private:
    void OnTeam(const eng::Json& reply);
    void ShowCommonInfo();
    void ShowEnemyTeam();
    void ShowEnemyFighting();
};
