/*
 * Asks for an export path and settles the format that goes with it. The filter table drives the
 * dialog: its names fill the filter list, and its suffixes complete bare names. After the dialog
 * closes, a format recognised from the path wins over the selected filter.
 */
#include "app/ExportDialog.h"

#include <QDir>
#include <QFileDialog>

#include "app/Language.h"
#include "platform/Strings.h"

namespace {

struct ExportFilter {
    const char* name;
    const char* suffix;
    ExportFormat format;
};
constexpr ExportFilter kFilters[] = {
    {str::kExportFilterGlb, "glb", ExportFormat::Glb},
    {str::kExportFilterGltf, "gltf", ExportFormat::Gltf},
    {str::kExportFilterObj, "obj", ExportFormat::Obj},
};

const ExportFilter& FilterNamed(const QString& name) {
    for (const ExportFilter& filter : kFilters) {
        if (name == QLatin1String(filter.name)) return filter;
    }
    // An unknown name falls back to the first entry, the same one that supplies the initial
    // suffix.
    return kFilters[0];
}

}  // namespace

std::optional<ExportChoice> AskExportPath(QWidget* owner, const QString& folder,
                                          const QString& stem) {
    QFileDialog dialog(owner, Tr(str::kExportDialogTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList names;
    // The names go in untranslated because FilterNamed compares the dialog's filter text with
    // these same strings.
    for (const ExportFilter& filter : kFilters) names.append(QLatin1String(filter.name));
    dialog.setNameFilters(names);
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    dialog.setDefaultSuffix(QLatin1String(kFilters[0].suffix));
    dialog.selectFile(stem + QLatin1Char('.') + QLatin1String(kFilters[0].suffix));
    // The proposed name follows the filter, as the suffix a bare name gets.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& name) {
                         dialog.setDefaultSuffix(QLatin1String(FilterNamed(name).suffix));
                     });

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    ExportChoice choice{dialog.selectedFiles().first(), ExportFormat::Glb};
    if (const std::optional<ExportFormat> named = ExportFormatOf(choice.path)) {
        choice.format = *named;
    } else {
        const ExportFilter& filter = FilterNamed(dialog.selectedNameFilter());
        // Reached when the path's ending names no known format. The suffix is appended, not
        // swapped in: if "a.xyz" is not recognised under the obj filter, it becomes "a.xyz.obj",
        // so path and format agree.
        choice.path += QLatin1Char('.') + QLatin1String(filter.suffix);
        choice.format = filter.format;
    }
    return choice;
}
