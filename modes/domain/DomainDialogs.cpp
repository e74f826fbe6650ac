/*
 * Shows the domain popup, the lists of production per minute and the star-up result. Each OnInit
 * builds a wrapper around its prefab and hooks up whatever listeners the dialog has; where that
 * fails the wrapper stays null, and the later methods test for it before they touch a widget.
 * OnShown then fills the widgets from the marked parameters and the domain module. The details
 * panel creates its own resource list dialog, opens it on a click and disposes of it with itself;
 * both print their numbers through DomainProductText.
 */
#include "modes/domain/DomainDialogs.h"

#include <cmath>

#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/widgets.h"
#include "flow/DomainWidgets.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "modes/ModeDialogs.h"
#include "modes/modules/DomainModule.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/bindings/generated/Hook.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

// The object must already be owned by a shared_ptr, as shared_from_this throws otherwise, so a
// constructor is too early to call this. The cast is unchecked.
template <class T>
std::weak_ptr<T> DomainDialogWeak(T* self) {
    return std::static_pointer_cast<T>(self->shared_from_this());
}

}  // namespace

// ---------------------------------------------------------------- popup

void DomainPopupDialog::RegisterMembers(eng::rt::ClassBuilder<DomainPopupDialog>&) {
    // The numbers are the places of the arguments a caller passes, so changing one means changing
    // each call that shows the popup.
    UIParamAttribute::Mark(0, &DomainPopupDialog::type, "type");
    UIParamAttribute::Mark(1, &DomainPopupDialog::position, "position");
    UIParamAttribute::Mark(2, &DomainPopupDialog::mask, "mask");
}

void DomainPopupDialog::OnInit() {
    eng::guarded("DomainPopupDialog", [&] { wrapper = UIWrapper::UIWrapper_DomainPopupDialog::CreateWrapper(transform.get()); });
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    auto weak = DomainDialogWeak(this);
    // Builds a listener from a member function. It holds the dialog weakly: the dialog owns the
    // wrapper with the buttons, and a strong pointer in a button's listener could close that
    // circle and keep the dialog alive for good.
    auto on = [weak](void (DomainPopupDialog::*act)()) {
        return [weak, act] {
            if (auto self = weak.lock(); self && !IsNone(self)) ((*self).*act)();
        };
    };
    if (wrapper->Btn_dispatch) wrapper->Btn_dispatch->on_click.add_listener(on(&DomainPopupDialog::OnDispatchClick));
    if (wrapper->Btn_upgrade) wrapper->Btn_upgrade->on_click.add_listener(on(&DomainPopupDialog::OnUpgradeClick));
    if (wrapper->Btn_bg) wrapper->Btn_bg->on_click.add_listener(on(&DomainPopupDialog::Hide));
}

void DomainPopupDialog::OnShown() {
    if (!wrapper) return;
    // The panel sits two units above the given point: position (3, 4, 0) puts it at (3, 6, 0).
    if (wrapper->GO_details) wrapper->GO_details->transform().set_position(position + offset);
    if (wrapper->GO_mask) wrapper->GO_mask->set_active(mask);
}

void DomainPopupDialog::OnDispatchClick() {
    eng::rt::Args args{type};
    UIUtils::ShowBlur(Dialogs::DomainDispatchDialog(), &args);
}

void DomainPopupDialog::OnUpgradeClick() {
    eng::rt::Args args{type};
    UIUtils::ShowBlur(Dialogs::AdventureResBuildingDialog(), &args);
}

// ---------------------------------------------------------------- production texts

std::string DomainProductText(int type) {
    auto domains = Modules::DomainModule();
    const float product = domains ? domains->GetProduct_V2(type, 0) : 0.0f;
    int whole = 0;
    // Converting a float outside int's range is undefined behaviour, so NaN, infinities and values
    // that are too large are caught before the cast. The largest float below 2147483648 is
    // 2147483520, which still fits. The cast cuts toward zero: 12.9 gives "12/m".
    if (std::isfinite(product) && product > -2147483649.0f && product < 2147483648.0f)
        whole = static_cast<int>(product);
    else
        eng::log::warning("domain " + std::to_string(type) + ": the production " + zr_numtext::Float(product) +
                          " is no number in range; 0 is shown");
    return std::to_string(whole) + "/m";
}

