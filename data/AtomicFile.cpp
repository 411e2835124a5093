/*
 * Replaces files all at once or not at all: content goes to a temporary file in the target's
 * folder, is flushed to disk and then renamed over the target. StagedFile owns one such temporary
 * file and deletes it unless commit() succeeds; WriteFileAtomically and CopyFileAtomically each
 * use one. FileBatch stages several, skipping targets whose content already matches, and on commit
 * first keeps each present target aside so a failing rename can restore those already replaced.
 * Reads accept only regular files and cap their size, and every failure throws SkylatheError
 * naming the file.
 */
#include "data/AtomicFile.h"

#include "data/Error.h"
#include "data/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// 1 GiB cap for ReadFileBytes, checked against the size from fstat and again while reading, since
// the file can grow meanwhile.
constexpr qint64 kMaxReadSize = 1024ll * 1024 * 1024;
// 64 KiB buffer used by streaming copies, reads and comparisons.
constexpr qint64 kChunk = 1 << 16;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

#ifdef Q_OS_WIN
// Maps the Windows codes that moves can return onto errno values so the shared reason and advice
// texts apply; anything unlisted becomes EIO.
int errnoFromWindows(DWORD code) {
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_INVALID_NAME:
        return EINVAL;
    default:
        return EIO;
    }
}
#endif

