#include "core/net/CurlGlobal.h"

#include <curl/curl.h>

bool curlGlobalReady()
{
    // A function's static is set up once even when threads ask at the same time.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}
