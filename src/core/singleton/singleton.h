#pragma once

namespace core {

// Base of plain services that are not scene components: one instance made with T's no-argument
// constructor on first use and kept for the rest of the run.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T s_Instance;
        return s_Instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

}  // namespace core
