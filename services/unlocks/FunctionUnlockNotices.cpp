/*
 * Presents unlocked functions to the player: list notices for a player-level or main-city
 * level-up, a single-function notice that doubles as a preview, and an icon that opens that
 * preview. Each notice is instantiated from its template, handed its records and callback by Init,
 * and shown by Open in the common base before its texts and rows are filled in. The callback
 * receives false when a go button is pressed and true when the notice closes or could not be
 * created, so one notice can report more than once. Guidance steps wait for the show animation
 * behind a loading mask, and must be requested after the rows exist. Whether a function is open,
 * and where its go button leads, is asked of FunctionUnlockManager.
 */
#include "services/unlocks/FunctionUnlockNotices.h"

#include <utility>

#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "modes/maincity/MainCityHelper.h"
#include "player/PlayerModule.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/WireClick.h"

namespace {

constexpr const char* kIconAtlas = "FunctionUnlock";

// The UI members used here may be null, so the small helpers skip a missing one instead of making
// each Init test it.
void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetShown(eng::SceneObject* go, bool shown) {
    if (go) go->set_active(shown);
}

void ShowIcon(const eng::Ref<eng::Image>& image, const FunctionUnlockConfigData& record) {
    if (!image) return;
    ZRResourcesHelper::LoadSpriteToImage(image.get(), kIconAtlas, record.FunctionIcon());
    // Comes after the load call because the native size is taken from the sprite the image holds
    // at that moment.
    image->set_native_size();
}

// The localized text supplies the placeholder and the number fills it as plain decimal text: a
// value of 12 is inserted as "12".
std::string Formatted(int textId, int value) {
    return CompositeFormat::Format(HotBehaviour::LANG(textId), {std::to_string(value)});
}

// Falls back to 0 when the player module or its model is absent, so a title can still be
// formatted.
int PlayerLevel() {
    auto module = Modules::PlayerModule();
    auto model = module ? module->GetModel() : nullptr;
    return model ? model->player_level : 0;
}

// The notice's script on a new instance of its template under the default
// panel. A template that does not load ends the notice at once as closed:
// the unlock itself is already confirmed, and the caller's wait must end.
template <class Dialog>
std::shared_ptr<Dialog> Instantiate(const FunctionUnlockCompleted& onComplete) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), Dialog::PATH);
    auto dialog = go ? HotGameObjectExt::GetHotComponent<Dialog>(*go) : nullptr;
    // Both tests are needed: the template may have loaded without the expected script, or the
    // script may already count as none. Either way the instance is destroyed below, so no
    // half-built notice stays under the panel.
    if (dialog && !IsNone(dialog)) return dialog;
    eng::log::error(std::string("unlock notice: no ") + Dialog::StaticClass().full_name + " from " + Dialog::PATH);
    if (go) eng::destroy_now(*go);
    if (onComplete) onComplete(true);
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the base

void FunctionUnlockDialogBaseCtrl::OnDestroy() {
    HotBaseDialog::OnDestroy();
    // Destroyed before its show animation ended (a view change): its masks
    // would otherwise stay.
    for (const auto& mask : masks_) CloseMask(mask);
    masks_.clear();
}

// The mask id lives in a shared string held both by masks_ and by the callback that will close it.
// Whichever side closes first empties the string, and the other then finds nothing to do. A closed
// handle stays in masks_, empty, until the dialog is destroyed.
std::shared_ptr<std::string> FunctionUnlockDialogBaseCtrl::OpenMask() {
    auto mask = std::make_shared<std::string>(AlertManager::ShowLoading());
    masks_.push_back(mask);
    return mask;
}

void FunctionUnlockDialogBaseCtrl::CloseMask(const std::shared_ptr<std::string>& mask) {
    if (!mask || mask->empty()) return;
    // The id is taken out and the shared string emptied before the hide call, so a second
    // CloseMask on the same handle returns early. The explicit clear matters because a moved-from
    // string has no guaranteed content.
    std::string id = std::move(*mask);
    mask->clear();
    AlertManager::HideLoading(id);
}

