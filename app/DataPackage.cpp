/*
 * Reads a ZIP archive held in memory and unpacks it into a folder, refusing the whole archive
 * before anything is written when any entry is damaged, unsafe or clashing. The ZipArchive
 * constructor parses and checks the central directory once and throws PackageError at the first
 * problem. read inflates one member and checks its size and CRC. ExtractZipArchive runs
 * checkMembers, then reads every member once to verify it, then writes them all through one
 * FileBatch. UnpackDataPackage copies the embedded resource to XMLD.zip, unpacks it and deletes
 * it, each step reported through RunStep.
 */
#include "app/DataPackage.h"

#include "data/AtomicFile.h"
#include "data/Folders.h"
#include "data/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <zlib.h>

namespace {

// Record signatures of the ZIP format, compared with what U32 reads in little-endian order.
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
// Sizes of the fixed part of each record; the name, extra field and comment that follow are
// counted from the record's length fields.
constexpr qsizetype kEndRecordSize = 22;
constexpr qsizetype kCentralHeaderSize = 46;
constexpr qsizetype kLocalHeaderSize = 30;
// General purpose flag bits: bit 0 marks an encrypted entry, bit 11 marks a name stored as UTF-8.
constexpr quint16 kFlagEncrypted = 0x0001;
constexpr quint16 kFlagUtf8 = 0x0800;

const QString kCaption = QStringLiteral("Programmabbruch");
const QString kFileError = QStringLiteral("EFileError");
const QString kZipError = QStringLiteral("EZipError");
const QString kResourceError = QStringLiteral("EResourceError");

// Little-endian reads with no bounds check: the caller keeps every byte read, from at up to at + 1
// here or at + 3 in U32, inside the array.
quint16 U16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint16(p[0] | (p[1] << 8));
}

quint32 U32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Names are UTF-8 when the archive says so or when they decode cleanly; otherwise Latin-1.
QString DecodeName(const QByteArray& raw, bool utf8Flag) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(raw);
    // With the flag set, the text is taken even when decoding failed, so invalid bytes come back
    // as replacement characters.
    if (utf8Flag || !decoder.hasError()) {
        return text;
    }
    return QString::fromLatin1(raw);
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

