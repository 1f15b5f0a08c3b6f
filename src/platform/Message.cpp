/*
 * Sends each message through the translator, if one is installed, then to the sink, or to standard
 * error when no sink is set.
 */
#include "platform/Message.h"

#include <cstdio>
#include <utility>

namespace {

// A function-local static is built on first use, so a sink can be installed even during another
// file's static initialisation.
MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

MessageTranslator& Translator() {
    static MessageTranslator translator;
    return translator;
}

// Calling an empty std::function would throw, hence the test first.
std::string Translated(const std::string& text) { return Translator() ? Translator()(text) : text; }

void Show(const std::string& text) {
    if (Sink()) {
        Sink()(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace

MessageSink SetMessageSink(MessageSink sink) { return std::exchange(Sink(), std::move(sink)); }

MessageTranslator SetMessageTranslator(MessageTranslator translator) {
    return std::exchange(Translator(), std::move(translator));
}

void ShowMessage(const std::string& text) { Show(Translated(text)); }

// One pass over the text: an argument that holds "%1" itself stays as it is.
void ShowMessage(const std::string& text, const std::string& argument) {
    const std::string pattern = Translated(text);
    std::string shown;
    size_t from = 0;
    for (size_t at = pattern.find("%1"); at != std::string::npos; at = pattern.find("%1", from)) {
        shown.append(pattern, from, at - from).append(argument);
        // Resumes after the marker: for "A%1B", at is 1 and from becomes 3, leaving "B" for the
        // final append.
        from = at + 2;
    }
    shown.append(pattern, from, std::string::npos);
    Show(shown);
}
