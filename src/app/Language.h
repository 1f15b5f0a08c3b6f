// The interface languages, one at a time. Japanese is the program's own: the
// string table's texts, with Qt's shipped Japanese translation for Qt's own
// dialogs and buttons. English is the translation compiled from
// res/kavo_en.ts and built in; Qt's own texts are English already.
#pragma once

#include <QString>
#include <QTranslator>
#include <optional>

enum class Language { Japanese, English };

// "ja" and "en", as the settings file and the command line write them.
QString LanguageCode(Language language);
// The language of a code in any case; none for any other text.
std::optional<Language> LanguageFromCode(const QString& code);

// A text of the string table in the current language.
QString Tr(const char* text);

// The translations of the current language, installed in the application
// while this lives. The application starts in Japanese.
class CTranslations {
public:
    // Replaces the installed translations with those of language. Every
    // window receives a LanguageChange event and retranslates itself; the
    // locale (dates and sizes in the file dialog, the order of names) follows.
    void Install(Language language);
    Language Current() const { return m_language; }

private:
    Language m_language = Language::Japanese;
    QTranslator m_program;  // the string table in English
    QTranslator m_toolkit;  // Qt's own texts in Japanese
};
