#pragma once
// Session state the services share: the tutorial's manager (services/guidance),
// the PvE team (services/team) and the map activity (services/coop), included
// here for the modes that read them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/CallRecord.h"
#include "net/NetEvent.h"
#include "player/AdvPlayerData.h"
#include "services/team/TeamManager.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "services/coop/ActivityBossChallengeRecordData.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityRuleContentDialogCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"