// Every check throws through fail, so a constructed object holds only members whose local header
// and data lie before the central directory.
ZipArchive::ZipArchive(QByteArray bytes, const QString& nameForMessages)
    : m_bytes(std::move(bytes)), m_name(nameForMessages) {
    const qsizetype total = m_bytes.size();
    // fail throws, so a file under 22 bytes never reaches the scan, which reads 22 bytes from each
    // position it tries.
    if (total < kEndRecordSize) {
        fail(QStringLiteral("Die Datei ist zu kurz für ein ZIP-Archiv."));
    }
    // The end record sits in the last 22 bytes plus at most 65535 bytes of comment; its comment length
    // must reach exactly to the end of the file, which keeps a stray signature inside data from matching.
    qsizetype end = -1;
    // Example: for a 100-byte file the scan starts at 78 and goes down to 0; for a 1,000,000-byte
    // file it stops at 934443.
    const qsizetype lowest = qMax<qsizetype>(0, total - kEndRecordSize - 0xFFFF);
    for (qsizetype at = total - kEndRecordSize; at >= lowest; --at) {
        // A record at 78 with comment length 0 gives 78 + 22 + 0 = 100 and matches; scanning
        // downward takes the match nearest the end.
        if (U32(m_bytes, at) == kEndSignature && at + kEndRecordSize + U16(m_bytes, at + 20) == total) {
            end = at;
            break;
        }
    }
    if (end < 0) {
        fail(QStringLiteral("Das Ende des Inhaltsverzeichnisses wurde nicht gefunden; das Archiv ist "
                            "unvollständig oder beschädigt."));
    }
    const quint16 disk = U16(m_bytes, end + 4);
    const quint16 directoryDisk = U16(m_bytes, end + 6);
    const quint16 entriesHere = U16(m_bytes, end + 8);
    const quint16 entries = U16(m_bytes, end + 10);
    const quint32 directorySize = U32(m_bytes, end + 12);
    const quint32 directoryOffset = U32(m_bytes, end + 16);
    // These all-ones values mean the real ones are kept in ZIP64 records, which this reader does
    // not parse.
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu) {
        fail(QStringLiteral("ZIP64-Archive werden nicht unterstützt."));
    }
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries) {
        fail(QStringLiteral("Auf mehrere Dateien verteilte Archive werden nicht unterstützt."));
    }
    // Widened to 64 bits so the sum cannot wrap; the directory must end at or before the end
    // record.
    if (quint64(directoryOffset) + directorySize > quint64(end)) {
        fail(QStringLiteral("Das Inhaltsverzeichnis liegt außerhalb der Datei."));
    }

    quint64 totalSize = 0;
    qsizetype at = directoryOffset;
    const qsizetype directoryEnd = qsizetype(directoryOffset) + directorySize;
    for (int i = 0; i < entries; ++i) {
        if (at + kCentralHeaderSize > directoryEnd || U32(m_bytes, at) != kCentralSignature) {
            fail(QStringLiteral("Eintrag %1 des Inhaltsverzeichnisses ist beschädigt.").arg(i + 1));
        }
        const quint16 flags = U16(m_bytes, at + 8);
        const quint16 method = U16(m_bytes, at + 10);
        const quint16 nameLength = U16(m_bytes, at + 28);
        const quint16 extraLength = U16(m_bytes, at + 30);
        const quint16 commentLength = U16(m_bytes, at + 32);
        // Each of the three lengths can reach 65535, so next is checked against the directory's
        // end before the name is taken.
        const qsizetype next = at + kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (next > directoryEnd) {
            fail(QStringLiteral("Eintrag %1 des Inhaltsverzeichnisses ist beschädigt.").arg(i + 1));
        }
        ZipMember member;
        member.name = DecodeName(m_bytes.mid(at + kCentralHeaderSize, nameLength), flags & kFlagUtf8);
        // A trailing slash marks a folder entry; such an entry must have size zero, checked below.
        member.isDirectory = member.name.endsWith(QLatin1Char('/'));
        member.method = method;
        member.crc = U32(m_bytes, at + 16);
        member.compressedSize = U32(m_bytes, at + 20);
        member.size = U32(m_bytes, at + 24);
        member.localHeaderOffset = U32(m_bytes, at + 42);
        const QString which = QStringLiteral("„%1“").arg(member.name);
        if (flags & kFlagEncrypted) {
            fail(QStringLiteral("Der Eintrag %1 ist verschlüsselt.").arg(which));
        }
        if (method != 0 && method != 8) {
            fail(QStringLiteral("Der Eintrag %1 verwendet die nicht unterstützte Packmethode %2.")
                     .arg(which)
                     .arg(method));
        }
        if (method == 0 && member.compressedSize != member.size) {
            fail(QStringLiteral("Die Größenangaben des Eintrags %1 widersprechen sich.").arg(which));
        }
        // The 30-byte local header must lie before the directory, because it is read before the
        // data offset is known.
        if (member.localHeaderOffset + kLocalHeaderSize > directoryOffset) {
            fail(QStringLiteral("Die Daten des Eintrags %1 liegen außerhalb des Archivs.").arg(which));
        }
        const qsizetype local = qsizetype(member.localHeaderOffset);
        if (U32(m_bytes, local) != kLocalSignature) {
            fail(QStringLiteral("Der Kopf des Eintrags %1 fehlt.").arg(which));
        }
        // The data follows the local header's own name and extra lengths, which may differ from
        // the directory's. Example: a header at 0 with a 9-byte name and no extra field puts the
        // data at 39.
        member.dataOffset =
            member.localHeaderOffset + kLocalHeaderSize + U16(m_bytes, local + 26) + U16(m_bytes, local + 28);
        if (member.dataOffset + member.compressedSize > directoryOffset) {
            fail(QStringLiteral("Die Daten des Eintrags %1 liegen außerhalb des Archivs.").arg(which));
        }
        if (member.isDirectory && member.size != 0) {
            fail(QStringLiteral("Der Ordnereintrag %1 enthält Daten.").arg(which));
        }
        // Because of the short-circuit, a member's size is added to totalSize only after it passed
        // the per-member limit.
        if (member.size > kMaxMemberSize || (totalSize += member.size) > kMaxTotalSize) {
            fail(QStringLiteral("Der Eintrag %1 ist zu groß.").arg(which));
        }
        m_members.append(member);
        at = next;
    }

    // Each member's header and data must stand apart from every other's; shared data would be extracted
    // several times over.
    QList<QPair<quint64, quint64>> ranges;
    // Each range runs from a member's local header up to the end of its data, the end excluded.
    for (const ZipMember& member : m_members) {
        ranges.append({member.localHeaderOffset, member.dataOffset + member.compressedSize});
    }
    // Sorted by start, any overlap shows between neighbours. Example: (0, 100) followed by (90,
    // 200) fails since 90 < 100, and two entries naming the same header fail as well.
    std::sort(ranges.begin(), ranges.end());
    for (qsizetype i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first < ranges[i - 1].second) {
            fail(QStringLiteral("Die Daten zweier Einträge überlappen sich."));
        }
    }
}

