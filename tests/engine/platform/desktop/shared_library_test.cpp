/*
 * Loads zlib by name at run time and compares the calls it resolves with those linked into the
 * test, then checks the errors for missing names and libraries.
 */
#include "engine/platform/shared_library.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace engine {
namespace {

TEST(SharedLibrary, ResolvedCallsWorkAndTheFirstMissingNameIsReported) {
    Result<SharedLibrary> library = SharedLibrary::Open("libz.so.1");
    ASSERT_TRUE(library) << library.error();
    // Taking the pointer types from zlib's header keeps each signature equal to the real
    // function's.
    decltype(&::zlibVersion) version = nullptr;
    decltype(&::crc32) checksum = nullptr;
    library->Resolve("zlibVersion", version);
    library->Resolve("crc32", checksum);
    ASSERT_TRUE(library->MissingError()) << library->MissingError().error();
    EXPECT_STREQ(version(), ::zlibVersion());
    EXPECT_EQ(checksum(0, reinterpret_cast<const Bytef*>("velloway"), 8),
              ::crc32(0, reinterpret_cast<const Bytef*>("velloway"), 8));

    // Starts out non-null, so the null check below proves that a failed Resolve clears the
    // pointer.
    decltype(&::zlibVersion) missing = &::zlibVersion;
    library->Resolve("velloway_no_such_call", missing);
    library->Resolve("velloway_another_missing_call", missing);
    EXPECT_EQ(missing, nullptr);
    // Resolve reports nothing itself; failures are gathered here, and only the first of the two
    // names appears.
    const Result<void> complete = library->MissingError();
    ASSERT_FALSE(complete);
    EXPECT_EQ(complete.error(), "libz.so.1 has no velloway_no_such_call");
}

TEST(SharedLibrary, AMissingLibraryIsAnErrorNamingIt) {
    const Result<SharedLibrary> library = SharedLibrary::Open("libvelloway-not-installed.so.0");
    ASSERT_FALSE(library);
    EXPECT_NE(library.error().find("cannot load libvelloway-not-installed.so.0"), std::string::npos)
        << library.error();
}

}  // namespace
}  // namespace engine
