#pragma once
// General utilities: assertions, list helpers, components, texts, vectors,
// identifiers, the millisecond tick and the Android side.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/error.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/ZRCollections.h"

struct DeviceInfo;

namespace zr_detail {
template <class T, class Tag = T>
T& ResettingStatic() {
    return eng::reset_static<T, Tag>();
}
}  // namespace zr_detail

// Numbers as the client's texts print them (culture-invariant, "." as point).
namespace zr_numtext {
// General form with `digits` significant digits: 7 for float, 15 for double;
// "1E+15", "0.0001", "1E-05", "-1.5" (fixed while -5 < exponent < digits).
std::string General(double value, int digits);
inline std::string Float(float value) { return General(value, 7); }
inline std::string Double(double value) { return General(value, 15); }
// The fewest significant digits that read back as the same double, in the same
// general form (exponent form from 1E+15 up and below 0.0001): what the JSON
// writer prints, so a written double keeps its value.
std::string RoundTrip(double value);
// The custom pattern ".00"-like: `decimals` places, halves away from zero on the
// float's 7 significant digits, and no integer digit when the integer part is 0.
std::string Decimals(float value, int decimals, bool integerZero);
}  // namespace zr_numtext

class ZRUtils {
public:
    ZRUtils() = delete;

    // Fails for an absent value (null pointer, none handle, empty optional), the
    // empty text and false; anything else passes, 0 included. Raises
    // "ASSERT ERROR: " + errmsg, or + "ZRAssert Error" without a message.
    template <class T>
    static void Assert(const T& obj, std::string_view errmsg = {}) {
        if (AssertFails(obj)) ThrowAssert(errmsg);
    }

    template <class Range>
    static auto ToList(const Range& sequence) {
        using T = std::decay_t<decltype(*std::begin(sequence))>;
        return std::vector<T>(std::begin(sequence), std::end(sequence));
    }

    // Removes the absent entries in place, keeping the order of the others.
    template <class T>
    static void RemoveListNullItems(std::vector<T>& list) {
        size_t free = 0;
        size_t absent = 0;
        bool seen = false;
        for (size_t i = 0; i < list.size(); ++i) {
            if (ZRCollections::is_absent(list[i])) {
                if (!seen) free = i;
                seen = true;
                ++absent;
            } else if (seen) {
                list[free++] = std::move(list[i]);
            }
        }
        list.resize(list.size() - absent);
    }

    template <class T>
    static T& RequireComponent(eng::SceneObject& gameObject) {
        if constexpr (std::is_same_v<T, eng::Transform>) return gameObject.transform();  // always there
        else return gameObject.require<T>();
    }

    // "" for the text type; otherwise a value made by the parameterless constructor.
    template <class T>
    static T CreateInstance() {
        if constexpr (std::is_same_v<T, std::string>) return std::string();
        else return T();
    }

    static void QuitGame();

    // Cuts to `length` UTF-16 units; a negative or large length keeps the text.
    static std::string Trunc(std::string_view str, int length);
    // Each character of oldValues becomes the character of newValues at the
    // position of its first occurrence. Lists of different lengths throw
    // ArgumentException. Characters are UTF-16 units.
    static std::string ReplaceChars(std::string_view str, std::u16string_view oldValues, std::u16string_view newValues);
    // Apostrophe, backslash and slash become "*".
    static std::string ReplaceJsonSpecialChars(std::string_view str);

    // "x;y;z", each with two decimals (".50;-1.23;10.00").
    static std::string Vector3ToString(eng::Vec3 v);
    // Three numbers split at the separator's first character; anything else
    // logs an error and gives zero. A part that is no number throws FormatError.
    static eng::Vec3 StringToVector3(std::string_view sVector3, std::string_view seperator = ";");

    static std::string GetProjectKey();
    // "stackTrace:" + frames, innermost first, joined by "\n<- ".
    static std::string GetStackTrace();
    // A new random GUID, lower-case 8-4-4-4-12.
    static std::string UUID();
    // Whole milliseconds of local wall time since the class was first used, at
    // most 2147483647.
    static int Tick();
    // Time since 1970-01-01 UTC: seconds (ties to even) when `bflag`, else milliseconds.
    static int64_t GetTimeStamp(bool bflag = true);

    // Returns str; the component and the flag are not used.
    template <class C>
    static std::string Text(const C& textComponent, std::string str, bool useHinduNumber = true) {
        (void)textComponent;
        (void)useHinduNumber;
        return str;
    }

    // No Android here: the level is the one the device's facts give, else it
    // logs the failure and is 2147483647; the calls log their method, find no
    // activity, or raise NotSupportedException.
    static int AndroidApiLevel();
    static void AndroidCall(std::string_view methodName, std::span<const eng::Json> args = {});
    static void AndroidCallStatic(std::string_view className, std::string_view methodName,
                                  std::span<const eng::Json> args = {});

    // "" for an absent or empty text, else the 32 lower-case hex digits of the MD5.
    static std::string GetMD5(const std::optional<std::string>& str);

    // The device record, built on first use (ZRDeviceInfo.cpp).
    static const ::DeviceInfo& DeviceInfo();
    // Hex digits of the first interface with a hardware address; "" when none.
    static std::string GetMacAddress();

private:
    [[noreturn]] static void ThrowAssert(std::string_view errmsg);

    template <class T>
    static bool AssertFails(const T& obj) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) return true;
        else if constexpr (std::is_same_v<T, bool>) return !obj;
        else if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_pointer_v<T>)
            return std::string_view(obj).empty();
        else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>)
            return obj == nullptr || *obj == '\0';
        else if constexpr (requires { obj.has_value(); *obj; })
            return !obj.has_value() || AssertFails(*obj);
        else return ZRCollections::is_absent(obj);
    }
};
