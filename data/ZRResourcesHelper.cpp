/*
 * Finds and loads sprites and textures, choosing the traditional Chinese variant of a picture
 * where one is listed, and puts them on widgets. LanguageImage turns a name into its @tw form if
 * the list read from languageImagePath has a matching key; LoadSprite and LoadTextureBatched call
 * it before they load through ZRResources. The list is read on first need and then shared by later
 * lookups. Sprites arrive inside the call, textures through the batch queue and so possibly in a
 * later frame.
 */
#include "data/ZRResourcesHelper.h"

#include <cctype>

#include "data/ZRClientLanguage.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesInternal.h"
#include "engine/log.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtils.h"

namespace {
std::optional<eng::Json>& List() { return zr_detail::ResettingStatic<std::optional<eng::Json>>(); }

// Enables the widget and sets its object's active state.
void Show(eng::Behaviour& widget, bool active) {
    widget.set_enabled(true);
    widget.owner().set_active(active);
}
}  // namespace

// Only looks: the result is null until LanguageList has read the list, and this call does not
// start the load.
const eng::Json* ZRResourcesHelper::caheList() { return List() ? &*List() : nullptr; }

const eng::Json& ZRResourcesHelper::LanguageList() {
    auto& list = List();
    if (list) return *list;
    eng::Json parsed = eng::Json::object();
    eng::Ref<eng::TextAsset> text = ZRResources::Load<eng::TextAsset>(languageImagePath, true);
    if (text) {
        eng::Json j = eng::json::try_parse(text->text());
        if (j.is_object()) parsed = std::move(j);
    }
    // A missing or unparsable file is stored as an empty object, so it is not read again and
    // pictures keep their plain names.
    list = std::move(parsed);
    return *list;
}

bool ZRResourcesHelper::ListHasKeyContaining(const std::string& text) {
    // A match anywhere in the key is enough, so keys may have a folder before the text or an
    // extension after it.
    for (auto& [key, value] : LanguageList().items())
        if (key.find(text) != std::string::npos) return true;
    return false;
}

std::optional<std::string> ZRResourcesHelper::LanguageImage(const std::optional<std::string>& imageName, int pathType,
                                                            const std::optional<std::string>& atlasName) {
    if (!imageName || ZRClientLanguage::CurrentLanguage() == Language::cn) return imageName;
    const std::string& name = *imageName;
    switch (pathType) {
        case 1: {
            // A name too short to carry an extension has no variant to insert into.
            if (name.size() < 4) return name;
            std::string id = GetTexturePath(name);
            id.resize(id.size() - 4);
            if (!ListHasKeyContaining(id)) return name;
            return name.substr(0, name.size() - 4) + "@tw" + name.substr(name.size() - 4);
        }
        case 0:
            // Sprite "btn" of atlas "common" is looked up as "common/btn" and gives "btn@tw"; here
            // the suffix simply goes at the end.
            return ListHasKeyContaining(atlasName.value_or("") + "/" + name) ? name + "@tw" : name;
        default:
            return std::nullopt;
    }
}

bool ZRResourcesHelper::IsFaceId(const std::string& faceId) {
    if (faceId.empty() || faceId.size() > 32) return false;
    // unsigned char matters: std::isalnum is undefined for negative values, which plain char can
    // give for non-ASCII bytes.
    for (unsigned char c : faceId)
        if (!(std::isalnum(c) || c == '_')) return false;
    return true;
}

std::string ZRResourcesHelper::GetTexturePath(const std::string& texturePath) {
    static const std::string prefix = "BuildOut/Textures/";
    return texturePath.starts_with(prefix) ? texturePath : prefix + texturePath;
}

std::string ZRResourcesHelper::GetAtlasPath(const std::string& atlasName) {
    return std::string(ZRUtilPath::DirNameAtlas) + "/" + atlasName + ".spriteatlas";
}

eng::Ref<eng::Sprite> ZRResourcesHelper::LoadSprite(const std::string& atlasName, const std::string& spriteName) {
    std::string name = LanguageImage(spriteName, 0, atlasName).value_or("");
    std::string atlasPath = GetAtlasPath(atlasName);
    // An atlas name that is empty or "0" ends here with no sprite and no error in the log.
    if (!ZRResourcesInternal::ResourceLoading::IsValidPath(atlasPath)) return {};
    eng::Ref<eng::SpriteAtlas> atlas = ZRResources::Load<eng::SpriteAtlas>(atlasPath, true);
    eng::Ref<eng::Sprite> sprite = atlas ? atlas->get_sprite(name) : eng::Ref<eng::Sprite>();
    if (!sprite) eng::log::error("load sprite failed, atlasName:" + atlasName + " spriteName:" + name);
    return sprite;
}

void ZRResourcesHelper::LoadSpriteToImage(eng::Image* image, const std::string& atlasName,
                                          const std::string& spriteName) {
    if (eng::is_none(image)) {
        eng::log::error("null image");
        return;
    }
    // The reference is tested again after the load, in case the widget is gone by then.
    eng::Ref<eng::Image> ref(image);
    eng::Ref<eng::Sprite> sprite = LoadSprite(atlasName, spriteName);
    if (!ref) return;
    // Without a sprite the old picture stays, but the widget is still enabled and shown.
    if (sprite) ref->sprite = sprite;
    Show(*ref, true);
}

void ZRResourcesHelper::LoadSpriteToRenderer(eng::SpriteRenderer* render, const std::string& atlasName,
                                             const std::string& spriteName) {
    if (eng::is_none(render)) {
        eng::log::error("null render");
        return;
    }
    eng::Ref<eng::SpriteRenderer> ref(render);
    eng::Ref<eng::Sprite> sprite = LoadSprite(atlasName, spriteName);
    if (!ref) return;
    if (sprite) ref->sprite = sprite;
    Show(*ref, true);
}

void ZRResourcesHelper::LoadTextureBatched(const std::string& path, bool async, TextureCallback callback) {
    if (!ZRResourcesInternal::ResourceLoading::IsValidPath(path)) {
        if (callback) callback({});
        return;
    }
    std::string subPath = LanguageImage(path, 1).value_or("");
    std::string containerPath = GetTexturePath(subPath);
    // Strings and callback are captured by value, as the batch can run after this call has
    // returned.
    ZRResources::LoadBatched<eng::Texture2D>(containerPath, async, [subPath, containerPath, callback](eng::Ref<eng::Object> asset) {
        eng::Ref<eng::Texture2D> tex(dynamic_cast<eng::Texture2D*>(asset.get()));
        if (!tex) eng::log::error("load texture failed, subPath: " + subPath + "， containerPath: " + containerPath);
        if (callback) callback(tex);
    });
}

void ZRResourcesHelper::LoadTextureToRawImage(eng::RawImage* rawImage, const std::string& path,
                                              TextureCallback callback, bool active) {
    if (eng::is_none(rawImage)) {
        eng::log::error("null RawImage");
        if (callback) callback({});
        return;
    }
    eng::Ref<eng::RawImage> ref(rawImage);
    LoadTextureBatched(path, false, [ref, path, callback, active](eng::Ref<eng::Texture2D> tex) {
        eng::RawImage* image = ref.get();
        // If the widget went away while the load was queued, the callback is not called either,
        // unlike for a null widget above.
        if (!image) return;
        if (tex) image->texture = tex;
        else eng::log::error("load texture failed, path:" + path);
        Show(*image, active);
        if (callback) callback(tex);
    });
}
