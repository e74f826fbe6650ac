/*
 * Builds the museum dialog's two pages, items and animals, and switches between them. OnInit binds
 * the view and hooks up the buttons; DoViewShonAnimation then fills both lists and opens on the
 * item page. A tab click changes selectType and passes through SelectType, which toggles the
 * figures, tab marks and area tabs without rebuilding any entry. Refresh rebuilds the selected
 * page in place, and hiding empties the lists so that the next showing can fill them again. The
 * show methods append entries, so a list has to be cleared before it is built again.
 */
#include "modes/collection/museum/screens/MuseumDialog.h"

#include <fmt/format.h>

#include "cards/CardModule.h"
#include "engine/anim_events.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "modes/collection/museum/screens/MuseumAnimalScreens.h"
#include "modes/collection/museum/screens/MuseumItemScreens.h"
#include "modes/modules/DomainModule.h"
#include "player/BuffModule.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/bindings/Museum.h"
#include "ui/bindings/UIWrapperBinding.h"
#include "ui/bindings/generated/Museum.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {

constexpr const char* kMuseumDialogColor = "<color=#89532D>";
constexpr const char* kMuseumDialogColorEnd = "</color>";
constexpr const char* kMuseumDialogColon = "：";
// Only this dynasty's bonuses are summed up.
constexpr const char* kMuseumDialogDynasty = "1";

// Gives null while the image is gone or has no model yet, so callers must accept a missing figure;
// MuseumDialogPlay does.
eng::Animator* MuseumDialogFigure(const Hot<UIRenderImage>& image) {
    auto render = image.lock();
    if (!render || IsNone(render) || !render->Model()) return nullptr;
    return UIWrapper::detail::FirstAnimatorAtOrBelow(render->Model()->transform());
}

void MuseumDialogPlay(eng::Animator* animator, const char* state) {
    if (animator) animator->play(state);
}

void MuseumDialogTabMark(const Hot<MuseumTypeSelectCtrl>& tab, bool shown) {
    if (auto t = tab.lock(); t && !IsNone(t)) UIUtils::SetShown(t->selectImage, shown);
}

void MuseumDialogBadge(MuseumTabParts* tab, bool shown) {
    if (tab) UIUtils::SetShown(tab->RedPoint, shown);
}

// Moves `target` to each anchored x in turn, each move after the one before.
void MuseumDialogSlide(eng::SceneObject& target, float from, const float (&xs)[3], size_t step = 0) {
    // Only the first step places the target at the start, which also zeroes its y and z. Later
    // steps continue from where the previous tween ended.
    if (step == 0) target.transform().set_local_position({from, 0, 0});
    // Ends the chain: steps 0, 1 and 2 index both xs and kSlideSeconds, so step 3 must not reach
    // them.
    if (step >= 3) return;
    auto* rect = target.get<eng::LayoutRect>();
    if (!rect) {
        eng::log::warning("museum: " + target.name() + " has no layout rect to slide");
        return;
    }
    // The tween may finish after the object is destroyed, so the callback holds a Ref and tests it
    // before going on. The array xs is captured by reference and must outlive the whole chain; the
    // static constexpr slide arrays do.
    const eng::Ref<eng::SceneObject> ref(&target);
    const float x = xs[step];
    eng::tween::anchored(*rect, {x, rect->anchored_position().y}, MuseumDialog::kSlideSeconds[step])
        ->on_complete([ref, from, &xs, step] {
            if (ref && !ref->destroyed()) MuseumDialogSlide(*ref, from, xs, step + 1);
        });
}

// A missing row gives an empty name and a warning, so the bonus line is still shown, with its
// value but no attribute name.
std::string MuseumDialogAttribute(int id) {
    auto cards = Modules::CardModule();
    const auto& table = cards ? cards->cache_t_card_attribute() : nullptr;
    auto row = table ? table->Get(std::to_string(id)) : nullptr;
    if (!row) {
        eng::log::warning(fmt::format("museum: no t_card_attribute row {}", id));
        return "";
    }
    return row->name;
}

// The name is taken from the level 1 row of the type, whatever level the player's domain has.
std::string MuseumDialogDomain(int type) {
    auto domains = Modules::DomainModule();
    auto row = domains ? domains->Get(type, 1) : nullptr;
    if (!row) {
        eng::log::warning(fmt::format("museum: no level-1 domain row of type {}", type));
        return "";
    }
    return row->name;
}

std::string MuseumDialogPercent(float value) {
    return CompositeFormat::Format("{0:P0}", {zr_numtext::Float(value)});
}

