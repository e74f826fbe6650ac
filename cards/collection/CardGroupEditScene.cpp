/*
 * Runs the deck edit screen: it lists the preset decks, shows one of them in slots and heap, and
 * saves it when the player switches, leaves or closes the list. SwitchCardgroup is the centre: it
 * saves the outgoing deck while the slots still show it, and only then lets ShowSwitched refill
 * the screen. The slots are the source for saving, for the camp skills and, through
 * ModifyCardGroup, for the deck model. Callbacks that come back to the scene hold it weakly and
 * leave it alone once it is gone.
 */
#include "cards/collection/CardGroupEditScene.h"

#include <algorithm>
#include <charconv>

#include "cards/CampSkillHelper.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/collection/CardGroupCorpsList.h"
#include "cards/collection/CardGroupDialogs.h"
#include "cards/collection/CardGroupDragManager.h"
#include "cards/collection/CardGroupHeapList.h"
#include "cards/collection/CardInfoCtrl.h"
#include "cards/collection/CardGroupEditView.h"
#include "cards/collection/CorpsInfoCtrl.h"
#include "cards/screens/CardDetailView.h"
#include "cards/widgets/CampSkillViews.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/text_tween.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {
void SetShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// A deck number as the answer gives it: an integer, or the text of one.
bool ReadGroupNum(const eng::Json& value, int& num) {
    if (value.is_number_integer()) {
        num = value.get<int>();
        return true;
    }
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    const char* end = text.data() + text.size();
    // The whole text has to be the number: "12" gives 12, while "12a", " 12", an empty text and a
    // value too large for int are refused. After a refusal num must not be used, since "12a" has
    // already written 12 into it.
    auto [at, error] = std::from_chars(text.data(), end, num);
    return error == std::errc() && at == end && !text.empty();
}
}  // namespace

// ---------------------------------------------------------------- deck list item

void CardGroupListItem::RegisterMembers(eng::rt::ClassBuilder<CardGroupListItem>& c) {
    c.field("TxtCardgroupName", &CardGroupListItem::TxtCardgroupName);
    c.field("SelectBg", &CardGroupListItem::SelectBg);
    c.field("RedPoint", &CardGroupListItem::RedPoint);
    c.field("CardsParent", &CardGroupListItem::CardsParent);
    c.field("btnClickMask", &CardGroupListItem::btnClickMask);
}

std::shared_ptr<CardGroupListItem> CardGroupListItem::CreateCardgroupItem(eng::Transform* parent,
                                                                          std::shared_ptr<CardGroupEditScene> editCtrl,
                                                                          std::shared_ptr<CardGroupModel> group) {
    auto item = LogicUtils::AddHotChild<CardGroupListItem>(parent, kPath);
    // A row that could not be made is returned as null, and the scene's lookups skip null rows.
    if (item) item->Init(std::move(editCtrl), std::move(group));
    return item;
}

void CardGroupListItem::Init(std::shared_ptr<CardGroupEditScene> editCtrl, std::shared_ptr<CardGroupModel> group) {
    // The flag keeps a repeated Init from adding a second listener. The one listener reads
    // _cardGroup at the click, so it follows the deck of the latest Init.
    if (btnClickMask && !_clickWired) {
        _clickWired = true;
        std::weak_ptr<CardGroupListItem> weak = std::static_pointer_cast<CardGroupListItem>(shared_from_this());
        btnClickMask->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickItem();
        });
    }
    // The scene's map owns the rows, so a row keeps the scene weakly; strong pointers both ways
    // would keep both alive.
    _teamEditCtrl = editCtrl;
    _cardGroup = std::move(group);
    RefreshUIByModel();
}

