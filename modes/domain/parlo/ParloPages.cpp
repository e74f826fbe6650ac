/*
 * Drives the two messenger tabs: the chats page, with one tab per stored conversation, and the
 * contacts page, with its friend list, application cards and profile. Data arrives by Bind, in the
 * argument order RegisterMembers marks, and later through module events; the handlers change the
 * store or lists first and then refresh the widgets. In the chats page isSending and
 * isUpdateOption travel with the next page bind, so they must be set before a tab is selected. An
 * agreed application goes through slide, shrink and request, and the friend appears when the
 * module reports the contact.
 */
#include "modes/domain/parlo/ParloPages.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"
#include "modes/domain/parlo/ParloViews.h"
#include "modes/modules/DomainModule.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UILabel.h"

namespace {

template <class S>
void ParloPageShow(const Hot<S>& script, bool shown) {
    auto s = script.lock();
    if (s && !IsNone(s) && s->gameObject) s->gameObject->set_active(shown);
}

void ParloPageShow(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (eng::SceneObject* o = go.get()) o->set_active(shown);
}

void ParloPageLabel(const Hot<UILabel>& label, const std::string& text) {
    if (auto l = label.lock(); l && !IsNone(l)) l->set_content(text);
}

// Callbacks capture a weak pointer and call this on entry; null means the object is gone,
// destroyed or of another class, and the callback must stop.
template <class T>
std::shared_ptr<T> ParloPageSelf(const std::weak_ptr<HotBehaviour>& weak) {
    auto s = std::dynamic_pointer_cast<T>(weak.lock());
    return s && !IsNone(s) ? s : nullptr;
}

// Leaves `go` itself active, so an emptied card still takes its place in the layout while DoAni
// shrinks it.
void ParloPageShowChildren(eng::SceneObject* go, bool shown) {
    if (!go) return;
    for (const auto& child : go->children())
        if (!child->destroyed()) child->set_active(shown);
}

}  // namespace

namespace parlo_views {

// In each of these overloads a null pointer goes out as an empty argument, not as a box around
// null.
eng::rt::Any Box(const std::shared_ptr<ParloLocalData>& store) {
    return store ? eng::rt::Any::boxed(store, eng::rt::type_of<ParloLocalData>()) : eng::rt::Any();
}
eng::rt::Any Box(const std::shared_ptr<ParloContentList>& list) {
    return list ? eng::rt::Any::boxed(list, eng::rt::type_of<ParloContentList>()) : eng::rt::Any();
}
eng::rt::Any Box(const std::shared_ptr<ParloContactList>& list) {
    return list ? eng::rt::Any::boxed(list, eng::rt::type_of<ParloContactList>()) : eng::rt::Any();
}
eng::rt::Any Box(const std::shared_ptr<ParloApplyList>& list) {
    return list ? eng::rt::Any::boxed(list, eng::rt::type_of<ParloApplyList>()) : eng::rt::Any();
}
eng::rt::Any Box(const std::shared_ptr<ParloContactData>& contact) {
    return contact ? eng::rt::Any::boxed(contact, eng::rt::type_of<ParloContactData>()) : eng::rt::Any();
}

}  // namespace parlo_views

// ---------------------------------------------------------------- chats tab

void ParloChatsPage::RegisterMembers(eng::rt::ClassBuilder<ParloChatsPage>&) {
    // The numbers are positions in the argument list of Bind, so a change here needs the same
    // change where the page is bound.
    UIParamAttribute::Mark(0, &ParloChatsPage::data, "data");
    UIParamAttribute::Mark(1, &ParloChatsPage::contents, "contents");
    UIParamAttribute::Mark(2, &ParloChatsPage::isOpen, "isOpen");
}

