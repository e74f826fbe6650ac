/*
 * Takes the player from the item on the map through viewing and upgrading a miracle building. The
 * map item opens a host dialog, which builds the info panel; the panel sends the upgrade request,
 * has MiracleBuildingModule store the reply, opens the result dialog and redraws itself. The
 * screens share state through the module, looking records up by building id. Host and panel hold
 * the record from before an upgrade, which stays unchanged because the module swaps in a new
 * object, so old and new values can be compared. When the host hides, it moves the tutorial on and
 * calls back to the map item, which updates its badge.
 */
#include "modes/collection/miracle/MiracleBuildingScreens.h"

#include <fmt/format.h>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/text.h"
#include "flow/core/Flow.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/ModeViews.h"
#include "modes/collection/miracle/MiracleBuildingGuardView.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/collection/miracle/MiracleGuardTables.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/BuffModule.h"
#include "player/ResCostItem.h"
#include "player/ResourceSystem.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tilemap/TileUnitItem.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/MiracleBuilding.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// May give null, so each caller checks the result and treats a null module like a missing record.
std::shared_ptr<MiracleBuildingModule> MiracleScreensModule() { return Modules::MiracleBuildingModule(); }

// The prop row's display text and its parameter text; empty, with a
// warning, without a row.
std::pair<std::string, std::string> MiracleProp(const std::string& propId) {
    const auto buffs = Modules::BuffModule();
    const auto& props = buffs ? buffs->cache_t_player_prop() : nullptr;
    std::shared_ptr<const config_t_player_prop> row;
    // A lookup that throws leaves row null, so it ends in the same empty pair as a missing table
    // or row, and one bad id does not stop the other bonus lines.
    try {
        if (props) row = props->Get(propId);
    } catch (const std::exception& e) {
        eng::log::warning("t_player_prop " + propId + ": " + e.what());
    }
    if (!row) {
        eng::log::warning("t_player_prop: no row " + propId);
        return {};
    }
    return {row->desc, row->param};
}

// Entry i of the unlock levels; none, with a warning, without a number.
std::optional<int> MiracleUnlockLevel(const config_t_mira_building_info& info, size_t i) {
    // A list that is too short and an entry that is not a number both fall through to the warning
    // below. The callers take the empty result as not unlocked.
    try {
        if (i < info.unlock_level.size()) return eng::cs::parse_int32(info.unlock_level[i]);
    } catch (const std::exception&) {
    }
    eng::log::warning(fmt::format("t_mira_building_info {}: no unlock level for bonus group {}", info.id, i));
    return std::nullopt;
}

// One bonus line under `group`.
void MiracleAddPropLine(eng::Transform* group, bool background, const std::string& text) {
    if (!group) return;
    std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingPropDesc> line;
    eng::guarded("MiracleBuildingPropDesc",
                 [&] { line = UIWrapper::UIWrapper_MiracleBuildingPropDesc::CreateWrapper(group); });
    // The wrapper stays null when its creation fails inside the guarded call; that line is then
    // left out and the caller carries on with the next.
    if (!line) return;
    if (line->GO_Bg) line->GO_Bg->set_active(background);
    UIUtils::SetText(line->Text_Desc, text);
}

void MiracleIcon(const eng::Ref<eng::Image>& icon, const std::string& atlas, const std::string& sprite) {
    if (!icon) return;
    ZRResourcesHelper::LoadSpriteToImage(icon.get(), atlas, sprite);
    icon->set_native_size();
}

// The character at position `level` - 1 of `param`; "" with a warning
// outside the text.
std::string MiracleLevelChar(const std::string& param, int level) {
    // Positions count 16-bit units rather than bytes, so a character that takes several bytes in
    // UTF-8 but one unit here still fills a single level. With "579", level 2 takes the unit at
    // index 1 and gives "7"; level 0 or 4 gives the warning and an empty text.
    const std::u16string units = eng::text::to_u16(param);
    if (level < 1 || static_cast<size_t>(level) > units.size()) {
        eng::log::warning(fmt::format("bonus parameter \"{}\" has no character for level {}", param, level));
        return {};
    }
    return eng::text::to_u8(units.substr(static_cast<size_t>(level - 1), 1));
}