// The callback is kept after the call, because a go press (false) can be followed by the close of
// the same notice (true). It may be empty, as it is for the preview opened from the icon.
void FunctionUnlockDialogBaseCtrl::Complete(bool value) const {
    if (onComplete) onComplete(value);
}

// Common start of every notice. It is a template because MaskRawImg is read from the concrete
// dialog passed in, which is the same object as this one. The callback, the close listener and the
// click on the background are set up before ShowDialog, so nothing that happens during the show
// can miss them.
template <class Dialog>
void FunctionUnlockDialogBaseCtrl::Open(Dialog& dialog, FunctionUnlockCompleted done) {
    onComplete = std::move(done);
    // The listener is stored in the dialog itself, so a strong pointer here would be a cycle that
    // keeps the dialog alive for good.
    std::weak_ptr<FunctionUnlockDialogBaseCtrl> weak =
        std::static_pointer_cast<FunctionUnlockDialogBaseCtrl>(shared_from_this());
    closeFinishedCb.AddListener([weak] {
        if (auto self = weak.lock()) self->Complete(true);
    });
    if (dialog.MaskRawImg) {
        EffectUtils::ShowBlurEffect(gameObject.get(), dialog.MaskRawImg.get());
        WireClick(dialog.MaskRawImg->owner().template get<eng::Button>(),
                  std::static_pointer_cast<HotBaseDialog>(shared_from_this()), &HotBaseDialog::HideDialog);
    }
    ShowDialog();
}

// Runs `then` at once, inside this call, when the dialog has already finished showing; otherwise
// it runs from the finish callback. Callers must therefore have everything `then` relies on ready
// beforehand. If the dialog is gone by the time the callback fires, `then` is dropped, and
// OnDestroy is what closes a mask it would have closed.
void FunctionUnlockDialogBaseCtrl::AfterShow(std::function<void()> then) {
    if (LoadFinished()) {
        then();
        return;
    }
    std::weak_ptr<FunctionUnlockDialogBaseCtrl> weak =
        std::static_pointer_cast<FunctionUnlockDialogBaseCtrl>(shared_from_this());
    addFinishCallback([weak, then = std::move(then)] {
        auto self = weak.lock();
        if (self && !IsNone(self)) then();
    });
}

void FunctionUnlockDialogBaseCtrl::GuidanceAfterShow(const FunctionUnlockConfigList& records) {
    // Opened before AfterShow, which may run its callback immediately and needs a handle to close.
    std::shared_ptr<std::string> mask = OpenMask();
    std::weak_ptr<FunctionUnlockDialogBaseCtrl> weak =
        std::static_pointer_cast<FunctionUnlockDialogBaseCtrl>(shared_from_this());
    // The records are captured by value because the callback can run long after the caller's list
    // has gone out of scope.
    AfterShow([weak, mask, records] {
        CloseMask(mask);
        if (auto self = weak.lock(); self && !IsNone(self)) self->ShowGuidance(records);
    });
}

// Default for notices without a scrolling list: there is nothing to move, so the callback runs
// immediately and the result is success. The two list notices override it with CenterRow.
bool FunctionUnlockDialogBaseCtrl::CenterFunctionItemById(const std::string&, std::function<void()> finishedCb) {
    if (finishedCb) finishedCb();
    return true;
}

// A row must match on all four columns: triggered by an unlock, highlighting this record's id, of
// the unlock-item kind, and not disabled. A null result means that the record has no guidance
// step.
ZRSqliteRowPtr FunctionUnlockDialogBaseCtrl::GuidanceRowOf(const FunctionUnlockConfigData& record) {
    // The id is the server's text: a cached lookup with bound values, never SQL text.
    return ZRSqlite::inst().CacheQueryOne(
        "t_beginner_guidance", {"triggerByFunctionUnlock", "hightlightContent", "highlightContentType", "isDisable"},
        {"1", record.Id(), "FunctionUnlockItem", "0"});
}

