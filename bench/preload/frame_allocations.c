// Preloaded into a run of the game (LD_PRELOAD), counts the heap allocations made through C++'s
// operator new by code of the game's own binary (inlined standard-library code included), not by
// the libraries it loads: the GL driver allocates with malloc, and LLVM's and the others'
// operator new calls come from their own objects. Each window swap ends a frame: it writes the
// frame's count on a line of the file named by FRAME_ALLOCATIONS_OUT (standard error without it);
// a run without a window writes its whole count at exit instead.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

static uintptr_t gameStart, gameEnd;
static atomic_ulong frameCount, wholeCount;
static FILE* out;
static int swaps;

static int FindGame(struct dl_phdr_info* info, size_t size, void* data) {
    (void)size;
    (void)data;
    // The first object is the executable.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* segment = &info->dlpi_phdr[i];
        if (segment->p_type == PT_LOAD && (segment->p_flags & PF_X)) {
            gameStart = info->dlpi_addr + segment->p_vaddr;
            gameEnd = gameStart + segment->p_memsz;
        }
    }
    return 1;
}

__attribute__((constructor)) static void Start(void) {
    dl_iterate_phdr(FindGame, NULL);
}

static void Count(const void* caller) {
    const uintptr_t at = (uintptr_t)caller;
    if (at >= gameStart && at < gameEnd) {
        atomic_fetch_add(&frameCount, 1);
        atomic_fetch_add(&wholeCount, 1);
    }
}

static FILE* Out(void) {
    if (!out) {
        const char* path = getenv("FRAME_ALLOCATIONS_OUT");
        out = path ? fopen(path, "w") : NULL;
        if (!out) out = stderr;
    }
    return out;
}

void* _Znwm(size_t size) {
    Count(__builtin_return_address(0));
    void* memory = malloc(size ? size : 1);
    if (!memory) abort();
    return memory;
}
void* _Znam(size_t size) {
    Count(__builtin_return_address(0));
    void* memory = malloc(size ? size : 1);
    if (!memory) abort();
    return memory;
}
void _ZdlPv(void* memory) { free(memory); }
void _ZdaPv(void* memory) { free(memory); }
void _ZdlPvm(void* memory, size_t size) { (void)size; free(memory); }
void _ZdaPvm(void* memory, size_t size) { (void)size; free(memory); }

typedef void (*Swap)(void*);
void SDL_GL_SwapWindow(void* window) {
    static Swap next;
    if (!next) next = (Swap)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    fprintf(Out(), "%lu\n", atomic_exchange(&frameCount, 0));
    fflush(Out());
    ++swaps;
    next(window);
}

__attribute__((destructor)) static void Stop(void) {
    if (swaps == 0) fprintf(Out(), "%lu\n", atomic_load(&wholeCount));
    fflush(Out());
}
