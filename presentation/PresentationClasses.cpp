#include "presentation/PresentationClasses.h"

#include "presentation/GrabBlurTexture.h"

void RegisterPresentationClasses() { eng::rt::register_class<GrabBlurTexture>(); }
