#include "framework/ZRHotAppDomain.h"

#include <sstream>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/FrameworkHooks.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtilPlatform.h"

std::string ToString(ZRHotType type) {
    switch (type) {
        case ZRHotType::None: return "None";
        case ZRHotType::Interpreter: return "Interpreter";
        case ZRHotType::LegacyHotDll: return "LegacyHotDll";
        case ZRHotType::LegacyNoHot: return "LegacyNoHot";
    }
    return std::to_string(static_cast<int32_t>(type));
}

// ------------------------------------------------------------------ ZRHotDefine

bool ZRHotDefine::IsHot() { return eng::rt::Registry::get().find("HotBehaviour") == nullptr; }

std::string ZRHotDefine::HotDll_WWWPath_InStreamDir() {
    return ZRUtilPath::GetStreamAssetsPathWWW() + "/" + "ZRHotBin/" + HotBytesName;
}

std::string ZRHotDefine::HotDll_IOPath_InStreamDir_EDITOR() {
    return ZRUtilPath::GetStreamAssetsPathIO() + "/" + "ZRHotBin/" + HotBytesName;
}

std::string ZRHotDefine::HotDll_IOPath_InHotProj() {
    if (!ZRUtilPlatform::IsEditor()) throw eng::Exception("Exception", "此接口只能在Editor下使用！");
    return "ZRHotProject/" + std::string(HotBytesName);
}

// ------------------------------------------------------------------ patch loader

void ZRHotPatchLoader::Load(std::istream& patch, bool check) {
    // Patches would replace compiled methods with downloaded code; this client
    // never runs downloaded code, so the bytes are read and dropped.
    (void)check;
    patch.seekg(0, std::ios::end);
}

// ------------------------------------------------------------------ legacy domain

namespace {
std::string class_name(const eng::rt::Reflected& obj) { return obj.GetClass().full_name; }

[[noreturn]] void raise(const std::string& text) { throw eng::Exception("Exception", text); }

bool accepts(const eng::rt::TypeInfo& param, const eng::rt::Any& arg) {
    using eng::rt::Kind;
    const eng::rt::TypeInfo* t = arg.type();
    if (!t) return true;  // an absent argument passes for any parameter
    switch (param.kind) {
        case Kind::Object: return true;
        case Kind::Class:
        case Kind::Interface: return param.is_assignable_from(*t);
        case Kind::EngineObject: {
            eng::Object* o = arg.engine_object();
            return o && param.is_engine_instance && param.is_engine_instance(*o);
        }
        default: return t == &param;
    }
}
}  // namespace

ZRMethodHandle ZRHotAppDomainBase::FindMemberForCall(const eng::rt::Reflected& objInstance, const std::string& funcName,
                                                     const ZRParamTypes* paramTypes, const eng::rt::Args& inParams) {
    ZRMethodHandle m = paramTypes ? GetMethod(objInstance, funcName, paramTypes)
                                  : GetMethod(objInstance, funcName, static_cast<int>(inParams.size()));
    if (!m)
        raise("没有找到此成员方法：" + class_name(objInstance) + "::" + funcName + "（参数个数：" +
              std::to_string(inParams.size()) + "）");
    return m;
}

void ZRHotAppDomainLegacy::LoadHotAssembly(const LoadDllResult* loadRst) {
    if (!_needHot) {
        if (!loadRst) return;
        eng::log::info("加载热更补丁");
        std::string bytes(loadRst->dllBytes().begin(), loadRst->dllBytes().end());
        std::istringstream stream(bytes);
        ZRHotPatchLoader::Load(stream, true);
        eng::log::info("加载热更补丁完成");
        return;
    }
    // Loading a code assembly means running downloaded code: never done. The
    // domain then serves nothing and every look-up fails.
    _served = false;
    if (loadRst) eng::log::error("code assemblies cannot be loaded by this client; the scripts are compiled in");
}

std::vector<const eng::rt::TypeInfo*> ZRHotAppDomainLegacy::LoadedTypes() {
    if (!_served) return {};
    return eng::rt::Registry::get().types();
}

const eng::rt::TypeInfo* ZRHotAppDomainLegacy::GetType(const std::string& typeFullName) {
    if (!_served) return nullptr;
    return eng::rt::Registry::get().find(typeFullName);
}

std::shared_ptr<eng::rt::Reflected> ZRHotAppDomainLegacy::CreateInstance(const std::string& typeFullName) {
    const eng::rt::TypeInfo* t = GetType(typeFullName);
    if (!t) return nullptr;
    if (t->is_abstract) raise("Cannot create an abstract class: " + typeFullName);
    if (!t->factory) raise("No parameterless constructor defined for type '" + typeFullName + "'.");
    return t->factory();
}

