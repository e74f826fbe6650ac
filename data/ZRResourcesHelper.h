#pragma once
// Puts pictures on widgets: a sprite of a sprite atlas on an image widget or a
// 2D sprite renderer (synchronously), a texture on a raw-image widget (through
// the batching queue: at most five loads per frame). In traditional Chinese a
// picture listed in the language image list is swapped for its "@tw" variant.
#include <functional>
#include <optional>
#include <string>

#include "engine/assets/widgets.h"
#include "engine/json.h"

// The client's image widget; the three texts record what it shows.
class HotImage : public eng::Image {
public:
    HotImage() = default;
    HotImage(const HotImage&) = default;
    ENG_CLONEABLE(HotImage)
    std::string path;
    std::string atlasName;
    std::string spriteName;
};

class ZRResourcesHelper {
public:
    ZRResourcesHelper() = delete;
    using TextureCallback = std::function<void(eng::Ref<eng::Texture2D>)>;

    static constexpr const char* languageImagePath = "BuildOut/LanguageConfig/LanguageImageConfig.json.txt";

    static void LoadSpriteToImage(eng::Image* image, const std::string& atlasName, const std::string& spriteName);
    static void LoadSpriteToRenderer(eng::SpriteRenderer* render, const std::string& atlasName,
                                     const std::string& spriteName);
    static eng::Ref<eng::Sprite> LoadSprite(const std::string& atlasName, const std::string& spriteName);
    // The callback gets the texture or none; it is not called when the widget
    // was destroyed before its load came up.
    static void LoadTextureToRawImage(eng::RawImage* rawImage, const std::string& path, TextureCallback callback = {},
                                      bool active = true);
    static void LoadTextureBatched(const std::string& path, bool async, TextureCallback callback);
    // A face id from another player's record ("king_hs_" + id and the like)
    // names a picture only as 1 to 32 letters, digits or underscores: any
    // other text could lead the load outside its folder.
    static bool IsFaceId(const std::string& faceId);
    static std::string GetTexturePath(const std::string& texturePath);
    static std::string GetAtlasPath(const std::string& atlasName);
    // The picture name to load in the current language: pathType 1 a texture,
    // 0 a sprite of `atlasName`; any other type gives none.
    static std::optional<std::string> LanguageImage(const std::optional<std::string>& imageName, int pathType,
                                                    const std::optional<std::string>& atlasName = std::nullopt);

    // The loaded list, or null before its first use.
    static const eng::Json* caheList();

private:
    static const eng::Json& LanguageList();
    static bool ListHasKeyContaining(const std::string& text);
};
