/*
 * Shows how much of a map group has been discovered and lets the player claim its award boxes.
 * DiscoveryGroupInfo::Current gathers the progress and award records from the map module and the
 * thresholds from the t_adv_map_group table; the button and the dialog work from such snapshots
 * and must take a new one after a change. A claim goes from OnClickBox to the module, then
 * ApplyClaim stores the new records and OnClaimed redraws from them. The details and secrets
 * dialogs break the progress down by category. Without a shown map, module texts read "0".
 */
#include "modes/adventure/DiscoveryDialogs.h"

#include <algorithm>
#include <cmath>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "modes/adventure/AdvMapAwardItemCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "modes/modules/DomainModule.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResourceData.h"
#include "services/SessionManagers.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/bindings/generated/Hook.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/WireClick.h"

namespace {

// The lookup throws when the module is not registered; null lets the callers carry on with nothing
// to show.
std::shared_ptr<TilemapModule> DiscoveryMapModule() {
    try {
        return Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

// A null row and a missing column both read as empty text, so callers need no check of their own.
std::string DiscoveryCell(const ZRSqliteRowPtr& row, const char* column) {
    const std::string* cell = row ? row->Find(column) : nullptr;
    return cell ? *cell : std::string();
}

// A text of the map module that needs a shown map; "0" without one.
template <class F>
std::string DiscoveryModuleText(F&& read) {
    // The reader runs only when both the module and its data exist. The "0" returned otherwise is
    // also the text on which DiscoveryDetailsButton hides itself.
    auto module = DiscoveryMapModule();
    if (!module || !module->data()) return "0";
    return read(*module);
}

void DiscoveryClearChildren(eng::SceneObject* parent) {
    if (!parent) return;
    // The children are collected before one is destroyed, because removal shifts the child list:
    // with three children, destroying index 0 and going on to index 1 would skip the second. The
    // check in the last loop covers one that went together with another.
    std::vector<eng::Ref<eng::SceneObject>> children;
    for (int i = 0; i < parent->transform().child_count(); ++i) children.emplace_back(parent->transform().child(i).owner());
    for (auto& child : children)
        if (child) eng::destroy_now(*child);
}

void DiscoverySetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

}  // namespace

std::string DiscoveryProgressText(float progress) {
    return std::to_string(static_cast<int>(std::trunc(progress * 100.0f))) + "%";
}

// ---------------------------------------------------------------- group

DiscoveryGroupInfo DiscoveryGroupInfo::Current() {
    // Filled step by step, with an early return at each gap. Progress and records need the module
    // alone; name, thresholds and awards also need the group's table row, so a caller can get
    // progress with an empty threshold list.
    DiscoveryGroupInfo info;
    auto module = DiscoveryMapModule();
    if (!module) return info;
    info.progress = module->progress().Value();
    if (module->data()) info.awardRecords = module->data()->awardRecords;
    if (module->group().empty()) return info;
    try {
        info.config = ZRSqlite::inst().CacheQueryOne("t_adv_map_group", "id", module->group());
    } catch (const eng::Exception& e) {
        // A failed query is logged and then handled like a missing row.
        eng::log::error("t_adv_map_group of group " + module->group() + ": " + e.full_text());
    }
    if (!info.config) return info;
    info.name = DiscoveryCell(info.config, "name");
    // For "0.3#0.6#1" the thresholds become 0.3, 0.6 and 1, at indexes 0 to 2. These indexes also
    // pick the award record and the award text of a box.
    for (const std::string& part : HotHelper::Split(DiscoveryCell(info.config, "awardUnlockPrestigeRate"), '#')) {
        // An empty part, such as the one after a trailing "#", adds no threshold.
        if (part.empty()) continue;
        try {
            info.thresholds.push_back(eng::cs::parse_float(part));
        } catch (const eng::Exception&) {
            // A threshold that is no number is never reached.
            eng::log::error("t_adv_map_group " + module->group() + ": threshold \"" + part + "\" is no number");
            // Pushing a value instead of skipping keeps the thresholds after it at their own
            // index.
            info.thresholds.push_back(INFINITY);
        }
    }
    info.awardRes = HotHelper::Split(DiscoveryCell(info.config, "awardRes"), '#');
    return info;
}

std::optional<std::string> DiscoveryGroupInfo::Record(size_t index) const {
    // A missing record stays distinct from "0": "0" can be claimed, a missing one cannot.
    if (index < awardRecords.size()) return awardRecords[index];
    return std::nullopt;
}

// ---------------------------------------------------------------- button

void DiscoveryButton::RegisterMembers(eng::rt::ClassBuilder<DiscoveryButton>&) {}

// Binds the parts and then listens for progress changes. A failed binding leaves wrapper null,
// which the drawing methods check for; the subscription is made all the same.
void DiscoveryButton::OnCreate() {
    if (gameObject) {
        try {
            wrapper = UIWrapper::UIWrapper_DiscoveryButton::BindValue(*gameObject);
        } catch (const eng::Exception& e) {
            eng::log::error("DiscoveryButton: " + e.full_text());
        }
    }
    UIButton::OnCreate();
    auto module = DiscoveryMapModule();
    if (!module) return;
    // The module's event stores this handler, so a strong pointer would keep the button alive for
    // as long as it is subscribed.
    std::weak_ptr<DiscoveryButton> weak = std::static_pointer_cast<DiscoveryButton>(shared_from_this());
    _progressHandler = eng::Delegate<void(float, float)>([weak](float oldValue, float newValue) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnTilemapProgressChanged(oldValue, newValue);
    });
    // The delegate is kept in a member because Unsubscribe needs the same one to take it off
    // again.
    module->progress().OnValueChanged += _progressHandler;
    _subscribed = true;
}

void DiscoveryButton::OnDispose() {
    // Done before the base class tears the button down, so no progress change reaches a
    // half-disposed button.
    Unsubscribe();
    UIButton::OnDispose();
}

void DiscoveryButton::Unsubscribe() {
    // The flag makes a second call harmless, and covers a button that found no module to subscribe
    // to. The module is fetched again below since it may have gone by then.
    if (!_subscribed) return;
    _subscribed = false;
    if (auto module = DiscoveryMapModule()) module->progress().OnValueChanged -= _progressHandler;
}

void DiscoveryButton::OnBind() {
    if (!wrapper) return;
    const DiscoveryGroupInfo group = DiscoveryGroupInfo::Current();
    if (auto title = wrapper->title.lock(); title && !IsNone(title)) title->set_content(group.name);
    DiscoverySetText(wrapper->Text_PrestigeProgress, DiscoveryProgressText(group.progress));
    // Set at once, without a tween; only a change of progress while the button is up is animated.
    if (wrapper->Slider_PrestigeProgress) wrapper->Slider_PrestigeProgress->set_value(group.progress);
    RefreshBox();
}

void DiscoveryButton::OnTilemapProgressChanged(float, float newValue) {
    if (!wrapper) return;
    if (eng::Ref<eng::Slider> slider = wrapper->Slider_PrestigeProgress) {
        // Stops a slider move still running, or two quick changes would pull the slider to
        // different values. The new tween starts from wherever the slider stands.
        eng::tween::kill_target(*slider);
        auto tween = eng::tween::to<float>([slider] { return slider ? slider->value() : 0.0f; },
                                           [slider](float v) {
                                               if (slider) slider->set_value(v);
                                           },
                                           newValue, kSliderSeconds);
        // Registers the slider as the tween's target, which is how kill_target finds it at the
        // next change.
        tween->set_target(*slider.get());
    }
    // The text jumps to the new value at once while the slider is still moving.
    DiscoverySetText(wrapper->Text_PrestigeProgress, DiscoveryProgressText(newValue));
    RefreshBox();
}

// The argument is not needed, as RefreshBox reads the records itself.
void DiscoveryButton::OnDiscoveryAwardChanged(const std::string&) { RefreshBox(); }

// Shows one claimable box at most, rebuilt from nothing at each call. With thresholds 0.3, 0.6 and
// 1, progress 0.7 and records "1" and "0", the last reached index is 1, box 0 is already opened,
// and box 1 is drawn with "box_close_2".
void DiscoveryButton::RefreshBox() {
    if (!wrapper) return;
    eng::SceneObject* parent = wrapper->GO_boxParent.get();
    DiscoveryClearChildren(parent);
    const DiscoveryGroupInfo group = DiscoveryGroupInfo::Current();
    int last = -1;
    for (size_t i = 0; i < group.thresholds.size(); ++i)
        if (group.thresholds[i] <= group.progress) last = static_cast<int>(i);
    std::optional<int> boxIndex;
    for (int i = 0; i <= last; ++i) {
        const std::optional<std::string> record = group.Record(static_cast<size_t>(i));
        // Only a record "0" can be claimed: one that is missing or unknown cannot.
        if (!record || *record != "0") continue;
        // Later hits overwrite earlier ones, so the highest claimable box wins. A single() group
        // uses image 2 here, as it does in the dialog.
        boxIndex = group.single() ? 2 : i;
    }
    bool shown = false;
    if (boxIndex && parent) {
        auto item = AdvMapAwardItemCtrl::Create(&parent->transform(), DiscoveryAwardData::Parse(*boxIndex, AwardBoxState::CanObtain));
        if (item && item->AwardImg) item->AwardImg->set_native_size();
        // Follows whether the item was really created, so a failed creation shows the other image
        // instead of an empty parent.
        shown = item != nullptr;
    }
    if (wrapper->GO_boxParent) wrapper->GO_boxParent->set_active(shown);
    if (wrapper->GO_rcvAllImg) wrapper->GO_rcvAllImg->set_active(!shown);
}

// ---------------------------------------------------------------- category button

void DiscoveryDetailsButton::RegisterMembers(eng::rt::ClassBuilder<DiscoveryDetailsButton>&) {
    // Argument 0 of Bind becomes _type; DiscoveryDialog::OnShown passes the category that way.
    UIParamAttribute::Mark(0, &DiscoveryDetailsButton::_type, "_type");
}

void DiscoveryDetailsButton::OnCreate() {
    if (gameObject) {
        try {
            wrapper = UIWrapper::UIWrapper_DiscoveryDetailsButton::BindValue(*gameObject);
        } catch (const eng::Exception& e) {
            eng::log::error("DiscoveryDetailsButton: " + e.full_text());
        }
    }
    UIButton::OnCreate();
}

void DiscoveryDetailsButton::OnBind() {
    const std::string text = DiscoveryModuleText([this](TilemapModule& m) {
        // Secrets have a total of their own; the other categories are asked for by their number.
        return _type == DiscoveryDialog::kSecretsType ? m.GetSecrets() : m.GetDiscoveryProgressByType(_type);
    });
    if (wrapper)
        if (auto label = wrapper->progress.lock(); label && !IsNone(label)) label->set_content(text);
    // A category with nothing to report is hidden. The state is set at each bind, so the button
    // comes back once its text changes.
    if (gameObject) gameObject->set_active(text != "0");
}

// ---------------------------------------------------------------- dialog

void DiscoveryDialog::RegisterMembers(eng::rt::ClassBuilder<DiscoveryDialog>&) {}

void DiscoveryDialog::OnCreate() {
    UIDialog::OnCreate();
    // Created once with this dialog and reused for the categories; OnDispose has to dispose of it
    // before the base class finishes.
    DiscoveryDetailsDialog = UIDialog::CreateDialog<::DiscoveryDetailsDialog>();
}

void DiscoveryDialog::OnDispose() {
    if (DiscoveryDetailsDialog && !IsNone(DiscoveryDetailsDialog)) DiscoveryDetailsDialog->Dispose();
    DiscoveryDetailsDialog = nullptr;
    UIDialog::OnDispose();
}

void DiscoveryDialog::OnInit() {
    // Gives the list its entries before the first show; OnShown resizes it to the group's
    // thresholds.
    datas.assign(3, DiscoveryAwardData{});
    wrapper = UIWrapper::UIWrapper_DiscoveryDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    auto self = std::static_pointer_cast<DiscoveryDialog>(shared_from_this());
    // The handlers are stored in parts that this dialog owns through its wrapper, so strong
    // pointers would form a cycle and keep the dialog alive.
    std::weak_ptr<DiscoveryDialog> weak = self;
    if (UIGrid* boxes = wrapper->boxes.get()) {
        boxes->itemRenderer.AddListener([weak](int index, UIBase* item) {
            if (auto d = weak.lock(); d && !IsNone(d)) d->RenderBox(index, item);
        });
        boxes->onClick.AddListener([weak](int index, UIBase*) {
            if (auto d = weak.lock(); d && !IsNone(d)) d->OnClickBox(index);
        });
    }
    // OnShown repeats this pairing of button and type. The two must agree, or a button would show
    // one category's progress and open another's details.
    const std::pair<Hot<DiscoveryDetailsButton>*, int> categories[] = {
        {&wrapper->plotBtn, 1}, {&wrapper->eventBtn, 2}, {&wrapper->resourceBtn, 3}, {&wrapper->secrets, kSecretsType}};
    for (const auto& [button, type] : categories) {
        auto btn = button->lock();
        if (!btn || IsNone(btn)) continue;
        btn->onClick().add_listener([weak, type = type] {
            if (auto d = weak.lock(); d && !IsNone(d)) d->OpenDetails(type);
        });
    }
    if (auto close = wrapper->CloseBtn.lock(); close && !IsNone(close))
        close->onClick().add_listener([weak] {
            if (auto d = weak.lock(); d && !IsNone(d)) d->Close();
        });
}

void DiscoveryDialog::DoViewShonAnimation(Done callback) {
    // The mask stays up until the popup animation ends. Without a wrapper no animation will report
    // back, so it is released right away. The callback runs at once in both cases.
    const std::string mask = AlertManager::ShowLoading();
    if (wrapper && wrapper->gameObject) UIUtils::PopupDialog(*wrapper->gameObject, [mask] { AlertManager::HideLoading(mask); });
    else AlertManager::HideLoading(mask);
    if (callback) callback();
}

// The snapshot comes first, then the box states, then the grid count, because RenderBox reads
// config and datas by index.
void DiscoveryDialog::OnShown() {
    config = DiscoveryGroupInfo::Current();
    if (!wrapper) return;
    if (auto frame = wrapper->frame.lock(); frame && !IsNone(frame)) frame->set_title(config.name);
    // Three entries at least, more when the group has more thresholds: two thresholds give 3, five
    // give 5.
    datas.resize(std::max<size_t>(3, config.thresholds.size()));
    UpdateAllDiscoveryAwardData();
    UIUtils::SetShown(wrapper->GO_Line, !config.single());
    UIUtils::SetShown(wrapper->GO_Line2, !config.single());
    // The count follows the thresholds, not the padded list, so spare entries are not drawn.
    if (UIGrid* boxes = wrapper->boxes.get()) boxes->set_Count(static_cast<int>(config.thresholds.size()));
    if (wrapper->Slider_progress) wrapper->Slider_progress->set_value(config.progress);
    const std::pair<Hot<DiscoveryDetailsButton>*, int> categories[] = {
        {&wrapper->plotBtn, 1}, {&wrapper->eventBtn, 2}, {&wrapper->resourceBtn, 3}, {&wrapper->secrets, kSecretsType}};
    for (const auto& [button, type] : categories)
        if (auto btn = button->lock(); btn && !IsNone(btn)) btn->Bind(eng::rt::Args{type});
    GuidanceSystemManager::Instance().ShowGuidance("DiscoveryDialog");
}

void DiscoveryDialog::UpdateAllDiscoveryAwardData() {
    for (size_t i = 0; i < config.thresholds.size(); ++i) UpdateDiscoveryAwardData(static_cast<int>(i));
}

void DiscoveryDialog::UpdateDiscoveryAwardData(int index) {
    if (index < 0 || static_cast<size_t>(index) >= config.thresholds.size()) return;
    const size_t i = static_cast<size_t>(index);
    AwardBoxState state = AwardBoxState::None;
    const std::optional<std::string> record = config.Record(i);
    // The threshold is tested before the record, so a missing record is reported only for a box
    // that was reached. With progress 0.5, thresholds 0.3 and 0.6 and the one record "1", box 0 is
    // opened and box 1 is locked.
    if (config.thresholds[i] > config.progress) state = AwardBoxState::Locked;
    else if (!record) eng::log::warning("discovery award " + std::to_string(index) + " has no award record: not claimable");
    else if (*record == "0") state = AwardBoxState::CanObtain;
    else if (*record == "1") state = AwardBoxState::Opened;
    // A box with an unknown record keeps the state None and still gets an entry, so the list has
    // no gap.
    if (datas.size() <= i) datas.resize(i + 1);
    datas[i] = DiscoveryAwardData::Parse(config.single() ? 2 : index, state);
}

// The grid may ask for an index that the present snapshot no longer has; such an item is left
// untouched.
void DiscoveryDialog::RenderBox(int index, UIBase* item) {
    if (!item || !item->gameObject || index < 0 || static_cast<size_t>(index) >= config.thresholds.size()) return;
    std::shared_ptr<UIWrapper::UIWrapper_DiscoveryAwardItem> view;
    try {
        view = UIWrapper::UIWrapper_DiscoveryAwardItem::BindValue(*item->gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("DiscoveryDialog: " + e.full_text());
        return;
    }
    if (auto label = view->progress.lock(); label && !IsNone(label))
        label->set_content(zr_numtext::Float(config.thresholds[static_cast<size_t>(index)] * 100.0f) + "%");
    if (auto box = view->box.lock(); box && !IsNone(box)) {
        // Bind gets no arguments here, so the box's data has to be in place before it.
        box->data = datas[static_cast<size_t>(index)];
        box->Bind(eng::rt::Args{});
        if (box->AwardImg) box->AwardImg->set_native_size();
    }
}

// The state worked out by UpdateDiscoveryAwardData decides: a locked box previews its awards, a
// claimable one sends the claim, an opened one gives a toast.
void DiscoveryDialog::OnClickBox(int index) {
    if (index < 0 || static_cast<size_t>(index) >= datas.size()) return;
    switch (datas[static_cast<size_t>(index)].State) {
        case AwardBoxState::Locked: {
            const std::string res =
                static_cast<size_t>(index) < config.awardRes.size() ? config.awardRes[static_cast<size_t>(index)] : "";
            std::optional<AwardList> preview = UtilResManager::PreviewAwardByAwardStr(res);
            AwardData::List awards = preview ? *preview : AwardData::List{};
            AwardReceiveDialog::Show(HotBehaviour::LANG(192), awards, true);
            break;
        }
        case AwardBoxState::CanObtain: {
            auto module = DiscoveryMapModule();
            if (!module) return;
            // The reply can come after the dialog has closed, so it is held weakly and checked
            // again.
            std::weak_ptr<DiscoveryDialog> weak = std::static_pointer_cast<DiscoveryDialog>(shared_from_this());
            module->GetDiscoveryAward(index, [weak, index](const eng::Json& reply) {
                // The records, the fog and the awards hold even when the dialog went meanwhile.
                DiscoveryDialog::ApplyClaim(index, reply);
                // Comes after ApplyClaim, because it takes a new snapshot and would otherwise
                // still read the old records.
                if (auto d = weak.lock(); d && !IsNone(d)) d->OnClaimed(index);
                // A reply without "awards" is parsed as a null value, not indexed.
                AwardData::List list = AwardData::Parse(
                    reply.is_object() && reply.contains("awards") ? reply["awards"] : eng::Json(), "addResource");
                AwardReceiveDialog::Show(HotBehaviour::LANG(194), list, false);
            });
            break;
        }
        case AwardBoxState::Opened: AlertManager::ShowMini(HotBehaviour::LANG(193), 1.7f); break;
        // Reached for the state None, that is, a missing or unknown record: it is logged and the
        // player sees nothing.
        default: eng::log::warning("获取奖励状态失败"); break;
    }
}

// Static, so a claim takes effect without a dialog. The reply's text replaces the whole record
// list.
void DiscoveryDialog::ApplyClaim(int index, const eng::Json& reply) {
    if (auto module = DiscoveryMapModule(); module && module->data()) {
        std::vector<std::string> records;
        for (std::string& part : HotHelper::Split(LogicUtils::TryGetString(reply, "prestigeRecord"), ','))
            if (!part.empty()) records.push_back(std::move(part));
        module->data()->awardRecords = std::move(records);
    }
    // The last box lifts the fog of the map.
    if (index == 2) ZRTileMapEngine::fogOfWar().Stop();
}

// Redraws the claimed box alone, since the others keep their state. The count check covers a grid
// that has fewer items than the index asks for.
void DiscoveryDialog::OnClaimed(int index) {
    config = DiscoveryGroupInfo::Current();
    UpdateDiscoveryAwardData(index);
    if (wrapper)
        if (UIGrid* boxes = wrapper->boxes.get(); boxes && index < boxes->Count()) boxes->RefreshItem(index);
}

void DiscoveryDialog::OpenDetails(int type) {
    // Secrets open a dialog of their own, which is created at each call; the three other types
    // share the one made in OnCreate.
    if (type == kSecretsType) {
        DiscoverySecretsDialog::Show();
        return;
    }
    if (DiscoveryDetailsDialog && !IsNone(DiscoveryDetailsDialog)) {
        // Argument 0 fills the details dialog's type, as marked in its RegisterMembers.
        const eng::rt::Args args{type};
        UIUtils::ShowBlur(DiscoveryDetailsDialog, &args);
    }
}

void DiscoveryDialog::Close() {
    Hide();
    // The button listens for progress only, and a claim changes records without changing progress.
    // Without this call it would go on offering a box already claimed.
    if (auto button = AdventureView::button().lock(); button && !IsNone(button)) button->RefreshBox();
}

// ---------------------------------------------------------------- details

void DiscoveryDetailsDialog::RegisterMembers(eng::rt::ClassBuilder<DiscoveryDetailsDialog>&) {
    UIParamAttribute::Mark(0, &DiscoveryDetailsDialog::type, "type");
}

DiscoveryDetailsDialog::DiscoveryDetailsDialog() {
    // The order follows the types: type 1 reads the first text, type 3 the last.
    str = {HotBehaviour::LANG(189), HotBehaviour::LANG(190), HotBehaviour::LANG(191)};
}

void DiscoveryDetailsDialog::OnInit() {
    discoveries.clear();
    missions.clear();
    domain_discoveries.clear();
    reward_discoveries.clear();
    dic_domain_discoveries.clear();
    wrapper = UIWrapper::UIWrapper_DiscoveryDetailsDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    // Weak for the same reason as in DiscoveryDialog: the grid and the close button belong to this
    // dialog.
    std::weak_ptr<DiscoveryDetailsDialog> weak = std::static_pointer_cast<DiscoveryDetailsDialog>(shared_from_this());
    if (UIGrid* items = wrapper->items.get())
        items->itemRenderer.AddListener([weak](int index, UIBase* item) {
            if (auto d = weak.lock(); d && !IsNone(d)) d->RenderMission(index, item);
        });
    if (auto close = wrapper->close.lock(); close && !IsNone(close))
        close->onClick().add_listener([weak] {
            if (auto d = weak.lock(); d && !IsNone(d)) d->Hide();
        });
}

void DiscoveryDetailsDialog::DoViewShonAnimation(Done callback) {
    if (wrapper && wrapper->gameObject) UIUtils::PopupDialog(*wrapper->gameObject, nullptr);
    if (callback) callback();
}

// Shows the category in type, which the caller's argument has set. Types 1 and 2 list mission
// steps and type 3 shows reward and domain counts, so just one of the two panels is visible.
void DiscoveryDetailsDialog::OnShown() {
    if (!wrapper) return;
    auto module = DiscoveryMapModule();
    // Types count from 1 and the list from 0, so type 2 takes str[1]; a type outside the range
    // clears the text.
    DiscoverySetText(wrapper->text, type >= 1 && type <= 3 ? str[static_cast<size_t>(type - 1)] : std::string());
    DiscoverySetText(wrapper->proText,
                     DiscoveryModuleText([this](TilemapModule& m) { return m.GetDiscoveryProgressByType(type); }));
    if (auto title = wrapper->title.lock(); title && !IsNone(title)) title->set_content(DiscoveryGroupInfo::Current().name);
    if (auto icon = wrapper->icon.lock(); icon && !IsNone(icon))
        ZRResourcesHelper::LoadSpriteToImage(icon->image(), kAtlas, "explore_icon_" + std::to_string(type));
    // Must be read before the branches below, which build their lists from discoveries.
    discoveries = module && module->data() ? module->GetDiscoveryInfo(type) : std::vector<DiscoveryInfo>{};
    UIUtils::SetShown(wrapper->GO_mission, type == 1 || type == 2);
    UIUtils::SetShown(wrapper->GO_resoucre, type == 3);
    if (type == 1 || type == 2) {
        // Collected, then sorted, then counted: RenderMission looks its step up by index, so the
        // list has to be final before the grid is filled.
        GetMissions();
        Sort();
        if (UIGrid* items = wrapper->items.get()) items->set_Count(static_cast<int>(missions.size()));
    } else if (type == 3) {
        ShowResBox();
        ShowDomain();
    }
}

namespace {
// The step JSON of a record; a step that is no map reads as an empty one.
const eng::Json& DiscoveryStep(const DiscoveryInfo& info) {
    // Static because a reference is returned. In the other case the reference points into info and
    // must not outlive it.
    static const eng::Json empty = eng::Json::object();
    return info.json.is_object() ? info.json : empty;
}
}  // namespace

void DiscoveryDetailsDialog::GetMissions() {
    missions.clear();
    for (const DiscoveryInfo& info : discoveries) {
        const eng::Json& step = DiscoveryStep(info);
        // A step without a progress number becomes 0, which RenderMission leaves undrawn.
        missions.push_back({LogicUtils::TryGetString(step, "id"), LogicUtils::TryGetInt(step, "progress", 0)});
    }
}

// A step is done once the mission's progress has reached its number: progress 3 completes step 3,
// progress 2 does not. Without the mission module nothing counts as done.
bool DiscoveryDetailsDialog::IsDone(const DiscoveryMissionStep& step) {
    std::shared_ptr<MissionModule> module;
    try {
        module = Modules::Get<MissionModule>();
    } catch (const eng::KeyNotFoundError&) {
        return false;
    }
    return module && module->GetProgress(step.id) >= step.progress;
}

void DiscoveryDetailsDialog::Sort() {
    std::stable_sort(missions.begin(), missions.end(), [](const DiscoveryMissionStep& a, const DiscoveryMissionStep& b) {
        // Ids are compared as text, so "10" comes before "9"; what matters here is that the steps
        // of one mission stay together.
        if (a.id != b.id) return a.id < b.id;
        const bool doneA = IsDone(a), doneB = IsDone(b);
        if (doneA == doneB) return a.progress < b.progress;
        // Within a mission the open steps come first, and each half rises by step number. With
        // progress 2 and steps 1 to 4 the order is 3, 4, 1, 2.
        return !doneA;
    });
}

void DiscoveryDetailsDialog::RenderMission(int index, UIBase* item) {
    if (!item || !item->gameObject || index < 0 || static_cast<size_t>(index) >= missions.size()) return;
    const DiscoveryMissionStep& step = missions[static_cast<size_t>(index)];
    auto module = DiscoveryMapModule();
    std::shared_ptr<const MissionItem> mission = module ? module->missions()->GetMissionConfig(step.id) : nullptr;
    // No mission, or fewer steps than the step number: the item stays as it is.
    if (!mission || step.progress < 1 || static_cast<size_t>(step.progress) > mission->contents.size()) return;
    std::shared_ptr<UIWrapper::UIWrapper_DiscoveryItem> view;
    try {
        view = UIWrapper::UIWrapper_DiscoveryItem::BindValue(*item->gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("DiscoveryDetailsDialog: " + e.full_text());
        return;
    }
    // Step numbers start at 1: step 1 is contents[0]. The check above has ruled out 0 and numbers
    // past the end.
    const std::string& key = mission->contents[static_cast<size_t>(step.progress - 1)].title;
    if (auto title = view->title.lock(); title && !IsNone(title)) title->set_content(TilemapModule::LanguageText(key));
    // Worked out once, so that both images show the same state.
    const bool done = IsDone(step);
    if (auto icon = view->icon.lock(); icon && !IsNone(icon))
        ZRResourcesHelper::LoadSpriteToImage(icon->image(), kAtlas, done ? "explore_icon_s_2" : "explore_icon_s_1");
    ZRResourcesHelper::LoadSpriteToImage(view->Image_State.get(), kAtlas, done ? "icon_ywc" : "icon_wwc");
}

void DiscoveryDetailsDialog::ShowResBox() {
    reward_discoveries.clear();
    // Type 3 mixes reward and domain records; the key of the step tells them apart, and ShowDomain
    // picks out the others.
    for (const DiscoveryInfo& info : discoveries)
        if (LogicUtils::TryGetString(DiscoveryStep(info), "key") == kRewardKey) reward_discoveries.push_back(info);
    auto module = DiscoveryMapModule();
    getRewardCount = 0;
    // Without a shown map no record counts as found, so four rewards read "0/4".
    for (const DiscoveryInfo& info : reward_discoveries)
        getRewardCount += module && module->data() && module->CheckDiscovery(info) ? 1 : 0;
    if (wrapper)
        DiscoverySetText(wrapper->resProText,
                         std::to_string(getRewardCount) + "/" + std::to_string(reward_discoveries.size()));
}

void DiscoveryDetailsDialog::ShowDomain() {
    // Groups the domain records by building type and adds one row for each group, showing how many
    // of its records are found.
    domain_discoveries.clear();
    dic_domain_discoveries.clear();
    for (const DiscoveryInfo& info : discoveries)
        if (LogicUtils::TryGetString(DiscoveryStep(info), "key") == kDomainKey) domain_discoveries.push_back(info);
    for (const DiscoveryInfo& info : domain_discoveries) {
        const std::string building = LogicUtils::TryGetString(DiscoveryStep(info), "type");
        // A list of pairs keeps the types in the order they first appear: "2", "5", "2" gives "2"
        // with two records and then "5" with one.
        auto it = std::find_if(dic_domain_discoveries.begin(), dic_domain_discoveries.end(),
                               [&](const auto& entry) { return entry.first == building; });
        if (it == dic_domain_discoveries.end()) dic_domain_discoveries.push_back({building, {info}});
        else it->second.push_back(info);
    }
    // The groups are built even when there is no parent to put rows under.
    eng::SceneObject* parent = wrapper ? wrapper->resBottomItems.get() : nullptr;
    if (!parent) return;
    auto module = DiscoveryMapModule();
    for (const auto& [building, records] : dic_domain_discoveries) {
        std::shared_ptr<UIWrapper::UIWrapper_ProductivityItem> item;
        // An item that cannot be created is skipped, but an exception ends the loop, and rows made
        // before it stay.
        try {
            eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&parent->transform(), kProductivityItem);
            if (!go) continue;
            // Position, scale and rotation are reset, so the row starts at its parent's origin and
            // size.
            go->transform().set_local_position({});
            go->transform().set_local_scale(eng::Vec3::one());
            go->transform().set_local_rotation(eng::Quat::identity());
            item = HotGameObjectExt::RequireHotComponent<UIWrapper::UIWrapper_ProductivityItem>(*go);
        } catch (const eng::Exception& e) {
            eng::log::error("DiscoveryDetailsDialog: " + e.full_text());
            return;
        }
        int found = 0;
        for (const DiscoveryInfo& info : records) found += module && module->data() && module->CheckDiscovery(info) ? 1 : 0;
        if (eng::Text* num = item->Text_num.get()) {
            num->font_size = kDomainFontSize;
            num->owner().transform().set_local_position({67, 0, 0});
            num->color = eng::Color{0.6431373f, 0.44313726f, 0.32941177f, 1};
            num->set_text(std::to_string(found) + "/" + std::to_string(records.size()));
        }
        // The building types are 1 to 9; another type shows no icon (logged).
        int buildingType = 0;
        // Text that is no number leaves 0, which falls outside the range below and ends in the
        // warning.
        try {
            buildingType = eng::cs::parse_int32(building);
        } catch (const eng::Exception&) {
        }
        // Types count from 1, so type 1 takes the first icon name and the size of the table is the
        // upper limit.
        if (buildingType >= 1 && buildingType <= static_cast<int>(DomainDef::MAP_GJ_S.size()))
            ZRResourcesHelper::LoadSpriteToImage(item->Image_icon.get(), "Hook",
                                                 DomainDef::MAP_GJ_S[static_cast<size_t>(buildingType - 1)]);
        else eng::log::warning("DiscoveryDetailsDialog: building type \"" + building + "\" has no icon");
    }
}

void DiscoveryDetailsDialog::OnHide() {
    dic_domain_discoveries.clear();
    // ShowDomain only adds rows, so the old ones have to go here, or the next show would list them
    // twice.
    DiscoveryClearChildren(wrapper ? wrapper->resBottomItems.get() : nullptr);
}

// ---------------------------------------------------------------- secrets

void DiscoverySecretsDialog::RegisterMembers(eng::rt::ClassBuilder<DiscoverySecretsDialog>& c) {
    c.method("OnClickClose", &DiscoverySecretsDialog::OnClickClose);
}

// Makes a new dialog at each call and fills it before returning; null when the child could not be
// created, so callers have to expect that.
std::shared_ptr<DiscoverySecretsDialog> DiscoverySecretsDialog::Show() {
    auto dialog = LogicUtils::AddHotChild<DiscoverySecretsDialog>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!dialog) return nullptr;
    dialog->Init();
    return dialog;
}

void DiscoverySecretsDialog::Init() {
    if (!gameObject) return;
    // A path that is not found gives an empty reference, which DiscoverySetText skips, so a layout
    // lacking one text still opens.
    auto find = [this](const char* path) -> eng::Ref<eng::Text> {
        eng::Transform* t = gameObject->transform().find(path);
        return t ? eng::Ref<eng::Text>(t->owner().get<eng::Text>()) : eng::Ref<eng::Text>();
    };
    totalProgress = find("ProText");
    museumProgress = find("GO_resoucre/item1/museumText");
    catProgress = find("GO_resoucre/item2/catText");
    if (eng::Transform* close = gameObject->transform().find("CloseBtn"))
        WireClick(close->owner().get<eng::Button>(), std::static_pointer_cast<DiscoverySecretsDialog>(shared_from_this()),
                  &DiscoverySecretsDialog::OnClickClose);
    // The three texts are set before ShowDialog, so the dialog does not appear with the layout's
    // own texts. They are read once and do not follow later changes.
    DiscoverySetText(totalProgress, DiscoveryModuleText([](TilemapModule& m) { return m.GetSecrets(); }));
    DiscoverySetText(museumProgress, DiscoveryModuleText([](TilemapModule& m) { return m.GetMuseumProgress(); }));
    DiscoverySetText(catProgress, DiscoveryModuleText([](TilemapModule& m) { return m.GetCatProgress(); }));
    ShowDialog();
}

void DiscoverySecretsDialog::OnClickClose() { HideDialog(); }
