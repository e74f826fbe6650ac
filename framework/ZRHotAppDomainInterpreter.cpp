/*
 * Resolves and runs script operations through a HotInterpreter made by the installed factory.
 * LoadHotAssembly has to run first: until it has created an interpreter, type and method look-ups
 * raise a null-reference error, while calls log an error and return an empty value. A by-name call
 * turns the name into a method handle and goes on to the handle overload. There the handle's
 * ownership and the arguments are checked before Invoke runs the operation.
 */
#include "framework/ZRHotAppDomainInterpreter.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace {
[[noreturn]] void fail(const std::string& text) { throw eng::Exception("Exception", text); }

std::string class_of(const eng::rt::Reflected& obj) { return obj.GetClass().full_name; }

// Returned by reference so that SetInterpreterFactory can assign the same slot MakeInterpreter
// reads.
HotInterpreterFactory& Factory() {
    struct Tag;
    return eng::reset_static<HotInterpreterFactory, Tag>();
}

std::unique_ptr<HotInterpreter> MakeInterpreter() {
    // An empty factory and a factory that returns null end in the same NotSupportedError, so
    // callers get a non-null interpreter or an exception.
    std::unique_ptr<HotInterpreter> interpreter = Factory() ? Factory()() : nullptr;
    if (!interpreter) throw eng::NotSupportedError("this client has no interpreter for code assemblies");
    return interpreter;
}
}  // namespace

ZRHotAppDomainInterpreter::ZRHotAppDomainInterpreter(std::shared_ptr<HotILInterfaceDelegate> ilDelegates,
                                                     std::shared_ptr<HotILInterfaceAdapters> ilAdapters,
                                                     std::shared_ptr<HotILInterfaceCLRBinding> ilCLRBinding)
    : _ilDelegates(std::move(ilDelegates)), _ilAdapters(std::move(ilAdapters)), _ilCLRBinding(std::move(ilCLRBinding)) {}

void ZRHotAppDomainInterpreter::SetInterpreterFactory(HotInterpreterFactory factory) { Factory() = std::move(factory); }

// ------------------------------------------------------------------ loading

void ZRHotAppDomainInterpreter::LoadHotAssembly(const LoadDllResult* loadRst) {
    if (!loadRst) throw eng::ArgumentNullError("Value cannot be null. (Parameter 'loadRst')");
    // If MakeInterpreter raises, the previous interpreter stays in place. Otherwise it is
    // destroyed here, so method handles should be looked up again after a reload.
    _appDomain = MakeInterpreter();
    // Symbols are optional. The isMdb flag matters only when symbol bytes are present; needMdb is
    // not consulted here.
    if (loadRst->mdbBytes())
        _appDomain->LoadAssembly(loadRst->dllBytes(), *loadRst->mdbBytes(),
                                 loadRst->isMdb() ? HotSymbolFormat::Mdb : HotSymbolFormat::Pdb);
    else
        _appDomain->LoadAssembly(loadRst->dllBytes());
    InitializeInterpreter();
}

// Runs on every load, because each load makes a new interpreter that the binding sets have not yet
// seen. A set given to the constructor as null is skipped.
void ZRHotAppDomainInterpreter::InitializeInterpreter() {
    // Call bindings first, then the callback converters, then the adaptors.
    if (_ilCLRBinding) _ilCLRBinding->RegisterCLRBinding(*_appDomain);
    if (_ilDelegates) _ilDelegates->RegisterDelegate(*_appDomain);
    if (_ilAdapters) _ilAdapters->RegisterAdapters(*_appDomain);
}

std::unique_ptr<HotInterpreter> ZRHotAppDomainInterpreter::EditorLoadAppDomain() {
    // Only the editing tools load the development code file, and this client
    // is never one of them (ZRUtilPlatform::IsEditor() is false).
    return nullptr;
}

// Shared guard of the look-ups, which raise before a load. The Call methods test _appDomain
// themselves beforehand, so that they can log and return instead.
HotInterpreter& ZRHotAppDomainInterpreter::Interpreter() const {
    if (!_appDomain) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    return *_appDomain;
}

// ------------------------------------------------------------------ types and objects

std::vector<const eng::rt::TypeInfo*> ZRHotAppDomainInterpreter::LoadedTypes() { return Interpreter().LoadedTypes(); }

