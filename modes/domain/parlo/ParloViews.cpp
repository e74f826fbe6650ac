/*
 * Fills and sizes the messenger's views, from the single bubble up to the window. The window loads
 * the local store, requests the lists and binds both to its two tabs; a conversation page renders
 * a row per message, and a row binds its bubble, reward card and answer. Data goes down as
 * positional Bind arguments. News comes back as size callbacks and as the UIRoot events for a
 * shown message, an answer and the red dot. Item views need their wrapper from OnCreate before
 * OnBind can fill anything.
 */
#include "modes/domain/parlo/ParloViews.h"
#include "modes/domain/parlo/ParloDialog.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtilTime.h"
#include "services/reddot/RedDotManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "engine/text.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/modules/DomainModule.h"
#include "player/PlayerModel.h"
#include "player/PlayerModule.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

eng::LayoutRect* ParloRect(const eng::SceneObject* go) { return go ? eng::LayoutRect::of(*go) : nullptr; }

template <class S>
eng::LayoutRect* ParloRect(const Hot<S>& script) {
    // Two tests are needed: the handle may have expired, and a script that is still held may count
    // as none.
    auto s = script.lock();
    return s && !IsNone(s) && s->gameObject ? ParloRect(s->gameObject.get()) : nullptr;
}

template <class S>
eng::SceneObject* ParloObject(const Hot<S>& script) {
    auto s = script.lock();
    return s && !IsNone(s) ? s->gameObject.get() : nullptr;
}

// A missing rect counts as height 0, so the layout sums can include optional parts without testing
// them first.
float ParloHeight(eng::LayoutRect* r) { return r ? r->rect().height : 0.0f; }

void ParloSetSize(eng::LayoutRect* r, eng::LayoutRect::Axis axis, float size) {
    if (r) r->set_size_with_current_anchors(axis, size);
}

void ParloShow(eng::SceneObject* go, bool shown) {
    if (go) go->set_active(shown);
}

template <class S>
void ParloShow(const Hot<S>& script, bool shown) {
    ParloShow(ParloObject(script), shown);
}

template <class S>
bool ParloActive(const Hot<S>& script) {
    // This is the object's own flag, so a part switched on inside a hidden parent still counts
    // when heights are added up.
    eng::SceneObject* go = ParloObject(script);
    return go && go->active_self();
}

// The view behind a binding's field of a class the generated bindings find by name.
template <class T>
std::shared_ptr<T> ParloScript(const Hot<HotBehaviour>& field) {
    // Null also when the field holds a view of another class, so callers need only the one test.
    auto s = std::dynamic_pointer_cast<T>(field.lock());
    return s && !IsNone(s) ? s : nullptr;
}

std::shared_ptr<DomainModule> ParloModule() {
    // Reaching the module can throw; turned into null here, the failure becomes an ordinary case
    // that callers skip.
    try {
        return Modules::DomainModule();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The message row of a conversation's last message; null without messages or row.
std::shared_ptr<const config_t_parlo_content> ParloLastRow(const ParloContactLocalData& conversation) {
    // back() on an empty vector is undefined, so this test has to come before the next line.
    if (conversation.contents.empty()) return nullptr;
    const auto& last = *conversation.contents.back();
    auto module = ParloModule();
    // The row is found by id and index together, the same pair that ParloContentItem::OnBind uses,
    // so tab preview, options and bubble agree on the row.
    return module ? module->FindParloContent(last.id, last.index) : nullptr;
}

void ParloBindHead(const Hot<HotBehaviour>& field, const std::string& path) {
    // An empty path is passed on as well: it makes the head item clear its picture instead of
    // keeping an old one.
    if (auto head = ParloScript<ParloHeadItem>(field)) head->Bind(eng::rt::Args{eng::rt::Any(path)});
}

// Views that outlive a callback's owner are skipped.
template <class T>
std::shared_ptr<T> ParloAlive(const std::weak_ptr<HotBehaviour>& weak) {
    // The strong pointer returned keeps the view alive until the callback is done with it.
    auto s = std::dynamic_pointer_cast<T>(weak.lock());
    return s && !IsNone(s) ? s : nullptr;
}

}  // namespace

namespace parlo_views {

eng::rt::Any Box(const std::shared_ptr<ParloContentLocalData>& message) {
    // A null pointer becomes an empty Any, not a boxed null, and the same holds for the other
    // overloads here.
    return message ? eng::rt::Any::boxed(message, eng::rt::type_of<ParloContentLocalData>()) : eng::rt::Any();
}

eng::rt::Any Box(const std::shared_ptr<ParloContactLocalData>& conversation) {
    return conversation ? eng::rt::Any::boxed(conversation, eng::rt::type_of<ParloContactLocalData>()) : eng::rt::Any();
}

eng::rt::Any Box(const std::shared_ptr<const config_t_parlo_content>& row) {
    // The const is cast away only so that the row can be boxed under its registered type; the
    // views in this file only read it.
    return row ? eng::rt::Any::boxed(std::const_pointer_cast<config_t_parlo_content>(row),
                                     eng::rt::type_of<config_t_parlo_content>())
               : eng::rt::Any();
}

std::shared_ptr<DomainModule> Module() { return ParloModule(); }

void BindHead(const Hot<HotBehaviour>& field, const std::string& path) { ParloBindHead(field, path); }

std::string EventIcon(const std::string& eventId) {
    auto module = ParloModule();
    auto character = module ? module->FindParloCharacterOfEvent(eventId) : nullptr;
    // An unknown event gives an empty path, which the head item shows as no picture.
    return character ? character->icon : std::string();
}

}  // namespace parlo_views

// ---------------------------------------------------------------- head

void ParloHeadItem::RegisterMembers(eng::rt::ClassBuilder<ParloHeadItem>&) {
    // The number is the parameter's position in the Bind arguments, so a change here must be
    // matched by the callers that build the list.
    UIParamAttribute::Mark(0, &ParloHeadItem::path, "path");
}

void ParloHeadItem::OnCreate() {
    if (gameObject) wrapper = UIWrapper::UIWrapper_ParloHeadItem::BindValue(*gameObject);
}

void ParloHeadItem::OnBind() {
    if (!wrapper || !wrapper->RawImage_head) return;
    // A missing row leaves the head out, also on a head that showed another.
    if (path.empty()) {
        wrapper->RawImage_head->texture = {};
        return;
    }
    ZRResourcesHelper::LoadTextureToRawImage(wrapper->RawImage_head.get(), TexturePath(path));
}

// ---------------------------------------------------------------- bubble

void ParloMessageItem::RegisterMembers(eng::rt::ClassBuilder<ParloMessageItem>&) {
    UIParamAttribute::Mark(0, &ParloMessageItem::data, "data");
    UIParamAttribute::Mark(1, &ParloMessageItem::info, "info");
    UIParamAttribute::Mark(2, &ParloMessageItem::updateRect, "updateRect");
    // ParloContentItem::OnBind puts its isLock at this position, so isLast is true only for a
    // newest message that is still to be typed out, not for every message that ends a
    // conversation.
    UIParamAttribute::Mark(3, &ParloMessageItem::isLast, "isLast");
    UIParamAttribute::Mark(4, &ParloMessageItem::PPScroll, "PPScroll");
}

std::string ParloMessageItem::VoiceTitle(const std::string& content) {
    // One second per 2.5 UTF-16 units, cut down to a whole number: 12 units give 4.8 and read 4",
    // while 2 units give 0.8 and read 0".
    return std::to_string(static_cast<int>(static_cast<double>(eng::text::u16_len(content)) / 2.5)) + "\"";
}

float ParloMessageItem::VoiceWidth(float x, const std::string& content) {
    // Grows by 3 per UTF-16 unit between fixed bounds. With x at -100, 20 units come to 60 and are
    // raised to 125, 100 units give 300, and 200 units come to 600 and are cut to 450.
    return std::clamp(x + 100 + 3 * static_cast<float>(eng::text::u16_len(content)), 125.0f, 450.0f);
}

void ParloMessageItem::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_ParloMessageItem::BindValue(*gameObject);
    // The listener lives in the button, so it holds the bubble weakly and does nothing once the
    // bubble is gone.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto open = [weak] {
        if (auto self = ParloAlive<ParloMessageItem>(weak)) self->OnClickBtn();
    };
    // Both buttons open the voice message; OnClickBtn ignores clicks after the first, so it does
    // not matter which one is pressed.
    for (const auto* button : {&wrapper->soundBtn, &wrapper->conversionBtn})
        if (auto b = button->lock(); b && !IsNone(b)) b->onClick().add_listener(open);
}

