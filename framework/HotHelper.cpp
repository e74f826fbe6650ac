#include "framework/HotHelper.h"

#include <algorithm>

eng::rt::Any HotHelper::InvokeWithFixedILBug(eng::rt::Reflected* obj, const eng::rt::MethodInfo* method,
                                             const eng::rt::Args* objectParams) {
    if (!method) return {};
    static const eng::rt::Args emptyObjects;
    const eng::rt::Args& args = objectParams ? *objectParams : emptyObjects;
    if (args.size() != method->params.size())
        throw eng::Exception("TargetParameterCountException", "Parameter count mismatch.");
    return method->invoke(obj, args);
}

std::vector<const eng::rt::FieldInfo*> HotHelper::GetPublicFields(const eng::rt::TypeInfo& destType,
                                                                  const eng::rt::TypeInfo* excludeBaseType,
                                                                  std::vector<std::string>* excludeFieldNames) {
    std::vector<std::string> own;
    std::vector<std::string>& exclude = excludeFieldNames ? *excludeFieldNames : own;
    std::vector<const eng::rt::FieldInfo*> kept;
    for (auto& f : destType.fields) {
        if (std::find(exclude.begin(), exclude.end(), f.name) != exclude.end()) continue;
        if (f.is_public() || f.is_serialized()) kept.push_back(&f);
    }
    const eng::rt::TypeInfo* base = destType.base;
    if (!base || (excludeBaseType && base == excludeBaseType)) return kept;
    for (auto* f : kept) exclude.push_back(f->name);
    auto rest = GetPublicFields(*base, excludeBaseType, &exclude);
    kept.insert(kept.end(), rest.begin(), rest.end());
    return kept;
}