// Counts a dangling symbolic link as present, since QFileInfo::exists follows links and is false
// for one whose target is gone.
bool targetExists(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// The note that the old file is unchanged is added only when a non-folder target existed.
[[noreturn]] void failWrite(const QString& path, int code, bool existed) {
    QString text = QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
                       .arg(native(path), SystemErrorReason(code));
    if (existed) {
        text += QStringLiteral(" Die bisherige Datei ist unverändert.");
    }
    const QString advice = SystemErrorAdvice(code);
    if (!advice.isEmpty()) {
        text += QLatin1Char(' ') + advice;
    }
    throw SkylatheError(text);
}

[[noreturn]] void failRead(const QString& path, const QString& reason) {
    throw SkylatheError(
        QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2").arg(native(path), reason));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Opens a file for reading without blocking on a FIFO or a device, following a symbolic link in its last
// part only when asked; refuses anything that is not a regular file. Returns the descriptor.
int openRegularForReading(const QString& path, qint64* size, bool followLink) {
#ifdef Q_OS_WIN
    Q_UNUSED(followLink);
    // _SH_DENYWR keeps other writers out while the file is read; followLink has no effect here.
    int fd = -1;
    if (_wsopen_s(&fd, reinterpret_cast<const wchar_t*>(path.utf16()), _O_RDONLY | _O_BINARY, _SH_DENYWR,
                  0) != 0) {
        failRead(path, SystemErrorText(errno));
    }
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        _close(fd);
        failRead(path, QStringLiteral("Sie ist keine gewöhnliche Datei."));
    }
    *size = st.st_size;
    return fd;
#else
    // O_NONBLOCK keeps open from hanging on a FIFO with no writer, which the S_ISREG check then
    // rejects. With O_NOFOLLOW a link in the last component fails with ELOOP, reported as its own
    // reason.
    const int fd =
        ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        if (errno == ELOOP) {
            failRead(path, QStringLiteral("Sie ist eine symbolische Verknüpfung, der nicht gefolgt wird."));
        }
        failRead(path, SystemErrorText(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved before close, which may change it.
        const int code = errno;
        ::close(fd);
        failRead(path, SystemErrorText(code));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        failRead(path, SystemErrorReason(EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        failRead(path,
                 QStringLiteral("Sie ist keine gewöhnliche Datei (sondern z. B. eine benannte Pipe oder "
                                "ein Gerät)."));
    }
    *size = st.st_size;
    return fd;
#endif
}

// Returns the byte count, 0 at the end of the file, or -1 with errno set. On POSIX, a read
// interrupted by a signal is retried.
qint64 readSome(int fd, char* buffer, qint64 max) {
#ifdef Q_OS_WIN
    return _read(fd, buffer, unsigned(max));
#else
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size_t(max));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n;
    }
#endif
}

void closeDescriptor(int fd) {
#ifdef Q_OS_WIN
    _close(fd);
#else
    ::close(fd);
#endif
}

} // namespace

// A temporary file beside its target, renamed over the target by commit(); removed otherwise.
class StagedFile {
public:
    // A folder in the target's place is no previous file that a failure could leave unchanged.
    explicit StagedFile(const QString& target)
        : m_target(target), m_existed(targetExists(target) && !QFileInfo(target).isDir()) {
        const QString folder = QFileInfo(target).absolutePath();
#ifdef Q_OS_WIN
        // Random names are tried with _O_EXCL up to 100 times. Only EEXIST leads to another try;
        // if all 100 names are taken, the write fails as EEXIST.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_temp = folder + QStringLiteral("/.skylathe-%1.tmp")
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            if (_wsopen_s(&m_fd, reinterpret_cast<const wchar_t*>(m_temp.utf16()),
                          _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYRW,
                          _S_IREAD | _S_IWRITE) != 0) {
                m_fd = -1;
                if (errno != EEXIST) {
                    failWrite(m_target, errno, m_existed);
                }
            }
        }
        if (m_fd < 0) {
            failWrite(m_target, EEXIST, m_existed);
        }
#else
        QByteArray pattern = encoded(folder + QStringLiteral("/.skylathe-XXXXXX"));
        // mkostemp replaces the XXXXXX in place, so pattern then holds the created file's name.
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0) {
            failWrite(m_target, errno, m_existed);
        }
        m_temp = QFile::decodeName(pattern);
        // The new file gets the old one's permissions, or the usual ones for a new file.
        struct stat st {};
        mode_t mode;
        // stat follows links, so a symlinked target lends the permissions of the file it points
        // to.
        if (::stat(encoded(m_target).constData(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            // umask can only be read by setting it, so it is set to 0 and restored at once; e.g.
            // mask 022 gives mode 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(m_fd, mode);
#endif
    }

    // An exception between construction and commit() thus leaves no temporary file behind.
    ~StagedFile() {
        discard();
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const QString& target() const {
        return m_target;
    }

    void write(const char* data, qint64 size) {
        while (size > 0) {
            // Pieces of at most 1 GiB, because Windows takes the count as unsigned int. Short
            // writes just advance and continue, and a write of zero bytes is taken as a full disk.
            const qint64 chunk = qMin<qint64>(size, 1 << 30);
#ifdef Q_OS_WIN
            const int n = _write(m_fd, data, unsigned(chunk));
#else
            const ssize_t n = ::write(m_fd, data, size_t(chunk));
            if (n < 0 && errno == EINTR) {
                continue;
            }
#endif
            if (n < 0) {
                fail(errno);
            }
            if (n == 0) {
                fail(ENOSPC);
            }
            data += n;
            size -= n;
        }
    }

    // Everything on the disk and the descriptor closed, both checked.
    void finish() {
#ifdef Q_OS_WIN
        if (_commit(m_fd) != 0) {
            fail(errno);
        }
        const int fd = m_fd;
        m_fd = -1;
        if (_close(fd) != 0) {
            fail(errno);
        }
#else
        // EINVAL or EROFS mean this file system cannot sync the file, which is not treated as a
        // failed write.
        if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
            fail(errno);
        }
        // m_fd is cleared before closing so that fail() and discard() do not close the descriptor
        // again; EINTR from close is ignored for the same reason.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            fail(errno);
        }
#endif
    }

    // finish() runs here when write() was not followed by it, so both the single-file path and
    // FileBatch, which finishes early, end here. MOVEFILE_WRITE_THROUGH makes the move return only
    // once it is on disk. Clearing m_temp afterwards keeps the destructor from deleting the file
    // that now bears the target's name.
    void commit() {
        if (m_fd >= 0) {
            finish();
        }
#ifdef Q_OS_WIN
        if (!MoveFileExW(reinterpret_cast<const wchar_t*>(m_temp.utf16()),
                         reinterpret_cast<const wchar_t*>(m_target.utf16()),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            fail(errnoFromWindows(GetLastError()));
        }
#else
        if (::rename(encoded(m_temp).constData(), encoded(m_target).constData()) != 0) {
            fail(errno);
        }
        // The rename itself reaches the disk with the folder's entry.
        const int folder = ::open(encoded(QFileInfo(m_target).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
#endif
        m_temp.clear();
    }

    // Both members are reset, so a second call, such as the destructor after fail(), does nothing.
    void discard() {
        if (m_fd >= 0) {
            closeDescriptor(m_fd);
            m_fd = -1;
        }
        if (!m_temp.isEmpty()) {
            QFile::remove(m_temp);
            m_temp.clear();
        }
    }

private:
    // Removes the temporary file before throwing, so only the untouched target remains.
    [[noreturn]] void fail(int code) {
        discard();
        failWrite(m_target, code, m_existed);
    }

    QString m_target;
    QString m_temp;
    int m_fd = -1;
    // Whether a non-folder target existed at construction; only decides the note in error
    // messages.
    bool m_existed = false;
};

namespace {

void streamInto(StagedFile& out, const QString& source) {
    qint64 size = 0;
    const int fd = openRegularForReading(source, &size, false);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    try {
        for (;;) {
            const qint64 n = readSome(fd, buffer.data(), kChunk);
            if (n < 0) {
                failRead(source, SystemErrorText(errno));
            }
            if (n == 0) {
                break;
            }
            out.write(buffer.constData(), n);
        }
    } catch (...) {
        closeDescriptor(fd);
        throw;
    }
    closeDescriptor(fd);
}

// Creates the missing folders of the path one by one, so that the failing one and its reason can be named.
void createFolders(const QString& folder, QStringList* created) {
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(clean).isDir()) {
        return;
    }
    QStringList missing;
    QString at = clean;
    // Walks upward until an existing folder, collecting the missing ones outermost first; a path
    // whose parent is itself, a root, ends the walk.
    while (!at.isEmpty() && !QFileInfo(at).isDir()) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at) {
            break;
        }
        at = parent;
    }
    for (const QString& path : missing) {
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            if (info.isDir()) {
                continue;
            }
            throw SkylatheError(
                QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: An dieser Stelle liegt "
                               "eine Datei gleichen Namens.")
                    .arg(native(path)));
        }
#ifdef Q_OS_WIN
        const bool ok = _wmkdir(reinterpret_cast<const wchar_t*>(path.utf16())) == 0;
#else
        const bool ok = ::mkdir(encoded(path).constData(), 0777) == 0;
#endif
        if (!ok) {
            const int code = errno;
            // EEXIST with a folder now present means it appeared in between, so it counts as done
            // but is not recorded as created.
            if (code == EEXIST && QFileInfo(path).isDir()) {
                continue;
            }
            throw SkylatheError(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2")
                                    .arg(native(path), SystemErrorText(code)));
        }
        // Only folders made by this call are recorded, so FileBatch::discard removes nothing that
        // existed before.
        if (created) {
            created->append(path);
        }
    }
}

} // namespace

