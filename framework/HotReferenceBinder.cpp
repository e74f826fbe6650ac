#include "framework/HotReferenceBinder.h"

#include "framework/HotBehaviour.h"

void HotReferenceBinder::Bind(HotBehaviour&) {
    // Field binding from the reference tables is added with the binding rules.
}
