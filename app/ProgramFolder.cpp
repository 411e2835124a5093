#include "app/ProgramFolder.h"

#include "data/Folders.h"

#ifdef Q_OS_LINUX
#include "app/platform/PlayerHome.h"
#endif

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ApplicationId() {
    return QStringLiteral("org.skylathe.Skylathe");
}

namespace {

bool IsInstalled(const QString& executableFolder) {
#ifdef Q_OS_LINUX
    const QString folder = QDir::cleanPath(executableFolder);
    // Below /usr lie packages; even an administrator's start keeps its data out of there.
    if (folder.startsWith(QStringLiteral("/usr/")))
        return true;
    // An installation to any prefix, also one the user may write (cmake --install --prefix ~/.local): the
    // program in <prefix>/bin and its launcher entry, which packaging/ installs from app/desktop/, in
    // <prefix>/share/applications. A copied executable has no launcher entry beside it.
    if (QFileInfo(folder).fileName() == QStringLiteral("bin") &&
        QFileInfo(folder + QStringLiteral("/../share/applications/") + ApplicationId() +
                  QStringLiteral(".desktop"))
            .isFile())
        return true;
#endif
    return !QFileInfo(executableFolder).isWritable();
}

// Empty when the account has no home at all.
QString UserDataLocation() {
#ifdef Q_OS_LINUX
    // The home the settings and the game search take: HOME when it is absolute, else the account's home
    // from the user database. A relative XDG_DATA_HOME is ignored, never taken relative to the working
    // directory.
    return QString::fromStdString(platform::PlayerHome::FromEnvironment().dataHome);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

} // namespace

QString ProgramFolderFor(const QString& executableFolder) {
    const QString dataLocation = UserDataLocation();
    // Without any home the executable's folder stays the program folder; the first start's unpacking then
    // reports that it cannot write there, rather than writing at the root of the file system.
    if (!IsInstalled(executableFolder) || dataLocation.isEmpty())
        return WithTrailingSlash(executableFolder);
    const QString folder = dataLocation + QStringLiteral("/Skylathe/");
    // A folder that cannot be made shows up in the first start's unpacking messages.
    QDir().mkpath(folder);
    return folder;
}
