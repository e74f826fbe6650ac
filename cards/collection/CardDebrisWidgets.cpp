/*
 * Shows card debris and lets the player use it in two ways. To fill a cost slot, CardDebrisDialog
 * lists the matching debris, writes picks directly into the slot lists in costss, and has
 * CardDebrisButton::UpdateNum report whether the count is still short, which sets the confirm
 * button. To make a card, DebrisHeChengView creates a scene whose controller requests the list and
 * builds one DebrisHCItemCtrl per usable record; an item sends its own request and updates its
 * counts from the answer. Asynchronous callbacks hold weak pointers and test IsNone, because an
 * answer can arrive after the screen has closed.
 */
#include "cards/collection/CardDebrisWidgets.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <fmt/format.h>

#include "cards/CardHeroModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardInfo.h"
#include "cards/collection/DebrisHeChengScene.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "modes/collection/carddraw/DivinationAwardDisplayDialogCtrl.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/ResourceData.h"
#include "player/ResourceSystem.h"
#include "player/ResUtils.h"
#include "player/ResourceDetailInfo.h"
#include "player/ResourceInfo.h"
#include "player/ResourceItem.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

constexpr const char* kEffectFolder = "BuildOut/Art/EffectUI_q41/";
constexpr int kDebrisType = 6;
constexpr int kCardType = 1;

bool DebrisMatches(const ResourceModel& held, int rarity, int country) {
    return CardDebrisMatches(held.r_type, held.r_id, rarity, country);
}

// The player's matching debris as (type, id, count), the hero's own card
// less what the break takes of it.
std::vector<ResRecord> MatchingDebris(const CardHeroModel& hero, int rarity, int costOwn) {
    std::vector<ResRecord> out;
    auto resources = Modules::Get<ResourceModule>();
    if (!resources) return out;
    for (const auto& held : resources->models()) {
        if (!held || !DebrisMatches(*held, rarity, static_cast<int>(hero.country()))) continue;
        // Debris carries the id of its card, so an equal id marks the hero's own debris. With 5
        // held and costOwn 2, that entry comes out as 3. It can also reach zero or less, which is
        // why the dialog drops entries below 1.
        const int64_t n = held->r_num - (held->r_id == hero.card_id ? costOwn : 0);
        out.emplace_back(held->r_type, held->r_id, n);
    }
    return out;
}