void ParloChatsPage::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_ParloChatsPage::BindValue(*gameObject);
    if (UITabs* tabs = wrapper->contacts.get()) {
        tabs->itemRenderer.AddListener(ENG_METHOD(this, ParloChatsPage::RenderTab));
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        // Builds a page under GO_pages when the tabs ask for one; it gives null when this page or
        // that container is gone.
        tabs->AddCreatePage(UITabs::CreatePage([weak](int) -> std::shared_ptr<UIBase> {
            auto self = ParloPageSelf<ParloChatsPage>(weak);
            eng::SceneObject* pages = self && self->wrapper ? self->wrapper->GO_pages.get() : nullptr;
            if (!pages) return nullptr;
            return UIUtils::CreateUIElement<ParloContentPage>(&pages->transform(), ParloContentPage::PATH);
        }));
        tabs->onPageChanged.AddListener(ENG_METHOD(this, ParloChatsPage::OnPageChanged));
    }
    if (auto module = parlo_views::Module()) module->onParloContentChanged.AddListener(
        ENG_METHOD(this, ParloChatsPage::OnParloContentChanged));
    UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().AddListener(ENG_METHOD(this, ParloChatsPage::PlacedTop1));
    listening = true;
}

// Takes off what OnCreate added, with the same object and method pairs, and kills the scroll
// tween, which would otherwise go on moving the tabs.
void ParloChatsPage::OnDispose() {
    if (listening) {
        if (auto module = parlo_views::Module())
            module->onParloContentChanged.RemoveListener(ENG_METHOD(this, ParloChatsPage::OnParloContentChanged));
        UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>().RemoveListener(
            ENG_METHOD(this, ParloChatsPage::PlacedTop1));
    }
    listening = false;
    if (scrolling) scrolling->kill();
    scrolling = nullptr;
}

void ParloChatsPage::RenderTab(int index, UIBase* item) {
    auto* tab = dynamic_cast<ParloContactItem*>(item);
    if (!tab || !data || index < 0 || static_cast<size_t>(index) >= data->contacts.size()) return;
    tab->Bind(eng::rt::Args{parlo_views::Box(data->contacts[static_cast<size_t>(index)])});
}

// Hands both flags to the page and then clears isSending, so it applies to one page bind alone.
// The index goes into the store so that the next OnBind reopens the same conversation.
void ParloChatsPage::OnPageChanged(int index, UIBase* page) {
    auto* content = dynamic_cast<ParloContentPage*>(page);
    if (!data) return;
    if (content && index >= 0 && static_cast<size_t>(index) < data->contacts.size())
        content->Bind(eng::rt::Args{parlo_views::Box(data->contacts[static_cast<size_t>(index)]),
                                    eng::rt::Any(isUpdateOption), eng::rt::Any(isSending)});
    isSending = false;
    data->onPage = index;
}

void ParloChatsPage::OnBind() {
    if (!wrapper || !data) return;
    // Merging the same list again adds no copies, because a message already held is refreshed. The
    // tab count follows the merge, as a new conversation needs its tab before one is selected.
    if (isOpen && contents)
        for (const auto& content : *contents) UpdateContentData(content);
    SetTabCount();
    SelectTab(data->onPage);
}

void ParloChatsPage::UpdateContentData(const ParloContentData& content) {
    if (auto module = parlo_views::Module(); module && data) data->UpdateContentData(content, *module);
}

void ParloChatsPage::SetTabCount() {
    if (UITabs* tabs = wrapper ? wrapper->contacts.get() : nullptr)
        tabs->set_Count(data ? static_cast<int>(data->contacts.size()) : 0);
}

void ParloChatsPage::SelectTab(int index) {
    if (UITabs* tabs = wrapper ? wrapper->contacts.get() : nullptr) tabs->TogglePage(index);
}

// A first message moves its conversation to the top while the open one stays open; a later message
// goes through DelayUpdateContents, which opens the top tab.
void ParloChatsPage::OnParloContentChanged(const ParloContentData& content, bool isFirst) {
    auto module = parlo_views::Module();
    auto event = module ? module->FindParloEvent(content.id) : nullptr;
    if (!event || !data) return;
    data->UpdateContentData(content, *module);
    // Hidden (the window or this tab): the store holds it for the next bind.
    if (!gameObject || !gameObject->active_in_hierarchy()) return;
    if (isFirst) {
        // Set before PlacedTop, which withdraws it unless the open conversation is the one that
        // got the message.
        isSending = true;
        PlacedTop(event->character);
        SetTabCount();
        SelectTab(data->onPage);
    } else {
        StartCoroutine(DelayUpdateContents(content));
    }
}

