/*
 * Passes calls straight through to the LogicUtils functions of the same names, so results,
 * fallbacks for absent data and thrown errors are decided there. Only the card head path and the
 * language lookup have bodies of their own. The class holds no state. Default arguments are
 * written out again here, so one changed in LogicUtils must be changed here too, or the two entry
 * points behave differently.
 */
#pragma once
// The helpers code outside the scripts reaches: the same operations as
// LogicUtils (one implementation), the card head path and the language lookup.
#include <string>
#include <string_view>
#include <vector>

#include "framework/LogicUtils.h"

class LogicUtilsNoHot {
public:
    LogicUtilsNoHot() = delete;

    // Ends in a slash because CombineCardHeadPath appends the file name directly.
    static constexpr const char* CARD_HEAD_DIRE = "CardHead/";

    static std::vector<std::string> Explode(std::string_view path, std::string_view seperator) {
        return LogicUtils::Explode(path, seperator);
    }
    // Empty pieces keep their place here: index 2 of "1,,3" gives 3, while Explode drops the gap
    // and holds "3" at index 1.
    static float GetParameterByIndex(std::string_view parameter, int index, char splitChar = ',') {
        return LogicUtils::GetParameterByIndex(parameter, index, splitChar);
    }
    static void ClearAllOldContents(eng::Transform& contentAnchor, bool clearImmedatia = false,
                                    const std::vector<std::string>& exceptGoNames = {}) {
        LogicUtils::ClearAllOldContents(contentAnchor, clearImmedatia, exceptGoNames);
    }
    // Not an exact inverse of StringToVector3, because fractions are lost: (1.5, 2.5, 3) is
    // written as "2;2;3".
    static std::string Vector3ToString(eng::Vec3 v3) { return LogicUtils::Vector3ToString(v3); }
    static eng::Vec3 StringToVector3(std::string_view sVector3, std::string_view seperator = ";") {
        return LogicUtils::StringToVector3(sVector3, seperator);
    }
    static eng::Ref<eng::SceneObject> CreatePrefab(std::string path) { return LogicUtils::CreatePrefab(std::move(path)); }
    static eng::Ref<eng::SceneObject> CreatePrefab(eng::Transform& tran, std::string path) {
        return LogicUtils::CreatePrefab(tran, std::move(path));
    }
    static std::string TryGetString(const eng::Json& dic, const std::string& key, const std::string& defaultValue = "") {
        return LogicUtils::TryGetString(dic, key, defaultValue);
    }
    static std::string TryGetValue(const std::map<std::string, std::string>* dic, const std::string& key,
                                   const std::string& defaultValue = "") {
        return LogicUtils::TryGetValue(dic, key, defaultValue);
    }
    // Defined in the header so that callers can instantiate it for their own T. The returned
    // pointer does not own the component, and is null when no object was made.
    template <class T>
    static T* AddChild(eng::Transform* parent, std::string path, int siblingIndex = -1, const std::string& goName = "",
                       bool isSetSizeZero = true) {
        return LogicUtils::AddChild<T>(parent, std::move(path), siblingIndex, goName, isSetSizeZero);
    }
    static eng::Ref<eng::SceneObject> AddGameObjectChild(eng::Transform* parent, std::string path, int siblingIndex = -1,
                                                         const std::string& goName = "", bool isSetSizeZero = true) {
        return LogicUtils::AddGameObjectChild(parent, std::move(path), siblingIndex, goName, isSetSizeZero);
    }
    // The test is on the exact text, so "00" or a single space counts as valid.
    static bool CheckConfigStringIsValid(std::string_view str) { return LogicUtils::CheckConfigStringIsValid(str); }

    // "CardHead/cs<number>.png" from a card's picture name: "c1001" and "h55"
    // become "cs1001" and "cs55"; a name holding "cs" stays. An empty name
    // throws ArgumentOutOfRangeError.
    static std::string CombineCardHeadPath(const std::string& resName);
    // The language text of `key`, as HotBehaviour::LANG.
    static std::string LANG(int key);
};