// Splits "a/b" into its two numbers; none for another form.
std::optional<std::pair<int64_t, int64_t>> PickedOfNeeded(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    try {
        // "3/10" gives 3 and 10. std::stoll throws when a side does not start with a number or is
        // out of range, and both cases end as no result; characters after the digits are ignored.
        return std::pair{std::stoll(text.substr(0, slash)), std::stoll(text.substr(slash + 1))};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool CardDebrisMatches(int type, int id, int rarity, int country) {
    if (type != kDebrisType) return false;
    auto resources = Modules::Get<ResourceModule>();
    // The debris has no rarity or country of its own here: both come from the card with the same
    // id. A missing resource module or an unknown card therefore counts as no match.
    auto info = resources ? std::dynamic_pointer_cast<const CardInfo>(resources->Get(kCardType, id)) : nullptr;
    return info && info->rarity() == rarity && info->country() == country;
}

// ---------------------------------------------------------------- the face

const std::array<eng::Color, 5> CardDebrisUICtrl::debrisHeadBgColors{
    eng::Color{0.1411f, 0.2588f, 0.1607f, 1}, eng::Color{0.1411f, 0.2588f, 0.1607f, 1},
    eng::Color{0.1137f, 0.149f, 0.3372f, 1}, eng::Color{0.2431f, 0.1019f, 0.2941f, 1},
    eng::Color{0.447f, 0.2078f, 0.0509f, 1}};

void CardDebrisUICtrl::RegisterMembers(eng::rt::ClassBuilder<CardDebrisUICtrl>& c) {
    c.field("ContentGo", &CardDebrisUICtrl::ContentGo);
    c.field("debrisHeadImg", &CardDebrisUICtrl::debrisHeadImg);
    c.field("debrisHeadBgImg", &CardDebrisUICtrl::debrisHeadBgImg);
    c.field("debrisHeadBgColor", &CardDebrisUICtrl::debrisHeadBgColor);
    c.field("countText", &CardDebrisUICtrl::countText);
    c.field("canClick", &CardDebrisUICtrl::canClick);
    c.field("cardBg", &CardDebrisUICtrl::cardBg);
    c.field("txtName", &CardDebrisUICtrl::txtName);
    c.field("countTextBg", &CardDebrisUICtrl::countTextBg);
    c.method("OnClickThis", &CardDebrisUICtrl::OnClickThis);
}

std::shared_ptr<CardDebrisUICtrl> CardDebrisUICtrl::Show(eng::Transform* parent, const CardDebrisData& data,
                                                         bool needShowOwnCount, bool needShowCount,
                                                         bool isShowCountTextBg, bool showRaritEffect) {
    auto go = parent ? LogicUtils::CreatePrefab(*parent, kPath) : LogicUtils::CreatePrefab(kPath);
    if (!go) {
        eng::log::error(std::string("CardDebrisUICtrl: no template ") + kPath);
        return nullptr;
    }
    // Clears the offsets stored in the template, so the face takes its size and place from its
    // anchors within the parent.
    if (auto* r = eng::LayoutRect::of(*go)) {
        r->set_size_delta({0, 0});
        r->set_anchored_position({0, 0});
    }
    go->transform().set_local_position({});
    go->transform().set_local_scale(eng::Vec3::one());
    auto face = HotGameObjectExt::GetHotComponent<CardDebrisUICtrl>(*go);
    if (!face) {
        eng::log::error("CardDebrisUICtrl: the template has no face script");
        return nullptr;
    }
    face->Refresh(data, needShowOwnCount, needShowCount, isShowCountTextBg, showRaritEffect);
    return face;
}

CardDebrisUICtrl* CardDebrisUICtrl::Refresh(const CardDebrisData& data, bool needShowOwnCount, bool,
                                            bool isShowCountTextBg, bool showRaritEffect) {
    // Kept because OnClickThis needs the id later. The unnamed parameter, needShowCount in Show,
    // has no influence on what is drawn.
    _data = data;
    const int rarity = static_cast<int>(data.rarity);
    if (showRaritEffect && ContentGo) {
        if (rarity == 3) {
            LogicUtils::CreatePrefab(ContentGo->transform(), std::string(kEffectFolder) + "ef_ui_choukakapai_zi_qian.prefab");
        } else if (rarity == 4) {
            LogicUtils::CreatePrefab(ContentGo->transform(), std::string(kEffectFolder) + "ef_ui_choukakapai_cheng_qian.prefab");
            // Siblings are drawn in order, so moving this second effect to the front of the list
            // puts it behind the rest of the content, while the first effect stays on top.
            if (auto behind = LogicUtils::CreatePrefab(ContentGo->transform(),
                                                       std::string(kEffectFolder) + "ef_ui_choukakapai_cheng_hou.prefab"))
                behind->transform().set_as_first_sibling();
        }
    }
    // Three cases: without the count background the text is left as it is; with own counts it
    // reads "own/need", red while short and green otherwise; in the remaining case it is the plain
    // added amount.
    if (!isShowCountTextBg) {
        if (countTextBg) countTextBg->set_active(false);
    } else if (needShowOwnCount) {
        const std::string own = std::to_string(data.ownCount), need = std::to_string(data.needCount);
        // Four digits or more need the wider background: 12 of 30 has four and widens it, 9 of 30
        // has three and keeps the template's size.
        if (own.size() + need.size() >= 4 && countTextBg)
            if (auto* r = eng::LayoutRect::of(*countTextBg)) r->set_size_delta(kWideCount);
        if (countText)
            countText->text = std::string(data.ownCount < data.needCount ? "<color=#FF0000>" : "<color=#00FF00>") + own +
                              "</color>/" + need;
    } else if (countText) {
        countText->text = std::to_string(data.addCount);
    }
    if (txtName) txtName->text = data.name.value_or("");
    ZRResourcesHelper::LoadSpriteToImage(debrisHeadBgImg.get(), "CardAtlas", "prop_card1_y_" + std::to_string(rarity));
    ZRResourcesHelper::LoadTextureToRawImage(debrisHeadImg.get(), ResUtils::CombineCardHeadPath(data.img.value_or("")));
    // The table covers rarities 0 to 4. Another value is logged and leaves the ground colour as it
    // was, while the rest of the face is still filled in.
    if (rarity >= 0 && rarity < static_cast<int>(debrisHeadBgColors.size())) {
        if (debrisHeadBgColor) debrisHeadBgColor->color = debrisHeadBgColors[static_cast<size_t>(rarity)];
    } else {
        eng::log::error("CardDebrisUICtrl: no ground colour for rarity " + std::to_string(rarity));
    }
    return this;
}

void CardDebrisUICtrl::OnClickThis() {
    if (!canClick || !gameObject) return;
    ResourceDetailInfoCtrl::Show(eng::LayoutRect::of(*gameObject), kDebrisType, _data.id, false, nullptr);
}

// ---------------------------------------------------------------- the cost button

CardDebrisButton::CardDebrisButton() = default;
CardDebrisButton::~CardDebrisButton() = default;

void CardDebrisButton::RegisterMembers(eng::rt::ClassBuilder<CardDebrisButton>& c) {
    (void)c;
    // These numbers are positions in the argument list given to Bind. CardDebrisDialog::OnShown
    // passes rarity, 0, hero, image name, an empty value and the own cost in this order, so moving
    // an entry here means changing that call as well.
    UIParamAttribute::Mark(0, &CardDebrisButton::rarity, "rarity");
    UIParamAttribute::Mark(1, &CardDebrisButton::count, "count");
    UIParamAttribute::Mark(2, &CardDebrisButton::hero, "hero");
    UIParamAttribute::Mark(3, &CardDebrisButton::countryImg, "countryImg");
    UIParamAttribute::Mark(4, &CardDebrisButton::isHead, "isHead");
    UIParamAttribute::Mark(5, &CardDebrisButton::cost_cardebris, "cost_cardebris");
}

void CardDebrisButton::OnCreate() {
    UIButton::OnCreate();
    if (!gameObject) return;
    // A template that does not fit is logged and leaves _wrapper empty. The other methods test for
    // that, so the button stays without content instead of failing later.
    try {
        _wrapper = UIWrapper::UIWrapper_CardDebrisButton::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardDebrisButton: " + e.message());
        _wrapper.reset();
    }
}

void CardDebrisButton::OnBind() {
    if (!_wrapper) return;
    auto& w = *_wrapper;
    if (auto f = w.frame.lock()) f->set_url("CardAtlas/fragment_64_" + std::to_string(rarity));
    if (auto i = w.icon.lock()) i->set_url("CardAtlas/" + countryImg);
    if (w.GO_rawIcon) w.GO_rawIcon->set_active(false);
    if (auto l = w.count.lock()) l->set_content(std::to_string(count));
}

bool CardDebrisButton::UpdateNum(const std::string& text, const std::function<void(bool)>& callback) {
    const auto parts = PickedOfNeeded(text);
    // Unreadable text returns false without calling the callback, so the caller's state stays as
    // it was. In the other cases the callback receives the same value that is returned.
    if (!parts) {
        eng::log::error("CardDebrisButton: a count that is no \"picked/needed\": " + text);
        return false;
    }
    const auto [a, b] = *parts;
    // Equal numbers are enough: "5/5" is not short, "4/5" is.
    const bool shortOf = a < b;
    auto label = _wrapper ? _wrapper->count.lock() : nullptr;
    auto dot = _wrapper ? _wrapper->dot.lock() : nullptr;
    if (shortOf) {
        if (label) label->set_content("<color=#d00019FF>" + std::to_string(a) + "</color>/" + std::to_string(b));
        calculateRecords();
        // The dot tells the player that the slot could be filled. With 2 of 5 picked and 6
        // matching pieces held it shows; with 4 held it does not. The total is recounted just
        // before, because the player's resources may have changed since the last call.
        if (dot && dot->gameObject) dot->gameObject->set_active(recordsNum >= b);
    } else {
        if (label) label->set_content("<color=#018730FF>" + std::to_string(a) + "</color>/" + std::to_string(b));
        if (dot && dot->gameObject) dot->gameObject->set_active(false);
    }
    if (callback) callback(shortOf);
    return shortOf;
}

void CardDebrisButton::calculateRecords() {
    recordsNum = 0;
    if (!hero) return;
    for (const auto& r : MatchingDebris(*hero, rarity, cost_cardebris)) recordsNum += r.count;
}

// ---------------------------------------------------------------- the dialog's item

CardDebrisItem::CardDebrisItem() = default;
CardDebrisItem::~CardDebrisItem() = default;

void CardDebrisItem::RegisterMembers(eng::rt::ClassBuilder<CardDebrisItem>& c) {
    (void)c;
    // The order matches the three arguments CardDebrisDialog passes to Bind: the record with its
    // remaining count, whether this slot holds it, and whether it is free.
    UIParamAttribute::Mark(0, &CardDebrisItem::record, "record");
    UIParamAttribute::Mark(1, &CardDebrisItem::selected, "selected");
    UIParamAttribute::Mark(2, &CardDebrisItem::_isLock, "_isLock");
}

void CardDebrisItem::OnCreate() {
    UIButton::OnCreate();
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardDebrisItem::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardDebrisItem: " + e.message());
        _wrapper.reset();
    }
}

void CardDebrisItem::OnBind() {
    // True here means the entry may be picked: the lock mark is hidden for true, and
    // CardDebrisDialog::OnClickItem turns a click away for false. The copies let the dialog read
    // the state of the last Bind.
    isLock = _isLock;
    cachRecord = record;
    if (!_wrapper) return;
    auto& w = *_wrapper;
    if (auto l = w._lock.lock(); l && l->gameObject) l->gameObject->set_active(!_isLock);
    if (auto c = w.check.lock(); c && c->gameObject) c->gameObject->set_active(false);
    if (auto l = w.count.lock()) l->set_content(LogicUtils::ConvertResNumToString(record.count));
    if (auto item = w.item.lock()) item->BindValue(record, false, !selected && _isLock);
}

void CardDebrisItem::PutTheAsh(bool isSelected, bool free) {
    // Changes the look alone. isLock and cachRecord keep their values from the last Bind, so a
    // click is still judged by those.
    if (!_wrapper) return;
    auto& w = *_wrapper;
    if (auto l = w._lock.lock(); l && l->gameObject) l->gameObject->set_active(!free);
    if (auto c = w.check.lock(); c && c->gameObject) c->gameObject->set_active(isSelected);
    if (auto item = w.item.lock(); item && item->gameObject) LogicUtils::SetAllGray(*item->gameObject, isSelected || !free);
}

// ---------------------------------------------------------------- the dialog

CardDebrisDialog::CardDebrisDialog() = default;
CardDebrisDialog::~CardDebrisDialog() = default;

void CardDebrisDialog::RegisterMembers(eng::rt::ClassBuilder<CardDebrisDialog>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &CardDebrisDialog::hero, "hero");
    UIParamAttribute::Mark(1, &CardDebrisDialog::rarity, "rarity");
    UIParamAttribute::Mark(2, &CardDebrisDialog::count, "count");
    UIParamAttribute::Mark(3, &CardDebrisDialog::index, "index");
    UIParamAttribute::Mark(4, &CardDebrisDialog::cost_cardebris, "cost_cardebris");
    UIParamAttribute::Mark(5, &CardDebrisDialog::costss, "costss");
    UIParamAttribute::Mark(6, &CardDebrisDialog::callback, "callback");
}