// Returns 0 or an errno-style code instead of throwing. Without MOVEFILE_REPLACE_EXISTING the
// Windows move fails when `to` exists, while POSIX rename replaces it.
int RenamePath(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                       reinterpret_cast<const wchar_t*>(to.utf16()), MOVEFILE_WRITE_THROUGH)
               ? 0
               : errnoFromWindows(GetLastError());
#else
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
#endif
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    StagedFile file(path);
    file.write(bytes.constData(), bytes.size());
    file.commit();
}

void CopyFileAtomically(const QString& source, const QString& target) {
    StagedFile file(target);
    streamInto(file, source);
    file.commit();
}

void CreateFolderPath(const QString& folder) {
    createFolders(folder, nullptr);
}

// lstat does not follow links, so a link to a regular file answers false; the Windows branch
// matches that with isSymLink.
bool IsRegularFile(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
#else
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

QByteArray ReadFileBytes(const QString& path) {
    // Paths starting with ':' are Qt resources, read through QFile without the size cap.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            failRead(path, QStringLiteral("Die eingebettete Datei ist nicht vorhanden."));
        }
        return resource.readAll();
    }
    qint64 size = 0;
    // Unlike copies and comparisons, reading follows a link in the last component.
    const int fd = openRegularForReading(path, &size, true);
    if (size > kMaxReadSize) {
        closeDescriptor(fd);
        failRead(path, QStringLiteral("Sie ist mit %1 MB zu groß.").arg(size / (1024 * 1024)));
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = readSome(fd, buffer.data(), kChunk);
        if (n < 0) {
            const int code = errno;
            closeDescriptor(fd);
            failRead(path, SystemErrorText(code));
        }
        if (n == 0) {
            break;
        }
        // Checked again because the file may have grown since fstat reported its size.
        if (bytes.size() + n > kMaxReadSize) {
            closeDescriptor(fd);
            failRead(path, QStringLiteral("Sie ist zu groß."));
        }
        bytes.append(buffer.constData(), n);
    }
    closeDescriptor(fd);
    return bytes;
}

