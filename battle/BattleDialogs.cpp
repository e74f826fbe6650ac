/*
 * Runs the two boss banners and the settlement dialog. A banner binds its template in OnInit;
 * OnShown then pauses the battle, fills the widgets that Bound hands over and starts the
 * countdown, and OnHide lifts the pause under the same tag. The settlement dialog first writes an
 * MvpScore into the hero statistics held by BattleModule and only then opens its panel, so the
 * scores are in place by that time. Those shared tables are emptied when the dialog is disabled.
 */
#include "battle/BattleDialogs.h"

#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "battle/view/BattleSettlementCtrl.h"
#include "battle/view/BattleSettlementWorldBossCtrl.h"
#include "cards/MonsterInfo.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/Modules.h"
#include "ui/alerts/ClickTips.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

using namespace BattleLogic;

namespace {

// A null row and a missing column both read as empty text, so lookups can be chained: a hero that
// was not found simply gives an empty job key.
std::string Cell(const ZRSqliteRowPtr& row, const char* column) {
    if (!row) return {};
    const std::string* v = row->Find(column);
    return v ? *v : std::string();
}

// "a,b" as two numbers; the defaults when the text before the first "," is
// empty, and (warned) when the text cannot be read.
template <class T, class Parse>
std::pair<T, T> Pair(const std::string& text, std::pair<T, T> fallback, const char* what, Parse parse) {
    const size_t comma = text.find(',');
    // Without a comma, substr(0, npos) is the whole text. So "" and ",5" take the default
    // silently, while "5" gets past this line and is rejected below with a warning. "10,20" gives
    // {10, 20}.
    if (text.substr(0, comma).empty()) return fallback;
    try {
        if (comma == std::string::npos) throw eng::FormatError("one value");
        return {parse(text.substr(0, comma)), parse(text.substr(comma + 1))};
    } catch (const eng::Exception&) {
        eng::log::warning(std::string(what) + " malformed, the default is used: " + text);
        return fallback;
    }
}

}  // namespace

// ------------------------------------------------------------------ banners

void BattleBannerDialog::RegisterMembers(eng::rt::ClassBuilder<BattleBannerDialog>& c) {
    c.method("countDown", &BattleBannerDialog::countDown);
}

void BattleBannerDialog::Pause(const std::string& tag, bool pause) {
    if (auto battle = Battle::current()) battle->GetEvent<EVENT_DEF::COMMAND_PAUSE_BY_TAG>().Call(tag, pause);
}

void BattleBannerDialog::OnShown() {
    BattleHooks::showGuidance(GuidancePoint(), {});
    // The tag passed here must be the one OnHide passes, as the pause is set and lifted by tag.
    Pause(PauseTag(), true);
    // Guarded so that an error while filling does not keep the countdown below from starting;
    // without it the banner would stay up with the battle paused until something else hid it.
    if (auto monster = Monster()) eng::guarded(PauseTag(), [&] { Fill(*monster, Bound()); });
    // A second show restarts the countdown: one routine only.
    StopCoroutine("countDown");
    StartCoroutine("countDown");
}

eng::Routine BattleBannerDialog::countDown() {
    // Waits in real time, so the pause this banner puts on the battle does not hold up its own
    // countdown.
    co_await eng::wait_seconds_real(kShowSeconds);
    // When the tutorial waits on this banner's step (26 for the summon, 24 for the warning), its
    // click area is pressed and the routine ends without calling Hide. With no waiting step the
    // empty optional equals neither number, so the banner hides.
    if (BattleHooks::guidanceTopStepId() == GuidanceStep()) {
        BattleHooks::spotGuidanceClickArea();
        co_return;
    }
    Hide();
}

void BattleBannerDialog::OnHide() {
    // Both branches do the same two things in opposite order. Stopping the routine keeps a
    // countdown from an earlier show from hiding a banner that has been opened again.
    if (ResumeFirst()) {
        Pause(PauseTag(), false);
        StopCoroutine("countDown");
    } else {
        StopCoroutine("countDown");
        Pause(PauseTag(), false);
    }
}

