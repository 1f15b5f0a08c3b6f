#include "ExportBatch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "FileMessages.h"
#include "ToolError.h"

namespace {

void Write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Standard error of a batch: the files' blocks, one at a time, and on a
// terminal the line "exported DONE of TOTAL, F failed" below them, redrawn
// in place with "\r" as files are done.
class CBatchOutput {
public:
    CBatchOutput(size_t total, bool progress) : m_total(total), m_progress(progress) {
        if (m_progress) Write(ProgressLine());
    }

    void FileDone(const std::string& block, bool written) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_done;
        if (!written) ++m_failed;
        if (!m_progress) {
            Write(block);
            return;
        }
        // The line only grows as the counts do, so the new one covers the old.
        const std::string cleared =
            block.empty() ? "\r" : "\r" + std::string(m_shown, ' ') + "\r" + block;
        Write(cleared + ProgressLine());
    }

    // Ends the progress line, so that the shell's prompt comes below it.
    void Finish() {
        if (m_progress) Write("\n");
    }

    size_t Failed() const { return m_failed; }

private:
    std::string ProgressLine() {
        const std::string line = "exported " + std::to_string(m_done) + " of " +
                                 std::to_string(m_total) + ", " + std::to_string(m_failed) +
                                 " failed";
        m_shown = line.size();
        return line;
    }

    const size_t m_total;
    const bool m_progress;
    std::mutex m_mutex;
    size_t m_done = 0, m_failed = 0;
    size_t m_shown = 0;  // the length of the progress line on the terminal
};

// One worker: file after file until none is left.
void ExportFilesInTurn(const std::vector<std::string>& files, std::atomic<size_t>& next,
                       const std::function<bool(size_t)>& exportFile, CBatchOutput& output) {
    for (size_t i = next++; i < files.size(); i = next++) {
        bool written = false;
        std::string block;
        {
            CFileMessages messages(files[i]);
            try {
                written = exportFile(i);
            } catch (const std::bad_alloc&) {
                ToolError(files[i], "out of memory");
            } catch (const std::exception& error) {
                ToolError(files[i], error.what());
            }
            block = messages.Block();
        }
        output.FileDone(block, written);
    }
}

}  // namespace

size_t ExportInParallel(const std::vector<std::string>& files, int jobs,
                        const std::function<bool(size_t file)>& exportFile) {
    CBatchOutput output(files.size(), ::isatty(STDERR_FILENO) == 1);
    const CFileMessagesSink sink;
    std::atomic<size_t> next{0};
    const auto work = [&] { ExportFilesInTurn(files, next, exportFile, output); };

    // This thread is one of the workers.
    const size_t threads = std::min(static_cast<size_t>(std::max(jobs, 1)), files.size());
    std::vector<std::thread> workers;
    workers.reserve(threads);
    try {
        while (workers.size() + 1 < threads) workers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there are do the files.
    }
    work();
    for (std::thread& worker : workers) worker.join();
    output.Finish();
    return output.Failed();
}
