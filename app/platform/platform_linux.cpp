#include "app/platform/Platform.h"
#include "app/platform/PlayerHome.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The registry stand-ins are small "Name=Value" files, UTF-8, one value per line, in the XDG folders:
//   program key:        $XDG_CONFIG_HOME/Skylathe/ProgramKey.ini        (default ~/.config)
//   publisher key:      <each of $XDG_CONFIG_DIRS>/Kestrow/Velmora.ini   (default /etc/xdg)
//   launcher key:       <each of $XDG_CONFIG_DIRS>/Kestrow/Launcher/Installs/4553.ini
//   single instance:    $XDG_RUNTIME_DIR/Skylathe.lock (flock; see LockFolders for the fallbacks)

namespace platform {
namespace {

// A failed call's error with the errno value it left.
PlatformError SystemError(const std::string& context, int error) {
    return PlatformError(context, error, std::strerror(error));
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// HOME when it is absolute, else the account's home from the user database: the home of the game search
// and of the installed program's data folder.
std::string HomeFolder() {
    std::string home = PlayerHome::FromEnvironment().home;
    return home.empty() ? std::string("/tmp") : home;
}

// XDG_CONFIG_HOME when it is absolute; a relative value counts as unset, so that nothing is read from or
// written to the working folder.
std::string ConfigHome() {
    std::string configHome = PlayerHome::FromEnvironment().configHome;
    return configHome.empty() ? HomeFolder() + "/.config" : configHome;
}

std::string ProgramKeyFile() {
    return ConfigHome() + "/Skylathe/ProgramKey.ini";
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

// Lines "Name=Value"; blank lines, comments (";", "#") and section heads ("[") are skipped. The value is
// everything after the first "=", a CR of a CR LF file excepted.
NamedValues ParseValues(const std::string& content) {
    NamedValues values;
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == ';' || line[start] == '#' || line[start] == '[') {
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        std::string name = line.substr(start, eq - start);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
            name.pop_back();
        }
        values.emplace_back(name, line.substr(eq + 1));
    }
    return values;
}

std::string ValueOf(const NamedValues& values, const std::string& name) {
    for (const auto& [key, value] : values) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

void MakeFolders(const std::string& folder) {
    std::string path;
    std::istringstream parts(folder);
    std::string part;
    if (!folder.empty() && folder.front() == '/') {
        path = "/";
    }
    while (std::getline(parts, part, '/')) {
        if (part.empty()) {
            continue;
        }
        path += part;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            throw SystemError("Der Ordner \"" + path + "\" kann nicht angelegt werden", error);
        }
        path += '/';
    }
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void WriteAtomically(const std::string& path, const std::string& content) {
    MakeFolders(FolderOf(path));
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int error = errno;
        throw SystemError("Die Datei \"" + path + "\" kann nicht geschrieben werden", error);
    }
    const char* data = content.data();
    size_t left = content.size();
    int error = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        throw SystemError("Die Datei \"" + path + "\" kann nicht geschrieben werden", error);
    }
}

// ---- single-instance guard ----------------------------------------------------------------------------
// The lock file "Skylathe.lock" lies in the first of these folders that takes it:
//   $XDG_RUNTIME_DIR, when it is an absolute path (a missing folder, a file, a folder that takes no file,
//   or a lock file of another account there, and the next place is tried);
//   /run/user/<uid>, the session's runtime folder, when it belongs to the account and no one else may write
//   there (a start without XDG_RUNTIME_DIR meets a start of the desktop session there);
//   /tmp/Skylathe-<uid>, the account's own folder (made 0700 when missing; refused when it is a symbolic
//   link, belongs to another account or others may write there).
// Every start of one account goes the same way and meets its other copies at the same file; the file is
// made 0600 and one of another account is never used, so no account takes or blocks another's guard.
constexpr const char* kLockFileName = "Skylathe.lock";

struct LockFolder {
    std::string path;
    bool ownFolder = false; // must be the account's own folder, no symbolic link, closed to others
    bool make = false;      // made when missing
};

std::vector<LockFolder> LockFolders() {
    std::vector<LockFolder> folders;
    // A relative value would put the lock relative to the working folder, where the next start, begun
    // elsewhere, does not look.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        folders.push_back({runtime, false, false});
    }
    const std::string uid = std::to_string(::geteuid());
    folders.push_back({"/run/user/" + uid, true, false});
    folders.push_back({"/tmp/Skylathe-" + uid, true, true});
    return folders;
}