// The content is taken by value because the routine can outlive the handler's reference while it
// waits. isSending is set after the wait, since a page change in the meantime would clear it.
eng::Routine ParloChatsPage::DelayUpdateContents(ParloContentData content) {
    if (content.active) co_await eng::wait_seconds(kActiveDelay);
    isSending = true;
    SetTabCount();
    PlacedTop();
}

// Moves the conversation to the front and adjusts onPage so that the same one stays open. From A,
// B, C with A open, moving C gives C, A, B and onPage 1. Moving the open one gives 0. With C open,
// moving B gives B, A, C and onPage stays 2. isSending survives only when the moved conversation
// is the open one.
void ParloChatsPage::PlacedTop(const std::string& id) {
    if (!data) return;
    auto& list = data->contacts;
    auto it = std::find_if(list.begin(), list.end(), [&id](const auto& c) { return c && c->id == id; });
    if (it == list.end()) return;
    const int i = static_cast<int>(it - list.begin());
    auto conversation = *it;
    list.erase(it);
    list.insert(list.begin(), conversation);
    int& onPage = data->onPage;
    if (onPage < i) {
        ++onPage;
        isSending = false;
    } else if (onPage == i) {
        onPage = 0;
    } else {
        isSending = false;
    }
}

// Opens the top tab and scrolls the tabs back to y 0, killing a running scroll first so that two
// tweens do not pull at one transform. isUpdateOption returns to true after the selection, which
// ends the exception PlacedTop1 makes.
void ParloChatsPage::PlacedTop() {
    SelectTab(0);
    if (UITabs* tabs = wrapper ? wrapper->contacts.get() : nullptr; tabs && tabs->transform) {
        if (scrolling) scrolling->kill();
        scrolling = eng::tween::move_local_y(*tabs->transform, 0, kScrollTopSeconds);
    }
    isUpdateOption = true;
}

// Brings the answered conversation to the front. onPage is not shifted here, because PlacedTop
// selects tab 0 and OnPageChanged stores the index. isUpdateOption goes false before that call, so
// that it is in force for this selection.
void ParloChatsPage::PlacedTop1(const std::string&, const std::string& conversationId, int) {
    if (!data) return;
    auto& list = data->contacts;
    auto it = std::find_if(list.begin(), list.end(), [&conversationId](const auto& c) { return c && c->id == conversationId; });
    if (it == list.end()) return;
    isUpdateOption = false;
    auto conversation = *it;
    list.erase(it);
    list.insert(list.begin(), conversation);
    SetTabCount();
    PlacedTop();
}

// ---------------------------------------------------------------- friend list entry

void ParloFriendItem::RegisterMembers(eng::rt::ClassBuilder<ParloFriendItem>&) {
    UIParamAttribute::Mark(0, &ParloFriendItem::data, "data");
}

void ParloFriendItem::OnCreate() {
    UIButton::OnCreate();
    if (gameObject) wrapper = UIWrapper::UIWrapper_ParloFriendItem::BindValue(*gameObject);
}

// Null data stands for the new-friends entry. The info is cleared with it, so an item that showed
// a friend before keeps nothing of that friend.
void ParloFriendItem::OnBind() {
    if (!wrapper) return;
    ParloPageShow(wrapper->head, data != nullptr);
    ParloPageShow(wrapper->GO_apply, data == nullptr);
    if (!data) {
        info = nullptr;
        ParloPageLabel(wrapper->name, HotBehaviour::LANG(465));
        return;
    }
    auto module = parlo_views::Module();
    info = module ? module->FindParloCharacter(data->character) : nullptr;
    ParloPageLabel(wrapper->name, info ? info->name : std::string());
    parlo_views::BindHead(wrapper->head, info ? info->icon : std::string());
}

// ---------------------------------------------------------------- application card

void ParloApplyItem::RegisterMembers(eng::rt::ClassBuilder<ParloApplyItem>&) {
    UIParamAttribute::Mark(0, &ParloApplyItem::id, "id");
    UIParamAttribute::Mark(1, &ParloApplyItem::added, "added");
    UIParamAttribute::Mark(2, &ParloApplyItem::callBackVoid, "callBackVoid");
}

