// The interface in each language: the menus and toolbar tooltips against
// their tables, the language chosen by the profile file or for one run by
// /lang, a live switch from the Options menu kept across a restart, Qt's own
// dialogs, the messages, and the dialogs' texts and layout in English.
#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolBar>

#include "AppTestSupport.h"
#include "app/AboutDlg.h"
#include "app/DataInfoDialog.h"
#include "app/MainFrame.h"
#include "app/SettingsDialog.h"
#include "interaction/DataInfoDlg.h"
#include "interaction/SettingsDlg.h"
#include "lzs/LzsEncoder.h"
#include "platform/CommandIds.h"
#include "platform/Strings.h"
#include "support/ModelDataBuilder.h"

using namespace apptest;

namespace {

const QStringList kJapaneseMenu = {
    "ﾌｧｲﾙ(&F)>",
    "[",
    "開く(&O)...\tCtrl+O",
    "ｴｸｽﾎﾟｰﾄ(&E)...\tCtrl+E",
    "次のﾌｧｲﾙ(&N)\tPage Down",
    "前のﾌｧｲﾙ(&P)\tPage Up",
    "-",
    "終了(&X)",
    "]",
    "ﾚﾝﾀﾞﾘﾝｸﾞ(&R)>",
    "[",
    "ﾜｲﾔｰﾌｰﾚﾑ",
    "ｼｪｰﾃﾞｨﾝｸﾞ",
    "]",
    "ｵﾌﾟｼｮﾝ(&O)>",
    "[",
    "環境設定(&P)",
    "ｳｨﾝﾄﾞｳｻｲｽﾞ>",
    "[",
    "320x240",
    "320x320",
    "512x512",
    "640x480",
    "]",
    "ﾃﾞｰﾀ情報(&D)",
    "-",
    "言語 / Language>",
    "[",
    "日本語",
    "English",
    "]",
    "]",
    "ﾍﾙﾌﾟ(&H)>",
    "[",
    "ﾊﾞｰｼﾞｮﾝ情報(&A)...",
    "]",
};

const QStringList kEnglishMenu = {
    "&File>",
    "[",
    "&Open...\tCtrl+O",
    "&Export...\tCtrl+E",
    "&Next File\tPage Down",
    "&Previous File\tPage Up",
    "-",
    "E&xit",
    "]",
    "&Rendering>",
    "[",
    "&Wireframe",
    "&Shading",
    "]",
    "&Options>",
    "[",
    "&Preferences...",
    "&Window Size>",
    "[",
    "320x240",
    "320x320",
    "512x512",
    "640x480",
    "]",
    "&Data Information",
    "-",
    "言語 / Language>",
    "[",
    "日本語",
    "English",
    "]",
    "]",
    "&Help>",
    "[",
    "&About KAVO...",
    "]",
};

// Open | switch, previous, next, inertia | about.
const QStringList kJapaneseTooltips = {"開く", "ﾚﾝﾀﾞﾘﾝｸﾞ切り替え", "前のﾓﾃﾞﾙ", "次のﾓﾃﾞﾙ",
                                       "慣性", "ﾊﾞｰｼﾞｮﾝ情報"};
const QStringList kEnglishTooltips = {"Open",       "Switch Rendering", "Previous Model",
                                      "Next Model", "Inertia",          "About"};

const QString kLanguageMenu = QStringLiteral("言語 / Language");

QStringList ToolbarTooltips(CMainFrame& frame) {
    QStringList tooltips;
    for (QAction* action : frame.GetToolBar()->actions()) {
        if (!action->isSeparator()) tooltips << action->toolTip();
    }
    return tooltips;
}

// The language items' check marks, Japanese first.
QList<bool> LanguageChecks(CMainFrame& frame) {
    QList<bool> checks;
    for (QAction* top : frame.menuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            if (item->menu() && item->text() == kLanguageMenu) {
                for (QAction* language : item->menu()->actions())
                    checks << (language->isCheckable() && language->isChecked());
            }
        }
    }
    return checks;
}