bool ParloMessageItem::IsVoice() const { return info && info->isAudio == 1; }

eng::Text* ParloMessageItem::Title() const {
    // The text sits in the "title" child of the voice object, for plain messages as well as for
    // opened voice ones. Renaming that child in the layout makes this null, and the callers then
    // skip text and measuring.
    eng::SceneObject* voice = wrapper ? ParloObject(wrapper->voice) : nullptr;
    eng::Transform* title = voice ? voice->transform().find("title") : nullptr;
    return title ? title->owner().get<eng::Text>() : nullptr;
}

void ParloMessageItem::Stop() {
    // Ends both things that can outlast a bind, the typing coroutine and the scroll slide. The
    // handles are cleared, so calling this again is harmless.
    eng::routines::stop(typing);
    typing = {};
    if (opening) opening->kill();
    opening = nullptr;
}

void ParloMessageItem::OnBind() {
    // A bubble can be bound again while it is typing. Without this the old coroutine would go on
    // writing the old text and then announce the id of the new message.
    Stop();
    if (!wrapper || !info || !data) return;
    const bool voice = IsVoice();
    // Three states result: a plain message shows only the text bubble, an unopened voice message
    // the sound and conversion buttons, and an opened one the sound button with the text below it.
    ParloShow(wrapper->soundBtn, voice);
    ParloShow(wrapper->voice, !voice || data->listened);
    ParloShow(wrapper->conversionBtn, voice && !data->listened);
    // The whole text goes in first, even when it will be typed out, because UpdateRect measures
    // the title as it stands.
    if (eng::Text* title = Title()) title->set_text(info->content);
    ParloBindHead(wrapper->head, parlo_views::EventIcon(info->dialogue_id));
    if (auto sound = wrapper->soundBtn.lock(); sound && !IsNone(sound)) {
        sound->set_title(VoiceTitle(info->content));
        if (eng::LayoutRect* r = ParloRect(wrapper->soundBtn))
            r->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, VoiceWidth(r->rect().x, info->content));
    }
    // Has to run before typing starts: the coroutine cuts the title to its first unit, and
    // measuring then would size the bubble for a fragment.
    UpdateRect();
    // A voice message is not typed here; its typing begins in OnClickBtn, when the player opens
    // it.
    if (isLast && !voice) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        typing = StartCoroutine(DoText(ZRCallBackVoid([weak] {
            auto self = ParloAlive<ParloMessageItem>(weak);
            // An answered message announces nothing, so its options are not offered again through
            // this path.
            if (!self || !self->data || self->data->reply) return;
            UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().Call(self->data->id);
        })));
    }
}

eng::Routine ParloMessageItem::DoText(ZRCallBackVoid callback) {
    // Copied into the coroutine, so the text being typed does not depend on info staying the same
    // between waits.
    const std::string content = info ? info->content : std::string();
    const bool reward = info && !info->reward.empty();
    const size_t length = eng::text::u16_len(content);
    // Starts at 1 and includes the full length, so the last step leaves the complete text. An
    // empty text skips the loop and goes on to the callback.
    for (size_t i = 1; i <= length; ++i) {
        // Counted in UTF-16 units; a character outside the BMP appears whole.
        if (eng::Text* title = Title()) title->set_text(eng::text::u16_cut(content, i));
        co_await eng::wait_seconds(kTypeSeconds);
    }
    if (reward) co_await eng::wait_seconds(kRewardPause);
    // Cleared before the callback, so a Stop reached from inside it finds no handle to the
    // coroutine that is still running.
    typing = {};
    if (callback) callback();
}