void CardGroupListItem::RefreshUIByModel() {
    if (!_cardGroup) return;
    if (TxtCardgroupName) {
        // A typed name stays literal.
        TxtCardgroupName->rich_text = false;
        TxtCardgroupName->set_text(_cardGroup->Name);
    }
    cardDataList.clear();
    if (CardsParent) {
        // The old faces go before new ones are added, or a repeated refresh would pile them up.
        LogicUtils::ClearAllOldContents(CardsParent->transform(), true);
        std::weak_ptr<CardGroupListItem> weak = std::static_pointer_cast<CardGroupListItem>(shared_from_this());
        // Bounded by both lists, so neither is read past its end: five pcids with three heroes
        // give three faces.
        for (size_t i = 0; i < _cardGroup->Pcids.size() && i < _cardGroup->Heros.size(); ++i) {
            auto face = CardSmallCardCtrl::Show(&CardsParent->transform(), _cardGroup->Heros[i], false, false, false, false);
            if (!face) continue;
            // A click on a face does the same as a click on the row, whichever text the face
            // passes along.
            face->AddBtnListeners([weak](const std::string&) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->DoClickItem();
            });
            cardDataList.push_back(std::move(face));
        }
    }
    ShowRedPoint(!CardGroupManager::CheckIsFull(_cardGroup));
}

void CardGroupListItem::SetSelectStatus(bool selected) { SetShown(SelectBg, selected); }
void CardGroupListItem::ShowRedPoint(bool shown) { SetShown(RedPoint, shown); }

void CardGroupListItem::CallBackRefreshName(const std::string& name) {
    // Changes the shown texts only, in the row and in the scene's title. The deck's stored name is
    // set separately by callBackSetNewName.
    if (TxtCardgroupName) {
        TxtCardgroupName->rich_text = false;
        TxtCardgroupName->set_text(name);
    }
    if (auto scene = _teamEditCtrl.lock(); scene && !IsNone(scene) && scene->CurrentGroup_Name) {
        scene->CurrentGroup_Name->rich_text = false;
        scene->CurrentGroup_Name->set_text(name);
    }
}

void CardGroupListItem::OnClickItem() { DoClickItem(); }

void CardGroupListItem::DoClickItem() {
    auto scene = _teamEditCtrl.lock();
    if (!scene || IsNone(scene)) return;
    std::weak_ptr<CardGroupEditScene> weak = scene;
    // The result is not looked at: the list opens after a refused switch as well. When it is open
    // already, clickToMoveUP returns at once.
    scene->SwitchCardgroup(_cardGroup, [weak](bool) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->clickToMoveUP();
    });
}

// ---------------------------------------------------------------- scene: entry

void CardGroupEditScene::RegisterMembers(eng::rt::ClassBuilder<CardGroupEditScene>& c) {
    c.field("modleCameraBg", &CardGroupEditScene::modleCameraBg);
    c.field("CardgroupScrollItem", &CardGroupEditScene::CardgroupScrollItem);
    c.field("CampSkillContainer", &CardGroupEditScene::CampSkillContainer);
    c.field("GoCampTitle", &CardGroupEditScene::GoCampTitle);
    c.field("RedPoint", &CardGroupEditScene::RedPoint);
    c.field("fightingValue", &CardGroupEditScene::fightingValue);
    c.field("txtFighting", &CardGroupEditScene::txtFighting);
    c.field("addx1", &CardGroupEditScene::addx1);
    c.field("addx2", &CardGroupEditScene::addx2);
    c.field("addx3", &CardGroupEditScene::addx3);
    c.field("addx4", &CardGroupEditScene::addx4);
    c.field("UP", &CardGroupEditScene::UP);
    c.field("DOWN", &CardGroupEditScene::DOWN);
    c.field("TheStuff", &CardGroupEditScene::TheStuff);
    c.field("CurrentGroup_Name", &CardGroupEditScene::CurrentGroup_Name);
    c.static_field("MOVE_DURATION", &CardGroupEditScene::MOVE_DURATION);
    c.method("OnClickChangeName", &CardGroupEditScene::OnClickChangeName);
    c.method("OnClickAddCardGroup", &CardGroupEditScene::OnClickAddCardGroup);
    c.method("OnClickCardGroupSelector", &CardGroupEditScene::OnClickCardGroupSelector);
}

std::weak_ptr<CardGroupEditScene> CardGroupEditScene::Self() {
    return std::static_pointer_cast<CardGroupEditScene>(shared_from_this());
}

void CardGroupEditScene::OnSceneForwarded() {
    ZRTimeStatistic timing(LANG(302));
    // The banner is made at login; a scene shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(CardGroupEditView::Command));
    }
    // The mask stays up until CloseMask runs, either when the heap reports that it is filled or
    // when a switch fails. The id is kept for that.
    if (GuidanceSystemManager::Instance().CheckNeedShowGuidance(kGuidancePoint)) maskId = AlertManager::ShowLoading();
    timing.EndsWithPrint(LANG(303), false);
    Init();
}

