// The File menu's Export: the save dialog that asks where to write the model
// on screen, and in which format.
#pragma once

#include <QString>
#include <optional>

#include "export/ModelExport.h"

class QWidget;

struct ExportChoice {
    QString path;
    ExportFormat format;
};

// Runs the dialog titled "ｴｸｽﾎﾟｰﾄ" with the glTF Binary, glTF and Wavefront OBJ
// filters, proposing folder/stem with the first filter's extension. A name
// without one of the three extensions takes the chosen filter's. Nothing
// when the user cancels.
std::optional<ExportChoice> AskExportPath(QWidget* owner, const QString& folder,
                                          const QString& stem);