void ParloApplyItem::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_ParloApplyItem::BindValue(*gameObject);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    if (auto agree = wrapper->agreeBtn.lock(); agree && !IsNone(agree))
        agree->onClick().add_listener([weak] {
            if (auto self = ParloPageSelf<ParloApplyItem>(weak)) self->OnClickAgree();
        });
}

void ParloApplyItem::OnDispose() { StopAgree(); }

// Cancels the leaving animation at whichever stage it is and allows a new agreement. Dispose and
// rebind both need it, as neither the tween nor the routine may go on working on a card that is
// gone or shows another application.
void ParloApplyItem::StopAgree() {
    if (sliding) sliding->kill();
    sliding = nullptr;
    if (shrinking.valid()) StopCoroutine(shrinking);
    shrinking = {};
    agreeing = false;
}

void ParloApplyItem::OnBind() {
    // A card reused while it was leaving shows afresh.
    StopAgree();
    if (!wrapper || !gameObject) return;
    // Undoes what leaving did to the card: its children were hidden, and its height, reset at the
    // end of this method, was shrunk.
    ParloPageShowChildren(gameObject.get(), true);
    auto module = parlo_views::Module();
    auto info = module ? module->FindParloCharacter(id) : nullptr;
    parlo_views::BindHead(wrapper->head, info ? info->icon : std::string());
    ParloPageLabel(wrapper->name, info ? info->name : std::string());
    ParloPageLabel(wrapper->brief, info ? info->add_message : std::string());
    ParloPageShow(wrapper->agreeBtn, !added);
    ParloPageShow(wrapper->flag, added);
    if (auto bg = wrapper->bg2.lock(); bg && !IsNone(bg)) {
        // One handler, however often the card is bound.
        bg->onClick().remove_all_listeners();
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        bg->onClick().add_listener([weak] {
            if (auto self = ParloPageSelf<ParloApplyItem>(weak); self && self->callBackVoid) self->callBackVoid();
        });
    }
    if (eng::LayoutRect* r = rectTransform()) {
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, kWidth);
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, kHeight);
    }
}

// Starts the chain: the card slides, its children are hidden, DoAni closes the gap, and DoRequest
// asks the server last. `agreeing` blocks a second click meanwhile, and the background loses its
// handler so that a tap on the moving card does not open the profile.
void ParloApplyItem::OnClickAgree() {
    // One agreement per card.
    if (added || agreeing || !wrapper || !transform) return;
    agreeing = true;
    if (auto bg = wrapper->bg2.lock(); bg && !IsNone(bg)) bg->onClick().remove_all_listeners();
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    sliding = eng::tween::move_local_x(*transform, kSlideX, kSlideSeconds);
    sliding->on_complete([weak] {
        auto self = ParloPageSelf<ParloApplyItem>(weak);
        if (!self) return;
        self->sliding = nullptr;
        ParloPageShowChildren(self->gameObject.get(), false);
        self->shrinking = self->StartCoroutine(self->DoAni());
    });
}

// Takes kShrinkStep off the height each frame until it is below zero, and rebuilds the parent's
// layout each time so that the other cards close up. If the height were 100 and the step 30, it
// would go 70, 40, 10, -20 and stop after four frames. The rect is fetched anew on each pass
// because the card may be gone after a wait.
eng::Routine ParloApplyItem::DoAni() {
    eng::LayoutRect* own = rectTransform();
    if (!own) co_return;
    const eng::Vec2 size = own->size_delta();
    eng::Ref<eng::ContentSizeFitter> fitter;
    if (eng::Transform* parent = transform->parent())
        if (auto* f = parent->owner().get<eng::ContentSizeFitter>()) fitter = eng::Ref<eng::ContentSizeFitter>(*f);
    while (rectTransform() && rectTransform()->rect().height >= 0) {
        eng::LayoutRect* r = rectTransform();
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, r->rect().height - kShrinkStep);
        if (eng::ContentSizeFitter* f = fitter.get()) f->set_layout();
        if (eng::Transform* parent = transform->parent())
            if (eng::LayoutRect* parentRect = eng::LayoutRect::of(parent->owner())) eng::LayoutGroup::force_rebuild(*parentRect);
        co_await eng::next_frame();
    }
    // Cleared before the request, so a StopAgree set off by it does not try to stop the routine
    // that is still running.
    shrinking = {};
    agreeing = false;
    DoRequest(size);
}

