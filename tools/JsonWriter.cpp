/*
 * Builds JSON text by appending to one string. Keys and values pass through BeginValue, which
 * decides on the separator from a stack with one flag per open container. Begin and End calls must
 * therefore pair up, and in an object each value must follow its key.
 */
#include "JsonWriter.h"

#include <QString>
#include <charconv>
#include <cstdio>

void CJsonWriter::BeginValue() {
    // A value right after its key takes no comma, as the key already took the one for the pair.
    // For {"a": 1, "b": 2} the comma is written by the key "b".
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_empty.empty()) {
        if (!m_empty.back()) m_text += ", ";
        m_empty.back() = false;
    }
}

void CJsonWriter::BeginObject() {
    BeginValue();
    m_text += '{';
    m_empty.push_back(true);
}

void CJsonWriter::EndObject() {
    m_text += '}';
    m_empty.pop_back();
}

void CJsonWriter::BeginArray() {
    BeginValue();
    m_text += '[';
    m_empty.push_back(true);
}

void CJsonWriter::EndArray() {
    m_text += ']';
    m_empty.pop_back();
}

void CJsonWriter::Key(std::string_view name) {
    String(name);
    m_text += ": ";
    // Set only after String has run, because the BeginValue inside String would clear it and the
    // value would then get a comma.
    m_afterKey = true;
}

void CJsonWriter::String(std::string_view utf8) {
    BeginValue();
    const QByteArray valid =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUtf8();
    m_text += '"';
    for (const char c : valid) {
        switch (c) {
            case '"':
                m_text += "\\\"";
                break;
            case '\\':
                m_text += "\\\\";
                break;
            case '\b':
                m_text += "\\b";
                break;
            case '\f':
                m_text += "\\f";
                break;
            case '\n':
                m_text += "\\n";
                break;
            case '\r':
                m_text += "\\r";
                break;
            case '\t':
                m_text += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[7];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    m_text += escape;
                } else {
                    m_text += c;
                }
        }
    }
    m_text += '"';
}

template <typename T>
void CJsonWriter::Number(T value) {
    BeginValue();
    char digits[64];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    m_text.append(digits, result.ptr);
}

void CJsonWriter::Integer(long long value) { Number(value); }
void CJsonWriter::Double(double value) { Number(value); }
void CJsonWriter::Float(float value) { Number(value); }

void CJsonWriter::Null() {
    BeginValue();
    m_text += "null";
}