// The lock file in the folder, opened and checked to be a plain file of this account; -1 with errno set
// when the folder cannot hold it.
int OpenLockFile(const LockFolder& folder) {
    if (folder.make && ::mkdir(folder.path.c_str(), 0700) != 0 && errno != EEXIST) {
        return -1;
    }
    const int dir =
        ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder.ownFolder ? O_NOFOLLOW : 0));
    if (dir < 0) {
        return -1;
    }
    struct stat st {};
    if (folder.ownFolder &&
        (::fstat(dir, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)) {
        ::close(dir);
        errno = EPERM;
        return -1;
    }
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(dir, kLockFileName, O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // The account's own lock file in a folder that takes no new file any more: reading is enough for
        // the lock, so that this start still meets a copy that made the file earlier.
        fd = ::openat(dir, kLockFileName, O_RDONLY | flags);
    }
    const int openError = errno;
    ::close(dir);
    if (fd < 0) {
        errno = openError;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

} // namespace

std::string CurrentUserName() {
    if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name != nullptr && *pw->pw_name) {
        return pw->pw_name;
    }
    const char* user = std::getenv("USER");
    if (user != nullptr && *user != '\0') {
        return user;
    }
    throw PlatformError("Der Name des angemeldeten Benutzers kann nicht ermittelt werden.");
}

std::optional<std::array<int, 4>> OwnFileVersion() {
    return std::nullopt;
}

bool ProgramKeyExists() {
    return FileExists(ProgramKeyFile());
}

NamedValues ReadProgramValues() {
    std::string content;
    if (!ReadWholeFile(ProgramKeyFile(), content)) {
        return {};
    }
    return ParseValues(content);
}

std::string ReadProgramValue(const std::string& name) {
    return ValueOf(ReadProgramValues(), name);
}

void DeleteProgramKey() {
    const std::string path = ProgramKeyFile();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        throw SystemError("Die Datei \"" + path + "\" kann nicht gelöscht werden", error);
    }
}

void WriteProgramValues(const NamedValues& values) {
    std::string content = "[Skylathe]\n";
    for (const auto& [name, value] : values) {
        // One line per value: a line break inside a value would split it on reading.
        if (name.find_first_of("=\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos) {
            throw PlatformError("Der Wert \"" + name + "\" kann nicht in \"" + ProgramKeyFile() +
                                "\" gespeichert werden, er enthält einen Zeilenumbruch.");
        }
        content += name + "=" + value + "\n";
    }
    // Every start stores the values; a start that finds them current writes nothing. That spares a disk write
    // and its flush at each start, and a full or write-protected disk is no error while nothing changed.
    std::string stored;
    if (ReadWholeFile(ProgramKeyFile(), stored) && stored == content) {
        return;
    }
    WriteAtomically(ProgramKeyFile(), content);
}

std::string ReadInstallDir(InstallKey key) {
    const std::string relative =
        key == InstallKey::Publisher ? "/Kestrow/Velmora.ini" : "/Kestrow/Launcher/Installs/4553.ini";
    // Relative entries are left out; a list without an absolute one counts as unset.
    std::vector<std::string> absolute;
    std::istringstream dirs(EnvOr("XDG_CONFIG_DIRS", ""));
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && dir.front() == '/') {
            absolute.push_back(dir);
        }
    }
    if (absolute.empty()) {
        absolute.push_back("/etc/xdg");
    }
    for (const std::string& dir : absolute) {
        std::string content;
        if (FileExists(dir + relative) && ReadWholeFile(dir + relative, content)) {
            return ValueOf(ParseValues(content), "InstallDir");
        }
    }
    return {};
}

GuardResult AcquireSingleInstanceGuard() {
    static int heldLock = -1;
    if (heldLock >= 0) {
        return GuardResult::Acquired;
    }
    std::string lastPath;
    int lastError = ENOENT;
    for (const LockFolder& folder : LockFolders()) {
        const std::string path = folder.path + "/" + kLockFileName;
        const int fd = OpenLockFile(folder);
        if (fd < 0) {
            lastPath = path;
            lastError = errno;
            continue;
        }
        int result = 0;
        while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (result == 0) {
            // Held until the process ends; the system releases the lock with the descriptor.
            heldLock = fd;
            return GuardResult::Acquired;
        }
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return GuardResult::AlreadyRunning;
        }
        lastPath = path;
        lastError = error;
    }
    throw SystemError("Die Sperrdatei \"" + lastPath + "\" kann nicht angelegt werden", lastError);
}

} // namespace platform