void ParloApplyItem::DoRequest(eng::Vec2 size) {
    // Puts back the size from before the shrink, as the grid may use the card again.
    if (eng::LayoutRect* r = rectTransform()) r->set_size_delta(size);
    if (auto module = parlo_views::Module()) module->Request_AgreeParloFriendApply(id);
}

// ---------------------------------------------------------------- contacts tab

void ParloContactsPage::RegisterMembers(eng::rt::ClassBuilder<ParloContactsPage>&) {
    UIParamAttribute::Mark(0, &ParloContactsPage::applies, "applies");
    UIParamAttribute::Mark(1, &ParloContactsPage::contacts, "contacts");
}

void ParloContactsPage::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_ParloContactsPage::BindValue(*gameObject);
    if (auto module = parlo_views::Module()) {
        module->onParloContactChanged.AddListener(ENG_METHOD(this, ParloContactsPage::OnParloContactChanged));
        listening = true;
    }
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    if (auto close = wrapper->closeBtn.lock(); close && !IsNone(close))
        close->onClick().add_listener([weak] {
            auto self = ParloPageSelf<ParloContactsPage>(weak);
            if (!self || !self->wrapper) return;
            // ShowPage reads the grid's selection, so row 0 must be selected before it is called.
            if (UIGrid* friends = self->wrapper->contacts.get()) friends->SetSelectedIndex(0);
            self->ShowPage(std::nullopt);
        });
    if (UIGrid* friends = wrapper->contacts.get()) {
        friends->itemRenderer.AddListener(ENG_METHOD(this, ParloContactsPage::RenderFriend));
        friends->onClick.AddListener(ENG_METHOD(this, ParloContactsPage::OnFriendClick));
    }
    if (UIGrid* cards = wrapper->applies.get()) cards->itemRenderer.AddListener(ENG_METHOD(this, ParloContactsPage::RenderApply));
}

void ParloContactsPage::OnDispose() {
    if (listening)
        if (auto module = parlo_views::Module())
            module->onParloContactChanged.RemoveListener(ENG_METHOD(this, ParloContactsPage::OnParloContactChanged));
    listening = false;
}

// Row 0 is the new-friends entry and row n shows contact n - 1. The contact is copied, so the item
// does not depend on the vector, whose elements move when a contact is inserted at the front.
void ParloContactsPage::RenderFriend(int index, UIBase* item) {
    auto* entry = dynamic_cast<ParloFriendItem*>(item);
    if (!entry || !contacts) return;
    if (index >= 1 && static_cast<size_t>(index - 1) < contacts->size())
        entry->Bind(eng::rt::Args{parlo_views::Box(std::make_shared<ParloContactData>((*contacts)[static_cast<size_t>(index - 1)]))});
    else
        // The new-friends entry, even on an item that showed a friend before.
        entry->Bind(eng::rt::Args{eng::rt::Any()});
}

void ParloContactsPage::RenderApply(int index, UIBase* item) {
    auto* card = dynamic_cast<ParloApplyItem*>(item);
    if (!card || index < 0 || static_cast<size_t>(index) >= records.size()) return;
    const std::string id = records[static_cast<size_t>(index)];
    // `records` holds friends as well as open applications, so each card has to find out which of
    // the two it shows.
    const bool added = contacts && std::any_of(contacts->begin(), contacts->end(),
                                               [&id](const ParloContactData& c) { return c.character == id; });
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    card->Bind(eng::rt::Args{eng::rt::Any(id), eng::rt::Any(added), BoxAction([weak, id] {
                                 if (auto self = ParloPageSelf<ParloContactsPage>(weak)) self->ShowPage(id);
                             })});
}

// ShowPage takes the row from the grid, so the grid's selection must already be the clicked one.
void ParloContactsPage::OnFriendClick(int, UIBase*) { ShowPage(std::nullopt); }

