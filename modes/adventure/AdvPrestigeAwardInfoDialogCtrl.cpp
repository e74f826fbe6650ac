/*
 * Fills a popup from the item controls of a level list dialog that is already open. Init does all
 * the work in one pass: the blur, the click on the mask that closes the popup, the title, the
 * rows, and ShowDialog last. Each row copies its level's name, lock state and awards into its
 * widgets once and is not refreshed later. The list dialog is therefore needed only while Init
 * runs, and afterwards it is held weakly.
 */
#include "modes/adventure/AdvPrestigeAwardInfoDialogCtrl.h"

#include "engine/log.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "player/AwardResItemCtrl.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/events/InputForwarders.h"
#include "ui/widgets/UIButton.h"

// ---------------------------------------------------------------- row

void AdvTrainPointLevelAwardPreviewItemCtrl::RegisterMembers(
    eng::rt::ClassBuilder<AdvTrainPointLevelAwardPreviewItemCtrl>& c) {
    c.field("TrainPointLevelNameText", &AdvTrainPointLevelAwardPreviewItemCtrl::TrainPointLevelNameText);
    c.field("UnlockTipsText", &AdvTrainPointLevelAwardPreviewItemCtrl::UnlockTipsText);
    c.field("LockImg", &AdvTrainPointLevelAwardPreviewItemCtrl::LockImg);
    c.field("AwardListContainerGo", &AdvTrainPointLevelAwardPreviewItemCtrl::AwardListContainerGo);
}

// Returns nothing when the template cannot be created. An item without level data still gives a
// row, left as the template has it.
std::shared_ptr<AdvTrainPointLevelAwardPreviewItemCtrl> AdvTrainPointLevelAwardPreviewItemCtrl::Show(
    eng::Transform* parent, const std::shared_ptr<AdvTrainPointLevelItemCtrl>& trainPointLevelItemCtrl) {
    auto row = LogicUtils::AddHotChild<AdvTrainPointLevelAwardPreviewItemCtrl>(parent, kPath, false);
    if (row) row->Init(trainPointLevelItemCtrl);
    return row;
}

void AdvTrainPointLevelAwardPreviewItemCtrl::Init(const std::shared_ptr<AdvTrainPointLevelItemCtrl>& item) {
    if (!item || !item->CurTrainPointLevelData()) return;
    const TrainPointLevelData& level = *item->CurTrainPointLevelData();
    const bool locked = !item->IsUnlock();
    if (TrainPointLevelNameText) TrainPointLevelNameText->set_text(level.Name);
    UIUtils::SetShown(LockImg, locked);
    UIUtils::SetShown(UnlockTipsText, locked);
    // Set for unlocked levels too, where the line above has already hidden it.
    if (UnlockTipsText) UnlockTipsText->set_text(LANG(109) + train_point::MapName(level.UnlockMapId));
    if (AwardListContainerGo)
        for (const auto& entry : level.UncertaintyAwardList) {
            // Empty entries, and resources for which CheckCommonResID answers true, get no icon,
            // so a row may show fewer awards than its level lists.
            if (!entry || !entry->PrestigeAward) continue;
            if (AwardHelper::CheckCommonResID(entry->PrestigeAward->ResType, entry->PrestigeAward->ResId)) continue;
            auto shown = AwardResItemCtrl::ShowWithIncomeNumber(&AwardListContainerGo->transform(), entry->PrestigeAward,
                                                                entry->minToMaxNumber, true, false);
            if (shown) shown->transform->set_local_scale({kAwardScale, kAwardScale, 1});
        }
    if (locked) {
        // Greying comes last, so a row without the material is still complete, just not grey. The
        // material is kept in a member so that it outlives this call and lasts as long as the row
        // whose graphics use it.
        grayMaterial = CommonButton::NewGrayMaterial();
        if (!grayMaterial) return;
        // The casts give the text and image pointers one common type for the list; a widget absent
        // from the template is null and is skipped.
        for (eng::Graphic* g : {static_cast<eng::Graphic*>(UnlockTipsText.get()),
                                static_cast<eng::Graphic*>(TrainPointLevelNameText.get()),
                                static_cast<eng::Graphic*>(LockImg.get())})
            if (g) g->material = eng::Ref<eng::Material>(*grayMaterial);
    }
}

