/*
 * Runs three dialogs of scripted map events and the row of the resource list. Each dialog ties its
 * positional show arguments to fields, binds its widgets in OnInit(), starts its work in OnShown()
 * and cleans up in OnHide(). The story text is driven by a coroutine, the story animation by its
 * timeline's stop event, and the submission by its two buttons; each of these paths ends in
 * Hide(). The two story dialogs share the notice helpers, with one flag per dialog to pair each
 * hold with one release.
 */
#include "flow/FlowDialogs.h"

#include <utility>

#include "app/state/ProcessState.h"
#include "engine/assets/store.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/tween/shortcuts.h"
#include "flow/FlowHooks.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "player/ResourceItem.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "tilemap/MapHooks.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/UIEffect.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

// The characters of a UTF-8 text, each as its own UTF-8 text.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed, and would
        // pass the one-byte test below.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0x41 takes 1 byte, 0xC3 >> 5 is 0x6 and takes 2, 0xE4 >>
        // 4 is 0xE and takes 3, 0xF0 >> 3 is 0x1E and takes 4. A stray continuation byte such as
        // 0x80 counts as 1, so the loop still moves on.
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text keeps what is there: with 2 of 3 bytes left, n
        // becomes 2 and i lands exactly on the size.
        if (i + n > text.size()) n = text.size() - i;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// A tap or a left click anywhere on the screen, in this frame.
bool PrimaryPressed() {
    if (eng::input::mouse_down(0)) return true;
    // Only a touch that begins in this frame counts, so a finger that is already resting on the
    // screen is no press.
    for (const auto& touch : eng::input::touches())
        if (touch.phase == eng::input::TouchPhase::Began) return true;
    return false;
}

template <class C>
void SetShown(const eng::Ref<C>& part, bool shown) {
    // Switches the whole object that owns the part, not just the component; an empty reference is
    // skipped.
    if (part) part->owner().set_active(shown);
}

// A story dialog holds the roll notices back while shown; `held` makes the
// release run once, at the hide or at a disposal that skipped it.
void HoldNotices(bool& held) {
    // A second hold without a release between them sends nothing, so holds and releases stay
    // paired.
    if (held) return;
    held = true;
    FlowHooks::RollNotice(false);
}
void ReleaseNotices(bool& held) {
    // The flag is cleared before the call, so OnHide() followed by OnDispose() sends a single
    // release.
    if (std::exchange(held, false)) FlowHooks::RollNotice(true);
}

}  // namespace

// ---------------------------------------------------------------- story text

void OpeningAnimDialog::RegisterMembers(eng::rt::ClassBuilder<OpeningAnimDialog>&) {
    // The numbers are positions in the show arguments and must follow the callers' order: title
    // first, then description.
    UIParamAttribute::Mark(0, &OpeningAnimDialog::tilte, "tilte");
    UIParamAttribute::Mark(1, &OpeningAnimDialog::desp, "desp");
}

void OpeningAnimDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_OpeningAnimDialog::CreateWrapper(transform.get());
    if (wrapper) set_content(wrapper->gameObject.get());
}

void OpeningAnimDialog::OnShown() {
    HoldNotices(holdsNotices);
    if (wrapper) {
        // The title gets its text while hidden; Play() later only swaps which of the two texts is
        // visible.
        if (wrapper->Text_maptitle) wrapper->Text_maptitle->set_text(tilte);
        SetShown(wrapper->Text_maptitle, false);
        SetShown(wrapper->Text_mapdesp, true);
        SetShown(wrapper->Image_mask, true);
    }
    // Split before Play() starts, because the coroutine walks this list and not the raw bytes,
    // which would cut multi-byte characters in two.
    desp_chars = Characters(desp);
    // Drops a mask still held from before. Overwriting uuid without this would lose the only id by
    // which that mask can be hidden.
    CloseMask();
    uuid = AlertManager::ShowLoading();
    StartCoroutine(Play());
}