void CardGroupEditScene::FindSiblings() {
    if (!gameObject) return;
    cardGroupDragManager = HotGameObjectExt::GetHotComponent<CardGroupDragManager>(*gameObject);
    heapListCtrl = HotGameObjectExt::GetHotComponent<CardGroupHeapList>(*gameObject);
    corpsListCtrl = HotGameObjectExt::GetHotComponent<CardGroupCorpsList>(*gameObject);
}

void CardGroupEditScene::Init() {
    FindSiblings();
    if (modleCameraBg) {
        eng::Color colour = modleCameraBg->color;
        colour.a = 1;
        modleCameraBg->set_color(colour);
    }
    if (txtFighting) txtFighting->set_text(LANG(304));
    if (fightingValue) fightingValue->set_text("0");
    // The rows are created in the order of this list, by ascending Num. Null decks and those of
    // another type get no row.
    std::vector<std::shared_ptr<CardGroupModel>> decks;
    for (const auto& [num, group] : CardGroupManager::inst().dicGroups())
        if (group && group->Type == CardGroupType::Preset) decks.push_back(group);
    std::stable_sort(decks.begin(), decks.end(), [](const auto& a, const auto& b) { return a->Num < b->Num; });
    auto self = std::static_pointer_cast<CardGroupEditScene>(shared_from_this());
    for (const auto& deck : decks) {
        _lstCardGroupListItem[deck->Num] = CardGroupListItem::CreateCardgroupItem(
            CardgroupScrollItem ? &CardgroupScrollItem->transform() : nullptr, self, deck);
        // The row is in the map before the switch, because ShowSwitched looks it up there to mark
        // it. On the first switch no deck is shown yet, so SaveCardgroup answers at once and the
        // deck appears within this call.
        if (deck->IsCurrent) SwitchCardgroup(deck, nullptr);
    }
}

// ---------------------------------------------------------------- saving, leaving, switching

std::vector<std::shared_ptr<CardHeroModel>> CardGroupEditScene::SlotHeroes() const {
    // Keeps slot order but closes the gaps: slots with A, nothing and B give A, B. The positions
    // are lost here, which is why SaveCardgroup reads the slots itself.
    std::vector<std::shared_ptr<CardHeroModel>> heroes;
    if (!corpsListCtrl) return heroes;
    for (const auto& slot : corpsListCtrl->CorpsCtrls())
        if (slot && slot->Hero()) heroes.push_back(slot->Hero());
    return heroes;
}

void CardGroupEditScene::SaveCardgroup(Result callbackRst) {
    // With no deck shown there is nothing to save, and that counts as success without a request.
    // The first switch relies on it.
    if (!_curGroup) {
        if (callbackRst) callbackRst(true);
        return;
    }
    ZRCollections::OrderedMap<std::string, int> positions;
    if (corpsListCtrl) {
        const auto& slots = corpsListCtrl->CorpsCtrls();
        // Positions start at 1 and keep the gaps: A in the first slot and B in the third are saved
        // as A at 1 and B at 3.
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] && slots[i]->Hero()) positions.Set(slots[i]->Hero()->pcid, static_cast<int>(i) + 1);
    }
    CardGroupManager::RequestSaveCardGroup(_curGroup, positions, std::move(callbackRst));
}

void CardGroupEditScene::OnSceneWillLeave(Result allow) {
    auto weak = Self();
    // The answer to allow is true or does not come: a failed save runs this whole method again
    // after kRetrySeconds, reading the slots afresh. Leaving therefore waits until a save has
    // succeeded.
    SaveCardgroup([weak, allow](bool ok) {
        if (ok) {
            if (allow) allow(true);
            return;
        }
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // The scene owns the retry: once it is gone, nothing more is sent.
        ZRTimer::Delay(
            kRetrySeconds,
            [weak, allow] {
                if (auto again = weak.lock(); again && !IsNone(again)) again->OnSceneWillLeave(allow);
            },
            false, self.get());
    });
    // Stands outside the callback, so it runs on each attempt and does not depend on the save's
    // result.
    RedDotManager::cardUpgrade().Check();
}

void CardGroupEditScene::CloseMask() {
    // The id is emptied after use, so further calls, such as those after later switches, do
    // nothing.
    if (maskId.empty()) return;
    AlertManager::HideLoading(maskId);
    maskId.clear();
}