void ParloMessageItem::OnClickBtn() {
    // Opening works once; listened is set below and is not reset in this class.
    if (!data || !wrapper || data->listened) return;
    // The bubble must be active before UpdateRect, which counts the voice height only when it is
    // shown. The title still holds the whole text at this point, so the measured size is the final
    // one.
    ParloShow(wrapper->voice, true);
    UpdateRect();
    eng::ScrollRect* scroll = PPScroll.get();
    if (scroll && scroll->content) {
        eng::Transform& content = scroll->content->transform();
        // Moves the list by the height of the opened bubble less 55: with the content at y 200 and
        // a bubble 145 high, the target is 290.
        const float to = content.local_position().y + ParloHeight(ParloRect(wrapper->voice)) - 55;
        // The completion handler holds the scroll through its own Ref, so it needs neither this
        // bubble nor PPScroll when the slide ends.
        eng::Ref<eng::ScrollRect> held = PPScroll;
        // Two slides on the same content would pull against each other, so an earlier one is ended
        // first.
        if (opening) opening->kill();
        opening = eng::tween::move_local_y(content, to, kOpenSeconds);
        opening->on_complete([held] {
            if (eng::ScrollRect* s = held.get()) s->stop_movement();
        });
    }
    // Set before the typing starts, because the row and the page treat a voice message without
    // this flag as unopened and would hold back its reward and options when the event arrives.
    data->listened = true;
    // Lets the row add up its height again, now with the opened bubble in it.
    if (updateRect) updateRect();
    // Emptied only after measuring, so the bubble keeps its full size while the text appears.
    if (eng::Text* title = Title()) title->set_text("");
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    eng::routines::stop(typing);
    typing = StartCoroutine(DoText(ZRCallBackVoid([weak] {
        auto self = ParloAlive<ParloMessageItem>(weak);
        if (self && self->data) UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().Call(self->data->id);
    })));
    ParloShow(wrapper->conversionBtn, false);
}

void ParloMessageItem::UpdateRect() {
    if (!wrapper) return;
    eng::LayoutRect* voice = ParloRect(wrapper->voice);
    if (eng::Text* title = Title()) {
        eng::LayoutRect* titleRect = ParloRect(&title->owner());
        // The text may not be wider than its title rect. The inner max keeps the upper bound from
        // falling below 0, as std::clamp is undefined with crossed bounds.
        const float w = std::clamp(title->preferred_width(), 0.0f, std::max(titleRect ? titleRect->rect().width : 0.0f, 0.0f));
        const float h = title->preferred_height();
        // Fixed margins go round the text: a preferred width of 320 in a title 300 wide, with a
        // height of 40, gives a bubble of 350 by 85.
        ParloSetSize(voice, eng::LayoutRect::Axis::Horizontal, w + 50);
        ParloSetSize(voice, eng::LayoutRect::Axis::Vertical, h + 45);
    }
    // The sound button and the text bubble are stacked, and a hidden one adds nothing but the
    // fixed 17 on top.
    const float a = ParloActive(wrapper->soundBtn) ? ParloHeight(ParloRect(wrapper->soundBtn)) + 17 : 17;
    const float b = ParloActive(wrapper->voice) ? ParloHeight(voice) : 0;
    eng::SceneObject* head = ParloObject(wrapper->head);
    // The head is drawn scaled, so its rect height is multiplied by the scale before the margin of
    // 30 is added.
    const float headHeight = head ? ParloHeight(ParloRect(head)) * head->transform().local_scale().x + 30 : 30;
    // The item is never lower than its head: a text bubble 85 high needs 17 + 85 = 102, but a head
    // of 100 at scale 1 needs 130, so 130 is set.
    ParloSetSize(rectTransform(), eng::LayoutRect::Axis::Vertical, std::max(a + b, headHeight));
}

// ---------------------------------------------------------------- answer

void ParloReplyItem::RegisterMembers(eng::rt::ClassBuilder<ParloReplyItem>&) {
    UIParamAttribute::Mark(0, &ParloReplyItem::content, "content");
    UIParamAttribute::Mark(1, &ParloReplyItem::isLock, "isLock");
}

void ParloReplyItem::OnCreate() {
    if (gameObject) wrapper = UIWrapper::UIWrapper_ParloReplyItem::BindValue(*gameObject);
}

void ParloReplyItem::OnBind() {
    if (!wrapper) return;
    auto players = Modules::PlayerModule();
    auto model = players ? players->GetModel() : nullptr;
    // The answer is the player's own, so the head comes from the player model and not from the
    // character; without a model the head stays empty.
    ParloBindHead(wrapper->head, model ? model->face_id() : std::string());
    if (auto title = wrapper->title.lock(); title && !IsNone(title)) title->set_content(content);
    // Measures the title, so the answer has to be set before this call.
    UpdateRect();
}

void ParloReplyItem::UpdateRect() {
    auto title = wrapper ? wrapper->title.lock() : nullptr;
    eng::Text* text = title && !IsNone(title) ? title->text() : nullptr;
    if (!text) return;
    eng::LayoutRect* titleRect = ParloRect(wrapper->title);
    // The limit is the title's width plus 10: a text that would like 260 in a title 200 wide gets
    // 210.
    const float w = std::clamp(text->preferred_width(), 0.0f, std::max((titleRect ? titleRect->rect().width : 0.0f) + 10, 0.0f));
    const float h = text->preferred_height();
    ParloSetSize(titleRect, eng::LayoutRect::Axis::Horizontal, w);
    eng::LayoutRect* bg = ParloRect(wrapper->GO_bg.get());
    // The background goes round the text and the item round the background: a text of 210 by 40
    // gives a background of 290 by 70 and an item 150 high.
    ParloSetSize(bg, eng::LayoutRect::Axis::Horizontal, w + 80);
    ParloSetSize(bg, eng::LayoutRect::Axis::Vertical, h + 30);
    ParloSetSize(rectTransform(), eng::LayoutRect::Axis::Vertical, h + 110);
}

// ---------------------------------------------------------------- reward card

void ParloRewardItem::RegisterMembers(eng::rt::ClassBuilder<ParloRewardItem>&) {
    UIParamAttribute::Mark(0, &ParloRewardItem::data, "data");
    UIParamAttribute::Mark(1, &ParloRewardItem::info, "info");
    UIParamAttribute::Mark(2, &ParloRewardItem::heroId, "heroId");
    UIParamAttribute::Mark(3, &ParloRewardItem::callBackVoid, "callBackVoid");
}

