#pragma once
// Base of plain-object singletons: T derives from Singleton_Copy<T> and has a
// constructor without arguments (befriend Singleton_Copy<T> when it is not
// public). Init runs once per instance. The manager singletons that live on
// scene objects are HotMonoSingleton<T>, not these.
#include "framework/SingletonBase.h"

template <class T>
class Singleton_Copy : public zr_detail::SingletonStatics<T, Singleton_Copy<T>> {
public:
    virtual ~Singleton_Copy() = default;

protected:
    Singleton_Copy() = default;
    virtual void Init() {}

private:
    friend class zr_detail::SingletonStatics<T, Singleton_Copy<T>>;
    static T* Make() { return new T(); }
    static void RunHook(T& t) { static_cast<Singleton_Copy&>(t).Init(); }
};
