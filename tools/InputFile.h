// The one check of an input file, shared by every command. It runs before
// anything opens the file, with stat and access only, so that a pipe or a
// device is refused without an open that could wait or read forever.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The length of path when it is a regular, readable, non-empty file.
// Otherwise nothing, after the report: the document's open messages where
// it has one ("PATH が見つかりません。"; "ﾄﾞｷｭﾒﾝﾄのｵｰﾌﾟﾝに失敗しました。" followed by
// "kavo-tool: PATH: not a regular file" or the system's reason), and
// "kavo-tool: PATH: empty file" for the file the open step silently skips.
std::optional<uint64_t> CheckInput(const std::string& path);