// The first entry, in table order, that can be activated (no record) or
// upgraded below its top level now.
template <class Infos, class DataOf, class Check, class MaxOf>
bool MuseumDialogActionable(const Infos& infos, DataOf dataOf, Check check, MaxOf maxOf) {
    for (const auto& info : infos) {
        const auto data = dataOf(info->id);
        // The conditional binds looser than &&, so the level limit applies only to entries with a
        // record. With a top level of 5, a passing check counts at level 4 but not at level 5;
        // without a record the check alone decides.
        if (!data ? check(nullptr, *info) : check(data.get(), *info) && data->level < maxOf(*info)) return true;
    }
    return false;
}

std::string MuseumDialogColored(const std::string& text) { return kMuseumDialogColor + text + kMuseumDialogColorEnd; }

}  // namespace

void MuseumDialog::OnInit() {
    // If the wrapper can't be made, wrapper_ stays null and the dialog has no content.
    // DoViewShonAnimation, OnShown, Refresh and OnClearItem test for that; the private page
    // methods rely on their callers having done so.
    eng::guarded("MuseumDialog", [&] { wrapper_ = UIWrapper::UIWrapper_MuseumDialog::CreateWrapper(transform.get()); });
    if (!wrapper_) return;
    set_content(wrapper_->gameObject.get());
    ctrls = {wrapper_->ctrl, wrapper_->ctrl1};
    // InitLabel appends to this list, so it starts empty here.
    areaToggles.clear();
    if (!YryAnimator) YryAnimator = MuseumDialogFigure(wrapper_->YryRenderImage);
    if (!PandaAnimator) PandaAnimator = MuseumDialogFigure(wrapper_->PandaRenderImage);
    // The listeners hold the dialog weakly: a button neither keeps it alive nor calls into it once
    // it is gone.
    auto weak = museum_screens::WeakOf(this);
    if (auto close = wrapper_->CloseBtn.lock())
        close->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
        });
    if (auto items = wrapper_->Btn_Museum.lock())
        items->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickMuseumBtn();
        });
    if (auto animals = wrapper_->Btn_MuseumAnimal.lock())
        animals->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickMuseumAnimalBtn();
        });
    // Captions set before this point are kept; otherwise there is one caption and so one area tab.
    if (typeTextStr.empty()) typeTextStr = {LANG(968)};
    InitLabel();
}

void MuseumDialog::InitLabel() {
    if (!wrapper_->Label_Btn) return;
    auto weak = museum_screens::WeakOf(this);
    for (size_t i = 0; i < typeTextStr.size(); ++i) {
        auto tab = MuseumSelectAreaCtrl::GetTagBtn(&wrapper_->Label_Btn->transform());
        if (!tab) continue;
        areaToggles.push_back(tab);
        // The key handed to the tab is its index in typeTextStr, as text: "0" for the first.
        tab->Init(std::to_string(i), typeTextStr[i], [weak](const std::string& key) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnMuseumTypeSelect(key);
        });
        // Turning the first tab on also matters for badges, since RefreshMuseumToggleRedPoint
        // updates only tabs that are on.
        if (i == 0 && tab->toggle) tab->toggle->set_is_on(true);
    }
}

void MuseumDialog::OnMuseumTypeSelect(const std::string&) {
    // The single area tab only carries its caption and badge.
}

void MuseumDialog::OnClickMuseumBtn() {
    // A click on the page already shown is ignored, so its slide-in doesn't restart. Otherwise
    // selectType has to change before OnClickMusem, because SelectType reads it.
    if (selectType == MuseumOpenType::MuseumItem) return;
    selectType = MuseumOpenType::MuseumItem;
    OnClickMusem(true);
}

void MuseumDialog::OnClickMuseumAnimalBtn() {
    if (selectType == MuseumOpenType::Animal) return;
    selectType = MuseumOpenType::Animal;
    OnClickMuseumAnimal(true);
}

void MuseumDialog::DoViewShonAnimation(Done callback) {
    if (wrapper_) UIUtils::PopupDialog(content(), {});
    // Runs right after the popup is started, without waiting for it to end, and also when there is
    // no wrapper.
    if (callback) callback();
    if (!wrapper_) return;
    // Each showing starts on the item page, even if the animal page was open when the dialog was
    // last hidden.
    selectType = MuseumOpenType::MuseumItem;
    // Both lists are built under active parents.
    UIUtils::SetShown(wrapper_->GO_Item_Parent, true);
    UIUtils::SetShown(wrapper_->GO_Animal, true);
    ShowItem();
    ShowAnimal();
    // Comes after both lists are built, since it hides the animal page that had to be active for
    // building.
    OnClickMusem(true);
}