void CardDebrisDialog::OnInit() {
    try {
        _wrapper = UIWrapper::UIWrapper_CardDebrisDialog::CreateWrapper(transform.get());
    } catch (const eng::Exception& e) {
        eng::log::error("CardDebrisDialog: " + e.message());
        _wrapper.reset();
        return;
    }
    set_content(_wrapper->gameObject.get());
    records.clear();
    // The grid's listeners get a weak pointer, since a strong one stored there could keep the
    // dialog alive. IsNone covers the other case, where the memory is still held but the engine
    // object has been destroyed.
    std::weak_ptr<CardDebrisDialog> weak = std::static_pointer_cast<CardDebrisDialog>(shared_from_this());
    auto alive = [weak]() -> std::shared_ptr<CardDebrisDialog> {
        auto self = weak.lock();
        return self && !IsNone(self) ? self : nullptr;
    };
    if (auto grid = _wrapper->debris.lock()) {
        grid->itemRenderer.AddListener([alive](int i, UIBase* item) {
            if (auto self = alive()) self->RenderItem(i, item);
        });
        grid->onClick.AddListener([alive](int i, UIBase* item) {
            if (auto self = alive()) self->OnClickItem(i, item);
        });
    }
}

void CardDebrisDialog::DoViewShonAnimation(Done done) {
    // The popup gets an empty completion handler and done is called at once, so the showing step
    // does not wait for the animation.
    UIUtils::PopupDialog(content(), [] {});
    if (done) done();
}