// Every constructor and read failure ends here, with the archive's name written in native
// separators.
void ZipArchive::fail(const QString& what) const {
    throw PackageError(kZipError,
                       QStringLiteral("Das Archiv „%1“ ist nicht lesbar: %2").arg(Native(m_name), what));
}

// Works only from the offsets the constructor checked. ExtractZipArchive calls it twice for each
// member: once to verify, once to write.
QByteArray ZipArchive::read(const ZipMember& member) const {
    const QString which = QStringLiteral("„%1“").arg(member.name);
    const qsizetype dataStart = qsizetype(member.dataOffset);
    const auto* input = reinterpret_cast<const Bytef*>(m_bytes.constData() + dataStart);
    QByteArray out;
    if (member.method == 0) {
        // The constructor made compressedSize equal to size for stored entries, so this takes
        // exactly the stored data.
        out = m_bytes.mid(dataStart, qsizetype(member.size));
    } else {
        // Inflated piece by piece, so a size the directory overstates costs no memory; one byte more than
        // the directory says shows a stream that holds more.
        z_stream stream{};
        // Negative window bits select raw deflate without the zlib header, the form ZIP stores.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            fail(QStringLiteral("Der Entpacker ließ sich nicht starten."));
        }
        stream.next_in = const_cast<Bytef*>(input);
        stream.avail_in = uInt(member.compressedSize);
        // Example: a declared size of 100 lets the loop produce at most 101 bytes; reaching 101
        // fails below as larger than stated.
        const quint64 limit = member.size + 1;
        int result = Z_OK;
        while (result == Z_OK && quint64(out.size()) < limit) {
            // Each round adds at most 64 KiB and never goes past limit.
            const qsizetype chunk = qsizetype(qMin<quint64>(limit - quint64(out.size()), 1 << 16));
            const qsizetype before = out.size();
            out.resize(before + chunk);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
            stream.avail_out = uInt(chunk);
            result = inflate(&stream, Z_NO_FLUSH);
            out.resize(before + chunk - qsizetype(stream.avail_out));
            // Input is exhausted without the stream's end, so the stream is truncated. It is
            // reported as damaged below, since result is not Z_STREAM_END.
            if (result == Z_BUF_ERROR && stream.avail_in == 0) {
                break;
            }
        }
        inflateEnd(&stream);
        // Oversize is checked first, so a stream that ran on past the declared size is named as
        // such rather than as damaged.
        if (quint64(out.size()) > member.size) {
            fail(QStringLiteral("Der Eintrag %1 ist größer als angegeben.").arg(which));
        }
        if (result != Z_STREAM_END) {
            fail(QStringLiteral("Die Daten des Eintrags %1 sind beschädigt.").arg(which));
        }
        if (quint64(out.size()) != member.size) {
            fail(QStringLiteral("Der Eintrag %1 hat nicht die angegebene Größe.").arg(which));
        }
    }
    const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())));
    if (crc != member.crc) {
        fail(QStringLiteral("Die Prüfsumme des Eintrags %1 stimmt nicht.").arg(which));
    }
    return out;
}

// Returns an empty string for an acceptable name, otherwise the first reason found. Example: "a/"
// passes, "a//b" and "a/../b" fail on a path part, and "C:x" fails on the colon.
QString UnsafeMemberReason(const QString& name) {
    if (name.isEmpty()) {
        return QStringLiteral("Der Name ist leer.");
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return QStringLiteral("Der Name enthält Steuerzeichen.");
        }
        if (c == QLatin1Char('\\')) {
            return QStringLiteral("Der Name enthält einen umgekehrten Schrägstrich.");
        }
        if (c == QLatin1Char(':')) {
            return QStringLiteral("Der Name enthält einen Doppelpunkt (Laufwerksangabe).");
        }
    }
    if (name.startsWith(QLatin1Char('/'))) {
        return QStringLiteral("Der Pfad ist absolut.");
    }
    QStringList parts = name.split(QLatin1Char('/'));
    // Only one trailing slash is dropped for a folder, so "a//" still leaves an empty part.
    if (name.endsWith(QLatin1Char('/'))) {
        parts.removeLast();
    }
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            return QStringLiteral("Der Pfad enthält einen leeren Abschnitt, „.“ oder „..“.");
        }
    }
    return QString();
}

