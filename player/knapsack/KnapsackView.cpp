/*
 * Runs the inventory screen, from a tab's request to the sorted grid, the selected item's details
 * and the opening of boxes. OnEnter must come first, since it makes the `wrapper` that OnShown and
 * the later steps test before use. A tab choice goes through RefreshGoodsPanleByType and
 * ShowGoodsItem to the coroutine loadItems, whose cells report clicks to OnClickGoodsItem. That
 * method sets `selectGoodsData`, which the batch counters and the use buttons read. A successful
 * opening flags the affected tabs as stale and requests the current one again, which leads back
 * into the same path.
 */
#include "player/knapsack/KnapsackView.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "data/JumpToFunctionConfig.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "flow/ConditionModule.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/TransformHelper.h"
#include "modes/adventure/AdventureView.h"
#include "modes/CollectionDialogs.h"
#include "modes/modules/DomainModule.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "cards/CardDebris.h"
#include "player/ResourceDetailInfo.h"
#include "player/knapsack/KnapsackGoodsItemCtrl.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/events/InputForwarders.h"
#include "ui/widgets/LanternButtons.h"

namespace {
// The constructor adds the tab index to kFirstTabTitle, so the five tab titles take the
// consecutive ids 806 to 810 and the source text follows at 811.
constexpr int kFirstTabTitle = 806, kSourceText = 811, kAwardBoxTitle = 812, kNoProduct = 813;
constexpr int kHangUpBoxTitle = 814, kBatchLimit = 1267;
// Indexed by tab number, so it needs one entry for each of the kGoodsTypeCount tabs; the last two
// tabs share a sprite.
constexpr const char* kTabSprites[] = {"lantern_3_icon_1", "lantern_3_icon_2", "lantern_3_icon_3", "lantern_3_icon_4",
                                       "lantern_3_icon_4"};
// Opening boxes changes what these tabs hold.
constexpr GoodsType kFlaggedByOpening[] = {GoodsType::Consumables, GoodsType::Debris, GoodsType::Materials};

void SetGray(const eng::Ref<eng::Button>& button, bool gray) {
    if (button) LogicUtils::SetUI2Gray(button->owner(), gray);
}
void Toast(const std::string& text) { AlertManager::ShowMini(text, KnapsackHelper::kToastSeconds); }

// The whole number of a cell or an index; none for any other text.
std::optional<int> IntOf(const std::string& text) {
    // Bad text surfaces as an exception; turning it into an empty result lets each caller pick its
    // own fallback, 0 for a box's product and -1 for a tab index.
    try {
        return eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool IsDebris(const AwardData& a) { return a.ResType == ResourceType::CardDebris; }
// Debris without its debris data counts as not ready to compound, so the sort puts it with the
// later group.
bool CanCompound(const AwardData& a) { return a.CardDebrisAwardData && a.CardDebrisAwardData->CanCompound(); }

// The box's production type; 0 without a row or a "config" cell.
int HangUpBoxProduct(int boxId) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_hangUp_Box", "id", std::to_string(boxId));
    const std::string* config = row ? row->Find("config") : nullptr;
    if (!config) {
        eng::log::warning("knapsack: no t_hangUp_Box config for box " + std::to_string(boxId));
        return 0;
    }
    const std::optional<int> product = IntOf(*config);
    if (!product) eng::log::warning("knapsack: t_hangUp_Box config \"" + *config + "\" of box " + std::to_string(boxId));
    return product.value_or(0);
}
}  // namespace

// ---------------------------------------------------------------- the binding

void KnapsackCtrl::RegisterMembers(eng::rt::ClassBuilder<KnapsackCtrl>& c) {
    c.field("GoodsContainerGO", &KnapsackCtrl::GoodsContainerGO);
    c.field("GoodsToggleGroup", &KnapsackCtrl::GoodsToggleGroup);
    c.field("GoodsInfoGO", &KnapsackCtrl::GoodsInfoGO);
    c.field("GoodsIconContainerGo", &KnapsackCtrl::GoodsIconContainerGo);
    c.field("GoodsName", &KnapsackCtrl::GoodsName);
    c.field("GoodsDesText", &KnapsackCtrl::GoodsDesText);
    c.field("NoItemBg", &KnapsackCtrl::NoItemBg);
    c.field("SourceButtonGO", &KnapsackCtrl::SourceButtonGO);
    c.field("SourceText", &KnapsackCtrl::SourceText);
    c.field("sourceBtn", &KnapsackCtrl::sourceBtn);
    c.field("OpenBoxPanleGo", &KnapsackCtrl::OpenBoxPanleGo);
    c.field("subtractBtn", &KnapsackCtrl::subtractBtn);
    c.field("addBtn", &KnapsackCtrl::addBtn);
    c.field("BoxCunt", &KnapsackCtrl::BoxCunt);
    c.field("OpenBoxBtn", &KnapsackCtrl::OpenBoxBtn);
    c.field("OpenHangUpPanleGo", &KnapsackCtrl::OpenHangUpPanleGo);
    c.field("subtractHangUpBtn", &KnapsackCtrl::subtractHangUpBtn);
    c.field("addHangUpBtn", &KnapsackCtrl::addHangUpBtn);
    c.field("BoxHangUpCunt", &KnapsackCtrl::BoxHangUpCunt);
    c.field("OpenHangUpBoxBtn", &KnapsackCtrl::OpenHangUpBoxBtn);
    c.field("ToggleContainer", &KnapsackCtrl::ToggleContainer);
    c.field("UseMuseumResBtnGo", &KnapsackCtrl::UseMuseumResBtnGo);
    c.field("ActivationBtn", &KnapsackCtrl::ActivationBtn);
    c.field("UseCarnetBtnGo", &KnapsackCtrl::UseCarnetBtnGo);
    c.field("UseCarnetBtn", &KnapsackCtrl::UseCarnetBtn);
}

// ---------------------------------------------------------------- the view: entry

void KnapsackView::RegisterMembers(eng::rt::ClassBuilder<KnapsackView>& c) {
    c.static_field("Command", &KnapsackView::Command);
    c.method("OnGoodsTypeSelect", &KnapsackView::OnGoodsTypeSelect);
}

// The selection starts as a default award, not null, so loadItems can compare against it before
// anything was clicked. The titles are looked up once here and reused by each OnShown.
KnapsackView::KnapsackView() : selectGoodsData(std::make_shared<AwardData>()) {
    for (int i = 0; i < KnapsackHelper::kGoodsTypeCount; ++i)
        goodsTypeTextStr[static_cast<size_t>(i)] = LANG(kFirstTabTitle + i);
}

// Callbacks held by buttons, requests and cells take this weak pointer, so they neither keep the
// view alive nor call into a dead one. It relies on shared_from_this, so the view must already be
// owned by a shared_ptr; the constructor cannot use it.
std::weak_ptr<KnapsackView> KnapsackView::Self() {
    return std::static_pointer_cast<KnapsackView>(shared_from_this());
}

// Connects a button to a member function; a missing button is skipped. With `longPress` the same
// handler is reached in two ways: a click gives one step, and holding the button starts LongClick,
// which repeats the step until the pointer is released.
void KnapsackView::Bind(eng::Button* button, void (KnapsackView::*handler)(), bool longPress) {
    if (!button) return;
    const auto weak = Self();
    // Clearing first keeps a second binding of the same button from running the handler twice per
    // click.
    button->on_click.remove_all_listeners();
    button->on_click.add_listener([weak, handler] {
        if (auto self = weak.lock()) ((*self).*handler)();
    });
    if (!longPress) return;
    eng::Ref<eng::Button> ref(button);
    // An existing pointer handler on the button is reused; a new one is added only where none is
    // found.
    auto* down = button->owner().get<PointerDownHandler>();
    if (!down) down = &button->owner().add<PointerDownHandler>();
    auto* up = button->owner().get<PointerUpHandler>();
    if (!up) up = &button->owner().add<PointerUpHandler>();
    down->onPointerDown.AddListener(PointerEventCallback::Handler([weak, ref, handler](eng::PointerEventData&) {
        auto self = weak.lock();
        if (!self || !ref) return;
        // Only one hold can be tracked in `_holdCor`. If an earlier one were left running here,
        // its handle would be overwritten and releasing the pointer could no longer stop it.
        if (self->_holdCor.valid()) self->StopCoroutine(self->_holdCor);
        self->_holdCor = self->StartCoroutine(self->LongClick(ref.get(), handler));
    }));
    up->onPointerUp.AddListener(PointerEventCallback::Handler([weak](eng::PointerEventData&) {
        auto self = weak.lock();
        if (!self || !self->_holdCor.valid()) return;
        self->StopCoroutine(self->_holdCor);
        // The emptied handle tells the next press or release that no hold is running.
        self->_holdCor = {};
    }));
}

void KnapsackView::OnEnter(Done callback) {
    // A screen whose template does not load shows nothing; navigation goes on.
    eng::Ref<eng::SceneObject> scene;
    try {
        scene = UIUtils::CreateGameObject(&gameObject->transform(), KnapsackCtrl::kPath);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("KnapsackView: ") + e.message());
    }
    // A null `wrapper` is the mark of a failed load that the other methods test for, whether the
    // scene or its script is missing.
    wrapper = scene ? HotGameObjectExt::RequireHotComponent<KnapsackCtrl>(*scene) : nullptr;
    if (!wrapper) {
        eng::log::error(std::string("KnapsackView: no scene ") + KnapsackCtrl::kPath);
    } else {
        auto& w = *wrapper;
        Bind(w.sourceBtn.get(), &KnapsackView::OnClickSource, false);
        Bind(w.subtractBtn.get(), &KnapsackView::OnClickCommentBoxSubtractBtn, true);
        Bind(w.addBtn.get(), &KnapsackView::OnClickCommentBoxAddBtn, true);
        Bind(w.OpenBoxBtn.get(), &KnapsackView::OnClickUseCommentBoxBtn, false);
        Bind(w.ActivationBtn.get(), &KnapsackView::OnClickActivationBtn, false);
        Bind(w.UseCarnetBtn.get(), &KnapsackView::OnClickUseCarnet, false);
        Bind(w.subtractHangUpBtn.get(), &KnapsackView::OnClickHuangUpBoxSubtractBtn, true);
        Bind(w.addHangUpBtn.get(), &KnapsackView::OnClickHuangUpBoxAddBtn, true);
        Bind(w.OpenHangUpBoxBtn.get(), &KnapsackView::OnClickUseHungUpBoxBtn, false);
        // Both batch panels stay hidden until OnClickGoodsItem meets a box of the matching type.
        UIUtils::SetShown(w.OpenBoxPanleGo, false);
        UIUtils::SetShown(w.OpenHangUpPanleGo, false);
    }
    if (callback) callback();
}