void ParloRewardItem::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_ParloRewardItem::BindValue(*gameObject);
    // Taken once, before a bind has changed the size. OnBind sets the height from this value, so
    // binding a received card again does not make it grow further.
    oldHight = ParloHeight(rectTransform());
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    if (auto button = wrapper->rewardBtn.lock(); button && !IsNone(button))
        button->onClick().add_listener([weak] {
            auto self = ParloAlive<ParloRewardItem>(weak);
            // Data is read at the moment of the click, so a card received since its last bind
            // sends no second request.
            if (!self || !self->data || self->data->received) return;
            // Only the request is sent here; the received flag and the card's look stay as they
            // are until the data changes and the card is bound again.
            if (auto module = ParloModule()) module->Request_GetParloRewards(self->data->id);
        });
}

void ParloRewardItem::OnBind() {
    if (!wrapper || !data) return;
    ParloBindHead(wrapper->head, info ? parlo_views::EventIcon(info->dialogue_id) : std::string());
    ParloShow(wrapper->GO_empty.get(), data->received);
    ParloShow(wrapper->rewardBtn, !data->received);
    if (!data->received) {
        ParloShow(wrapper->HaveToReceive, false);
        // The size callback is not called on this path. The row still gets its height, because
        // both callers of ShowReward run UpdateRect afterwards.
        return;
    }
    auto module = ParloModule();
    auto character = module ? module->FindParloCharacter(heroId) : nullptr;
    ParloShow(wrapper->HaveToReceive, true);
    if (auto label = wrapper->HaveToReceive.lock(); label && !IsNone(label))
        label->set_content(CompositeFormat::FillPlaceholders(HotBehaviour::LANG(1188), {character ? character->name : ""}));
    // Makes room for the received line: a card created 120 high becomes 133.
    ParloSetSize(rectTransform(), eng::LayoutRect::Axis::Vertical, oldHight + 13);
    // Called inside Bind, so the row adds up its height once before its answer is bound; the row's
    // own UpdateRect at the end settles it.
    if (callBackVoid) callBackVoid();
}

// ---------------------------------------------------------------- conversation tab

void ParloContactItem::RegisterMembers(eng::rt::ClassBuilder<ParloContactItem>&) {
    UIParamAttribute::Mark(0, &ParloContactItem::data, "data");
}

void ParloContactItem::OnCreate() {
    UIButton::OnCreate();
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_ParloContactItem::BindValue(*gameObject);
    // The events hold this tab by a plain method binding, so both listeners must be taken off
    // again in OnDispose.
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().AddListener(
        ENG_METHOD(this, ParloContactItem::ShowMessage));
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().AddListener(
        ENG_METHOD(this, ParloContactItem::ShowMessageByReply));
    listening = true;
}

void ParloContactItem::OnDispose() {
    // OnCreate returns early without a game object and then adds no listeners; the flag keeps this
    // from removing what was not added.
    if (listening) {
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().RemoveListener(
            ENG_METHOD(this, ParloContactItem::ShowMessage));
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().RemoveListener(
            ENG_METHOD(this, ParloContactItem::ShowMessageByReply));
    }
    listening = false;
    UIButton::OnDispose();
}

void ParloContactItem::OnBind() {
    if (!wrapper || !data) return;
    auto module = ParloModule();
    // Looked up before ShowMessage, which puts the character's name into the text for a received
    // reward.
    info = module ? module->FindParloCharacter(data->id) : nullptr;
    if (auto name = wrapper->name.lock(); name && !IsNone(name)) name->set_content(info ? info->name : "");
    ParloBindHead(wrapper->head, info ? info->icon : std::string());
    ShowMessage("");
    ShowWaitReply();
}

std::string ParloContactItem::Preview(const std::string& text) {
    // A text of exactly kPreviewUnits stays whole. A longer one is cut to that length and the dots
    // are added on top of it.
    if (eng::text::u16_len(text) <= kPreviewUnits) return text;
    return eng::text::u16_cut(text, kPreviewUnits) + "...";
}

void ParloContactItem::ShowWrapperMessage(const std::string& text) {
    if (!wrapper) return;
    if (auto message = wrapper->message.lock(); message && !IsNone(message)) message->set_content(Preview(text));
}

// The id is ignored: whichever message was shown, the tab reads its own conversation's last
// message again, which gives the same preview if nothing changed there.
void ParloContactItem::ShowMessage(const std::string&) {
    if (!data) return;
    if (data->contents.empty()) {
        ShowWrapperMessage("");
        return;
    }
    const auto& last = *data->contents.back();
    auto row = ParloLastRow(*data);
    // Without a row the preview stays as it was; only an empty conversation clears it.
    if (!row) return;
    const bool reward = !row->reward.empty();
    const bool voice = row->isAudio == 1;
    // The reward comes first, but not for an unopened voice message, whose preview would otherwise
    // give the reward away. A voice message with a reward therefore goes from text 1186 to 1185
    // once opened, and to 1188 once received.
    if (reward && (!voice || last.listened)) {
        ShowWrapperMessage(last.received ? CompositeFormat::FillPlaceholders(HotBehaviour::LANG(1188),
                                                                             {info ? info->name : ""})
                                         : HotBehaviour::LANG(1185));
    } else if (voice) {
        ShowWrapperMessage(HotBehaviour::LANG(1186));
    } else {
        ShowWrapperMessage(row->content);
    }
}

void ParloContactItem::ShowWaitReply() {
    if (!data || data->contents.empty() || !wrapper) return;
    const auto& last = *data->contents.back();
    info1 = ParloLastRow(*data);
    if (!info1) return;
    auto reddot = wrapper->reddot.lock();
    // The badge goes out only when the last row has no options and its message is marked received.
    // A received message whose row has an option keeps the badge.
    const bool waiting = !(info1->option1.empty() && info1->option2.empty() && last.received);
    if (reddot && !IsNone(reddot)) {
        reddot->set_title(waiting ? "1" : "0");
        ParloShow(reddot->gameObject.get(), waiting);
    }
    // Tells the window to count its chats badge again. It is raised even if this tab has no badge
    // of its own, but not after the early returns above.
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_RED_DOT_CONTENT>().Call();
}

