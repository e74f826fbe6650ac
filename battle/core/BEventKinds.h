#pragma once
// The fourteen scripted battle event kinds. Each parses its event_params cell
// in OnInit (a cell that does not parse is a configuration error), acts in
// OnStart and returns SUCCESS from OnSimulate, so it acts once per firing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle/core/BEvent.h"
#include "cards/CardFaction.h"
#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/math.h"

namespace BattleLogic {

class BattleCorpsData;
class CorpsServiceLocator;

#define ZR_BEVENT_KIND(Kind)                         \
    ZR_CLASS(Kind, BEvent, "BattleLogic." #Kind)     \
                                                     \
public:                                              \
    static std::string Command;                      \
    std::string key() const override { return Command; }

// A kind that acts once in OnStart.
class OnceBEvent : public BEvent {
    ZR_CLASS(OnceBEvent, BEvent, "BattleLogic.OnceBEvent")

protected:
    int32_t OnSimulate(float) override { return SUCCESS; }
};

class DialogBEvent : public BEvent {
    ZR_BEVENT_KIND(DialogBEvent)
    static constexpr const char* kPauseTag = "Dialog";

protected:
    int32_t OnSimulate(float) override;
};

class MiniTipBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(MiniTipBEvent)
    static constexpr float kShowTime = 1.7f;
    std::string tipStr;

protected:
    void OnInit() override { tipStr = data.EventParams; }
    void OnStart() override;
};

class BattleEndBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(BattleEndBEvent)
    int32_t flag = 0;

protected:
    void OnInit() override;
    void OnStart() override;
};

// Summons the monster of a t_adv_battle_monster row for a side and places it.
class SummonBEvent : public OnceBEvent {
    ZR_CLASS(SummonBEvent, OnceBEvent, "BattleLogic.SummonBEvent")

public:
    // The corps maker, (corpsData, useModelMax, isSummonUnit): the army
    // factory's CreateCorpEntity unless a test puts its own in.
    using CreateCorpEntityFunc =
        std::function<std::shared_ptr<CorpsServiceLocator>(const std::shared_ptr<BattleCorpsData>&, bool, bool)>;
    static CreateCorpEntityFunc createCorpEntity;

    // The card record handed to the hero card for a monster row.
    static eng::Json CardRecord(const ZRSqliteRow& monster);
    // The same with the hero's level, stars and breaks given (a custom
    // skill's summon takes its summoner's); `totalBreak` adds
    // "total_break_num" after "breakNum".
    static eng::Json CardRecord(const ZRSqliteRow& monster, int level, int star, int breakNum, bool totalBreak);

    CardFaction faction = CardFaction::Army1;
    std::string monsterID;

protected:
    std::shared_ptr<CorpsServiceLocator> Summon();
    static void Place(const CorpsServiceLocator& corps, eng::Vec3 point);
};

class AmbushAroundHeroBEvent : public SummonBEvent {
    ZR_BEVENT_KIND(AmbushAroundHeroBEvent)
    int32_t groupPos = 0;
    int32_t dirKey = 0;
    int32_t dist = 0;

protected:
    void OnInit() override;
    void OnStart() override;
};

class AmbushOneSiteBEvent : public SummonBEvent {
    ZR_BEVENT_KIND(AmbushOneSiteBEvent)
    eng::Vec3 summonPos;
    // The preset point of a site name; (0,0,0) with a warning for another text.
    static eng::Vec3 SitePoint(const std::string& site);

protected:
    void OnInit() override;
    void OnStart() override;
};

class AmhushOneSiteContinuedBEvent : public AmbushOneSiteBEvent {
    ZR_BEVENT_KIND(AmhushOneSiteContinuedBEvent)
};

class HealOneCorpBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(HealOneCorpBEvent)
    CardFaction faction = CardFaction::Army1;
    int32_t groupPos = 0;

protected:
    void OnInit() override;
    void OnStart() override;
};

class HealOneCampBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(HealOneCampBEvent)
    CardFaction faction = CardFaction::Army1;

protected:
    void OnInit() override;
    void OnStart() override;
};

class ChangeBGMBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(ChangeBGMBEvent)
    std::string bgmPath;

protected:
    void OnInit() override { bgmPath = "BuildOut/Sounds/BGM/" + data.EventParams + ".asset"; }
    void OnStart() override;
};

class PlayCGBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(PlayCGBEvent)
    std::string videoName;

protected:
    void OnInit() override { videoName = data.EventParams; }
    void OnStart() override;
};

class PlayPlateBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(PlayPlateBEvent)
    std::string resName;
    float duration = 0;
    eng::Vec3 pos;

protected:
    void OnInit() override;
    void OnStart() override;
};

class CameraShakeBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(CameraShakeBEvent)
    static constexpr float kDuration = 1.0f;

protected:
    void OnStart() override;
};

class CameraFlickerBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(CameraFlickerBEvent)

protected:
    void OnStart() override;
};

class HeroEvolutionBEvent : public OnceBEvent {
    ZR_BEVENT_KIND(HeroEvolutionBEvent)
    CardFaction faction = CardFaction::Army1;
    int32_t groupPos = 0;
    std::string soldierID;
    std::string skID;

protected:
    void OnInit() override;
    void OnStart() override;
};

#undef ZR_BEVENT_KIND

// Registers the trigger and event kinds with the class registry.
void RegisterBEventClasses();

}  // namespace BattleLogic