void KnapsackView::OnShown() {
    // The banner is made at login; a screen shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
    if (!wrapper) return;
    const auto weak = Self();
    _btnList.clear();
    for (int i = 0; i < KnapsackHelper::kGoodsTypeCount; ++i) {
        auto btn = wrapper->ToggleContainer ? LanterTagBtnCtrl::GetTagBtn(&wrapper->ToggleContainer->transform()) : nullptr;
        // A tab that cannot be made is skipped, so a position in `_btnList` need not equal the tab
        // number. The number travels separately, as the string given to Init and parsed again in
        // OnGoodsTypeSelect.
        if (!btn) continue;
        btn->Init(std::to_string(i), goodsTypeTextStr[static_cast<size_t>(i)], "Friend", kTabSprites[i],
                  [weak](const std::string& index) {
                      if (auto self = weak.lock()) self->OnGoodsTypeSelect(index);
                  },
                  eng::rt::Any(std::string("0")));
        _btnList.push_back(std::move(btn));
    }
    UIUtils::SetText(wrapper->SourceText, LANG(kSourceText));
    // No goods are requested directly in this method; the callback given to Init above is the way
    // from a tab to OnGoodsTypeSelect.
    if (!_btnList.empty() && _btnList.front()->toggle) _btnList.front()->toggle->set_is_on(true);
}

