#pragma once
// The engine component that stands in for one script on a scene object: it
// names the script's class, carries its serialised references, creates and
// binds the script through the script domain, and forwards the engine's
// notifications (2D trigger notices included) to it by operation name.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/scene.h"
#include "framework/ZRCollections.h"

class HotBehaviour;

// Text-keyed texts, in the same serialisable form as the object table.
class StringStringDictionary : public ZRCollections::SerializableDictionary<std::string> {
public:
    using OrderedMap::OrderedMap;
};

class HotBehaviourRef final : public eng::Behaviour, public eng::TriggerListener2D {
public:
    HotBehaviourRef() = default;
    // A copy (instantiate) carries the class name and the tables, not the script.
    HotBehaviourRef(const HotBehaviourRef& other);
    ENG_CLONEABLE(HotBehaviourRef)
    void remap(const CloneMap& map) override;

    // The script's full class name, namespace included.
    std::string hotBehaviourName;

    // Adds a host for `hotBehaviourName` to `go` and returns its script (null
    // when the class cannot be created).
    static std::shared_ptr<HotBehaviour> AddHotBehaviour(eng::SceneObject& go, const std::string& hotBehaviourName);

    // The script as the domain made it; the creation is attempted first when it
    // never was.
    std::shared_ptr<eng::rt::Reflected> hotBehaviourDomainObj();
    std::shared_ptr<HotBehaviour> hotBehaviourHotObj();

    StringUnityObjectDictionary& ReferencesObject() { return _referencesObject; }
    void SetReferencesObject(const StringUnityObjectDictionary& table);
    StringStringDictionary& ReferencesCommon() { return _referencesCommon; }
    void SetReferencesCommon(const StringStringDictionary& table);
    bool inited() const { return _inited; }
    bool initSuccess() const { return _initSuccess; }

    void InitHotBehaviourObj();
    void SetReference(const std::string& field, eng::Object* obj);
    void SetReference(const std::string& field, const std::string& str);
    eng::Object* GetRefUnityObject(const std::string& key, bool& isContainsKey) const;
    std::string GetRefCommon(const std::string& key, bool& isContainsKey) const;

protected:
    void awake() override;
    void on_enable() override;
    void start() override;
    void on_disable() override;
    void on_destroy() override;
    void on_app_pause(bool paused) override;
    void on_app_quit() override;
    // "OnTriggerEnter2D" / "OnTriggerExit2D" with the other collider.
    void on_trigger_enter_2d(eng::Collider2D& other) override;
    void on_trigger_exit_2d(eng::Collider2D& other) override;

private:
    void InitHotBehaviour();
    void InvokeHotMethod(const std::string& method, const std::vector<const eng::rt::TypeInfo*>& paramTypes,
                         const eng::rt::Args& inParams);

    std::shared_ptr<eng::rt::Reflected> _hotBehaviourDomainObj;
    StringUnityObjectDictionary _referencesObject;
    StringStringDictionary _referencesCommon;
    bool _inited = false;
    bool _initSuccess = false;
    std::map<std::string, const eng::rt::MethodInfo*> _dicMethod;  // a miss is cached as null

    static std::optional<std::string> _lastHotBehaviourName;
};