void BattleBannerDialog::Fill(const MonsterInfo& info, const Widgets& w) {
    // A row that cannot be read leaves its pictures and texts empty; the rest still shows.
    ZRSqliteRowPtr hero, job;
    eng::guarded("t_card_hero_mem_map", [&] {
        hero = ZRSqlite::inst().CacheQueryOne("t_card_hero_mem_map", "id_mem_map", info.card_id);
    });
    // Depends on the hero query above, whose "job" column is the key here. The row pointer is
    // copied out, so `job` stays valid after the config goes out of scope.
    eng::guarded("t_card_job", [&] {
        if (auto jobs = LogicCache::GetCardJobConfig())
            if (const ZRSqliteRowPtr* found = jobs->Find(Cell(hero, "job"))) job = *found;
    });
    ZRResourcesHelper::LoadSpriteToImage(w.rarity, "CardAtlas", "public_card_o_icon" + Cell(hero, "rarity"));
    ZRResourcesHelper::LoadSpriteToImage(w.job, "CardDetailSceneAtlas", Cell(job, "img"));
    if (w.job)
        CommonClickTipManager::inst().SetClickTip(w.job, Cell(job, "name") + ":" + Cell(job, "desc"), w.jobTip, 0,
                                                  eng::Text::Anchor::MiddleLeft);
    if (w.name) w.name->set_text(info.name_remark);
    if (w.skillName) w.skillName->set_text(info.skill_name);
    if (w.skillDesc) w.skillDesc->set_text(info.skill_desc);
    if (w.jobName) w.jobName->set_text(Cell(job, "name"));
    if (w.boss) {
        eng::Transform& t = w.boss->owner().transform();
        // The offset is read as whole numbers, the scale further down as floats. An empty
        // boss_icon_pos puts the picture at x 0, y 195, and its current z is kept either way.
        const auto [x, y] = Pair<int32_t>(info.boss_icon_pos, {0, 195}, "boss_icon_pos",
                                         [](const std::string& s) { return eng::cs::parse_int32(s); });
        const eng::Vec3 at = t.local_position();
        t.set_local_position({static_cast<float>(x), static_cast<float>(y), at.z});
        const auto [sx, sy] = Pair<float>(info.boss_icon_scale, {1.f, 1.f}, "boss_icon_scale",
                                         [](const std::string& s) { return eng::cs::parse_float(s); });
        t.set_local_scale({sx, sy, 0});
        ZRResourcesHelper::LoadTextureToRawImage(w.boss, "TalkerHead/" + info.boss_icon + ".png");
    }
}

void BattleSummonDialog::RegisterMembers(eng::rt::ClassBuilder<BattleSummonDialog>&) {
    UIParamAttribute::Mark(0, &BattleSummonDialog::_info, "_info");
}

void BattleSummonDialog::OnInit() {
    // Without its template the banner still pauses and hides on time.
    eng::guarded("BattleSummonDialog", [this] { wrapper = UIWrapper::UIWrapper_BattleSummonDialog::CreateWrapper(transform.get()); });
    if (wrapper) set_content(wrapper->gameObject.get());
}

BattleBannerDialog::Widgets BattleSummonDialog::Bound() const {
    Widgets w;
    // With no binding the struct goes back with all its pointers null.
    if (!wrapper) return w;
    // This binding holds UILabel and UIImage wrappers, so the engine widget is taken out of each;
    // the warning banner's binding gives the widgets directly.
    auto text = [](const Hot<UILabel>& l) { return l != nullptr ? l->text() : nullptr; };
    auto image = [](const Hot<UIImage>& i) { return i != nullptr ? i->image() : nullptr; };
    w.rarity = image(wrapper->Image_rarity);
    w.job = image(wrapper->Image_job);
    w.jobTip = wrapper->GO_job_tip ? &wrapper->GO_job_tip->transform() : nullptr;
    w.name = text(wrapper->Text_name);
    w.skillName = text(wrapper->Text_skill_name);
    w.skillDesc = text(wrapper->Text_skill_desc);
    w.jobName = text(wrapper->Text_job);
    w.boss = wrapper->RawImage_boss.get();
    return w;
}

void BossWarningDialog::RegisterMembers(eng::rt::ClassBuilder<BossWarningDialog>&) {
    UIParamAttribute::Mark(0, &BossWarningDialog::info, "info");
}