// ---------------------------------------------------------------- tabs and the grid

void KnapsackView::OnGoodsTypeSelect(const std::string& index) {
    // Text that is no number becomes -1 and fails the same range check as an unknown tab. The
    // check must precede the cast, because the value later indexes `goodsForceRefresh`.
    const int type = IntOf(index).value_or(-1);
    if (type < 0 || type >= KnapsackHelper::kGoodsTypeCount) {
        eng::log::error("KnapsackView: no goods tab " + index);
        return;
    }
    curSelectGoodsType = static_cast<GoodsType>(type);
    RefreshGoodsPanleByType(curSelectGoodsType, false);
}

// Shows a tab from the cache when it has an entry, is not flagged stale and the caller does not
// force a request; otherwise asks the server. `choseDefalut` is raised on both paths, so the
// coming fill picks the first cell unless it finds the previous selection again.
void KnapsackView::RefreshGoodsPanleByType(GoodsType type, bool forceRefresh) {
    choseDefalut = true;
    if (wrapper) UIUtils::SetShown(wrapper->SourceButtonGO, type == GoodsType::Debris);
    const size_t at = static_cast<size_t>(type);
    auto cached = goodsTypeDic.find(type);
    if (!goodsForceRefresh[at] && cached != goodsTypeDic.end() && !forceRefresh) {
        ShowGoodsItem(cached->second);
        return;
    }
    const auto weak = Self();
    KnapsackHelper::GetKnapsackGoodsByGoodsType(
        static_cast<int>(type),
        [weak, type, at](AwardData::List goods) {
            auto self = weak.lock();
            // The view may have closed while the request was under way, so both tests come before
            // any member is touched.
            if (!self || IsNone(self)) return;
            // The stale flag falls only when a reply has arrived. After an error it stays up, and
            // the next visit to the tab asks again instead of showing the old cache.
            self->goodsForceRefresh[at] = false;
            // ShowGoodsItem sorts the list in place, so the cache receives it already in order. It
            // must run before the move on the next line, which empties `goods`.
            self->ShowGoodsItem(goods);
            self->goodsTypeDic[type] = std::move(goods);
        },
        [type](const std::string& error) {
            eng::log::error("KnapsackView: goods tab " + std::to_string(static_cast<int>(type)) + ": " + error);
        });
}