// ---------------------------------------------------------------- resource list

void DomainResItem::RegisterMembers(eng::rt::ClassBuilder<DomainResItem>& c) {
    c.field("icon", &DomainResItem::icon);
    c.field("text", &DomainResItem::text);
}

void DomainResourceDialog::OnInit() {
    eng::guarded("DomainResourceDialog",
                 [&] { wrapper = UIWrapper::UIWrapper_DomainResourceDialog::CreateWrapper(transform.get()); });
    if (wrapper) set_content(wrapper->gameObject.get());
}

void DomainResourceDialog::OnShown() {
    ShowNormalResItem();
    ShowSpecialResItem();
}

void DomainResourceDialog::OnHide() {
    if (!wrapper) return;
    // Showing only appends rows, so without this a second show would list 12 and 4 rows in place
    // of 6 and 2.
    for (eng::Transform* group : {wrapper->GO_ComContent.get(), wrapper->GO_AdvContent.get()})
        if (group) LogicUtils::ClearAllOldContents(*group);
}

void DomainResourceDialog::ShowNormalResItem() {
    if (wrapper) ShowResItems(wrapper->GO_ComContent.get(), {1, 2, 3, 4, 5, 6});
}

void DomainResourceDialog::ShowSpecialResItem() {
    if (wrapper) ShowResItems(wrapper->GO_AdvContent.get(), {8, 9});
}

void DomainResourceDialog::ShowResItems(eng::Transform* parent, std::initializer_list<int> types) {
    if (!parent) return;
    for (int type : types) {
        std::shared_ptr<DomainResItem> row;
        // Each row is made under its own guard, so a type whose row fails is left out and the rest
        // still appear.
        eng::guarded("DomainResItem", [&] { row = UIUtils::CreateUIElement<DomainResItem>(parent, PATH); });
        if (!row) continue;
        domain_widgets::ShowFirstProduceIcon(row->icon.get(), type);
        if (row->text) row->text->set_text(DomainProductText(type));
    }
}

// ---------------------------------------------------------------- details panel

void DomainDetailsDialog::OnCreate() {
    UIDialog::OnCreate();
    // Inside this class the plain name means the member, so the type needs the leading `::`.
    DomainResourceDialog = UIDialog::CreateDialog<::DomainResourceDialog>();
}

void DomainDetailsDialog::OnInit() {
    eng::guarded("DomainDetailsDialog",
                 [&] { wrapper = UIWrapper::UIWrapper_DomainDetailsDialog::CreateWrapper(transform.get()); });
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    auto weak = DomainDialogWeak(this);
    if (auto details = wrapper->details.lock(); details && !IsNone(details))
        details->onClick().add_listener([weak] {
            auto self = weak.lock();
            // OnDispose sets the pointer to null, so a click that arrives later opens nothing.
            if (!self || IsNone(self) || !self->DomainResourceDialog) return;
            eng::rt::Args none;
            UIUtils::ShowBlur(self->DomainResourceDialog, &none);
        });
    if (UIGrid* grid = wrapper->items.get())
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->RenderItem(index, item);
        });
}

void DomainDetailsDialog::OnShown() {
    if (wrapper)
        if (UIGrid* grid = wrapper->items.get()) grid->set_Count(kItems);
}

// Grid indexes start at 0 and types at 1, so the six items stand for types 1 to 6. An item of
// another class is passed over.
void DomainDetailsDialog::RenderItem(int index, UIBase* item) {
    auto* produce = dynamic_cast<UIWrapper::UIWrapper_ProductivityItem*>(item);
    if (!produce) return;
    const int type = index + 1;
    if (produce->Text_num) produce->Text_num->set_text(DomainProductText(type));
    domain_widgets::ShowFirstProduceIcon(produce->Image_icon.get(), type);
}

void DomainDetailsDialog::OnDispose() {
    // The list is a dialog of its own, created in OnCreate, so it has to be disposed of here,
    // before the base class takes this panel down.
    if (DomainResourceDialog && !IsNone(DomainResourceDialog)) DomainResourceDialog->Dispose();
    DomainResourceDialog = nullptr;
    UIDialog::OnDispose();
}