// ---------------------------------------------------------------- dialog

void AdvPrestigeAwardInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvPrestigeAwardInfoDialogCtrl>& c) {
    c.field("MaskRawImg", &AdvPrestigeAwardInfoDialogCtrl::MaskRawImg);
    c.field("PrestigeAwardContainer", &AdvPrestigeAwardInfoDialogCtrl::PrestigeAwardContainer);
    c.field("TitleText", &AdvPrestigeAwardInfoDialogCtrl::TitleText);
    // Besides the mask handler set up in Init, the close method can be reached by this registered
    // name, so the string has to stay in step with whatever refers to it.
    c.method("OnClose", &AdvPrestigeAwardInfoDialogCtrl::OnClose);
}

std::shared_ptr<AdvPrestigeAwardInfoDialogCtrl> AdvPrestigeAwardInfoDialogCtrl::Show(
    std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog) {
    auto dialog = LogicUtils::AddHotChild<AdvPrestigeAwardInfoDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (dialog) dialog->Init(std::move(selectDialog));
    return dialog;
}

void AdvPrestigeAwardInfoDialogCtrl::Init(std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog) {
    eng::guarded("AdvPrestigeAwardInfoDialog blur",
                 [&] { EffectUtils::ShowBlurEffect(gameObject.get(), MaskRawImg.get()); });
    if (MaskRawImg) {
        auto& mask = MaskRawImg->owner();
        auto* click = mask.get<PointerClickHandler>();
        // Reuses a handler the template already carries and adds one only if there is none.
        if (!click) click = &mask.add<PointerClickHandler>();
        // The handler sits on the dialog's own mask, so a strong pointer here would let the dialog
        // keep itself alive.
        std::weak_ptr<AdvPrestigeAwardInfoDialogCtrl> self =
            std::static_pointer_cast<AdvPrestigeAwardInfoDialogCtrl>(shared_from_this());
        click->onPointerClick.AddListener([self](eng::PointerEventData&) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnClose();
        });
    }
    advTrainPointLevelSelectDialogCtrl = selectDialog;
    if (TitleText) TitleText->set_text(LANG(129));
    // Without a live list dialog or a container the popup still opens, with its title and no rows.
    if (selectDialog && !IsNone(selectDialog) && PrestigeAwardContainer) {
        float spacing = 0;
        if (auto* layout = PrestigeAwardContainer->get<eng::VerticalLayoutGroup>()) spacing = layout->spacing;
        for (const auto& item : selectDialog->AllTrainPointLevelItemCtrlList()) {
            // Items without data are skipped before IsCloud is read.
            if (!item || !item->CurTrainPointLevelData() || item->CurTrainPointLevelData()->IsCloud) continue;
            auto row = AdvTrainPointLevelAwardPreviewItemCtrl::Show(&PrestigeAwardContainer->transform(), item);
            if (!row) continue;
            eng::SceneObject& go = row->transform->owner();
            auto* rect = eng::LayoutRect::of(go);
            if (!rect) continue;
            // The order matters: the height is set first, the rebuild then lays out the row, and
            // only after that is the resulting height read for min_height. If the rebuild leaves
            // 380 and the container's spacing is 10, the row asks for 390.
            rect->set_size_delta({0, kRowHeight});
            eng::LayoutGroup::force_rebuild(*rect);
            auto* element = go.get<eng::LayoutElement>();
            if (!element) element = &go.add<eng::LayoutElement>();
            element->min_height = rect->rect().height + spacing;
        }
    }
    ShowDialog();
}

// Destroys the dialog instead of hiding it, so each Show builds new rows from the current level
// list.
void AdvPrestigeAwardInfoDialogCtrl::OnClose() {
    if (gameObject) eng::destroy(*gameObject);
}
