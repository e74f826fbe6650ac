/*
 * Builds a strip of award segments, scrolls it to the player's current place and carries out the
 * claims. Showing the dialog rebuilds the strip; each segment compares the highest floor with its
 * own entry and the one before to find its fill and whether it is the current one. The dialog
 * reads that result back to scroll and to show the head markers. A claim goes from the segment to
 * the cave module, and its reply makes the dialog replace the segments before the reward dialog
 * opens. Callbacks therefore hold weak pointers and check that their target still exists.
 */
#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"

#include <cmath>
#include <string>

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "modes/endless_cave/EndlessCaveFloorAwardDialog.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/ResUtils.h"
#include "player/ResourceDetailInfo.h"
#include "player/ResourceSystem.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/EndlessCave.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {

constexpr int kBookLangLocked = 138;
constexpr int kBookLangFloor = 139;
constexpr int kBookLangNotUnlocked = 140;
constexpr int kBookLangConditionNotMet = 141;
constexpr int kBookLangAwardTitle = 142;
constexpr float kBookToastSeconds = 1.7f;
constexpr float kBookArrowSeconds = 0.3f;
constexpr float kBookSmallAward = 0.6f;

// A null object gives a null rect, so callers can fetch several rects first and test them
// together.
eng::LayoutRect* RectOf(const eng::Ref<eng::SceneObject>& go) { return go ? eng::LayoutRect::of(*go) : nullptr; }

// Moves the value into a shared box tagged with its type, which lets callbacks travel in the same
// argument list as plain integers.
template <class T>
eng::rt::Any Boxed(T value) {
    return eng::rt::Any::boxed(std::make_shared<T>(std::move(value)), eng::rt::type_of<T>());
}

// Shares the entry instead of copying it. A null entry becomes an empty Any, as happens for the
// first segment, which has no entry before it.
eng::rt::Any BoxedEntry(const std::shared_ptr<EndlessCaveFloorAwardData>& entry) {
    if (!entry) return {};
    return eng::rt::Any::boxed(entry, eng::rt::type_of<EndlessCaveFloorAwardData>());
}

}  // namespace

// ---------------------------------------------------------------- segment

void EndlessCaveBookAwardProgressCtrl::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveBookAwardProgressCtrl>&) {
    using C = EndlessCaveBookAwardProgressCtrl;
    // Each index is a position in the argument list that Show builds, so the two orders must
    // change together.
    UIParamAttribute::Mark(0, &C::curFloorConfig, "curFloorConfig");
    UIParamAttribute::Mark(1, &C::prevFloorConfig, "prevFloorConfig");
    UIParamAttribute::Mark(2, &C::curFloorNum, "curFloorNum");
    UIParamAttribute::Mark(3, &C::onReceivedCb, "onReceivedCb");
    UIParamAttribute::Mark(4, &C::onBind, "onBind");
    UIParamAttribute::Mark(5, &C::onCloseAwardDialog, "onCloseAwardDialog");
}

std::shared_ptr<EndlessCaveBookAwardProgressCtrl> EndlessCaveBookAwardProgressCtrl::Show(
    eng::Transform* parent, std::shared_ptr<EndlessCaveFloorAwardData> curFloorConfig,
    std::shared_ptr<EndlessCaveFloorAwardData> prevFloorConfig, int32_t curFloorNum, ZRCallBackVoid onReceived,
    ZRCallBackVoid onBind, ZRCallBackBool onCloseAwardDialog) {
    return UIUtils::CreateUIElementWithParams<EndlessCaveBookAwardProgressCtrl>(
        parent, PATH,
        eng::rt::Args{BoxedEntry(curFloorConfig), BoxedEntry(prevFloorConfig), curFloorNum, Boxed(std::move(onReceived)),
                      Boxed(std::move(onBind)), Boxed(std::move(onCloseAwardDialog))});
}

// The null test makes a second call do nothing, which matters because OnBind calls this as well.
void EndlessCaveBookAwardProgressCtrl::OnCreate() {
    if (!wrapper) wrapper = UIWrapper::UIWrapper_EndlessBookAwardProgress::BindValue(*gameObject);
}