std::vector<ResRecord>* CardDebrisDialog::Slot() {
    // Looked up again for each use instead of being stored, as a resize of costss would leave an
    // old pointer dangling. A missing list or an index outside it gives null, which callers have
    // to test.
    if (!costss || index < 0 || index >= static_cast<int>(costss->size())) return nullptr;
    return &(*costss)[static_cast<size_t>(index)];
}

void CardDebrisDialog::OnShown() {
    if (!_wrapper || !hero) return;
    auto* slot = Slot();
    if (!slot) {
        eng::log::error("CardDebrisDialog: no slot " + std::to_string(index));
        return;
    }
    // OnClickItem edits the slot in place, so this copy is what the cancel button puts back.
    // Confirming has nothing left to write.
    _atShow = *slot;
    nowCount = 0;
    // Counted from the slot itself, so a dialog opened on a partly filled slot continues from the
    // earlier picks.
    for (const auto& r : *slot) nowCount += r.count;
    // Filled before the grid gets its count, because RenderItem and OnClickItem look entries up by
    // their grid index.
    records.clear();
    for (const auto& r : MatchingDebris(*hero, rarity, cost_cardebris))
        if (r.count >= 1) records.push_back(r);
    auto& w = *_wrapper;
    if (auto grid = w.debris.lock()) grid->set_Count(static_cast<int>(records.size()));
    if (w.GO_empty) w.GO_empty->set_active(records.empty());
    if (auto cancel = w.cancelBtn.lock()) {
        // The dialog can be shown more than once; without this the old listeners would stay and
        // run as well.
        cancel->onClick().remove_all_listeners();
        std::weak_ptr<CardDebrisDialog> weak = std::static_pointer_cast<CardDebrisDialog>(shared_from_this());
        cancel->onClick().add_listener([weak] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (auto* s = self->Slot()) *s = self->_atShow;
            self->Hide();
        });
    }
    if (auto frame = w.frame.lock()) frame->set_title(LANG(kTitle));
    const auto countries = LogicCache::GetCountryConfig();
    const auto* row = countries ? countries->Find(std::to_string(static_cast<int>(hero->country()))) : nullptr;
    CardDebrisButtonImg = row && *row ? (**row)["img"] : std::string();
    if (auto button = w.CardDebrisButton.lock()) {
        // The 0 is a placeholder count, replaced by the "picked/needed" text from UpdateNum below.
        // Bind has to come first, since UpdateNum counts the held debris from the hero, rarity and
        // cost bound here. Its callback also gives the confirm button its first state: "0/5" is
        // short and turns it gray.
        button->Bind(eng::rt::Args{rarity, 0, eng::rt::Any::boxed(hero, eng::rt::type_of<CardHeroModel>()),
                                   CardDebrisButtonImg, eng::rt::Any(), cost_cardebris});
        std::weak_ptr<CardDebrisDialog> weak = std::static_pointer_cast<CardDebrisDialog>(shared_from_this());
        button->UpdateNum(std::to_string(nowCount) + "/" + std::to_string(count), [weak](bool gray) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->SetBtnGray(gray);
        });
    }
}