// For callbacks that may run after the screen is gone: they lock the pointer first and do not keep
// the screen alive. Needs an object already owned by a shared_ptr, so it can't be used in a
// constructor.
template <class T>
std::weak_ptr<T> MiracleWeak(T* self) {
    return std::static_pointer_cast<T>(self->shared_from_this());
}

}  // namespace

// ---------------------------------------------------------------- info panel

void MiracleBuildingInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingInfoCtrl>& c) {
    (void)c;
    // Argument 0 is the building id; the host dialog passes its arguments in this order when it
    // creates the panel.
    UIParamAttribute::Mark(0, &MiracleBuildingInfoCtrl::id, "id");
}

void MiracleBuildingInfoCtrl::OnCreate() {
    if (gameObject)
        eng::guarded("MiracleBuildingInfo",
                     [&] { wrapper_ = UIWrapper::UIWrapper_MiracleBuildingInfo::BindValue(*gameObject); });
}

void MiracleBuildingInfoCtrl::OnBind() {
    InitData();
    UiInit();
    GuidanceSystemManager::Instance().ShowGuidance(mira_screens::kDialogGuidance);
}

// Reads the record and row anew from the module, so it has to run before the drawing methods,
// which use data, info and isMax. A missing record or row leaves isMax false; with a maxlevel of
// 10, level 10 already counts as the maximum.
void MiracleBuildingInfoCtrl::InitData() {
    const auto module = MiracleScreensModule();
    data = module ? module->GetData(id) : nullptr;
    info = module ? module->GetInfo(id) : nullptr;
    isMax = data && info && data->Level >= info->maxlevel;
}

void MiracleBuildingInfoCtrl::UiInit() {
    if (!wrapper_) return;
    UIUtils::SetText(wrapper_->Text_Top_Tip, LANG(928));
    UIUtils::SetText(wrapper_->Text_Bottom_Tip, LANG(929));
    if (auto button = wrapper_->Button_Upgrade.lock()) {
        auto weak = MiracleWeak(this);
        button->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Upgrade();
        });
    }
    ShowProp();
    ChangeUIInit();
    SetItemState();
}

void MiracleBuildingInfoCtrl::ShowProp() {
    if (!wrapper_ || !wrapper_->Group) return;
    // ShowProp runs again after an upgrade, so the old lines go first or the list would be
    // doubled. This comes before the check of info, which leaves the group empty when there is no
    // row.
    LogicUtils::ClearAllOldContents(*wrapper_->Group, true);
    if (!info) return;
    // Without a record the level is 0: the first line then gets an empty value, and a group that
    // unlocks at level 1 or above shows as locked.
    const int level = data ? data->Level : 0;
    for (size_t i = 0; i < info->buffs.size(); ++i) {
        // Entry 0 is a single bonus whose value grows with the level, taken from its parameter
        // text. The later entries are comma-separated lists that open as a whole at their unlock
        // level.
        if (i == 0) {
            const auto [desc, param] = MiracleProp(info->buffs[0]);
            MiracleAddPropLine(wrapper_->Group.get(), true,
                               CompositeFormat::FillPlaceholders(desc, {MiracleLevelChar(param, level)}));
            continue;
        }
        const auto unlock = MiracleUnlockLevel(*info, i);
        // A group opens on reaching its level: with an unlock level of 5, level 4 shows the locked
        // text once per bonus and level 5 shows the descriptions. An unreadable unlock level keeps
        // the group locked.
        const bool locked = !unlock || level < *unlock;
        for (const std::string& propId : LogicUtils::Explode(info->buffs[i], ",")) {
            const std::string text = locked ? LANG(934) : MiracleProp(propId).first;
            // The background follows the group index, not the line, so lines of one group look
            // alike and neighbouring groups alternate: groups 0 and 2 have it, 1 and 3 do not.
            MiracleAddPropLine(wrapper_->Group.get(), i % 2 == 0, text);
        }
    }
}

