// Preloaded into a windowed run on llvmpipe (LD_PRELOAD), counts the machine-code builds of the
// driver: every shader variant, triangle-setup variant and vertex-fetch variant llvmpipe makes is
// one module through LLVM's optimiser, and Mesa's shader cache skips only the compile after it.
// It writes one line per build as it begins, the steady clock's milliseconds, to the file named by
// LLVMPIPE_BUILDS_OUT (standard error without it): the game may leave with _Exit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;

static void NoteBuild(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!out) {
        const char* path = getenv("LLVMPIPE_BUILDS_OUT");
        out = path ? fopen(path, "w") : stderr;
        if (!out) out = stderr;
    }
    fprintf(out, "%.3f\n", (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6);
    fflush(out);
}

typedef void* Opaque;
typedef Opaque (*RunPasses)(Opaque, const char*, Opaque, Opaque);
typedef int (*RunPassManager)(Opaque, Opaque);

Opaque LLVMRunPasses(Opaque module, const char* passes, Opaque machine, Opaque options) {
    static RunPasses next;
    if (!next) next = (RunPasses)dlsym(RTLD_NEXT, "LLVMRunPasses");
    NoteBuild();
    return next(module, passes, machine, options);
}

int LLVMRunPassManager(Opaque manager, Opaque module) {
    static RunPassManager next;
    if (!next) next = (RunPassManager)dlsym(RTLD_NEXT, "LLVMRunPassManager");
    return next(manager, module);
}

