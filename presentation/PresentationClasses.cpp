#include "presentation/PresentationClasses.h"

#include "presentation/GrabBlurTexture.h"
#include "presentation/ZRAudio.h"

void RegisterPresentationClasses() {
    eng::rt::register_class<GrabBlurTexture>();
    eng::rt::register_class<ZRAudio>();
}
