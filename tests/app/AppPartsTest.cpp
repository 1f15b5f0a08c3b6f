// The application's small parts on their own: the command line, the dialog
// font and its units.
#include <QFontInfo>
#include <QTest>

#include "app/CommandLine.h"
#include "app/DialogUnits.h"

class AppPartsTest : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void dialogFontIsAJapaneseGothicAt9Points();
    void dialogUnitsFollowTheFontsCharacterSize();
};

void AppPartsTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    const int newDoc = CCommandLineInfo::FileNew, open = CCommandLineInfo::FileOpen,
              print = CCommandLineInfo::FilePrint, printTo = CCommandLineInfo::FilePrintTo;
    QTest::newRow("nothing") << QStringList{} << newDoc << QString();
    QTest::newRow("a file") << QStringList{"m.LZS"} << open << "m.LZS";
    QTest::newRow("an absolute path is no switch")
        << QStringList{"/data/m.LZS"} << open << "/data/m.LZS";
    QTest::newRow("only the first file") << QStringList{"a.LZS", "b.LZS"} << open << "a.LZS";
    QTest::newRow("/p") << QStringList{"/p", "m.LZS"} << print << "m.LZS";
    QTest::newRow("/P") << QStringList{"/P", "m.LZS"} << print << "m.LZS";
    QTest::newRow("-p") << QStringList{"-p", "m.LZS"} << print << "m.LZS";
    QTest::newRow("/pt") << QStringList{"/pt", "m.LZS", "printer", "driver", "port"} << printTo
                         << "m.LZS";
    QTest::newRow("/p without a file") << QStringList{"/p"} << print << QString();
    QTest::newRow("/dde") << QStringList{"/dde"} << newDoc << QString();
    QTest::newRow("/Embedding and a file") << QStringList{"/Embedding", "m.LZS"} << open << "m.LZS";
    QTest::newRow("-Automation") << QStringList{"-Automation"} << newDoc << QString();
}

void AppPartsTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QString, file);
    const CCommandLineInfo info = ParseCommandLine(arguments);
    QCOMPARE(int(info.m_nShellCommand), command);
    QCOMPARE(info.m_strFileName, file);
}

// "ＭＳ Ｐゴシック" is not installed here: its metric-compatible stand-in is.
void AppPartsTest::dialogFontIsAJapaneseGothicAt9Points() {
    const QFont font = DialogFont();
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(font.pointSize(), 9);
}

// x units are quarters of the average character width, y units eighths of
// the height; a rectangle's edges are converted, not its size.
void AppPartsTest::dialogUnitsFollowTheFontsCharacterSize() {
    const DialogUnits units(DialogFont());
    QVERIFY(units.BaseX() > 0 && units.BaseY() > units.BaseX());
    QCOMPARE(units.ToPixelsX(4), units.BaseX());
    QCOMPARE(units.ToPixelsY(8), units.BaseY());
    QCOMPARE(units.ToPixelsX(0), 0);
    for (int left = 0; left < 8; ++left) {
        const QRect rect = units.ToPixels(left, left, 7, 5);
        QCOMPARE(rect.left() + rect.width(), units.ToPixelsX(left + 7));
        QCOMPARE(rect.top() + rect.height(), units.ToPixelsY(left + 5));
    }
}

QTEST_MAIN(AppPartsTest)
#include "AppPartsTest.moc"
