#pragma once
// The start scene's engine-side components: the bootstrap that creates the
// start screen, and the two guards other scenes carry.
#include "engine/scene.h"

// Instantiates the built-in template "StartupPrefabs/Startup" under its own
// object, filling it (size delta 0, anchored position 0, scale 1).
class LoadStartup : public eng::Behaviour {
public:
    LoadStartup() = default;
    LoadStartup(const LoadStartup&) = default;
    ENG_CLONEABLE(LoadStartup)
    static constexpr const char* kTemplate = "StartupPrefabs/Startup";

protected:
    void awake() override;
};

// A client launched from any other scene goes through the start scene first.
class CheckStartupScene : public eng::Behaviour {
public:
    CheckStartupScene() = default;
    CheckStartupScene(const CheckStartupScene&) = default;
    ENG_CLONEABLE(CheckStartupScene)

protected:
    void awake() override;
};

// The first instance of the run stays; a later one destroys its own object.
class CheckOnlyOne : public eng::Behaviour {
public:
    CheckOnlyOne() = default;
    CheckOnlyOne(const CheckOnlyOne&) = default;
    ENG_CLONEABLE(CheckOnlyOne)

protected:
    void awake() override;
};

// The start scene's components and the start screen's for templates and
// scene files.
void RegisterStartTemplateComponents();