void EndlessCaveBookAwardProgressCtrl::OnBind() {
    // The parameters may come before the component woke.
    OnCreate();
    // Leaving here also skips onBind, so the dialog's count of bound segments stays below its
    // total and the first focus does not run.
    if (!wrapper || !curFloorConfig) return;
    const EndlessCaveFloorAwardData& entry = *curFloorConfig;
    const int32_t m = curFloorNum;
    // The first segment has no predecessor and measures from floor 0.
    const int32_t a = prevFloorConfig ? prevFloorConfig->BookAwardFloor() : 0;
    const int32_t b = entry.BookAwardFloor();
    std::weak_ptr<EndlessCaveBookAwardProgressCtrl> weak =
        std::static_pointer_cast<EndlessCaveBookAwardProgressCtrl>(shared_from_this());

    UIUtils::SetShown(wrapper->Btn_Lock, !entry.IsBossKilled());
    if (wrapper->Btn_Lock)
        wrapper->Btn_Lock->on_click.add_listener([] { AlertManager::ShowMini(LANG(kBookLangLocked), kBookToastSeconds); });

    // The range includes its start but not its end. Between floors 10 and 20, a highest floor of
    // 10 to 19 makes this segment current, while 20 already belongs to a following segment that
    // starts there.
    isNext = a <= m && m < b;
    // Two entries of one floor divide by zero: that segment is never the
    // current one, and a fill that is no number shows empty.
    fillAmount = static_cast<float>(m - a) / static_cast<float>(b - a);
    if (wrapper->Image_ProgressFill) wrapper->Image_ProgressFill->set_fill_amount(std::isnan(fillAmount) ? 0 : fillAmount);

    UIUtils::SetShown(wrapper->Image_Arrow, isNext);
    if (isNext) {
        if (wrapper->Text_CurFloor) wrapper->Text_CurFloor->set_text(std::to_string(m) + LANG(kBookLangFloor));
        eng::LayoutRect* arrow = wrapper->Image_Arrow ? eng::LayoutRect::of(wrapper->Image_Arrow->owner()) : nullptr;
        eng::LayoutRect* fill =
            wrapper->Image_ProgressFill ? eng::LayoutRect::of(wrapper->Image_ProgressFill->owner()) : nullptr;
        // The arrow slides to the end of the filled part, so a fill of 0.5 on a bar 400 wide gives
        // x = 200. Its height is kept.
        if (arrow && fill)
            eng::tween::anchored(*arrow,
                                 {wrapper->Image_ProgressFill->fill_amount() * fill->size_delta().x,
                                  arrow->anchored_position().y},
                                 kBookArrowSeconds);
    }

    // Only the smaller awards are rescaled; a big one keeps the scale set in the prefab.
    if (!entry.ShowBigAwrad() && wrapper->GO_AwardBg)
        wrapper->GO_AwardBg->transform().set_local_scale({kBookSmallAward, kBookSmallAward, kBookSmallAward});
    if (auto* tips = wrapper->Btn_Tips.get())
        tips->onClick().add_listener([weak] {
            // The weak pointer keeps the button from owning the segment, and IsNone turns away a
            // segment that was destroyed while something still shares it.
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickTips();
        });
    UIUtils::SetShown(wrapper->Image_ReceivedMark, entry.IsReceived());
    if (wrapper->Text_RightFloorNum) wrapper->Text_RightFloorNum->set_text(std::to_string(b));
    // The award rocks only while it can be claimed, that is after the boss is killed and before
    // the award is received.
    if (entry.IsBossKilled() && !entry.IsReceived()) Shake();

    if (wrapper->GO_AwardContainer && entry.AwardData())
        awardItem = AwardResItemCtrl::Show(
            &wrapper->GO_AwardContainer->transform(), entry.AwardData(), false,
            [weak](AwardResItemCtrl& item) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickAward(item);
            },
            false, true, true, nullptr);
    // Comes last because the dialog counts these calls and then relies on the current-segment flag
    // being set.
    if (onBind) onBind();
}

// Rocks the award 20 degrees to each side and back to rest in 1.2 seconds, waits 5 seconds and
// repeats without end. The middle turns take 0.4 seconds instead of 0.2 because they cover 40
// degrees, not 20. The caller must have a bound wrapper.
void EndlessCaveBookAwardProgressCtrl::Shake() {
    if (!wrapper->GO_AwardContainer) return;
    eng::Transform& t = wrapper->GO_AwardContainer->transform();
    auto turn = [&t](float z, float seconds) {
        auto tween = eng::tween::rotate_local(t, {0, 0, z}, seconds);
        tween->set_ease(eng::tween::Ease::OutSine);
        return tween;
    };
    auto shake = eng::tween::sequence();
    shake->append(turn(20, 0.2f)).append(turn(-20, 0.4f)).append(turn(20, 0.4f)).append(turn(0, 0.2f));
    shake->append_interval(5);
    shake->set_loops(-1);
    shake->set_target(*wrapper->GO_AwardContainer);
}

void EndlessCaveBookAwardProgressCtrl::OnClickTips() { EndlessCaveFloorAwardDialogCtrl::Show(); }

