// The messages of one file among many done on several threads at once.
// While a CFileMessages lives on a thread, what the load shows there (its
// messages, through the sink CFileMessagesSink installs) and kavo-tool's
// own reports there (ToolError) are kept in it instead of being written,
// to be printed as one block when the file is done.
#pragma once

#include <string>

#include "platform/Message.h"

class CFileMessages {
public:
    // Keeps this thread's messages from now on, each line of the block
    // reading "kavo-tool: PATH: TEXT".
    explicit CFileMessages(const std::string& path);
    ~CFileMessages();
    CFileMessages(const CFileMessages&) = delete;
    CFileMessages& operator=(const CFileMessages&) = delete;

    // The one keeping this thread's messages, or null.
    static CFileMessages* OnThisThread();

    // A message of the load, "kavo-tool: PATH: " before it; a message of
    // several lines keeps its newlines.
    void AddMessage(const std::string& text);
    // A line of kavo-tool's own, already "kavo-tool: SUBJECT: REASON\n".
    void AddReport(const std::string& line);

    const std::string& Block() const { return m_block; }

private:
    std::string m_prefix;
    std::string m_block;
};

// While it lives, the load's messages go to the CFileMessages of the thread
// that shows them, and to the sink it replaced on a thread without one.
class CFileMessagesSink {
public:
    CFileMessagesSink();
    ~CFileMessagesSink();
    CFileMessagesSink(const CFileMessagesSink&) = delete;
    CFileMessagesSink& operator=(const CFileMessagesSink&) = delete;

private:
    MessageSink m_previous;
};
