// Preloaded into a window run of the game (LD_PRELOAD), measures the game's own share of its
// memory: the process's proportional set size (PSS, from /proc/self/smaps) less what the GL
// stack holds of it, which is
//  - the mappings of the GL stack's libraries (Mesa's driver, LLVM and their own dependencies),
//  - the heap blocks still allocated by calls from those libraries (malloc and its kin, operator
//    new), at their requested sizes,
//  - the resident pages of the anonymous mappings those libraries made themselves (LLVM's
//    machine code, say),
//  - and this library's own table of live blocks.
// Every tenth window swap it measures, and it rewrites the file named by MEMORY_SHARE_OUT with
// the figures at the game's own peak: the game's share, the part of it that is its own files'
// pages, the same share with shared pages counted whole (RSS rather than PSS: the PSS of a library
// other processes map too is split between them), then the parts taken away. The game may leave
// with _Exit, so nothing waits for the exit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);

// Live blocks by address: open addressing, deleted slots marked, under one spin lock.
typedef struct {
    uintptr_t address;  // 0 empty, 1 deleted
    size_t size;
    uintptr_t caller;
} Block;

#define SLOTS (1u << 22)
static Block* table;
static atomic_flag tableLock = ATOMIC_FLAG_INIT;
static size_t overflowed;

static void Lock(void) {
    while (atomic_flag_test_and_set_explicit(&tableLock, memory_order_acquire)) {
    }
}
static void Unlock(void) {
    atomic_flag_clear_explicit(&tableLock, memory_order_release);
}

static size_t Slot(uintptr_t address) {
    return (size_t)((address >> 4) * 0x9E3779B97F4A7C15ull >> 42) & (SLOTS - 1);
}

