/*
 * Turns rows of the scheme table into CorpSchemeData records and shows them in three places: a
 * panel for choosing a scheme, a read-only row of icons, and a description popup. OfPawn feeds
 * both the panel and the row. In the panel, a clicked item reports its scheme number, the panel
 * moves the mark and refreshes the details, and only confirming writes to the deck and the server.
 * In the row, a click opens or refills the shared popup, which is tracked through one static slot.
 */
#include "cards/collection/CorpScheme.h"

#include <algorithm>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardPawnModel.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

// ---------------------------------------------------------------- records

namespace {

// Gives no record when the row has no id or the id is not a 32-bit integer; the latter is also
// logged. Other missing columns become empty strings, so a record can lack a name, description or
// icon path.
std::optional<CorpSchemeData> SchemeOfRow(const ZRSqliteRow& row) {
    const std::string* id = row.Find("id");
    if (!id) return std::nullopt;
    CorpSchemeData data;
    try {
        data.scheme = eng::cs::parse_int32(*id);
    } catch (const std::exception& e) {
        eng::log::error("scheme row " + *id + ": " + e.what());
        return std::nullopt;
    }
    auto cell = [&row](const char* column) {
        const std::string* v = row.Find(column);
        return v ? *v : std::string();
    };
    data.name = cell("name");
    data.desc = cell("desc");
    data.imgPath = cell("icon_path");
    return data;
}

// A query that throws is logged and becomes a null table, so callers must test the result before
// looping over it.
ZRSqliteTable SchemeRows() {
    try {
        return ZRSqlite::inst().CacheQuery(CorpSchemeData::kTable);
    } catch (const std::exception& e) {
        eng::log::error(std::string("scheme rows: ") + e.what());
        return nullptr;
    }
}

// An unset reference is skipped, which lets callers fill their widgets without testing each one.
void SetSchemeText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

void LoadSchemeIcon(const eng::Ref<eng::Image>& image, const std::string& sprite) {
    if (image) ZRResourcesHelper::LoadSpriteToImage(image.get(), CorpSchemeData::kAtlas, sprite);
}

}  // namespace

// The loop runs over the table rather than the pawn's list, so list order and repeats have no
// effect: "3,1,3" against rows 1, 2, 3 gives 1 then 3. Ids are compared as text, so a piece " 3"
// does not match a row "3". A matching row that cannot be parsed is left out.
std::vector<CorpSchemeData> CorpSchemeData::OfPawn(const CardPawnModel* pawn) {
    std::vector<CorpSchemeData> out;
    if (!pawn) return out;
    const std::vector<std::string> ids = HotHelper::Split(pawn->available_scheme_id, ',');
    const ZRSqliteTable rows = SchemeRows();
    if (!rows) return out;
    for (const auto& row : *rows) {
        const std::string* id = row ? row->Find("id") : nullptr;
        if (!id || std::find(ids.begin(), ids.end(), *id) == ids.end()) continue;
        if (auto data = SchemeOfRow(*row)) out.push_back(std::move(*data));
    }
    return out;
}

// The number is turned into text and compared with the id cell, so 7 finds "7" but not "07". The
// first match decides, even when that row then fails to parse.
std::optional<CorpSchemeData> CorpSchemeData::Find(int scheme) {
    const ZRSqliteTable rows = SchemeRows();
    if (!rows) return std::nullopt;
    const std::string id = std::to_string(scheme);
    for (const auto& row : *rows)
        if (const std::string* cell = row ? row->Find("id") : nullptr; cell && *cell == id) return SchemeOfRow(*row);
    return std::nullopt;
}

// A result of 0 can mean no deck, no entry for the card, or a stored 0; callers cannot tell these
// apart.
int CorpSchemeData::InDeck(const CardGroupModel* group, const std::string& pcid) {
    if (!group) return 0;
    const int* scheme = group->DicAIScheme.Find(pcid);
    return scheme ? *scheme : 0;
}

// ---------------------------------------------------------------- item

