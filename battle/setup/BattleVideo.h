#pragma once
// Battle replays: a finished battle's start data and the time-stamped command
// stream that drove it, downloaded from its report and parsed. Playback is off
// in this client: the report's replay button only shows a toast, and the
// player consumes commands without executing them. The record is data only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/setup/BattleTimerData.h"
#include "battle/setup/BattleVideoCmd.h"
#include "battle/setup/ReportItemData.h"
#include "engine/json.h"
#include "framework/HotBehaviour.h"

class BattleVideoData {
public:
    int32_t version = 0;
    int64_t initTime = 0;
    std::string battleId;
    eng::Json objInitData;
    std::optional<eng::Json> objBanInfo;
    std::vector<std::shared_ptr<BaseBattleCmd>> cmds;
    ReportItemData reportData;
    bool isShare = false;
};

class BattleVideoManager {
public:
    using OnSuccess = std::function<void(std::shared_ptr<BattleVideoData>)>;
    using OnError = std::function<void(const std::string&)>;

    static constexpr float kFetchTimeoutSeconds = 15;
    // The record's address comes from the server: bounded body and inflated text.
    static constexpr size_t kBodyCap = size_t{16} << 20;
    static constexpr size_t kInflatedCap = size_t{32} << 20;

    static BattleVideoManager& inst();

    // None logs the error: nothing sets it in this client.
    std::shared_ptr<BattleVideoData> CurrentVideoData() const;
    // The replay mode's entry; nothing in this client plays a replay.
    void SetCurrentVideoData(std::shared_ptr<BattleVideoData> data) { _currentVideoData = std::move(data); }

    // The report's replay button: a warning and a toast, nothing else.
    void EnterBattleVideo(const std::string& viewPlayerId, bool isShare, const ReportItemData& reportData);

    // Downloads, parses and delivers a replay. Only http and https addresses
    // are fetched; any failure of the fetch or of the body is onError("ERROR!").
    void RequestVideoData(const ReportItemData& reportData, bool isShare, OnSuccess onSuccess, OnError onError);

    // Appends the commands of a stream to the replay, in order. A malformed
    // field logs one line and ends the parse; what was read before stays.
    static void ParseCmds(const std::string& netCmds, BattleVideoData& data);

    bool openCache = false;
    int32_t countCache = 5;
    const std::vector<std::shared_ptr<BattleVideoData>>& videoDatas() const { return _videoDatas; }

private:
    void OnFetched(const ReportItemData& reportData, bool isShare, const std::optional<std::string>& body,
                   const std::optional<std::string>& error, const OnSuccess& onSuccess, const OnError& onError);

    std::shared_ptr<BattleVideoData> _currentVideoData;
    std::vector<std::shared_ptr<BattleVideoData>> _videoDatas;
};

// Feeds a replay's commands to the battle clock at each fixed step, strictly
// in list order. Nothing starts it in this client.
class BattleVideoCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BattleVideoCtrl, HotBehaviour, "BattleVideoCtrl")

public:
    // Makes sure the parent carries the player, and starts it.
    static std::shared_ptr<BattleVideoCtrl> Init(eng::SceneObject& parent);

    void FixedUpdate() override;
    // Executes nothing in this client.
    void DoVideoCmd(const BaseBattleCmd& cmd);

    bool isBeginTimer() const { return _isBeginTimer; }
    int32_t indexCmd() const { return _indexCmd; }

private:
    void Start();

    std::shared_ptr<BattleVideoData> _videoData;
    bool _isBeginTimer = false;
    int32_t _indexCmd = 0;
};
