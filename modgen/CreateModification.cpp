#include "modgen/CreateModification.h"

#include "data/DataFiles.h"
#include "data/Error.h"
#include "data/ModTexts.h"
#include "data/TextFile.h"
#include "data/Xml.h"
#include "modgen/AssetLines.h"
#include "modgen/Deployment.h"
#include "modgen/ModInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString missingPictureMessage(const QString& name) {
    return QStringLiteral("Das Bild „%1“ fehlt in der Bildsammlung des Programms. Die Modifikation wurde "
                          "nicht erzeugt.")
        .arg(name);
}

// A data file that is not what it should be stops the run instead of giving a mod without ships or mines.
XmlDocument loadWithRoot(const QString& path, const QString& rootName) {
    return XmlDocument::loadWithRoot(
        path, rootName,
        QStringLiteral(
            "sie ist beschädigt oder keine Datei des Programms. Die Modifikation wurde nicht erzeugt."));
}

} // namespace

bool CreateModification(const GenerationContext& context) {
    if (context.gameRunning && context.gameRunning()) {
        return false;
    }
    const QString& dataFolder = context.dataFolder;

    // Everything that can be wrong with the inputs shows up before the first write.
    const XmlDocument workingFile = loadWithRoot(dataFolder + DataFile::Working, QStringLiteral("AssetList"));
    const XmlDocument mineFile = loadWithRoot(dataFolder + DataFile::Mines, QStringLiteral("GasMines"));
    const QStringList assetLines = BuildAssetLines(
        workingFile, mineFile, AssetFileHeader{context.now, context.userName, context.version});

    QList<ModIcon> icons;
    for (const QString& name : ModIconNames()) {
        const QByteArray png = context.pictures.iconPng ? context.pictures.iconPng(name) : QByteArray();
        if (png.isEmpty()) {
            throw SkylatheError(missingPictureMessage(name));
        }
        icons << ModIcon{name, png};
    }
    const QString preview = ModPreviewPictureName();
    const QByteArray previewPng =
        context.pictures.storedPng ? context.pictures.storedPng(preview) : QByteArray();
    if (previewPng.isEmpty()) {
        throw SkylatheError(missingPictureMessage(preview));
    }

    // A missing mods folder is made, but never the folder it belongs in: a game folder that has gone
    // (uninstalled, or on a drive that is no longer mounted) would get a mod that no game reads.
    const QFileInfo modFolder(QDir::cleanPath(context.modFolder));
    if (!modFolder.isDir() && !QFileInfo(modFolder.absolutePath()).isDir()) {
        throw SkylatheError(
            QStringLiteral(
                "Der Mod-Ordner „%1“ kann nicht angelegt werden: Der Ordner „%2“, in dem er liegen "
                "soll, ist nicht vorhanden. Ist das Spiel deinstalliert oder sein Laufwerk nicht "
                "eingebunden? Die Modifikation wurde nicht erzeugt.")
                .arg(QDir::toNativeSeparators(modFolder.absoluteFilePath()),
                     QDir::toNativeSeparators(modFolder.absolutePath())));
    }

    WriteModTexts(dataFolder);

    // The preview picture goes into the data folder first; the description file carries it and is placed
    // together with the other files of the mod.
    const QString assetFile = dataFolder + DataFile::Assets;
    try {
        WriteTextLines(assetFile, assetLines);
        FormatXmlFile(assetFile);
        DeployMod(dataFolder, context.modFolder, icons,
                  PrepareModInfo(dataFolder, context.version, previewPng));
    } catch (const SkylatheError&) {
        QFile::remove(assetFile); // the intermediate file never outlives a run
        throw;
    }
    return true;
}
