// One process-wide instance of a class, created on first use. The class
// derives from CTipicalSingleton<itself>; whoever deletes the instance (the
// core facade at exit) lets a later GetInstance create a fresh one. A class
// with a private constructor declares friend class CTipicalSingleton<itself>.
#pragma once

#include <new>

namespace vostrell {

template <class T>
class CTipicalSingleton {
public:
    // The instance, created with T's default constructor on the first call;
    // null when memory runs out.
    static T* GetInstance() {
        if (!s_instance) {
            s_instance = new (std::nothrow) T();
            s_base = s_instance;
        }
        return s_instance;
    }

protected:
    CTipicalSingleton() = default;
    ~CTipicalSingleton() {
        if (s_base == this) {
            s_instance = nullptr;
            s_base = nullptr;
        }
    }
    CTipicalSingleton(const CTipicalSingleton&) = delete;
    CTipicalSingleton& operator=(const CTipicalSingleton&) = delete;

private:
    inline static T* s_instance = nullptr;
    // The same object seen as this base, kept so the destructor can compare
    // without converting a pointer to a half-destroyed T.
    inline static CTipicalSingleton* s_base = nullptr;
};

}  // namespace vostrell
