/*
 * Runs the Steam, Wine registry and Lutris readers, the prefix path mapper, the small-file reader
 * and the publisher search under Qt Test. readers_data makes one row per input file found on disk,
 * and readers feeds that file to the matching reader and compares the result with the ".expected"
 * file beside it. prefixPaths builds a throwaway Wine prefix with drive links for each row.
 * smallFile and publisherSearch check size limits, special files and case-blind matching directly.
 */
#include "app/platform/AsciiText.h"
#include "app/platform/LutrisGameFile.h"
#include "app/platform/SmallFile.h"
#include "app/platform/SteamLibraryFile.h"
#include "app/platform/WinePrefixPath.h"
#include "app/platform/WineRegistry.h"
#include "tests/support/DataRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The readers of Steam's, Wine's and Lutris' files. Every input file below gamesources/ is a case: its
// ".expected" file beside it holds the result (one line per library folder; "(none)" for no value). A
// file that ever broke a reader is kept there.
class TestGameSources : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data();
    void readers();
    void prefixPaths_data();
    void prefixPaths();
    void smallFile();
    void publisherSearch_data();
    void publisherSearch();
};

namespace {
// An unopenable file reads as "(missing)" rather than as empty, so a lost ".expected" file cannot
// match a reader that printed nothing.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Renders a result in the ".expected" format: one value per line, or "(none)\n" for an absent
// registry value. Any kind other than registry and vdf goes to the Lutris reader, whose empty
// prefix renders as an empty string.
QString RunReader(const QString& kind, const QByteArray& input) {
    const std::string_view text(input.constData(), static_cast<size_t>(input.size()));
    if (kind == "registry") {
        const auto value =
            platform::WineRegistryString(text, "Software\\Wow6432Node\\Kestrow\\Velmora", "InstallDir");
        return value ? QString::fromStdString(*value) + "\n" : QStringLiteral("(none)\n");
    }
    if (kind == "vdf") {
        QString out;
        for (const std::string& path : platform::SteamLibraryPaths(text))
            out += QString::fromStdString(path) + "\n";
        return out;
    }
    const std::string prefix = platform::LutrisWinePrefix(text, "/home/me");
    return prefix.empty() ? QString() : QString::fromStdString(prefix) + "\n";
}
} // namespace

void TestGameSources::readers_data() {
    AddColumns<QString, QString>("kind", "input");
    const QString root = QStringLiteral(SKYLATHE_TEST_DATA "/gamesources");
    for (const QString& kind : QStringList{"registry", "vdf", "lutris"}) {
        const QDir dir(root + "/" + kind);
        // Only .reg, .vdf and .yml files become rows, so the ".expected" files in the same folder
        // are skipped.
        const QStringList inputs = dir.entryList(QDir::Files).filter(QRegularExpression("\\.(reg|vdf|yml)$"));
        // A kind folder with no cases fails here instead of passing with zero rows.
        QVERIFY(!inputs.isEmpty());
        for (const QString& input : inputs)
            AddRow(qPrintable(kind + "/" + input), kind, dir.filePath(input));
    }
}

void TestGameSources::readers() {
    QFETCH(QString, kind);
    QFETCH(QString, input);
    // Dropping the last extension maps "a.b.reg" to "a.b.expected".
    const QString expected = QString::fromUtf8(Read(input.section('.', 0, -2) + ".expected"));
    QCOMPARE(RunReader(kind, Read(input)), expected);
}

// "@" is the prefix folder of the case.
void TestGameSources::prefixPaths_data() {
    AddTextRowsFromFile(QStringLiteral(SKYLATHE_TEST_DATA "/cases/prefix_paths.json"));
}

void TestGameSources::prefixPaths() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QTemporaryDir prefix;
    QVERIFY(QDir().mkpath(prefix.path() + "/drive_c/Games/Velmora"));
    QVERIFY(QDir().mkpath(prefix.path() + "/dosdevices"));
    // The relative target makes c: resolve inside the prefix. z: points at the root, and e: points
    // at a path that does not exist.
    QVERIFY(QFile::link("../drive_c", prefix.path() + "/dosdevices/c:"));
    QVERIFY(QFile::link("/", prefix.path() + "/dosdevices/z:"));
    QVERIFY(QFile::link("/nowhere/at/all", prefix.path() + "/dosdevices/e:"));
    // The temporary path may pass through symlinks, so "@" is replaced by the resolved prefix
    // path.
    const QString canonical = QFileInfo(prefix.path()).canonicalFilePath();
    QCOMPARE(QString::fromStdString(platform::MapPrefixPath(prefix.path().toStdString(), path.toStdString())),
             QString(folder).replace('@', canonical));
}

void TestGameSources::smallFile() {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    QFile f(dir.path() + "/ten");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();
    // A limit equal to the file size still reads the file, but a limit one byte smaller gives no
    // value.
    QCOMPARE(platform::ReadSmallFile(base + "/ten", 10).value_or("(none)"), std::string("0123456789"));
    QVERIFY(!platform::ReadSmallFile(base + "/ten", 9));
    QCOMPARE(platform::ReadSmallFile(base + "/ten", 1 << 20).value_or("(none)"), std::string("0123456789"));
    QVERIFY(!platform::ReadSmallFile(base + "/missing", 100));
    QVERIFY(!platform::ReadSmallFile(base, 100)); // a folder
    QVERIFY(::mkfifo((base + "/fifo").c_str(), 0644) == 0);
    // Opening a FIFO that has no writer would block.
    QVERIFY(!platform::ReadSmallFile(base + "/fifo", 100)); // no writer: must not block
    // A link to itself cannot be resolved.
    QVERIFY(QFile::link(dir.path() + "/loop", dir.path() + "/loop"));
    QVERIFY(!platform::ReadSmallFile(base + "/loop", 100));
}

// Registries that do not name the publisher are passed over unread; the search must never miss it.
void TestGameSources::publisherSearch_data() {
    AddColumns<QString, bool>("text", "found");
    // Each "\\\\" in the source gives two backslashes, as a .reg file escapes them.
    AddRow("key line", "[Software\\\\Wow6432Node\\\\Kestrow\\\\Velmora] 1700000000", true);
    AddRow("other letter case", "[software\\\\KESTROW\\\\velmora]", true);
    AddRow("mixed letter case", "xKeStRoWx", true);
    AddRow("whole text", "kestrow", true);
    AddRow("at the very end", "abcdefghijklmnopkestrow", true);
    // A partial match that fails on its last letter must not skip the overlapping occurrence that
    // follows.
    AddRow("after a false start", "kestrokestrowx", true);
    AddRow("after a near miss at the end letter", "kestrxw kestrow", true);
    AddRow("absent", "[Software\\\\Valve\\\\Steam]\n\"InstallPath\"=\"C:\\\\Steam\"", false);
    // Both halves of the word appear, but never the whole word in one run.
    AddRow("one letter short", "estrow kestro", false);
    AddRow("shorter than the word", "kes", false);
    AddRow("empty", "", false);
}

void TestGameSources::publisherSearch() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    const QByteArray bytes = text.toUtf8();
    QCOMPARE(
        platform::ContainsIgnoringCase(std::string_view(bytes.constData(), size_t(bytes.size())), "Kestrow"),
        found);
}

QTEST_GUILESS_MAIN(TestGameSources)
#include "test_gamesources.moc"