// True when at least one record both has a guidance row and is open by the manager's store. A
// record with a row that is still pending does not count, so a list of one such record and one
// open record without a row gives false.
bool FunctionUnlockDialogBaseCtrl::CheckNeedShowGuidance(const FunctionUnlockConfigList& unlockConfigDatas) const {
    bool need = false;
    for (const auto& record : unlockConfigDatas) {
        if (!record || !GuidanceRowOf(*record)) continue;
        if (FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(record->Id())) need = true;
    }
    return need;
}

void FunctionUnlockDialogBaseCtrl::ShowGuidance(const FunctionUnlockConfigList& unlockConfigDatas) {
    for (const auto& record : unlockConfigDatas) {
        ZRSqliteRowPtr row = record ? GuidanceRowOf(*record) : nullptr;
        if (!row) continue;
        const std::string* moduleId = row->Find("moduleId");
        // The try block sits inside the loop so that one row with an unusable module number is
        // logged and the remaining records still get their guidance. An absent moduleId takes the
        // same path, as empty text that does not parse.
        try {
            GuidanceSystemManager::Instance().FunctionUnlockTriggerGuidance(
                eng::cs::parse_int32(moduleId ? *moduleId : std::string()));
        } catch (const std::exception&) {
            eng::log::error("unlock notice: guidance row of " + record->Id() + " has no module number");
        }
    }
}

// Creates one row per record, in list order, and remembers those that were created; CenterRow
// later searches that list. Pressing a row's go button reports false through the weak handle, so a
// row never keeps its dialog alive.
void FunctionUnlockDialogBaseCtrl::FillRows(eng::SceneObject* container, const FunctionUnlockConfigList& records) {
    if (!container) return;
    std::weak_ptr<FunctionUnlockDialogBaseCtrl> weak =
        std::static_pointer_cast<FunctionUnlockDialogBaseCtrl>(shared_from_this());
    for (const auto& record : records) {
        auto row = FunctionUnlockItemCtrl::Show(container->transform(), this, record, [weak] {
            if (auto self = weak.lock()) self->Complete(false);
        });
        // Rows that failed to load are left out, which keeps an index in this list equal to the
        // row's place among those really created.
        if (row) allFunctionUnlockItemCtrls.push_back(row);
    }
}

// Scrolls the row container so that the row with this id comes into place. It returns true once
// the tween has started, not when it has ended; finishedCb runs at the end. On false, finishedCb
// is not called, so a caller waiting on it must check the result.
bool FunctionUnlockDialogBaseCtrl::CenterRow(eng::SceneObject* container, const std::string& id,
                                             std::function<void()> finishedCb) {
    int index = -1;
    for (size_t i = 0; i < allFunctionUnlockItemCtrls.size(); ++i) {
        const auto& row = allFunctionUnlockItemCtrls[i];
        if (row && row->CurConfigData() && row->CurConfigData()->Id() == id) {
            index = static_cast<int>(i);
            break;
        }
    }
    eng::LayoutRect* rect = container ? eng::LayoutRect::of(*container) : nullptr;
    if (index < 0 || !rect) {
        // The message says that this id has no unlock config in the current batch; a missing
        // container or layout rect is logged with the same text.
        eng::log::error("此次未解锁id:" + id + "的解锁配置");
        return false;
    }
    const eng::GridLayoutGroup* grid = container->get<eng::GridLayoutGroup>();
    // Without a grid both sizes are 0, so the target is 0 for every index.
    const float h = grid ? grid->cell_size.y : 0;
    const float s = grid ? grid->spacing.y : 0;
    // One spacing less than i rows and their spacings.
    const float target = index == 0 ? 0 : h * index + s * (index - 1);
    // The tween runs for 0.3 seconds, in which the container can disappear, so both accessors go
    // through this handle and test it on each use.
    eng::Ref<eng::LayoutRect> ref(rect);
    auto tween = eng::tween::to<float>(
        [ref]() { return ref ? ref->anchored_position().y : 0.f; },
        [ref](float y) {
            if (ref) ref->set_anchored_position({ref->anchored_position().x, y});
        },
        target, 0.3f);
    tween->set_target(*container);
    if (finishedCb) tween->on_complete(std::move(finishedCb));
    return true;
}