void MiracleBuildingInfoCtrl::ChangeUIInit() {
    if (!wrapper_) return;
    UIUtils::SetText(wrapper_->Text_Level, data ? std::to_string(data->Level) + LANG(930) : std::string());
    // Without a record there is nothing to upgrade: no button, no cost.
    const bool upgradable = data && !isMax;
    if (auto button = wrapper_->Button_Upgrade.lock()) button->gameObject->set_active(upgradable);
    if (wrapper_->GO_Cost_Anchor) wrapper_->GO_Cost_Anchor->set_active(upgradable);
    if (wrapper_->GO_Max) wrapper_->GO_Max->set_active(isMax);
    // Also sets canUpgrade anew, which Upgrade and the result dialog's hide listener read. Call
    // ChangeUIInit after InitData, or the cost is worked out from the old record.
    ShowCost();
}

void MiracleBuildingInfoCtrl::SetItemState() {
    if (!wrapper_) return;
    const bool owned = data != nullptr;
    if (wrapper_->GO_question) wrapper_->GO_question->set_active(!owned);
    if (wrapper_->GO_Not_Have) wrapper_->GO_Not_Have->set_active(!owned);
    if (wrapper_->GO_Level_Anchor) wrapper_->GO_Level_Anchor->set_active(owned);
    if (owned) {
        UIUtils::SetText(wrapper_->Text_Title, info ? info->name : std::string());
        UIUtils::SetText(wrapper_->Text_Desc, info ? info->desc : std::string());
        MiracleIcon(wrapper_->Image_Icon, mira_screens::kIconAtlas, info ? info->icon : std::string());
    } else {
        UIUtils::SetText(wrapper_->Text_Title, LANG(931));
        UIUtils::SetText(wrapper_->Text_Desc, "");
        MiracleIcon(wrapper_->Image_Icon, "Museum", "icon_question_mark_2");
    }
}

void MiracleBuildingInfoCtrl::ShowCost() {
    // Reset before the early return, so a missing record, a missing cost row or an empty cost list
    // leaves the upgrade blocked.
    canUpgrade = false;
    const auto module = MiracleScreensModule();
    const auto costs = module ? module->GetUpgradeCosts(data) : std::nullopt;
    if (!costs || costs->empty()) return;
    // The first cost entry alone is displayed and checked against what the player holds;
    // CanUpgrade of the map item applies the same test.
    const ResRecord& first = costs->front();
    if (!costItems || IsNone(costItems)) {
        const auto award = AwardData::InitParse(static_cast<ResourceType>(first.type), first.id, first.count, 0);
        if (wrapper_ && wrapper_->GO_Cost_Anchor && award)
            costItems = ResCostItem::Show(&wrapper_->GO_Cost_Anchor->transform(), *award, false, true, true, true);
    } else {
        // The cost item is built once and reused after that; it receives the new count, while its
        // resource stays the one it was created with.
        costItems->RefreshCount(first.count);
    }
    // Holding exactly the price is enough: a cost of 100 passes with 100 held and fails with 99.
    canUpgrade = mira_guard::HeldCount(first.type, first.id) >= first.count;
}

