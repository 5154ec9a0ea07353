// The libcurl functions the transfers call, bound to the library the first time one of them is
// called. Linked into the program, libcurl and the TLS and directory libraries it brings would
// load and set themselves up at every start: tens of milliseconds and several megabytes that a
// run without an update transfer never uses.
#define CURL_DISABLE_TYPECHECK
#include <cstdarg>
#include <curl/curl.h>
#include <dlfcn.h>

namespace {

struct Entries {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    bool loaded = false;
};

template <typename F> bool bind(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

// All of them or none: a library missing any is not used.
const Entries& entries() {
    static const Entries bound = [] {
        Entries e;
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return e;
        e.loaded = bind(library, "curl_global_init", e.globalInit) &&
                   bind(library, "curl_easy_init", e.easyInit) &&
                   bind(library, "curl_easy_cleanup", e.easyCleanup) &&
                   bind(library, "curl_easy_setopt", e.easySetopt) &&
                   bind(library, "curl_easy_getinfo", e.easyGetinfo) &&
                   bind(library, "curl_multi_init", e.multiInit) &&
                   bind(library, "curl_multi_cleanup", e.multiCleanup) &&
                   bind(library, "curl_multi_add_handle", e.multiAddHandle) &&
                   bind(library, "curl_multi_remove_handle", e.multiRemoveHandle) &&
                   bind(library, "curl_multi_perform", e.multiPerform) &&
                   bind(library, "curl_multi_info_read", e.multiInfoRead);
        return e;
    }();
    return bound;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    return entries().loaded ? entries().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    return entries().loaded ? entries().easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* easy) {
    if (entries().loaded)
        entries().easyCleanup(easy);
}

// Every option takes one value, whose kind its number tells.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    if (!entries().loaded || !easy)
        return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = entries().easySetopt(easy, option, va_arg(values, long));
    else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
        result = entries().easySetopt(easy, option, va_arg(values, curl_off_t));
    else
        result = entries().easySetopt(easy, option, va_arg(values, void*));
    va_end(values);
    return result;
}

// Every item is read through one pointer.
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    if (!entries().loaded || !easy)
        return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, info);
    const CURLcode result = entries().easyGetinfo(easy, info, va_arg(values, void*));
    va_end(values);
    return result;
}

CURLM* curl_multi_init() {
    return entries().loaded ? entries().multiInit() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    return entries().loaded ? entries().multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
    return entries().loaded && multi && easy ? entries().multiAddHandle(multi, easy)
                                             : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
    return entries().loaded && multi ? entries().multiRemoveHandle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return entries().loaded && multi ? entries().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    return entries().loaded && multi ? entries().multiInfoRead(multi, left) : nullptr;
}

} // extern "C"
