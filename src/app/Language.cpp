/*
 * Switches the interface language by swapping Qt translators and the default locale, and maps
 * languages to codes and back. Tr asks the translators installed at the moment of the call, so
 * text fetched before an Install must be fetched again.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "platform/Strings.h"

namespace {

// The user's own locale where it speaks the language, else the language's
// usual one.
QLocale LocaleFor(Language language) {
    const QLocale::Language wanted =
        language == Language::Japanese ? QLocale::Japanese : QLocale::English;
    // For English, an en_US system keeps en_US, while a de_DE system gets en_GB.
    if (QLocale::system().language() == wanted) return QLocale::system();
    return language == Language::Japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                          : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

}  // namespace

QString LanguageCode(Language language) {
    return language == Language::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

std::optional<Language> LanguageFromCode(const QString& code) {
    for (Language language : {Language::Japanese, Language::English}) {
        // The whole code must match: "JA" gives Japanese, "ja_JP" or an empty string gives none.
        if (code.compare(LanguageCode(language), Qt::CaseInsensitive) == 0) return language;
    }
    return std::nullopt;
}

QString Tr(const char* text) { return QCoreApplication::translate(str::kTextContext, text); }

void CTranslations::Install(Language language) {
    m_language = language;
    // Both go first because only one is loaded below; otherwise Qt's Japanese texts would remain
    // under English.
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_toolkit);
    QLocale::setDefault(LocaleFor(language));
    if (language == Language::English) {
        if (m_program.load(QStringLiteral(":/i18n/kavo_en.qm")))
            QCoreApplication::installTranslator(&m_program);
    } else {
        // Without this file Qt's texts stay English, while Tr still returns its untranslated
        // source.
        if (m_toolkit.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&m_toolkit);
    }
}