// Orders by type, then id, except between two debris entries: those ready to compound come first,
// the rarer ahead, then by id, while the rest go by id alone. For example, debris 5 (ready, rarity
// 2), 3 (not ready) and 9 (ready, rarity 4) end up as 9, 5, 3. Equal entries yield false both
// ways, as the sort requires.
bool KnapsackView::SortBefore(const AwardData& a, const AwardData& b) {
    if (!IsDebris(a) || !IsDebris(b)) {
        if (a.ResType != b.ResType) return static_cast<int>(a.ResType) < static_cast<int>(b.ResType);
        return a.ResId < b.ResId;
    }
    const bool ca = CanCompound(a), cb = CanCompound(b);
    if (ca != cb) return ca;
    if (ca && a.Rarity != b.Rarity) return a.Rarity > b.Rarity;
    return a.ResId < b.ResId;
}

// Tells how many empty cells follow the goods. Here kGridRows serves as a minimum number of cells:
// a shorter list is filled up to it, and an empty list gets all kGridRows. A longer list only has
// its last row completed. If kGridColumns were 5, a list of 23 above that minimum would get 5 - 23
// % 5 = 2 fillers.
int KnapsackView::FillerCount(size_t count) {
    const int n = static_cast<int>(count);
    if (n < kGridRows) return kGridRows - n;
    if (n > kGridRows && n % kGridColumns != 0) return kGridColumns - n % kGridColumns;
    return 0;
}

// Counts goods and filler cells alike. Destroyed cells can still be listed as children, so they
// are left out.
size_t KnapsackView::GridCellCount() const {
    if (!wrapper || !wrapper->GoodsContainerGO) return 0;
    size_t n = 0;
    for (const auto& child : wrapper->GoodsContainerGO->children())
        if (!child->destroyed()) ++n;
    return n;
}