void CardDebrisDialog::SetBtnGray(bool gray) {
    _gray = gray;
    auto confirm = _wrapper ? _wrapper->confirmBtn.lock() : nullptr;
    if (!confirm || !confirm->gameObject) return;
    LogicUtils::SetAllGray(*confirm->gameObject, gray);
    // The listener captures the gray state it was made for, so it is replaced on each change. A
    // gray button still takes clicks, but answers with a short message and leaves the dialog open.
    confirm->onClick().remove_all_listeners();
    std::weak_ptr<CardDebrisDialog> weak = std::static_pointer_cast<CardDebrisDialog>(shared_from_this());
    confirm->onClick().add_listener([weak, gray] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (gray) {
            AlertManager::ShowMini(kShort, kToastTime);
            return;
        }
        // The picks are already in costss at this point, so the callback needs no arguments.
        if (self->callback) self->callback();
        self->Hide();
    });
}

void CardDebrisDialog::RenderItem(int i, UIBase* item) {
    auto* debris = dynamic_cast<CardDebrisItem*>(item);
    if (!debris || i < 0 || i >= static_cast<int>(records.size()) || !costss) return;
    // Works on a copy so that records keeps the full amounts. Picks from all slots are taken off:
    // 10 held, 3 picked in this slot and 2 in another shows 5. A pick in another slot makes the
    // entry unavailable here even when pieces remain.
    ResRecord copy = records[static_cast<size_t>(i)];
    bool selected = false, free = true;
    for (size_t s = 0; s < costss->size(); ++s)
        for (const auto& pick : (*costss)[s]) {
            if (pick.type != copy.type || pick.id != copy.id) continue;
            copy.count -= pick.count;
            if (static_cast<int>(s) == index) selected = true;
            else free = false;
        }
    debris->Bind(eng::rt::Args{eng::rt::Any::boxed(std::make_shared<ResRecord>(copy), eng::rt::type_of<ResRecord>()),
                               selected, free});
}

