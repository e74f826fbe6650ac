#pragma once
// Small helpers the game code of almost every area calls: UI templates under a
// parent, clearing and greying out, click triggers, typed reads from JSON maps,
// vector, colour and amount texts, battle-mode names, attribute maps, device
// facts for requests and the battle-mode choice.
//
// Conversions are not caught here: a malformed number fails the caller, whose
// guard logs it. Only the two bracket forms catch their failures.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/widgets.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui_events.h"
#include "framework/GameObjectHelper.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRCallBack.h"

class LogicUtils {
public:
    LogicUtils() = delete;

    // ---------------------------------------------------------------- UI templates
    // A UI element is an object with a layout rectangle (engine/ui/rect.h).

    // The map sprite template that LoadContent uses for an empty path, once loaded.
    static eng::Ref<eng::SceneObject> emptyGameobj();

    // Instantiates the template `path` (".prefab" appended when missing) under
    // `parent`, named as the template; none, with a warning, when it is missing.
    static eng::Ref<eng::SceneObject> AddGameObjectChild(eng::Transform* parent, std::string path, int siblingIndex = -1,
                                                         const std::string& goName = "", bool isSetSizeZero = true);
    template <class T>
    static T* AddChild(eng::Transform* parent, std::string path, int siblingIndex = -1, const std::string& goName = "",
                       bool isSetSizeZero = true) {
        eng::Ref<eng::SceneObject> go = AddGameObjectChild(parent, std::move(path), siblingIndex, goName, isSetSizeZero);
        return go ? &GameObjectHelper::AcquireComponent<T>(*go) : nullptr;
    }
    // The script T of a new instance of `path` under `parent`; none when the
    // template is missing (warned) or carries no T (an error).
    template <class T>
    static std::shared_ptr<T> AddHotChild(eng::Transform* parent, const std::string& path, bool isSetSizeZero = true) {
        eng::Ref<eng::SceneObject> go = AddGameObjectChild(parent, path, -1, "", isSetSizeZero);
        if (!go) return nullptr;
        auto script = HotGameObjectExt::GetHotComponent<T>(*go);
        if (script && !IsNone(script)) return script;
        eng::log::error(std::string(T::StaticClass().full_name) + " is missing on " + path);
        return nullptr;
    }
    static eng::Ref<eng::SceneObject> CreatePrefab(std::string path);
    static eng::Ref<eng::SceneObject> CreatePrefab(eng::Transform& tran, std::string path);
    static eng::Ref<eng::SceneObject> CreateUIEffect(eng::Transform& ts, const std::string& name);
    // A map sprite template "BuildOut/Maps/Sprites/" + path + ".prefab" under
    // `transform`; an empty path takes the empty template.
    static eng::Ref<eng::SceneObject> LoadContent(const std::string& path, eng::Transform& transform);

    // Destroys the direct children whose names are not among `exceptGoNames`.
    static void ClearAllOldContents(eng::Transform& contentAnchor, bool clearImmedatia = false,
                                    const std::vector<std::string>& exceptGoNames = {});
    // The layer named `layer` for the object and every descendant, depth first;
    // none does nothing. An unknown name is logged and changes nothing.
    static void ChangeLayerTo(eng::Transform* trans, const std::string& layer);
    // Disables every collider on `go` and its active descendants.
    static void DisableAllColliders(eng::SceneObject* go);

    // A new grey material per call, shared by the graphics of that call; not
    // grey clears the material back to the default.
    static void SetUI2Gray(eng::SceneObject& go, bool isGray);
    static void SetAllGray(eng::SceneObject& go, bool isGray);
    static void SetClickTrigger(eng::SceneObject& go, bool isOverride, std::function<void()> onClick);

