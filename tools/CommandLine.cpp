/*
 * Sorts a command's arguments into options and operands by the tables of its ToolCommand, and
 * builds the help and error text from the same tables. Read fills the two lists that Value and
 * ReadNumberOption then look in, so it has to succeed first. AsksForHelp scans the raw arguments
 * and needs no Read. The number functions write the caller's variable only for a whole number in
 * range, so a default set beforehand survives.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// "FILE..." stands for one or more operands named FILE.
constexpr size_t kManyLength = 3;

// The length must exceed 3, so a bare "..." counts as a plain name and the pointer never starts
// before the string. "FILE..." has length 7: the comparison starts at offset 4.
bool TakesMany(const char* operand) {
    const size_t length = std::strlen(operand);
    return length > kManyLength && std::strcmp(operand + length - kManyLength, "...") == 0;
}

std::string OperandName(const char* operand) {
    return TakesMany(operand) ? std::string(operand, std::strlen(operand) - kManyLength) : operand;
}

std::string OptionColumn(const ToolOption& option) {
    return option.value ? std::string(option.name) + " " + option.value : option.name;
}

}  // namespace

bool CCommandLine::Read(const ToolCommand& command, const Arguments& args, std::string* error) {
    m_options.clear();
    m_operands.clear();
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" goes the option way too, and an operand such as "-5" needs "--" before it.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            m_operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The whole argument must equal the name: "--size=3" is not split, so it does not match
        // "--size".
        const auto option = std::find_if(command.options.begin(), command.options.end(),
                                         [&](const ToolOption& o) { return arg == o.name; });
        if (option == command.options.end()) {
            *error = arg + ": unknown option";
            return false;
        }
        if (!option->value) {
            m_options.emplace_back(arg, "");
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, even "--"; the increment
            // keeps the loop from reading it again.
            m_options.emplace_back(arg, args[++i]);
        } else {
            *error = arg + ": missing " + option->value;
            return false;
        }
    }

    const std::vector<const char*>& operands = command.operands;
    // The count given is also the index of the first operand not given: with two required and one
    // given, operands[1] is named.
    if (m_operands.size() < operands.size()) {
        *error = "missing " + OperandName(operands[m_operands.size()]);
        return false;
    }
    const bool many = !operands.empty() && TakesMany(operands.back());
    if (!many && m_operands.size() > operands.size()) {
        *error = "extra argument " + m_operands[operands.size()];
        return false;
    }
    return true;
}

const std::string* CCommandLine::Value(const std::string& option) const {
    // Searching from the back makes the last of repeated options win. The pointer returned is into
    // m_options, so another Read invalidates it.
    for (auto given = m_options.rbegin(); given != m_options.rend(); ++given) {
        if (given->first == option) return &given->second;
    }
    return nullptr;
}

bool AsksForHelp(const Arguments& args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "-h" || arg == "--help") return true;
    }
    return false;
}

std::string UsageLine(const ToolCommand& command) {
    return std::string("usage: kavo-tool ") + command.name + " " + command.synopsis;
}

std::string CommandHelp(const ToolCommand& command) {
    const ToolOption help = {"-h, --help", nullptr, "show this help"};
    const ToolOption end = {"--", nullptr, "end the options: every argument after it is a file"};
    std::vector<ToolOption> options = command.options;
    options.push_back(help);
    options.push_back(end);
    size_t width = 0;
    // The width covers every row, so the padding below cannot go negative: with width 10, a column
    // of 6 gets 10 + 2 - 6 = 6 spaces.
    for (const ToolOption& option : options) width = std::max(width, OptionColumn(option).size());

    std::string text = UsageLine(command) + "\n" + command.summary + "\n\nOptions:\n";
    for (const ToolOption& option : options) {
        const std::string column = OptionColumn(option);
        text += "  " + column + std::string(width + 2 - column.size(), ' ') + option.help + "\n";
    }
    if (!command.notes.empty()) text += "\n" + command.notes + "\n";
    return text;
}

int UsageError(const std::string& text) {
    std::fprintf(stderr, "kavo-tool: %s\n", text.c_str());
    return kExitUsage;
}

bool ParseNumber(const std::string& text, long low, long high, int& value) {
    long parsed = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, parsed);
    // from_chars takes no leading space or "+" and reports overflow in ec. Stopping before the end
    // refuses "12x". The limits must lie within int for the cast to keep the value.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || parsed < low ||
        parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool ReadNumberOption(const CCommandLine& line, const char* option, long low, long high,
                      int& value) {
    const std::string* text = line.Value(option);
    // An option not given is a success that leaves value as it was, which is how ExportManyFiles
    // keeps its default for --jobs.
    if (!text || ParseNumber(*text, low, high, value)) return true;
    UsageError(std::string(option) + " " + *text + ": not a number from " + std::to_string(low) +
               " to " + std::to_string(high));
    return false;
}