// Types the text, waits for a press, shows the title, then hides. A description of 40 characters
// takes at least 40 * 0.05 = 2 s to type; an empty one goes straight to the wait.
eng::Routine OpeningAnimDialog::Play() {
    if (!desp.empty()) {
        std::string shown;
        for (const std::string& c : desp_chars) {
            // The no-break space keeps a line from being broken at that place. The label gets the
            // whole text so far each time, not just the new character.
            shown += c == " " ? "\u00A0" : c;
            if (wrapper && wrapper->Text_mapdesp) wrapper->Text_mapdesp->set_text(shown);
            co_await eng::wait_seconds(kCharSeconds);
        }
    }
    // The press that ends the wait comes in a later frame than the last character.
    while (true) {
        co_await eng::next_frame();
        // Presses are looked at only from here on, so a tap during the typing neither skips it nor
        // ends this wait.
        if (PrimaryPressed()) break;
    }
    clicked = true;
    if (wrapper) {
        SetShown(wrapper->Text_mapdesp, false);
        SetShown(wrapper->Text_maptitle, true);
    }
    co_await eng::wait_seconds(kTitleSeconds);
    // Takes the mask away before the fade starts. OnHide() calls this again, which then finds uuid
    // empty and does nothing.
    CloseMask();
    Hide();
}

void OpeningAnimDialog::DoViewHideAnimation(Done callback) {
    eng::CanvasGroup* group = wrapper && wrapper->CG_content ? wrapper->CG_content.get() : nullptr;
    // With nothing to fade the hide is finished at once; the callback still has to run, as it is
    // what reports the end.
    if (!group) {
        callback();
        return;
    }
    eng::Ref<eng::CanvasGroup> fading(group);
    auto mask = wrapper->Image_mask;
    // The callback is moved into the handler and must not be used after this line. The handler
    // tests both references again, since a second passes before it runs.
    eng::tween::fade(*group, 0, kFadeSeconds)->on_complete([fading, mask, callback = std::move(callback)] {
        if (mask) mask->owner().set_active(false);
        // The fade leaves alpha at 0, so it is set back here, or the next show would be invisible.
        if (fading) fading->alpha = 1;
        callback();
    });
}

void OpeningAnimDialog::OnHide() {
    CloseMask();
    ReleaseNotices(holdsNotices);
    clicked = false;
    if (wrapper) {
        if (wrapper->Text_maptitle) wrapper->Text_maptitle->set_text("");
        // OnShown() does not reset this label and Play() writes it only for a non-empty
        // description, so old text would otherwise show up again.
        if (wrapper->Text_mapdesp) wrapper->Text_mapdesp->set_text("");
    }
}

// A logout disposes it shown: neither its mask nor the held notices may outlive it.
void OpeningAnimDialog::OnDispose() {
    CloseMask();
    ReleaseNotices(holdsNotices);
    UIDialog::OnDispose();
}

void OpeningAnimDialog::CloseMask() {
    // An empty uuid means that no mask is held, which lets the coroutine, the hide and the
    // disposal all call this freely.
    if (uuid.empty()) return;
    AlertManager::HideLoading(uuid);
    uuid.clear();
}

// ---------------------------------------------------------------- story animation

void PlotAnimDialog::RegisterMembers(eng::rt::ClassBuilder<PlotAnimDialog>&) {
    UIParamAttribute::Mark(0, &PlotAnimDialog::path, "path");
}

void PlotAnimDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_PlotAnimDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    if (wrapper->Button == nullptr) return;
    const ZRBuildConfig* config = ProcessState::BuildConfig();
    // A missing build config counts as not Debug, so the skip button is then hidden.
    const bool debug = config && config->buildType == ZRBuildType::Debug;
    wrapper->Button->gameObject->set_active(debug);
    // The listeners take a weak pointer, so neither the button nor the timeline keeps the dialog
    // alive.
    std::weak_ptr<PlotAnimDialog> weak = std::static_pointer_cast<PlotAnimDialog>(shared_from_this());
    // A skip hides as the end of the animation would.
    wrapper->Button->onClick().add_listener([weak] {
        if (auto self = weak.lock()) self->Hide();
    });
}

