/*
 * Fills a table of SDL2_image functions from the shared library at run time and hands out that one
 * table.
 */
#include "engine/window/image_library.h"

#include "engine/platform/shared_library.h"

namespace engine {
namespace {

// The soname of SDL2_image's ABI, the one SDL_image.h describes.
constexpr const char* LIBRARY_NAME = "libSDL2_image-2.0.so.0";

Result<const ImageLibrary*> Load() {
    Result<SharedLibrary> library = SharedLibrary::Open(LIBRARY_NAME);
    if (!library) return Error{"image: " + library.error()};
    static ImageLibrary table;
    library->Resolve("IMG_Load", table.loadFile);
    library->Resolve("IMG_LoadTyped_RW", table.loadTypedStream);
    library->Resolve("IMG_SavePNG_RW", table.savePngStream);
    // One check after all three lookups covers each of them, so no partly filled table is
    // returned.
    if (Result<void> complete = library->MissingError(); !complete)
        return Error{"image: " + complete.error()};
    return &table;
}

}  // namespace

Result<const ImageLibrary*> ImageLibrary::Get() {
    // A function-local static is initialised once, even with several threads calling; a failure is
    // kept too and not retried.
    static const Result<const ImageLibrary*> library = Load();
    return library;
}

}  // namespace engine
