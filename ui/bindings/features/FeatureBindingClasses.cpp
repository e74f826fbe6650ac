/*
 * Adds the domain hero item's wrapper class to the runtime class registry.
 */
#include "ui/bindings/features/FeatureBindingClasses.h"

#include "ui/bindings/features/Domain.h"

void RegisterFeatureBindingClasses() { eng::rt::register_class<UIWrapper::UIWrapper_DomainHeroItem>(); }