void WriteProfile(const Sandbox& sandbox, const QString& text) {
    QVERIFY(QDir().mkpath(QFileInfo(sandbox.ProfilePath()).absolutePath()));
    QFile profile(sandbox.ProfilePath());
    QVERIFY(profile.open(QIODevice::WriteOnly));
    profile.write(text.toUtf8());
}

// Checks the menus, the tooltips and the check marks of one language.
void CheckLanguage(CMainFrame& frame, bool english) {
    QCOMPARE(MenuOutline(frame.menuBar()->actions()), english ? kEnglishMenu : kJapaneseMenu);
    QCOMPARE(ToolbarTooltips(frame), english ? kEnglishTooltips : kJapaneseTooltips);
    QCOMPARE(LanguageChecks(frame), (QList<bool>{!english, english}));
}

// Chooses a language from the Options menu as the user does.
bool ChooseLanguage(CMainFrame& frame, const QString& options, const QString& language) {
    return ChooseMenuItem(frame, {options, kLanguageMenu, language});
}

// The text a control shows: a group box's title, a button's or a label's
// text; empty for any other control.
QString ControlText(const QWidget* control) {
    if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    return QString();
}

// What a dialog shows: its caption, then the texts of its controls from the
// bottom of the stack up (the group boxes lie under the other controls).
QStringList DialogTexts(const QWidget& dialog) {
    QStringList texts{dialog.windowTitle()};
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        const QString text = ControlText(child);
        if (!text.isEmpty()) texts << text;
    }
    return texts;
}

CDataInfoDlg SomeFigures() {
    CDataInfoDlg figures;
    figures.m_strFile = "sample.LZS";
    figures.m_strObjects = "12";
    figures.m_strTotalPolygons = "3456";
    figures.m_strCurrentPolygons = "78";
    figures.m_strTexture = str::kTexturePresent;
    return figures;
}

// The geometry of each control of a dialog, from the bottom of the stack up.
QList<QRect> ControlRects(const QWidget& dialog) {
    QList<QRect> rects;
    for (QWidget* child : dialog.findChildren<QWidget*>()) rects << child->geometry();
    return rects;
}

// Where a control puts its text, and whether the text is whole there: a
// label's left-aligned text, a check box's text beside its box, a button's
// text inside its frame; a group box is its whole frame, with its title
// inside. A figure of the Data information dialog is cut at its edges on
// purpose: it counts as its rectangle.
struct Ink {
    QRect rect;
    bool whole = true;
    bool group = false;
};

Ink InkOf(QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    const QRect r = control->geometry();
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        // The title begins one average character in and ends before the
        // frame's two lines on the right.
        const int indent = metrics.averageCharWidth();
        return {r, indent + metrics.horizontalAdvance(group->title()) < r.width() - 2, true};
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return {r, metrics.horizontalAdvance(button->text()) <= contents.width()};
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect contents =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const int width = metrics.horizontalAdvance(box->text());
        return {QRect(r.left(), r.top(), contents.left() + width, r.height()),
                contents.left() + width <= r.width()};
    }
    auto* label = static_cast<QLabel*>(control);
    if (!label->objectName().isEmpty()) return {r};
    const int width = metrics.horizontalAdvance(label->text());
    return {QRect(r.left(), r.top(), width, r.height()), width <= r.width()};
}

// Every text is whole; no text runs into another, out of its group's frame
// or out of the dialog.
void CheckTextsFit(const QWidget& dialog) {
    QList<std::pair<QString, Ink>> inks;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        const QString text = ControlText(child);
        if (!text.isEmpty()) inks.append({text, InkOf(child)});
    }
    for (const auto& [text, ink] : inks) {
        const QByteArray name = text.toUtf8();
        QVERIFY2(ink.whole, name.constData());
        QVERIFY2(dialog.rect().contains(ink.rect), name.constData());
        for (const auto& [otherText, other] : inks) {
            if (ink.group || other.group || &ink == &other) continue;
            QVERIFY2(!ink.rect.intersects(other.rect), name.constData());
        }
        for (const auto& [groupText, group] : inks) {
            if (ink.group || !group.group || !group.rect.contains(ink.rect.topLeft())) continue;
            QVERIFY2(ink.rect.right() < group.rect.right() - 1, name.constData());
        }
    }
}

