#pragma once
// The script domain whose scripts come from a code assembly run by an outside
// interpreter. This client has no such interpreter: the domain is never chosen
// (ZRHotAppDomain::Init picks the compiled-in one), and without an interpreter
// factory loading fails. Nothing downloaded is ever executed. The class keeps
// the domain's checks and messages over the interface an interpreter would
// implement.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ZRHotAppDomain.h"

enum class HotSymbolFormat { Mdb, Pdb };

// What the domain needs of an interpreter. Its types are described by their
// program-side classes and its operations by method descriptors, so handles
// look like the compiled-in domain's; only the interpreter runs them.
class HotInterpreter {
public:
    virtual ~HotInterpreter() = default;

    virtual void LoadAssembly(const ZRBytes& dll) = 0;
    virtual void LoadAssembly(const ZRBytes& dll, const ZRBytes& symbols, HotSymbolFormat format) = 0;

    // Every loaded type, as its program-side class.
    virtual std::vector<const eng::rt::TypeInfo*> LoadedTypes() const = 0;
    // A type by full name, or null.
    virtual const eng::rt::TypeInfo* FindType(const std::string& fullName) const = 0;
    // A new instance of the type made without arguments, or null.
    virtual std::shared_ptr<eng::rt::Reflected> Instantiate(const std::string& fullName) = 0;
    // The program-side instance standing for an interpreted object.
    virtual std::shared_ptr<eng::rt::Reflected> ProgramInstance(const std::shared_ptr<eng::rt::Reflected>& obj) = 0;
    // The interpreted type of an object, or null when it is no interpreted object.
    virtual const eng::rt::TypeInfo* TypeOf(const eng::rt::Reflected& obj) const = 0;

    // An operation of the type (or its bases) by name alone, or by name and
    // number of parameters; null when there is none.
    virtual const eng::rt::MethodInfo* FindMethod(const eng::rt::TypeInfo& type, const std::string& name) const = 0;
    virtual const eng::rt::MethodInfo* FindMethod(const eng::rt::TypeInfo& type, const std::string& name,
                                                  int paramCount) const = 0;
    // Whether a descriptor is one of this interpreter's operations.
    virtual bool OwnsMethod(const eng::rt::MethodInfo& method) const = 0;
    // Runs an operation; `instance` is null for a static one.
    virtual eng::rt::Any Invoke(const eng::rt::MethodInfo& method, eng::rt::Reflected* instance,
                                const eng::rt::Args& args) = 0;
};

using HotInterpreterFactory = std::function<std::unique_ptr<HotInterpreter>()>;

class ZRHotAppDomainInterpreter : public ZRHotAppDomainBase {
public:
    ZRHotAppDomainInterpreter(std::shared_ptr<HotILInterfaceDelegate> ilDelegates,
                              std::shared_ptr<HotILInterfaceAdapters> ilAdapters,
                              std::shared_ptr<HotILInterfaceCLRBinding> ilCLRBinding);

    // How interpreter instances are made; none is installed in this client, so
    // LoadHotAssembly fails with NotSupportedException. Cleared by an engine reset.
    static void SetInterpreterFactory(HotInterpreterFactory factory);

    void LoadHotAssembly(const LoadDllResult* loadRst) override;
    std::vector<const eng::rt::TypeInfo*> LoadedTypes() override;
    const eng::rt::TypeInfo* GetType(const std::string& typeFullName) override;
    std::shared_ptr<eng::rt::Reflected> CreateInstance(const std::string& typeFullName) override;
    std::shared_ptr<eng::rt::Reflected> GetHotObject(std::shared_ptr<eng::rt::Reflected> systemObject) override;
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

    // An interpreter over the development code file, for the editing tools
    // only; this client is never one of them, so none.
    static std::unique_ptr<HotInterpreter> EditorLoadAppDomain();

private:
    void InitializeInterpreter();
    HotInterpreter& Interpreter() const;
    // The interpreted type of an instance; a program object is a cast error.
    const eng::rt::TypeInfo& TypeOf(const eng::rt::Reflected& obj) const;
    // The operation found for `paramTypes` must take each given class (or a base of it).
    static void CheckMethodParams(const eng::rt::MethodInfo& m, const ZRParamTypes& paramTypes);
    const eng::rt::MethodInfo& AsOwnMethod(ZRMethodHandle handle) const;
    ZRMethodHandle FindStatic(const std::string& scriptName, const std::string& funcName, int count,
                              const ZRParamTypes* paramTypes);

    std::unique_ptr<HotInterpreter> _appDomain;
    std::shared_ptr<HotILInterfaceDelegate> _ilDelegates;
    std::shared_ptr<HotILInterfaceAdapters> _ilAdapters;
    std::shared_ptr<HotILInterfaceCLRBinding> _ilCLRBinding;
};
