/*
 * Fills two pop-up dialogs about the bounty board's level. Both Show functions go through one
 * template that creates the dialog under the default panel and calls Init. Init wires the backdrop
 * first, then takes the title from the level data and reads the configuration rows of that level
 * and a neighbour: the next level in the detail dialog, the previous one in the level-up dialog. A
 * null neighbour row means there is no such level, and its side is then hidden or left unfilled.
 */
#include "services/bounty/BountyListLevelDialogs.h"

#include <string>
#include <vector>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "services/bounty/BountyListData.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/WireClick.h"

namespace {

// A widget may be unbound, so these helpers skip a null one and the rest of the dialog is still
// filled.
void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
void SetShown(eng::SceneObject* go, bool shown) {
    if (go) go->set_active(shown);
}
void LevelImage(const eng::Ref<eng::Image>& image, const ZRSqliteRowPtr& row) {
    // A missing row or column leaves the image as it is.
    const std::string* name = row ? row->Find("lvImg") : nullptr;
    if (image && name) ZRResourcesHelper::LoadSpriteToImage(image.get(), "CommonAtlas", *name);
}
std::string TitleOf(const ZRSqliteRowPtr& row) {
    const std::string* title = row ? row->Find("title") : nullptr;
    return title ? *title : std::string();
}

// The blurred backdrop, whose tap closes the dialog.
template <class Dialog>
void Backdrop(Dialog& dialog) {
    // Without the mask neither the blur nor the closing tap is set up.
    if (!dialog.MaskRawImg) return;
    EffectUtils::ShowBlurEffect(dialog.gameObject.get(), dialog.MaskRawImg.get());
    // The dialog type is a template parameter, so the call to get needs the template keyword to
    // parse. shared_from_this requires that a shared pointer already owns the dialog, so this
    // cannot run from a constructor.
    WireClick(dialog.MaskRawImg->owner().template get<eng::Button>(),
              std::static_pointer_cast<HotBaseDialog>(dialog.shared_from_this()), &HotBaseDialog::HideDialog);
}

template <class Dialog>
std::shared_ptr<Dialog> ShowUnderDefaultPanel(const std::shared_ptr<BountyListData>& data) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), Dialog::kPath);
    auto dialog = go ? HotGameObjectExt::GetHotComponent<Dialog>(*go) : nullptr;
    if (!dialog) {
        eng::log::error(std::string("no bounty level dialog from ") + Dialog::kPath);
        return nullptr;
    }
    // Init needs a live dialog, so a failed lookup has returned null before this. The data may
    // itself be null, which both Init methods accept.
    dialog->Init(data);
    return dialog;
}

}  // namespace

namespace bounty_list {

ZRSqliteRowPtr LevelRow(int level) {
    // Built from the parsed number only, never from a reply's text.
    return ZRSqlite::inst().SqlQueryOne("select * from " + std::string(BountyListData::kTable) +
                                        " where level=" + std::to_string(level));
}

void ShowMissionRarity(eng::SceneObject* parent, const ZRSqliteRowPtr& config) {
    // Turns groups on and leaves the others alone, so the groups have to start hidden in the
    // template. Two neighbouring values share a group: "0,1,4" shows child 0 for the first two and
    // child 2 for the last.
    const std::string* pool = config ? config->Find("missionQualityPool") : nullptr;
    if (!parent || !pool || pool->empty()) return;
    eng::Transform& t = parent->transform();
    for (const std::string& piece : LogicUtils::Explode(*pool, ",")) {
        int v = 0;
        try {
            v = eng::cs::parse_int32(piece);
        } catch (const std::exception&) {
            // A bad piece is logged and skipped, so the remaining ones are still shown.
            eng::log::error("bounty rarity pool: \"" + piece + "\" is no integer");
            continue;
        }
        const int index = v / 2;
        // The pool comes from configuration and the children from the template, so the index is
        // checked before it is used.
        if (index < 0 || index >= t.child_count()) {
            eng::log::error("bounty rarity pool: no group " + std::to_string(index) + " for " + piece);
            continue;
        }
        t.child(index).owner().set_active(true);
    }
}

std::string RarityName(BountyListMissionRarity rarity) {
    switch (rarity) {
        case BountyListMissionRarity::White: return "<color=#FFFFFF>" + HotBehaviour::LANG(254) + "</color>";
        case BountyListMissionRarity::Green: return "<color=#00ff00>" + HotBehaviour::LANG(255) + "</color>";
        case BountyListMissionRarity::Blue: return "<color=#007FFF>" + HotBehaviour::LANG(256) + "</color>";
        case BountyListMissionRarity::Purple: return "<color=#7F00FF>" + HotBehaviour::LANG(257) + "</color>";
        case BountyListMissionRarity::Orange: return "<color=#FF7F00>" + HotBehaviour::LANG(258) + "</color>";
        // None lands here and gets a plain name without a colour tag.
        default: return HotBehaviour::LANG(259);
    }
}

}  // namespace bounty_list

void BountyListLevelDetailDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<BountyListLevelDetailDialogCtrl>& c) {
    using D = BountyListLevelDetailDialogCtrl;
    // A widget needs a line here as well as a member in the header; one left out is not registered
    // under a name.
    c.field("MaskRawImg", &D::MaskRawImg);
    c.field("CurLvMainTitleText", &D::CurLvMainTitleText);
    c.field("ChangeArrowImg", &D::ChangeArrowImg);
    c.field("CurLvTitleText", &D::CurLvTitleText);
    c.field("NextLvTitleText", &D::NextLvTitleText);
    c.field("CanTakeMissionRarityTitle1", &D::CanTakeMissionRarityTitle1);
    c.field("CanTakeMissionRarityTitle2", &D::CanTakeMissionRarityTitle2);
    c.field("CurLvCanTakeMissionRarityContainer", &D::CurLvCanTakeMissionRarityContainer);
    c.field("NextLvCanTakeMissionRarityContainer", &D::NextLvCanTakeMissionRarityContainer);
    c.field("NextLvDetailContainer", &D::NextLvDetailContainer);
    c.field("UpgradeConditionTitleText", &D::UpgradeConditionTitleText);
    c.field("UpgradeConditionText", &D::UpgradeConditionText);
    c.field("UpgradeFillImg", &D::UpgradeFillImg);
    c.field("CompletedMissionNumText", &D::CompletedMissionNumText);
    c.field("CurLvImg", &D::CurLvImg);
    c.field("NextLvImg", &D::NextLvImg);
    c.field("ClickTipsText", &D::ClickTipsText);
}

std::shared_ptr<BountyListLevelDetailDialogCtrl> BountyListLevelDetailDialogCtrl::Show(
    const std::shared_ptr<BountyListData>& curLvBountyListData) {
    return ShowUnderDefaultPanel<BountyListLevelDetailDialogCtrl>(curLvBountyListData);
}

