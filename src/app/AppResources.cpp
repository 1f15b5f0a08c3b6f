/*
 * Looks up texts in the string table by field position or command id, and builds the icon and
 * toolbar images from Qt resources.
 */
#include "app/AppResources.h"

#include <QStringList>

#include "app/Language.h"
#include "platform/Strings.h"

QString DocString(DocField field) {
    const QStringList fields = QString::fromUtf8(str::kDocString).split(QLatin1Char('\n'));
    // The enum's order is the order of the fields in the string: FilterName, value 3, takes the
    // fourth. Reordering either one shifts the lookups.
    const int index = static_cast<int>(field);
    return index < fields.size() ? fields[index] : QString();
}

QString CommandTooltip(unsigned id) {
    for (const str::CommandString& entry : str::kCommandStrings) {
        if (entry.id == id) {
            const QString text = Tr(entry.text);
            const int newline = text.indexOf(QLatin1Char('\n'));
            return newline < 0 ? QString() : text.mid(newline + 1);
        }
    }
    return QString();
}

QIcon MainIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/res/kavo-16.png"));
    icon.addFile(QStringLiteral(":/res/kavo-32.png"));
    return icon;
}

QImage ToolbarBitmap() { return QImage(QStringLiteral(":/res/toolbar.bmp")); }
