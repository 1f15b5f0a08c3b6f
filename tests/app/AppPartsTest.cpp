// The application's small parts on their own: the command line, the dialog
// font and its units, the model files of a folder and their order.
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app/CommandLine.h"
#include "app/DialogUnits.h"
#include "app/FolderBrowser.h"

// Qt Test runs each private slot as a test, and a slot named with _data at the end supplies the
// rows for the slot whose name it extends. The rest of the slots run once each.
class AppPartsTest : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void dialogFontIsAJapaneseGothicAt9Points();
    void dialogUnitsFollowTheFontsCharacterSize();
    void modelFilesOfAFolderInNaturalOrder();
    void neighbourFile_data();
    void neighbourFile();
};

// Each row streams its values in the order of the addColumn calls: arguments, command, file,
// language. A value missing or out of order breaks the row.
void AppPartsTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("language");
    // Held as int because the command column is declared int, and QTest checks a streamed value's
    // type against its column.
    const int newDoc = CCommandLineInfo::FileNew, open = CCommandLineInfo::FileOpen,
              print = CCommandLineInfo::FilePrint, printTo = CCommandLineInfo::FilePrintTo;
    QTest::newRow("nothing") << QStringList{} << newDoc << QString() << QString();
    QTest::newRow("a file") << QStringList{"m.LZS"} << open << "m.LZS" << QString();
    // A leading slash also introduces switches, so only the words after it tell an absolute path
    // from one.
    QTest::newRow("an absolute path is no switch")
        << QStringList{"/data/m.LZS"} << open << "/data/m.LZS" << QString();
    QTest::newRow("only the first file")
        << QStringList{"a.LZS", "b.LZS"} << open << "a.LZS" << QString();
    QTest::newRow("/p") << QStringList{"/p", "m.LZS"} << print << "m.LZS" << QString();
    QTest::newRow("/P") << QStringList{"/P", "m.LZS"} << print << "m.LZS" << QString();
    QTest::newRow("-p") << QStringList{"-p", "m.LZS"} << print << "m.LZS" << QString();
    // The printer, driver and port after the file name must not be taken for the file.
    QTest::newRow("/pt") << QStringList{"/pt", "m.LZS", "printer", "driver", "port"} << printTo
                         << "m.LZS" << QString();
    // The command stays FilePrint although there is nothing to print, and the name is empty.
    QTest::newRow("/p without a file") << QStringList{"/p"} << print << QString() << QString();
    QTest::newRow("/dde") << QStringList{"/dde"} << newDoc << QString() << QString();
    QTest::newRow("/Embedding and a file")
        << QStringList{"/Embedding", "m.LZS"} << open << "m.LZS" << QString();
    QTest::newRow("-Automation") << QStringList{"-Automation"} << newDoc << QString() << QString();
    QTest::newRow("/lang:en") << QStringList{"/lang:en"} << newDoc << QString() << "en";
    QTest::newRow("-lang:ja and a file") << QStringList{"-lang:ja", "m.LZS"} << open << "m.LZS"
                                         << "ja";
    // The switch is matched in any case, but the code after the colon keeps its own: "EN" stays
    // "EN".
    QTest::newRow("/LANG:EN as given") << QStringList{"/LANG:EN"} << newDoc << QString() << "EN";
    // The parser does not judge the code. It hands on "fr" as it is.
    QTest::newRow("/lang: with an unknown code")
        << QStringList{"/lang:fr", "m.LZS"} << open << "m.LZS"
        << "fr";
    QTest::newRow("/lang:en with /p") << QStringList{"/p", "m.LZS", "/lang:en"} << print << "m.LZS"
                                      << "en";
    // The slash after "x" makes the whole argument a file name, so the language stays empty.
    QTest::newRow("a path that starts like the switch")
        << QStringList{"/lang:x/m.LZS"} << open << "/lang:x/m.LZS" << QString();
}

// Runs once for each row above. The names in QFETCH must match the column names.
void AppPartsTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QString, file);
    QFETCH(QString, language);
    const CCommandLineInfo info = ParseCommandLine(arguments);
    QCOMPARE(int(info.m_nShellCommand), command);
    QCOMPARE(info.m_strFileName, file);
    QCOMPARE(info.m_strLanguage, language);
}

