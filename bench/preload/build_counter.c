// Preloaded into a windowed run on llvmpipe (LD_PRELOAD), counts the machine-code builds of the
// driver: every shader variant, triangle-setup variant and vertex-fetch variant llvmpipe makes is
// one module through LLVM's optimiser, and Mesa's shader cache skips only the compile after it.
// It writes one line per build as it begins, the steady clock's milliseconds, to the file named by
// LLVMPIPE_BUILDS_OUT (standard error without it): the game may leave with _Exit. With
// FIRST_SWAP_OUT set it also writes there the milliseconds from the process's start (this
// library's constructor) to the end of the first window swap: the first frame shown.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;
static double startedAt;

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

__attribute__((constructor)) static void Start(void) {
    startedAt = Now();
}

typedef void (*Swap)(void*);
void SDL_GL_SwapWindow(void* window) {
    static Swap next;
    static int swaps;
    if (!next) next = (Swap)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    next(window);
    const char* path = getenv("FIRST_SWAP_OUT");
    if (swaps++ == 0 && path) {
        FILE* first = fopen(path, "w");
        if (first) {
            fprintf(first, "%.1f\n", Now() - startedAt);
            fclose(first);
        }
    }
}

static void NoteBuild(void) {
    if (!out) {
        const char* path = getenv("LLVMPIPE_BUILDS_OUT");
        out = path ? fopen(path, "w") : stderr;
        if (!out) out = stderr;
    }
    fprintf(out, "%.3f\n", Now());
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