void CorpSchemeItem::RegisterMembers(eng::rt::ClassBuilder<CorpSchemeItem>& c) {
    // The registered names are separate strings, so renaming a C++ member does not change the name
    // it is registered under.
    c.method("OnClickSelect", &CorpSchemeItem::OnClickSelect);
    c.field("imgScheme", &CorpSchemeItem::imgScheme);
    c.field("txtName", &CorpSchemeItem::txtName);
    c.field("selectGO", &CorpSchemeItem::selectGO);
}

std::shared_ptr<CorpSchemeItem> CorpSchemeItem::Create(eng::Transform* parent, const CorpSchemeData& data,
                                                       Callback cb) {
    auto item = LogicUtils::AddHotChild<CorpSchemeItem>(parent, kPath);
    if (item) item->Init(data, std::move(cb));
    return item;
}

void CorpSchemeItem::Init(const CorpSchemeData& data, Callback cb) {
    Data = data;
    _callback = std::move(cb);
    SetSchemeText(txtName, Data.name);
    LoadSchemeIcon(imgScheme, Data.imgPath);
}

void CorpSchemeItem::SetSelected(bool active) {
    if (selectGO) selectGO->set_active(active);
}

// Only reports the number; the mark changes when the owner of the callback calls SetSelected.
void CorpSchemeItem::OnClickSelect() {
    if (_callback) _callback(Data.scheme);
}

// ---------------------------------------------------------------- panel

void CorpSchemeSelectPanel::RegisterMembers(eng::rt::ClassBuilder<CorpSchemeSelectPanel>& c) {
    c.method("OnClickConfirm", &CorpSchemeSelectPanel::OnClickConfirm);
    c.method("OnClickClose", &CorpSchemeSelectPanel::OnClickClose);
    c.field("BlurMask", &CorpSchemeSelectPanel::BlurMask);
    c.field("ItemParent", &CorpSchemeSelectPanel::ItemParent);
    c.field("txtTitle", &CorpSchemeSelectPanel::txtTitle);
    c.field("txtSchemeName", &CorpSchemeSelectPanel::txtSchemeName);
    c.field("txtSchemeDesc", &CorpSchemeSelectPanel::txtSchemeDesc);
    c.field("imgScheme", &CorpSchemeSelectPanel::imgScheme);
}

std::shared_ptr<CorpSchemeSelectPanel> CorpSchemeSelectPanel::Create(std::shared_ptr<CardHeroModel> hero,
                                                                     std::shared_ptr<CardGroupModel> group,
                                                                     std::function<void()> closeCB) {
    auto panel = LogicUtils::AddHotChild<CorpSchemeSelectPanel>(UIRootCtrl::DefaultPanel(), kPath);
    if (panel) panel->Init(std::move(hero), std::move(group), std::move(closeCB));
    return panel;
}

// Items are built before the current scheme is read, because both the marking loop and RefreshDesc
// look it up in _dicItem. A missing hero gives no pawn and therefore an empty list.
void CorpSchemeSelectPanel::Init(std::shared_ptr<CardHeroModel> hero, std::shared_ptr<CardGroupModel> group,
                                 std::function<void()> closeCB) {
    _hero = std::move(hero);
    _group = std::move(group);
    _cbVoid = std::move(closeCB);
    _dicItem.clear();
    const CardPawnModel* pawn = _hero ? _hero->cardPawn.get() : nullptr;
    // The title is hero name, pawn name and a localized text joined by dashes. A missing name
    // leaves its part empty but the dashes stay.
    SetSchemeText(txtTitle, (_hero ? _hero->name() : std::string()) + kDash + (pawn ? pawn->pawn_name : std::string()) +
                                kDash + LANG(kTitleText));
    // The panel owns its items and each item owns its callback, so capturing a shared pointer here
    // would form a cycle and keep them all alive. IsNone covers a panel that is still referenced
    // but whose engine object is gone.
    std::weak_ptr<CorpSchemeSelectPanel> weak = std::static_pointer_cast<CorpSchemeSelectPanel>(shared_from_this());
    for (const CorpSchemeData& data : CorpSchemeData::OfPawn(pawn)) {
        auto item = CorpSchemeItem::Create(ItemParent ? &ItemParent->transform() : nullptr, data, [weak](int id) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickItemCB(id);
        });
        if (item) _dicItem[data.scheme] = item;
    }
    // A card without an entry yields 0, so an item is marked at the start only if scheme 0 is
    // among those offered.
    _curScheme = CorpSchemeData::InDeck(_group.get(), _hero ? _hero->pcid : std::string());
    for (auto& [id, item] : _dicItem) item->SetSelected(id == _curScheme);
    RefreshDesc();
    if (gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), BlurMask.get());
}

