#pragma once
// Script domains: where the script classes live. Every creation of a script by
// class name and every call of a script operation by name goes through the one
// active domain, ZRHotAppDomain::inst().
//
// The client always runs the compiled-in domain: its classes are the ones in
// the class registry. A downloaded hot-code file is read and unpacked, then
// handed to a patch loader that applies nothing: downloaded code never runs.
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "engine/reflect.h"

enum class ZRHotType : int32_t { None = 0, Interpreter = 1, LegacyHotDll = 2, LegacyNoHot = 3 };
std::string ToString(ZRHotType type);

using ZRBytes = eng::Bytes;
using ZRParamTypes = std::vector<const eng::rt::TypeInfo*>;
// An operation found before; opaque to callers, passed back to the same domain.
using ZRMethodHandle = const eng::rt::MethodInfo*;

class LoadDllResult {
public:
    LoadDllResult(ZRBytes dllBytes, std::optional<ZRBytes> mdbBytes, bool needMdb, bool isMdb)
        : _needMdb(needMdb), _isMdb(isMdb), _dllBytes(std::move(dllBytes)), _mdbBytes(std::move(mdbBytes)) {}
    bool needMdb() const { return _needMdb; }
    bool isMdb() const { return _isMdb; }
    const ZRBytes& dllBytes() const { return _dllBytes; }
    const std::optional<ZRBytes>& mdbBytes() const { return _mdbBytes; }

private:
    bool _needMdb;
    bool _isMdb;
    ZRBytes _dllBytes;
    std::optional<ZRBytes> _mdbBytes;
};

struct ZRHotDefine {
    static constexpr const char* HotDll_DebugFileExt = ".mdb";
    static constexpr const char* HotDllName = "ZRHotRelease.dll";
    static constexpr const char* HotBytesName = "ZRHotRelease.bytes";
    // True when the script base class is not part of the program itself.
    static bool IsHot();
    static std::string HotDll_WWWPath_InStreamDir();
    static std::string HotDll_IOPath_InStreamDir_EDITOR();
    // Only inside the editing tools; elsewhere raises "此接口只能在Editor下使用！".
    static std::string HotDll_IOPath_InHotProj();
};

class HotInterpreter;

// Binding sets the interpreter kind needs; the compiled-in domain ignores them.
// Each registers its set with an interpreter instance; what a set holds is the
// interpreter's business.
class HotILInterfaceDelegate {
public:
    virtual ~HotILInterfaceDelegate() = default;
    virtual void RegisterDelegate(HotInterpreter& appdomain) { (void)appdomain; }
};
class HotILInterfaceAdapters {
public:
    virtual ~HotILInterfaceAdapters() = default;
    virtual void RegisterAdapters(HotInterpreter& appdomain) { (void)appdomain; }
};
class HotILInterfaceCLRBinding {
public:
    virtual ~HotILInterfaceCLRBinding() = default;
    virtual void RegisterCLRBinding(HotInterpreter& appdomain) { (void)appdomain; }
};
class HotInterfaceDelegate : public HotILInterfaceDelegate {};
class HotInterfaceAdapters : public HotILInterfaceAdapters {};
class HotInterfaceCLRBinding : public HotILInterfaceCLRBinding {};

class ZRHotAppDomainBase {
public:
    virtual ~ZRHotAppDomainBase() = default;

    virtual void LoadHotAssembly(const LoadDllResult* loadRst) = 0;
    virtual std::vector<const eng::rt::TypeInfo*> LoadedTypes() = 0;
    virtual const eng::rt::TypeInfo* GetType(const std::string& typeFullName) = 0;
    virtual std::shared_ptr<eng::rt::Reflected> CreateInstance(const std::string& typeFullName) = 0;
    virtual std::shared_ptr<eng::rt::Reflected> GetHotObject(std::shared_ptr<eng::rt::Reflected> systemObject) = 0;
    virtual ZRMethodHandle GetMethod(const eng::rt::Reflected& objInstance, const std::string& funcName,
                                     const ZRParamTypes* paramTypes) = 0;
    virtual ZRMethodHandle GetMethod(const eng::rt::Reflected& objInstance, const std::string& funcName,
                                     int countParams) = 0;
    virtual eng::rt::Any CallMethod(eng::rt::Reflected& objInstance, const std::string& funcName,
                                    const ZRParamTypes* paramTypes, const eng::rt::Args* inParams) = 0;
    virtual eng::rt::Any CallMethod(eng::rt::Reflected& objInstance, ZRMethodHandle iMethod,
                                    const eng::rt::Args* inParams) = 0;
    virtual ZRMethodHandle GetStaticMethod(const std::string& scriptName, const std::string& funcName,
                                           const ZRParamTypes& paramTypes) = 0;
    virtual ZRMethodHandle GetStaticMethod(const std::string& scriptName, const std::string& funcName,
                                           int countParams) = 0;
    virtual eng::rt::Any CallStaticMethod(const std::string& scriptName, const std::string& funcName,
                                          const ZRParamTypes* paramTypes, const eng::rt::Args* inParams) = 0;
    virtual eng::rt::Any CallStaticMethod(ZRMethodHandle iMethod, const eng::rt::Args* inParams) = 0;

