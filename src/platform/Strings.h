// The string table: every text the user can meet, in one place (UTF-8).
#pragma once

namespace str {

// Application title: caption of every message box.
inline constexpr const char kAppTitle[] = "ZARVEK 3D model Viewer for Windows95/NT v0.01";

// The framework's open step; %1 stands for the path.
inline constexpr const char kDocFileNotFound[] = "%1 が見つかりません。";
inline constexpr const char kDocOpenFailed[] = "ﾄﾞｷｭﾒﾝﾄのｵｰﾌﾟﾝに失敗しました。";

// Load step.
inline constexpr const char kFileOpenError[] = "ファイルオープンエラー";
inline constexpr const char kNotLzsFile[] = "LZSファイルではありません";
inline constexpr const char kLzsException[] = "わーお！LZS例外処理だぁ\n危険です！";
inline constexpr const char kNoMemoryToExpand[] =
    "メモリが不足しているため、ファイルを展開できません。";
inline constexpr const char kTempPathTooDeep[] =
    "ファイルのパスが深すぎるため、テンポラリを作成できません。";
inline constexpr const char kTempNameFailed[] =
    "ファイル名が長すぎるかホストドライブの容量が\n不足しているため、テンポラリを作成できません。";

// Parser.
inline constexpr const char kOffsetError[] = "Offset error!";
inline constexpr const char kNotObject[] = "Not object!";
inline constexpr const char kObjectOffsetError[] = "Object Offset error!";
inline constexpr const char kPaletteOver[] = "パレットオーバー";
// Malformed data the parser refuses.
inline constexpr const char kDataTruncated[] = "Unexpected end of data!";
inline constexpr const char kTooManyObjects[] = "Too many objects!";
inline constexpr const char kPolygonCountError[] = "Polygon count error!";
inline constexpr const char kImageSizeError[] = "Image size error!";

// View set-up.
inline constexpr const char kChoosePixelFormatFailed[] = "ChoosePixelFormat failed";
inline constexpr const char kSetPixelFormatFailed[] = "SetPixelFormat failed";

// Data information dialog: texture data present or not.
inline constexpr const char kTexturePresent[] = "あり";
inline constexpr const char kTextureNone[] = "なし";

// Settings dialog.
inline constexpr const char kSettingsCaption[] = "環境設定";
inline constexpr const char kSettingsFlat[] = "ﾌﾗｯﾄ";
inline constexpr const char kSettingsLinear[] = "ﾘﾆｱ補間";
inline constexpr const char kSettingsInertia[] = "慣性";
inline constexpr const char kSettingsOk[] = "OK";
inline constexpr const char kSettingsCancel[] = "ｷｬﾝｾﾙ";
inline constexpr const char kSettingsTrackballGroup[] = "ﾄﾗｯｸﾎﾞｰﾙ";
inline constexpr const char kSettingsRenderGroup[] = "ﾚﾝﾀﾞﾘﾝｸﾞﾓｰﾄﾞ";
inline constexpr const char kSettingsBackgroundGroup[] = "背景色";
inline constexpr const char kSettingsSetBackground[] = "背景色の設定";

// Data information dialog.
inline constexpr const char kDataInfoCaption[] = "ﾃﾞｰﾀ情報";
inline constexpr const char kDataInfoFile[] = "ﾌｧｲﾙ名";
inline constexpr const char kDataInfoObjects[] = "ｵﾌﾞｼﾞｪｸﾄ数";
inline constexpr const char kDataInfoTotalPolygons[] = "総ﾎﾟﾘｺﾞﾝ数";
inline constexpr const char kDataInfoCurrentPolygons[] = "現在のﾎﾟﾘｺﾞﾝ数";
inline constexpr const char kDataInfoTexture[] = "ﾃｸｽﾁｬﾃﾞｰﾀ";
inline constexpr const char kDataInfoOk[] = "OK";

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
    {32771, "前のモデル\n前のﾓﾃﾞﾙ"},
    {32772, "次のモデル\n次のﾓﾃﾞﾙ"},
    {32785, "慣性\n慣性"},
    {32788, "ﾚﾝﾀﾞﾘﾝｸﾞ切り替え\nﾚﾝﾀﾞﾘﾝｸﾞ切り替え"},
    {57601, "直接ﾌｧｲﾙを開く\n開く"},
    {57664, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {57665, "KAVOを終了します"},
};

// Menu.
inline constexpr const char kMenuFile[] = "ﾌｧｲﾙ(&F)";
inline constexpr const char kMenuFileOpen[] = "開く(&O)...\tCtrl+O";
inline constexpr const char kMenuFileExit[] = "終了(&X)";
inline constexpr const char kMenuRender[] = "ﾚﾝﾀﾞﾘﾝｸﾞ(&R)";
inline constexpr const char kMenuWireframe[] = "ﾜｲﾔｰﾌｰﾚﾑ";
inline constexpr const char kMenuShading[] = "ｼｪｰﾃﾞｨﾝｸﾞ";
inline constexpr const char kMenuOption[] = "ｵﾌﾟｼｮﾝ(&O)";
inline constexpr const char kMenuSettings[] = "環境設定(&P)";
inline constexpr const char kMenuWindowSize[] = "ｳｨﾝﾄﾞｳｻｲｽﾞ";
inline constexpr const char kMenuSize320x240[] = "320x240";
inline constexpr const char kMenuSize320x320[] = "320x320";
inline constexpr const char kMenuSize512x512[] = "512x512";
inline constexpr const char kMenuSize640x480[] = "640x480";
inline constexpr const char kMenuDataInfo[] = "ﾃﾞｰﾀ情報(&D)";
inline constexpr const char kMenuHelp[] = "ﾍﾙﾌﾟ(&H)";
inline constexpr const char kMenuAbout[] = "ﾊﾞｰｼﾞｮﾝ情報(&A)...";

// Framework texts: the open dialog and the start-up failure.
inline constexpr const char kOpenDialogTitle[] = "開く";
inline constexpr const char kAllFilesFilter[] = "すべてのﾌｧｲﾙ (*.*)";
inline constexpr const char kNewDocFailed[] = "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。";

// About box.
inline constexpr const char kAboutCaption[] = "About KAVO";
inline constexpr const char kAboutProgram[] = "ZARVEK 3D model Viewer";
inline constexpr const char kAboutPlatform[] = "for Windows95/NT";
inline constexpr const char kAboutVersion[] = "Version 0.01";
inline constexpr const char kAboutOpenGL[] = "Microsoft OpenGL";
inline constexpr const char kAboutCredit[] = "Programmed by the KAVO team";
inline constexpr const char kAboutOk[] = "OK";

}  // namespace str