void ParloContactItem::ShowMessageByReply(const std::string&, const std::string& conversationId, int option) {
    // The event reaches the tabs of all conversations; the second argument picks the one that was
    // answered.
    if (!data || data->id != conversationId) return;
    if (data->contents.empty()) {
        ShowWrapperMessage("");
        return;
    }
    // Option 0 shows the first answer text and any other number the second, the same rule as in
    // ParloContentItem::ShowReply.
    if (auto row = ParloLastRow(*data)) ShowWrapperMessage(option != 0 ? row->option_content2 : row->option_content1);
}

// ---------------------------------------------------------------- row

void ParloContentItem::RegisterMembers(eng::rt::ClassBuilder<ParloContentItem>&) {
    UIParamAttribute::Mark(0, &ParloContentItem::data, "data");
    UIParamAttribute::Mark(1, &ParloContentItem::heroId, "heroId");
    UIParamAttribute::Mark(2, &ParloContentItem::PScroll, "PScroll");
    UIParamAttribute::Mark(3, &ParloContentItem::isLock, "isLock");
    UIParamAttribute::Mark(4, &ParloContentItem::callBackVoid, "callBackVoid");
}

ParloMessageItem* ParloContentItem::Message() const {
    // The shared pointer ends with this call, so the raw one is for immediate use only and should
    // not be stored across frames.
    return wrapper ? ParloScript<ParloMessageItem>(wrapper->message).get() : nullptr;
}
ParloRewardItem* ParloContentItem::Reward() const {
    return wrapper ? ParloScript<ParloRewardItem>(wrapper->reward).get() : nullptr;
}
ParloReplyItem* ParloContentItem::Reply() const {
    return wrapper ? ParloScript<ParloReplyItem>(wrapper->reply).get() : nullptr;
}

void ParloContentItem::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_ParloContentItem::BindValue(*gameObject);
    if (auto* group = gameObject->get<eng::VerticalLayoutGroup>()) layoutGroup = eng::Ref<eng::VerticalLayoutGroup>(group);
    // Hidden parts add nothing in UpdateRect, so these two take no space in the row from the
    // start.
    ParloShow(wrapper->withdraw, false);
    ParloShow(wrapper->timestamp, false);
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().AddListener(
        ENG_METHOD(this, ParloContentItem::OnParloShowOptions));
    listening = true;
}

void ParloContentItem::OnDispose() {
    // Ends the typing first, so a row being disposed does not announce its message afterwards.
    Stop();
    if (listening)
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().RemoveListener(
            ENG_METHOD(this, ParloContentItem::OnParloShowOptions));
    listening = false;
}

void ParloContentItem::Stop() {
    if (ParloMessageItem* message = Message()) message->Stop();
}

bool ParloContentItem::HasReward() const { return info && !info->reward.empty(); }

// Missing message data counts as unopened, so a voice row without it holds its reward back.
bool ParloContentItem::UnopenedVoice() const { return info && info->isAudio == 1 && !(data && data->listened); }

void ParloContentItem::OnBind() {
    if (!wrapper || !data) return;
    auto module = ParloModule();
    info = module ? module->FindParloContent(data->id, data->index) : nullptr;
    if (auto message = ParloScript<ParloMessageItem>(wrapper->message)) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        // The order must match the positions marked in ParloMessageItem::RegisterMembers. The
        // callback lets the row grow when a voice message is opened.
        message->Bind(eng::rt::Args{parlo_views::Box(data), parlo_views::Box(info), BoxAction([weak] {
                                        if (auto self = ParloAlive<ParloContentItem>(weak)) self->UpdateRect();
                                    }),
                                    eng::rt::Any(isLock), eng::rt::Any(PScroll)});
    }
    // A locked row is about to type its text, so its reward stays hidden until OnParloShowOptions
    // brings it out when the message has been shown.
    if (isLock) ParloShow(wrapper->reward, false);
    else ShowReward();
    ShowReply();
    // Comes last because the parts above decide which of them are active and how high they are.
    UpdateRect();
}

void ParloContentItem::ShowReward() {
    if (!info || !wrapper) return;
    // The reward of a voice message appears only after the message has been opened.
    const bool shown = HasReward() && !UnopenedVoice();
    ParloShow(wrapper->reward, shown);
    if (!shown) return;
    if (auto reward = ParloScript<ParloRewardItem>(wrapper->reward)) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        reward->Bind(eng::rt::Args{parlo_views::Box(data), parlo_views::Box(info), eng::rt::Any(heroId), BoxAction([weak] {
                                       if (auto self = ParloAlive<ParloContentItem>(weak)) self->UpdateRect();
                                   })});
    }
}

void ParloContentItem::ShowReply() {
    if (!wrapper || !data) return;
    ParloShow(wrapper->reply, data->reply);
    if (!data->reply) return;
    std::string answer;
    // Without a row the answer stays empty, but the answer bubble is still bound and shown.
    if (info) answer = data->option != 0 ? info->option_content2 : info->option_content1;
    if (auto reply = ParloScript<ParloReplyItem>(wrapper->reply))
        reply->Bind(eng::rt::Args{eng::rt::Any(answer), eng::rt::Any(isLock)});
}

void ParloContentItem::UpdateRect() {
    if (!wrapper) return;
    // The message always counts, the other parts only while active: a message of 102, a reward of
    // 150 and a hidden answer give 252.
    float height = ParloHeight(ParloRect(wrapper->message));
    auto add = [&height](eng::SceneObject* part) {
        if (part && part->active_self()) height += ParloHeight(ParloRect(part));
    };
    add(ParloObject(wrapper->reward));
    add(ParloObject(wrapper->reply));
    add(ParloObject(wrapper->withdraw));
    add(ParloObject(wrapper->timestamp));
    ParloSetSize(rectTransform(), eng::LayoutRect::Axis::Vertical, height);
    // Passes the change up to the page, whose UpdateScroll then resizes the message list.
    if (callBackVoid) callBackVoid();
}

