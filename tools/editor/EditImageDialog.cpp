/*
 * Lets the user pick a map sprite from tabbed lists of template names and previews the chosen one.
 * Showing the dialog stores the incoming name in spriteName() through ShowSprite, then opens the
 * tab TabOf gives, where the page selects that name. A click in a page calls back into ShowSprite,
 * so the shared name and the preview follow it. Apply and confirm hand the shared name to the
 * caller's callback. A page fills its list in OnBind and OpenPage just searches that list, so
 * binding has to come first.
 */
#include "tools/editor/EditImageDialog.h"

#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/text.h"
#include "engine/ui/rect.h"
#include "fmt/format.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtilFile.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tools/editor/EditMapWidgets.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace {

constexpr const char* kSpriteExtension = ".prefab";

void EditImageReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. `what` must not be empty: it would match at every position and the loop
    // would not end.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

std::vector<std::string> EditorTemplateNames(const std::string& folder, const std::string& root) {
    std::vector<std::string> names;
    ZRUtilFile::ProcessAllFiles(
        eng::paths::project() + "/Assets/ResourcesHot/" + folder,
        [&names, &root](const std::string& assetPath) {
            std::string name = assetPath;
            if (!name.ends_with(kSpriteExtension)) return true;
            // Backslashes go first, because the prefix cut off next is written with "/" and would
            // not match otherwise. With the root the pages pass,
            // "Assets\ResourcesHot\BuildOut\Maps\Sprites\Misc\Tree.prefab" ends as "Misc/Tree".
            EditImageReplaceAll(name, "\\", "/");
            EditImageReplaceAll(name, "Assets/ResourcesHot/" + root, "");
            EditImageReplaceAll(name, kSpriteExtension, "");
            names.push_back(name);
            return true;
        },
        true);
    return names;
}

// ---------------------------------------------------------------- page

void SpritesPage::RegisterMembers(eng::rt::ClassBuilder<SpritesPage>&) {
    // The numbers are positions in the argument list that EditImageDialog::OnInit builds, so both
    // places must change together.
    UIParamAttribute::Mark(0, &SpritesPage::tag, "tag");
    UIParamAttribute::Mark(1, &SpritesPage::callback, "callback");
}

void SpritesPage::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_SpritesPage::BindValue(*gameObject);
    // The listeners hold the page weakly: the grid does not keep it alive, and a late event finds
    // nothing to call.
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    if (UIGrid* grid = wrapper->sprites.get()) {
        grid->itemRenderer.AddListener([self](int index, UIBase* item) {
            auto page = std::dynamic_pointer_cast<SpritesPage>(self.lock());
            if (page && !IsNone(page)) page->Render(index, item);
        });
        grid->onClick.AddListener([self](int index, UIBase*) {
            auto page = std::dynamic_pointer_cast<SpritesPage>(self.lock());
            // A negative index must be dropped before the cast to size_t, which would turn it into
            // a huge one.
            if (!page || IsNone(page) || index < 0 || index >= static_cast<int>(page->sprites.size())) return;
            if (page->callback) page->callback(page->sprites[static_cast<size_t>(index)]);
        });
    }
}

// The walked folder includes the tag but the root cut off does not, so names keep their folder, as
// in "Misc/Tree". TabOf relies on that part to find the tab again.
void SpritesPage::OnBind() {
    sprites.clear();
    // The project's folder of this tag; a missing one logs and lists nothing.
    sprites = EditorTemplateNames(std::string(EditImageDialog::kSpritesRoot) + tag, EditImageDialog::kSpritesRoot);
    // Set after the list is filled, since Render takes the titles from it.
    if (UIGrid* grid = wrapper ? wrapper->sprites.get() : nullptr) grid->set_Count(static_cast<int>(sprites.size()));
}

void SpritesPage::Render(int index, UIBase* item) {
    if (item && index >= 0 && index < static_cast<int>(sprites.size())) item->set_title(sprites[static_cast<size_t>(index)]);
}

void SpritesPage::OpenPage() {
    UIGrid* grid = wrapper ? wrapper->sprites.get() : nullptr;
    if (!grid) return;
    // Whole names are compared, folder included, so equal file names in two folders stay apart. -1
    // remains when the chosen name belongs to another page.
    int found = -1;
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i] == EditImageDialog::spriteName()) {
            found = static_cast<int>(i);
            break;
        }
    grid->SetSelectedIndex(found);
}