void MuseumDialog::OnClickMusem(bool isPlay) {
    SelectType();
    UIUtils::SetText(wrapper_->Text_Title_Name, LANG(971));
    UIUtils::SetShown(wrapper_->GO_Item_Parent, true);
    UIUtils::SetShown(wrapper_->GO_Animal, false);
    if (isPlay) ItemCheckAnim();
}

void MuseumDialog::OnClickMuseumAnimal(bool isPlay) {
    SelectType();
    UIUtils::SetText(wrapper_->Text_Title_Name, LANG(972));
    UIUtils::SetShown(wrapper_->GO_Item_Parent, false);
    UIUtils::SetShown(wrapper_->GO_Animal, true);
    if (isPlay) AnimalCheckAnim();
}

// Brings figures, tab marks and area tabs in line with selectType, which the caller must have set.
// The area tabs belong to the item page and are hidden on the animal page.
void MuseumDialog::SelectType() {
    const bool items = selectType == MuseumOpenType::MuseumItem;
    MuseumDialogPlay(YryAnimator, items ? "bian" : "yuruyi");
    MuseumDialogPlay(PandaAnimator, items ? "qishenqian" : "qi");
    MuseumDialogTabMark(wrapper_->ctrl, items);
    MuseumDialogTabMark(wrapper_->ctrl1, !items);
    UIUtils::SetShown(wrapper_->Label_Btn, items);
}

void MuseumDialog::ItemCheckAnim() {
    // Starts at x -1000, overshoots to 33 in 0.5 s, swings back to -20 in 0.2 s and settles at 0
    // in 0.1 s.
    if (wrapper_->GO_Item_Parent) MuseumDialogSlide(*wrapper_->GO_Item_Parent, -1000.0f, kItemSlide);
}

void MuseumDialog::AnimalCheckAnim() {
    // Slides the content inside the page rather than GO_Animal itself, from x 1000 past its
    // resting place to -132, then to -50 and finally -77.7.
    if (wrapper_->GO_content) MuseumDialogSlide(*wrapper_->GO_content, 1000.0f, kAnimalSlide);
}

// Appends one entry for every table row, whether or not the player has a record for it. Calling it
// without clearing GO_Item_Parent first would double the entries.
void MuseumDialog::ShowItem() {
    const auto module = museum_screens::Module();
    if (!module || !wrapper_->GO_Item_Parent) return;
    for (const auto& info : module->GetCache())
        MuseumItemCtrl::Create(&wrapper_->GO_Item_Parent->transform(), info, module->GetData(info->id));
}

void MuseumDialog::ShowAnimal() {
    const auto module = museum_screens::Module();
    if (module && wrapper_->GO_Animal_Anchor)
        for (const auto& info : module->GetAnimalCache())
            MuseumAnimalItemCtrl::Create(&wrapper_->GO_Animal_Anchor->transform(), info,
                                         module->GetAnimalData(info->id));
    // Hides the page after the first build only. Refresh also comes through here with the animal
    // page open, and that page must stay visible.
    if (fristIn) {
        UIUtils::SetShown(wrapper_->GO_Animal, false);
        fristIn = false;
    }
    ShowProp();
}

// Lines come in a fixed order: flat attribute values, attribute percentages, the bonuses of the
// one dynasty, then domain percentages. The first three groups keep font size 0, the domain lines
// use kDomainFontSize.
std::vector<MuseumDialog::PropLine> MuseumDialog::PropLines(const AttributeData& buff) {
    std::vector<PropLine> lines;
    for (const auto& [id, value] : buff.card_attribute_values)
        lines.push_back({MuseumDialogColored(MuseumDialogAttribute(id) + kMuseumDialogColon + zr_numtext::Float(value))});
    for (const auto& [id, value] : buff.card_attribute_percents)
        lines.push_back({MuseumDialogColored(MuseumDialogAttribute(id) + kMuseumDialogColon + MuseumDialogPercent(value))});
    if (auto dynasty = buff.card_dynasty_attribute_values.find(kMuseumDialogDynasty);
        dynasty != buff.card_dynasty_attribute_values.end())
        for (const auto& [id, value] : dynasty->second)
            lines.push_back({MuseumDialogColored(LANG(973) + MuseumDialogAttribute(id) + zr_numtext::Float(value))});
    for (const auto& [type, value] : buff.domain_attribute_percents) {
        std::string head;
        // Format throws when the language text is not a valid format. The fallback fills the
        // placeholders instead, so one bad text doesn't cost the whole summary.
        try {
            head = CompositeFormat::Format(LANG(974), {MuseumDialogDomain(type)});
        } catch (const std::exception&) {
            eng::log::warning("museum: language text 974 is no format text");
            head = CompositeFormat::FillPlaceholders(LANG(974), {MuseumDialogDomain(type)});
        }
        lines.push_back({MuseumDialogColored(head + MuseumDialogPercent(value)), kDomainFontSize});
    }
    return lines;
}

