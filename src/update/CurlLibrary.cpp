/*
 * Forwards each call to a function pointer looked up in libcurl.so.4 at run time. The first call
 * to any function here makes entries() open the library and fill one table, which all later calls
 * read. Each wrapper asks available() before it touches a pointer and otherwise gives back a fixed
 * failure value, so callers need no check of their own. Handles and texts come from the library
 * and pass through unchanged, so they must be given back through the matching function here.
 */
#include "update/CurlLibrary.h"

#include <dlfcn.h>

namespace {

// Only `loaded` tells whether the pointers may be called: after a failed bind, some of them can be
// set and the rest null.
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
    CURLU* (*urlInit)() = nullptr;
    void (*urlCleanup)(CURLU*) = nullptr;
    CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*urlGet)(CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    const char* (*urlError)(CURLUcode) = nullptr;
    void (*freeText)(void*) = nullptr;
    bool loaded = false;
};

// F is deduced from the field, so the cast takes on the field's signature. Nothing compares that
// with the library's function: name and field must be paired correctly by hand.
template <typename F> bool bind(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

// All of them or none: a library missing any is not used.
const Entries& entries() {
    // Runs once, even when several threads come here first together. A failure is kept as well: a
    // library that was missing is not looked for again in this process.
    static const Entries bound = [] {
        Entries e;
        // RTLD_NOW makes an unresolvable symbol fail here and not in the middle of a transfer. The
        // handle is never closed, so the pointers stay valid until the process ends.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return e;
        // The chain stops at the first missing name: without curl_url, the eleven entries before
        // it are set, those after it stay null and `loaded` is false.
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
                   bind(library, "curl_multi_info_read", e.multiInfoRead) &&
                   bind(library, "curl_url", e.urlInit) &&
                   bind(library, "curl_url_cleanup", e.urlCleanup) &&
                   bind(library, "curl_url_set", e.urlSet) &&
                   bind(library, "curl_url_get", e.urlGet) &&
                   bind(library, "curl_url_strerror", e.urlError) &&
                   bind(library, "curl_free", e.freeText);
        return e;
    }();
    return bound;
}

} // namespace

namespace CurlLibrary {

bool available() {
    return entries().loaded;
}

CURLcode globalInit(long flags) {
    return available() ? entries().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* easyInit() {
    return available() ? entries().easyInit() : nullptr;
}

void easyCleanup(CURL* easy) {
    if (available() && easy)
        entries().easyCleanup(easy);
}

// Each value goes on as the one type its option takes.
CURLcode setOption(CURL* easy, CURLoption option, long value) {
    // The entry is variadic, so no conversion happens there; the parameter has already made an int
    // such as 1 the long that libcurl reads.
    return available() && easy ? entries().easySetopt(easy, option, value) : CURLE_FAILED_INIT;
}

CURLcode setOption(CURL* easy, CURLoption option, const void* value) {
    return available() && easy ? entries().easySetopt(easy, option, value) : CURLE_FAILED_INIT;
}

CURLcode setCallback(CURL* easy, CURLoption option, void (*callback)()) {
    return available() && easy ? entries().easySetopt(easy, option, callback) : CURLE_FAILED_INIT;
}

// `value` must point to the type that `info` names, a long for CURLINFO_RESPONSE_CODE for example;
// the void pointer hides a mismatch from the compiler.
CURLcode getInfo(CURL* easy, CURLINFO info, void* value) {
    return available() && easy ? entries().easyGetinfo(easy, info, value) : CURLE_FAILED_INIT;
}

CURLM* multiInit() {
    return available() ? entries().multiInit() : nullptr;
}

CURLMcode multiCleanup(CURLM* multi) {
    return available() && multi ? entries().multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode multiAddHandle(CURLM* multi, CURL* easy) {
    return available() && multi && easy ? entries().multiAddHandle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode multiRemoveHandle(CURLM* multi, CURL* easy) {
    return available() && multi ? entries().multiRemoveHandle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode multiPerform(CURLM* multi, int* running) {
    return available() && multi ? entries().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

// Null also means that no message is waiting. A message belongs to libcurl and must not be freed.
CURLMsg* multiInfoRead(CURLM* multi, int* left) {
    return available() && multi ? entries().multiInfoRead(multi, left) : nullptr;
}

CURLU* urlInit() {
    return available() ? entries().urlInit() : nullptr;
}

void urlCleanup(CURLU* url) {
    if (available() && url)
        entries().urlCleanup(url);
}

// CURLUE_OUT_OF_MEMORY also stands for an unusable library or a null `url`, so it need not mean
// that memory ran out.
CURLUcode urlSet(CURLU* url, CURLUPart part, const char* text, unsigned int flags) {
    return available() && url ? entries().urlSet(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

// On success `*text` is libcurl's allocation, to be released with freeText().
CURLUcode urlGet(CURLU* url, CURLUPart part, char** text, unsigned int flags) {
    return available() && url ? entries().urlGet(url, part, text, flags) : CURLUE_OUT_OF_MEMORY;
}

const char* urlError(CURLUcode code) {
    return available() ? entries().urlError(code) : "The transfer library could not be used";
}

void freeText(void* text) {
    if (available() && text)
        entries().freeText(text);
}

} // namespace CurlLibrary