void KnapsackView::ShowGoodsItem(AwardData::List& list) {
    if (!wrapper) return;
    auto& w = *wrapper;
    // The old cells and the list of their controllers go together; otherwise loadItems could take
    // a controller of the previous grid as its first cell.
    if (w.GoodsContainerGO) TransformHelper::DestroyAllChildren(w.GoodsContainerGO->transform(), true);
    goodsItemCtrls.clear();
    UIUtils::SetShown(w.NoItemBg, false);
    UIUtils::SetShown(w.GoodsInfoGO, true);
    UIUtils::SetShown(w.GoodsDesText, true);
    UIUtils::SetShown(w.OpenBoxPanleGo, false);
    UIUtils::SetShown(w.UseMuseumResBtnGo, false);
    UIUtils::SetShown(w.UseCarnetBtnGo, false);
    // An empty tab swaps the details for the "no item" background but still goes on to loadItems,
    // which then makes only filler cells.
    if (list.empty()) {
        UIUtils::SetShown(w.GoodsInfoGO, false);
        UIUtils::SetShown(w.GoodsDesText, false);
        UIUtils::SetShown(w.NoItemBg, true);
    }
    // Null entries cannot come from the decoding; keep them out of the sort all the same.
    std::erase(list, nullptr);
    // The comparison dereferences both entries, so it depends on the nulls being gone. The stable
    // sort keeps entries of equal rank in the order of the reply.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return SortBefore(*a, *b); });
    // The previous fill may still be spread over coming frames; left running, it would add cells
    // of the old list to the new grid.
    if (_loadCor.valid()) StopCoroutine(_loadCor);
    _loadCor = StartCoroutine(loadItems(list));
}

// Fills the grid over several frames. The list is taken by value because the coroutine outlives
// the call: the caller's list is moved into the cache while the fill is still suspended, and a
// reference to it would dangle.
eng::Routine KnapsackView::loadItems(AwardData::List list) {
    const auto weak = Self();
    const KnapsackGoodsItemCtrl::OnClick onClick = [weak](std::shared_ptr<AwardData> data) {
        if (auto self = weak.lock()) self->OnClickGoodsItem(std::move(data));
    };
    for (const auto& data : list) {
        // Tested again for each item, since the screen can change or go away while the coroutine
        // waits.
        if (!wrapper || !wrapper->GoodsContainerGO) co_return;
        auto cell = KnapsackGoodsItemCtrl::Show(&wrapper->GoodsContainerGO->transform(), data, onClick,
                                                wrapper->GoodsToggleGroup.get(), true, true);
        if (cell) goodsItemCtrls.push_back(cell);
        // The selection is matched by type and id, not by pointer, because a new reply brings new
        // objects. After opening 3 of 10 boxes, the entry that now counts 7 is still recognised
        // and selected again, which also updates the details.
        const bool keepsSelection =
            selectGoodsData && data->ResType == selectGoodsData->ResType && data->ResId == selectGoodsData->ResId;
        if (cell && keepsSelection) {
            choseDefalut = false;
            if (cell->CurToggle) cell->CurToggle->set_is_on(true);
            continue;
        }
        // Ending the frame after a cell spreads the cost of a large tab; the reselected cell alone
        // skips this wait.
        co_await eng::end_of_frame();
    }
    if (!wrapper || !wrapper->GoodsContainerGO) co_return;
    // Reached with `choseDefalut` still set when the earlier selection is not in this list, for
    // example after its last box was opened or on a change of tab. The first cell in sorted order
    // is then chosen.
    if (choseDefalut && !goodsItemCtrls.empty() && goodsItemCtrls.front()->CurToggle)
        goodsItemCtrls.front()->CurToggle->set_is_on(true);
    // Fillers come last so that they sit behind the goods. They are not added to `goodsItemCtrls`
    // and so cannot become the default selection.
    for (int i = FillerCount(list.size()); i > 0; --i)
        KnapsackGoodsItemCtrl::ShowWithoutContent(&wrapper->GoodsContainerGO->transform());
}

// ---------------------------------------------------------------- the selection