namespace {

// A regular file opened for a comparison; not open when there is none or it cannot be opened.
class ComparedFile {
public:
    // A path that is not a regular file, or fails to open, leaves the object closed instead of
    // throwing, so a comparison simply answers false.
    explicit ComparedFile(const QString& path) {
        if (!IsRegularFile(path)) {
            return;
        }
        try {
            m_fd = openRegularForReading(path, &m_size, false);
        } catch (const SkylatheError&) {
            m_fd = -1;
        }
    }
    ~ComparedFile() {
        if (m_fd >= 0) {
            closeDescriptor(m_fd);
        }
    }
    ComparedFile(const ComparedFile&) = delete;
    ComparedFile& operator=(const ComparedFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const { return m_size; }
    // Up to `max` bytes, fewer only at the end of the file; -1 on a read error.
    qint64 read(char* buffer, qint64 max) {
        qint64 got = 0;
        while (got < max) {
            const qint64 n = readSome(m_fd, buffer + got, max - got);
            if (n < 0) {
                return -1;
            }
            if (n == 0) {
                break;
            }
            got += n;
        }
        return got;
    }

private:
    int m_fd = -1;
    qint64 m_size = -1;
};

} // namespace

// Sizes must match before any byte is read, then chunks are compared in order. done + n >
// bytes.size() catches a file that grew after fstat, and reaching the end early returns false.
// Example: 100 000 bytes are read as 65 536 and 34 464, then 0 returns true.
bool FileHoldsBytes(const QString& path, const QByteArray& bytes) {
    ComparedFile file(path);
    if (!file.isOpen() || file.size() != bytes.size()) {
        return false;
    }
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (qint64 done = 0;;) {
        const qint64 n = file.read(buffer.data(), kChunk);
        if (n < 0 || done + n > bytes.size()) {
            return false;
        }
        if (n == 0) {
            return done == bytes.size();
        }
        if (std::memcmp(buffer.constData(), bytes.constData() + done, size_t(n)) != 0) {
            return false;
        }
        done += n;
    }
}

// ComparedFile::read fills each chunk except at the end, so equal files give equal counts each
// round; the first differing count or byte answers false, and two empty files give true on the
// first read.
bool FilesHoldSameBytes(const QString& path, const QString& other) {
    ComparedFile first(path);
    ComparedFile second(other);
    if (!first.isOpen() || !second.isOpen() || first.size() != second.size()) {
        return false;
    }
    QByteArray a(kChunk, Qt::Uninitialized);
    QByteArray b(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = first.read(a.data(), kChunk);
        const qint64 m = second.read(b.data(), kChunk);
        if (n < 0 || n != m || std::memcmp(a.constData(), b.constData(), size_t(n)) != 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------

FileBatch::FileBatch() = default;

FileBatch::~FileBatch() {
    discard();
}

void FileBatch::createFolder(const QString& folder) {
    createFolders(folder, &m_createdFolders);
}

// Matching content is skipped, so commit leaves that file untouched. The staged file is finished
// at once so write errors surface here, before any target is replaced.
void FileBatch::write(const QString& path, const QByteArray& bytes) {
    if (FileHoldsBytes(path, bytes)) {
        return;
    }
    auto file = std::make_unique<StagedFile>(path);
    file->write(bytes.constData(), bytes.size());
    file->finish();
    m_files.push_back(std::move(file));
}

void FileBatch::copy(const QString& source, const QString& target) {
    // Same as write(): an identical target is left alone, and copy errors surface before commit.
    if (FilesHoldSameBytes(target, source)) {
        return;
    }
    auto file = std::make_unique<StagedFile>(target);
    streamInto(*file, source);
    file->finish();
    m_files.push_back(std::move(file));
}

namespace {

// The present file at `target`, kept under a name of its own beside it while a batch replaces it, so that a
// commit that fails half-way can put back what it has already replaced. Empty when there is no such file.
QString keepPresentFile(const QString& target) {
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink()) {
        return QString();
    }
    // A real folder at the target can be neither kept aside nor replaced, so the batch fails
    // before any rename.
    if (info.isDir() && !info.isSymLink()) {
        failWrite(target, EISDIR, false);
    }
    const QString folder = info.absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString kept =
            folder + QStringLiteral("/.skylathe-%1.old")
                         .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (targetExists(kept)) {
            continue;
        }
#ifndef Q_OS_WIN
        // A second name for the same file costs nothing; file systems without hard links get a copy.
        if (::link(encoded(target).constData(), encoded(kept).constData()) == 0) {
            return kept;
        }
        if (errno == EEXIST) {
            continue;
        }
#endif
        // Windows, and file systems refusing hard links, get a full copy; a failing copy throws
        // and aborts the keep step.
        CopyFileAtomically(target, kept);
        return kept;
    }
    failWrite(target, EEXIST, true);
}

// Puts the kept file back at `target`, or removes a target that did not exist before.
void putBack(const QString& target, const QString& kept) {
    if (kept.isEmpty()) {
        QFile::remove(target);
        return;
    }
#ifdef Q_OS_WIN
    QFile::remove(target); // a rename there does not replace
#endif
    RenamePath(kept, target);
}

} // namespace

void FileBatch::commit() {
    // Every target's present file is kept aside first, so that a failing rename can undo the ones before it
    // and the targets are replaced all together or not at all.
    std::vector<QString> kept;
    kept.reserve(m_files.size());
    try {
        for (const auto& file : m_files) {
            kept.push_back(keepPresentFile(file->target()));
        }
    } catch (...) {
        // Keeping aside failed before any target was touched, so only the kept files made so far
        // are deleted.
        for (const QString& path : kept) {
            if (!path.isEmpty()) {
                QFile::remove(path);
            }
        }
        throw;
    }
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        try {
            m_files[i]->commit();
        } catch (...) {
            // Targets already replaced get their kept file back, or are removed if they had none.
            // For the failing file and those after it, the targets were never renamed, so only
            // their kept files go.
            for (std::size_t j = 0; j < i; ++j) {
                putBack(m_files[j]->target(), kept[j]);
            }
            for (std::size_t j = i; j < m_files.size(); ++j) {
                if (!kept[j].isEmpty()) {
                    QFile::remove(kept[j]);
                }
            }
            throw;
        }
    }
    // After success the kept files are dropped and the created folders forgotten, so a later
    // discard() removes neither.
    for (const QString& path : kept) {
        if (!path.isEmpty()) {
            QFile::remove(path);
        }
    }
    m_files.clear();
    m_createdFolders.clear();
}

// Destroying the StagedFiles deletes their temporary files. Folders go newest first so children
// are removed before parents, and rmdir leaves any folder that is not empty.
void FileBatch::discard() {
    m_files.clear();
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it) {
        QDir().rmdir(*it);
    }
    m_createdFolders.clear();
}