enum class FileKind { NotLzs, EmptyStream, OffsetError, Missing };

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void languageAtStart_data();
    void languageAtStart();
    void switchingLiveIsKeptAcrossARestart();
    void qtDialogsFollowTheLanguage_data();
    void qtDialogsFollowTheLanguage();
    void messagesInTheLanguage_data();
    void messagesInTheLanguage();
    void dialogsInEnglish();
};

// The profile's choice, or /lang for this run only: the profile stays as it was.
void LanguageTest::languageAtStart_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("english");
    const QString en = QStringLiteral("[Settings]\nLanguage=en\n");
    QTest::newRow("Japanese by default") << QString() << QStringList{} << false;
    QTest::newRow("/lang:en") << QString() << QStringList{"/lang:en"} << true;
    QTest::newRow("-LANG:EN") << QString() << QStringList{"-LANG:EN"} << true;
    QTest::newRow("English from the profile") << en << QStringList{} << true;
    QTest::newRow("/lang:ja over the profile") << en << QStringList{"/lang:ja"} << false;
    QTest::newRow("unknown /lang keeps the profile's") << en << QStringList{"/lang:fr"} << true;
    QTest::newRow("unknown value in the profile")
        << QStringLiteral("[settings]\nlanguage=fr\n") << QStringList{} << false;
    QTest::newRow("profile in another case")
        << QStringLiteral("[SETTINGS]\nlanguage = EN\n") << QStringList{} << true;
}

void LanguageTest::languageAtStart() {
    QFETCH(QString, profile);
    QFETCH(QStringList, arguments);
    QFETCH(bool, english);
    Sandbox sandbox;
    if (!profile.isEmpty()) WriteProfile(sandbox, profile);
    {
        RunningApp run(arguments);
        QVERIFY(run.WaitShown());
        CheckLanguage(run.Frame(), english);
        QCOMPARE(run.App().GetLanguage(), english ? Language::English : Language::Japanese);
        // The shortcuts beside Open, Export, Next File and Previous File are shown
        // from their texts; the menu items themselves have no keys.
        for (QAction* top : run.Frame().menuBar()->actions()) {
            for (QAction* item : top->menu()->actions()) QVERIFY(item->shortcut().isEmpty());
        }
    }
    QCOMPARE(ReadText(sandbox.ProfilePath()), profile);
}