void KnapsackView::OnClickGoodsItem(std::shared_ptr<AwardData> data) {
    if (!data || !wrapper) return;
    auto& w = *wrapper;
    // Must be set before the batch calls below, whose labels and button states read the held count
    // from it.
    selectGoodsData = data;
    if (selectItem && selectItem->gameObject) eng::destroy(*selectItem->gameObject);
    // The large icon is a second cell for the same award, made without click handler, toggle group
    // or count, so it takes no part in the grid's selection. The previous one is destroyed first,
    // or the icons would pile up in the container.
    selectItem = w.GoodsIconContainerGo
                     ? KnapsackGoodsItemCtrl::Show(&w.GoodsIconContainerGo->transform(), data, nullptr, nullptr, false, false)
                     : nullptr;
    if (selectItem && selectItem->gameObject) selectItem->gameObject->transform().set_local_rotation(eng::Quat{});
    UIUtils::SetText(w.GoodsName, data->ResName.value_or(""));
    UIUtils::SetText(w.GoodsDesText, data->Desc.value_or(""));
    const ResourceType type = data->ResType;
    // All five are set on each selection, so whatever the previous item had opened is closed again
    // when the type differs.
    UIUtils::SetShown(w.SourceButtonGO, type == ResourceType::CardDebris);
    UIUtils::SetShown(w.UseMuseumResBtnGo, type == ResourceType::MuseumItem);
    UIUtils::SetShown(w.UseCarnetBtnGo, type == ResourceType::Carnet);
    UIUtils::SetShown(w.OpenHangUpPanleGo, type == ResourceType::HangUpBox);
    UIUtils::SetShown(w.OpenBoxPanleGo, type == ResourceType::AwardBox);
    if (type == ResourceType::AwardBox) {
        // A batch starts at everything held, up to kBatchMax. The button states are judged
        // afterwards because they depend on the new number.
        ChangeBoxNum(data->Count);
        JudgeBtnGray();
    } else if (type == ResourceType::HangUpBox) {
        ChangeHuangBoxNum(data->Count);
        auto domains = Modules::DomainModule();
        // Stays 0 without the domain module or when the product yields nothing. That value greys
        // the open button here and makes OnClickUseHungUpBoxBtn refuse with a toast.
        ResProductSpeed = domains ? domains->GetProduct_V2(HangUpBoxProduct(data->ResId), 0) : 0.0f;
        if (w.OpenHangUpBoxBtn) LogicUtils::SetAllGray(w.OpenHangUpBoxBtn->owner(), ResProductSpeed == 0);
        JudgeHuangBtnGray();
    }
}

// ---------------------------------------------------------------- batches

namespace {
// Only the chosen number is coloured: 3 of 12 reads as a coloured 3 followed by "/12".
std::string BatchLabel(int64_t chosen, int64_t held) {
    return "<color=#018730ff>" + std::to_string(chosen) + "</color>/" + std::to_string(held);
}
}  // namespace

// Limits the number from above only; the lower end of 1 is kept by StepBatch. The label shows the
// full held count, so it can exceed the number that may be chosen.
void KnapsackView::ChangeBoxNum(int64_t n) {
    BoxNum = std::min(n, kBatchMax);
    if (wrapper) UIUtils::SetText(wrapper->BoxCunt, BatchLabel(BoxNum, selectGoodsData ? selectGoodsData->Count : 0));
}

void KnapsackView::ChangeHuangBoxNum(int64_t n) {
    huangBoxNum = std::min(n, kBatchMax);
    if (wrapper) UIUtils::SetText(wrapper->BoxHangUpCunt, BatchLabel(huangBoxNum, selectGoodsData ? selectGoodsData->Count : 0));
}

void KnapsackView::JudgeBtnGray() {
    if (!wrapper) return;
    const int64_t held = selectGoodsData ? selectGoodsData->Count : 0;
    // Adding ends at the held count or at kBatchMax, whichever is lower. With a single box held,
    // both buttons are grey.
    SetGray(wrapper->addBtn, BoxNum == held || BoxNum > kBatchMax - 1);
    SetGray(wrapper->subtractBtn, BoxNum == 1);
}

void KnapsackView::JudgeHuangBtnGray() {
    if (!wrapper) return;
    const int64_t held = selectGoodsData ? selectGoodsData->Count : 0;
    SetGray(wrapper->addHangUpBtn, huangBoxNum == held || huangBoxNum > kBatchMax - 1);
    SetGray(wrapper->subtractHangUpBtn, huangBoxNum == 1);
}

// One step of either batch. `chosen` refers to BoxNum or huangBoxNum, and `change` and `judge`
// must belong to the same one, since `change` does the writing. With 5 held and 5 chosen, adding
// toasts the limit and leaves 5; at 1, subtracting does nothing, silently. The button states are
// judged in every case.
void KnapsackView::StepBatch(int64_t& chosen, bool add, void (KnapsackView::*change)(int64_t),
                             void (KnapsackView::*judge)()) {
    const int64_t held = selectGoodsData ? selectGoodsData->Count : 0;
    if (add) {
        if (chosen >= held || chosen > kBatchMax - 1) Toast(LANG(kBatchLimit));
        else (this->*change)(chosen + 1);
    } else if (chosen > 1) {
        (this->*change)(chosen - 1);
    }
    (this->*judge)();
}