// "ＭＳ Ｐゴシック" is not installed here: its metric-compatible stand-in is.
void AppPartsTest::dialogFontIsAJapaneseGothicAt9Points() {
    const QFont font = DialogFont();
    // QFontInfo gives the family that was really matched, where QFont would only repeat the one
    // asked for.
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
    // Starting points 0 to 7 go through every remainder of the y divisor 8, and of the x divisor 4
    // twice, so each way of rounding an edge comes up.
    for (int left = 0; left < 8; ++left) {
        const QRect rect = units.ToPixels(left, left, 7, 5);
        // The right edge must equal the converted sum: for left 1 that is ToPixelsX(8), not
        // ToPixelsX(1) plus ToPixelsX(7), which can round differently. Left plus width is used
        // because QRect::right() is one less.
        QCOMPARE(rect.left() + rect.width(), units.ToPixelsX(left + 7));
        QCOMPARE(rect.top() + rect.height(), units.ToPixelsY(left + 5));
    }
}

// Files ending in ".lzs" in any case, numbers in names compared as numbers,
// case not counted; no folders, hidden files or other files.
void AppPartsTest::modelFilesOfAFolderInNaturalOrder() {
    QTemporaryDir dir;
    for (const char* name : {"m10.lzs", "m2.LZS", "m1.Lzs", "M3.lzs", "m2b.lzs", "a.txt", "lzs",
                             ".hidden.lzs", "model 1.lzs", "model 01a.lzs"}) {
        // The files stay empty, so the names alone decide what is listed.
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.lzs")));
    QStringList expected;
    // Here 3 comes before 10 although "1" sorts before "3" as text. In "model 1" and "model 01a"
    // the numbers are equal, so what follows them decides, and "." comes before "a".
    for (const char* name :
         {"m1.Lzs", "m2.LZS", "m2b.lzs", "M3.lzs", "m10.lzs", "model 1.lzs", "model 01a.lzs"})
        expected << dir.filePath(QLatin1String(name));
    QCOMPARE(ModelFilesIn(dir.path()), expected);
    // A folder that does not exist gives an empty list, the same as one without model files.
    QCOMPARE(ModelFilesIn(dir.filePath(QStringLiteral("missing"))), QStringList());
}

void AppPartsTest::neighbourFile_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    // In natural order already, as the rows expect: a10 comes after a2.
    const QStringList three = {"/m/a1.lzs", "/m/a2.lzs", "/m/a10.lzs"};
    QTest::newRow("next") << three << "/m/a2.lzs" << 1 << "/m/a10.lzs";
    QTest::newRow("previous") << three << "/m/a2.lzs" << -1 << "/m/a1.lzs";
    QTest::newRow("next wraps to the first") << three << "/m/a10.lzs" << 1 << "/m/a1.lzs";
    QTest::newRow("previous wraps to the last") << three << "/m/a1.lzs" << -1 << "/m/a10.lzs";
    // a5 is not in the list, but its number puts it between a2 and a10. A step of 1 therefore
    // gives a10, and a step of -1 gives a2.
    QTest::newRow("a removed file keeps its place") << three << "/m/a5.lzs" << 1 << "/m/a10.lzs";
    QTest::newRow("before a removed file") << three << "/m/a5.lzs" << -1 << "/m/a2.lzs";
    QTest::newRow("after the last, removed") << three << "/m/a20.lzs" << 1 << "/m/a1.lzs";
    // Wrapping would lead back to the file itself, so the answer is empty rather than the same
    // file.
    QTest::newRow("the file alone") << QStringList{"/m/a1.lzs"} << "/m/a1.lzs" << 1 << QString();
    QTest::newRow("the file alone, previous")
        << QStringList{"/m/a1.lzs"} << "/m/a1.lzs" << -1 << QString();
    QTest::newRow("no files") << QStringList{} << "/m/a1.lzs" << 1 << QString();
    // One entry is enough when it is not the current file.
    QTest::newRow("one other file, removed one")
        << QStringList{"/m/a1.lzs"} << "/m/a2.lzs" << 1 << "/m/a1.lzs";
    // Sorting ignores case but identity must not, or the step from A would find no other file.
    QTest::newRow("names differing in case are two files")
        << QStringList{"/m/A.lzs", "/m/a.lzs"} << "/m/A.lzs" << 1 << "/m/a.lzs";
}

void AppPartsTest::neighbourFile() {
    QFETCH(QStringList, files);
    QFETCH(QString, file);
    QFETCH(int, step);
    QFETCH(QString, expected);
    QCOMPARE(NeighbourFile(files, file, step), expected);
}

// Supplies main() with the application object that fonts need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(AppPartsTest)
#include "AppPartsTest.moc"
