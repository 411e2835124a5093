/*
 * Answers small questions for the rest of the program by calling the platform layer and turning
 * its answers into Qt strings: the game's executable name, whether it runs, the program version
 * and the account name. A platform failure while reading the account name becomes a SkylatheError,
 * whose text PlatformErrorText builds.
 */
#include "app/Services.h"

#include "Version.h"
#include "app/platform/Platform.h"
#include "app/platform/ProcessMatch.h"
#include "app/platform/ProcessWatch.h"
#include "data/Error.h"
#include "data/SystemError.h"

QString GameExecutableName() {
    return QStringLiteral("Velmora.exe");
}

bool IsGameRunning(const QString& name) {
    return platform::AnyExecutableMatches(platform::RunningExecutableNames(), name.toStdString());
}

bool IsGameRunningWatched(const QString& name) {
    // Built on the first call and kept for the life of the process, so every later call reuses the
    // same watch and its state.
    static platform::ProcessWatch watch;
    return watch.IsRunning(name.toStdString());
}

QString GetProgramVersion() {
    if (const auto version = platform::OwnFileVersion()) {
        return QString::asprintf("%d.%d.%d.%d", (*version)[0], (*version)[1], (*version)[2], (*version)[3]);
    }
    return QString::asprintf("%d.%d.%d.%d", SKYLATHE_VERSION_MAJOR, SKYLATHE_VERSION_MINOR,
                             SKYLATHE_VERSION_PATCH, SKYLATHE_VERSION_TWEAK);
}

QString GetCurrentUserName() {
    try {
        return QString::fromStdString(platform::CurrentUserName());
    } catch (const platform::PlatformError& error) {
        throw SkylatheError(PlatformErrorText(error));
    }
}

QString PlatformErrorText(const platform::PlatformError& error) {
    // A code of 0 means the error carries no errno, so its whole message is shown as it stands.
    if (error.code() == 0) {
        return QString::fromStdString(error.what());
    }
    return QString::fromStdString(error.context()) + QStringLiteral(": ") + SystemErrorText(error.code());
}