void KnapsackView::OnClickCommentBoxAddBtn() {
    StepBatch(BoxNum, true, &KnapsackView::ChangeBoxNum, &KnapsackView::JudgeBtnGray);
}
void KnapsackView::OnClickCommentBoxSubtractBtn() {
    StepBatch(BoxNum, false, &KnapsackView::ChangeBoxNum, &KnapsackView::JudgeBtnGray);
}
void KnapsackView::OnClickHuangUpBoxAddBtn() {
    StepBatch(huangBoxNum, true, &KnapsackView::ChangeHuangBoxNum, &KnapsackView::JudgeHuangBtnGray);
}
void KnapsackView::OnClickHuangUpBoxSubtractBtn() {
    StepBatch(huangBoxNum, false, &KnapsackView::ChangeHuangBoxNum, &KnapsackView::JudgeHuangBtnGray);
}

// Repeats a step while the button is held, faster the longer it lasts: kHoldSlowSteps steps with
// the slow pause, kHoldFastSteps with the fast one, then one per frame. The loop has no end of its
// own and relies on Bind's pointer handlers to stop it. Each branch must wait, or the loop would
// never give the frame back.
eng::Routine KnapsackView::LongClick(eng::Button* button, void (KnapsackView::*step)()) {
    (void)button;
    // A release before this pause is over stops the coroutine without a step, leaving a short
    // press to the click listener alone.
    co_await eng::wait_seconds(kHoldFirst);
    for (int done = 1;; ++done) {
        (this->*step)();
        if (done <= kHoldSlowSteps) co_await eng::wait_seconds(kHoldSlow);
        else if (done <= kHoldSlowSteps + kHoldFastSteps) co_await eng::wait_seconds(kHoldFast);
        else co_await eng::next_frame();
    }
}

// ---------------------------------------------------------------- openings

void KnapsackView::AfterOpening(const AwardData::List& awards, int title) {
    AwardData::List shown = awards;
    AwardReceiveDialog::Show(LANG(title), shown, false);
    // The current tab is requested at once, while the other flagged tabs wait for their next
    // visit. Opened from Consumables, Debris and Materials are thus fetched later, and Equip and
    // Books keep using their cache.
    for (GoodsType t : kFlaggedByOpening) goodsForceRefresh[static_cast<size_t>(t)] = true;
    RefreshGoodsPanleByType(curSelectGoodsType, true);
}

void KnapsackView::OnClickUseCommentBoxBtn() {
    if (!selectGoodsData || selectGoodsData->ResType != ResourceType::AwardBox) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kOpenBoxCmd) + ": no server connection");
    // The server gets type, id and number joined by commas in one string: 3 boxes with id 12 give
    // the type number followed by ",12,3".
    const std::string useBox = std::to_string(static_cast<int>(selectGoodsData->ResType)) + "," +
                               std::to_string(selectGoodsData->ResId) + "," + std::to_string(BoxNum);
    const auto weak = Self();
    rpc->RpcWait(kOpenBoxCmd, {{"useBox", useBox}}, ZRCallBackobject([weak](const eng::Json& rst) {
                     // Decoding comes before the test of the view, because it also applies the
                     // reply; closing the screen in the meantime must not skip that.
                     AwardData::List awards = KnapsackHelper::ParseAwards(&rst, "addResource");
                     auto self = weak.lock();
                     if (!self || IsNone(self) || awards.empty()) return;
                     self->AfterOpening(awards, kAwardBoxTitle);
                 }),
                 ZRCallBackString([](const std::string& error) { eng::log::error(std::string(kOpenBoxCmd) + ": " + error); }));
}

