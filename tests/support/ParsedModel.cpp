/*
 * Runs the parser over an exactly sized heap copy of the bytes while a recorder holds the message
 * sink, and keeps the set and the texts for the test.
 */
#include "support/ParsedModel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace fixtures {

MessageRecorder::MessageRecorder()
    : m_previous(SetMessageSink([this](const std::string& text) { messages.push_back(text); })) {}

// Restoring the earlier sink lets recorders nest, as long as they end in reverse order of
// creation.
MessageRecorder::~MessageRecorder() { SetMessageSink(std::move(m_previous)); }

MODELSET* ParseExact(CModelParser& parser, const std::vector<unsigned char>& data,
                     MODELSET* oldSet) {
    unsigned char* block = static_cast<unsigned char*>(std::malloc(data.size()));
    std::copy(data.begin(), data.end(), block);
    MODELSET* set = parser.Parse(block, static_cast<unsigned>(data.size()), oldSet);
    std::free(block);
    return set;
}

ParsedModel::ParsedModel(const std::vector<unsigned char>& data) {
    // Must exist before the parse, or messages shown during it would go to the earlier sink.
    MessageRecorder recorder;
    CModelParser parser;
    set = ParseExact(parser, data, nullptr);
    messages = recorder.messages;
}

ParsedModel::~ParsedModel() { ReleaseModelSet(set); }

void ReleaseModelSet(MODELSET* set) {
    CModelParser parser;
    parser.FreeModelSet(set);
    std::free(set);
}

}  // namespace fixtures