void MiracleBuildingInfoCtrl::Upgrade() {
    if (!canUpgrade) {
        AlertManager::ShowMini(LANG(933), 1.7f);
        return;
    }
    if (isMax) {
        AlertManager::ShowMini(LANG(932), 1.7f);
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    auto weak = MiracleWeak(this);
    rpc->RpcWait(
        mira_screens::kUpgradeCmd, eng::Json{{"buildId", id}},
        ZRCallBackobject([weak](const eng::Json& reply) {
            // The order matters: resources and record are stored before the panel redraws, because
            // UpgradeCallBack reads both again. The first two steps stand outside the check of the
            // panel, so the reply still counts if the panel was closed while waiting.
            if (reply.is_object() && reply.contains("subRes"))
                ResourceSystem::DeserializeResourceByNetRst(reply["subRes"], false);
            if (auto module = MiracleScreensModule()) module->Init(reply);
            if (auto self = weak.lock(); self && !IsNone(self)) self->UpgradeCallBack();
        }),
        ZRCallBackString([](const std::string& error) {
            eng::log::error(std::string(mira_screens::kUpgradeCmd) + ": " + error);
            AlertManager::ShowMini(error, 1.7f);
        }));
}

void MiracleBuildingInfoCtrl::UpgradeCallBack() {
    if (auto dialog = UIDialog::CreateDialog<MiracleBuildingUpgradeDialog>()) {
        auto weak = MiracleWeak(this);
        // The listener looks at canUpgrade when the dialog hides, not when it opens. By then
        // ChangeUIInit below has worked it out for the new level, so the tutorial point appears
        // when another upgrade is not possible.
        dialog->onHide.AddListener([weak] {
            auto self = weak.lock();
            if (self && !IsNone(self) && !self->canUpgrade)
                GuidanceSystemManager::Instance().ShowGuidance(mira_screens::kDialogGuidance);
        });
        // The panel still holds the record from before the upgrade.
        const eng::rt::Args args{eng::rt::Any(id), eng::rt::Any(static_cast<int32_t>(data ? data->MaxFreeCount() : 0))};
        UIUtils::ShowBlur(dialog, &args);
    }
    // Must stay below the dialog's arguments: it replaces data, and the free count from before the
    // upgrade would be lost.
    InitData();
    ChangeUIInit();
    SetItemState();
    ShowProp();
}

// ---------------------------------------------------------------- result dialog

void MiracleBuildingUpgradeDialog::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingUpgradeDialog>& c) {
    (void)c;
    // The two indexes match the order of the arguments built in UpgradeCallBack: the id, then the
    // old free count.
    UIParamAttribute::Mark(0, &MiracleBuildingUpgradeDialog::buildId, "buildId");
    UIParamAttribute::Mark(1, &MiracleBuildingUpgradeDialog::oldFree, "oldFree");
}

void MiracleBuildingUpgradeDialog::OnInit() {
    eng::guarded("MiracleBuildingUpgradeDialog", [&] {
        wrapper_ = UIWrapper::UIWrapper_MiracleBuildingUpgradeDialog::CreateWrapper(transform.get());
    });
    if (wrapper_) set_content(wrapper_->gameObject.get());
    const auto module = MiracleScreensModule();
    // The module already holds the upgraded record at this point, since the reply is stored before
    // the dialog is created. The level shown is therefore the new one.
    data = module ? module->GetData(buildId) : nullptr;
    info = module ? module->GetInfo(buildId) : nullptr;
}

void MiracleBuildingUpgradeDialog::DoViewShonAnimation(Done callback) {
    UIUtils::PopupDialog(content(), {});
    callback();
}

