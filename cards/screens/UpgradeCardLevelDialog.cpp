/*
 * Drives the confirmation of a hero's level-up. The bound card, skill and target level are its
 * input; OnInit creates the wrapper and connects the cost grid and the buttons, and OnShown then
 * fills the costs and the combat power in. The cost rows live in `records`, which OnShown loads
 * before it sets the grid count and which the item renderer indexes. Confirming sends the request
 * through the card module, and the dialog hides from the request's completions, not from the
 * click.
 */
#include "cards/screens/UpgradeCardLevelDialog.h"

#include <exception>
#include <string>

#include "cards/CardHeroModel.h"
#include "cards/CardModelHelper.h"
#include "cards/CardModule.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "player/ResCostItem.h"
#include "presentation/audio/AudioManager.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {
void LevelDialogLabel(const Hot<UILabel>& label, const std::string& text) {
    if (auto l = label.lock()) l->set_content(text);
}
}  // namespace

UpgradeCardLevelDialog::UpgradeCardLevelDialog() = default;
UpgradeCardLevelDialog::~UpgradeCardLevelDialog() = default;

void UpgradeCardLevelDialog::RegisterMembers(eng::rt::ClassBuilder<UpgradeCardLevelDialog>& c) {
    (void)c;
    // The numbers are positions in the bound values, so whoever opens the dialog passes the card,
    // the skill and the level in this order.
    UIParamAttribute::Mark(0, &UpgradeCardLevelDialog::card, "card");
    UIParamAttribute::Mark(1, &UpgradeCardLevelDialog::skillInfo, "skillInfo");
    UIParamAttribute::Mark(2, &UpgradeCardLevelDialog::level, "level");
}

void UpgradeCardLevelDialog::OnInit() {
    try {
        _wrapper = UIWrapper::UIWrapper_UpgradeCardLevelDialog::CreateWrapper(transform.get());
    } catch (const eng::Exception& e) {
        eng::log::error("UpgradeCardLevelDialog: " + e.message());
        // OnShown and ShowSkillDetail test for the wrapper, so after a failed creation they do
        // nothing.
        _wrapper.reset();
        return;
    }
    set_content(_wrapper->gameObject.get());
    auto& w = *_wrapper;
    // The callbacks below start from a weak pointer and look the dialog up on each call; a shared
    // one would let the dialog's own widgets keep it alive.
    auto alive = cardscreen::AliveOf(
        std::weak_ptr<UpgradeCardLevelDialog>(std::static_pointer_cast<UpgradeCardLevelDialog>(shared_from_this())));
    cardscreen::RenderItems<ResCostItem>(w.cost, [alive](int i, ResCostItem& item) {
        auto self = alive();
        // OnShown clears `records` before it sets the new grid count, so an index from an earlier
        // showing may no longer have a record.
        if (!self || i < 0 || i >= static_cast<int>(self->records.size())) return;
        item.record = self->records[static_cast<size_t>(i)];
        item.Bind(eng::rt::Args{});
    });
    if (auto confirm = w.comfirmBtn.lock())
        confirm->onClick().add_listener([alive] {
            if (auto self = alive()) self->UpGradeCardLevel();
        });
    if (auto cancel = w.cancelBtn.lock())
        cancel->onClick().add_listener([alive] {
            if (auto self = alive()) self->Hide();
        });
    if (auto skill = w.skill.lock())
        skill->onClick().add_listener([alive] {
            if (auto self = alive()) self->ShowSkillDetail();
        });
}

void UpgradeCardLevelDialog::DoViewShonAnimation(Done callback) {
    UIUtils::PopupDialog(content(), [] {});
    // The callback runs as soon as PopupDialog returns; the empty function passed to that call
    // does not forward to it.
    if (callback) callback();
}

void UpgradeCardLevelDialog::OnShown() {
    // Cleared ahead of the early returns, so a dialog shown again does not keep the costs of its
    // last showing.
    records.clear();
    if (!_wrapper) return;
    auto& w = *_wrapper;
    if (auto skill = w.skill.lock()) skill->Bind(cardscreen::SkillArgs(skillInfo));
    if (!card) {
        cardscreen::SetGridCount(w.cost, 0);
        return;
    }
    if (auto cards = Modules::Get<CardModule>()) records = cards->GetUpGradeCardLevelCost(card->card_level, level);
    cardscreen::SetGridCount(w.cost, static_cast<int>(records.size()));
    LevelDialogLabel(w.before_fight, std::to_string(card->fightingWithoutGroup));
    // A power that cannot be computed leaves the rest of the dialog drawn.
    std::string after = "-";
    try {
        after = zr_numtext::Float(CardModelHelper::GetFightDeltaOnCardlevelChanged(*card, level));
    } catch (const std::exception& e) {
        eng::log::error(std::string("UpgradeCardLevelDialog: no power after the level-up: ") + e.what());
    }
    LevelDialogLabel(w.after_fight, after);
}

void UpgradeCardLevelDialog::UpGradeCardLevel() {
    if (!card) return;
    auto alive = cardscreen::AliveOf(
        std::weak_ptr<UpgradeCardLevelDialog>(std::static_pointer_cast<UpgradeCardLevelDialog>(shared_from_this())));
    auto hide = [alive] {
        if (auto self = alive()) self->Hide();
    };
    // The failure completion hides it too: a refresh that fails runs no
    // completion, and the dialog would stay over the page.
    Modules::Get<CardModule>()->Request_UpgradeCardLevel(card->pcid, level, hide, hide);
    // Plays once the request has been handed over, without waiting for its result.
    AudioManager::PlayClip(kUpgradeSound);
}

void UpgradeCardLevelDialog::ShowSkillDetail() {
    if (!skillInfo || !_wrapper) return;
    // A skill item that is gone does not stop the popup; it is then shown with a null anchor.
    auto item = _wrapper->skill.lock();
    if (auto popup = CardDetailSkillDescDiolagCtrl::Show(skillInfo))
        UIUtils::ShowPopup(popup, item ? item->rectTransform() : nullptr, UGUISide::Top);
}
