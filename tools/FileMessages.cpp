#include "FileMessages.h"

#include <cstdio>
#include <utility>

namespace {

thread_local CFileMessages* t_messages = nullptr;

}  // namespace

CFileMessages::CFileMessages(const std::string& path) : m_prefix("kavo-tool: " + path + ": ") {
    t_messages = this;
}

CFileMessages::~CFileMessages() { t_messages = nullptr; }

CFileMessages* CFileMessages::OnThisThread() { return t_messages; }

void CFileMessages::AddMessage(const std::string& text) { m_block += m_prefix + text + '\n'; }

void CFileMessages::AddReport(const std::string& line) { m_block += line; }

CFileMessagesSink::CFileMessagesSink() {
    // The sink is installed before the threads start and removed after they
    // end: while they run, it is only called.
    m_previous = SetMessageSink([this](const std::string& text) {
        if (CFileMessages* messages = CFileMessages::OnThisThread())
            messages->AddMessage(text);
        else if (m_previous)
            m_previous(text);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    });
}

CFileMessagesSink::~CFileMessagesSink() { SetMessageSink(std::move(m_previous)); }