const eng::rt::TypeInfo* ZRHotAppDomainInterpreter::GetType(const std::string& typeFullName) {
    return Interpreter().FindType(typeFullName);
}

std::shared_ptr<eng::rt::Reflected> ZRHotAppDomainInterpreter::CreateInstance(const std::string& typeFullName) {
    return Interpreter().Instantiate(typeFullName);
}

std::shared_ptr<eng::rt::Reflected> ZRHotAppDomainInterpreter::GetHotObject(
    std::shared_ptr<eng::rt::Reflected> systemObject) {
    // Tested ahead of Interpreter(), so a null object gives null even before an assembly is
    // loaded.
    if (!systemObject) return nullptr;
    return Interpreter().ProgramInstance(systemObject);
}

const eng::rt::TypeInfo& ZRHotAppDomainInterpreter::TypeOf(const eng::rt::Reflected& obj) const {
    const eng::rt::TypeInfo* t = Interpreter().TypeOf(obj);
    if (!t) throw eng::InvalidCastError("Specified cast is not valid.");
    return *t;
}

// Dereferences the handle at once, so callers must rule out null first. The check stops a
// descriptor from another domain reaching Invoke.
const eng::rt::MethodInfo& ZRHotAppDomainInterpreter::AsOwnMethod(ZRMethodHandle handle) const {
    if (!Interpreter().OwnsMethod(*handle)) throw eng::InvalidCastError("Specified cast is not valid.");
    return *handle;
}

// ------------------------------------------------------------------ look-ups

void ZRHotAppDomainInterpreter::CheckMethodParams(const eng::rt::MethodInfo& m, const ZRParamTypes& paramTypes) {
    // Compares only positions both lists have; callers have already matched the count through
    // FindMethod. The index in the message is zero-based, so a mismatch in the second parameter is
    // reported as 1.
    for (size_t i = 0; i < m.params.size() && i < paramTypes.size(); ++i) {
        const eng::rt::TypeInfo* given = paramTypes[i];
        // The test runs from parameter to given type: a parameter of a base class accepts a
        // derived class, not the reverse. A null entry counts as a mismatch and is reported with
        // an empty type name.
        if (given && m.params[i]->is_assignable_from(*given)) continue;
        fail("参数类型不正确，方法名：" + m.name + "，第" + std::to_string(i) + "个(从0开始)的参数类型：" +
              m.params[i]->full_name + "，传入类型：" + (given ? given->full_name : std::string()));
    }
}

ZRMethodHandle ZRHotAppDomainInterpreter::GetMethod(const eng::rt::Reflected& objInstance, const std::string& funcName,
                                                    const ZRParamTypes* paramTypes) {
    const eng::rt::TypeInfo& type = TypeOf(objInstance);
    // A null paramTypes searches by name alone, whatever the parameter count, while an empty list
    // asks for an operation with zero parameters. No match returns null, but a match on count
    // whose types do not fit raises.
    ZRMethodHandle m = paramTypes ? Interpreter().FindMethod(type, funcName, static_cast<int>(paramTypes->size()))
                                  : Interpreter().FindMethod(type, funcName);
    if (m && paramTypes) CheckMethodParams(*m, *paramTypes);
    return m;
}

ZRMethodHandle ZRHotAppDomainInterpreter::GetMethod(const eng::rt::Reflected& objInstance, const std::string& funcName,
                                                    int countParams) {
    return Interpreter().FindMethod(TypeOf(objInstance), funcName, countParams);
}

// Common path of both GetStaticMethod overloads, raising instead of returning null. The checks run
// in the order script, name and count, types, static, so an instance operation with unsuitable
// types is reported for its types first.
ZRMethodHandle ZRHotAppDomainInterpreter::FindStatic(const std::string& scriptName, const std::string& funcName,
                                                     int count, const ZRParamTypes* paramTypes) {
    const eng::rt::TypeInfo* type = Interpreter().FindType(scriptName);
    if (!type) fail("没有找到此脚本：" + scriptName);
    ZRMethodHandle m = Interpreter().FindMethod(*type, funcName, count);
    if (!m)
        fail("没有找到此方法：" + funcName + "，目标脚本：" + scriptName + "，期望参数个数：" + std::to_string(count));
    if (paramTypes) CheckMethodParams(*m, *paramTypes);
    if (!m->is_static) fail("ERROR：这不是一个静态方法：" + scriptName + "::" + funcName);
    return m;
}