void MiracleBuildingUpgradeDialog::OnShown() {
    if (!wrapper_ || !data || !info) return;
    UIUtils::SetText(wrapper_->Text_Name, info->name + std::to_string(data->Level) + LANG(930));
    UIUtils::SetText(wrapper_->Text_Title, LANG(935));
    UIUtils::SetText(wrapper_->Text_Tip, LANG(936));
    MiracleIcon(wrapper_->Image_Icon, mira_screens::kIconAtlas, info->icon);
    for (size_t i = 0; i < info->buffs.size(); ++i) {
        // Lists the groups that opened at exactly this level: a group with unlock level 3 appears
        // on reaching 3 and no longer at 4. An empty optional compares unequal to any number, so a
        // group without a readable level is skipped.
        if (MiracleUnlockLevel(*info, i) != data->Level) continue;
        for (const std::string& propId : LogicUtils::Explode(info->buffs[i], ","))
            MiracleAddPropLine(wrapper_->Group.get(), false, MiracleProp(propId).first);
    }
    const int now = data->MaxFreeCount();
    std::string line = CompositeFormat::FillPlaceholders(LANG(1187), {std::to_string(now)});
    // Going from 3 to 5 free prayers appends a green +2; an unchanged count gets no suffix.
    if (now != oldFree) line += "<color=#008000> +" + std::to_string(now - oldFree) + "</color>";
    UIUtils::SetText(wrapper_->Text_Static_Prop, line);
}

// ---------------------------------------------------------------- host dialog

void NewMiracleBuildingDialog::RegisterMembers(eng::rt::ClassBuilder<NewMiracleBuildingDialog>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &NewMiracleBuildingDialog::data, "data");
    UIParamAttribute::Mark(1, &NewMiracleBuildingDialog::callBack, "callBack");
}

// A null record travels as an empty argument and the dialog opens all the same, falling back to
// the default building id. The callback is boxed in a shared_ptr to fit the argument list. The
// result is null if the dialog could not be created.
std::shared_ptr<NewMiracleBuildingDialog> NewMiracleBuildingDialog::Show(
    const std::shared_ptr<MirBuildingGuardPlayerData>& data, ZRCallBackVoid callBack) {
    auto dialog = UIDialog::CreateDialog<NewMiracleBuildingDialog>();
    if (!dialog) return nullptr;
    const eng::rt::Args args{
        data ? eng::rt::Any::boxed(data, eng::rt::type_of<MirBuildingGuardPlayerData>()) : eng::rt::Any(),
        eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(std::move(callBack)), eng::rt::type_of<ZRCallBackVoid>())};
    UIUtils::ShowBlur(dialog, &args);
    return dialog;
}

void NewMiracleBuildingDialog::OnInit() {
    eng::guarded("MiracleBuildingDialog", [&] {
        wrapper_ = UIWrapper::UIWrapper_MiracleBuildingDialog::CreateWrapper(transform.get());
    });
    if (!wrapper_) return;
    set_content(wrapper_->gameObject.get());
    if (auto close = wrapper_->closeBtn.lock()) {
        auto weak = MiracleWeak(this);
        close->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
        });
    }
}

void NewMiracleBuildingDialog::DoViewShonAnimation(Done callback) {
    UIUtils::PopupDialog(content(), {});
    // Called before the check below, so the end of the show step is reported even when the wrapper
    // is missing and no panel can be built.
    callback();
    if (!wrapper_ || !wrapper_->GO_Anchor) return;
    // The record is null for a building the player does not own; the panel still needs an id to
    // find its configuration row.
    const std::string buildId = data ? data->BuildId : std::string(mira_guard::kBuildId);
    panel_ = UIUtils::CreateUIElementWithParams<MiracleBuildingInfoCtrl>(
        &wrapper_->GO_Anchor->transform(), MiracleBuildingInfoCtrl::kPath, eng::rt::Args{eng::rt::Any(buildId)});
}

void NewMiracleBuildingDialog::OnHide() {
    auto& guidance = GuidanceSystemManager::Instance();
    // The loading mask covers the hand-over to the tutorial. Each branch below has to see to its
    // removal: RunGuidanceStep does it for the guard view, the last branch does it directly.
    guidance.guidanceMask = AlertManager::ShowLoading();
    if (wrapper_ && wrapper_->GO_Anchor) LogicUtils::ClearAllOldContents(wrapper_->GO_Anchor->transform(), true);
    panel_ = nullptr;
    if (auto view = std::dynamic_pointer_cast<MiracleBuildingGuardView>(UIRoot::current())) {
        const auto module = MiracleScreensModule();
        const auto current = data && module ? module->GetData(data->BuildId) : nullptr;
        // data is the record the dialog was opened with, so an upgrade shows as a higher level in
        // the module, such as 4 against 3. The view then refreshes before the tutorial goes on;
        // otherwise the tutorial step runs at once.
        if (current && current->Level > data->Level) view->RefreshAll([] { RunGuidanceStep(); });
        else RunGuidanceStep();
    } else {
        AlertManager::HideLoading(guidance.guidanceMask);
    }
    // Runs before Dispose, while the dialog's members are still in place. For the map item this
    // re-evaluates the badge.
    if (callBack) callBack();
    Dispose();
}