void PlotAnimDialog::OnShown() {
    // Comes before the checks below, so that their early Hide() finds a hold to release.
    HoldNotices(holdsNotices);
    timeline = {};
    auto prefab = eng::assets::BuiltIn::load(path, &eng::rt::EngineTypeName<eng::SceneObject>::type());
    auto* model = dynamic_cast<eng::SceneObject*>(prefab.get());
    // The cast also gives null for a null prefab, so a failed load and an asset of another type
    // end in the same way.
    if (!model || !wrapper || wrapper->render == nullptr) {
        eng::log::error("PlotAnimDialog: cannot play " + path);
        Hide();
        return;
    }
    eng::Ref<eng::SceneObject> shown = wrapper->render->LoadModel(*model);
    eng::TimelinePlayer* player = shown ? shown->get_in_children<eng::TimelinePlayer>(true) : nullptr;
    if (!player) {
        eng::log::error("PlotAnimDialog: no timeline in " + path);
        Hide();
        return;
    }
    timeline = eng::Ref<eng::TimelinePlayer>(player);
    std::weak_ptr<PlotAnimDialog> weak = std::static_pointer_cast<PlotAnimDialog>(shared_from_this());
    player->on_stopped = [weak] {
        if (auto self = weak.lock()) self->Hide();
    };
}

void PlotAnimDialog::OnHide() {
    // Taken off before the model is unloaded, so that a stop caused by the unloading cannot call
    // Hide() again in the middle of this one.
    if (timeline) timeline->on_stopped = nullptr;
    timeline = {};
    if (wrapper && !(wrapper->render == nullptr)) wrapper->render->UnloadModel();
    ReleaseNotices(holdsNotices);
    // Finishes the guidance step only if it is the current one. Skips and failed loads also end in
    // Hide(), so they do not leave the guidance waiting.
    if (MapGuidance::TopStepId() == kGuidanceStep) MapGuidance::Finished(kGuidanceStep);
}

void PlotAnimDialog::OnDispose() {
    ReleaseNotices(holdsNotices);
    UIDialog::OnDispose();
}

// ---------------------------------------------------------------- resource submission

void SubmitResourceDialog::RegisterMembers(eng::rt::ClassBuilder<SubmitResourceDialog>&) {
    UIParamAttribute::Mark(0, &SubmitResourceDialog::records, "records");
    UIParamAttribute::Mark(1, &SubmitResourceDialog::resources, "resources");
    UIParamAttribute::Mark(2, &SubmitResourceDialog::callback, "callback");
}

void SubmitResourceDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_SubmitResourceDialog::CreateWrapper(transform.get());
    set_content(wrapper->gameObject.get());
    // The listeners outlive this call, so each one locks the weak pointer anew and casts it down;
    // self() is null once the dialog is gone.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<SubmitResourceDialog>(weak.lock()); };
    if (CommonFrame* frame = wrapper->frame.get()) {
        // The frame's caption is its child "title".
        if (eng::Transform* caption = frame->gameObject->transform().find("title"))
            if (auto* text = caption->owner().get<eng::Text>()) text->set_text(HotBehaviour::LANG(kTitleText));
        if (UIButton* close = frame->closeBtn())
            close->onClick().add_listener([self] {
                if (auto d = self(); d && !IsNone(d)) d->Hide();
            });
    }
    if (CommonButton* submit = wrapper->submitBtn.get())
        submit->onClick().add_listener([self] {
            if (auto d = self(); d && !IsNone(d)) d->Submit();
        });
    if (UIGrid* grid = wrapper->resources.get()) {
        // The template is made only when the grid has none, so an existing one is reused.
        if (!grid->resource) {
            // The row template, kept hidden under the dialog.
            eng::Ref<eng::SceneObject> row =
                UIUtils::CreateGameObject(transform.get(), UIWrapper::UIWrapper_SubmitResourceItem::PATH);
            row->set_active(false);
            grid->resource = row;
        }
        grid->itemRenderer.AddListener([self](int index, UIBase* item) {
            auto d = self();
            auto* row = dynamic_cast<SubmitResourceItem*>(item);
            // Drops calls for which there is no record: with 3 records only the indices 0 to 2
            // pass.
            if (!d || IsNone(d) || !row || index < 0 || index >= static_cast<int>(d->records.size())) return;
            row->BindValue(d->records[static_cast<size_t>(index)]);
        });
    }
}

