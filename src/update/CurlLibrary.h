#pragma once

#include <curl/curl.h>

// libcurl, opened the first time a transfer needs it. Linked into the program, it and the TLS,
// directory and compression libraries it brings would load and set themselves up at every
// start, though most runs never fetch anything. Our own names, not libcurl's, so that nothing
// else in the process is bound to these. Without the library every call fails as libcurl
// itself does when it cannot start.
namespace CurlLibrary {

bool available();

CURLcode globalInit(long flags);
CURL* easyInit();
void easyCleanup(CURL* easy);
CURLcode setOption(CURL* easy, CURLoption option, long value);
CURLcode setOption(CURL* easy, CURLoption option, const void* value);
CURLcode setCallback(CURL* easy, CURLoption option, void (*callback)());
// libcurl reads a callback back as the function type its option names.
template <typename Result, typename... Arguments>
CURLcode setOption(CURL* easy, CURLoption option, Result (*callback)(Arguments...)) {
    return setCallback(easy, option, reinterpret_cast<void (*)()>(callback));
}
CURLcode getInfo(CURL* easy, CURLINFO info, void* value);

CURLM* multiInit();
CURLMcode multiCleanup(CURLM* multi);
CURLMcode multiAddHandle(CURLM* multi, CURL* easy);
CURLMcode multiRemoveHandle(CURLM* multi, CURL* easy);
CURLMcode multiPerform(CURLM* multi, int* running);
CURLMsg* multiInfoRead(CURLM* multi, int* left);

// libcurl's own URL parser.
CURLU* urlInit();
void urlCleanup(CURLU* url);
CURLUcode urlSet(CURLU* url, CURLUPart part, const char* text, unsigned int flags);
CURLUcode urlGet(CURLU* url, CURLUPart part, char** text, unsigned int flags);
// libcurl's own words for what its URL parser found.
const char* urlError(CURLUcode code);
// Gives back a text that libcurl made.
void freeText(void* text);

} // namespace CurlLibrary