void BountyListLevelDetailDialogCtrl::Init(const std::shared_ptr<BountyListData>& data) {
    // Comes before the null check so that a dialog opened without data can still be closed by a
    // tap.
    Backdrop(*this);
    if (!data) return;
    SetText(CurLvMainTitleText, data->Title());
    SetText(CurLvTitleText, data->Title());
    SetText(ClickTipsText, LANG(251));
    SetText(CanTakeMissionRarityTitle1, LANG(252));
    SetText(CanTakeMissionRarityTitle2, LANG(252));
    const ZRSqliteRowPtr cur = bounty_list::LevelRow(data->Level());
    const ZRSqliteRowPtr next = bounty_list::LevelRow(data->Level() + 1);
    LevelImage(CurLvImg, cur);
    // At the highest level the next row is null, so the arrow and the next-level block are hidden.
    SetShown(ChangeArrowImg ? &ChangeArrowImg->owner() : nullptr, next != nullptr);
    SetShown(NextLvDetailContainer.get(), next != nullptr);
    ShowMissionRarity(CurLvCanTakeMissionRarityContainer.get(), cur);
    if (next) {
        LevelImage(NextLvImg, next);
        ShowMissionRarity(NextLvCanTakeMissionRarityContainer.get(), next);
        SetText(NextLvTitleText, TitleOf(next));
    }
    SetText(UpgradeConditionTitleText, LANG(253));
    // Reading the progress sorts the conditions, so the text lists them by rarity.
    const int done = data->RequestedCompletedMissionNum();
    // This can read past the goal. With the single condition "1:10" and six missions done in each
    // of the rarities 1 and 2, both sixes count and the text is "12/10". Without conditions it is
    // "0/0" and the bar is empty.
    SetText(CompletedMissionNumText, std::to_string(done) + "/" + std::to_string(data->UpgradeMissionNum()));
    if (UpgradeFillImg) UpgradeFillImg->set_fill_amount(bounty_list::FillOf(done, data->UpgradeMissionNum()));
    std::string conditions = LANG(261);
    bool first = true;
    for (const auto& condition : data->UpgradeConditions()) {
        if (!first) conditions += ",";
        first = false;
        conditions += CompositeFormat::FillPlaceholders(
            LANG(260), {std::to_string(condition.NeedNum()), bounty_list::RarityName(condition.MissionRarity())});
    }
    SetText(UpgradeConditionText, conditions);
}

void BountyListUpgradeDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<BountyListUpgradeDialogCtrl>& c) {
    using D = BountyListUpgradeDialogCtrl;
    c.field("MaskRawImg", &D::MaskRawImg);
    c.field("CurLvMainTitleText", &D::CurLvMainTitleText);
    c.field("CurLvTitleText", &D::CurLvTitleText);
    c.field("PreLvTitleText", &D::PreLvTitleText);
    c.field("CanTakeMissionRarityTitle1", &D::CanTakeMissionRarityTitle1);
    c.field("CanTakeMissionRarityTitle2", &D::CanTakeMissionRarityTitle2);
    c.field("CurLvCanTakeMissionRarityContainer", &D::CurLvCanTakeMissionRarityContainer);
    c.field("PreLvCanTakeMissionRarityContainer", &D::PreLvCanTakeMissionRarityContainer);
    c.field("CurLvImg", &D::CurLvImg);
    c.field("PreLvImg", &D::PreLvImg);
    c.field("ClickTipsText", &D::ClickTipsText);
}

std::shared_ptr<BountyListUpgradeDialogCtrl> BountyListUpgradeDialogCtrl::Show(
    const std::shared_ptr<BountyListData>& curLvBountyListData) {
    return ShowUnderDefaultPanel<BountyListUpgradeDialogCtrl>(curLvBountyListData);
}

void BountyListUpgradeDialogCtrl::Init(const std::shared_ptr<BountyListData>& data) {
    Backdrop(*this);
    if (!data) return;
    SetText(CurLvMainTitleText, data->Title());
    SetText(CurLvTitleText, data->Title());
    SetText(ClickTipsText, LANG(279));
    SetText(CanTakeMissionRarityTitle1, LANG(280));
    SetText(CanTakeMissionRarityTitle2, LANG(280));
    const ZRSqliteRowPtr cur = bounty_list::LevelRow(data->Level());
    // The data already holds the new level here, so the level just reached is the current one and
    // the row one below it is the previous one.
    const ZRSqliteRowPtr pre = bounty_list::LevelRow(data->Level() - 1);
    LevelImage(CurLvImg, cur);
    ShowMissionRarity(CurLvCanTakeMissionRarityContainer.get(), cur);
    // Without a previous row its widgets keep what the template holds; nothing is hidden here,
    // unlike in the detail dialog.
    if (pre) {
        LevelImage(PreLvImg, pre);
        ShowMissionRarity(PreLvCanTakeMissionRarityContainer.get(), pre);
        SetText(PreLvTitleText, TitleOf(pre));
    }
}
