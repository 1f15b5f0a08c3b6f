// Temporary-file names in the manner of the system service: the file itself
// is not created.
#pragma once

#include <string>

// Forms "<folder>/<prefix><unique in hex>.TMP" into name. False, with name
// unchanged, when the result does not fit.
bool FormTempFileName(const std::string& folder, const char* prefix, unsigned unique,
                      char (&name)[256]);
