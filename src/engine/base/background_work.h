#pragma once

#include <future>
#include <utility>

namespace engine {

// Whether this platform runs work on threads of its own (the desktop does; a browser page without
// shared memory does not).
bool PlatformHasThreads();

// Starts `work` on a worker where there are threads; elsewhere it runs when its result is first
// asked for. Callers only ever wait for the result (get or wait, never a timed wait), so both
// give the same answers, only at different moments.
template <class Work>
auto StartInBackground(Work&& work) {
    return std::async(PlatformHasThreads() ? std::launch::async : std::launch::deferred,
                      std::forward<Work>(work));
}

}  // namespace engine
