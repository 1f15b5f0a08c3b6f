/*
 * Builds the name in a local string and copies it out once its length is checked.
 */
#include "doc/TempFileName.h"

#include <cstdio>
#include <cstring>

bool FormTempFileName(const std::string& folder, const char* prefix, unsigned unique,
                      char (&name)[256]) {
    std::string formed = folder;
    if (!formed.empty() && formed.back() != '/') {
        formed += '/';
    }
    char tail[32];
    std::snprintf(tail, sizeof tail, "%.3s%X.TMP", prefix, unique);
    formed += tail;
    // The terminating zero needs a byte too, so 255 characters is the longest name.
    if (formed.size() >= sizeof name) {
        return false;
    }
    std::memcpy(name, formed.c_str(), formed.size() + 1);
    return true;
}