void KnapsackView::OnClickUseHungUpBoxBtn() {
    if (!selectGoodsData || selectGoodsData->ResType != ResourceType::HangUpBox) return;
    // Stops before any request is sent, so no box is spent on a product that yields nothing.
    if (ResProductSpeed == 0) {
        Toast(LANG(kNoProduct));
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kOpenHangUpBoxCmd) + ": no server connection");
    const auto weak = Self();
    rpc->RpcWait(kOpenHangUpBoxCmd,
                 {{"type", static_cast<int>(ResourceType::HangUpBox)}, {"boxid", selectGoodsData->ResId}, {"count", huangBoxNum}},
                 ZRCallBackobject([weak](const eng::Json& rst) {
                     // This reply nests its sections one level deeper: "subRes" holds
                     // "subResource" and "addRes" holds "addResource". The end iterator stands for
                     // a missing section as well as for a reply that is no object.
                     const auto spent = rst.is_object() ? rst.find("subRes") : rst.end();
                     // The result is dropped on purpose: the spent boxes are decoded for the
                     // effect on the player's data and are not shown as awards.
                     if (spent != rst.end()) AwardData::Parse(*spent, "subResource");
                     const auto gained = rst.is_object() ? rst.find("addRes") : rst.end();
                     AwardData::List awards =
                         KnapsackHelper::ParseAwards(gained != rst.end() ? &*gained : nullptr, "addResource");
                     // ParseAwards returns an empty list for null without logging, so the missing
                     // section is reported here.
                     if (gained == rst.end()) eng::log::warning(std::string(kOpenHangUpBoxCmd) + ": no \"addRes\"");
                     auto self = weak.lock();
                     if (!self || IsNone(self) || awards.empty()) return;
                     self->AfterOpening(awards, kHangUpBoxTitle);
                 }),
                 ZRCallBackString([](const std::string& error) {
                     eng::log::error(std::string(kOpenHangUpBoxCmd) + ": " + error);
                 }));
}

// ---------------------------------------------------------------- sources, museum items, carnets

void KnapsackView::OnClickSource() {
    if (!selectGoodsData) return;
    ResourceMaskDetailInfoCtrl::ShowPlayerRes(selectGoodsData->ResType, selectGoodsData->ResId);
}

void KnapsackView::OnClickActivationBtn() {
    if (!selectGoodsData) return;
    const std::string type = std::to_string(static_cast<int>(selectGoodsData->ResType));
    const std::string id = std::to_string(selectGoodsData->ResId);
    // Two lookups lead to the target: type and id find the info row, whose "forward" cell is the
    // id of a row in the second table. A gap at any point leaves `row` null and ends in the one
    // warning below.
    ZRSqliteRowPtr info = ZRSqlite::inst().CacheQueryOne("t_resourece_info", {"r_type", "r_id"}, {type, id});
    const std::string* forward = info ? info->Find("forward") : nullptr;
    ZRSqliteRowPtr row = forward ? ZRSqlite::inst().CacheQueryOne("t_resourece_forward", "id", *forward) : nullptr;
    if (!row) {
        eng::log::warning("knapsack: museum item " + type + "_" + id + " has no forward row");
        return;
    }
    const auto config = std::make_shared<JumpToFunctionConfig>(*row);
    const auto condition = config->ConditionConfig();
    if (!condition) return;
    auto conditions = Modules::ConditionModule();
    if (!conditions) return eng::log::error("knapsack: no condition module");
    // The answer may come after this method has returned, so the callback holds its own copies of
    // `config` and `condition`. It does not use the view and needs no weak pointer.
    conditions->CheckById(
        [config, condition](bool ok) {
            if (!ok) return Toast(condition->desc);
            // The first parameter is required and the second optional: with only one present, the
            // jump receives an empty string as its second argument.
            const auto& p = config->ForwardParams();
            if (p.empty()) return eng::log::warning("knapsack: forward " + std::to_string(config->ID()) + " names no map");
            AdventureView::JumpToAdvMapTile(p[0], p.size() > 1 ? p[1] : std::string());
        },
        condition->id);
}

void KnapsackView::OnClickUseCarnet() {
    if (!selectGoodsData) return;
    auto carnet = Dialogs::CarnetDialog();
    if (!carnet || IsNone(carnet)) return eng::log::error("knapsack: the carnet dialog is not made");
    // The values are passed by position, so their order and types must match what the dialog
    // reads.
    const eng::rt::Args args{selectGoodsData->ResId, 0, false};
    UIUtils::ShowBlur(carnet, &args);
}
