// The string table: every text the user can meet, in one place (UTF-8).
// The Japanese texts are the program's own; the viewer shows the texts marked
// KAVO_TEXT in the user's language, looked up in the translation context
// kTextContext (the English translation is res/kavo_en.ts, updated from this
// file by the build target update_translations). Unmarked texts read the same
// in every language.
#pragma once

// Marks a text for translation. It stays the plain literal.
#define KAVO_TEXT(text) text
// Names the translation context of the texts that follow, for lupdate.
#define KAVO_TEXT_CONTEXT(name)

namespace str {

KAVO_TEXT_CONTEXT(str)
inline constexpr const char kTextContext[] = "str";

// Application title: caption of every message box.
inline constexpr const char kAppTitle[] = "ZARVEK 3D model Viewer for Windows95/NT v0.01";

// The framework's open step; %1 stands for the path.
inline constexpr const char kDocFileNotFound[] = KAVO_TEXT("%1 が見つかりません。");
inline constexpr const char kDocOpenFailed[] = KAVO_TEXT("ﾄﾞｷｭﾒﾝﾄのｵｰﾌﾟﾝに失敗しました。");

// Load step.
inline constexpr const char kFileOpenError[] = KAVO_TEXT("ファイルオープンエラー");
inline constexpr const char kNotLzsFile[] = KAVO_TEXT("LZSファイルではありません");
inline constexpr const char kLzsException[] = KAVO_TEXT("わーお！LZS例外処理だぁ\n危険です！");
inline constexpr const char kNoMemoryToExpand[] =
    KAVO_TEXT("メモリが不足しているため、ファイルを展開できません。");
inline constexpr const char kTempPathTooDeep[] =
    KAVO_TEXT("ファイルのパスが深すぎるため、テンポラリを作成できません。");
inline constexpr const char kTempNameFailed[] = KAVO_TEXT(
    "ファイル名が長すぎるかホストドライブの容量が\n不足しているため、テンポラリを作成できません。");

// Parser.
inline constexpr const char kOffsetError[] = "Offset error!";
inline constexpr const char kNotObject[] = "Not object!";
inline constexpr const char kObjectOffsetError[] = "Object Offset error!";
inline constexpr const char kPaletteOver[] = KAVO_TEXT("パレットオーバー");
// Malformed data the parser refuses.
inline constexpr const char kDataTruncated[] = "Unexpected end of data!";
inline constexpr const char kTooManyObjects[] = "Too many objects!";
inline constexpr const char kPolygonCountError[] = "Polygon count error!";
inline constexpr const char kImageSizeError[] = "Image size error!";

// View set-up.
inline constexpr const char kChoosePixelFormatFailed[] = "ChoosePixelFormat failed";
inline constexpr const char kSetPixelFormatFailed[] = "SetPixelFormat failed";

// Data information dialog: texture data present or not.
inline constexpr const char kTexturePresent[] = KAVO_TEXT("あり");
inline constexpr const char kTextureNone[] = KAVO_TEXT("なし");

// Settings dialog.
inline constexpr const char kSettingsCaption[] = KAVO_TEXT("環境設定");
inline constexpr const char kSettingsFlat[] = KAVO_TEXT("ﾌﾗｯﾄ");
inline constexpr const char kSettingsLinear[] = KAVO_TEXT("ﾘﾆｱ補間");
inline constexpr const char kSettingsInertia[] = KAVO_TEXT("慣性");
inline constexpr const char kSettingsOk[] = KAVO_TEXT("OK");
inline constexpr const char kSettingsCancel[] = KAVO_TEXT("ｷｬﾝｾﾙ");
inline constexpr const char kSettingsTrackballGroup[] = KAVO_TEXT("ﾄﾗｯｸﾎﾞｰﾙ");
inline constexpr const char kSettingsRenderGroup[] = KAVO_TEXT("ﾚﾝﾀﾞﾘﾝｸﾞﾓｰﾄﾞ");
inline constexpr const char kSettingsBackgroundGroup[] = KAVO_TEXT("背景色");
inline constexpr const char kSettingsSetBackground[] = KAVO_TEXT("背景色の設定");

// Data information dialog.
inline constexpr const char kDataInfoCaption[] = KAVO_TEXT("ﾃﾞｰﾀ情報");
inline constexpr const char kDataInfoFile[] = KAVO_TEXT("ﾌｧｲﾙ名");
inline constexpr const char kDataInfoObjects[] = KAVO_TEXT("ｵﾌﾞｼﾞｪｸﾄ数");
inline constexpr const char kDataInfoTotalPolygons[] = KAVO_TEXT("総ﾎﾟﾘｺﾞﾝ数");
inline constexpr const char kDataInfoCurrentPolygons[] = KAVO_TEXT("現在のﾎﾟﾘｺﾞﾝ数");
inline constexpr const char kDataInfoTexture[] = KAVO_TEXT("ﾃｸｽﾁｬﾃﾞｰﾀ");
inline constexpr const char kDataInfoOk[] = KAVO_TEXT("OK");

// Document string: window title, document name, type name, filter name,
// filter extension, shell type id, shell type name.
inline constexpr const char kDocString[] =
    "KAVO\n\nKAVO\nlzs Files (*.lzs)\n.LZS\nKAVO.lzs\nKAVO lzs";

// Command strings: status prompt, then after "\n" the tooltip.
struct CommandString {
    unsigned id;
    const char* text;
};
inline constexpr CommandString kCommandStrings[] = {
    {32771, KAVO_TEXT("前のモデル\n前のﾓﾃﾞﾙ")},
    {32772, KAVO_TEXT("次のモデル\n次のﾓﾃﾞﾙ")},
    {32785, KAVO_TEXT("慣性\n慣性")},
    {32788, KAVO_TEXT("ﾚﾝﾀﾞﾘﾝｸﾞ切り替え\nﾚﾝﾀﾞﾘﾝｸﾞ切り替え")},
    {57601, KAVO_TEXT("直接ﾌｧｲﾙを開く\n開く")},
    {57664, KAVO_TEXT("ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報")},
    {57665, KAVO_TEXT("KAVOを終了します")},
};

// Menu.
inline constexpr const char kMenuFile[] = KAVO_TEXT("ﾌｧｲﾙ(&F)");
inline constexpr const char kMenuFileOpen[] = KAVO_TEXT("開く(&O)...\tCtrl+O");
inline constexpr const char kMenuFileExport[] = KAVO_TEXT("ｴｸｽﾎﾟｰﾄ(&E)...\tCtrl+E");
inline constexpr const char kMenuFileNext[] = KAVO_TEXT("次のﾌｧｲﾙ(&N)\tPage Down");
inline constexpr const char kMenuFilePrev[] = KAVO_TEXT("前のﾌｧｲﾙ(&P)\tPage Up");
inline constexpr const char kMenuFileExit[] = KAVO_TEXT("終了(&X)");
inline constexpr const char kMenuRender[] = KAVO_TEXT("ﾚﾝﾀﾞﾘﾝｸﾞ(&R)");
inline constexpr const char kMenuWireframe[] = KAVO_TEXT("ﾜｲﾔｰﾌｰﾚﾑ");
inline constexpr const char kMenuShading[] = KAVO_TEXT("ｼｪｰﾃﾞｨﾝｸﾞ");
inline constexpr const char kMenuOption[] = KAVO_TEXT("ｵﾌﾟｼｮﾝ(&O)");
inline constexpr const char kMenuSettings[] = KAVO_TEXT("環境設定(&P)");
inline constexpr const char kMenuWindowSize[] = KAVO_TEXT("ｳｨﾝﾄﾞｳｻｲｽﾞ");
inline constexpr const char kMenuSize320x240[] = "320x240";
inline constexpr const char kMenuSize320x320[] = "320x320";
inline constexpr const char kMenuSize512x512[] = "512x512";
inline constexpr const char kMenuSize640x480[] = "640x480";
inline constexpr const char kMenuDataInfo[] = KAVO_TEXT("ﾃﾞｰﾀ情報(&D)");
// The language submenu: each language by its own name.
inline constexpr const char kMenuLanguage[] = "言語 / Language";
inline constexpr const char kLanguageJapanese[] = "日本語";
inline constexpr const char kLanguageEnglish[] = "English";
inline constexpr const char kMenuHelp[] = KAVO_TEXT("ﾍﾙﾌﾟ(&H)");
inline constexpr const char kMenuAbout[] = KAVO_TEXT("ﾊﾞｰｼﾞｮﾝ情報(&A)...");

// Framework texts: the open dialog and the start-up failure.
inline constexpr const char kOpenDialogTitle[] = KAVO_TEXT("開く");
inline constexpr const char kAllFilesFilter[] = KAVO_TEXT("すべてのﾌｧｲﾙ (*.*)");
// The export's save dialog, and its failure: %1 is the path and the reason.
inline constexpr const char kExportDialogTitle[] = KAVO_TEXT("ｴｸｽﾎﾟｰﾄ");
inline constexpr const char kExportFilterGlb[] = "glTF Binary (*.glb)";
inline constexpr const char kExportFilterGltf[] = "glTF (*.gltf)";
inline constexpr const char kExportFilterObj[] = "Wavefront OBJ (*.obj)";
inline constexpr const char kExportFailed[] = KAVO_TEXT("ｴｸｽﾎﾟｰﾄに失敗しました。\n%1");
inline constexpr const char kExportOverModelFile[] = KAVO_TEXT("開いているﾌｧｲﾙと同じです");
inline constexpr const char kNewDocFailed[] = KAVO_TEXT("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。");

// About box.
inline constexpr const char kAboutCaption[] = KAVO_TEXT("About KAVO");
inline constexpr const char kAboutProgram[] = "ZARVEK 3D model Viewer";
inline constexpr const char kAboutPlatform[] = "for Windows95/NT";
inline constexpr const char kAboutVersion[] = "Version 0.01";
inline constexpr const char kAboutOpenGL[] = "Microsoft OpenGL";
inline constexpr const char kAboutCredit[] = KAVO_TEXT("Programmed by the KAVO team");
inline constexpr const char kAboutOk[] = KAVO_TEXT("OK");

}  // namespace str