void MuseumDialog::ShowProp() {
    // ShowAnimal calls this on every rebuild while Refresh clears only the animal entries, so the
    // old summary is removed here. That happens before the module test, leaving the summary empty
    // when there is no module.
    museum_screens::ClearLines(wrapper_->GO_Prop_Anchor);
    const auto module = museum_screens::Module();
    if (!module || !wrapper_->GO_Prop_Anchor) return;
    for (const auto& line : PropLines(module->GetAnimalAllBuff()))
        museum_screens::AddLine(&wrapper_->GO_Prop_Anchor->transform(), museum_screens::LineStyle::Growth, line.text,
                                true, false, line.fontSize);
}

// Without a module the answer is false, so the badge stays off.
bool MuseumDialog::CheckMuseumRedPoint() {
    const auto module = museum_screens::Module();
    return module && MuseumDialogActionable(
                         module->GetCache(), [&](const std::string& id) { return module->GetData(id); },
                         [&](const MuseumItemData* data, const MuseumInfo& info) { return module->CheckRedPoint(data, info); },
                         [](const MuseumInfo& info) { return info.maxlevel; });
}

bool MuseumDialog::CheckMuseumAnimalRedPoint() {
    const auto module = museum_screens::Module();
    return module && MuseumDialogActionable(
                         module->GetAnimalCache(), [&](const std::string& id) { return module->GetAnimalData(id); },
                         [&](const MuseumAnimalData* data, const MuseumAnimalInfo& info) {
                             return module->CheckMuseumAnimal(data, info);
                         },
                         [](const MuseumAnimalInfo& info) { return info.max_level; });
}

void MuseumDialog::RefreshMuseumBtnRedPoint() {
    if (auto tab = wrapper_->ctrl.lock(); tab && !IsNone(tab)) MuseumDialogBadge(tab.get(), CheckMuseumRedPoint());
}

void MuseumDialog::RefreshMuseumAnimalBtnRedPoint() {
    if (auto tab = wrapper_->ctrl1.lock(); tab && !IsNone(tab))
        MuseumDialogBadge(tab.get(), CheckMuseumAnimalRedPoint());
}

// Updates only area tabs that are on, whereas OnShown sets the badge on all of them.
void MuseumDialog::RefreshMuseumToggleRedPoint() {
    const bool shown = CheckMuseumRedPoint();
    for (const auto& tab : areaToggles)
        if (tab && !IsNone(tab) && tab->toggle && tab->toggle->is_on()) MuseumDialogBadge(tab.get(), shown);
}

void MuseumDialog::OnShown() {
    if (!wrapper_) return;
    RefreshMuseumBtnRedPoint();
    RefreshMuseumAnimalBtnRedPoint();
    const bool shown = CheckMuseumRedPoint();
    for (const auto& tab : areaToggles)
        if (tab && !IsNone(tab)) MuseumDialogBadge(tab.get(), shown);
}

void MuseumDialog::Refresh() {
    // A hidden dialog holds no entries; its next showing builds them.
    if (!wrapper_ || !shown()) return;
    // Only the selected page is rebuilt. The old entries go first, then the page is made active
    // without a slide-in, and only then are new entries added, because they are built under an
    // active parent.
    if (selectType == MuseumOpenType::Animal) {
        museum_screens::ClearLines(wrapper_->GO_Animal_Anchor);
        OnClickMuseumAnimal(false);
        ShowAnimal();
        RefreshMuseumAnimalBtnRedPoint();
        return;
    }
    museum_screens::ClearLines(wrapper_->GO_Item_Parent);
    OnClickMusem(false);
    ShowItem();
    RefreshMuseumBtnRedPoint();
    RefreshMuseumToggleRedPoint();
}

// Empties both lists and the summary, whichever page was open, because the next showing appends to
// all three.
void MuseumDialog::OnClearItem() {
    if (!wrapper_) return;
    museum_screens::ClearLines(wrapper_->GO_Item_Parent);
    museum_screens::ClearLines(wrapper_->GO_Animal_Anchor);
    museum_screens::ClearLines(wrapper_->GO_Prop_Anchor);
}

void MuseumDialog::OnHide() { OnClearItem(); }
