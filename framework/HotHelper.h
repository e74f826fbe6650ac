#pragma once
// Reflection utilities that binding and calls by name rely on.
#include <string>
#include <vector>

#include "engine/reflect.h"

struct HotHelper {
    // Calls `method` on `obj` (null for a static operation) with `objectParams`
    // (none: no arguments). An absent method calls nothing and gives none.
    static eng::rt::Any InvokeWithFixedILBug(eng::rt::Reflected* obj, const eng::rt::MethodInfo* method,
                                             const eng::rt::Args* objectParams);

    // The bindable fields of `destType`: public or marked serialised, most
    // derived class first, a derived field hiding its base's namesake; the walk
    // stops before `excludeBaseType`.
    static std::vector<const eng::rt::FieldInfo*> GetPublicFields(const eng::rt::TypeInfo& destType,
                                                                  const eng::rt::TypeInfo* excludeBaseType,
                                                                  std::vector<std::string>* excludeFieldNames = nullptr);
};
