/*
 * Answers game conditions, each a rule id with text parameters, through a callback that receives
 * true or false. OnLoad creates the condition table and OnEnter maps rule ids to checkers, so both
 * must run before CheckById can succeed. CheckById turns a table row into a rule and parameters;
 * Check then finds the checker and runs it. Checkers read other modules' state and mostly answer
 * before returning, though one may answer later.
 */
#include "flow/ConditionModule.h"

#include "battle/BattleModule.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "flow/FlowHooks.h"
#include "framework/HotHelper.h"
#include "framework/Modules.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"

namespace {

// Throws instead of returning a default, so a condition with too few parameters fails in Check
// rather than being tested against a made-up value.
const std::string& Param(const std::vector<std::string>& params, size_t i) {
    if (i >= params.size()) throw eng::ArgumentOutOfRangeError("missing condition parameter " + std::to_string(i));
    return params[i];
}
int NumberParam(const std::vector<std::string>& params, size_t i) { return eng::cs::parse_int32(Param(params, i)); }

// Gives 0 while there is no player module or data, so a required level of 1 or more is not met.
int PlayerLevel() {
    auto player = Modules::PlayerModule();
    return player && player->data ? player->data->player_level : 0;
}

// An empty callback is allowed: the check still runs and its answer is dropped.
void Answer(const ConditionModule::Result& result, bool value) {
    if (result) result(value);
}

}  // namespace

void ConditionModule::OnLoad() {
    conditions = config_t_condition::CreateContainer(
        "id", [](const config_t_condition& row) { return config_t_condition::KeyOf(row); });
    conditions->GetAll();
}

void ConditionModule::OnEnter() {
    using Self = ConditionModule;
    auto bind = [this](void (Self::*checker)(const Result&, const std::vector<std::string>&)) {
        return [this, checker](const Result& r, const std::vector<std::string>& p) { (this->*checker)(r, p); };
    };
    // Cleared first, so entering again rebuilds the map from the list below.
    functions.clear();
    functions["1"] = bind(&Self::CheckLevel);
    functions["2"] = bind(&Self::CheckBattleID);
    functions["4"] = bind(&Self::CheckMuseumItemLevel);
    functions["6"] = bind(&Self::CheckMuseumItem);
    functions["7"] = bind(&Self::CheckMuseumActived);
    functions["8"] = bind(&Self::CheckFunctionUnlockCondition);
    functions["9"] = bind(&Self::CheckHeroStar);
    functions["10"] = bind(&Self::CheckMiracleBuildingFinished);
    unlockFuncLevel.clear();
    // One id per level reached: level 3 gives 10001, 10002 and 10003, and level 0 leaves the list
    // empty. The level is read once here, on entry.
    const int level = PlayerLevel();
    for (int i = 0; i < level; ++i) unlockFuncLevel.push_back(10001 + i);
}

// Null until OnLoad has made the table; CheckById reports null as a missing row and answers false.
std::shared_ptr<const config_t_condition> ConditionModule::Row(const std::string& id) const {
    return conditions ? conditions->Get(id) : nullptr;
}

// The caller's own parameter list is ignored: the row's text supplies them, so "101,5" reaches the
// checker as "101" and "5".
void ConditionModule::CheckById(const Result& callback, const std::string& id, const std::vector<std::string>&) {
    const auto row = Row(id);
    if (!row) {
        eng::log::error("t_condition has no row " + id);
        Answer(callback, false);
        return;
    }
    Check(callback, row->rule, HotHelper::Split(row->param, ','));
}

void ConditionModule::Check(const Result& result, const std::string& rule, const std::vector<std::string>& params) {
    auto it = functions.find(rule);
    if (it == functions.end()) {
        eng::log::error("配置错误,未找到类型为[" + rule + "]的条件");
        Answer(result, false);
        return;
    }
    // A bad parameter fails the checker before it answers; an error raised by
    // the caller's own callback is not ours to swallow.
    // The checker may keep its callback for a later answer.
    auto answered = std::make_shared<bool>(false);
    // Sets the flag before calling the caller, so an exception from the caller's callback finds it
    // true and is rethrown below, while a parse error in a checker finds it false and becomes a
    // false answer. The flag lives on the heap because this callback can outlive the call to
    // Check.
    const Result once = [answered, result](bool ok) {
        *answered = true;
        Answer(result, ok);
    };
    try {
        it->second(once, params);
    } catch (const eng::Exception& e) {
        if (*answered) throw;
        eng::log::error("条件[" + rule + "]参数错误: " + e.full_text());
        Answer(result, false);
    }
}

void ConditionModule::CheckLevel(const Result& result, const std::vector<std::string>& params) {
    const int level = NumberParam(params, 0);
    Answer(result, PlayerLevel() >= level);
}

void ConditionModule::CheckBattleID(const Result& result, const std::vector<std::string>& params) {
    const std::string& battleId = Param(params, 0);
    Answer(result, Modules::BattleModule()->CheckAdvBattlePassed(battleId));
}

// The id "-1" stands for any item: "-1" with level 5 passes as soon as one entry of museumDatas
// has level 5 or more. Another id tests that item alone, and an item without data fails.
void ConditionModule::CheckMuseumItemLevel(const Result& result, const std::vector<std::string>& params) {
    const std::string& id = Param(params, 0);
    const int level = NumberParam(params, 1);
    auto museum = Modules::MuseumModule();
    if (id != "-1") {
        auto data = museum->GetData(id);
        Answer(result, data && data->level >= level);
        return;
    }
    for (const auto& item : museum->museumDatas.Values()) {
        if (item->level >= level) {
            Answer(result, true);
            return;
        }
    }
    Answer(result, false);
}

// True while the item can be activated: its cost is affordable and it has no data yet. An id
// without a museum entry throws before answering.
void ConditionModule::CheckMuseumItem(const Result& result, const std::vector<std::string>& params) {
    const std::string& id = Param(params, 0);
    auto museum = Modules::MuseumModule();
    auto info = museum->GetMuseum(id);
    if (!info) throw eng::KeyNotFoundError("no museum item " + id);
    const bool enough = Modules::ResourceModule()->CheckResourceEnough(info->activation_cost);
    Answer(result, enough && !museum->GetData(id));
}

// Tests the same data that CheckMuseumItem requires to be absent, so the two cannot both hold for
// one item at the same moment.
void ConditionModule::CheckMuseumActived(const Result& result, const std::vector<std::string>& params) {
    Answer(result, Modules::MuseumModule()->GetData(Param(params, 0)) != nullptr);
}

void ConditionModule::CheckFunctionUnlockCondition(const Result& result, const std::vector<std::string>& params) {
    Answer(result, FlowHooks::FunctionUnlocked(Param(params, 0)));
}

// The loop runs to the end, so among several cards with the same id the last one visited is the
// one whose stars are compared. No such card answers false.
void ConditionModule::CheckHeroStar(const Result& result, const std::vector<std::string>& params) {
    const int cardId = NumberParam(params, 0);
    const int stars = NumberParam(params, 1);
    std::shared_ptr<CardHeroModel> match;
    for (const auto& card : Modules::CardModule()->dicAllCards().Values())
        if (card && card->card_id == cardId) match = card;
    Answer(result, match && match->card_star >= stars);
}

// Hands the wrapped callback on, so Check has usually returned by the time it is called, and its
// catch no longer covers errors raised then.
void ConditionModule::CheckMiracleBuildingFinished(const Result& result, const std::vector<std::string>&) {
    // The answer comes with the server's, in a later frame.
    FlowHooks::CheckMiracleBuildingFinished(result);
}
