#include "app/DataPackage.h"
#include "data/Folders.h"
#include "tools/Commands.h"

#include <QDir>
#include <QFileInfo>

// unpack <ProgramFolder>: the first-start unpacking of the embedded data package, reports on stderr.
int RunUnpackCommand(const QStringList& args) {
    if (args.size() != 1) {
        PrintError(QStringLiteral("Aufruf: skylathe-cli unpack <ProgramFolder>"));
        return 2;
    }
    const QString folder = WithTrailingSlash(QFileInfo(args.first()).absoluteFilePath());
    // Like the editor's first start, the command only creates the data folder: an existing one holds the
    // user's edits and mine settings.
    const QFileInfo data(folder + QStringLiteral("XMLD"));
    if (data.exists() || data.isSymLink()) {
        PrintError(QStringLiteral("Der Datenordner „%1“ besteht schon und wird nicht überschrieben. Um die "
                                  "mitgelieferten Daten neu auszupacken, löschen oder verschieben Sie ihn "
                                  "zuerst.")
                       .arg(QDir::toNativeSeparators(data.filePath())));
        return 1;
    }
    QDir().mkpath(folder);
    const bool ok = UnpackDataPackage(folder, [](const QString& caption, const QString& text) {
        PrintError(caption + QStringLiteral(": ") + text);
    });
    return ok ? 0 : 1;
}