// ---------------------------------------------------------------- player level

void PlayerLevelUnlockFunctionDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<PlayerLevelUnlockFunctionDialogCtrl>& c) {
    using D = PlayerLevelUnlockFunctionDialogCtrl;
    // The strings are the names under which the class builder knows the members, so renaming a
    // member means considering its string too. Nothing in this class's code assigns these members,
    // which is why Init tests them before use.
    c.field("FunctionOpenTipsText", &D::FunctionOpenTipsText);
    c.field("FunctionUnlockItemContainerGo", &D::FunctionUnlockItemContainerGo);
    c.field("DialogTitleText", &D::DialogTitleText);
    c.field("ClickTipsText", &D::ClickTipsText);
    c.field("MaskRawImg", &D::MaskRawImg);
    c.field("DialogBgImg", &D::DialogBgImg);
    c.field("singleItemHeight", &D::singleItemHeight);
}

// Returns null when the template could not be used; onComplete has then already been called with
// true, so the caller must not report the end again. Instantiate only borrows the callback, which
// leaves it intact to be moved into Init on success.
std::shared_ptr<PlayerLevelUnlockFunctionDialogCtrl> PlayerLevelUnlockFunctionDialogCtrl::Show(
    const FunctionUnlockConfigList& configDataList, FunctionUnlockCompleted onComplete) {
    auto dialog = Instantiate<PlayerLevelUnlockFunctionDialogCtrl>(onComplete);
    if (dialog) dialog->Init(configDataList, std::move(onComplete));
    return dialog;
}

void PlayerLevelUnlockFunctionDialogCtrl::Init(const FunctionUnlockConfigList& configDataList,
                                               FunctionUnlockCompleted done) {
    allFunctionUnlockConfigDatas.insert(allFunctionUnlockConfigDatas.end(), configDataList.begin(),
                                        configDataList.end());
    Open(*this, std::move(done));
    // A single record gets a smaller background: its height becomes singleItemHeight and it moves
    // down by 100 local units. With two or more records the template's size and position stay as
    // they are.
    if (configDataList.size() == 1 && DialogBgImg) {
        if (eng::LayoutRect* bg = eng::LayoutRect::of(DialogBgImg->owner()))
            bg->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, singleItemHeight);
        eng::Transform& t = DialogBgImg->owner().transform();
        t.set_local_position(t.local_position() - eng::Vec3{0, 100, 0});
    }
    SetText(FunctionOpenTipsText, LANG(731));
    // The level now, not the one the unlock was for.
    SetText(DialogTitleText, Formatted(734, PlayerLevel()));
    SetText(ClickTipsText, LANG(733));
    FillRows(FunctionUnlockItemContainerGo.get(), configDataList);
    // After the rows: a notice without a show animation has shown at once,
    // and its step looks for the row it highlights.
    if (CheckNeedShowGuidance(configDataList)) GuidanceAfterShow(configDataList);
}

bool PlayerLevelUnlockFunctionDialogCtrl::CenterFunctionItemById(const std::string& id,
                                                                 std::function<void()> finishedCb) {
    return CenterRow(FunctionUnlockItemContainerGo.get(), id, std::move(finishedCb));
}

// ---------------------------------------------------------------- main-city level

void MainCityLvUnlockFunctionDailogCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityLvUnlockFunctionDailogCtrl>& c) {
    using D = MainCityLvUnlockFunctionDailogCtrl;
    c.field("FunctionOpenTipsText", &D::FunctionOpenTipsText);
    c.field("FunctionUnlockItemContainerGo", &D::FunctionUnlockItemContainerGo);
    c.field("DialogTitleText", &D::DialogTitleText);
    c.field("ClickTipsText", &D::ClickTipsText);
    c.field("MaskRawImg", &D::MaskRawImg);
    c.field("ResItemContainerGo", &D::ResItemContainerGo);
}

std::shared_ptr<MainCityLvUnlockFunctionDailogCtrl> MainCityLvUnlockFunctionDailogCtrl::Show(
    const FunctionUnlockConfigList& configDataList, FunctionUnlockCompleted onComplete) {
    auto dialog = Instantiate<MainCityLvUnlockFunctionDailogCtrl>(onComplete);
    if (dialog) dialog->Init(configDataList, std::move(onComplete));
    return dialog;
}

// Follows the same order as the player-level notice, but takes the main-city level for its title,
// adds the resource display, and keeps the background size for a single record.
void MainCityLvUnlockFunctionDailogCtrl::Init(const FunctionUnlockConfigList& configDataList,
                                              FunctionUnlockCompleted done) {
    allFunctionUnlockConfigDatas.insert(allFunctionUnlockConfigDatas.end(), configDataList.begin(),
                                        configDataList.end());
    Open(*this, std::move(done));
    SetText(FunctionOpenTipsText, LANG(731));
    SetText(DialogTitleText, Formatted(732, MainCityHelper::GetMainCityLevel()));
    SetText(ClickTipsText, LANG(733));
    FillRows(FunctionUnlockItemContainerGo.get(), configDataList);
    if (ResItemContainerGo) MainCityHelper::ShowResInfo(*ResItemContainerGo);
    // After the rows, as the player-level notice.
    if (CheckNeedShowGuidance(configDataList)) GuidanceAfterShow(configDataList);
}

bool MainCityLvUnlockFunctionDailogCtrl::CenterFunctionItemById(const std::string& id,
                                                                std::function<void()> finishedCb) {
    return CenterRow(FunctionUnlockItemContainerGo.get(), id, std::move(finishedCb));
}

// ---------------------------------------------------------------- single function

void SingleFunctionUnlockDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<SingleFunctionUnlockDialogCtrl>& c) {
    using D = SingleFunctionUnlockDialogCtrl;
    c.field("DialogTitleText", &D::DialogTitleText);
    c.field("ClickTipsText", &D::ClickTipsText);
    c.field("MaskRawImg", &D::MaskRawImg);
    c.field("FunctionIconImg", &D::FunctionIconImg);
    c.field("UnlockTipsBgImg", &D::UnlockTipsBgImg);
    c.field("UnlockTipsText", &D::UnlockTipsText);
    c.field("FunctionTitleText", &D::FunctionTitleText);
    c.field("FunctionDesText", &D::FunctionDesText);
    c.field("ForwardBtn", &D::ForwardBtn);
    c.field("ButtonText", &D::ButtonText);
    c.field("titleImage", &D::titleImage);
}

std::shared_ptr<SingleFunctionUnlockDialogCtrl> SingleFunctionUnlockDialogCtrl::Show(
    const FunctionUnlockConfigDataPtr& configDataList, FunctionUnlockCompleted onComplete, bool isPreview) {
    auto dialog = Instantiate<SingleFunctionUnlockDialogCtrl>(onComplete);
    if (dialog) dialog->Init(configDataList, std::move(onComplete), isPreview);
    return dialog;
}

