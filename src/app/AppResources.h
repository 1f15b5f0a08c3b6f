// The program's resources: icons, the toolbar's button layout and bitmap,
// the accelerator table, and lookups in the string table.
#pragma once

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QString>

#include "platform/CommandIds.h"

// Toolbar: button images are 17 x 17, cut side by side from one bitmap in
// button order; buttons are the image plus 7 pixels each way.
constexpr int kToolbarImageSize = 17;
constexpr int kToolbarButtonSize = 24;
constexpr unsigned kSeparator = 0;
constexpr unsigned kToolbarButtons[] = {
    ID_FILE_OPEN,  kSeparator,        ID_RENDER_TOGGLE, ID_MODEL_PREV,
    ID_MODEL_NEXT, ID_OPTION_INERTIA, kSeparator,       ID_APP_ABOUT,
};

// Accelerators. Save, the edit commands and the pane commands have no
// handler in this program: their keys do nothing.
struct Accelerator {
    QKeyCombination keys;
    unsigned id;
};
inline const Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},
    {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {Qt::CTRL | Qt::Key_E, ID_FILE_EXPORT},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
    {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
    {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
    {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
    {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
    {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
    {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    {QKeyCombination(Qt::Key_PageDown), ID_FILE_NEXT},
    {QKeyCombination(Qt::Key_PageUp), ID_FILE_PREV},
};

// Fields of the document string.
enum class DocField {
    WindowTitle,
    DocName,
    FileNewName,
    FilterName,
    FilterExt,
    FileTypeId,
    FileTypeName
};
QString DocString(DocField field);

// The tooltip of a command in the current language: its string after "\n";
// empty when it has none.
QString CommandTooltip(unsigned id);

QIcon MainIcon();        // 16 x 16 and 32 x 32
QImage ToolbarBitmap();  // null when it cannot be loaded