void CardDebrisDialog::OnClickItem(int i, UIBase* item) {
    auto* debris = dynamic_cast<CardDebrisItem*>(item);
    auto* slot = Slot();
    if (!debris || !slot || i < 0 || i >= static_cast<int>(records.size())) return;
    // False means that another slot already holds picks of this debris.
    if (!debris->isLock) {
        AlertManager::ShowMini(LANG(kHeldElsewhere), kToastTime);
        return;
    }
    const ResRecord& offer = records[static_cast<size_t>(i)];
    const auto box = [](ResRecord r) {
        return eng::rt::Any::boxed(std::make_shared<ResRecord>(r), eng::rt::type_of<ResRecord>());
    };
    auto held = std::find_if(slot->begin(), slot->end(),
                             [&](const ResRecord& r) { return r.type == offer.type && r.id == offer.id; });
    // A second click takes the pick back. The full amount can be shown again because an entry that
    // passed the check above has no picks in other slots. nowCount is lowered before the erase,
    // which invalidates held.
    if (held != slot->end()) {
        debris->Bind(eng::rt::Args{box(offer), false, true});
        nowCount -= held->count;
        slot->erase(held);
    } else {
        if (nowCount >= count) {
            AlertManager::ShowMini(LANG(kFull), kToastTime);
            return;
        }
        // Takes as much as is held, up to what is still missing. With 4 offered, 5 needed and 3
        // picked it takes 2 and shows 2 left. The result is at least 1, since records has no entry
        // below 1 and a full slot returned above.
        const int64_t pick = std::min<int64_t>(offer.count, count - nowCount);
        slot->emplace_back(offer.type, offer.id, pick);
        debris->Bind(eng::rt::Args{box(ResRecord(offer.type, offer.id, offer.count - pick)), true, true});
        nowCount += pick;
    }
    if (auto button = _wrapper ? _wrapper->CardDebrisButton.lock() : nullptr) {
        std::weak_ptr<CardDebrisDialog> weak = std::static_pointer_cast<CardDebrisDialog>(shared_from_this());
        // Refreshes the coloured count and, through the callback, switches the confirm button
        // between its two states.
        button->UpdateNum(std::to_string(nowCount) + "/" + std::to_string(count), [weak](bool gray) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->SetBtnGray(gray);
        });
    }
}

// ---------------------------------------------------------------- synthesis

void DebrisHCItemCtrl::RegisterMembers(eng::rt::ClassBuilder<DebrisHCItemCtrl>& c) {
    c.field("txtName", &DebrisHCItemCtrl::txtName);
    c.field("txtBtnLabel", &DebrisHCItemCtrl::txtBtnLabel);
    c.field("CountLabel", &DebrisHCItemCtrl::CountLabel);
    c.field("debrisAnchor", &DebrisHCItemCtrl::debrisAnchor);
    c.field("tabel", &DebrisHCItemCtrl::tabel);
    c.field("HeChengBtn", &DebrisHCItemCtrl::HeChengBtn);
    c.method("OnClickHeCheng", &DebrisHCItemCtrl::OnClickHeCheng);
}

std::shared_ptr<DebrisHCItemCtrl> DebrisHCItemCtrl::Show(eng::Transform* parent, const CardDebrisData& data, int index) {
    auto item = LogicUtils::AddHotChild<DebrisHCItemCtrl>(parent, kPath);
    if (!item) {
        eng::log::error(std::string("no debris synthesis item in ") + kPath);
        return nullptr;
    }
    item->gameObject->transform().set_local_position({});
    item->gameObject->transform().set_local_scale(eng::Vec3::one());
    item->Refresh(data, index);
    return item;
}

void DebrisHCItemCtrl::Refresh(const CardDebrisData& data, int index) {
    _data = data;
    _index = index;
    // Show creates a new face under the anchor each time, so the old one is destroyed first;
    // otherwise the faces would pile up with every refresh.
    if (_uiCtrl && _uiCtrl->gameObject) eng::destroy(*_uiCtrl->gameObject);
    _uiCtrl = debrisAnchor ? CardDebrisUICtrl::Show(debrisAnchor.get(), _data, true, true, true, false) : nullptr;
    DisabledHeChengBtn(_data);
    // Shown for the first of every four items: indexes 0, 4, 8 and so on.
    if (tabel) tabel->set_active(_index % 4 == 0);
}

void DebrisHCItemCtrl::DisabledHeChengBtn(const CardDebrisData& data) {
    // Counts only fall here, so nothing shows the button again.
    if (HeChengBtn && data.ownCount < data.needCount) HeChengBtn->set_active(false);
}

void DebrisHCItemCtrl::OnClickHeCheng() {
    std::weak_ptr<DebrisHCItemCtrl> weak = std::static_pointer_cast<DebrisHCItemCtrl>(shared_from_this());
    RpcClient::inst()->Rpc(
        kHeChengCmd, eng::Json{{"debrisId", _data.id}},
        ZRCallBackobject([weak](const eng::Json& rst) {
            auto self = weak.lock();
            if (self && !IsNone(self)) {
                self->OnHeCheng(rst);
                return;
            }
            // The screen has gone: the resources still change.
            ResourceSystem::DeserializeResourceByNetRst(rst, false);
        }),
        ZRCallBackString([](const std::string& err) { eng::log::error(std::string(kHeChengCmd) + ": " + err); }));
}

