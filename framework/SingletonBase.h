#pragma once
// The statics shared by the plain-object singleton bases Singleton_Copy<T> and
// com::ferno::client::singleton::Singleton<T>, which differ only in the name
// of their set-up hook. Main thread only: there is no lock.
#include <memory>

#include "engine/runtime.h"

namespace zr_detail {

// One instance of T per base. Base provides the private statics Make() (a new
// T) and RunHook(T&) and befriends this class.
template <class T, class Base>
class SingletonStatics {
public:
    // Made on first use.
    static const std::shared_ptr<T>& Instance() {
        CreateInstance();
        return slot();
    }
    static const std::shared_ptr<T>& GetInstance() { return Instance(); }
    // The instance is stored before its hook runs, so a hook that reaches
    // Instance gets the same object and no second one is made.
    static void CreateInstance() {
        auto& s = slot();
        if (s) return;
        s = std::shared_ptr<T>(Base::Make());
        Base::RunHook(*s);
    }
    // Forgets the instance without telling it; the next use makes a new one.
    static void DestroyInstance() { slot().reset(); }
    static bool HasInstance() { return slot() != nullptr; }

private:
    static std::shared_ptr<T>& slot() {
        struct Tag;
        return eng::reset_static<std::shared_ptr<T>, Tag>();
    }
};

}  // namespace zr_detail