namespace {

// Both limits count UTF-8 bytes; the path limit covers the target folder plus the member's path.
constexpr int kMaxNamePartBytes = 255;
constexpr int kMaxPathBytes = 4000;

// The message says nothing was unpacked, which holds because every refusal happens in checkMembers
// before any write.
[[noreturn]] void refuseMember(const QString& name, const QString& reason) {
    throw PackageError(kZipError,
                       QStringLiteral("Das Archiv enthält den unzulässigen Eintrag „%1“: %2 Es wurde "
                                      "nichts entpackt.")
                           .arg(name, reason));
}

QString withoutSlash(const QString& name) {
    return name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name;
}

// Names, clashes between members and what the target folder already holds; nothing is written here.
void checkMembers(const ZipArchive& archive, const QString& base) {
    // Keys are case-folded paths without the trailing slash, so names that differ only in case
    // collide, as they would on a case-insensitive file system.
    QHash<QString, const ZipMember*> byKey;
    for (const ZipMember& member : archive.members()) {
        const QString reason = UnsafeMemberReason(member.name);
        if (!reason.isEmpty()) {
            refuseMember(member.name,
                         QStringLiteral("Er könnte außerhalb des Programmordners landen: %1").arg(reason));
        }
        const QString path = withoutSlash(member.name);
        for (const QString& part : path.split(QLatin1Char('/'))) {
            if (part.toUtf8().size() > kMaxNamePartBytes) {
                refuseMember(
                    member.name,
                    QStringLiteral("Ein Namensteil ist länger als %1 Bytes.").arg(kMaxNamePartBytes));
            }
        }
        if ((base + path).toUtf8().size() > kMaxPathBytes) {
            refuseMember(member.name, QStringLiteral("Der Pfad ist für das Dateisystem zu lang."));
        }
        const QString key = path.toCaseFolded();
        const auto found = byKey.constFind(key);
        if (found != byKey.constEnd()) {
            // Only folder entries may share a key, as "a/" and "A/" do; the later one is then
            // skipped.
            if (!(member.isDirectory && found.value()->isDirectory)) {
                refuseMember(
                    member.name,
                    QStringLiteral("Ein anderer Eintrag „%1“ hat denselben Namen.").arg(found.value()->name));
            }
            continue;
        }
        byKey.insert(key, &member);
    }
    // A second pass is needed, since the file-or-folder test needs every member's key in byKey
    // first.
    for (const ZipMember& member : archive.members()) {
        const QStringList parts = withoutSlash(member.name).split(QLatin1Char('/'));
        QString prefix;
        QString on = base;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            prefix += (i ? QStringLiteral("/") : QString()) + parts[i];
            on += (i ? QStringLiteral("/") : QString()) + parts[i];
            // Every part but the last must be a folder, and the last only for a folder entry.
            // Example: for "a/b/c.txt", "a" and "a/b" need folders and "a/b/c.txt" is a file.
            const bool needsFolder = i + 1 < parts.size() || member.isDirectory;
            const auto other = byKey.constFind(prefix.toCaseFolded());
            if (needsFolder && other != byKey.constEnd() && !other.value()->isDirectory) {
                refuseMember(member.name,
                             QStringLiteral("„%1“ ist zugleich eine Datei und ein Ordner.").arg(prefix));
            }
            // Each level is checked against what already exists under the target folder, so a
            // symbolic link at any level is refused.
            const QFileInfo existing(on);
            if (existing.isSymLink()) {
                refuseMember(
                    member.name,
                    QStringLiteral("„%1“ ist im Zielordner eine symbolische Verknüpfung.").arg(Native(on)));
            }
            if (existing.exists() && needsFolder && !existing.isDir()) {
                refuseMember(member.name,
                             QStringLiteral("Im Zielordner liegt an der Stelle des Ordners „%1“ eine Datei.")
                                 .arg(Native(on)));
            }
            if (existing.exists() && !needsFolder && !existing.isFile()) {
                refuseMember(
                    member.name,
                    QStringLiteral("Im Zielordner liegt an der Stelle der Datei „%1“ ein Ordner oder eine "
                                   "Sonderdatei.")
                        .arg(Native(on)));
            }
        }
    }
}

} // namespace