// Reads the details from the item's own copy of the record, so changing the choice needs no new
// table lookup.
void CorpSchemeSelectPanel::RefreshDesc() {
    const auto it = _dicItem.find(_curScheme);
    if (it == _dicItem.end()) {
        // A scheme the pawn does not offer: nothing marked, no details.
        eng::log::warning("scheme " + std::to_string(_curScheme) + " is not offered to this card");
        SetSchemeText(txtSchemeName, "");
        SetSchemeText(txtSchemeDesc, "");
        return;
    }
    const CorpSchemeData& data = it->second->Data;
    LoadSchemeIcon(imgScheme, data.imgPath);
    SetSchemeText(txtSchemeName, data.name);
    SetSchemeText(txtSchemeDesc, data.desc);
}

// The index is a scheme number, not a position in the list. Clearing all marks first leaves at
// most one item selected. The deck stays untouched until OnClickConfirm.
void CorpSchemeSelectPanel::OnClickItemCB(int index) {
    _curScheme = index;
    for (auto& [id, item] : _dicItem) item->SetSelected(false);
    if (auto it = _dicItem.find(index); it != _dicItem.end()) it->second->SetSelected(true);
    RefreshDesc();
}

// The deck is updated before the request is sent, and keeps the new scheme even when there is no
// RPC client. Without a deck or hero nothing is saved, but the callback and the closing still
// happen.
void CorpSchemeSelectPanel::OnClickConfirm() {
    if (_group && _hero) {
        _group->SetAIScheme(_hero->pcid, _curScheme);
        if (RpcClient* rpc = RpcClient::inst())
            rpc->RpcWithoutBack(kSaveCmd, eng::Json{{"player_id", Player::LocalPlayer().PlayerID()},
                                                    {"group_num", _group->Num},
                                                    {"pcid", _hero->pcid},
                                                    {"scheme", _curScheme}});
    }
    if (_cbVoid) {
        // Calling a copy keeps the function object alive if the callback replaces or clears
        // _cbVoid. It runs before HideDialog, so it already sees the updated deck while the panel
        // has not yet been told to hide.
        const auto callback = _cbVoid;
        callback();
    }
    HideDialog();
}

// Leaves without saving or calling back, so the marked choice is dropped.
void CorpSchemeSelectPanel::OnClickClose() { HideDialog(); }

// Releases the models and items before the base class does its own teardown.
void CorpSchemeSelectPanel::OnDestroy() {
    _hero.reset();
    _group.reset();
    _dicItem.clear();
    HotBaseDialog::OnDestroy();
}

// ---------------------------------------------------------------- pawn row

void PawnSchemeItem::RegisterMembers(eng::rt::ClassBuilder<PawnSchemeItem>& c) {
    c.field("imgScheme", &PawnSchemeItem::imgScheme);
}

std::shared_ptr<PawnSchemeItem> PawnSchemeItem::Create(eng::Transform* parent, const CorpSchemeData& data) {
    auto item = LogicUtils::AddHotChild<PawnSchemeItem>(parent, kPath);
    if (item) item->Init(data);
    return item;
}

// May be called again to show another scheme: the icon is reloaded and the click handler reads
// _data at click time, so it follows the new record.
void PawnSchemeItem::Init(const CorpSchemeData& data) {
    _data = data;
    LoadSchemeIcon(imgScheme, _data.imgPath);
    auto* button = gameObject ? gameObject->get<eng::Button>() : nullptr;
    // The flag keeps repeated calls from adding a second listener, which would handle one click
    // twice. It is set only once a button was found, so a later call can still attach.
    if (_listening || !button) return;
    _listening = true;
    // The listener sits on the item's own button, so it holds a weak pointer and does not keep the
    // item alive.
    std::weak_ptr<PawnSchemeItem> weak = std::static_pointer_cast<PawnSchemeItem>(shared_from_this());
    button->on_click.add_listener([weak] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        SchemeItemDesc::Create(self->gameObject->name(), self->gameObject.get(), self->_data);
    });
}

