// Parsing built model data in tests: the messages shown, and the set, released
// with the parser's FreeModelSet when the test is done with it.
#pragma once

#include <string>
#include <vector>

#include "model/ModelParser.h"
#include "model/ModelRecords.h"
#include "platform/Message.h"

namespace fixtures {

// Records every message shown while it lives.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> messages;

private:
    MessageSink m_previous;
};

// Parse of data copied to a block of exactly its size, so that the sanitizer
// sees any read past it.
MODELSET* ParseExact(CModelParser& parser, const std::vector<unsigned char>& data,
                     MODELSET* oldSet);

// The result of one ParseExact with a fresh parser and no previous set.
class ParsedModel {
public:
    explicit ParsedModel(const std::vector<unsigned char>& data);
    ~ParsedModel();
    ParsedModel(const ParsedModel&) = delete;
    ParsedModel& operator=(const ParsedModel&) = delete;

    MODELSET* set = nullptr;
    std::vector<std::string> messages;
};

// FreeModelSet and free, as the document does; null is ignored.
void ReleaseModelSet(MODELSET* set);

}  // namespace fixtures
