// Messages: the text the sink receives, with and without a translator, and
// the argument put into a text with "%1".
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Message.h"
#include "platform/Strings.h"
#include "support/ParsedModel.h"

namespace {

struct MessageCase {
    const char* name;
    bool translated;
    std::string text;
    const char* argument;  // null: the text alone
    std::string shown;
};

// A translation that puts the argument elsewhere, twice, or leaves it out.
const std::map<std::string, std::string> kTranslations = {
    {str::kNotLzsFile, "This is not an LZS file."},
    {str::kDocFileNotFound, "%1 was not found."},
    {"%1 と %1", "both %1 and %1"},
    {"%1 なし", "nothing"},
};

// The path "/m/%1.LZS" checks that an inserted argument is not searched again: the first "%1" is
// replaced, and the one that came in with the path stays as it is. "%1 と %1" covers the reverse,
// where each placeholder of the text itself is filled.
const MessageCase kCases[] = {
    {"TableTextAsItIs", false, str::kNotLzsFile, nullptr, "LZSファイルではありません"},
    {"TableTextTranslated", true, str::kNotLzsFile, nullptr, "This is not an LZS file."},
    {"TextWithoutTranslationStays", true, str::kOffsetError, nullptr, "Offset error!"},
    {"ArgumentInTheTableText", false, str::kDocFileNotFound, "/m/a.LZS",
     "/m/a.LZS が見つかりません。"},
    {"ArgumentInTheTranslation", true, str::kDocFileNotFound, "/m/a.LZS",
     "/m/a.LZS was not found."},
    {"ArgumentHoldingThePlaceholderStays", true, str::kDocFileNotFound, "/m/%1.LZS",
     "/m/%1.LZS was not found."},
    {"ArgumentAtEveryPlaceholder", true, "%1 と %1", "x", "both x and x"},
    {"TranslationWithoutPlaceholder", true, "%1 なし", "x", "nothing"},
    {"EmptyArgument", false, str::kDocFileNotFound, "", " が見つかりません。"},
};

class MessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, SinkReceivesTheTextInTheUsersLanguage) {
    const MessageCase& c = GetParam();
    fixtures::MessageRecorder recorder;
    MessageTranslator previous;
    if (c.translated) {
        // The translator is shared by the whole program, so the one in force before is kept and
        // put back ahead of the expectation. Otherwise later cases with translated set to false
        // would still get English texts.
        previous = SetMessageTranslator([](const std::string& text) {
            const auto found = kTranslations.find(text);
            // A text missing from the map comes back unchanged, which is how "Offset error!"
            // reaches the sink.
            return found == kTranslations.end() ? text : found->second;
        });
    }
    // Only null selects the call without an argument. The empty string of EmptyArgument takes the
    // first branch, and its "%1" is replaced by nothing.
    if (c.argument)
        ShowMessage(c.text, c.argument);
    else
        ShowMessage(c.text);
    if (c.translated) SetMessageTranslator(std::move(previous));
    EXPECT_EQ(recorder.messages, std::vector<std::string>{c.shown});
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MessageCase>& info) {
                             // GoogleTest builds the test's name from this string, so it has to be
                             // unique and may not contain spaces.
                             return std::string(info.param.name);
                         });

}  // namespace
