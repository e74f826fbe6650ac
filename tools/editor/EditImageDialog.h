#pragma once
// The sprite picker: one tab per sprite folder of the project, each a page
// listing the sprites found there, and a preview with the sprite's name and
// size. Shown with (sprite name, callback); apply and confirm hand the chosen
// name to the callback.
#include <memory>
#include <string>
#include <vector>

#include "framework/ZRCallBack.h"
#include "tools/editor/TilemapSelectDialog.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIDialog.h"

// The sprites of one folder, listed once when the page is made.
// The templates below "<project>/Assets/ResourcesHot/" + `folder`, walked as
// asset paths: each without "Assets/ResourcesHot/" + `root` and the template
// extension, "\\" read as "/". A missing folder is logged and lists nothing.
std::vector<std::string> EditorTemplateNames(const std::string& folder, const std::string& root);

class SpritesPage : public UIBase {
    ZR_CLASS(SpritesPage, UIBase, "SpritesPage")

public:
    std::string tag;
    ZRCallBackString callback;
    std::vector<std::string> sprites;
    std::shared_ptr<UIWrapper::UIWrapper_SpritesPage> wrapper;

    // Selects the chosen name in this page's list (nothing when not here).
    void OpenPage();
    // Sets the list's entry count to the number of names again.
    void ShowInfo(int index);

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void Render(int index, UIBase* item);
};

class EditImageDialog : public UIDialog {
    ZR_CLASS(EditImageDialog, UIDialog, "EditImageDialog")

public:
    static constexpr const char* kSpritesRoot = "BuildOut/Maps/Sprites/";
    static constexpr const char* kEmptySprite = "BuildOut/Maps/Sprites/Misc/Map_Empty";
    static const std::vector<std::string> tags;

    // The name chosen last, shared with the pages.
    static std::string& spriteName();

    std::string _spriteName;
    ZRCallBackString callback;
    std::shared_ptr<UIWrapper::UIWrapper_EditImageDialog> wrapper;

    // Negates the object's x scale.
    static void Mirror(eng::SceneObject& object);
    // A copy of the map sprite `name` under `parent`, mirrored when `reverse`;
    // none when its template is missing (the resources report it).
    static eng::Ref<eng::SceneObject> InstantiateSprite(eng::Transform& parent, const std::string& name, bool reverse);

    // Previews `name` and makes it the chosen one.
    void ShowSprite(const std::string& name);
    // The tab a name opens: the first folder occurring anywhere in it, else 0.
    static int TabOf(const std::string& name);

protected:
    void OnInit() override;
    void OnShown() override;

private:
    SpritesPage* Page(int index);
    eng::Ref<eng::SceneObject> preview;
};
