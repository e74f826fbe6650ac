/*
 * Settles a world boss fight and replays its damage as a bar that fills step by step, opening a
 * box each time it is full. Init reads the summary, reports the box count at once and starts the
 * replay, so the animation decides nothing about the rewards. OnUpdate then moves _currentDamage
 * towards _totalDamage, both counted from the last opened box, with _bloodBarMaxDamage as the
 * current step. A tap on the background triples the speed and makes the next full bar jump to the
 * end through QuickEnd. The exit button appears when the replay stops, or straight away when there
 * is nothing to replay.
 */
#include "battle/view/BattleSettlementWorldBossCtrl.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "data/ZRResourcesHelper.h"
#include "engine/anim_events.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResourceData.h"
#include "player/ResourceSystem.h"
#include "services/reddot/RedDotManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

namespace {

// A null value counts as absent, and a `data` that is no object has no keys, so after true the
// caller may index the key.
bool WorldBossSettleHas(const eng::Json& data, const char* key) {
    return data.is_object() && data.contains(key) && !data[key].is_null();
}

// An array of numbers (or their texts); false when `value` is no array or an
// entry is no number.
bool WorldBossSettleInts(const eng::Json& value, std::vector<int>& out) {
    if (!value.is_array()) return false;
    out.clear();
    for (const auto& v : value) {
        if (v.is_number()) {
            out.push_back(v.get<int>());
            continue;
        }
        // std::stoi throws on a text without a leading number and on one outside the int range.
        // Either ends the read with the earlier entries left in `out`: 10, "x", 30 leaves just 10
        // and returns false.
        try {
            out.push_back(std::stoi(ZRJson::ToText(v)));
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

bool WorldBossSettleTexts(const eng::Json& value, std::vector<std::string>& out) {
    if (!value.is_array()) return false;
    out.clear();
    for (const auto& v : value) out.push_back(ZRJson::ToText(v));
    return true;
}

// Absent, null and unreadable values give 0. Fractions are cut towards zero: 7.9 gives 7, as
// number or as text.
int WorldBossSettleInt(const eng::Json& data, const char* key) {
    if (!WorldBossSettleHas(data, key)) return 0;
    const eng::Json& v = data[key];
    if (v.is_number()) return static_cast<int>(v.get<double>());
    try {
        return std::stoi(ZRJson::ToText(v));
    } catch (const std::exception&) {
        return 0;
    }
}

// The shortest text that reads back as the same float.
std::string WorldBossSettleNumber(float v) {
    char buf[32];
    // 32 characters hold the shortest text of any float, so the conversion cannot run out of room
    // and its error code is not needed.
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

}  // namespace

void BattleSettlementWorldBossCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleSettlementWorldBossCtrl>& c) {
    c.field("DamageBar", &BattleSettlementWorldBossCtrl::DamageBar);
    c.field("AwardParent", &BattleSettlementWorldBossCtrl::AwardParent);
    c.field("ExitBtn", &BattleSettlementWorldBossCtrl::ExitBtn);
    c.field("BoxCount", &BattleSettlementWorldBossCtrl::BoxCount);
    c.field("Damage", &BattleSettlementWorldBossCtrl::Damage);
    c.field("BoxIcon", &BattleSettlementWorldBossCtrl::BoxIcon);
    c.field("BoxAnim", &BattleSettlementWorldBossCtrl::BoxAnim);
    c.method("OnClickBG", &BattleSettlementWorldBossCtrl::OnClickBG);
    c.method("OnClickExitBtn", &BattleSettlementWorldBossCtrl::OnClickExitBtn);
}

std::shared_ptr<BattleSettlementWorldBossCtrl> BattleSettlementWorldBossCtrl::Show(std::shared_ptr<BSettlementData> bsData,
                                                                                   eng::SceneObject* parent) {
    auto panel = LogicUtils::AddHotChild<BattleSettlementWorldBossCtrl>(parent ? &parent->transform() : nullptr, kPath);
    if (panel) panel->Init(std::move(bsData));
    return panel;
}

void BattleSettlementWorldBossCtrl::Init(std::shared_ptr<BSettlementData> bsData) {
    // Null data becomes an empty settlement, so the rest of Init can use _BSData without checks
    // and `params` refers to data the panel keeps alive.
    _BSData = bsData ? std::move(bsData) : std::make_shared<BSettlementData>();
    const eng::Json& params = _BSData->dicParams;
    // A test battle ends here, before any request is sent.
    if (WorldBossSettleHas(params, "IsTest") && ZRJson::ToText(params["IsTest"]) == "1") {
        AlertManager::ShowMini(LANG(491), 1.7f);
        if (ExitBtn) ExitBtn->set_active(true);
        return;
    }
    // A retreat or a battle without a result sends nothing either; the player can only leave.
    if (_BSData->result == BattleResult::RETREAT || _BSData->result == BattleResult::NONE) {
        if (ExitBtn) ExitBtn->set_active(true);
        return;
    }
    RpcClient::inst()->RpcWithoutBack(kEnterCommand, {{"battleId", _BSData->battleID}});
    RedDotManager::worldBoss().Check();
    // Without the HUD's summary (or with steps that cannot fill a bar) there is
    // nothing to replay or report: only the exit.
    if (!WorldBossSettleHas(params, "AwardInfo") || !ReadAwardInfo(params["AwardInfo"])) {
        eng::log::error("world boss settlement of " + _BSData->battleID + ": no usable \"AwardInfo\"");
        if (ExitBtn) ExitBtn->set_active(true);
        return;
    }
    // Must follow ReadAwardInfo, which sets the box count this request carries.
    SendSettlement();
    // Also stores the bar's height in _tempSize, which SetBarByDamage keeps when it changes the
    // width.
    SetBar(_barMinSize);
    SetBoxIcon();
    _bloodBarMaxDamage = StepOf(0);
    // Set once the first step is known: OnUpdate does nothing until then.
    _isInAnimation = true;
    ShowBossMoney();
}

bool BattleSettlementWorldBossCtrl::ReadAwardInfo(const eng::Json& info) {
    if (!info.is_object()) return false;
    _hadBoxCount = WorldBossSettleInt(info, "boxCount");
    _totalDamage = WorldBossSettleInt(info, "totalDamage");
    // The steps are the one list the replay cannot do without. Money, awards and icons are
    // optional, and each reader copes with an empty list.
    if (!WorldBossSettleHas(info, "damageArr") || !WorldBossSettleInts(info["damageArr"], _damageArr)) return false;
    if (WorldBossSettleHas(info, "boxMoneyArr")) WorldBossSettleInts(info["boxMoneyArr"], _boxMoneyArr);
    if (WorldBossSettleHas(info, "awardArr")) WorldBossSettleTexts(info["awardArr"], _awardArr);
    if (WorldBossSettleHas(info, "boxIconArr")) WorldBossSettleTexts(info["boxIconArr"], _boxIconArr);
    _boxMaxCount = static_cast<int>(_damageArr.size());
    _currentBoxCount = 0;
    if (_damageArr.empty()) return false;
    // With a step of 0 or less the bar would count as full on every frame, so one such entry
    // rejects the whole summary.
    for (int step : _damageArr)
        if (step <= 0) return false;
    return true;
}

void BattleSettlementWorldBossCtrl::SendSettlement() {
    // The callbacks capture nothing of the panel, so a reply that arrives after the player has
    // left does not touch it.
    RpcClient::inst()->RpcWait(
        kSettleCommand, {{"boxCount", _hadBoxCount}},
        [](const eng::Json& reply) {
            if (!reply.is_null()) ResourceSystem::DeserializeResourceByNetRst(reply, false);
        },
        [](const std::string& error) {
            eng::log::error(error);
            AlertManager::ShowMini(HotBehaviour::LANG(500), 1.7f);
        });
}

// Adds up the money of all earned boxes and shows it as one item before the first box opens.
void BattleSettlementWorldBossCtrl::ShowBossMoney() {
    int sum = 0;
    for (int box = 0; box < _hadBoxCount; ++box) {
        if (_boxMoneyArr.empty()) break;
        // Boxes past the end of the list pay its last amount: with 10 and 20 listed, four boxes
        // give 10 + 20 + 20 + 20 = 70.
        sum += box < static_cast<int>(_boxMoneyArr.size()) ? _boxMoneyArr[static_cast<size_t>(box)] : _boxMoneyArr.back();
    }
    auto awards = UtilResManager::PreviewAwardByAwardStr("5,23," + std::to_string(sum));
    if (!awards || awards->empty()) return;
    AwardResItemCtrl::Show(AwardParent ? &AwardParent->transform() : nullptr, awards->front(), true, nullptr, false,
                           true, true, nullptr);
}

// The damage needed to fill the bar for a box counted from 0. Past the list the last step repeats:
// with 100 and 200, box 0 needs 100 and box 5 needs 200. `box` must not be negative; callers pass
// 0 or a count that has grown from it.
int BattleSettlementWorldBossCtrl::StepOf(int box) const {
    if (_damageArr.empty()) return 0;
    return box < _boxMaxCount ? _damageArr[static_cast<size_t>(box)] : _damageArr.back();
}

// The same rule as StepOf, with an empty text when there are no awards. The reference points into
// _awardArr, so it holds only until that list is read again.
const std::string& BattleSettlementWorldBossCtrl::AwardOf(int box) const {
    static const std::string none;
    if (_awardArr.empty()) return none;
    return box < static_cast<int>(_awardArr.size()) ? _awardArr[static_cast<size_t>(box)] : _awardArr.back();
}

void BattleSettlementWorldBossCtrl::SetBoxIcon() {
    if (!BoxIcon || _boxIconArr.empty()) return;
    // The number of opened boxes is also the index of the next one, so the icon shown is that of
    // the box being filled.
    const int box = _currentBoxCount;
    const std::string& icon =
        box < static_cast<int>(_boxIconArr.size()) ? _boxIconArr[static_cast<size_t>(box)] : _boxIconArr.back();
    ZRResourcesHelper::LoadSpriteToImage(BoxIcon.get(), kBoxAtlas, icon);
}

void BattleSettlementWorldBossCtrl::SetBar(eng::Vec2 size) {
    _tempSize = size;
    if (DamageBar) DamageBar->set_size_delta(size);
}

// The width is the filled share of _barMaxSizeX: 50 of 200 gives a quarter. The cap at 1 matters
// once the earned boxes are open, when leftover damage can exceed the step.
void BattleSettlementWorldBossCtrl::SetBarByDamage() {
    const float width = _bloodBarMaxDamage > 0
                            ? _barMaxSizeX * std::min(1.f, _currentDamage / static_cast<float>(_bloodBarMaxDamage))
                            : 0.f;
    SetBar({width, _tempSize.y});
}

void BattleSettlementWorldBossCtrl::WriteDamage() {
    if (Damage) Damage->text = WorldBossSettleNumber(_currentDamage) + "/" + std::to_string(_bloodBarMaxDamage);
}

void BattleSettlementWorldBossCtrl::AddAwards(const std::string& awardText) {
    auto awards = UtilResManager::PreviewAwardByAwardStr(awardText);
    if (!awards) return;
    for (const auto& award : *awards)
        AwardResItemCtrl::Show(AwardParent ? &AwardParent->transform() : nullptr, award, true, nullptr, false, true,
                               true, nullptr);
}

// The award is taken before the count goes up, the icon after it, so the player gets the box just
// filled and sees the next one. The damage figures are left to OnUpdate.
void BattleSettlementWorldBossCtrl::OpenBox() {
    AddAwards(AwardOf(_currentBoxCount));
    ++_currentBoxCount;
    if (BoxCount) BoxCount->text = std::to_string(_currentBoxCount);
    SetBoxIcon();
    SetBar(_barMinSize);
    if (BoxAnim) BoxAnim->play(kBoxState);
}

void BattleSettlementWorldBossCtrl::Stop() {
    _isInAnimation = false;
    if (ExitBtn) ExitBtn->set_active(true);
}

// Opens the remaining boxes in one go and puts the bar where the replay would have ended. It is
// called only while earned boxes are still shut.
void BattleSettlementWorldBossCtrl::QuickEnd() {
    Stop();
    const int from = _currentBoxCount;
    std::string joined;
    int steps = 0;
    // Starts at the first shut box, because _totalDamage has already lost the steps of the opened
    // ones. The awards are joined with commas into a single preview text.
    for (int box = from; box < _hadBoxCount; ++box) {
        if (!joined.empty()) joined += ",";
        joined += AwardOf(box);
        steps += StepOf(box);
    }
    if (!joined.empty()) AddAwards(joined);
    _currentBoxCount = _hadBoxCount;
    if (BoxCount) BoxCount->text = std::to_string(_currentBoxCount);
    SetBoxIcon();
    // What is left after the last box: with steps 100 and 200, three boxes and 650 damage, 650 -
    // (100 + 200 + 200) = 150, shown against the next step of 200.
    _currentDamage = static_cast<float>(_totalDamage - steps);
    _bloodBarMaxDamage = StepOf(_hadBoxCount);
    SetBarByDamage();
    WriteDamage();
    if (BoxAnim) BoxAnim->play(kBoxState);
}

// Moves by _moveSpeed per call and ignores the elapsed time, so the pace follows the frame rate.
void BattleSettlementWorldBossCtrl::OnUpdate(float) {
    if (!_isInAnimation) return;
    _currentDamage += static_cast<float>(_moveSpeed);
    // Only the boxes the fight earned open: the damage past them fills no box.
    if (_currentBoxCount < _hadBoxCount && _currentDamage >= static_cast<float>(_bloodBarMaxDamage)) {
        if (_isInQuickAnimation) {
            QuickEnd();
            return;
        }
        // The surplus carries over and the total drops by the same step, which keeps both on one
        // scale. At speed 30 with a step of 100 and a total of 650, the bar reaches 120, opens the
        // box and goes on from 20 of 550; a next step of 200 sets the speed to 20.
        _currentDamage -= static_cast<float>(_bloodBarMaxDamage);
        _totalDamage -= _bloodBarMaxDamage;
        OpenBox();
        _bloodBarMaxDamage = StepOf(_currentBoxCount);
        // A step below 10 would stop the bar for good.
        _moveSpeed = std::max(1, static_cast<int>(static_cast<float>(_bloodBarMaxDamage) * 0.1f));
    }
    if (_currentDamage >= static_cast<float>(_totalDamage)) {
        // The bar caught up with the total while earned boxes are still shut
        // (steps small beside the speed): they open at once, as in a hurry.
        if (_currentBoxCount < _hadBoxCount) {
            QuickEnd();
            return;
        }
        // Drops the overshoot of the last move so that the final text shows the exact remainder.
        // The two calls below still draw this frame after Stop.
        _currentDamage = static_cast<float>(_totalDamage);
        Stop();
    }
    SetBarByDamage();
    WriteDamage();
}

// The flag lets the speed be tripled only once. The higher speed then lasts to the end, since the
// next full bar goes to QuickEnd instead of setting a new speed.
void BattleSettlementWorldBossCtrl::OnClickBG() {
    if (_isInQuickAnimation) return;
    _isInQuickAnimation = true;
    _moveSpeed *= 3;
}

void BattleSettlementWorldBossCtrl::OnClickExitBtn() {
    eng::graphics::clear_frame({0, 0, 0, 1}, false);
    // The empty id covers a tap that comes before Init has stored the battle's data.
    UIRoot::Return(eng::Json{{"isFromBattle", true}, {"battleId", _BSData ? _BSData->battleID : std::string()}});
}

}  // namespace BattleLogic