// Ignores its argument and reuses the names gathered in OnBind; the folder is not read again.
void SpritesPage::ShowInfo(int) {
    if (UIGrid* grid = wrapper ? wrapper->sprites.get() : nullptr) grid->set_Count(static_cast<int>(sprites.size()));
}

// ---------------------------------------------------------------- dialog

const std::vector<std::string> EditImageDialog::tags{"Activity", "Building",        "Decoration", "EndlessCave", "Expedition",
                                                     "MiracleBuilding", "Misc", "Monster",    "Resource"};

// The name belongs to no dialog instance, so it outlives a single showing. OnShown therefore
// overwrites it before anything reads it.
std::string& EditImageDialog::spriteName() {
    struct Chosen {
        std::string name;
    };
    return eng::reset_static<Chosen>().name;
}

void EditImageDialog::RegisterMembers(eng::rt::ClassBuilder<EditImageDialog>&) {
    UIParamAttribute::Mark(0, &EditImageDialog::_spriteName, "_spriteName");
    UIParamAttribute::Mark(1, &EditImageDialog::callback, "callback");
}

// The order of `tags` decides when several occur in the name. "Misc/Tree" contains just "Misc" and
// gives 6; an empty name contains none and gives 0.
int EditImageDialog::TabOf(const std::string& name) {
    for (size_t i = 0; i < tags.size(); ++i)
        if (name.find(tags[i]) != std::string::npos) return static_cast<int>(i);
    return 0;
}