void BossWarningDialog::OnInit() {
    // Without its template the banner still pauses and hides on time.
    eng::guarded("BossWarningDialog", [this] { wrapper = UIWrapper::UIWrapper_BossWarningDialog::CreateWrapper(transform.get()); });
    if (wrapper) set_content(wrapper->gameObject.get());
}

BattleBannerDialog::Widgets BossWarningDialog::Bound() const {
    Widgets w;
    if (!wrapper) return w;
    w.rarity = wrapper->ImageRarity.get();
    w.job = wrapper->ImageJob.get();
    w.jobTip = wrapper->jobTip.get();
    w.name = wrapper->name.get();
    w.skillName = wrapper->skillName.get();
    w.skillDesc = wrapper->desc.get();
    w.jobName = wrapper->jobName.get();
    w.boss = wrapper->bossIcon.get();
    return w;
}

// ------------------------------------------------------------------ settlement

void BattleSettlementDialog::RegisterMembers(eng::rt::ClassBuilder<BattleSettlementDialog>&) {
    UIParamAttribute::Mark(0, &BattleSettlementDialog::bsData, "bsData");
}

float BattleSettlementDialog::MvpScore(float addHp, float damage, float reduceHp, float killCount) {
    // Dividing by 10.f keeps the fraction: 5 kills give 0.5, so 100 healed, 200 damage and 50
    // reduced score 350 × 1.5 = 525. With no kills the sum is unchanged.
    const float quotient = killCount / 10.f;
    return (addHp + damage + reduceHp) * (quotient + 1.f);
}

void BattleSettlementDialog::OnInit() {
    auto module = Modules::Get<BattleModule>();
    if (module)
        for (auto* table : {&module->ownBattleData, &module->enemyBattleData})
            for (const std::string& key : table->Keys()) {
                auto* stats = table->Find(key);
                // A statistic that was not recorded counts as 0, so a hero without kills still
                // gets a score. Writing MvpScore changes the hero's own entry, not the table being
                // walked.
                auto stat = [&](const char* name) {
                    const float* v = stats->Find(name);
                    return v ? *v : 0.f;
                };
                stats->Set("MvpScore", MvpScore(stat("AddHp"), stat("Damage"), stat("ReduceHp"), stat("KillCount")));
            }
    // Only one of the two panels is created, so the other pointer stays null, and OnShown and
    // OnHide rely on that to tell which is in use. Null bsData takes the common panel.
    if (bsData && bsData->mode == BattleMode::WorldBoss) {
        wrapper = BattleSettlementWorldBossCtrl::Show(bsData, gameObject.get());
        if (wrapper && wrapper->gameObject) set_content(wrapper->gameObject.get());
        return;
    }
    wrapper1 = BattleSettlementCtrl::Show(bsData, gameObject.get());
    if (wrapper1 && wrapper1->gameObject) set_content(wrapper1->gameObject.get());
}

void BattleSettlementDialog::OnShown() {
    if (!gameObject) return;
    eng::SceneObject* panel = nullptr;
    if (wrapper1 && wrapper1->content) panel = wrapper1->content.get();
    // The world boss panel is reached by the name of its child, so renaming "content" in that
    // template would drop the opening animation without an error.
    if (!panel && wrapper && wrapper->gameObject)
        if (eng::Transform* child = wrapper->gameObject->transform().find("content")) panel = &child->owner();
    if (!panel) return;
    // The panel grows from nothing to the dialog's own scale in 0.6 s; the scale it had on its
    // template is overwritten.
    const eng::Vec3 target = gameObject->transform().local_scale();
    panel->transform().set_local_scale({0, 0, 0});
    eng::tween::scale(panel->transform(), target, 0.6f);
}

void BattleSettlementDialog::OnHide() {
    if (wrapper && !IsNone(wrapper)) wrapper->OnClickExitBtn();
    if (wrapper1 && !IsNone(wrapper1)) wrapper1->OnClickExitBtn();
}

void BattleSettlementDialog::OnDisable() {
    // Clears both sides, so the statistics and scores of this battle do not carry over into the
    // next settlement.
    if (auto module = Modules::Get<BattleModule>()) {
        module->ownBattleData.Clear();
        module->enemyBattleData.Clear();
    }
}
