#pragma once
// com.ferno.client.singleton.Singleton<T>: the twin of Singleton_Copy<T> whose
// set-up hook is named OnInit.
#include "framework/SingletonBase.h"

namespace com::ferno::client::singleton {

template <class T>
class Singleton : public zr_detail::SingletonStatics<T, Singleton<T>> {
public:
    virtual ~Singleton() = default;

protected:
    Singleton() = default;
    virtual void OnInit() {}

private:
    friend class zr_detail::SingletonStatics<T, Singleton<T>>;
    static T* Make() { return new T(); }
    static void RunHook(T& t) { static_cast<Singleton&>(t).OnInit(); }
};

}  // namespace com::ferno::client::singleton