// ---------------------------------------------------------------- star-up screen

void DomainUpstarDialog::RegisterMembers(eng::rt::ClassBuilder<DomainUpstarDialog>&) {
    // The caller has to pass the old bonus, since the domain record read in OnShown already holds
    // the new star.
    UIParamAttribute::Mark(0, &DomainUpstarDialog::type, "type");
    UIParamAttribute::Mark(1, &DomainUpstarDialog::path, "path");
    UIParamAttribute::Mark(2, &DomainUpstarDialog::beforeAddtion, "beforeAddtion");
}

std::string DomainUpstarDialog::PercentText(float fraction) { return zr_numtext::Float(fraction * 100) + "%"; }

void DomainUpstarDialog::OnInit() {
    eng::guarded("DomainUpstarDialog", [&] { wrapper = UIWrapper::UIWrapper_DomainUpstarDialog::CreateWrapper(transform.get()); });
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    auto weak = DomainDialogWeak(this);
    // The row after lights its last s items, the row before its last s - 1.
    for (auto [grid, limit] : {std::pair{wrapper->afterStars.get(), 9}, std::pair{wrapper->beforeStars.get(), 10}})
        if (grid)
            grid->itemRenderer.AddListener([weak, limit = limit](int index, UIBase* item) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->RenderStar(index, item, limit);
            });
}

// With 3 stars the after row (limit 9) lights indexes 7, 8 and 9, and the before row (limit 10)
// lights 8 and 9, one star fewer. Without a domain record the star counts as 0 and both rows stay
// dark, as the smallest difference, 9 - 9, is not below 0.
void DomainUpstarDialog::RenderStar(int index, UIBase* item, int limit) {
    if (!item || !item->gameObject) return;
    if (eng::Transform* lit = item->gameObject->transform().find("GO_active"))
        lit->owner().set_active(limit - index < (data ? data->star : 0));
}

void DomainUpstarDialog::OnShown() {
    auto domains = Modules::DomainModule();
    // Both must be set before the grids get their count below, because RenderStar reads
    // data->star. A missing record or level row is logged, and the screen still opens, with no
    // name and no building.
    data = domains ? domains->FindData(type) : nullptr;
    info = domains && data ? domains->Get(type, data->level) : nullptr;
    if (!data || !info) eng::log::warning("DomainUpstarDialog: no record or level row of domain " + std::to_string(type));
    if (!wrapper) return;
    for (UIGrid* grid : {wrapper->beforeStars.get(), wrapper->afterStars.get()})
        if (grid) grid->set_Count(kStars);
    const std::string name = info ? info->name : "";
    for (UILabel* label : {wrapper->beforeName.get(), wrapper->afterName.get()})
        if (label) label->set_content(name);
    for (const eng::Ref<eng::SceneObject>& holder : {wrapper->GO_after, wrapper->GO_before}) {
        if (!holder) continue;
        eng::Transform& t = holder->transform();
        // Each show adds a building to the holder, so the one from the show before is removed
        // first, even when no new one follows.
        if (t.child_count() > 0) eng::destroy_now(t.child(0).owner());
        if (info && !info->path.empty())
            if (eng::Ref<eng::SceneObject> model = LogicUtils::AddGameObjectChild(&t, info->path)) {
                eng::Transform& m = model->transform();
                // Multiplies the prefab's own scale instead of replacing it: a model at 0.5 ends
                // at 0.6.
                m.set_local_scale(m.local_scale() * kModelScale);
            }
    }
    if (UILabel* before = wrapper->bInfo.get()) before->set_content("(" + PercentText(beforeAddtion) + ")");
    if (UILabel* after = wrapper->aInfo.get())
        after->set_content("(<color=green>" + PercentText(domains && data ? domains->GetDomainStarAddition(data->star) : 0) +
                           "</color>)");
    // Before and after share one sprite, as both come from the same level row; with no sprite the
    // images stay as they are.
    if (auto sprite = domain_widgets::ProduceSprite(info.get()))
        for (eng::Image* image : {wrapper->Image_bProduct.get(), wrapper->Image_aProduct.get()})
            ZRResourcesHelper::LoadSpriteToImage(image, "CommonAtlas", *sprite);
}