void ParloContentItem::OnParloShowOptions(const std::string& id) {
    // Every live row hears this event, so the id singles out the row whose message was shown.
    if (!data || data->id != id) return;
    // Needed for a locked row, where OnBind left the reward hidden; the height has to follow, as
    // the row has just gained a part.
    ShowReward();
    UpdateRect();
    // The list moves only for a reward that has come into view and is still to be received.
    if (!HasReward() || UnopenedVoice() || data->received) return;
    eng::ScrollRect* scroll = PScroll.get();
    if (!scroll || !scroll->content) return;
    eng::Transform& content = scroll->content->transform();
    // A duration of 0 makes this a jump by kRewardScroll and not a slide.
    eng::tween::move_local_y(content, content.local_position().y + kRewardScroll, 0);
}

// ---------------------------------------------------------------- page

void ParloContentPage::RegisterMembers(eng::rt::ClassBuilder<ParloContentPage>&) {
    UIParamAttribute::Mark(0, &ParloContentPage::data, "data");
    UIParamAttribute::Mark(1, &ParloContentPage::isUpdateOption, "isUpdateOption");
    UIParamAttribute::Mark(2, &ParloContentPage::isSending, "isSending");
}

void ParloContentPage::OnCreate() {
    if (!gameObject) return;
    if (auto* scroll = gameObject->get_in_children<eng::ScrollRect>(true)) _scroll = eng::Ref<eng::ScrollRect>(scroll);
    wrapper = UIWrapper::UIWrapper_ParloContentPage::BindValue(*gameObject);
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().AddListener(
        ENG_METHOD(this, ParloContentPage::OnParloShowOptions));
    listening = true;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // Made once and copied into each row's arguments. It holds the page weakly, so a row that
    // outlives the page calls into nothing.
    callBackVoid = ZRCallBackVoid([weak] {
        if (auto self = ParloAlive<ParloContentPage>(weak)) self->UpdateScroll();
    });
    if (UIGrid* messages = wrapper->messages.get())
        messages->itemRenderer.AddListener(ENG_METHOD(this, ParloContentPage::RenderMessage));
    if (UIGrid* options = wrapper->options.get()) {
        options->itemRenderer.AddListener(ENG_METHOD(this, ParloContentPage::RenderOption));
        options->onClick.AddListener(ENG_METHOD(this, ParloContentPage::OnOptionClick));
    }
}

void ParloContentPage::OnDispose() {
    // The rows stop typing before the page leaves, so none of them announces a message for a page
    // that is gone.
    for (ParloContentItem* row : Rows()) row->Stop();
    if (listening)
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>().RemoveListener(
            ENG_METHOD(this, ParloContentPage::OnParloShowOptions));
    listening = false;
}

std::vector<ParloContentItem*> ParloContentPage::Rows() const {
    std::vector<ParloContentItem*> out;
    UIGrid* messages = wrapper ? wrapper->messages.get() : nullptr;
    if (!messages) return out;
    // The grid hands out general views; entries of another class or without a view are left out.
    for (int i = 0; i < messages->Count(); ++i)
        if (auto* row = dynamic_cast<ParloContentItem*>(messages->GetItem(i).get())) out.push_back(row);
    return out;
}

void ParloContentPage::RenderMessage(int index, UIBase* item) {
    auto* row = dynamic_cast<ParloContentItem*>(item);
    if (!row || !data || index < 0 || static_cast<size_t>(index) >= data->contents.size()) return;
    const auto& message = data->contents[static_cast<size_t>(index)];
    const bool last = static_cast<size_t>(index) + 1 == data->contents.size();
    // Only the newest message is typed out, and only while isSending and still untouched. Of five
    // messages, the fifth is locked if it is neither received, answered nor listened to; one of
    // these flags is enough to show it complete at once.
    const bool isLock = last && isSending && !(message->received || message->reply || message->listened);
    row->Bind(eng::rt::Args{parlo_views::Box(message), eng::rt::Any(data->id), eng::rt::Any(_scroll), eng::rt::Any(isLock),
                            eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(callBackVoid),
                                                eng::rt::type_of<ZRCallBackVoid>())});
}

void ParloContentPage::RenderOption(int index, UIBase* item) {
    if (!item || !info) return;
    item->set_title(index == 0 ? info->option1 : info->option2);
}

void ParloContentPage::OnBind() {
    if (!wrapper) return;
    if (UIGrid* messages = wrapper->messages.get()) {
        // Every row is made again: the old ones end their typing first.
        for (ParloContentItem* row : Rows()) row->Stop();
        // The count makes the grid call RenderMessage for its rows, so data must already be in
        // place; without data the list is emptied.
        messages->set_Count(data ? static_cast<int>(data->contents.size()) : 0);
    }
    if (isUpdateOption) ShowOptions();
    MessageToButtom();
}

void ParloContentPage::ShowOptions() {
    if (!data || data->contents.empty()) return;
    const auto& last = data->contents.back();
    // Stored before the isUpdateOption test below, because RenderOption and OnClickOption read
    // this row and not the message itself.
    info = ParloLastRow(*data);
    if (!info) return;
    int n = 0;
    // An unopened voice message offers nothing. Otherwise each filled option counts as 1, so a row
    // with both gives 2 and a row with none gives 0.
    if (!(info->isAudio == 1 && !last->listened)) n = !info->option1.empty() + !info->option2.empty();
    if (!isUpdateOption || !wrapper) return;
    UIGrid* options = wrapper->options.get();
    if (!options) return;
    // OnClickOption switches these children off after an answer, so they are switched on again
    // before the grid is filled.
    for (const auto& child : options->gameObject->children()) child->set_active(true);
    options->set_Count(n);
}

void ParloContentPage::MessageToButtom() {
    // Position 0 is the lower end of the list, where the newest message stands.
    if (eng::ScrollRect* scroll = _scroll.get()) scroll->set_vertical_normalized_position(0);
    UpdateScroll();
}

void ParloContentPage::UpdateScroll() {
    UIGrid* messages = wrapper ? wrapper->messages.get() : nullptr;
    eng::LayoutRect* r = messages ? messages->rectTransform() : nullptr;
    // The new height comes from the present one, for example 800 to 801, so the rect changes even
    // if the rows kept their sizes.
    if (r) r->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, r->rect().height + 1);
}

