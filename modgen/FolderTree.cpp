/*
 * Deletes, copies and compares folder trees without ever following a symbolic link. The three
 * public functions check the top-level path themselves and hand its contents to recursive helpers.
 * Outside Windows, removal and the final entry count read folders through opendir/readdir on byte
 * paths, so names that Qt's listing leaves out are still seen; on Windows Qt's listing serves for
 * both. SameFolderTree makes the same choices as copyEntries about links, folders and special
 * files, so a tree it accepts equals a fresh copy.
 */
#include "modgen/FolderTree.h"

#include "data/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>
#endif

namespace {

// Hidden and system entries are included so that neither a copy nor a comparison misses them; "."
// and ".." are left out so recursion cannot loop.
const QDir::Filters kEverything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

void makeWritable(const QString& path) {
    // The existing bits are kept and only the owner's write bit is added, so that a read-only file
    // or folder can then be removed.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
}

#ifndef Q_OS_WIN
// The names in a folder as the system lists them, as bytes. Qt's listing leaves out a name that is not
// valid in the file system's encoding, which neither a removal nor a comparison may miss. `ok` tells whether
// the folder could be read.
std::vector<QByteArray> systemEntries(const QByteArray& folder, bool* ok) {
    std::vector<QByteArray> names;
    // A folder that cannot be opened gives an empty list with `ok` false, which callers must tell
    // apart from an empty folder.
    DIR* dir = ::opendir(folder.constData());
    *ok = dir != nullptr;
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        // readdir also returns "." and ".."; descending into either would recurse without end.
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return names;
}

void removeEntries(const QByteArray& folder) {
    // lstat, not stat, so that a symbolic link is described as itself and never as what it points
    // to.
    struct stat st {};
    if (::lstat(folder.constData(), &st) == 0) {
        ::chmod(folder.constData(), st.st_mode | S_IRWXU);
    }
    bool ok = false;
    // `ok` is not consulted: an unreadable folder yields no names, and the caller's rmdir then
    // fails and leaves it in place.
    for (const QByteArray& name : systemEntries(folder, &ok)) {
        const QByteArray path = folder + '/' + name;
        // An entry that vanished between listing and lstat is skipped rather than treated as an
        // error.
        if (::lstat(path.constData(), &st) != 0) {
            continue;
        }
        // Since the mode comes from lstat, a link to a folder is not a folder here and goes
        // through unlink as a link.
        if (S_ISDIR(st.st_mode)) {
            // The contents go first because rmdir removes only an empty folder.
            removeEntries(path);
            ::rmdir(path.constData());
        } else {
            ::unlink(path.constData());
        }
    }
}

void removeEntries(const QString& folder) {
    // The name is converted to the file system's byte encoding so that the byte-based version
    // above can be used.
    removeEntries(QFile::encodeName(folder));
}
#else
void removeEntries(const QString& folder) {
    makeWritable(folder);
    const QFileInfoList entries = QDir(folder).entryInfoList(kEverything);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        // A link to a folder fails this test and goes to the else branch, where only the link
        // itself is removed.
        if (entry.isDir() && !entry.isSymLink()) {
            removeEntries(path);
            QDir().rmdir(path);
        } else {
            if (!entry.isSymLink()) {
                makeWritable(path);
            }
            QFile::remove(path);
        }
    }
}
#endif

// Whether the system lists exactly `count` entries in the folder (see systemEntries).
bool holdsEntries(const QString& folder, qsizetype count) {
#ifndef Q_OS_WIN
    bool ok = false;
    const qsizetype listed = qsizetype(systemEntries(QFile::encodeName(folder), &ok).size());
    // A folder that cannot be read never matches, not even when `count` is 0.
    return ok && listed == count;
#else
    return QDir(folder).entryList(kEverything).size() == count;
#endif
}

void copyEntries(const QString& source, const QString& target) {
    // The target is created before the listing, so an empty source folder still yields an empty
    // target folder.
    CreateFolderPath(target);
    const QFileInfoList entries = QDir(source).entryInfoList(kEverything);
    for (const QFileInfo& entry : entries) {
        // Links to files and to folders are both skipped; nothing reached through one is copied.
        if (entry.isSymLink()) {
            continue;
        }
        const QString to = target + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            copyEntries(entry.absoluteFilePath(), to);
        } else if (IsRegularFile(entry.absoluteFilePath())) {
            CopyFileAtomically(entry.absoluteFilePath(), to);
        }
    }
}

} // namespace

void RemoveFolderTree(const QString& folder) {
    const QFileInfo info(folder);
    // This check comes before isDir because QFileInfo::isDir follows links; a link to a folder
    // would otherwise have its target emptied.
    if (info.isSymLink()) {
        QFile::remove(folder);
        return;
    }
    if (!info.isDir()) {
        // A file (or a FIFO, a device) in a folder's place goes as itself; nothing there is no error.
        if (info.exists()) {
            makeWritable(folder);
            QFile::remove(folder);
        }
        return;
    }
    removeEntries(folder);
    // When an entry resisted removal the folder is not empty, and rmdir leaves it without an
    // error.
    QDir().rmdir(folder);
}

void CopyFolderTree(const QString& source, const QString& target) {
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isDir()) {
        return;
    }
    copyEntries(source, target);
}

bool SameFolderTree(const QString& source, const QString& target) {
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    // Both sides must be real folders; a link on either side already counts as a difference.
    if (sourceInfo.isSymLink() || !sourceInfo.isDir() || targetInfo.isSymLink() || !targetInfo.isDir()) {
        return false;
    }
    QStringList copied;
    // Sorted by name, so that `copied` comes out in the same order as the target's sorted listing
    // at the end.
    const QFileInfoList entries = QDir(source).entryInfoList(kEverything, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        // A skipped link is not added to `copied`, so any entry of that name in the target makes
        // the final comparison fail.
        if (entry.isSymLink()) {
            continue;
        }
        if (entry.isDir()) {
            if (!SameFolderTree(entry.absoluteFilePath(), to)) {
                return false;
            }
        } else if (!IsRegularFile(entry.absoluteFilePath())) {
            continue;
        } else if (!FilesHoldSameBytes(to, entry.absoluteFilePath())) {
            return false;
        }
        // `copied` collects exactly the names a copy would create, in name order.
        copied.append(entry.fileName());
    }
    // Both checks are needed: source {a.txt, b/} against target {a.txt, b/, c} differs in the Qt
    // listing, while a further target name Qt cannot show is absent from entryList but counted by
    // holdsEntries (3 against 2).
    return QDir(target).entryList(kEverything, QDir::Name) == copied && holdsEntries(target, copied.size());
}