void ExtractZipArchive(const ZipArchive& archive, const QString& targetFolder) {
    // An absolute, cleaned path with one trailing slash, so base plus a member's name is that
    // member's target.
    const QString base = QDir::cleanPath(QFileInfo(targetFolder).absoluteFilePath()) + QLatin1Char('/');
    checkMembers(archive, base);
    // Inflate and verify everything before writing, so a damaged archive leaves no half data folder.
    for (const ZipMember& member : archive.members()) {
        // The results are thrown away; read is called here only for its checks, and each file is
        // inflated again below.
        archive.read(member);
    }
    try {
        FileBatch batch;
        for (const ZipMember& member : archive.members()) {
            const QString path = base + withoutSlash(member.name);
            if (member.isDirectory) {
                batch.createFolder(path);
            } else {
                // The file's parent folder is requested for every file, since an archive need not
                // list its folder entries.
                batch.createFolder(QFileInfo(path).absolutePath());
                batch.write(path, archive.read(member));
            }
        }
        batch.commit();
    } catch (const PackageError&) {
        throw;
    } catch (const SkylatheError& e) {
        throw PackageError(kFileError, e.message() + QStringLiteral(" Es wurde nichts entpackt."));
    }
}

namespace {

// A package file left by an unpacking that was cut short is no package of this program: when the present
// one cannot be written, it goes as well, so that the next step does not unpack it.
void DropStalePackageFile(const QString& zipPath) {
    if (IsRegularFile(zipPath)) {
        QFile::remove(zipPath);
    }
}

void WritePackageFile(const QString& resource, const QString& zipPath) {
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        DropStalePackageFile(zipPath);
        throw PackageError(
            kResourceError,
            QStringLiteral("Das eingebettete Datenpaket „%1“ ist nicht lesbar.").arg(Native(resource)));
    }
    const QByteArray bytes = source.readAll();
    try {
        // A program folder that cannot be made is named with its own reason, not as a missing file.
        CreateFolderPath(QFileInfo(zipPath).absolutePath());
        WriteFileAtomically(zipPath, bytes);
    } catch (const SkylatheError& e) {
        DropStalePackageFile(zipPath);
        throw PackageError(kFileError, e.message());
    }
}

void ExtractPackageFile(const QString& zipPath, const QString& programFolder) {
    QByteArray bytes;
    try {
        // Read errors are recast as PackageError, so that RunStep reports them with the file error
        // type.
        bytes = ReadFileBytes(zipPath);
    } catch (const SkylatheError& e) {
        throw PackageError(kFileError, e.message());
    }
    const ZipArchive archive(std::move(bytes), zipPath);
    ExtractZipArchive(archive, programFolder);
}

void DeletePackageFile(const QString& zipPath) {
    QFile file(zipPath);
    // A missing file counts as an error, which is what this step reports after the writing step
    // failed and dropped the file.
    if (!file.exists()) {
        throw PackageError(kFileError,
                           QStringLiteral("Die Datei „%1“ kann nicht gelöscht werden: Sie ist nicht "
                                          "vorhanden.")
                               .arg(Native(zipPath)));
    }
    // std::remove sets errno on failure, and errno is turned into the system's reason text.
    if (std::remove(QFile::encodeName(zipPath).constData()) != 0) {
        throw PackageError(kFileError, QStringLiteral("Die Datei „%1“ kann nicht gelöscht werden: %2")
                                           .arg(Native(zipPath), SystemErrorText(errno)));
    }
}

// Returns true only when step returns normally. Each caught exception is reported with the caption
// and with its type name or tag put before its message. Any other thrown type is not caught.
template <typename Step> bool RunStep(const PackageReporter& report, Step step) {
    try {
        step();
        return true;
    } catch (const PackageError& e) {
        report(kCaption, e.typeName() + e.message());
    } catch (const SkylatheError& e) {
        report(kCaption, kFileError + e.message());
    } catch (const std::exception& e) {
        report(kCaption, QStringLiteral("EError") + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace

bool UnpackDataPackage(const QString& programFolder, const PackageReporter& report, const QString& resource) {
    const QString folder = WithTrailingSlash(programFolder);
    const QString zipPath = folder + QStringLiteral("XMLD.zip");
    // Each step runs even when an earlier one failed, since RunStep comes before && ok, and ok
    // ends false when any step failed. Example: an unreadable resource drops XMLD.zip, so
    // extraction then reports the file unreadable and deletion reports it missing.
    bool ok = RunStep(report, [&] { WritePackageFile(resource, zipPath); });
    // Lets pending events be handled between the steps.
    QCoreApplication::processEvents();
    ok = RunStep(report, [&] { ExtractPackageFile(zipPath, folder); }) && ok;
    QCoreApplication::processEvents();
    ok = RunStep(report, [&] { DeletePackageFile(zipPath); }) && ok;
    return ok;
}