void DebrisHCItemCtrl::OnHeCheng(const eng::Json& rst) {
    // Applies the answer to the player's resources and returns what was added; the display below
    // uses just the first card of it.
    const auto result = ResourceSystem::DeserializeResourceByNetRst(rst, false);
    const auto& cards = result->addResource.card;
    if (cards.empty() || !cards.front()) {
        eng::log::error(fmt::format("{} {}: the answer adds no card", kHeChengCmd, _data.id));
    } else if (auto display = DivinationAwardDisplayDialogCtrl::ShowCommon(UIRootCtrl::DefaultPanel())) {
        const auto& card = cards.front();
        // A card that comes without a pcid is displayed in the owned state, one with a pcid in the
        // other.
        display->ShowOneCard(card, card->pcid.empty() ? CardOwnedState::CARD_OWN_STATE_YES : CardOwnedState::CARD_OWN_STATE_NO,
                             true);
    }
    // The count is lowered locally instead of requesting the list again. With 12 held and 10
    // needed, 2 remain, and Refresh then hides the button because 2 is below 10.
    _data.ownCount -= _data.needCount;
    Refresh(_data, _index);
}

void DebrisHeChengCtrl::RegisterMembers(eng::rt::ClassBuilder<DebrisHeChengCtrl>& c) {
    c.field("debrisAnchor", &DebrisHeChengCtrl::debrisAnchor);
    c.field("DragPanelScrollRect", &DebrisHeChengCtrl::DragPanelScrollRect);
    c.field("UpTip", &DebrisHeChengCtrl::UpTip);
    c.field("DownTip", &DebrisHeChengCtrl::DownTip);
    c.field("FixGridLineCount", &DebrisHeChengCtrl::FixGridLineCount);
    c.method("OnSceneForwarded", &DebrisHeChengCtrl::OnSceneForwarded);
}

std::weak_ptr<DebrisHeChengCtrl> DebrisHeChengCtrl::Self() {
    // Needs an object already owned by a shared_ptr, as shared_from_this throws otherwise.
    // Returning a weak pointer keeps the callbacks made from it from extending the controller's
    // life.
    return std::static_pointer_cast<DebrisHeChengCtrl>(shared_from_this());
}

void DebrisHeChengCtrl::OnSceneForwarded() {
    // The banner is made at login; a screen shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(DebrisHeChengView::Command));
    }
}

void DebrisHeChengCtrl::Start() {
    // Scroll events are ignored until OnListed sets this.
    _isDataGetFinish = false;
    InitGridLayout();
    const std::vector<std::string> frames{"public_next3_1", "public_next3_2", "public_next3_3", "public_next3_4"};
    for (const auto& tip : {UpTip, DownTip})
        if (tip) tip->LoadSprite("CommonAtlas", frames);
    auto weak = Self();
    RpcClient::inst()->Rpc(
        kListCmd, eng::Json::object(),
        ZRCallBackobject([weak](const eng::Json& rst) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnListed(rst);
        }),
        ZRCallBackString([](const std::string& err) { eng::log::error(std::string(kListCmd) + ": " + err); }));
}

void DebrisHeChengCtrl::OnListed(const eng::Json& rst) {
    std::vector<std::vector<int>> asked;
    const eng::Json* list = rst.is_object() && rst.contains("dataDic") ? &rst["dataDic"] : nullptr;
    // An unusable answer is logged but does not end the method: it goes on with an empty request
    // list and still connects the scroll listener.
    if (!list || !list->is_array()) {
        eng::log::error(std::string(kListCmd) + ": \"dataDic\" is no list, nothing listed");
    } else {
        for (const auto& entry : *list) {
            std::optional<int> id;
            if (entry.is_object() && entry.contains("id")) {
                // A value that cannot be parsed leaves id empty, so the entry is skipped below and
                // the rest of the list is still read.
                try {
                    id = eng::cs::parse_int32(ZRJson::ToText(entry["id"]));
                } catch (const std::exception&) {
                }
            }
            if (!id) {
                eng::log::error(std::string(kListCmd) + ": an entry without an integer id, skipped");
                continue;
            }
            asked.push_back({kDebrisType, *id});
        }
    }
    auto weak = Self();
    UtilResManager::GetMyRes(
        asked,
        [weak](const std::vector<std::shared_ptr<ResourceData>>& records) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->debrisAnchor) return;
            // Counts the items actually created, not the records. A skipped record therefore
            // leaves no hole in the numbering that decides where each item's tabel object is
            // shown.
            int index = 0;
            for (const auto& record : records) {
                if (!record) continue;
                // Caught per record, so one that cannot be read or shown does not stop those after
                // it.
                try {
                    const CardDebrisData data(*record);
                    if (DebrisHCItemCtrl::Show(self->debrisAnchor.get(), data, index)) ++index;
                } catch (const std::exception& e) {
                    eng::log::error(std::string("debris synthesis record skipped: ") + e.what());
                }
            }
        },
        [](const std::string& err) { eng::log::error(err); }, true);
    _isDataGetFinish = true;
    // The flag keeps a second run of this method from adding the listener again, which would
    // handle each scroll event twice.
    if (DragPanelScrollRect && !_hooked) {
        _hooked = true;
        DragPanelScrollRect->on_value_changed.add_listener([weak](eng::Vec2 position) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->onValueChanged(position);
        });
    }
}

