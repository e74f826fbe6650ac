#pragma once
// Classes made from a short text key: game modules, screens, flow steps and
// conditions, battle events and triggers. A class takes part when it carries
// the mark IReflectData (itself or through a base), is concrete, and registers
// its own public static text field "Command", whose value is its key:
//
//   class AlertNode : public Node {            // Node derives from IReflectData
//       ZR_CLASS(AlertNode, Node, "AlertNode")  // and marks itself with
//   public:                                     // c.implements<IReflectData>()
//       static std::string Command;             // = "提示框"
//       std::string key() const override { return Command; }
//   };
//   void AlertNode::RegisterMembers(eng::rt::ClassBuilder<AlertNode>& c) {
//       c.static_field("Command", &AlertNode::Command);
//   }
//
// Registration follows the order in which the script domain lists its classes,
// which is the class registry's order (RegisterAllClasses).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect.h"

class IReflectData {
public:
    virtual ~IReflectData() = default;
    // The key the class is made by; the factory itself never reads it.
    virtual std::string key() const = 0;
    // The mark, for ClassBuilder::implements and the listings.
    static const eng::rt::TypeInfo& StaticClass();
};

class ReflectFactory {
public:
    // True keeps the key in a listing.
    using PostProcess = std::function<bool(const std::string& key)>;

    ReflectFactory() = delete;

    // Registers the active domain's classes under their keys. A concrete marked
    // class without its own public Command is left out with the warning
    // "no Command: " + its full name. An absent or repeated key stops the pass
    // with an error (the classes before it stay registered). Once a pass has
    // finished, later calls leave the registration alone (Clear starts over).
    static void Init();
    // The same over `types`, in their order (Init passes the domain's classes).
    static void Init(const std::vector<const eng::rt::TypeInfo*>& types);

    // A new instance of the class registered under `command`, or none when the
    // domain makes none. An unknown key raises KeyNotFoundException naming it.
    static std::shared_ptr<IReflectData> Create(const std::string& command);
    // The class registered under `command`; an unknown key raises KeyNotFoundException.
    static const eng::rt::TypeInfo& GetType(const std::string& command);
    // Every registered concrete class that is `baseType` or derives from or
    // implements it, in registration order.
    static std::vector<const eng::rt::TypeInfo*> GetSubClasses(const eng::rt::TypeInfo& baseType);
    // The keys of those classes, each kept when `process` answers true; the
    // callback is required once a class matches.
    static std::vector<std::string> GetSubClassKeys(const eng::rt::TypeInfo& baseType, const PostProcess& process);
    static void Clear();

    // Every key, in registration order.
    static std::vector<std::string> Keys();
};