// With isPreview set, the function is only announced: the unlock tips are shown, the title text
// differs, the go button is hidden and the record's own guidance is not started. configData may be
// null, in which case the icon, title and description keep what the template holds.
void SingleFunctionUnlockDialogCtrl::Init(const FunctionUnlockConfigDataPtr& configData, FunctionUnlockCompleted done,
                                          bool isPreview) {
    if (configData) allFunctionUnlockConfigDatas.push_back(configData);
    Open(*this, std::move(done));
    SetShown(UnlockTipsBgImg ? &UnlockTipsBgImg->owner() : nullptr, isPreview);
    if (configData) SetText(UnlockTipsText, configData->UnlockTips());
    if (titleImage) ZRResourcesHelper::LoadSpriteToImage(titleImage.get(), "CommonAtlas", "xgn_1");
    if (!isPreview && CheckNeedShowGuidance(allFunctionUnlockConfigDatas)) GuidanceAfterShow(allFunctionUnlockConfigDatas);

    auto top = GuidanceSystemManager::Instance().StackTopConfigData();
    // A separate case from the record's own guidance above: here the step already on top of the
    // guidance stack is waiting for this dialog. It opens a mask of its own, so two can be up at
    // once, each closed through its own handle. This one stays through both the show animation and
    // the extra delay, and is closed just before the step is shown.
    if (top && top->ModuleId() == kLateGuidanceModule) {
        std::shared_ptr<std::string> mask = OpenMask();
        std::weak_ptr<SingleFunctionUnlockDialogCtrl> weak =
            std::static_pointer_cast<SingleFunctionUnlockDialogCtrl>(shared_from_this());
        AfterShow([weak, mask] {
            ZRTimer::Delay(kLateGuidanceDelay, [weak, mask] {
                // The dialog closed its mask when it died; the late step is moot then.
                auto self = weak.lock();
                if (!self || IsNone(self)) return;
                CloseMask(mask);
                GuidanceSystemManager::Instance().ShowGuidance(NAME);
            });
        });
    }

    SetText(DialogTitleText, LANG(isPreview ? 735 : 731));
    SetText(ButtonText, LANG(730));
    if (configData) {
        ShowIcon(FunctionIconImg, *configData);
        SetText(FunctionTitleText, configData->FunctionTitle());
        SetText(FunctionDesText, configData->FunctionDes());
    }
    SetText(ClickTipsText, LANG(733));
    // Three conditions must hold together: there is a record, it has somewhere to go, and this is
    // not a preview. The click is wired regardless, since a hidden button cannot be pressed.
    SetShown(ForwardBtn ? &ForwardBtn->owner() : nullptr, configData && configData->CanForward() && !isPreview);
    WireClick(ForwardBtn, std::static_pointer_cast<SingleFunctionUnlockDialogCtrl>(shared_from_this()),
              &SingleFunctionUnlockDialogCtrl::OnClickForward);
}

// Reports false first, so the caller knows the player chose to leave before the navigation begins.
// The dialog passes itself along so that the manager can act on it.
void SingleFunctionUnlockDialogCtrl::OnClickForward() {
    Complete(false);
    if (!allFunctionUnlockConfigDatas.empty())
        FunctionUnlockManager::Instance().ForwardToUnlockContent(allFunctionUnlockConfigDatas.front(), this);
}

// ---------------------------------------------------------------- the row

void FunctionUnlockItemCtrl::RegisterMembers(eng::rt::ClassBuilder<FunctionUnlockItemCtrl>& c) {
    using D = FunctionUnlockItemCtrl;
    c.field("FunctionIconImg", &D::FunctionIconImg);
    c.field("ForwardButton", &D::ForwardButton);
    c.field("FunctionNameText", &D::FunctionNameText);
    c.field("FunctionDesText", &D::FunctionDesText);
}

std::shared_ptr<FunctionUnlockItemCtrl> FunctionUnlockItemCtrl::Show(eng::Transform& parent,
                                                                     FunctionUnlockDialogBaseCtrl* parentDialogCtrl,
                                                                     const FunctionUnlockConfigDataPtr& configData,
                                                                     std::function<void()> onClickCb) {
    auto row = LogicUtils::AddHotChild<FunctionUnlockItemCtrl>(&parent, PATH, false);
    if (row) row->Init(configData, parentDialogCtrl, std::move(onClickCb));
    return row;
}