void CardGroupEditScene::SwitchCardgroup(std::shared_ptr<CardGroupModel> newGroup, Result callback) {
    if (!newGroup) {
        eng::log::error("CardGroupEditScene: no deck to show");
        if (callback) callback(false);
        return;
    }
    // Compared by number, so another object for the same deck counts as already shown. That is a
    // success without a save or a refill.
    if (_curGroup && _curGroup->Num == newGroup->Num) {
        if (callback) callback(true);
        return;
    }
    auto weak = Self();
    // The save comes first because the slots still hold the outgoing deck's cards. Were _curGroup
    // changed before it, those cards would be saved under the new deck.
    SaveCardgroup([weak, newGroup, callback](bool ok) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // Read when the answer arrives and not when the request was made, since another switch may
        // have finished in between.
        auto previous = self->_curGroup;
        // The shown deck must be the current one; checked before anything
        // changes, so a failure leaves the scene as it was.
        if (ok && previous && !previous->IsCurrent) {
            eng::log::error("CardGroupEditScene: the shown deck " + std::to_string(previous->Num) + " is not current");
            ok = false;
        }
        if (!ok) {
            // The mask is otherwise closed by the heap once it is filled, and a failed switch
            // never starts that.
            self->CloseMask();
            if (callback) callback(false);
            return;
        }
        self->_curGroup = newGroup;
        self->ShowSwitched(previous);
        if (callback) callback(true);
    });
}

void CardGroupEditScene::ShowSwitched(const std::shared_ptr<CardGroupModel>& previous) {
    if (CurrentGroup_Name) {
        CurrentGroup_Name->rich_text = false;
        CurrentGroup_Name->set_text(_curGroup->Name);
    }
    // Gives null for a number without a row and for a row whose view was destroyed; the selection
    // mark is then skipped.
    auto itemOf = [this](const std::shared_ptr<CardGroupModel>& group) -> std::shared_ptr<CardGroupListItem> {
        const auto it = _lstCardGroupListItem.find(group->Num);
        return it != _lstCardGroupListItem.end() && it->second && !IsNone(it->second) ? it->second : nullptr;
    };
    // The first deck has no predecessor, and the one Init passes is already current, so no flag
    // has to move. On later switches the flags move here, and the check in SwitchCardgroup relies
    // on it the next time.
    if (previous) {
        previous->SetIsCurrent(false);
        _curGroup->SetIsCurrent(true);
        if (auto item = itemOf(previous)) item->SetSelectStatus(false);
    }
    if (auto item = itemOf(_curGroup)) item->SetSelectStatus(true);
    ZRTimeStatistic timing(LANG(305));
    JudgeShowRedpoint();
    timing.Record(LANG(306));
    // Badge and power are worked out from the deck model, so they do not have to wait for the
    // slots.
    RefreshFightingUI();
    timing.Record(LANG(307));
    // The slots have to be filled before RefreshCampSkillUI, which counts the heroes sitting in
    // them; the other way round it would show the skills of the previous deck.
    if (corpsListCtrl) corpsListCtrl->Init(_curGroup, nullptr);
    timing.Record(LANG(308));
    RefreshCampSkillUI();
    timing.Record(LANG(309));
    auto weak = Self();
    if (heapListCtrl)
        heapListCtrl->Init(_curGroup, [weak] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // The heap calls this once it is filled. The guidance comes after that because its
            // drag step needs a heap item to point at.
            self->CloseMask();
            GuidanceSystemManager::Instance().ShowGuidance(kGuidancePoint);
        });
    timing.EndsWithPrint(LANG(310), false);
}

void CardGroupEditScene::ModifyCardGroup() {
    if (!_curGroup) return;
    std::vector<std::string> pcids;
    for (const auto& hero : SlotHeroes()) pcids.push_back(hero->pcid);
    // The deck takes over the slots' heroes before the power is refreshed, because
    // RefreshFightingUI computes it from the deck. SaveCardgroup is not called here; it waits for
    // a switch, for leaving or for the closing of the list.
    _curGroup->OnCardEditSceneUpdate(pcids);
    RefreshCampSkillUI();
    RefreshFightingUI();
}

// ---------------------------------------------------------------- power, camp skills, badge