// The entry's state decides what a tap does: locked gives a message, received opens the resource
// details, and only what remains sends a claim.
void EndlessCaveBookAwardProgressCtrl::OnClickAward(AwardResItemCtrl& item) {
    if (!curFloorConfig) return;
    if (!curFloorConfig->IsBossKilled()) {
        AlertManager::ShowMini(LANG(kBookLangNotUnlocked), kBookToastSeconds);
        return;
    }
    if (curFloorConfig->IsReceived()) {
        const auto& data = item.data();
        // Cards open no detail view from here.
        if (!data || data->ResType == ResourceType::CARD) return;
        ResourceDetailInfoCtrl::Show(item.gameObject ? eng::LayoutRect::of(*item.gameObject) : nullptr,
                                     static_cast<int>(data->ResType), data->ResId, false, nullptr);
        return;
    }
    auto cave = Modules::EndlessCaveModule();
    if (!cave) return;
    std::weak_ptr<EndlessCaveBookAwardProgressCtrl> weak =
        std::static_pointer_cast<EndlessCaveBookAwardProgressCtrl>(shared_from_this());
    cave->ReceiveBookAward(curFloorConfig->ID(), [weak](const eng::Json& reply) {
        // A reply that arrives after the segment is gone is dropped, with no reward dialog. While
        // the reply is handled, the locked pointer keeps this segment's memory alive, even though
        // the rebuild destroys the segment.
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClaimed(reply);
    });
}

// A reply with the condition-not-met key shows a message and leaves the strip as it was. Any other
// reply rebuilds the strip and goes on to the reward dialog, even when it lists no added
// resources.
void EndlessCaveBookAwardProgressCtrl::OnClaimed(const eng::Json& reply) {
    if (reply.is_object() && reply.contains(endless_cave_commands::kConditionNotMet)) {
        AlertManager::ShowMini(LANG(kBookLangConditionNotMet), kBookToastSeconds);
        return;
    }
    // The rebuild destroys this segment: what the award dialog's close needs
    // is copied first.
    const ZRCallBackBool onClose = onCloseAwardDialog;
    const int32_t builtAt = curFloorNum;
    if (onReceivedCb) onReceivedCb();
    // A named object, because addRes is a reference and must have something to refer to when the
    // reply carries no resources.
    const eng::Json none;
    const eng::Json& addRes =
        reply.is_object() && reply.contains(endless_cave_commands::kAddRes) ? reply[endless_cave_commands::kAddRes] : none;
    AwardData::List awards = AwardData::Parse(ResourceSystem::DeserializeResourceByNetRst(addRes, false), "addResource");
    auto dialog = AwardReceiveDialog::Show(LANG(kBookLangAwardTitle), awards, false);
    if (dialog && onClose)
        dialog->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler([onClose, builtAt] {
            auto cave = Modules::EndlessCaveModule();
            // Asks for a focus only if the highest floor has risen since the segment was built:
            // built at 12 and now 13 passes true, still 12 passes false.
            onClose(cave && builtAt < cave->CurMaxFloor());
        }));
}

// ---------------------------------------------------------------- dialog

std::shared_ptr<EndlessCaveAwardBookDialog> EndlessCaveAwardBookDialog::Show() {
    auto dialog = UIDialog::CreateDialog<EndlessCaveAwardBookDialog>();
    if (!dialog) return nullptr;
    const eng::rt::Args none;
    UIUtils::ShowBlur(dialog, &none);
    return dialog;
}

// For callbacks held by buttons, timers and segments, so that none of them keeps the dialog alive.
std::weak_ptr<EndlessCaveAwardBookDialog> EndlessCaveAwardBookDialog::Weak() {
    return std::static_pointer_cast<EndlessCaveAwardBookDialog>(shared_from_this());
}

void EndlessCaveAwardBookDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_EndlessCaveAwardBookDiolag::CreateWrapper(transform.get());
    set_content(wrapper->gameObject.get());
    auto weak = Weak();
    // Tapping either head glides the strip back to the current segment.
    for (const auto& head : {wrapper->RawImage_LeftHeadImg, wrapper->RawImage_RightHeadImg})
        if (auto* button = head ? head->owner().get<eng::Button>() : nullptr)
            button->on_click.add_listener([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->FocusToCurFloor(false);
            });
    // Scrolling can carry the current segment in or out of view, so the heads are checked again on
    // each change.
    if (auto* scroll = wrapper->GO_AwardScrollRect ? wrapper->GO_AwardScrollRect->get<eng::ScrollRect>() : nullptr)
        scroll->on_value_changed.add_listener([weak](eng::Vec2) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->RefreshHeadMarkers();
        });
}