// The id is not compared, so a message shown anywhere makes the page look at its own last message
// again.
void ParloContentPage::OnParloShowOptions(const std::string&) { ShowOptions(); }

void ParloContentPage::OnOptionClick(int index, UIBase*) { OnClickOption(index); }

void ParloContentPage::OnClickOption(int k) {
    if (!data || data->contents.empty() || !info) return;
    // A copy of the shared pointer, so the message stays alive even if the request or a listener
    // changes the conversation's contents.
    auto last = data->contents.back();
    // Recorded in the store before the request and the event, so listeners that read the message
    // already find the answer.
    last->Reply(k);
    if (auto module = ParloModule()) module->Request_UpdateParloContent(info->dialogue_id, k);
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().Call(last->id, data->id, k);
    // The options vanish with the click, which prevents a second answer until ShowOptions switches
    // them on again.
    if (wrapper)
        if (UIGrid* options = wrapper->options.get())
            for (const auto& child : options->gameObject->children()) child->set_active(false);
}

// ---------------------------------------------------------------- the window

namespace {

// A reply's list; anything else reads as empty, with a warning.
eng::Json ParloDialogList(const eng::Json& reply, const char* key) {
    // Warns only when the key is there with another type; a key that is missing is an ordinary
    // empty list.
    if (reply.is_object() && reply.contains(key) && !reply[key].is_array())
        eng::log::warning(fmt::format("{}: \"{}\" is no list", parlo_commands::kInitData, key));
    return LogicUtils::TryGetListObject(reply.is_object() ? reply : eng::Json::object(), key);
}

// The badge under a tab button: its "reddot" child with its "title" child.
void ParloDialogBadge(UITabs* tabs, int index, int count) {
    UIBase* button = tabs ? tabs->GetItemByIndex(index) : nullptr;
    if (!button || !button->gameObject) return;
    eng::Transform* reddot = button->gameObject->transform().find("reddot");
    if (!reddot) return;
    // Hidden at zero; the number is written in either case, so no old count is left when the badge
    // returns.
    reddot->owner().set_active(count != 0);
    if (eng::Transform* title = reddot->find("title"))
        if (auto* text = title->owner().get<eng::Text>()) text->text = std::to_string(count);
}

}  // namespace

void ParloDialog::RegisterMembers(eng::rt::ClassBuilder<ParloDialog>&) {}

void ParloDialog::OnCreate() {
    UIDialog::OnCreate();
    // Loaded here, before a tab can be bound, since OnPageChanged hands this same store to the
    // chats tab. Save writes it back under the same key.
    data = ParloLocalData::Load(PARLO_LOCAL_KEY);
}

void ParloDialog::OnInit() {
    // Cleared and not replaced, because the tabs are bound to these very list objects.
    contents->clear();
    contacts->clear();
    applies->clear();
    eng::guarded("ParloDialog", [&] { wrapper = UIWrapper::UIWrapper_ParloDialog::CreateWrapper(transform.get()); });
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    // The listeners below are kept by widgets the window owns; a strong pointer in them would form
    // a cycle and keep the window alive.
    std::weak_ptr<ParloDialog> weak = std::static_pointer_cast<ParloDialog>(shared_from_this());
    if (auto close = wrapper->closeBtn.lock(); close && !IsNone(close))
        close->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
        });
    auto tabs = wrapper->buttons.lock();
    if (!tabs || IsNone(tabs)) return;
    tabs->AddCreatePage(UITabs::CreatePage([weak](int index) -> std::shared_ptr<UIBase> {
        auto self = weak.lock();
        if (!self || !self->wrapper) return nullptr;
        // No page is created: the tabs get the two that the layout already holds, index 0 the
        // chats and any other index the contacts.
        auto page = std::dynamic_pointer_cast<UIBase>((index == 0 ? self->wrapper->chatsPage : self->wrapper->contactsPage).lock());
        return page && !IsNone(page) ? page : nullptr;
    }));
    tabs->onPageChanged.AddListener(ENG_METHOD(this, ParloDialog::OnPageChanged));
    // Both pages stay hidden until a tab is opened, which OnInitReply does once the lists have
    // arrived.
    for (auto* page : {&wrapper->chatsPage, &wrapper->contactsPage})
        if (auto p = page->lock(); p && !IsNone(p) && p->gameObject) p->gameObject->set_active(false);
}

void ParloDialog::OnPageChanged(int index, UIBase* page) {
    if (!page) return;
    // The last argument is false for a plain tab change; OnInitReply passes true when a later
    // reply is to be merged.
    if (index == 0) page->Bind(eng::rt::Args{parlo_views::Box(data), parlo_views::Box(contents), eng::rt::Any(false)});
    else if (index == 1) page->Bind(eng::rt::Args{parlo_views::Box(applies), parlo_views::Box(contacts)});
}

void ParloDialog::DoViewShonAnimation(Done callback) {
    UIUtils::PopupDialog(content(), {});
    // The flag keeps the listener from being added twice; OnHide takes it off, so the next show
    // adds it again.
    if (auto module = ParloModule(); module && !redBotListening) {
        module->UpdateRedBot1.AddListener(ENG_METHOD(this, ParloDialog::UpdateRedBot1));
        redBotListening = true;
    }
    callback();
}

void ParloDialog::OnShown() {
    // A mask left from an earlier show is closed first, because its handle would be lost when the
    // next line overwrites it.
    CloseMask();
    mask = AlertManager::ShowLoading();
    // Marks this show's callbacks. If this show is number 1, hiding raises the counter to 2 and
    // the next show makes it 3, so a late reply carrying 1 no longer matches.
    const int show = ++showing;
    if (auto module = ParloModule()) {
        std::weak_ptr<ParloDialog> weak = std::static_pointer_cast<ParloDialog>(shared_from_this());
        module->Request_InitParloData(ZRCallBackobject([weak, show](const eng::Json& reply) {
                                          // A reply for a show that ended is dropped: the next show asks again.
                                          auto self = weak.lock();
                                          if (self && !IsNone(self) && self->showing == show) self->OnInitReply(reply);
                                      }),
                                      ZRCallBackString([weak, show](const std::string&) {
                                          // Only this show's mask: a later show holds its own.
                                          auto self = weak.lock();
                                          if (self && !IsNone(self) && self->showing == show) self->CloseMask();
                                      }));
    }
    // Stops an earlier poll first, so two of them never run side by side.
    StopCheck();
    check = StartCoroutine(UpdateCheck());
    Listen(true);
}

