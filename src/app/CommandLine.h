// The command line by the framework's rules: the first plain argument is the
// file; "/p" and "/pt" (or "-p", "-pt") ask to print it; the other switches
// of the framework are accepted and ignored. "/lang:en" or "/lang:ja" (or
// "-lang:...") chooses the interface language for this run.
#pragma once

#include <QString>
#include <QStringList>

struct CCommandLineInfo {
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo };
    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strLanguage;  // the code after "/lang:", as given; empty without one
};

// arguments: the command line without the program's name.
CCommandLineInfo ParseCommandLine(const QStringList& arguments);
