/*
 * Fills a deck row and turns a press of its button into a call with the deck's number. Create adds
 * the template under a parent and hands everything to Init, which can run again on the same item.
 * The click handler reads the deck and the callback from the members at press time, so a refill
 * redirects later clicks without rewiring the button.
 */
#include "cards/widgets/CardGroupItemWideCtrl.h"

#include <utility>

#include "cards/CardGroupModel.h"
#include "framework/LogicUtils.h"

void CardGroupItemWideCtrl::RegisterMembers(eng::rt::ClassBuilder<CardGroupItemWideCtrl>& c) {
    c.method("OnClickGroupItem", &CardGroupItemWideCtrl::OnClickGroupItem);
    c.field("CardgroupNameText", &CardGroupItemWideCtrl::CardgroupNameText);
    c.field("SelectedFlagImg", &CardGroupItemWideCtrl::SelectedFlagImg);
    c.field("btnGroupItem", &CardGroupItemWideCtrl::btnGroupItem);
}

std::shared_ptr<CardGroupItemWideCtrl> CardGroupItemWideCtrl::Create(eng::Transform* ts,
                                                                     std::shared_ptr<CardGroupModel> cardGroup,
                                                                     bool select,
                                                                     std::function<void(int)> clickCardGroupItem) {
    auto item = LogicUtils::AddHotChild<CardGroupItemWideCtrl>(ts, kPath);
    if (item) item->Init(std::move(cardGroup), select, std::move(clickCardGroupItem));
    return item;
}

void CardGroupItemWideCtrl::Init(std::shared_ptr<CardGroupModel> cardGroup, bool select,
                                 std::function<void(int)> clickCardGroupItem) {
    // One listener however often the item is filled.
    if (btnGroupItem && !_listening) {
        _listening = true;
        // A weak reference keeps the button's listener from holding its own item alive; once the
        // item is gone, a press does nothing. shared_from_this needs the item to be owned by a
        // shared_ptr already.
        std::weak_ptr<CardGroupItemWideCtrl> weak = std::static_pointer_cast<CardGroupItemWideCtrl>(shared_from_this());
        btnGroupItem->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickGroupItem();
        });
    }
    // The parameter is empty after this move, so the name below is read through the member.
    curCardGroup = std::move(cardGroup);
    if (CardgroupNameText) CardgroupNameText->set_text(curCardGroup ? curCardGroup->Name : std::string());
    SetSelectFlag(select);
    onClickCardGroupItem = std::move(clickCardGroupItem);
}

void CardGroupItemWideCtrl::SetSelectFlag(bool b) {
    if (SelectedFlagImg) SelectedFlagImg->owner().set_active(b);
}

void CardGroupItemWideCtrl::OnClickGroupItem() {
    if (!onClickCardGroupItem) return;
    // Marked before the callback runs, so any change the callback makes to the marks has the last
    // word.
    SetSelectFlag(true);
    if (curCardGroup) onClickCardGroupItem(curCardGroup->Num);
}
