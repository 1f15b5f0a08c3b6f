// Feeds any bytes to CModelParser::Parse as expanded model data, twice: the
// second parse gets the first one's set as the set to replace or hand back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/ModelParser.h"
#include "platform/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetMessageSink([](const std::string&) {}), true);
    (void)quiet;

    CModelParser parser;
    const unsigned length = static_cast<unsigned>(size);
    MODELSET* set = parser.Parse(data, length, nullptr);
    if (set != nullptr && set->nObjects == 0) std::abort();
    set = parser.Parse(data, length, set);
    parser.FreeModelSet(set);
    std::free(set);
    return 0;
}