ZRMethodHandle ZRHotAppDomainInterpreter::GetStaticMethod(const std::string& scriptName, const std::string& funcName,
                                                          const ZRParamTypes& paramTypes) {
    return FindStatic(scriptName, funcName, static_cast<int>(paramTypes.size()), &paramTypes);
}

ZRMethodHandle ZRHotAppDomainInterpreter::GetStaticMethod(const std::string& scriptName, const std::string& funcName,
                                                          int countParams) {
    return FindStatic(scriptName, funcName, countParams, nullptr);
}

// ------------------------------------------------------------------ calls

eng::rt::Any ZRHotAppDomainInterpreter::CallMethod(eng::rt::Reflected& objInstance, const std::string& funcName,
                                                   const ZRParamTypes* paramTypes, const eng::rt::Args* inParams) {
    // Comes before the argument check, so a call on an unloaded domain logs and returns empty even
    // when inParams is null.
    if (!_appDomain) {
        eng::log::error("hot app 未初始化！当前调用：" + class_of(objInstance) + "::" + funcName);
        return {};
    }
    if (!inParams) fail("不能只传一个null参数");
    // FindMemberForCall raises when nothing matches, so the overload taking a handle receives a
    // usable one.
    return CallMethod(objInstance, FindMemberForCall(objInstance, funcName, paramTypes, *inParams), inParams);
}

eng::rt::Any ZRHotAppDomainInterpreter::CallMethod(eng::rt::Reflected& objInstance, ZRMethodHandle iMethod,
                                                   const eng::rt::Args* inParams) {
    // Must precede the _appDomain test, whose log message reads iMethod->name.
    if (!iMethod) fail("传入方法不能为null！脚本名称：" + class_of(objInstance));
    if (!_appDomain) {
        eng::log::error("hot app 未初始化！当前调用：" + class_of(objInstance) + "::" + iMethod->name);
        return {};
    }
    if (!inParams) fail("不能只传一个null参数");
    const eng::rt::MethodInfo& m = AsOwnMethod(iMethod);
    // Reuses the compiled-in domain's argument check, so both domains raise the same error for an
    // argument that does not fit.
    ZRHotAppDomainLegacy::CheckParamTypes(m, *inParams);
    return _appDomain->Invoke(m, &objInstance, *inParams);
}

eng::rt::Any ZRHotAppDomainInterpreter::CallStaticMethod(const std::string& scriptName, const std::string& funcName,
                                                         const ZRParamTypes* paramTypes,
                                                         const eng::rt::Args* inParams) {
    // Without this test, FindStatic would raise a null-reference error through Interpreter()
    // instead of logging.
    if (!_appDomain) {
        eng::log::error("hot dll 未初始化！当前调用：" + scriptName + "." + funcName);
        return {};
    }
    if (!inParams) fail("不能只传一个null参数");
    // Both look-ups raise when nothing is found.
    ZRMethodHandle m = paramTypes ? GetStaticMethod(scriptName, funcName, *paramTypes)
                                  : GetStaticMethod(scriptName, funcName, static_cast<int>(inParams->size()));
    return CallStaticMethod(m, inParams);
}

eng::rt::Any ZRHotAppDomainInterpreter::CallStaticMethod(ZRMethodHandle iMethod, const eng::rt::Args* inParams) {
    if (!iMethod) fail("传入方法不能为null！");
    if (!_appDomain) {
        eng::log::error("hot dll 未初始化！当前调用：" + iMethod->name);
        return {};
    }
    if (!inParams) fail("不能只传一个null参数");
    // Ownership and staticness are checked here as well as in the look-up, because a caller may
    // pass a handle that did not come from GetStaticMethod.
    const eng::rt::MethodInfo& m = AsOwnMethod(iMethod);
    // An instance operation has nothing to run on here.
    if (!m.is_static) fail("ERROR：这不是一个静态方法：" + (m.declaring ? m.declaring->full_name : std::string()) + "::" + m.name);
    ZRHotAppDomainLegacy::CheckParamTypes(m, *inParams);
    return _appDomain->Invoke(m, nullptr, *inParams);
}