void SubmitResourceDialog::OnShown() {
    if (wrapper && wrapper->gameObject) MapGuidance::Show(wrapper->gameObject->name());
    // Reset for each show, so that closing without confirming reports false even after an earlier
    // confirmed one.
    success = false;
    // The rows read from records by index, so the count must come from that same list.
    if (UIGrid* grid = wrapper ? wrapper->resources.get() : nullptr) grid->set_Count(static_cast<int>(records.size()));
    // The ownership check needs whole triples; an empty list would pass it
    // though nothing can be handed in.
    const bool whole = !resources.empty() && ResRecord::GetRecordsByStr(resources).has_value();
    if (!whole) eng::log::error("SubmitResourceDialog: no resources to hand in: \"" + resources + "\"");
    auto module = Modules::ResourceModule();
    // Worked out once per show; Submit() and OnHide() read this stored answer. A missing module
    // counts as not enough.
    enough = whole && module && module->CheckResourceEnough(resources);
    if (!enough) PlayIconEffect(0);
}

void SubmitResourceDialog::Submit() {
    if (!enough) {
        AlertManager::ShowMini(HotBehaviour::LANG(kNotEnoughText), 1.7f);
        return;
    }
    // Set before Hide(), because OnHide() hands this value to the callback.
    success = true;
    Hide();
}

void SubmitResourceDialog::OnHide() {
    // Tests the same condition as OnShown(), so the effect played there with 0 is matched by one
    // with 1.
    if (!enough) PlayIconEffect(1);
    if (callback) callback(success);
    // The delayed call captures nothing of the dialog, so it can run after the dialog is gone.
    ZRTimer::Delay(kHideSoundDelay, [] { AudioManager::PlayClip(kHideSound); });
}

void SubmitResourceDialog::PlayIconEffect(float gray) {
    eng::Image* icon = wrapper && wrapper->icon ? wrapper->icon.get() : nullptr;
    auto* effect = icon ? icon->owner().get<UIEffect::PaletteEffect>() : nullptr;
    if (!effect) return;
    effect->gray = gray;
    effect->Play();
}

void SubmitResourceItem::OnCreate() {
    UIBase::OnCreate();
    if (gameObject) wrapper = UIWrapper::UIWrapper_SubmitResourceItem::BindValue(*gameObject);
}

void SubmitResourceItem::BindValue(const ResRecord& record) {
    // A row is bound before it first wakes (the grid copies a hidden template).
    if (!wrapper && gameObject) wrapper = UIWrapper::UIWrapper_SubmitResourceItem::BindValue(*gameObject);
    if (!wrapper) return;
    if (ResourceItem* item = wrapper->item.get()) item->BindValue(record, false, true);
    auto module = Modules::ResourceModule();
    std::shared_ptr<ResourceModel> owned =
        module ? module->Find([&](const ResourceModel& m) { return m.r_type == record.type && m.r_id == record.id; }) : nullptr;
    // A resource without an entry counts as a stock of 0, so any positive count shows red.
    const int64_t stock = owned ? owned->r_num : 0;
    // Owning exactly the count is enough: a stock of 10 for a count of 10 is green, 9 is red.
    const std::string colour = stock < record.count ? "red" : "green";
    if (UILabel* title = wrapper->title.get())
        title->set_content("<color=" + colour + ">" + LogicUtils::ConvertResNumToString(record.count) + "</color>");
}
