// skylathe-cli generate <DataFolder> <ModFolder>: one generation run into the mods folder.
#include "app/ProgramGeneration.h"
#include "app/Services.h"
#include "data/Error.h"
#include "tools/Commands.h"

#include <QDir>
#include <QFileInfo>

// Exit codes: 2 for wrong usage, 3 while the game runs, 1 for a SkylatheError, 0 on success.
int RunGenerateCommand(const QStringList& args) {
    if (args.size() != 2) {
        PrintError(QStringLiteral("Aufruf: skylathe-cli generate <DataFolder> <ModFolder>"));
        return 2;
    }
    // The game check comes before any path is examined, so nothing is written while the game runs.
    if (IsGameRunning(GameExecutableName())) {
        PrintError(QStringLiteral("Velmora läuft gerade. Die Modifikation wurde nicht geschrieben; bitte das "
                                  "Spiel zuerst beenden."));
        return 3;
    }
    try {
        const QFileInfo data(args.at(0));
        // An existing path that is not a folder gets a different message from a missing one.
        if (!data.isDir()) {
            throw SkylatheError((data.exists()
                                     ? QStringLiteral("„%1“ ist kein Ordner; angegeben werden muss der "
                                                      "Datenordner.")
                                     : QStringLiteral("Der Datenordner „%1“ fehlt."))
                                    .arg(QDir::toNativeSeparators(args.at(0))));
        }
        // Both paths are converted to forward slashes first; the mod folder is not checked here.
        CreateModification(ProgramGenerationContext(QDir::fromNativeSeparators(args.at(0)),
                                                    QDir::fromNativeSeparators(args.at(1))));
    } catch (const SkylatheError& error) {
        PrintError(error.message());
        return 1;
    }
    return 0;
}