void CardGroupEditScene::RefreshFightingUI() {
    if (!_curGroup) return;
    // The power is recomputed before it is read, so callers need not do it after an edit.
    _curGroup->RefreshFighting();
    const std::string value = std::to_string(_curGroup->Fighting);
    // An unchanged value starts no tween, so the digits do not scramble after an edit that leaves
    // the power the same.
    if (fightingValue && fightingValue->text != value)
        eng::tween::text(*fightingValue, value, kFightingSeconds, true, eng::tween::ScrambleMode::Numerals);
}

void CardGroupEditScene::RefreshCampSkillUI() {
    const auto heroes = SlotHeroes();
    std::vector<const CampSkillHeroView*> views;
    // The views are plain pointers to the heroes, which the local list keeps alive while the
    // helper works on them.
    for (const auto& hero : heroes) views.push_back(hero.get());
    std::vector<CampSkillHelper::CampSkillPtr> entries;
    for (const auto& [id, skill] : CampSkillHelper::GetGroupTriggerCampSkills(views))
        if (skill) entries.push_back(skill);
    // The highest triggered level comes first, and equal levels keep the order in which the helper
    // gave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a->TriggeredLevel() > b->TriggeredLevel(); });
    SetShown(GoCampTitle, !entries.empty());
    if (CampSkillContainer) LogicUtils::ClearAllOldContents(CampSkillContainer->transform(), true);
    const eng::Ref<eng::SceneObject>* marks[] = {&addx1, &addx2, &addx3, &addx4};
    // All marks go off first, so that one left from an earlier count does not stay beside the new
    // one.
    for (const auto* mark : marks) SetShown(*mark, false);
    for (const auto& entry : entries)
        if (CampSkillContainer) CampSkillItemCtrl::Show(&CampSkillContainer->transform(), entry, false);
    // The count picks the mark: three skills light marks[2], which is addx3. With none or more
    // than four no mark is lit, which also keeps the index inside the array.
    if (!entries.empty() && entries.size() <= 4) SetShown(*marks[entries.size() - 1], true);
}

void CardGroupEditScene::JudgeShowRedpoint() { ShowRedPoint(_curGroup && !CardGroupManager::CheckIsFull(_curGroup)); }

void CardGroupEditScene::ShowRedPoint(bool shown) { SetShown(RedPoint, shown); }

// ---------------------------------------------------------------- deck list panel

void CardGroupEditScene::clickToMoveUP() {
    if (isOpenGroupList) return;
    // Set before the slide starts, so a second call during the slide does not start another one.
    isOpenGroupList = true;
    auto* rect = TheStuff ? TheStuff->get<eng::LayoutRect>() : nullptr;
    if (!rect) return;
    auto weak = Self();
    // Only y moves; x is taken over from the present position. The two arrows change places when
    // the panel has arrived, not at the click.
    eng::tween::anchored(*rect, {rect->anchored_position().x, kPanelOpenY}, kPanelSeconds)->on_complete([weak] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        SetShown(self->DOWN, true);
        SetShown(self->UP, false);
    });
}

void CardGroupEditScene::OnClickCardGroupSelector() {
    if (!isOpenGroupList) {
        clickToMoveUP();
        return;
    }
    auto weak = Self();
    // Closing saves first. After a failed save the panel stays open and the flag keeps its value,
    // so the next click tries to close it again.
    SaveCardgroup([weak](bool ok) {
        auto self = weak.lock();
        if (!ok || !self || IsNone(self)) return;
        self->isOpenGroupList = false;
        auto* rect = self->TheStuff ? self->TheStuff->get<eng::LayoutRect>() : nullptr;
        if (!rect) return;
        eng::tween::anchored(*rect, {rect->anchored_position().x, kPanelClosedY}, kPanelSeconds)->on_complete([weak] {
            auto done = weak.lock();
            if (!done || IsNone(done)) return;
            SetShown(done->DOWN, false);
            SetShown(done->UP, true);
            // ModifyCardGroup updates the deck but not its row, so the row of the shown deck is
            // rebuilt here from the model, after the panel has closed.
            if (!done->_curGroup) return;
            const auto it = done->_lstCardGroupListItem.find(done->_curGroup->Num);
            if (it != done->_lstCardGroupListItem.end() && it->second && !IsNone(it->second))
                it->second->RefreshUIByModel();
        });
    });
}

