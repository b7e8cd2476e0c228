#pragma once

#include <curl/curl.h>

#include "engine/base/result.h"

namespace engine {

// libcurl, loaded the first time a request is sent rather than when the game starts. A game that
// never goes online (no service address set) never makes a request, and libcurl would otherwise
// bring in and initialise OpenSSL, GnuTLS, Kerberos and LDAP for nothing: megabytes of resident
// pages and tens of milliseconds of start-up. Once loaded it stays loaded until the process ends.
//
// Only the calls the HTTP client makes are resolved; each has the type of its declaration in
// curl.h, so a call through the table is checked like a direct one.
struct CurlLibrary {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_poll) multiPoll = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;

    // Loads and initialises libcurl on the first call (from any thread; later calls wait for the
    // first); every call answers the same table, or the same error when the library or one of
    // its calls is missing.
    static Result<const CurlLibrary*> Get();

    // Whether libcurl has been loaded by this process, for tests and the start-up measurements.
    static bool IsLoaded();
};

}  // namespace engine
