#include "app/CommandLine.h"

namespace {

// The framework's switches. Paths begin with "/" here too, so only these
// names count as switches.
const QStringList kIgnoredSwitches = {
    QStringLiteral("dde"),        QStringLiteral("embedding"),   QStringLiteral("automation"),
    QStringLiteral("unregister"), QStringLiteral("unregserver"),
};

const QString kLanguageSwitch = QStringLiteral("lang:");

// The switch name of "/name" or "-name" ("lang:" for the language switch,
// which holds no "/" after its name); empty when argument is no switch.
QString SwitchName(const QString& argument) {
    if (argument.size() < 2 || (argument[0] != QLatin1Char('/') && argument[0] != QLatin1Char('-')))
        return QString();
    const QString name = argument.mid(1).toLower();
    if (name == QLatin1String("p") || name == QLatin1String("pt") ||
        kIgnoredSwitches.contains(name))
        return name;
    if (name.startsWith(kLanguageSwitch) && !name.contains(QLatin1Char('/')))
        return kLanguageSwitch;
    return QString();
}

}  // namespace

CCommandLineInfo ParseCommandLine(const QStringList& arguments) {
    CCommandLineInfo info;
    bool print = false, printTo = false;
    for (const QString& argument : arguments) {
        const QString name = SwitchName(argument);
        if (name == QLatin1String("p"))
            print = true;
        else if (name == QLatin1String("pt"))
            printTo = true;
        else if (name == kLanguageSwitch)
            info.m_strLanguage = argument.mid(1 + kLanguageSwitch.size());
        else if (name.isEmpty() && info.m_strFileName.isEmpty())
            info.m_strFileName = argument;  // later plain arguments: printer, driver, port
    }
    if (printTo)
        info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    else if (print)
        info.m_nShellCommand = CCommandLineInfo::FilePrint;
    else if (!info.m_strFileName.isEmpty())
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
    return info;
}