    eng::rt::Any CallMethod(eng::rt::Reflected& objInstance, const std::string& funcName, const eng::rt::Args* inParams) {
        return CallMethod(objInstance, funcName, static_cast<const ZRParamTypes*>(nullptr), inParams);
    }
    eng::rt::Any CallStaticMethod(const std::string& scriptName, const std::string& funcName,
                                  const eng::rt::Args* inParams) {
        return CallStaticMethod(scriptName, funcName, static_cast<const ZRParamTypes*>(nullptr), inParams);
    }

protected:
    // The member operation a by-name call means: by `paramTypes` when given,
    // otherwise by the count of `inParams`; raises the not-found error.
    ZRMethodHandle FindMemberForCall(const eng::rt::Reflected& objInstance, const std::string& funcName,
                                     const ZRParamTypes* paramTypes, const eng::rt::Args& inParams);
};

// The method hot-patching runtime's loader. Patches are read but never applied.
struct ZRHotPatchLoader {
    static void Load(std::istream& patch, bool check);
};

// The compiled-in domain (and, by its flag, the loaded-assembly one, which this
// client cannot run: it would execute downloaded code).
class ZRHotAppDomainLegacy : public ZRHotAppDomainBase {
public:
    explicit ZRHotAppDomainLegacy(bool needHot) : _needHot(needHot) {}

    void LoadHotAssembly(const LoadDllResult* loadRst) override;
    std::vector<const eng::rt::TypeInfo*> LoadedTypes() override;
    const eng::rt::TypeInfo* GetType(const std::string& typeFullName) override;
    std::shared_ptr<eng::rt::Reflected> CreateInstance(const std::string& typeFullName) override;
    std::shared_ptr<eng::rt::Reflected> GetHotObject(std::shared_ptr<eng::rt::Reflected> systemObject) override {
        return systemObject;
    }
    ZRMethodHandle GetMethod(const eng::rt::Reflected& objInstance, const std::string& funcName,
                             const ZRParamTypes* paramTypes) override;
    ZRMethodHandle GetMethod(const eng::rt::Reflected& objInstance, const std::string& funcName,
                             int countParams) override;
    eng::rt::Any CallMethod(eng::rt::Reflected& objInstance, const std::string& funcName,
                            const ZRParamTypes* paramTypes, const eng::rt::Args* inParams) override;
    eng::rt::Any CallMethod(eng::rt::Reflected& objInstance, ZRMethodHandle iMethod,
                            const eng::rt::Args* inParams) override;
    ZRMethodHandle GetStaticMethod(const std::string& scriptName, const std::string& funcName,
                                   const ZRParamTypes& paramTypes) override;
    ZRMethodHandle GetStaticMethod(const std::string& scriptName, const std::string& funcName,
                                   int countParams) override;
    eng::rt::Any CallStaticMethod(const std::string& scriptName, const std::string& funcName,
                                  const ZRParamTypes* paramTypes, const eng::rt::Args* inParams) override;
    eng::rt::Any CallStaticMethod(ZRMethodHandle iMethod, const eng::rt::Args* inParams) override;
    using ZRHotAppDomainBase::CallMethod;
    using ZRHotAppDomainBase::CallStaticMethod;

    // Raises the argument error of the design when an argument does not fit.
    static void CheckParamTypes(const eng::rt::MethodInfo& m, const eng::rt::Args& inParams);
    static std::shared_ptr<void> EditorLoadAssembly() { return nullptr; }

private:
    bool _needHot;
    bool _served = true;  // whether the domain serves the program's own classes
};

class ZRHotAppDomain {
public:
    static void Init(std::shared_ptr<HotILInterfaceDelegate> ilDelegates, std::shared_ptr<HotILInterfaceAdapters> ilAdapters,
                     std::shared_ptr<HotILInterfaceCLRBinding> ilCLRBinding, const std::string& dllDownloadPath);
    static ZRHotAppDomainBase* inst();
    static bool Inited() { return inst() != nullptr; }
    static ZRHotType HotType();

private:
    static std::optional<LoadDllResult> LoadDllBytes(bool isInStreamDir, const std::string& dllPath, bool needMdb);
};

// The navigation command of the main-city screen.
struct HotInterfaceCommand {
    static constexpr const char* MainCity = "MainCity";
};

class Startup;

// By-name calls from the engine side into the script code.
struct HotInterfaceLogic {
    static void ShowLoadingClient(Startup* startup);
    // The current map's id, or none.
    static std::optional<std::string> Current_Map_ID();
};
