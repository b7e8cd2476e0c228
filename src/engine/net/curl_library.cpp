/*
 * Opens libcurl at run time, fills a table with its functions and initialises it, once per
 * process. Get keeps the outcome in a local static, so Load runs a single time and a failure is
 * kept as well: later calls get the same error without another try. The loaded flag only reports
 * success and steers nothing here.
 */
#include "engine/net/curl_library.h"

#include <atomic>
#include <string>

#include "engine/platform/shared_library.h"

namespace engine {
namespace {

// The soname of libcurl's current ABI, the one curl.h describes.
constexpr const char* LIBRARY_NAME = "libcurl.so.4";

std::atomic<bool> loaded{false};

Result<const CurlLibrary*> Load() {
    Result<SharedLibrary> library = SharedLibrary::Open(LIBRARY_NAME);
    if (!library) return Error{"http: " + library.error()};
    // Static because callers keep using the returned pointer after this function has ended.
    static CurlLibrary table;
    library->Resolve("curl_global_init", table.globalInit);
    library->Resolve("curl_easy_init", table.easyInit);
    library->Resolve("curl_easy_setopt", table.easySetopt);
    library->Resolve("curl_easy_getinfo", table.easyGetinfo);
    library->Resolve("curl_easy_strerror", table.easyStrerror);
    library->Resolve("curl_easy_cleanup", table.easyCleanup);
    library->Resolve("curl_slist_append", table.slistAppend);
    library->Resolve("curl_slist_free_all", table.slistFreeAll);
    library->Resolve("curl_multi_init", table.multiInit);
    library->Resolve("curl_multi_add_handle", table.multiAddHandle);
    library->Resolve("curl_multi_remove_handle", table.multiRemoveHandle);
    library->Resolve("curl_multi_perform", table.multiPerform);
    library->Resolve("curl_multi_poll", table.multiPoll);
    library->Resolve("curl_multi_info_read", table.multiInfoRead);
    library->Resolve("curl_multi_cleanup", table.multiCleanup);
    // One check covers all the lookups above, and it has to come before the first call through the
    // table.
    if (Result<void> complete = library->MissingError(); !complete) return Error{"http: " + complete.error()};
    if (const CURLcode code = table.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        return Error{"http: libcurl failed to initialise (code " + std::to_string(code) + ")"};
    }
    // Set last, so IsLoaded stays false when a function is missing or the initialisation fails.
    loaded = true;
    return &table;
}

}  // namespace

Result<const CurlLibrary*> CurlLibrary::Get() {
    static const Result<const CurlLibrary*> library = Load();
    return library;
}

bool CurlLibrary::IsLoaded() {
    return loaded;
}

}  // namespace engine