void NewMiracleBuildingDialog::RunGuidanceStep() {
    auto& guidance = GuidanceSystemManager::Instance();
    // The step is finished only if it is the current top one, so closing the dialog at another
    // time leaves the tutorial's progress alone. This happens before the next point is shown.
    if (guidance.TopStepId() == mira_screens::kGuardStep) guidance.GuidanceFinished(mira_screens::kGuardStep);
    AlertManager::HideLoading(guidance.guidanceMask);
    guidance.ShowGuidance(mira_screens::kBuildGuidance);
}

// ---------------------------------------------------------------- upgrade NPC

void MiracleBuildingUpgradeFlowItem::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingUpgradeFlowItem>& c) {
    (void)c;
}

void MiracleBuildingUpgradeFlowItem::OnCreate() {
    // The badge object is optional: without a child of that name reddot stays empty and OnShown
    // does nothing.
    if (transform)
        if (eng::Transform* dot = transform->find("reddot")) reddot = eng::Ref<eng::SceneObject>(&dot->owner());
    // The callback is a member of this object, so capturing a shared_ptr here would form a cycle
    // that keeps the item alive for good.
    auto weak = MiracleWeak(this);
    callBack = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnShown();
    };
    FlowBaseItem::OnCreate();
}

void MiracleBuildingUpgradeFlowItem::OnInit() {
    if (!transform) return;
    if (eng::Ref<eng::SceneObject> go = LogicUtils::LoadContent(kContent, *transform)) {
        set_content(HotGameObjectExt::RequireHotComponent<UIBase>(*go));
        // An existing label is reused, so a repeated OnInit does not stack a second name above the
        // figure.
        if (!label || IsNone(label)) label = UIUtils::CreateUIElement(transform.get(), kNameUI);
        if (label) label->set_title(name());
        eng::LayoutRect* rect = eng::LayoutRect::of(*go);
        if (label && label->rectTransform())
            label->rectTransform()->set_anchored_position({0, (rect ? rect->rect().height : 0) * 0.5f + 20});
    }
}

void MiracleBuildingUpgradeFlowItem::OnShown() {
    if (reddot) reddot->set_active(CanUpgrade());
}

// Gives false for a missing record, row or cost list. The record check also covers the module:
// without a module data is null, so the use of module after it needs no check of its own.
bool MiracleBuildingUpgradeFlowItem::CanUpgrade() {
    const auto module = MiracleScreensModule();
    const auto data = module ? module->GetData(mira_guard::kBuildId) : nullptr;
    const auto info = module ? module->GetInfo(mira_guard::kBuildId) : nullptr;
    if (!data || !info) return false;
    const auto costs = module->GetUpgradeCosts(data);
    if (!costs || costs->empty()) return false;
    const ResRecord& first = costs->front();
    return mira_guard::HeldCount(first.type, first.id) >= first.count && data->Level < info->maxlevel;
}

void MiracleBuildingUpgradeFlowItem::Begin() {
    const auto module = MiracleScreensModule();
    NewMiracleBuildingDialog::Show(module ? module->GetData(mira_guard::kBuildId) : nullptr, callBack);
    // Ends the flow item right after opening the dialog, without waiting for it to close; what
    // remains to be done on closing goes through callBack.
    End();
}