static void Note(void* memory, size_t size, const void* caller) {
    if (!memory) return;
    Lock();
    if (!table) {
        // Straight to the kernel: the mmap below notes mappings, and nothing may allocate here.
        void* made = (void*)syscall(SYS_mmap, NULL, sizeof(Block) * SLOTS, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        table = made == MAP_FAILED ? NULL : made;
    }
    if (table) {
        size_t slot = Slot((uintptr_t)memory);
        for (size_t probe = 0; probe < SLOTS; ++probe, slot = (slot + 1) & (SLOTS - 1)) {
            if (table[slot].address <= 1) {
                table[slot] = (Block){(uintptr_t)memory, size, (uintptr_t)caller};
                Unlock();
                return;
            }
        }
        ++overflowed;
    }
    Unlock();
}

static void Forget(void* memory) {
    if (!memory) return;
    Lock();
    if (table) {
        size_t slot = Slot((uintptr_t)memory);
        for (size_t probe = 0; probe < SLOTS; ++probe, slot = (slot + 1) & (SLOTS - 1)) {
            if (table[slot].address == 0) break;
            if (table[slot].address == (uintptr_t)memory) {
                table[slot].address = 1;
                break;
            }
        }
    }
    Unlock();
}

void* malloc(size_t size) {
    void* memory = __libc_malloc(size);
    Note(memory, size, __builtin_return_address(0));
    return memory;
}
void* calloc(size_t count, size_t size) {
    void* memory = __libc_calloc(count, size);
    Note(memory, count * size, __builtin_return_address(0));
    return memory;
}
void* realloc(void* old, size_t size) {
    void* memory = __libc_realloc(old, size);
    if (memory || size == 0) Forget(old);
    Note(memory, size, __builtin_return_address(0));
    return memory;
}
void free(void* memory) {
    Forget(memory);
    __libc_free(memory);
}
void* memalign(size_t alignment, size_t size) {
    void* memory = __libc_memalign(alignment, size);
    Note(memory, size, __builtin_return_address(0));
    return memory;
}
void* aligned_alloc(size_t alignment, size_t size) {
    void* memory = __libc_memalign(alignment, size);
    Note(memory, size, __builtin_return_address(0));
    return memory;
}
int posix_memalign(void** result, size_t alignment, size_t size) {
    void* memory = __libc_memalign(alignment, size);
    if (!memory) return 12;  // ENOMEM
    *result = memory;
    Note(memory, size, __builtin_return_address(0));
    return 0;
}

// operator new and delete, so that the caller noted is the code that asked.
static void* New(size_t size, size_t alignment, const void* caller) {
    void* memory =
        alignment > 16 ? __libc_memalign(alignment, size ? size : 1) : __libc_malloc(size ? size : 1);
    if (!memory) abort();
    Note(memory, size, caller);
    return memory;
}
void* _Znwm(size_t size) {
    return New(size, 0, __builtin_return_address(0));
}
void* _Znam(size_t size) {
    return New(size, 0, __builtin_return_address(0));
}
void* _ZnwmRKSt9nothrow_t(size_t size, const void* tag) {
    (void)tag;
    return New(size, 0, __builtin_return_address(0));
}
void* _ZnamRKSt9nothrow_t(size_t size, const void* tag) {
    (void)tag;
    return New(size, 0, __builtin_return_address(0));
}
void* _ZnwmSt11align_val_t(size_t size, size_t alignment) {
    return New(size, alignment, __builtin_return_address(0));
}
void* _ZnamSt11align_val_t(size_t size, size_t alignment) {
    return New(size, alignment, __builtin_return_address(0));
}
void _ZdlPv(void* memory) {
    free(memory);
}
void _ZdaPv(void* memory) {
    free(memory);
}
void _ZdlPvm(void* memory, size_t size) {
    (void)size;
    free(memory);
}
void _ZdaPvm(void* memory, size_t size) {
    (void)size;
    free(memory);
}
void _ZdlPvSt11align_val_t(void* memory, size_t alignment) {
    (void)alignment;
    free(memory);
}
void _ZdaPvSt11align_val_t(void* memory, size_t alignment) {
    (void)alignment;
    free(memory);
}
void _ZdlPvmSt11align_val_t(void* memory, size_t size, size_t alignment) {
    (void)size;
    (void)alignment;
    free(memory);
}

// Anonymous mappings made by calls from anywhere, kept to judge later whose they are.
typedef struct {
    uintptr_t start;
    size_t length;
    uintptr_t caller;
} Mapping;
#define MAPPINGS 8192
static Mapping mappings[MAPPINGS];
static atomic_flag mappingLock = ATOMIC_FLAG_INIT;

void* mmap(void* wanted, size_t length, int protection, int flags, int file, off_t offset) {
    void* made = (void*)syscall(SYS_mmap, wanted, length, protection, flags, file, offset);
    if (made != MAP_FAILED && (flags & MAP_ANONYMOUS)) {
        while (atomic_flag_test_and_set(&mappingLock)) {
        }
        for (int i = 0; i < MAPPINGS; ++i) {
            if (mappings[i].length == 0) {
                mappings[i] = (Mapping){(uintptr_t)made, length, (uintptr_t)__builtin_return_address(0)};
                break;
            }
        }
        atomic_flag_clear(&mappingLock);
    }
    return made;
}

int munmap(void* start, size_t length) {
    while (atomic_flag_test_and_set(&mappingLock)) {
    }
    for (int i = 0; i < MAPPINGS; ++i) {
        if (mappings[i].length != 0 && mappings[i].start == (uintptr_t)start) mappings[i].length = 0;
    }
    atomic_flag_clear(&mappingLock);
    return (int)syscall(SYS_munmap, start, length);
}

// Whether a library of this path is part of the GL stack: Mesa's, LLVM's and what only they use.
static int DriverPath(const char* path) {
    static const char* const NAMES[] = {
        "LLVM",          "_dri.so",   "gallium",    "libglapi", "libEGL",       "libGLX",    "libGLES",
        "libGLdispatch", "libOpenGL", "libgbm",     "libdrm",   "libedit",      "libffi",    "libtinfo",
        "libxml2",       "libelf",    "libsensors", "libz3",    "libxshmfence", "libwayland"};
    for (size_t i = 0; i < sizeof NAMES / sizeof NAMES[0]; ++i) {
        if (strstr(path, NAMES[i])) return 1;
    }
    return 0;
}

// Callers are judged by the library their address lies in: the GL stack's loaded code, listed
// afresh at each measure (the driver loads late), so that judging allocates nothing.
#define RANGES 512
static struct { uintptr_t start, end; } ranges[RANGES];
static int rangeCount;

static int ListDriverCode(struct dl_phdr_info* info, size_t size, void* data) {
    (void)size;
    (void)data;
    if (!info->dlpi_name || !DriverPath(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum && rangeCount < RANGES; ++i) {
        const ElfW(Phdr)* segment = &info->dlpi_phdr[i];
        if (segment->p_type != PT_LOAD) continue;
        ranges[rangeCount].start = info->dlpi_addr + segment->p_vaddr;
        ranges[rangeCount].end = ranges[rangeCount].start + segment->p_memsz;
        ++rangeCount;
    }
    return 0;
}

static int DriverCaller(uintptr_t caller) {
    for (int i = 0; i < rangeCount; ++i) {
        if (caller >= ranges[i].start && caller < ranges[i].end) return 1;
    }
    return 0;
}

static size_t ResidentBytes(uintptr_t start, size_t length) {
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    const size_t pages = (length + page - 1) / page;
    unsigned char vector[4096];
    size_t resident = 0;
    for (size_t done = 0; done < pages; done += sizeof vector) {
        const size_t chunk = pages - done < sizeof vector ? pages - done : sizeof vector;
        if (mincore((void*)(start + done * page), chunk * page, vector) != 0) break;
        for (size_t i = 0; i < chunk; ++i) resident += vector[i] & 1;
    }
    return resident * page;
}

static double peakGame = -1.0;

// With MEMORY_SHARE_CALLERS set, the game's heap at its peak by calling function, largest first.
#define CALLERS 16384
static struct {
    uintptr_t caller;
    size_t bytes, blocks;
} callers[CALLERS];

static void WriteGameCallers(const char* path) {
    memset(callers, 0, sizeof callers);
    Lock();
    for (size_t slot = 0; table && slot < SLOTS; ++slot) {
        if (table[slot].address <= 1 || DriverCaller(table[slot].caller)) continue;
        size_t at = (size_t)(table[slot].caller * 0x9E3779B97F4A7C15ull >> 50) & (CALLERS - 1);
        while (callers[at].caller != 0 && callers[at].caller != table[slot].caller)
            at = (at + 1) & (CALLERS - 1);
        callers[at].caller = table[slot].caller;
        callers[at].bytes += table[slot].size;
        ++callers[at].blocks;
    }
    Unlock();
    FILE* out = fopen(path, "w");
    if (!out) return;
    for (int shown = 0; shown < 40; ++shown) {
        int largest = -1;
        for (int i = 0; i < CALLERS; ++i) {
            if (callers[i].caller && (largest < 0 || callers[i].bytes > callers[largest].bytes)) largest = i;
        }
        if (largest < 0) break;
        Dl_info info;
        const int named = dladdr((void*)callers[largest].caller, &info);
        fprintf(out, "%8zu KiB %7zu blocks  %s+%#lx %s\n", callers[largest].bytes / 1024,
                callers[largest].blocks, named && info.dli_fname ? info.dli_fname : "?",
                named ? (unsigned long)(callers[largest].caller - (uintptr_t)info.dli_fbase) : 0ul,
                named && info.dli_sname ? info.dli_sname : "");
        callers[largest].caller = 0;
    }
    fclose(out);
}

static void Measure(void) {
    // What the GL stack holds on the heap and in its own anonymous mappings.
    size_t driverHeap = 0, driverMapped = 0;
    rangeCount = 0;
    dl_iterate_phdr(ListDriverCode, NULL);
    Lock();
    for (size_t slot = 0; table && slot < SLOTS; ++slot) {
        if (table[slot].address > 1 && DriverCaller(table[slot].caller)) driverHeap += table[slot].size;
    }
    Unlock();
    Mapping copy[MAPPINGS];
    while (atomic_flag_test_and_set(&mappingLock)) {
    }
    memcpy(copy, mappings, sizeof copy);
    atomic_flag_clear(&mappingLock);
    for (int i = 0; i < MAPPINGS; ++i) {
        if (copy[i].length != 0 && DriverCaller(copy[i].caller))
            driverMapped += ResidentBytes(copy[i].start, copy[i].length);
    }
    // The whole PSS, the GL stack's libraries' part of it and this library's table.
    FILE* smaps = fopen("/proc/self/smaps", "r");
    if (!smaps) return;
    char line[512];
    double pss = 0.0, rss = 0.0, driverLibraries = 0.0, driverLibrariesRss = 0.0, files = 0.0, tableKiB = 0.0,
           swap = 0.0;
    int inDriver = 0, inTable = 0, inFile = 0;
    while (fgets(line, sizeof line, smaps)) {
        unsigned long start = 0, end = 0;
        double kib = 0.0;
        if (sscanf(line, "%lx-%lx", &start, &end) == 2 && strchr(line, ' ')) {
            const char* path = strchr(line, '/');
            inFile = path != NULL;
            inDriver = path && DriverPath(path);
            inTable = table && start == (uintptr_t)table;
        } else if (sscanf(line, "Pss: %lf kB", &kib) == 1) {
            pss += kib;
            if (inDriver) driverLibraries += kib;
            if (inFile && !inDriver) files += kib;
            if (inTable) tableKiB += kib;
        } else if (sscanf(line, "Rss: %lf kB", &kib) == 1) {
            rss += kib;
            if (inDriver) driverLibrariesRss += kib;
        } else if (sscanf(line, "Swap: %lf kB", &kib) == 1) {
            swap += kib;
        }
    }
    fclose(smaps);
    const double driverOwn = (double)driverHeap / 1024.0 + (double)driverMapped / 1024.0;
    const double game = pss - driverLibraries - tableKiB - driverOwn;
    // The same with shared pages counted whole: what the game would hold with no other process
    // sharing its libraries (the table is all resident, so its PSS is its RSS).
    const double gameWhole = rss - driverLibrariesRss - tableKiB - driverOwn;
    if (game <= peakGame) return;
    peakGame = game;
    if (getenv("MEMORY_SHARE_CALLERS")) WriteGameCallers(getenv("MEMORY_SHARE_CALLERS"));
    const char* path = getenv("MEMORY_SHARE_OUT");
    FILE* out = path ? fopen(path, "w") : stderr;
    if (!out) return;
    fprintf(out,
            "game %.0f KiB (its libraries' and binary's pages %.0f KiB, the rest anonymous), counted "
            "whole %.0f KiB; pss %.0f KiB, driver libraries %.0f KiB, driver heap %.0f KiB, driver "
            "mappings %.0f KiB, swap %.0f KiB%s\n",
            game, files, gameWhole, pss - tableKiB, driverLibraries, (double)driverHeap / 1024.0,
            (double)driverMapped / 1024.0, swap, overflowed ? " (table overflowed: too low)" : "");
    if (out != stderr) fclose(out);
}

typedef void (*Swap)(void*);
void SDL_GL_SwapWindow(void* window) {
    static Swap next;
    static int swaps;
    if (!next) next = (Swap)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    next(window);
    if (++swaps % 10 == 0) Measure();
}