// ---------------------------------------------------------------- rename, add

void CardGroupEditScene::OnClickChangeName() {
    auto dialog = ChangeCardGroupNameCtrl::Show();
    if (!dialog) return;
    dialog->MakeBgDark();
    auto weak = Self();
    // The dialog calls the first function to store the name and then the second to show it. Both
    // read _curGroup when they are called, so they act on the deck shown at that moment.
    dialog->InitValue(
        [weak](const std::string& name) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->callBackSetNewName(name);
        },
        [weak](const std::string& name) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->_curGroup) return;
            const auto it = self->_lstCardGroupListItem.find(self->_curGroup->Num);
            if (it != self->_lstCardGroupListItem.end() && it->second && !IsNone(it->second))
                it->second->CallBackRefreshName(name);
        });
}

void CardGroupEditScene::callBackSetNewName(const std::string& name) {
    if (!_curGroup) return;
    // The deck is fetched from the manager by its number; if the manager has none, no name is
    // stored.
    if (auto deck = CardGroupManager::inst().GetByNum(_curGroup->Num)) deck->SetGroupName(name);
}

void CardGroupEditScene::OnClickAddCardGroup() {
    auto weak = Self();
    RpcClient::inst()->Rpc(
        kCheckPurchase, eng::Json::object(),
        ZRCallBackobject([weak](const eng::Json& rst) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Only "too many" stops the purchase. After another answer the dialog opens and takes
            // the price and the counts from that same answer.
            if (rst.is_object() && rst.contains("state") && rst["state"] == "too many") {
                AlertManager::ShowMini(LANG(311), 1.7f);
                return;
            }
            auto dialog = PurchaseCardGroupDialogCtrl::GetInstance();
            if (!dialog) return;
            dialog->MakeMainDarkBg();
            dialog->SetVlaue(rst, [weak](const std::string& name) {
                auto scene = weak.lock();
                if (!scene || IsNone(scene)) return;
                // With the list open, this saves the shown deck and closes the list. The request
                // for the new deck goes out without waiting for the slide.
                scene->OnClickCardGroupSelector();
                scene->AddCardgroup(name);
            });
        }),
        ZRCallBackString([](const std::string& err) { eng::log::error(err); }));
}

void CardGroupEditScene::AddCardgroup(const std::string& name) {
    auto weak = Self();
    RpcClient::inst()->Rpc(
        kAddGroup, eng::Json{{"player_id", Player::LocalPlayer().PlayerID()}, {"New_Name", name}},
        ZRCallBackobject([weak](const eng::Json& rst) {
            // The new deck is built from the answer alone; the typed name is sent but not kept
            // here.
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnAddAnswer(rst);
        }),
        ZRCallBackString([](const std::string& err) {
            eng::log::error(err);
            AlertManager::Show(err);
        }));
}

void CardGroupEditScene::OnAddAnswer(const eng::Json& rst) {
    // An answer that does not read adds nothing and leaves the shown deck.
    auto refuse = [](const std::string& why) {
        const std::string text = "on_getAddCardgroup: " + why;
        eng::log::error(text);
        AlertManager::Show(text);
    };
    int num = 0;
    if (!rst.is_object() || !rst.contains("groupNum") || !rst.contains("cardGroup") || !rst.contains("corpList"))
        return refuse("the answer lacks groupNum, cardGroup or corpList");
    if (!ReadGroupNum(rst["groupNum"], num)) return refuse("groupNum is no integer: " + rst["groupNum"].dump());
    // The steps that can refuse the answer, including a throw from RefreshByNetData, come before
    // AddCardGroup. A refused answer therefore leaves neither the manager nor the list half
    // changed.
    auto group = std::make_shared<CardGroupModel>();
    try {
        group->RefreshByNetData(rst["cardGroup"], rst["corpList"], Modules::CardModule()->dicAllCards());
    } catch (const std::exception& e) {
        return refuse(std::string("the deck does not read: ") + e.what());
    }
    CardGroupManager::inst().AddCardGroup(group, CardGroupType::Preset);
    // The row is stored under groupNum, while ShowSwitched looks it up by the deck's Num, so the
    // two have to be equal for the row to be marked. As in Init, it has to be stored before the
    // switch.
    _lstCardGroupListItem[num] = CardGroupListItem::CreateCardgroupItem(
        CardgroupScrollItem ? &CardgroupScrollItem->transform() : nullptr,
        std::static_pointer_cast<CardGroupEditScene>(shared_from_this()), group);
    // Shown directly here; when the switch below succeeds, JudgeShowRedpoint judges the badge anew
    // from the deck.
    ShowRedPoint(true);
    SwitchCardgroup(group, nullptr);
}

