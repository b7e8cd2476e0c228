#pragma once

#include <string>

#include "engine/base/result.h"

namespace engine {

// A system library loaded by name when a feature first needs it, instead of linked into the
// game: what a run never uses (the network stack offline, the mixer and its decoders headless)
// then costs it neither start-up time nor resident pages. Loaded libraries are never unloaded:
// they keep global state of their own, and a leak check at exit must still find their
// allocations mapped.
class SharedLibrary {
public:
    // Loads `soname` (for instance "libcurl.so.4"); the error names it and says why not.
    static Result<SharedLibrary> Open(const std::string& soname);

    // Points `function` at the library's `name`, typed as its header declares it. A missing name
    // is remembered and reported by MissingError, so a whole table can be filled before checking.
    template <class Function>
    void Resolve(const char* name, Function& function) {
        function = reinterpret_cast<Function>(Find(name));
    }

    // The first name Resolve could not find, as an error naming the library; ok when none.
    Result<void> MissingError() const;

    const std::string& Name() const { return soname_; }

private:
    SharedLibrary(void* handle, std::string soname) : handle_(handle), soname_(std::move(soname)) {}
    void* Find(const char* name);

    void* handle_;
    std::string soname_;
    std::string firstMissing_;
};

}  // namespace engine