ZRMethodHandle ZRHotAppDomainLegacy::GetMethod(const eng::rt::Reflected& objInstance, const std::string& funcName,
                                               const ZRParamTypes* paramTypes) {
    return eng::rt::find_method(objInstance.GetClass(), funcName, paramTypes, false);
}

ZRMethodHandle ZRHotAppDomainLegacy::GetMethod(const eng::rt::Reflected& objInstance, const std::string& funcName,
                                               int countParams) {
    if (countParams < 0) return nullptr;
    return eng::rt::find_method_by_count(objInstance.GetClass(), funcName, static_cast<size_t>(countParams), false);
}

void ZRHotAppDomainLegacy::CheckParamTypes(const eng::rt::MethodInfo& m, const eng::rt::Args& inParams) {
    if (inParams.size() != m.params.size()) throw eng::Exception("TargetParameterCountException", "Parameter count mismatch.");
    for (size_t i = 0; i < m.params.size(); ++i) {
        if (accepts(*m.params[i], inParams[i])) continue;
        raise("参数类型不正确，方法名：" + m.name + "，第" + std::to_string(i) + "个(从0开始)的参数类型：" +
              m.params[i]->full_name + "，传入类型：" + inParams[i].type()->full_name);
    }
}

eng::rt::Any ZRHotAppDomainLegacy::CallMethod(eng::rt::Reflected& objInstance, const std::string& funcName,
                                              const ZRParamTypes* paramTypes, const eng::rt::Args* inParams) {
    if (!inParams) raise("不能只传一个null参数");
    return CallMethod(objInstance, FindMemberForCall(objInstance, funcName, paramTypes, *inParams), inParams);
}

eng::rt::Any ZRHotAppDomainLegacy::CallMethod(eng::rt::Reflected& objInstance, ZRMethodHandle iMethod,
                                              const eng::rt::Args* inParams) {
    if (!iMethod) raise("传入方法不能为null！脚本名称：" + class_name(objInstance));
    if (!inParams) raise("不能只传一个null参数");
    CheckParamTypes(*iMethod, *inParams);
    return iMethod->invoke(&objInstance, *inParams);
}

ZRMethodHandle ZRHotAppDomainLegacy::GetStaticMethod(const std::string& scriptName, const std::string& funcName,
                                                     const ZRParamTypes& paramTypes) {
    const eng::rt::TypeInfo* t = GetType(scriptName);
    if (!t) raise("没有找到此脚本：" + scriptName);
    ZRMethodHandle m = eng::rt::find_method(*t, funcName, &paramTypes, true);
    if (!m)
        raise("没有找到此方法：" + funcName + "，目标脚本：" + scriptName + "，期望参数个数：" +
              std::to_string(paramTypes.size()));
    return m;
}

ZRMethodHandle ZRHotAppDomainLegacy::GetStaticMethod(const std::string& scriptName, const std::string& funcName,
                                                     int countParams) {
    const eng::rt::TypeInfo* t = GetType(scriptName);
    if (!t) {
        eng::log::error("error! not find scriptName: " + scriptName);
        return nullptr;
    }
    if (countParams < 0) return nullptr;
    return eng::rt::find_method_by_count(*t, funcName, static_cast<size_t>(countParams), true);
}

eng::rt::Any ZRHotAppDomainLegacy::CallStaticMethod(const std::string& scriptName, const std::string& funcName,
                                                    const ZRParamTypes* paramTypes, const eng::rt::Args* inParams) {
    if (!inParams) raise("不能只传一个null参数");
    ZRMethodHandle m = paramTypes ? GetStaticMethod(scriptName, funcName, *paramTypes)
                                  : GetStaticMethod(scriptName, funcName, static_cast<int>(inParams->size()));
    if (!m)
        raise("没有找到此静态方法：" + scriptName + "." + funcName + "（参数个数：" + std::to_string(inParams->size()) +
              "）");
    return CallStaticMethod(m, inParams);
}

eng::rt::Any ZRHotAppDomainLegacy::CallStaticMethod(ZRMethodHandle iMethod, const eng::rt::Args* inParams) {
    if (!iMethod) raise("传入方法不能为null！");
    if (!inParams) raise("不能只传一个null参数");
    CheckParamTypes(*iMethod, *inParams);
    return iMethod->invoke(nullptr, *inParams);
}

// ------------------------------------------------------------------ ZRHotAppDomain

