#pragma once
// The arena ladder: the arena map the server assigned, the players standing
// on it, the local player's ladder record, the award tables, the awards of a
// new best rank and the model pictures of the players' role cards. It sends
// the ladder's requests and tells the arena screens about changes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "framework/BattleEvent.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCallBack.h"
#include "modes/arena/ArenaRecords.h"

class TilemapData;

namespace arena_commands {
inline constexpr const char* kGetArenaInfo = "main.logic_arena.on_getArenaInfo";
inline constexpr const char* kSweepBattle = "main.logic_arena.on_sweepBattle";
inline constexpr const char* kBeginArenaBattle = "main.logic_arena.On_beginArenaBattle";
inline constexpr const char* kAddArenaNum = "main.logic_happy_dep.on_addArenaNum";
inline constexpr const char* kPurchaseChallengeCount = "main.logic_arena.on_purchaseChallengeCount";
inline constexpr const char* kRefersOpponentList = "main.logic_arena.on_RefersOpponentList";
inline constexpr const char* kChangeArenaCardGroup = "main.logic_arena.on_changeArenaCardGroup";
inline constexpr const char* kGetHighestRankUpAward = "main.logic_arena.on_GetHighestRankUpAward";
}  // namespace arena_commands

class ArenaModule : public ModuleBase {
    ZR_MODULE(ArenaModule)

public:
    using Pictures = std::map<std::string, std::shared_ptr<eng::RenderTexture>>;
    // Starts a model picture capture of `hero` under `container` and gives its
    // object; it reports once, a frame or more later, with its pictures by id
    // text, or with none when its object is destroyed first. Set at start-up
    // by the capture component (the card screens).
    using PictureCaptureStart = std::function<eng::Ref<eng::SceneObject>(
        eng::Transform* container, std::shared_ptr<CardHeroModel> hero, const std::string& id, eng::Vec3 cameraPos,
        int textureSize, bool forceLoadAllAnim, std::function<void(const Pictures&)> report)>;
    static inline PictureCaptureStart StartPictureCapture;
    // The arena map view's shared model container, for captures after a role change.
    static inline std::function<eng::Transform*()> StaticHeroModelContainer;

    static constexpr eng::Vec3 kCaptureCameraPos{0, 370, -450};
    static constexpr int kCaptureTextureSize = 600;

    ArenaModule();

    void OnLoad() override {}
    // Logs the local player's id as a warning.
    void OnEnter() override;
    void OnExit() override {}

    // 1 + the list index of the player with that id; 0 when none.
    int GetPlayerPosIndex(const std::string& pid) const;
    // The local record object is an element of the list.
    bool IsPlayerListContainLocalPlayer() const;

    const std::shared_ptr<TilemapData>& CurMapData() const { return curMapData; }
    const std::shared_ptr<ArenaPlayerData>& LocalArenaPlayerData() const { return localArenaPlayerData; }
    const std::vector<std::shared_ptr<ArenaPlayerData>>& ArenaPlayerInfoList() const { return arenaPlayerInfoList; }
    const std::vector<std::shared_ptr<ArenaHighestRankAwardConfig>>& HighestRankAwardConfigs() const {
        return highestRankAwardConfigs;
    }
    const std::vector<std::shared_ptr<ArenaDailyRankAwardData>>& ArenaDailyRankAwardDataList() const {
        return arenaDailyRankAwardDataList;
    }
    const std::string& BeginBattlePid() const { return beginBattlePid; }
    // The id of the map of the last good load; empty before one.
    const std::string& LastMapId() const { return lastMapId; }
    const std::map<int32_t, std::shared_ptr<eng::RenderTexture>>& CardModelTextureDic() const {
        return cardModelTextureDic;
    }
    const AwardData::List& HighestRankUpgradeAward() const { return highestRankUpgradeAward; }
    const AwardData::List& HighestRankBreakAward() const { return highestRankBreakAward; }
    int32_t LastHighestRankNum() const { return lastHighestRankNum; }
    int32_t NewHighestRankNum() const { return newHighestRankNum; }
    // Capture objects still alive, over all card ids.
    size_t CaptureCount() const;

