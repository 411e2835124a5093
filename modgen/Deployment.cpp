#include "modgen/Deployment.h"

#include "data/DataFiles.h"
#include "data/Error.h"
#include "data/ModFolders.h"
#include "data/SystemError.h"
#include "data/TextFile.h"
#include "modgen/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// A name beside the mod folders that the game's mod loader treats as switched off.
QString scratchName(const QString& modFolder, const char* role) {
    return modFolder + QStringLiteral("-.skylathe-%1-%2")
                           .arg(QLatin1String(role))
                           .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// The yard mod is copied whole into a scratch folder first and then swapped in, so the installed copy is
// never half replaced. The installed copy is kept aside until finish(), so that putBack() can return to it
// when the rest of the mod fails to go in. An installed copy that is already exactly the yard mod stays as
// it is.
class YardSwap {
public:
    YardSwap(const QString& source, const QString& modFolder)
        : m_target(modFolder + kYardModName), m_modFolder(modFolder) {
        if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink()) {
            return;
        }
        if (SameFolderTree(source, m_target)) {
            m_unchanged = true;
            return;
        }
        m_staging = scratchName(modFolder, "yard");
        try {
            CreateFolderPath(m_staging);
            CopyFolderTree(source, m_staging);
        } catch (const SkylatheError& e) {
            RemoveFolderTree(m_staging);
            // The scratch folder is gone; the message names the place the user knows.
            throw SkylatheError(
                QString(e.message())
                    .replace(QDir::toNativeSeparators(m_staging), QDir::toNativeSeparators(m_target)));
        } catch (...) {
            RemoveFolderTree(m_staging);
            throw;
        }
    }
    ~YardSwap() {
        if (!m_staging.isEmpty()) {
            RemoveFolderTree(m_staging);
        }
        finish();
    }
    YardSwap(const YardSwap&) = delete;
    YardSwap& operator=(const YardSwap&) = delete;

    void place() {
        if (m_unchanged) {
            return;
        }
        const QFileInfo installed(m_target);
        if (installed.isSymLink()) {
            RemoveFolderTree(m_target); // the link, never what it points to
        } else if (installed.exists()) {
            // The installed copy is only ever moved aside, never deleted in place: a copy that cannot be
            // moved would be gone while the new one may not be able to take its place either.
            m_old = scratchName(m_modFolder, "old");
            if (const int code = RenamePath(m_target, m_old)) {
                m_old.clear();
                throw replaceFailed(code);
            }
        }
        if (!m_staging.isEmpty()) {
            if (const int code = RenamePath(m_staging, m_target)) {
                putBack();
                throw replaceFailed(code);
            }
            m_staging.clear();
            m_placed = true;
        }
    }

    void putBack() {
        if (m_placed) {
            RemoveFolderTree(m_target);
            m_placed = false;
        }
        if (!m_old.isEmpty()) {
            RenamePath(m_old, m_target);
            m_old.clear();
        }
    }

    void finish() {
        if (!m_old.isEmpty()) {
            RemoveFolderTree(m_old);
            m_old.clear();
        }
    }

private:
    SkylatheError replaceFailed(int code) const {
        return SkylatheError(QStringLiteral("Die Werft-Modifikation „%1“ kann nicht ersetzt werden: %2")
                                 .arg(QDir::toNativeSeparators(m_target), SystemErrorText(code)));
    }

    QString m_target;
    QString m_modFolder;
    QString m_staging;
    QString m_old;
    bool m_placed = false;
    bool m_unchanged = false;
};

// The asset folder holds nothing but the asset file. Where a folder inside the mod on the way to it is a
// symbolic link (a modder's own arrangement), nothing is deleted through the link: it may lead anywhere.
void clearFolderExcept(const QString& mod, const QString& folder, const QString& keep) {
    const QString inside = QDir::cleanPath(mod);
    for (QString path = QDir::cleanPath(folder); path.size() > inside.size() && path.startsWith(inside);
         path = QFileInfo(path).path()) {
        if (QFileInfo(path).isSymLink()) {
            return;
        }
    }
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == keep) {
            continue;
        }
        if (entry.isDir() && !entry.isSymLink()) {
            RemoveFolderTree(entry.absoluteFilePath());
        } else {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

} // namespace

const QStringList& ModIconNames() {
    static const QStringList names{
        QStringLiteral("icon_airship_artic_star"),
        QStringLiteral("icon_airship_hunter_light_star"),
        QStringLiteral("icon_airship_hunter_star"),
        QStringLiteral("icon_airship_cargo_small_star"),
        QStringLiteral("icon_airship_cargo_medium_b_star"),
        QStringLiteral("icon_airship_cargo_large_a_star"),
        QStringLiteral("icon_gas_buff"),
    };
    return names;
}

void DeployMod(const QString& dataFolder, const QString& modFolder, const QList<ModIcon>& icons,
               const QByteArray& modInfo) {
    const QString mod = ModFolderPath(modFolder);
    const QString assetFolder = mod + QStringLiteral("data/config/export/main/asset");
    const QString textFolder = mod + QStringLiteral("data/config/gui");
    const QString iconFolder = mod + QStringLiteral("data/icon");

    FileBatch batch;
    batch.createFolder(assetFolder);
    batch.copy(dataFolder + DataFile::Assets, assetFolder + QStringLiteral("/assets.xml"));
    batch.createFolder(textFolder);
    batch.copy(dataFolder + DataFile::Texts, textFolder + QStringLiteral("/texts_german.xml"));
    batch.createFolder(iconFolder);
    for (const ModIcon& icon : icons) {
        const QString path = iconFolder + QLatin1Char('/') + icon.name + QStringLiteral(".png");
        if (icon.png.isEmpty()) {
            throw SkylatheError(
                QStringLiteral("Das Symbol „%1“ kann nicht als PNG-Datei „%2“ geschrieben werden.")
                    .arg(icon.name, QDir::toNativeSeparators(path)));
        }
        batch.write(path, icon.png);
    }
    if (!modInfo.isEmpty()) {
        batch.write(mod + QStringLiteral("modinfo.json"), modInfo);
    }
    YardSwap yard(dataFolder + kYardModName, modFolder);

    // Both mods change together or not at all.
    yard.place();
    try {
        batch.commit();
    } catch (...) {
        yard.putBack();
        throw;
    }
    yard.finish();
    clearFolderExcept(mod, assetFolder, QStringLiteral("assets.xml"));

    QFile::remove(dataFolder + DataFile::Assets);
}