// ---------------------------------------------------------------- opening a card

void CardGroupEditScene::DoClickCardInGroupEditScene(CardInfoCtrl& cardInfo) {
    std::vector<std::shared_ptr<CardHeroModel>> paging;
    // The side the card lies on decides which heroes the detail view gets: those of the heap, or
    // those of the occupied slots in slot order. The list is found through the card's parents,
    // because this runs without a scene object. If it is not found, the view still opens, with an
    // empty list.
    if (cardInfo.IsHeapCardInfo()) {
        auto heap = cardInfo.gameObject ? HotGameObjectExt::GetHotComponentInParent<CardGroupHeapList>(*cardInfo.gameObject, true)
                                        : nullptr;
        if (heap)
            paging = heap->GetCardHeroModelsInHeap();
        else
            eng::log::info("不在卡堆控件中");
    } else {
        auto corps = cardInfo.gameObject
                         ? HotGameObjectExt::GetHotComponentInParent<CardGroupCorpsList>(*cardInfo.gameObject, true)
                         : nullptr;
        if (corps) {
            for (const auto& slot : corps->CorpsCtrls())
                if (slot && slot->Hero()) paging.push_back(slot->Hero());
        } else {
            eng::log::info("不在军团列表控件中");
        }
    }
    auto param = std::make_shared<FunctionUnlockForwardParam>();
    param->hasCard = true;
    param->cardSimple = cardInfo.GetHero();
    param->cardGroupModel = cardInfo.GetGroup();
    param->lstCardSimple = std::move(paging);
    UIRoot::Forward(CardDetailView::Command, eng::rt::Any::boxed(param, eng::rt::type_of<FunctionUnlockForwardParam>()));
}

// ---------------------------------------------------------------- tutorial

void CardGroupEditScene::SceneGuidance(GuidanceBaseCtrl& ctrl) {
    if (!ctrl.GuidanceData()) return;
    // Looked up again, so that the step does not depend on Init having run before it.
    FindSiblings();
    if (ctrl.GuidanceData()->HightlightContent() == "CardInHeap")
        GuideHeapDrag(ctrl);
    else
        GuideFirstSlotCard(ctrl);
}

void CardGroupEditScene::GuideFirstSlotCard(GuidanceBaseCtrl& ctrl) {
    auto slot = corpsListCtrl && !corpsListCtrl->CorpsCtrls().empty() ? corpsListCtrl->CorpsCtrls()[0] : nullptr;
    auto card = slot ? slot->CardInfoCtrl.lock() : nullptr;
    // Without a hero and a live face there is no card to open, so the guidance is ended by force
    // instead of waiting for a click.
    if (!slot || !slot->Hero() || !card || IsNone(card)) {
        eng::log::error("要高亮的阵容栏位未上阵武将，强制结束引导");
        GuidanceSystemManager::Instance().ForceFinishCurModuleGuidance();
        return;
    }
    if (slot->transform) ctrl.FocusOnUiItem(*slot->transform);
    std::weak_ptr<CardInfoCtrl> weakCard = card;
    // Callback and id are copied, so the click handler does not need ctrl. It opens the card first
    // and then reports the step as finished.
    auto finished = ctrl.OnGuidanceFinished;
    const int id = ctrl.GuidanceData()->Id();
    ctrl.OnClickHighlightArea.AddListener([weakCard, finished, id] {
        if (auto face = weakCard.lock(); face && !IsNone(face)) DoClickCardInGroupEditScene(*face);
        if (finished) finished(id);
    });
}

