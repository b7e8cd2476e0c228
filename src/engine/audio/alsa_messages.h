#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The ALSA library prints its own complaints ("ALSA lib pcm.c:...: Unknown PCM") straight to the
// terminal. Once this has run, they reach `log` instead, one message a line. Loads nothing new:
// without ALSA on the system (or before SDL's audio would load it anyway) it does nothing but load
// the library SDL is about to load. Call before the sound device opens.
void RouteAlsaMessages(std::function<void(std::string_view message)> log);

}  // namespace engine