void ParloDialog::OnInitReply(const eng::Json& reply) {
    // A named object, so that map can refer to it for the whole method when the reply is no
    // object; nothing is copied in either case.
    const eng::Json empty = eng::Json::object();
    const eng::Json& map = reply.is_object() ? reply : empty;
    parlo.Read(LogicUtils::TryGetObject(map, parlo_commands::kParlo, eng::Json::object()));
    // Refilled in place: the tabs hold these lists.
    contents->clear();
    for (const auto& item : ParloDialogList(map, parlo_commands::kContents)) {
        contents->emplace_back();
        // An entry that is no object still gets its place in the list, read from a null value, so
        // the list keeps the reply's length.
        contents->back().Read(item.is_object() ? item : eng::Json());
    }
    contacts->clear();
    for (const auto& item : ParloDialogList(map, parlo_commands::kContacts)) {
        contacts->emplace_back();
        contacts->back().Read(item.is_object() ? item : eng::Json());
    }
    applies->clear();
    for (const auto& item : ParloDialogList(map, parlo_commands::kApplies))
        applies->push_back(item.is_string() ? item.get<std::string>() : item.dump());
    // Makes the next OnUpdate send the request for due events, without waiting for the poll.
    dirty = true;
    if (wrapper)
        if (auto tabs = wrapper->buttons.lock(); tabs && !IsNone(tabs)) tabs->TogglePage(0);
    // The first reply of this window leaves the store as loaded; later ones merge.
    if (isFirstOpen) {
        // The flag belongs to the window and not to one show, so the first reply after the window
        // is hidden and shown again already counts as a later one.
        isFirstOpen = false;
    } else if (wrapper) {
        if (auto page = std::dynamic_pointer_cast<UIBase>(wrapper->chatsPage.lock()); page && !IsNone(page))
            page->Bind(eng::rt::Args{parlo_views::Box(data), parlo_views::Box(contents), eng::rt::Any(true)});
    }
    UpdateRedBot1();
    UpdateRedBot0();
    CloseMask();
}

eng::Routine ParloDialog::UpdateCheck() {
    for (;;) {
        // Waits before it checks, as OnInitReply already asks for the first round.
        co_await eng::wait_seconds(kPollSeconds);
        // Due only once the time has passed: with a time of 1000, second 1000 does nothing and
        // 1001 sets the flag. It is set again at each poll until parlo carries a later time.
        if (parlo.time < ZRUtilTime::TimeUnix()) dirty = true;
    }
}

void ParloDialog::OnUpdate(float deltaTime) {
    UIDialog::OnUpdate(deltaTime);
    if (!dirty) return;
    // Cleared before the request, so a flag raised while the request is being made is kept for the
    // next frame.
    dirty = false;
    if (auto module = ParloModule()) module->Request_TryActiveParloEvent();
    UpdateRedBot0();
}

void ParloDialog::UpdateRedBot0() {
    int count = 0;
    if (data)
        for (const auto& c : data->contacts) count += c && !c->contents.empty() && !c->contents.back()->received;
    ParloDialogBadge(wrapper ? wrapper->buttons.lock().get() : nullptr, 0, count);
}

void ParloDialog::UpdateRedBot1() {
    // Reads the shared list, so an application that the contacts tab has removed is already left
    // out of the count.
    ParloDialogBadge(wrapper ? wrapper->buttons.lock().get() : nullptr, 1, static_cast<int>(applies->size()));
}

void ParloDialog::OnHide() {
    // Makes replies still on their way miss the comparison in OnShown, so they no longer touch the
    // hidden window.
    ++showing;
    if (auto module = ParloModule(); module && redBotListening)
        module->UpdateRedBot1.RemoveListener(ENG_METHOD(this, ParloDialog::UpdateRedBot1));
    redBotListening = false;
    RedDotManager::domainParlo().UpdateValue(false, 0);
    Listen(false);
    StopCheck();
    CloseMask();
}

void ParloDialog::OnDispose() {
    // The same steps as in OnHide, for a window that is disposed without being hidden; after a
    // hide the flags make them do nothing.
    if (auto module = ParloModule(); module && redBotListening)
        module->UpdateRedBot1.RemoveListener(ENG_METHOD(this, ParloDialog::UpdateRedBot1));
    redBotListening = false;
    Listen(false);
    StopCheck();
    CloseMask();
    // OnHide does not write the store, so this is where a closed window's conversations are saved.
    Save();
    UIDialog::OnDispose();
}

void ParloDialog::OnApplicationPause(bool paused) {
    // A phone can end a paused app without a quit call, so the store is written when the pause
    // begins.
    if (paused) Save();
}

void ParloDialog::OnApplicationQuit() { Save(); }

void ParloDialog::Save() const {
    if (data) data->Save(PARLO_LOCAL_KEY);
}

void ParloDialog::CloseMask() {
    // An empty handle means no mask is up, so the many callers need not know whether one is
    // showing.
    if (mask.empty()) return;
    AlertManager::HideLoading(mask);
    mask.clear();
}

void ParloDialog::StopCheck() {
    if (check.valid()) StopCoroutine(check);
    // The handle is dropped, so a second call does not stop the same coroutine again.
    check = {};
}

void ParloDialog::Listen(bool on) {
    // Adds and removes strictly in turn: repeated calls with the same value change nothing, so one
    // event never counts twice and hiding followed by disposing is fine.
    if (on == listening) return;
    auto& event = UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_RED_DOT_CONTENT>();
    if (on) event.AddListener(ENG_METHOD(this, ParloDialog::UpdateRedBot0));
    else event.RemoveListener(ENG_METHOD(this, ParloDialog::UpdateRedBot0));
    listening = on;
}
