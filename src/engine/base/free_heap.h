#pragma once

namespace engine {

// Hands the heap's free pages back to the system where the C library can (glibc's malloc_trim):
// a level's build and a driver's shader builds free much more than they keep, and the allocator
// would otherwise hold on to it for the rest of the run. Costs a few milliseconds; call it where
// a frame is long anyway, after a scene is built.
void ReturnFreeHeapPages();

}  // namespace engine
