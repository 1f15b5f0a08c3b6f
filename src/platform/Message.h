// The program's one way to tell the user something: a modal box with one OK
// button, the warning icon and the application title as caption. The
// application installs the sink (the Qt message box, standard error in
// kavo-tool, a recorder in tests); the core only calls ShowMessage.
//
// The texts come from the string table. The viewer also installs a
// translator that gives a text in the user's language; without one (in
// kavo-tool and tests) every text is shown as the table has it.
#pragma once

#include <functional>
#include <string>

using MessageSink = std::function<void(const std::string& text)>;
using MessageTranslator = std::function<std::string(const std::string& text)>;

// Installs the sink and returns the one it replaces.
MessageSink SetMessageSink(MessageSink sink);
// Installs the translator and returns the one it replaces.
MessageTranslator SetMessageTranslator(MessageTranslator translator);

// Shows text, translated, through the installed sink and returns when the
// user closed it. Without a sink the text goes to standard error.
void ShowMessage(const std::string& text);
// The same for a text in which each "%1" stands for argument. The text is
// translated before the argument is put in, so a translation places the
// argument where its language needs it.
void ShowMessage(const std::string& text, const std::string& argument);
