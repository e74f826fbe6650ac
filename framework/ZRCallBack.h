#pragma once
// The callback types the whole client passes results and events with. They are
// comparable delegates, so lists can remove a callback by value; any lambda
// converts to them. "Any object" is a JSON value (replies, push data); an engine
// object travels as a handle.
#include <memory>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "framework/ZRCollections.h"

using ZRCallBackVoid = eng::Delegate<void()>;
using ZRCallBackBool = eng::Delegate<void(bool)>;
using ZRCallBackInt = eng::Delegate<void(int)>;
using ZRCallBackFloat = eng::Delegate<void(float)>;
using ZRCallBackString = eng::Delegate<void(const std::string&)>;
using ZRCallBackVector3 = eng::Delegate<void(eng::Vec3)>;
using ZRCallBackObject = eng::Delegate<void(eng::Ref<eng::Object>)>;
using ZRCallBackobject = eng::Delegate<void(const eng::Json&)>;
using ZRCallBackCommon = eng::Delegate<void(const std::string& err, const eng::Json& obj)>;
using ZRCallBackDic = eng::Delegate<void(const eng::Json& dic)>;  // a JSON object: text to value
using ZRCallBackDicStringString = eng::Delegate<void(const ZRCollections::OrderedMap<std::string, std::string>& dic)>;
using ZRCallBackLst = eng::Delegate<void(const eng::Json& objs)>;  // a JSON array

// Callbacks cross by-name calls (dialog arguments) boxed.
template <>
struct eng::rt::BoxedName<ZRCallBackVoid> {
    static std::string full_name() { return "ZRCallBackVoid"; }
};
template <>
struct eng::rt::BoxedName<ZRCallBackBool> {
    static std::string full_name() { return "ZRCallBackBool"; }
};

// A callback boxed as a by-name call's argument (dialog and view parameters).
inline eng::rt::Any BoxAction(ZRCallBackVoid fn) {
    return eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(std::move(fn)), eng::rt::type_of<ZRCallBackVoid>());
}
