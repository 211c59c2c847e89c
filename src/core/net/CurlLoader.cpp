// libcurl, loaded when the program first uses it. libcurl and the thirty libraries it brings
// (TLS, Kerberos, LDAP, SSH, ...) cost every start of the command-line companion about half
// its start-up in relocations, while only the FTP commands use them. The program is not
// linked against libcurl; these definitions of the libcurl functions it calls open
// libcurl.so.4 on the first call and pass every call on unchanged.
//
// A libcurl function the program starts to use gets its line below (the link fails until it
// has one). When libcurl cannot be loaded, the functions answer as libcurl does when it cannot
// start: no handle, CURLE_FAILED_INIT, an empty protocol list.

#define CURL_DISABLE_TYPECHECK // the checking macros would rewrite the definitions below
#include <curl/curl.h>

#include "core/common/LoadedLibrary.h"

#include <cstdarg>

namespace {

// libcurl and the libraries it brings look their symbols up among themselves first
// (RTLD_DEEPBIND), not through every library the program was started with (Qt, ICU, GLib,
// ...) before their own: the ten thousand lookups of the load take less time (a command-line
// start that loads libcurl: 4.6 ms instead of 5.5, median). No symbol they use is defined
// twice: what they share with the program (the C library, zlib, zstd) is loaded once for
// both, and nothing replaces malloc. The sanitizers' runtimes do replace it and refuse such
// a load: their builds look up in the usual order.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TALLOWMERE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TALLOWMERE_SANITIZED 1
#endif
#endif
#ifdef TALLOWMERE_SANITIZED
constexpr int kOwnSymbolsFirst = 0;
#else
constexpr int kOwnSymbolsFirst = RTLD_DEEPBIND;
#endif

const LoadedLibrary &library()
{
    static const LoadedLibrary library = LoadedLibrary::open("libcurl.so.4", kOwnSymbolsFirst);
    return library;
}

// `real`: libcurl's function of this name (null when libcurl is missing), looked up once.
#define TALLOWMERE_REAL(name) TALLOWMERE_REAL_IN(library, name)

// An option's value has the type its number's range names (as libcurl reads it).
template <typename Real, typename Handle, typename Option>
auto passOption(Real real, Handle *handle, Option option, va_list args)
{
    if (option < CURLOPTTYPE_OBJECTPOINT)
        return real(handle, option, va_arg(args, long));
    if (option < CURLOPTTYPE_FUNCTIONPOINT)
        return real(handle, option, va_arg(args, void *));
    if (option < CURLOPTTYPE_OFF_T)
        return real(handle, option, va_arg(args, void (*)()));
    if (option < CURLOPTTYPE_BLOB)
        return real(handle, option, va_arg(args, curl_off_t));
    return real(handle, option, va_arg(args, void *));
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    TALLOWMERE_REAL(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

void curl_global_cleanup(void)
{
    TALLOWMERE_REAL(curl_global_cleanup);
    if (real)
        real();
}

curl_version_info_data *curl_version_info(CURLversion age)
{
    TALLOWMERE_REAL(curl_version_info);
    if (!real) {
        static const char *const noProtocols[] = {nullptr};
        static curl_version_info_data none = [] {
            curl_version_info_data data{};
            data.version = "";
            data.host = "";
            data.protocols = noProtocols;
            return data;
        }();
        return &none;
    }
    return real(age);
}

CURL *curl_easy_init(void)
{
    TALLOWMERE_REAL(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL *handle)
{
    TALLOWMERE_REAL(curl_easy_cleanup);
    if (real)
        real(handle);
}

void curl_easy_reset(CURL *handle)
{
    TALLOWMERE_REAL(curl_easy_reset);
    if (real)
        real(handle);
}

CURLcode curl_easy_perform(CURL *handle)
{
    TALLOWMERE_REAL(curl_easy_perform);
    return real ? real(handle) : CURLE_FAILED_INIT;
}

CURLcode curl_easy_setopt(CURL *handle, CURLoption option, ...)
{
    TALLOWMERE_REAL(curl_easy_setopt);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    const CURLcode result = passOption(real, handle, option, args);
    va_end(args);
    return result;
}

CURLcode curl_easy_getinfo(CURL *handle, CURLINFO info, ...)
{
    TALLOWMERE_REAL(curl_easy_getinfo);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void *const target = va_arg(args, void *); // every info is written through one pointer
    va_end(args);
    return real(handle, info, target);
}

CURLcode curl_easy_pause(CURL *handle, int bitmask)
{
    TALLOWMERE_REAL(curl_easy_pause);
    return real ? real(handle, bitmask) : CURLE_FAILED_INIT;
}

const char *curl_easy_strerror(CURLcode code)
{
    TALLOWMERE_REAL(curl_easy_strerror);
    return real ? real(code) : "libcurl.so.4 could not be loaded";
}

curl_slist *curl_slist_append(curl_slist *list, const char *text)
{
    TALLOWMERE_REAL(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist *list)
{
    TALLOWMERE_REAL(curl_slist_free_all);
    if (real)
        real(list);
}

void curl_free(void *pointer)
{
    TALLOWMERE_REAL(curl_free);
    if (real)
        real(pointer);
}

CURLM *curl_multi_init(void)
{
    TALLOWMERE_REAL(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM *multi)
{
    TALLOWMERE_REAL(curl_multi_cleanup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM *multi, CURL *handle)
{
    TALLOWMERE_REAL(curl_multi_add_handle);
    return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM *multi, CURL *handle)
{
    TALLOWMERE_REAL(curl_multi_remove_handle);
    return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM *multi, int *running)
{
    TALLOWMERE_REAL(curl_multi_perform);
    return real ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM *multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int *ready)
{
    TALLOWMERE_REAL(curl_multi_poll);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_wait(CURLM *multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int *ready)
{
    TALLOWMERE_REAL(curl_multi_wait);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_wakeup(CURLM *multi)
{
    TALLOWMERE_REAL(curl_multi_wakeup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_socket_action(CURLM *multi, curl_socket_t socket, int action, int *running)
{
    TALLOWMERE_REAL(curl_multi_socket_action);
    return real ? real(multi, socket, action, running) : CURLM_INTERNAL_ERROR;
}

CURLMsg *curl_multi_info_read(CURLM *multi, int *left)
{
    TALLOWMERE_REAL(curl_multi_info_read);
    return real ? real(multi, left) : nullptr;
}

CURLMcode curl_multi_setopt(CURLM *multi, CURLMoption option, ...)
{
    TALLOWMERE_REAL(curl_multi_setopt);
    if (!real)
        return CURLM_INTERNAL_ERROR;
    va_list args;
    va_start(args, option);
    const CURLMcode result = passOption(real, multi, option, args);
    va_end(args);
    return result;
}

const char *curl_multi_strerror(CURLMcode code)
{
    TALLOWMERE_REAL(curl_multi_strerror);
    return real ? real(code) : "libcurl.so.4 could not be loaded";
}

} // extern "C"
