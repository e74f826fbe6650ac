/*
 * Lets the user pick one map row and hands its id to the caller. OnInit binds the buttons and the
 * grid's renderer, OnShown loads the rows and selects the current map, and Confirm turns the
 * selected index back into an id. Grid indexes are positions in `configs` throughout, so the rows
 * must keep their order while the dialog is open.
 */
#include "tools/editor/TilemapSelectDialog.h"

#include "engine/log.h"
#include "tools/editor/EditMapWidgets.h"

void TilemapSelectDialog::RegisterMembers(eng::rt::ClassBuilder<TilemapSelectDialog>&) {
    UIParamAttribute::Mark(0, &TilemapSelectDialog::current, "current");
    UIParamAttribute::Mark(1, &TilemapSelectDialog::callback, "callback");
}

namespace {

// An absent column reads as empty text, so callers need no null check.
std::string Cell(const ZRSqliteRow& row, const char* column) {
    const std::string* cell = row.Find(column);
    return cell ? *cell : std::string();
}

}  // namespace

void TilemapSelectDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_TilemapSelectDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    // Held weakly so the listeners do not keep the dialog alive; once it is gone they do nothing.
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto hide = [self] {
        if (auto d = std::dynamic_pointer_cast<TilemapSelectDialog>(self.lock())) d->Hide();
    };
    if (auto frame = std::dynamic_pointer_cast<EditMap::Frame>(wrapper->Frame.lock())) {
        if (UIButton* close = frame->closeBtn()) close->onClick().add_listener(hide);
        if (UIButton* cancel = frame->cancelBtn()) cancel->onClick().add_listener(hide);
        if (UIButton* confirm = frame->confirmBtn())
            confirm->onClick().add_listener([self] {
                if (auto d = std::dynamic_pointer_cast<TilemapSelectDialog>(self.lock())) d->Confirm();
            });
    } else {
        eng::log::error("TilemapSelectDialog: the template has no editor frame");
    }
    // Bound here, ahead of OnShown setting the count, so that items drawn from then on have a
    // renderer.
    if (UIGrid* maps = wrapper->maps.get())
        maps->itemRenderer.AddListener([self](int index, UIBase* item) {
            if (auto d = std::dynamic_pointer_cast<TilemapSelectDialog>(self.lock())) d->Render(index, item);
        });
}

void TilemapSelectDialog::Render(int index, UIBase* item) {
    // `configs` is none until OnShown has run, and the index is checked before it reaches the
    // rows.
    if (!item || !configs || index < 0 || index >= static_cast<int>(configs->size())) return;
    const ZRSqliteRow& row = *(*configs)[static_cast<size_t>(index)];
    item->set_title(Cell(row, "id") + ": " + Cell(row, "mapName"));
}

void TilemapSelectDialog::OnShown() {
    try {
        configs = ZRSqlite::inst().CacheQuery(kTable);
    } catch (const eng::Exception& e) {
        eng::log::error("TilemapSelectDialog: " + e.full_text());
        // An empty table stands in after a failure, so the code below can use `configs` without a
        // null check.
        configs = std::make_shared<const ZRSqliteRows>();
    }
    UIGrid* maps = wrapper ? wrapper->maps.get() : nullptr;
    if (!maps) return;
    // The count goes in before the selection, which refers to one of these items.
    maps->set_Count(static_cast<int>(configs->size()));
    // Stays -1 when no row has the current id, and Confirm then hands over nothing. The first
    // match wins.
    int selected = -1;
    for (size_t i = 0; i < configs->size(); ++i)
        if (Cell(*(*configs)[i], "id") == current) {
            selected = static_cast<int>(i);
            break;
        }
    maps->SetSelectedIndex(selected);
}

void TilemapSelectDialog::Confirm() {
    UIGrid* maps = wrapper ? wrapper->maps.get() : nullptr;
    const int index = maps ? maps->selectedIndex() : -1;
    // Nothing selected: there is no id to hand over.
    if (callback && configs && index >= 0 && index < static_cast<int>(configs->size()))
        callback(Cell(*(*configs)[static_cast<size_t>(index)], "id"));
    // Runs in either case, so confirming without a selection simply closes the dialog.
    Hide();
}
