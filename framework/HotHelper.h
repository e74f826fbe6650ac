#pragma once
// Reflection utilities that binding and calls by name rely on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/scene.h"

struct HotHelper {
    // One way to call an operation by name: its exact parameter types and the
    // arguments that go with them.
    struct CallForm {
        const std::vector<const eng::rt::TypeInfo*>* paramTypes;
        eng::rt::Args args;
    };

    // Calls `method` on `obj` (null for a static operation) with `objectParams`
    // (none: no arguments). An absent method calls nothing and gives none.
    static eng::rt::Any InvokeWithFixedILBug(eng::rt::Reflected* obj, const eng::rt::MethodInfo* method,
                                             const eng::rt::Args* objectParams);

    // The member of the enumeration `type` named by `enumStr` (letter case
    // counts), or given by its number; names joined by "," combine. Unknown
    // names raise ArgumentException.
    static eng::rt::Any ParseEnum(const eng::rt::TypeInfo& type, const std::string& enumStr);
    // "(1.5, 2, -3)": every "(" and ")" removed, split at ",", the first three
    // parts as decimal numbers; extra parts are ignored, fewer raise an index error.
    static eng::Vec3 ParseVector3(const std::string& strV3);
    static eng::Vec2 ParseVector2(const std::string& strV2);
    // "RGBA(1.000, 0.500, 0.000, 1.000)": "RGBA(" and ")" removed, four numbers.
    static eng::Color ParseColor4(const std::string& strColor4);
    // The element class of a list field (its first type argument).
    static const eng::rt::TypeInfo& GetElementByList(const eng::rt::FieldInfo& field);

    // Looks `funcName` up on the script of each host of `target`, in component
    // order, with each form in turn. The first script that has it is called
    // with that form's arguments; every later one that has it logs
    // "检测到目标上存在多个同名响应函数，只让第一个响应函数执行！方法名：" + funcName
    // about `context`. Errors of the called operation pass through. False when
    // no script has it.
    static bool CallOnFirstScript(eng::SceneObject& target, const std::string& funcName,
                                  const std::vector<CallForm>& forms, const eng::Object* context = nullptr);

    // The parts between the separators, empty ones included.
    static std::vector<std::string> Split(std::string_view text, char separator);

    // The bindable fields of `destType`: public or marked serialised, most
    // derived class first, a derived field hiding its base's namesake; the walk
    // stops before `excludeBaseType`.
    static std::vector<const eng::rt::FieldInfo*> GetPublicFields(const eng::rt::TypeInfo& destType,
                                                                  const eng::rt::TypeInfo* excludeBaseType,
                                                                  std::vector<std::string>* excludeFieldNames = nullptr);
};