void FunctionUnlockItemCtrl::Init(const FunctionUnlockConfigDataPtr& configData,
                                  FunctionUnlockDialogBaseCtrl* parentDialogCtrl, std::function<void()> onClickCb) {
    // Stored before the null check because CenterRow reads it back to match ids, and it tolerates
    // a null record. Such a row keeps its template content and gets no click listener.
    curConfigData = configData;
    if (!configData) return;
    ShowIcon(FunctionIconImg, *configData);
    SetShown(ForwardButton ? &ForwardButton->owner() : nullptr, configData->CanForward());
    // A ZrCommonButton sets its label through its own setter; for another button type the first
    // text found among its children is used. The cast of a null button gives null, so the second
    // branch repeats the test.
    if (auto* common = dynamic_cast<ZrCommonButton*>(ForwardButton.get())) common->set_ButtonTextStr(LANG(730));
    else if (ForwardButton)
        if (auto* label = ForwardButton->owner().get_in_children<eng::Text>()) label->text = LANG(730);
    SetText(FunctionNameText, configData->FunctionTitle());
    SetText(FunctionDesText, configData->FunctionDes());
    if (!ForwardButton) return;
    // A handle: the row's click finds its dialog gone rather than dangling.
    std::weak_ptr<FunctionUnlockDialogBaseCtrl> dialog;
    if (parentDialogCtrl)
        dialog = std::static_pointer_cast<FunctionUnlockDialogBaseCtrl>(parentDialogCtrl->shared_from_this());
    // An empty weak handle cannot tell "never had a dialog" from "the dialog has died", so the
    // difference is recorded here. A row created without a dialog still navigates, with a null
    // owner; a row whose dialog is gone stops after onClickCb.
    const bool hasDialog = parentDialogCtrl != nullptr;
    // Captures the record and the handles by value rather than the row itself, so the click does
    // not depend on the row's own lifetime.
    ForwardButton->on_click.add_listener([configData, dialog, hasDialog, onClickCb] {
        if (onClickCb) onClickCb();
        auto owner = dialog.lock();
        if (hasDialog && (!owner || IsNone(owner))) return;
        FunctionUnlockManager::Instance().ForwardToUnlockContent(configData, owner.get());
    });
}

// ---------------------------------------------------------------- the upcoming icon

void FunctionUnlockTipsIconCtrl::RegisterMembers(eng::rt::ClassBuilder<FunctionUnlockTipsIconCtrl>& c) {
    using D = FunctionUnlockTipsIconCtrl;
    c.field("FunctionIconImg", &D::FunctionIconImg);
    c.field("FunctionUnlockTipsText", &D::FunctionUnlockTipsText);
    c.field("FunctionIconBtn", &D::FunctionIconBtn);
}

std::shared_ptr<FunctionUnlockTipsIconCtrl> FunctionUnlockTipsIconCtrl::Show(eng::Transform& parent,
                                                                             const FunctionUnlockConfigDataPtr& configData) {
    auto icon = LogicUtils::AddHotChild<FunctionUnlockTipsIconCtrl>(&parent, PATH, false);
    if (icon) icon->Init(configData);
    return icon;
}

// The icon only previews its record: a click opens the single-function notice with no completion
// callback and isPreview set, so nobody is told when it closes. With a null record the icon keeps
// its template look and does not react to clicks.
void FunctionUnlockTipsIconCtrl::Init(const FunctionUnlockConfigDataPtr& configData) {
    if (!configData) return;
    ShowIcon(FunctionIconImg, *configData);
    SetText(FunctionUnlockTipsText, configData->FunctionTitle());
    if (FunctionIconBtn)
        FunctionIconBtn->on_click.add_listener([configData] { SingleFunctionUnlockDialogCtrl::Show(configData, nullptr, true); });
}