void PawnSchemeGroup::RegisterMembers(eng::rt::ClassBuilder<PawnSchemeGroup>& c) {
    c.field("itemParent", &PawnSchemeGroup::itemParent);
}

std::shared_ptr<PawnSchemeGroup> PawnSchemeGroup::Create(eng::Transform* parent, std::shared_ptr<CardPawnModel> pawn) {
    auto group = LogicUtils::AddHotChild<PawnSchemeGroup>(parent, kPath, false);
    if (group) group->Init(std::move(pawn));
    return group;
}

// Adds one icon per offered scheme and removes none, so a second call would append another set
// below the same parent.
void PawnSchemeGroup::Init(std::shared_ptr<CardPawnModel> pawn) {
    _pawn = std::move(pawn);
    for (const CorpSchemeData& data : CorpSchemeData::OfPawn(_pawn.get()))
        PawnSchemeItem::Create(itemParent ? &itemParent->transform() : nullptr, data);
}

// ---------------------------------------------------------------- description

namespace {
// A weak pointer, so the slot lets the popup be destroyed and merely stops finding it afterwards.
struct SchemeDescSlot {
    std::weak_ptr<SchemeItemDesc> popup;
};
}  // namespace

void SchemeItemDesc::RegisterMembers(eng::rt::ClassBuilder<SchemeItemDesc>& c) {
    c.field("canvasGroup", &SchemeItemDesc::canvasGroup);
    c.field("imgScheme", &SchemeItemDesc::imgScheme);
    c.field("txtName", &SchemeItemDesc::txtName);
    c.field("txtDesc", &SchemeItemDesc::txtDesc);
}

// A popup that is still referenced but whose engine object is gone counts as none, which makes
// Create build a new one.
std::shared_ptr<SchemeItemDesc> SchemeItemDesc::instance() {
    auto popup = eng::reset_static<SchemeDescSlot>().popup.lock();
    return popup && !IsNone(popup) ? popup : nullptr;
}

std::shared_ptr<SchemeItemDesc> SchemeItemDesc::Create(const std::string& trigger, eng::SceneObject* parent,
                                                       const CorpSchemeData& data) {
    auto popup = instance();
    if (!popup) {
        popup = LogicUtils::AddHotChild<SchemeItemDesc>(UIRootCtrl::DefaultPanel(), kPath);
        if (!popup) return nullptr;
        eng::reset_static<SchemeDescSlot>().popup = popup;
        popup->TriggerName = trigger;
        // Measured before Init replaces the template's text, and only on creation. Measured on a
        // refill, it would take the previous description as the baseline and skew the popup's
        // height.
        popup->_orignalHeight = popup->txtDesc ? popup->txtDesc->preferred_height() : 0;
    }
    popup->Init(parent, data);
    return popup;
}

// The description must be set before its preferred height is read, since the popup's size follows
// from it. Without a layout rectangle the contents are still filled, but sizing and placement are
// skipped.
void SchemeItemDesc::Init(eng::SceneObject* parent, const CorpSchemeData& data) {
    _data = data;
    LoadSchemeIcon(imgScheme, _data.imgPath);
    SetSchemeText(txtName, _data.name);
    SetSchemeText(txtDesc, _data.desc);
    auto* rect = gameObject ? gameObject->get<eng::LayoutRect>() : nullptr;
    if (!rect) return;
    const float preferred = txtDesc ? txtDesc->preferred_height() : 0;
    // The height grows or shrinks by the difference from the template's text. With a baseline of
    // 30, a description of 90 gives 270 + 60 = 330, and one of 20 gives 260. The width stays
    // fixed.
    rect->set_size_delta({kWidth, kBaseHeight + (preferred - _orignalHeight)});
    // Anchoring comes after resizing, so the rectangle handed over already has its final size.
    AutoAnchor::SetAutoAnchor(parent ? parent->get<eng::LayoutRect>() : nullptr, rect, UGUISide::Top);
}
