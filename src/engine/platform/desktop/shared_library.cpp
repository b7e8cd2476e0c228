/*
 * Wraps dlopen and dlsym so that load and lookup failures come back as error texts.
 */
#include "engine/platform/shared_library.h"

#include <dlfcn.h>

namespace engine {

Result<SharedLibrary> SharedLibrary::Open(const std::string& soname) {
    // RTLD_NODELETE keeps the library mapped, so addresses found in it stay valid even after a
    // dlclose.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* reason = dlerror();
        return Error{"cannot load " + soname + ": " + (reason != nullptr ? reason : "unknown reason")};
    }
    return SharedLibrary(handle, soname);
}

void* SharedLibrary::Find(const char* name) {
    void* address = dlsym(handle_, name);
    // Only the first missing name is kept, so a caller can look up several and ask MissingError
    // once.
    if (address == nullptr && firstMissing_.empty()) firstMissing_ = name;
    return address;
}

Result<void> SharedLibrary::MissingError() const {
    if (firstMissing_.empty()) return {};
    return Error{soname_ + " has no " + firstMissing_};
}

}  // namespace engine