SpritesPage* EditImageDialog::Page(int index) {
    UITabs* tabs = wrapper ? wrapper->tabs.get() : nullptr;
    if (!tabs || !tabs->GetItemByIndex(index)) return nullptr;
    // A tab whose page has not been made is a normal case here, so the lookup error becomes null,
    // which the callers test for.
    try {
        return dynamic_cast<SpritesPage*>(tabs->GetPage(index));
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

void EditImageDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_EditImageDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Wraps an action for the frame's buttons so that it runs only while the dialog still exists.
    auto with = [self](auto act) {
        return [self, act] {
            auto d = std::dynamic_pointer_cast<EditImageDialog>(self.lock());
            if (d && !IsNone(d)) act(*d);
        };
    };
    if (UITabs* tabs = wrapper->tabs.get()) {
        tabs->itemRenderer.AddListener([](int index, UIBase* item) {
            if (item && index >= 0 && index < static_cast<int>(tags.size())) item->set_title(tags[static_cast<size_t>(index)]);
        });
        tabs->AddCreatePage(UITabs::CreatePage([self](int index) -> std::shared_ptr<UIBase> {
            auto d = std::dynamic_pointer_cast<EditImageDialog>(self.lock());
            if (!d || IsNone(d) || !d->wrapper->GO_pages || index < 0 || index >= static_cast<int>(tags.size())) return nullptr;
            // The page keeps this callback and the dialog's tabs lead to the page, so a strong
            // reference here could keep the dialog alive through its own page.
            ZRCallBackString show([self](const std::string& name) {
                auto dialog = std::dynamic_pointer_cast<EditImageDialog>(self.lock());
                if (dialog && !IsNone(dialog)) dialog->ShowSprite(name);
            });
            // Same order as the marks in SpritesPage::RegisterMembers: the tag at 0, the callback
            // at 1.
            const eng::rt::Args args{tags[static_cast<size_t>(index)],
                                     eng::rt::Any::boxed(std::make_shared<ZRCallBackString>(std::move(show)),
                                                         eng::rt::type_of<ZRCallBackString>())};
            return UIUtils::CreateUIElementWithParams<SpritesPage>(&d->wrapper->GO_pages->transform(),
                                                                   UIWrapper::UIWrapper_SpritesPage::PATH, args);
        }));
        tabs->onClick.AddListener([self](int index, UIBase*) {
            auto d = std::dynamic_pointer_cast<EditImageDialog>(self.lock());
            if (!d || IsNone(d)) return;
            // The name may have changed since this page was last open, so its selection is set
            // anew on a tab click.
            if (SpritesPage* page = d->Page(index)) page->OpenPage();
        });
    }
    if (EditMap::Frame* frame = wrapper->Frame.get()) {
        auto hide = with([](EditImageDialog& d) { d.Hide(); });
        if (UIButton* close = frame->closeBtn()) close->onClick().add_listener(hide);
        if (UIButton* cancel = frame->cancelBtn()) cancel->onClick().add_listener(hide);
        if (UIButton* apply = frame->applyBtn())
            apply->onClick().add_listener(with([](EditImageDialog& d) {
                if (d.callback) d.callback(spriteName());
            }));
        if (UIButton* confirm = frame->confirmBtn())
            confirm->onClick().add_listener(with([](EditImageDialog& d) {
                // Confirm does what apply does and then hides; apply leaves the dialog open for
                // further choices.
                if (d.callback) d.callback(spriteName());
                d.Hide();
            }));
    } else {
        eng::log::error("EditImageDialog: the template has no editor frame");
    }
}

void EditImageDialog::OnShown() {
    // Must come first: TabOf and OpenPage below read the name stored here. It also marks the frame
    // dirty, so apply is enabled from the start, even before the user picks another sprite.
    ShowSprite(_spriteName);
    UITabs* tabs = wrapper ? wrapper->tabs.get() : nullptr;
    if (!tabs) return;
    // The tabs are made once: a page lists its folder when it is made.
    if (tabs->Count() != static_cast<int>(tags.size())) tabs->set_Count(static_cast<int>(tags.size()));
    const int tab = TabOf(spriteName());
    tabs->SetSelectedIndex(tab);
    tabs->OpenPage(tab);
    // Asked for after the tab was opened, because Page gives null for a page that has not been
    // made yet.
    if (SpritesPage* page = Page(tab)) page->OpenPage();
}

// Flips the current sign, so a second call restores the object.
void EditImageDialog::Mirror(eng::SceneObject& object) {
    eng::Vec3 s = object.transform().local_scale();
    object.transform().set_local_scale({-s.x, s.y, s.z});
}

eng::Ref<eng::SceneObject> EditImageDialog::InstantiateSprite(eng::Transform& parent, const std::string& name, bool reverse) {
    // Unlike ShowSprite, this has no fallback to the empty sprite for an empty name.
    eng::Ref<eng::SceneObject> asset = ZRResources::Load<eng::SceneObject>(kSpritesRoot + name + kSpriteExtension, true);
    if (!asset) return {};
    eng::Ref<eng::SceneObject> copy = eng::instantiate(*asset, &parent, false);
    eng::remove_clone_suffix(*copy);
    // The copy is mirrored, not the loaded asset, which other copies are made from.
    if (reverse) Mirror(*copy);
    return copy;
}

void EditImageDialog::ShowSprite(const std::string& name) {
    if (EditMap::Frame* frame = wrapper ? wrapper->Frame.get() : nullptr) frame->SetDirty();
    // Stored before the template is loaded, so the name counts as chosen even when no preview can
    // be shown.
    spriteName() = name;
    // The old preview goes before the early returns below; otherwise a name without a preview
    // would leave the former sprite on display.
    if (preview) eng::destroy(*preview);
    preview = {};
    // "Misc/Tree" gives "BuildOut/Maps/Sprites/Misc/Tree.prefab"; an empty name shows the empty
    // sprite instead, while the chosen name stays empty.
    const std::string path = (name.empty() ? std::string(kEmptySprite) : kSpritesRoot + name) + kSpriteExtension;
    eng::Ref<eng::SceneObject> asset = ZRResources::Load<eng::SceneObject>(path, true);
    if (!asset) return;
    // A map sprite gets no preview: the texts keep what they showed.
    if (asset->get<ZRTMSprite>()) return;
    if (!wrapper || !wrapper->GO_anchor) return;
    preview = eng::instantiate(*asset, &wrapper->GO_anchor->transform(), false);
    eng::remove_clone_suffix(*preview);
    UIUtils::SetText(wrapper->Text_name, name);
    // Stays zero for a preview without a layout rect, which is then shown as "0 X 0".
    eng::Rect size{};
    if (auto* rect = preview->get<eng::LayoutRect>()) size = rect->rect();
    UIUtils::SetText(wrapper->Text_size, fmt::format("{0} X {1}", size.width, size.height));
}
