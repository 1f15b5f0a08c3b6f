// The string table: every text the user can meet, in one place (UTF-8).
#pragma once

namespace str {

// Application title: caption of every message box.
inline constexpr const char kAppTitle[] = "ZARVEK 3D model Viewer for Windows95/NT v0.01";

// Load step.
inline constexpr const char kFileOpenError[] = "ファイルオープンエラー";
inline constexpr const char kNotLzsFile[] = "LZSファイルではありません";
inline constexpr const char kLzsException[] = "わーお！LZS例外処理だぁ\n危険です！";
inline constexpr const char kTempPathTooDeep[] =
    "ファイルのパスが深すぎるため、テンポラリを作成できません。";
inline constexpr const char kTempNameFailed[] =
    "ファイル名が長すぎるかホストドライブの容量が\n不足しているため、テンポラリを作成できません。";

// Parser.
inline constexpr const char kOffsetError[] = "Offset error!";
inline constexpr const char kNotObject[] = "Not object!";
inline constexpr const char kObjectOffsetError[] = "Object Offset error!";
inline constexpr const char kPaletteOver[] = "パレットオーバー";

// View set-up.
inline constexpr const char kChoosePixelFormatFailed[] = "ChoosePixelFormat failed";
inline constexpr const char kSetPixelFormatFailed[] = "SetPixelFormat failed";

}  // namespace str