int ParloContactsPage::Selected() const {
    UIGrid* friends = wrapper ? wrapper->contacts.get() : nullptr;
    return friends ? friends->selectedIndex() : -1;
}

// Builds `records`, the cards behind the new-friends entry: open applications first, then the
// contacts. With applies X and contacts A, B the cards are X, A, B, and the friend list has three
// rows, one of them the new-friends entry. Empty lists stand in for null ones so that the counts
// work.
void ParloContactsPage::OnBind() {
    if (!applies) applies = std::make_shared<ParloApplyList>();
    if (!contacts) contacts = std::make_shared<ParloContactList>();
    records.assign(applies->begin(), applies->end());
    for (const auto& c : *contacts) records.push_back(c.character);
    UIGrid* friends = wrapper ? wrapper->contacts.get() : nullptr;
    if (!friends) return;
    friends->set_Count(static_cast<int>(contacts->size()) + 1);
    friends->SetSelectedIndex(0);
    ShowPage(std::nullopt);
}

// With a character given, shows that profile with a close button, as reached from a card. Without
// one the selected row decides: 0 shows the cards, a higher row that friend's profile, and -1,
// which Selected gives without a grid, hides both.
void ParloContactsPage::ShowPage(const std::optional<std::string>& character) {
    if (!wrapper) return;
    auto placeName = [this](eng::Vec3 at) {
        if (auto name = wrapper->name.lock(); name && !IsNone(name) && name->transform) name->transform->set_local_position(at);
    };
    if (character) {
        ParloPageShow(wrapper->GO_apply, false);
        ParloPageShow(wrapper->closeBtn, true);
        placeName(kNameFromCard);
        ParloPageShow(wrapper->GO_details, true);
        ShowProfile(*character);
        return;
    }
    const int selected = Selected();
    ParloPageShow(wrapper->GO_apply, selected == 0);
    ParloPageShow(wrapper->closeBtn, false);
    placeName(kNameFromList);
    ParloPageShow(wrapper->GO_details, selected > 0);
    if (selected == 0) {
        if (UIGrid* cards = wrapper->applies.get()) cards->set_Count(static_cast<int>(records.size()));
        return;
    }
    if (selected >= 1 && contacts && static_cast<size_t>(selected - 1) < contacts->size())
        ShowProfile((*contacts)[static_cast<size_t>(selected - 1)].character);
}

// Expects a wrapper, which ShowPage has checked. An unknown character blanks the texts, so nothing
// of the previous profile remains.
void ParloContactsPage::ShowProfile(const std::string& character) {
    auto module = parlo_views::Module();
    auto info = module ? module->FindParloCharacter(character) : nullptr;
    parlo_views::BindHead(wrapper->head, info ? info->icon : std::string());
    ParloPageLabel(wrapper->brief, info ? info->signature : std::string());
    ParloPageLabel(wrapper->hobby, info ? info->hobby : std::string());
    ParloPageLabel(wrapper->dynasty, info ? info->dynasty : std::string());
    ParloPageLabel(wrapper->name, info ? info->name : std::string());
}

// Turns an application into a friend. From applies X, Y, contacts A and records X, Y, A, the
// contact X gives contacts X, A, applies Y and records Y, A, X. A contact already held ends the
// method, so a repeated event adds no second row.
void ParloContactsPage::OnParloContactChanged(const ParloContactData& contact) {
    if (!contacts || !applies) return;
    for (const auto& c : *contacts)
        if (c.character == contact.character) return;
    // The front of the list is row 1 of the grid. The contact must be in place before Insert(1)
    // below, since RenderFriend reads contact 0 for that row.
    contacts->insert(contacts->begin(), contact);
    if (auto it = std::find(applies->begin(), applies->end(), contact.character); it != applies->end()) applies->erase(it);
    if (auto it = std::find(records.begin(), records.end(), contact.character); it != records.end()) records.erase(it);
    records.push_back(contact.character);
    ShowPage(std::nullopt);
    // Bound at least once: the new-friends entry is there.
    if (UIGrid* friends = wrapper ? wrapper->contacts.get() : nullptr; friends && friends->Count() >= 1) friends->Insert(1);
}
