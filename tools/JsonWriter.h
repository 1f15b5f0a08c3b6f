// Writes JSON text in one line, ", " between items and ": " after keys.
// Floating-point numbers take the shortest form that reads back to the same
// value of their own type, as std::to_chars writes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CJsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void String(std::string_view utf8);  // invalid UTF-8 sequences become U+FFFD
    void Integer(long long value);
    void Double(double value);
    void Float(float value);
    void Null();

    const std::string& Text() const { return m_text; }

private:
    void BeginValue();
    template <typename T>
    void Number(T value);

    std::string m_text;
    std::vector<bool> m_empty;  // one per open object or array: no item written yet
    bool m_afterKey = false;
};
