// The document's host in tests: records the busy cursor's calls in one
// sequence of events (which the test may share with the messages shown) and
// answers GetTempPath from tempPath.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace fixtures {

using Events = std::vector<std::string>;

inline const std::string kBeginWaitCursor = "BeginWaitCursor";
inline const std::string kEndWaitCursor = "EndWaitCursor";

// A message as the events record it.
inline std::string Shown(const std::string& text) { return "message: " + text; }

class RecordingDocHost : public IDocHost {
public:
    explicit RecordingDocHost(Events& events) : m_events(events) {}
    void BeginWaitCursor() override { m_events.push_back(kBeginWaitCursor); }
    void EndWaitCursor() override { m_events.push_back(kEndWaitCursor); }
    bool GetTempPath(std::string& path) override {
        if (!tempPath) return false;
        path = *tempPath;
        return true;
    }

    // None: the system has no temporary folder.
    std::optional<std::string> tempPath = std::filesystem::temp_directory_path().string();

private:
    Events& m_events;
};

}  // namespace fixtures
