/*
 * Hands ALSA's error messages to a caller's function: a C variadic handler, registered through a
 * symbol looked up at run time, formats each one and passes it to a process-wide sink.
 */
#include "engine/audio/alsa_messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {

// The handler signature has no user-data argument, so the callback lives in this static.
std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

#if defined(__linux__)
// alsa-lib's snd_lib_error_handler_t.
extern "C" void ForwardAlsaMessage(const char* file, int line, const char* function, int error,
                                   const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Cuts text beyond 511 characters, always leaving a terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string message = std::string(file ? file : "?") + ":" + std::to_string(line) + " " +
                          (function ? function : "?") + ": " + text;
    if (error != 0) message += " (error " + std::to_string(error) + ")";
    if (Sink()) Sink()(message);
}
#endif

}  // namespace

void RouteAlsaMessages(std::function<void(std::string_view message)> log) {
#if defined(__linux__)
    // Stored before the handler is registered, so the first message already finds it.
    Sink() = std::move(log);
    // The same library SDL's ALSA back end opens; kept loaded, as SDL keeps it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(ForwardAlsaMessage);
#else
    (void)log;
#endif
}

}  // namespace engine