    // ---------------------------------------------------------------- typed reads
    // `dic` null is an absent map; a value that is no map throws InvalidCastError.
    // Absent map or key: the default. A stored null: 0, false, "" or null. Any
    // other value: its text form parsed (malformed throws).
    static int32_t TryGetInt(const eng::Json& dic, const std::string& key, int32_t defaultValue = 0);
    static int64_t TryGetLong(const eng::Json& dic, const std::string& key, int64_t defaultValue = 0);
    static float TryGetFloat(const eng::Json& dic, const std::string& key, float defaultValue = 0);
    static bool TryGetBool(const eng::Json& dic, const std::string& key, bool defaultValue = false);
    static std::string TryGetString(const eng::Json& dic, const std::string& key, const std::string& defaultValue = "");
    static eng::Json TryGetObject(const eng::Json& dic, const std::string& key, const eng::Json& defaultValue = nullptr);
    // A stored list itself; a new empty list for null or any other value, and
    // for an absent map or key when the default is null.
    static eng::Json TryGetListObject(const eng::Json& dic, const std::string& key,
                                      const eng::Json& defaultValue = nullptr);
    static std::string TryGetValue(const std::map<std::string, std::string>* dic, const std::string& key,
                                   const std::string& defaultValue = "");

    // ---------------------------------------------------------------- vectors and texts
    static eng::Vec3 InvalideVector3();
    static eng::Vec2 InvalideVector2();
    static bool IsInvalidVector3(eng::Vec3 v3);
    static bool IsInvalidVector2(eng::Vec2 v2);
    // Components rounded to whole numbers, halves to even, joined by ";".
    static std::string Vector2ToString(eng::Vec2 v2);
    static std::string Vector3ToString(eng::Vec3 v3);
    static eng::Vec2 StringToVector2(std::string_view sVector2, std::string_view seperator = ";");
    static eng::Vec3 StringToVector3(std::string_view sVector3, std::string_view seperator = ";");
    static eng::Vec2 TryStringToVector2WithBrackets(std::string_view sVector2);
    static eng::Vec4 TryStringToVector4WithBrackets(std::string_view sVector4);
    // Four numbers 0..255 (r, g, b, a); white when absent or miscounted.
    static eng::Color StringToColor(std::string_view sColor, std::string_view seperator = ";");
    static std::string GetTextWithColor(const std::string& words, const std::string& rgb);
    // Below 100000 the digits; then in units of 10^4 (text 1173) or, from 10^9,
    // of 10^8 (text 1172), rounded to whole, halves away from zero.
    static std::string ConvertResNumToString(int64_t num);
    // Split at every character of `seperator`, empty pieces dropped.
    static std::vector<std::string> Explode(std::string_view path, std::string_view seperator);
    static std::vector<int32_t> ExplodeStringToInt(std::string_view path, std::string_view seperator);
    // The float at `index` of the pieces (empty pieces kept); 0 outside them.
    static float GetParameterByIndex(std::string_view parameter, int index, char splitChar = ',');
    // False for empty and exactly "0".
    static bool CheckConfigStringIsValid(std::string_view str);

    // ---------------------------------------------------------------- lookups
    static std::string GetBattleModeChinese(int mode);
    static std::string GetCountryTypeIntStr(int type);
    static std::string GetArmyTypeIntStr(int type);

    // ---------------------------------------------------------------- attribute maps
    static void TrySetAttribute(std::map<int, float>& attributes, int type, float value);
    static void TryAddAttribute(std::map<int, float>& attributes, int type, float value);
    static float TryGetAttribute(const std::map<int, float>& attributes, int key);

    // ---------------------------------------------------------------- requests and dialogs
    // "device_model", "device_unique_id", "device_os", in this order. Never logged.
    static void AddDeviceInfosToDic(eng::Json& dic);
    static void SetCustEvent(int custEventNum);
    // Options: text 1174, then each mode's name; the callback gets 0 for the
    // first and i for the i-th mode. A mode that is no integer fails the call.
    static void ShowSelectBattleMode(const std::vector<std::string>& battleModeArr, const std::string& battleName,
                                     const std::string& battleTalkHead, ZRCallBackInt callBack);
};