void EndlessCaveAwardBookDialog::OnShown() {
    RefreshUI(true);
    const std::string head = ResUtils::CombineCardHeadPath(Player::LocalPlayer().FaceID());
    for (const auto& image : {wrapper->RawImage_LeftHeadImg, wrapper->RawImage_RightHeadImg}) {
        if (!image) continue;
        // The load callback gets its own reference to the image, and the native size is applied
        // only once a texture has arrived.
        eng::Ref<eng::RawImage> ref = image;
        ZRResourcesHelper::LoadTextureToRawImage(image.get(), head, [ref](eng::Ref<eng::Texture2D> texture) {
            if (texture && ref) ref->set_native_size();
        });
    }
}

void EndlessCaveAwardBookDialog::OnHide() { Dispose(); }

// Also runs after a claim, then with needFocus false so that the rebuild does not start a scroll.
void EndlessCaveAwardBookDialog::RefreshUI(bool needFocus) {
    if (!wrapper || !wrapper->GO_AwardContent) return;
    LogicUtils::ClearAllOldContents(wrapper->GO_AwardContent->transform());
    progressCtrls.clear();
    auto cave = Modules::EndlessCaveModule();
    if (!cave) return;
    const auto& entries = cave->FloorAwardDataList();
    auto weak = Weak();
    // One counter shared by the onBind callbacks of this rebuild; with five entries, the fifth
    // call starts the focus. A later rebuild gets a new counter and does not mix with this one.
    auto bound = std::make_shared<size_t>(0);
    const size_t total = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Each segment starts where the entry before it ends, and all get the same highest floor.
        // As long as the entries' floors ascend, at most one segment is current.
        auto segment = EndlessCaveBookAwardProgressCtrl::Show(
            &wrapper->GO_AwardContent->transform(), entries[i], i ? entries[i - 1] : nullptr, cave->CurMaxFloor(),
            [weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->RefreshUI(false);
            },
            [weak, bound, total, needFocus] {
                if (++*bound != total || !needFocus) return;
                if (auto self = weak.lock(); self && !IsNone(self)) self->FocusToCurFloor(true);
            },
            [weak](bool focus) {
                if (!focus) return;
                if (auto self = weak.lock(); self && !IsNone(self)) self->FocusToCurFloor(true);
            });
        if (segment) progressCtrls.push_back(std::move(segment));
    }
}

// Null when the highest floor has reached or passed the last entry's floor, and also while no
// segment has been bound, since the flag starts out false.
std::shared_ptr<EndlessCaveBookAwardProgressCtrl> EndlessCaveAwardBookDialog::CurrentSegment() const {
    for (const auto& segment : progressCtrls)
        if (segment && segment->IsNext()) return segment;
    return nullptr;
}

void EndlessCaveAwardBookDialog::FocusToCurFloor(bool immediately) {
    auto weak = Weak();
    // A segment that binds inside its own Show call is not in progressCtrls yet, so the search for
    // the current one waits a frame. The dialog may close in that time, hence the new checks
    // inside.
    ZRTimer::WaitForSeveralFrame(1, [weak, immediately] {
        auto self = weak.lock();
        if (!self || IsNone(self) || !self->wrapper) return;
        auto segment = self->CurrentSegment();
        eng::LayoutRect* view = RectOf(self->wrapper->GO_AwardScrollRect);
        eng::LayoutRect* content = RectOf(self->wrapper->GO_AwardContent);
        eng::LayoutRect* place = segment ? segment->rectTransform() : nullptr;
        if (!view || !content || !place) return;
        // The content position that puts the segment's anchor at the middle of the view: a view
        // 1000 wide and a segment at 700 give 500 - 700 = -200.
        const float target = view->rect().width / 2 - place->anchored_position().x;
        const eng::Vec2 at = content->anchored_position();
        // Short moves are left out: content at 0 with a target of -200 is only 200 away, below the
        // limit of 360, and stays where it is.
        if (std::abs(target - at.x) < kFocusDistance) return;
        eng::tween::anchored(*content, {target, at.y}, immediately ? 0 : kFocusSeconds);
    });
}

void EndlessCaveAwardBookDialog::RefreshHeadMarkers() {
    if (!wrapper) return;
    auto segment = CurrentSegment();
    eng::LayoutRect* view = RectOf(wrapper->GO_AwardScrollRect);
    eng::LayoutRect* content = RectOf(wrapper->GO_AwardContent);
    eng::LayoutRect* place = segment ? segment->rectTransform() : nullptr;
    // Without a current segment both heads keep the state they had.
    if (!view || !content || !place) return;
    const float cx = content->anchored_position().x;
    const float px = place->anchored_position().x;
    const float pw = place->rect().width;
    const float f = segment->FillAmount();
    const float vw = view->rect().width;
    UIUtils::SetShown(wrapper->GO_LeftHeadIconBg, cx < -(px - pw * f));
    UIUtils::SetShown(wrapper->GO_RightHeadIconBg, cx > vw - px + pw * (1 - f));
}