void DebrisHeChengCtrl::InitGridLayout() {
    auto* grid = debrisAnchor ? debrisAnchor->owner().get<eng::GridLayoutGroup>() : nullptr;
    auto* view = DragPanelScrollRect ? eng::LayoutRect::of(DragPanelScrollRect->owner()) : nullptr;
    if (!grid || !view) {
        eng::log::error("DebrisHeChengCtrl: no grid or scroll view to lay out");
        return;
    }
    const float n = static_cast<float>(FixGridLineCount);
    const float c = grid->cell_size.y;
    const float sy = grid->spacing.y;
    const float h = view->rect().height;
    // Height of n lines with the gaps between them plus half a gap as margin. Three cells of 100
    // with spacing 20 need 10 + 300 + 40 = 350.
    const float needed = 0.5f * sy + (c * n + sy * (n - 1));
    if (needed <= h) {
        // The spare height is split evenly: a view of 400 that needs 350 is moved in by 25 at the
        // bottom and 25 at the top, which keeps it centred.
        const float in = (h - needed) / 2;
        view->set_offset_min(view->offset_min() + eng::Vec2{0, in});
        view->set_offset_max(view->offset_max() - eng::Vec2{0, in});
    } else if (FixGridLineCount <= 1) {
        // One line has no spacing to share out.
        eng::log::warning(fmt::format("DebrisHeChengCtrl: {} grid line(s) do not fit {}, spacing kept", FixGridLineCount, h));
    } else {
        // The cells keep their size and the vertical gaps give way, without the half-gap margin.
        // Three cells of 100 in a height of 330 get gaps of 15, which fills the height exactly.
        grid->spacing = {grid->spacing.x, (h - c * n) / (n - 1)};
    }
}

void DebrisHeChengCtrl::onValueChanged(eng::Vec2 position) {
    if (!_isDataGetFinish || !DragPanelScrollRect) return;
    // Vertical scrolling takes precedence when both directions are enabled. With neither, the
    // value is 0 and DownTip is hidden.
    const float value = DragPanelScrollRect->vertical     ? position.y
                        : DragPanelScrollRect->horizontal ? position.x
                                                          : 0.f;
    if (DownTip) DownTip->owner().set_active(value > 0);
}

void DebrisHeChengView::RegisterMembers(eng::rt::ClassBuilder<DebrisHeChengView>& c) {
    c.static_field("Command", &DebrisHeChengView::Command);
}

void DebrisHeChengView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene = UIUtils::CreateGameObject(UIRootCtrl::DefaultPanel(), kScenePath);
    if (scene) {
        // The wrapper keeps the controller for the later steps: OnShown uses it to set up the
        // banner, and OnExit to destroy the scene.
        wrapper = HotGameObjectExt::RequireHotComponent<DebrisHeChengCtrl>(*scene);
        wrapper->ObjParam = model ? model->objParam : eng::rt::Any();
    } else {
        eng::log::error(std::string("DebrisHeChengView: no scene ") + kScenePath);
    }
    // Called whether or not the scene could be created, so that whoever waits for the screen
    // change can go on.
    if (callback) callback();
}

void DebrisHeChengView::OnShown() {
    if (wrapper && !IsNone(wrapper)) wrapper->OnSceneForwarded();
}

void DebrisHeChengView::OnExit(Done callback) {
    // The scene object goes first, because it is reached through the wrapper. Answers still on
    // their way then find the controller gone through their weak pointer or IsNone.
    if (wrapper && wrapper->gameObject) eng::destroy(*wrapper->gameObject);
    wrapper.reset();
    if (callback) callback();
}
