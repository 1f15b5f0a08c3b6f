// The program's one way to tell the user something: a modal box with one OK
// button, the warning icon and the application title as caption. The
// application installs the sink (the Qt message box, standard error in
// kavo-tool, a recorder in tests); the core only calls ShowMessage.
#pragma once

#include <functional>
#include <string>

using MessageSink = std::function<void(const std::string& text)>;

// Installs the sink and returns the one it replaces.
MessageSink SetMessageSink(MessageSink sink);

// Shows text through the installed sink and returns when the user closed it.
// Without a sink the text goes to standard error.
void ShowMessage(const std::string& text);