void CardGroupEditScene::GuideHeapDrag(GuidanceBaseCtrl& ctrl) {
    auto& guidance = GuidanceSystemManager::Instance();
    auto slot = corpsListCtrl && !corpsListCtrl->CorpsCtrls().empty() ? corpsListCtrl->CorpsCtrls()[0] : nullptr;
    // A locked slot, like an empty heap below, makes the drag impossible, so the guidance is ended
    // by force. An occupied slot is treated differently: the step counts as done and finishes in
    // the normal way.
    if (!slot || slot->IsLock) {
        eng::log::warning("要上阵的第" + std::to_string(1) + "个栏位还未解锁，无法完成引导");
        guidance.ForceFinishCurModuleGuidance();
        return;
    }
    const auto items = heapListCtrl ? heapListCtrl->GetItems() : std::vector<CardGroupHeapList::Item>{};
    if (items.empty()) {
        eng::log::warning("玩家没有可上阵卡牌");
        guidance.ForceFinishCurModuleGuidance();
        return;
    }
    const int id = ctrl.GuidanceData()->Id();
    if (slot->Hero()) {
        eng::log::warning("要上阵的栏位已有武将");
        if (ctrl.OnGuidanceFinished) ctrl.OnGuidanceFinished(id);
        return;
    }
    eng::Ref<eng::ScrollRect> scroll = heapListCtrl->_scroll;
    // Scrolling is off during the step, so that a drag moves the card and not the list. The
    // handler below turns it on again after the guided drop.
    if (scroll) scroll->set_enabled(false);
    const auto first = items.front();
    auto root = UIRootCtrl::inst();
    const eng::Camera* camera = root ? root->defaultCamera.get() : nullptr;
    if (camera && first->transform) {
        const eng::Vec3 view = camera->world_to_viewport_point(first->transform->position());
        // The finger sits a little to the right of the item, in viewport coordinates: an item at x
        // 0.40 puts it at 0.47.
        ctrl.GuidanceData()->FingerPos({view.x + 0.07f, view.y});
    }
    ctrl.GuidanceData()->NewFingerPos({100, 440});
    ctrl.GuidanceData()->ShowFingerInGivenPos(true);
    if (slot->transform) ctrl.FocusOnUiItem(*slot->transform);
    // Gives the object its own canvas at the given order, and a raycaster with it so that it keeps
    // receiving pointer events there. An existing raycaster is reused.
    auto lift = [](eng::SceneObject* go, int order) {
        if (!go) return;
        CardGroupDragManager::SetSortingOrder(*go, order);
        if (!go->get<eng::GraphicRaycaster>()) go->add<eng::GraphicRaycaster>();
    };
    // The rising orders put the click effect above the card and the finger above both.
    lift(first->gameObject.get(), 99);
    lift(ctrl.ClickEffectGo.get(), 100);
    lift(ctrl.FingerImg ? &ctrl.FingerImg->owner() : nullptr, 101);
    if (!cardGroupDragManager) return;
    // The drop is later recognised by this number, so the handler need not keep the heap item.
    const int cardId = first->hero ? first->hero->card_id : -1;
    eng::Ref<eng::SceneObject> lifted = first->gameObject;
    auto finished = ctrl.OnGuidanceFinished;
    auto weak = Self();
    // A repeated step takes the earlier handler off first, or one drop would finish the guidance
    // twice.
    if (_heapGuideHandler) cardGroupDragManager->OnCardHeapToCorpsCallBack.RemoveListener(_heapGuideHandler);
    _heapGuideHandler = cardGroupDragManager->OnCardHeapToCorpsCallBack.AddListener(
        CardGroupDragManager::OnCardHeapToCorps::Handler([=](CardInfoCtrl* card, CorpsInfoCtrl* target) {
            auto hero = card ? card->GetHero() : nullptr;
            // Another card, or a slot with an Index above 1, leaves the handler in place and the
            // step waiting.
            if (!hero || hero->card_id != cardId || !target || target->Index() > 1) return;
            if (scroll) scroll->set_enabled(true);
            if (lifted) {
                // Takes back what lift added, in reverse order: the raycaster first, then the
                // canvas it works with.
                if (auto* raycaster = lifted->get<eng::GraphicRaycaster>()) eng::destroy_now(*raycaster);
                if (auto* canvas = lifted->get<eng::Canvas>()) eng::destroy_now(*canvas);
            }
            if (auto self = weak.lock(); self && self->cardGroupDragManager) {
                self->cardGroupDragManager->OnCardHeapToCorpsCallBack.RemoveListener(self->_heapGuideHandler);
                self->_heapGuideHandler = nullptr;
            }
            if (finished) finished(id);
        }));
}