// The whole window switches at once; the choice is written to the profile
// beside the recent-file list at once, and the next start uses it.
void LanguageTest::switchingLiveIsKeptAcrossARestart() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("one.LZS"));
    QVERIFY(WriteFile(file, ModelFile(1)));
    {
        RunningApp run({file});
        QVERIFY(run.WaitShown());
        CheckLanguage(run.Frame(), false);
        QVERIFY(
            ChooseLanguage(run.Frame(), QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"), QStringLiteral("English")));
        CheckLanguage(run.Frame(), true);
        QCOMPARE(ReadText(sandbox.ProfilePath()), QStringLiteral("[Settings]\nLanguage=en\n"));

        // A dialog opened now is English.
        QString caption, texture;
        WhenModalOpens<CDataInfoDialog>([&](CDataInfoDialog* dialog) {
            caption = dialog->windowTitle();
            texture = dialog->findChild<QLabel*>(QStringLiteral("texture"))->text();
            dialog->accept();
        });
        run.Frame().OnCommand(ID_OPTION_DATAINFO);
        QCOMPARE(caption, QStringLiteral("Data Information"));
        QCOMPARE(texture, QStringLiteral("None"));
    }
    QCOMPARE(ReadText(sandbox.ProfilePath()),
             QStringLiteral("[Settings]\nLanguage=en\n[Recent File List]\nFile1=%1\n").arg(file));
    {
        RunningApp run({});
        QVERIFY(run.WaitShown());
        CheckLanguage(run.Frame(), true);
        QVERIFY(ChooseLanguage(run.Frame(), QStringLiteral("&Options"), QStringLiteral("日本語")));
        CheckLanguage(run.Frame(), false);
        // Choosing the language in use changes nothing.
        QVERIFY(
            ChooseLanguage(run.Frame(), QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"), QStringLiteral("日本語")));
        CheckLanguage(run.Frame(), false);
    }
    QCOMPARE(ReadText(sandbox.ProfilePath()),
             QStringLiteral("[Settings]\nLanguage=ja\n[Recent File List]\nFile1=%1\n").arg(file));
}

// The file dialog (its labels, its buttons, its "file not found" box) and
// the colour chooser, as the program opens them.
void LanguageTest::qtDialogsFollowTheLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("fileDialog");
    QTest::addColumn<QString>("notFound");
    QTest::addColumn<QString>("setColour");
    QTest::addColumn<QString>("chooser");
    QTest::newRow("Japanese by default")
        << QStringList{} << QStringList{"開く",      "lzs Files (*.lzs)", "すべてのﾌｧｲﾙ (*.*)",
                                        "アドレス:", "ファイル名(&N):",   "ファイルの種類:",
                                        "開く(&O)",  "キャンセル"}
        << QStringLiteral(
               "missing.LZS\nファイルが見つかりません。\n正しいファイル名が入力されているかを確認"
               "してください。")
        << QStringLiteral("背景色の設定") << QStringLiteral("色を選択");
    QTest::newRow("English")
        << QStringList{"/lang:en"}
        << QStringList{"Open",        "lzs Files (*.lzs)", "All Files (*.*)", "Look in:",
                       "File &name:", "Files of type:",    "&Open",           "Cancel"}
        << QStringLiteral(
               "missing.LZS\nFile not found.\nPlease verify the correct file name was "
               "given.")
        << QStringLiteral("Set Colour...") << QStringLiteral("Select Color");
}

void LanguageTest::qtDialogsFollowTheLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, fileDialog);
    QFETCH(QString, notFound);
    QFETCH(QString, setColour);
    QFETCH(QString, chooser);
    Sandbox sandbox;
    RunningApp run(arguments);
    QVERIFY(run.WaitShown());

    QStringList shown;
    QList<SeenBox> boxes;
    WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        shown << dialog->windowTitle() << dialog->nameFilters();
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            shown << dialog->findChild<QLabel*>(QLatin1String(name))->text();
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        shown << buttons->button(QDialogButtonBox::Open)->text()
              << buttons->button(QDialogButtonBox::Cancel)->text();
        dialog->setDirectory(sandbox.Path(QString()));
        MessageBoxRecorder recorder;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral("missing.LZS"));
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(recorder.boxes.size(), 1);
        boxes = recorder.boxes;
        dialog->reject();
    });
    run.Frame().OnCommand(ID_FILE_OPEN);
    QCOMPARE(shown, fileDialog);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, notFound);

    QString title;
    WhenModalOpens<CSettingsDialog>([&](CSettingsDialog* dialog) {
        WhenModalOpens<QColorDialog>([&](QColorDialog* colours) {
            title = colours->windowTitle();
            colours->reject();
        });
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == setColour) button->click();
        }
        dialog->reject();
    });
    run.Frame().OnCommand(ID_OPTION_SETTINGS);
    QCOMPARE(title, chooser);
}

