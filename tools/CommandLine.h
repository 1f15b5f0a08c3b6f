// How kavo-tool reads a command's arguments, the same way in every command:
// an argument that begins with "-" is an option until "--", after which
// every argument is an operand; -h or --help anywhere before "--" asks for
// the command's help. Usage errors read "kavo-tool: ARGUMENT: REASON".
#pragma once

#include <string>
#include <utility>
#include <vector>

using Arguments = std::vector<std::string>;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // no model set, a refused input, an output not written
constexpr int kExitUsage = 2;   // the command's usage line follows the reason

class CCommandLine;

struct ToolOption {
    const char* name;   // "--size", "-o"
    const char* value;  // the value's name ("WxH"); null for a flag
    const char* help;   // one line of the command's help
};

struct ToolCommand {
    const char* name;
    const char* synopsis;  // the arguments as the usage line shows them
    const char* summary;   // what the command does, in one line
    std::vector<ToolOption> options;
    // The operands, in order, each required; a last name ending in "..."
    // stands for one or more.
    std::vector<const char*> operands;
    std::string notes;  // more lines of help (limits, names of outputs); may be empty
    int (*run)(const CCommandLine& line);
};

// A command's arguments as its ToolCommand reads them. A value option given
// more than once keeps its last value (Value) and every value in order
// (Options).
class CCommandLine {
public:
    // Reads args as command describes them. False, with *error set to the
    // usage error's text ("--frobnicate: unknown option"), when they do not fit.
    bool Read(const ToolCommand& command, const Arguments& args, std::string* error);

    const std::vector<std::string>& Operands() const { return m_operands; }
    const std::string* Value(const std::string& option) const;  // null when not given
    // Every option in order with its value ("" for a flag).
    const std::vector<std::pair<std::string, std::string>>& Options() const { return m_options; }

private:
    std::vector<std::pair<std::string, std::string>> m_options;
    std::vector<std::string> m_operands;
};

// True when -h or --help comes before any "--".
bool AsksForHelp(const Arguments& args);

// "usage: kavo-tool NAME SYNOPSIS".
std::string UsageLine(const ToolCommand& command);
// The usage line, the summary, each option with its help, and the notes.
std::string CommandHelp(const ToolCommand& command);

// Reports "kavo-tool: TEXT" on standard error and returns kExitUsage; the
// caller's usage line follows.
int UsageError(const std::string& text);

// The value of a number option from low to high, when given; false after a
// usage error naming the option, its value and the range.
bool ReadNumberOption(const CCommandLine& line, const char* option, long low, long high,
                      int& value);
// text as a decimal number from low to high.
bool ParseNumber(const std::string& text, long low, long high, int& value);