namespace {
struct DomainState {
    std::unique_ptr<ZRHotAppDomainBase> inst;
    ZRHotType type = ZRHotType::None;
};
DomainState& domainState() {
    static DomainState* s = [] {
        auto* d = new DomainState();
        eng::Engine::instance().on_reset([d] {
            d->inst.reset();
            d->type = ZRHotType::None;
        });
        return d;
    }();
    return *s;
}
}  // namespace

ZRHotAppDomainBase* ZRHotAppDomain::inst() { return domainState().inst.get(); }
ZRHotType ZRHotAppDomain::HotType() { return domainState().type; }

void ZRHotAppDomain::Init(std::shared_ptr<HotILInterfaceDelegate>, std::shared_ptr<HotILInterfaceAdapters>,
                          std::shared_ptr<HotILInterfaceCLRBinding>, const std::string& dllDownloadPath) {
    auto& d = domainState();
    if (d.inst) return;
    bool editor = ZRUtilPlatform::IsEditor();
    bool hot = ZRHotDefine::IsHot();
    bool aot = ZRUtilPlatform::IsAotCompiled;
    ZRHotType kind = !hot ? ZRHotType::LegacyNoHot : (!editor && aot ? ZRHotType::Interpreter : ZRHotType::LegacyHotDll);

    std::optional<LoadDllResult> loaded;
    if (!dllDownloadPath.empty()) loaded = LoadDllBytes(false, dllDownloadPath, false);
    else if (hot) {
        if (!editor) loaded = LoadDllBytes(true, ZRHotDefine::HotDll_WWWPath_InStreamDir(), false);
        else loaded = LoadDllBytes(false, ZRHotDefine::HotDll_IOPath_InHotProj(), true);
    }

    d.type = kind;
    eng::log::info(std::string("IsAotCompiled: ") + (aot ? "True" : "False"));
    eng::log::info("HotType: " + ToString(kind));
    switch (kind) {
        case ZRHotType::LegacyNoHot: d.inst = std::make_unique<ZRHotAppDomainLegacy>(false); break;
        case ZRHotType::LegacyHotDll: d.inst = std::make_unique<ZRHotAppDomainLegacy>(true); break;
        case ZRHotType::Interpreter:
            // The interpreter domain needs an outside interpreter for downloaded
            // code; this client has none and never selects it.
            throw eng::Exception("Exception", "UNKOWN TYPE: " + ToString(kind));
        default: throw eng::Exception("Exception", "UNKOWN TYPE: " + ToString(kind));
    }
    d.inst->LoadHotAssembly(loaded ? &*loaded : nullptr);
}

std::optional<LoadDllResult> ZRHotAppDomain::LoadDllBytes(bool isInStreamDir, const std::string& dllPath, bool needMdb) {
    std::optional<ZRBytes> bytes = isInStreamDir ? ZRUtilFile::WWWReadBytes(dllPath, true) : ZRUtilFile::IOReadBytes(dllPath);
    std::optional<ZRBytes> mdb;
    std::string mdbPath = dllPath + ZRHotDefine::HotDll_DebugFileExt;
    if (needMdb) mdb = isInStreamDir ? ZRUtilFile::WWWReadBytes(mdbPath, true) : ZRUtilFile::IOReadBytes(mdbPath);
    eng::log::info("dll load path: " + dllPath);
    if (!bytes || bytes->empty()) throw eng::Exception("Exception", "没有找到DLL路径：" + dllPath);
    std::optional<ZRBytes> plain = ZRUtilEncrypt::ZRDecrypt(*bytes, true);
    if (!plain) {
        // Bytes that do not unpack are not what the server named: drop them.
        eng::log::error("DLL解密失败：" + dllPath);
        return std::nullopt;
    }
    if (needMdb && !mdb) eng::log::error(std::string("未找到") + ".mdb" + "文件，例外中无法显示堆栈！dllPath所在路径：" + dllPath);
    return LoadDllResult(std::move(*plain), std::move(mdb), needMdb, std::string(ZRHotDefine::HotDll_DebugFileExt) == ".mdb");
}

// ------------------------------------------------------------------ HotInterfaceLogic

void HotInterfaceLogic::ShowLoadingClient(Startup* startup) {
    auto* d = ZRHotAppDomain::inst();
    if (!d) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    eng::rt::Args args{FrameworkHooks::inst().startupArgument(startup)};
    d->CallStaticMethod("LoadingClient", "Init", &args);
}

std::optional<std::string> HotInterfaceLogic::Current_Map_ID() {
    auto* d = ZRHotAppDomain::inst();
    if (!d) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    eng::rt::Args none;
    eng::rt::Any r = d->CallStaticMethod("MapControllerHelper", "Current_Map_ID", &none);
    if (r.is_null()) return std::nullopt;
    return r.get<std::string>();
}