    BattleLogic::Event<int32_t> OnCardModelRenderFinished;
    BattleLogic::Event<> OnLocalPlayerDataUpdate;
    BattleLogic::Event<bool> OnPlayerDataListUpdate;
    BattleLogic::Event<> OnStartBattle;
    BattleLogic::Event<> OnMapNeedChange;

    // Requests, all under the modal wait box; an error is logged and the
    // callbacks named below still run.
    // A reply that is no map, or lacks "mapData" or "arenaPlayerInfoArr", or
    // whose parts do not read, is a failed load: state unchanged, false.
    void GetAllArenaData(ZRCallBackBool finishedCb, bool enterPalace, bool isFromBattle);
    // A sweep only when asked for and the local player ranks better; else a
    // challenge, followed at once by the challenge-count report.
    void StartArenaBattle(const std::shared_ptr<ArenaPlayerData>& opponentPlayerData, bool isSweep);
    void PurchaseChallengeCount(ZRCallBackBool callback);
    void RefreshOpponentList();
    void ChangeLocalPlayerArenaCardGroup(int32_t cardGroupNum, const std::string& groupType, ZRCallBackVoid finished);
    void GetHighestRankUpAward(ZRCallBackVoid callBackVoid);

    // Starts the battle the server accepted.
    void EnterBattle();
    // Makes sure every listed player's role card has a picture; `allFinished`
    // once every player's picture is ready or its capture ended.
    void LoadAllPlayerHeroModelTexture(eng::Transform* heroModelContainer, ZRCallBackVoid allFinished);
    void OnPlayerChangeRole();
    void ClearHighestAwardList();
    // Drops the screen-bound state: four events' listeners, the pictures and
    // the captures. Replies and captures still pending do nothing afterwards.
    void Clear();

private:
    struct Capture {
        eng::Ref<eng::SceneObject> object;
    };
    using CaptureList = std::vector<std::shared_ptr<Capture>>;

    void RebuildPlayerList(const std::vector<std::shared_ptr<ArenaPlayerData>>& players);
    void ReplaceLocalRecord(std::shared_ptr<ArenaPlayerData> record);
    // Starts a capture of `player`'s role card; `ready` runs once it reported.
    void StartCapture(eng::Transform* container, const ArenaPlayerData& player, std::function<void()> ready);
    // Takes the capture out of the list; false when it was dropped already.
    bool TakeCapture(int32_t cardId, const std::shared_ptr<Capture>& capture);
    void DestroyCaptures(int32_t cardId);
    std::weak_ptr<ArenaModule> Weak();

    std::shared_ptr<TilemapData> curMapData;
    std::shared_ptr<ArenaPlayerData> localArenaPlayerData;
    std::vector<std::shared_ptr<ArenaPlayerData>> arenaPlayerInfoList;
    std::vector<std::shared_ptr<ArenaHighestRankAwardConfig>> highestRankAwardConfigs;
    std::vector<std::shared_ptr<ArenaDailyRankAwardData>> arenaDailyRankAwardDataList;
    std::string beginBattlePid;
    std::map<int32_t, std::shared_ptr<eng::RenderTexture>> cardModelTextureDic;
    std::string lastMapId;
    // Every capture started per card id: two players of one role card each
    // start one, and every one of them is destroyed.
    std::map<int32_t, CaptureList> cardModelPictureCaptureDic;
    AwardData::List highestRankUpgradeAward;
    AwardData::List highestRankBreakAward;
    int32_t lastHighestRankNum = 0;
    int32_t newHighestRankNum = 0;
    // Grows with every Clear: captures started before one report to nobody.
    int clearCount = 0;
};
ZR_MODULE_MEMBERS(ArenaModule)