// Every message the viewer shows, in the message box with the application
// title; the parser's English messages stay as they are.
void LanguageTest::messagesInTheLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");  // %1: the file's path
    const QStringList en{"/lang:en"};
    QTest::newRow("not LZS, Japanese")
        << QStringList{} << int(FileKind::NotLzs) << QStringLiteral("LZSファイルではありません");
    QTest::newRow("not LZS, English")
        << en << int(FileKind::NotLzs) << QStringLiteral("This is not an LZS file.");
    QTest::newRow("empty stream, English")
        << en << int(FileKind::EmptyStream)
        << QStringLiteral("Whoa! LZS exception handling!\nThis is dangerous!");
    QTest::newRow("missing file, Japanese")
        << QStringList{} << int(FileKind::Missing) << QStringLiteral("%1 が見つかりません。");
    QTest::newRow("missing file, English")
        << en << int(FileKind::Missing) << QStringLiteral("%1 was not found.");
    QTest::newRow("the parser's English, in English")
        << en << int(FileKind::OffsetError) << QStringLiteral("Offset error!");
    QTest::newRow("the parser's English, in Japanese")
        << QStringList{} << int(FileKind::OffsetError) << QStringLiteral("Offset error!");
}

void LanguageTest::messagesInTheLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, text);
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("model.LZS"));
    switch (FileKind(kind)) {
        case FileKind::NotLzs:
            QVERIFY(WriteFile(file, {'n', 'o', 't', ' ', 'l', 'z', 's'}));
            break;
        case FileKind::EmptyStream:
            QVERIFY(WriteFile(file, {0, 0, 0, 0}));
            break;
        case FileKind::OffsetError: {
            fixtures::ModelData model;
            model.objects.resize(1);
            model.firstSectionOffset = 100;
            const std::vector<unsigned char> data = fixtures::BuildModelData(model);
            QVERIFY(WriteFile(file, MakeLzsFile(data.data(), data.size())));
            break;
        }
        case FileKind::Missing:
            break;
    }
    MessageBoxRecorder recorder;
    RunningApp run(arguments + QStringList{file});
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().text,
             text.contains(QLatin1String("%1")) ? text.arg(file) : text);
    QCOMPARE(recorder.boxes.first().title,
             QStringLiteral("ZARVEK 3D model Viewer for Windows95/NT v0.01"));
}

// The Settings, Data information and About dialogs in English: their texts,
// each control where the layout puts it in Japanese (only wider where its
// English text needs it), and every text whole.
void LanguageTest::dialogsInEnglish() {
    CSettingsDlg settings;
    CSettingsDialog japaneseSettings(settings);
    CDataInfoDialog japaneseDataInfo(SomeFigures());
    CAboutDlg japaneseAbout;

    Sandbox sandbox;
    RunningApp run({"/lang:en"});
    QVERIFY(run.Started());
    CSettingsDialog englishSettings(settings);
    CDataInfoDialog englishDataInfo(SomeFigures());
    CAboutDlg englishAbout;

    QCOMPARE(DialogTexts(englishSettings),
             (QStringList{"Preferences", "Background", "Render mode", "Trackball", "Flat", "Linear",
                          "Inertia", "OK", "Cancel", "Set Colour..."}));
    QCOMPARE(
        DialogTexts(englishDataInfo),
        (QStringList{"Data Information", "OK", "Texture data", "Total polygons", "Objects", "12",
                     "3456", "78", "Present", "Polygons shown", "File name", "sample.LZS"}));
    QCOMPARE(
        DialogTexts(englishAbout),
        (QStringList{"About KAVO", "ZARVEK 3D model Viewer", "for Windows95/NT", "Version 0.01",
                     "Microsoft OpenGL", "Programmed by the KAVO team", "OK"}));

    const QList<std::pair<QWidget*, QWidget*>> pairs = {{&japaneseSettings, &englishSettings},
                                                        {&japaneseDataInfo, &englishDataInfo},
                                                        {&japaneseAbout, &englishAbout}};
    for (const auto& [japanese, english] : pairs) {
        QCOMPARE(english->size(), japanese->size());
        const QList<QRect> before = ControlRects(*japanese), after = ControlRects(*english);
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].topLeft(), before[i].topLeft());
            QCOMPARE(after[i].height(), before[i].height());
            QVERIFY(after[i].width() >= before[i].width());
        }
        CheckTextsFit(*english);
    }
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
