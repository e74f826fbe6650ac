#include "framework/HotHelper.h"

#include <algorithm>
#include <string_view>

#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourRef.h"
#include "framework/ZRHotAppDomain.h"

eng::rt::Any HotHelper::InvokeWithFixedILBug(eng::rt::Reflected* obj, const eng::rt::MethodInfo* method,
                                             const eng::rt::Args* objectParams) {
    if (!method) return {};
    static const eng::rt::Args emptyObjects;
    const eng::rt::Args& args = objectParams ? *objectParams : emptyObjects;
    if (args.size() != method->params.size())
        throw eng::Exception("TargetParameterCountException", "Parameter count mismatch.");
    return method->invoke(obj, args);
}

namespace {

std::string_view trim(std::string_view s) {
    auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && white(s.front())) s.remove_prefix(1);
    while (!s.empty() && white(s.back())) s.remove_suffix(1);
    return s;
}

std::string remove_all(std::string s, std::string_view what) {
    for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
    return s;
}

// The parts of a vector or colour text, of which the first `count` are read.
std::vector<float> parse_numbers(const std::string& text, size_t count) {
    auto parts = HotHelper::Split(text, ',');
    if (parts.size() < count) throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) out.push_back(eng::cs::parse_float(parts[i]));
    return out;
}

}  // namespace

std::vector<std::string> HotHelper::Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        size_t next = text.find(separator, at);
        parts.emplace_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + 1;
    }
}

bool HotHelper::CallOnFirstScript(eng::SceneObject& target, const std::string& funcName,
                                  const std::vector<CallForm>& forms, const eng::Object* context) {
    // Walked over handles: a called operation may change the target's hosts.
    auto hosts = target.get_all<HotBehaviourRef>();
    std::vector<eng::Ref<HotBehaviourRef>> refs(hosts.begin(), hosts.end());
    eng::Ref<eng::Object> about(const_cast<eng::Object*>(context));
    bool called = false;
    for (auto& r : refs) {
        HotBehaviourRef* host = r.get();
        if (!host) continue;
        std::shared_ptr<HotBehaviour> script = host->hotBehaviourHotObj();  // may create it
        ZRHotAppDomainBase* domain = ZRHotAppDomain::inst();
        if (!script || !domain) continue;  // a host whose script failed has nothing to call
        for (const CallForm& form : forms) {
            ZRMethodHandle m = domain->GetMethod(*script, funcName, form.paramTypes);
            if (!m) continue;
            if (called) {
                eng::log::error("检测到目标上存在多个同名响应函数，只让第一个响应函数执行！方法名：" + funcName, about.get());
            } else {
                called = true;
                domain->CallMethod(*script, m, &form.args);
            }
            break;
        }
    }
    return called;
}

eng::rt::Any HotHelper::ParseEnum(const eng::rt::TypeInfo& type, const std::string& enumStr) {
    if (type.kind != eng::rt::Kind::Enum)
        throw eng::ArgumentError("Type provided must be an Enum.\nParameter name: enumType");
    std::string_view text = trim(enumStr);
    if (text.empty())
        throw eng::ArgumentError("Must specify valid information for parsing in the string.");
    char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        try {
            return eng::rt::Any::enumeration(type, eng::cs::parse_int64(text));
        } catch (const eng::FormatError&) {
            // Not a number after all: looked up as a name below.
        }
    }
    int64_t value = 0;
    for (const std::string& part : HotHelper::Split(text, ',')) {
        std::string_view name = trim(part);
        auto it = std::find_if(type.enum_members.begin(), type.enum_members.end(),
                               [&](const auto& m) { return m.first == name; });
        if (it == type.enum_members.end())
            throw eng::ArgumentError("Requested value '" + std::string(name) + "' was not found.");
        value |= it->second;
    }
    return eng::rt::Any::enumeration(type, value);
}

eng::Vec3 HotHelper::ParseVector3(const std::string& strV3) {
    auto v = parse_numbers(remove_all(remove_all(strV3, "("), ")"), 3);
    return {v[0], v[1], v[2]};
}

eng::Vec2 HotHelper::ParseVector2(const std::string& strV2) {
    auto v = parse_numbers(remove_all(remove_all(strV2, "("), ")"), 2);
    return {v[0], v[1]};
}

eng::Color HotHelper::ParseColor4(const std::string& strColor4) {
    auto v = parse_numbers(remove_all(remove_all(strColor4, "RGBA("), ")"), 4);
    return {v[0], v[1], v[2], v[3]};
}

const eng::rt::TypeInfo& HotHelper::GetElementByList(const eng::rt::FieldInfo& field) {
    if (!field.type || !field.type->element || field.type->kind != eng::rt::Kind::List)
        throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
    return *field.type->element;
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
