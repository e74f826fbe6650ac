#pragma once
// The class registry outlives the tests of one binary, so in a run of the
// whole binary it holds the views and spies other tests registered under the
// client's own commands and keys. A test that starts the client fills the
// factory with the client's classes first; the start-up then keeps it. The
// client's classes are registered here too, so a test run alone (ctest runs
// each case in its own process) lists them before any client was made.
#include "app/ClassRegistry.h"
#include "engine/reflect.h"
#include "framework/ReflectFactory.h"

namespace testing_support {

inline void FillFactoryWithClientClasses() {
    RegisterAllClasses();
    std::vector<const eng::rt::TypeInfo*> own;
    for (const eng::rt::TypeInfo* t : eng::rt::Registry::get().types())
        if (!t->full_name.starts_with("Tests.")) own.push_back(t);
    ReflectFactory::Init(own);
}

}  // namespace testing_support
