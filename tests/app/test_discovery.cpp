/*
 * Drives FindGameFolder against fixture folders built in temporary directories, with the
 * environment variables it reads pointed at them. Each case then checks what it chose, what it
 * asked the recording UI and what it wrote. discovery covers the stored program key and the two
 * installation keys under XDG_CONFIG_DIRS. playerHome builds whole home folders of prefixes,
 * library lists and links through BuildHome. The remaining slots cover a second running copy,
 * relative configuration folders, the bytes read and a full disk. Every case assigns AppFolders()
 * anew before the call and reads the outcome back from AppFolders() and from the key file.
 */
#include "app/FindGameFolder.h"
#include "app/Services.h"
#include "data/Folders.h"
#include "tests/support/DataRows.h"
#include "tests/support/FullDisk.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Test double for the start dialogs: it records each error as "caption|text" in shown, each
// browser start folder in startFolders and the count of browser calls. The browser is answered
// with browseAnswer, which is empty unless a case sets it.
struct RecordingUi : GameFolderUi {
    QString browseAnswer;
    QStringList shown;
    QStringList startFolders;
    int browsed = 0;
    void showStartError(const QString& caption, const QString& text) override {
        shown << caption + "|" + text;
    }
    QString browseForGameFolder(const QString& description, const QString& startFolder) override {
        startFolders << startFolder;
        ++browsed;
        // A wrong description adds an extra entry to shown, so every case that compares shown
        // catches it without a separate check.
        description == GameFolderTexts::browserDescription() ? void() : void(shown << "wrong description");
        return browseAnswer;
    }
};

// A failing QVERIFY here returns only from this helper; the failure is still recorded for the
// calling test.
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Fixtures mark a game folder with this file alone; two bytes are all it holds.
void MakeGame(const QString& folder) {
    WriteFile(folder + "/Bin/Win64/Velmora.exe", "MZ");
}

} // namespace

class TestDiscovery : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    // Both folders live as long as the test object, so the paths set in initTestCase stay valid
    // for every slot; slots that change HOME put m_emptyHome back afterwards.
    QTemporaryDir m_emptyHome;

private Q_SLOTS:
    void initTestCase() {
        // A private runtime folder for this process; secondCopyRefused relies on its probe sharing
        // this folder to be treated as a second copy.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        // The player's real Steam and Wine folders are never looked at.
        qputenv("HOME", m_emptyHome.path().toUtf8());
        qunsetenv("WINEPREFIX");
        qunsetenv("XDG_DATA_HOME");
    }

    void discovery_data();
    void discovery();
    void secondCopyRefused();
    void relativeConfigFolders_data();
    void relativeConfigFolders();
    void playerHome_data();
    void playerHome();
    void eachSourceReadOnce();
    void storedValuesOnAFullDisk_data();
    void storedValuesOnAFullDisk();
};

// Placeholders in the rows: @ = the case's temporary root.
void TestDiscovery::discovery_data() {
    QTest::addColumn<QString>("storedKey"); // program key file content ("" = no key)
    QTest::addColumn<QString>("publisher"); // InstallDir of key 1 ("-" = no key file)
    QTest::addColumn<QString>("launcher");  // InstallDir of key 2
    QTest::addColumn<QString>("gameAt");    // where the game executable exists ("" = nowhere)
    QTest::addColumn<QString>("browse");    // the browser's answer
    // Expected outcome: the return value, the game and mod folders, the number of browser calls
    // and the joined messages; game and mods are read only when ok is true.
    AddColumns<bool, QString, QString, int, QString>("ok", "game", "mods", "browsed", "message");

    // The one message a failed discovery gives, in the caption|text form that RecordingUi records.
    const QString wrong = GameFolderTexts::startErrorCaption() + "|" + GameFolderTexts::notTheGameFolder();
    // The stored key names @/stored, where the game exists, so it is taken as it stands with its
    // absent mod folder @/gone/mods/, and the browser is never asked.
    AddRow("stored location valid, mods folder gone",
           "GameLocation=@/stored\nModLocation=@/gone/mods/\nExtra=1\n", "@/pub", "@/la/", "@/stored", "",
           true, "@/stored", "@/gone/mods/", 0, "");
    // The stored @/old has no game, so the lookup falls through to the publisher key and the key
    // file is rewritten with @/pub.
    AddRow("stored location invalid: key deleted, publisher key",
           "GameLocation=@/old\nModLocation=@/old/mods/\n", "@/pub", "@/la/", "", "", true, "@/pub",
           "@/pub/mods/", 0, "");
    AddRow("publisher key with backslashes, no trailing separator", "", "@\\Spiele\\Velmora", "-", "", "",
           true, "@/Spiele/Velmora", "@/Spiele/Velmora/mods/", 0, "");
    // The mod folder is built from the shortened value plus /mods/.
    AddRow("launcher key: last character dropped", "", "", "@/Spiele/X/", "", "", true, "@/Spiele/X",
           "@/Spiele/X/mods/", 0, "");
    AddRow("stored location without mods folder value: lookup goes on", "GameLocation=@/stored\n", "@/pub",
           "-", "@/stored", "", true, "@/pub", "@/pub/mods/", 0, "");
    AddRow("stored relative mods folder: lookup goes on", "GameLocation=@/stored\nModLocation=mods/\n", "-",
           "@/la/", "@/stored", "", true, "@/la", "@/la/mods/", 0, "");
    AddRow("launcher key without trailing separator keeps its last letter", "", "", "@/Spiele/X", "", "",
           true, "@/Spiele/X", "@/Spiele/X/mods/", 0, "");
    // Neither value is an absolute path on this system, so with no usable key the browser is asked
    // once and its answer @/chosen is taken.
    AddRow("relative key values count as missing", "", "Spiele/Velmora", "C:\\Spiele\\Velmora\\", "@/chosen",
           "@/chosen", true, "@/chosen", "@/chosen/mods/", 1, "");
    AddRow("both keys empty: browser picks the game", "", "", "", "@/chosen", "@/chosen/", true, "@/chosen",
           "@/chosen/mods/", 1, "");
    // No key files and an empty browser answer: the search fails with the not-the-game-folder
    // message.
    AddRow("no key files at all: browser cancelled", "", "-", "-", "", "", false, "", "", 1, wrong);
    AddRow("browser picks a folder without the game", "", "", "", "@/elsewhere", "@/other", false, "", "", 1,
           wrong);
}

void TestDiscovery::discovery() {
    QFETCH(QString, storedKey);
    QFETCH(QString, publisher);
    QFETCH(QString, launcher);
    QFETCH(QString, gameAt);
    QFETCH(QString, browse);
    QFETCH(bool, ok);
    QFETCH(QString, game);
    QFETCH(QString, mods);
    QFETCH(int, browsed);
    QFETCH(QString, message);

    QTemporaryDir tmp;
    const QString root = tmp.path() + "/root";
    QDir().mkpath(root);
    // Replaces every @ in a row value with this case's root folder.
    const auto at = [&](QString s) { return s.replace('@', root); };
    qputenv("XDG_CONFIG_HOME", (tmp.path() + "/home").toUtf8());
    // Only the sys entry ever gets files; the none folder is never created, so the list starts
    // with a folder that does not exist.
    qputenv("XDG_CONFIG_DIRS", (tmp.path() + "/none:" + tmp.path() + "/sys").toUtf8());
    // The program key lives under XDG_CONFIG_HOME, the installation keys under the sys entry of
    // XDG_CONFIG_DIRS.
    const QString keyFile = tmp.path() + "/home/Skylathe/ProgramKey.ini";
    if (!storedKey.isEmpty()) {
        WriteFile(keyFile, at(storedKey).toUtf8());
    }
    if (publisher != "-") {
        // The publisher key file has a section header and CRLF line ends, while the launcher key
        // file below is one bare LF line, so both forms are exercised.
        WriteFile(tmp.path() + "/sys/Kestrow/Velmora.ini",
                  ("[Velmora]\r\nInstallDir=" + at(publisher) + "\r\n").toUtf8());
    }
    if (launcher != "-") {
        WriteFile(tmp.path() + "/sys/Kestrow/Launcher/Installs/4553.ini",
                  ("InstallDir=" + at(launcher) + "\n").toUtf8());
    }
    if (!gameAt.isEmpty()) {
        MakeGame(at(gameAt));
    }
    // Snapshot of the root, used on failure to show that no folder was created there.
    const QStringList before = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Fresh folders for every row, so a game folder found in an earlier row cannot carry over.
    AppFolders() = Folders::ForProgramFolder(tmp.path() + "/prog");
    RecordingUi ui;
    ui.browseAnswer = at(browse);
    QCOMPARE(FindGameFolder(ui), ok);
    QCOMPARE(ui.browsed, browsed);
    QCOMPARE(ui.shown.join(";"), message);

    if (!ok) {
        // Nothing was created and the stale key stays deleted.
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // A stale stored key removed during the lookup is not written back when the search fails.
        QVERIFY(!QFile::exists(keyFile));
        return;
    }
    QCOMPARE(AppFolders().GameFolder, at(game));
    QCOMPARE(AppFolders().ModFolder, at(mods));
    // Both sides still hold @, so raw row texts are compared. In the first row, game @/stored
    // equals the stored GameLocation @/stored, so its mod folder must stay absent. Where the
    // stored key lacks a mod value, game @/pub differs and @/pub/mods/ must have been created.
    if (storedKey.isEmpty() || game != storedKey.section('\n', 0, 0).section('=', 1)) {
        QVERIFY2(QFileInfo(at(mods)).isDir(), qPrintable(at(mods)));
    } else {
        QVERIFY(!QFileInfo(at(mods)).exists()); // a trusted stored location is not checked or repaired
    }

    QFile f(keyFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The rewritten key is compared whole: the found folders, the fixed values, the program folder
    // with a trailing slash, the program version and today's date in the system locale's short
    // format.
    const QString expected =
        "[Skylathe]\nGameLocation=" + at(game) + "\nModLocation=" + at(mods) +
        "\nModLoader=0.9.4\nPrgPath=" + tmp.path() + "/prog/\nHelp=0\nDPVer=" + GetProgramVersion() +
        "\nCompany=Skylathe-Projekt\nTimeStamp=" +
        QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) + "\nDeleteYard=0\n";
    QCOMPARE(QString::fromUtf8(f.readAll()), expected);
    // No temporary or backup file may be left next to the key.
    QVERIFY(QDir(tmp.path() + "/home/Skylathe").entryList(QDir::Files) == QStringList{"ProgramKey.ini"});
}

void TestDiscovery::secondCopyRefused() {
    // This process is the first copy: it takes the guard with a valid stored location.
    QTemporaryDir tmp;
    qputenv("XDG_CONFIG_HOME", (tmp.path() + "/home").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (tmp.path() + "/sys").toUtf8());
    MakeGame(tmp.path() + "/game");
    WriteFile(tmp.path() + "/home/Skylathe/ProgramKey.ini",
              ("GameLocation=" + tmp.path() + "/game\nModLocation=" + tmp.path() + "/game/mods/\n").toUtf8());
    RecordingUi ui;
    // This call takes the single-copy guard in the runtime folder set in initTestCase; the probes
    // below must run into it.
    QVERIFY(FindGameFolder(ui));
    // The key as the first copy left it; the probes must not change a byte of it.
    const QByteArray keyAfterFirst = [&] {
        QFile f(tmp.path() + "/home/Skylathe/ProgramKey.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    const QString probe = QStringLiteral(SHELL_DISCOVERY_PROBE);
    // Two rounds show that a refused copy neither takes nor breaks the guard: the second probe is
    // refused like the first.
    for (int round = 0; round < 2; ++round) {
        QProcess second;
        // The probe inherits this process's environment, including the shared runtime and
        // configuration folders.
        second.start(probe, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 1);
        // The probe prints the message it would show, as caption|text, on standard output.
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()).trimmed(),
                 GameFolderTexts::startErrorCaption() + "|" + GameFolderTexts::alreadyRunning());
        QFile f(tmp.path() + "/home/Skylathe/ProgramKey.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), keyAfterFirst); // the second copy touched nothing
    }

    // With its own runtime folder the same probe is a first copy and starts.
    QTemporaryDir otherRuntime;
    QProcess alone;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the runtime folder differs, so the guard alone decides between refusal and start.
    env.insert("XDG_RUNTIME_DIR", otherRuntime.path());
    alone.setProcessEnvironment(env);
    alone.start(probe, {});
    QVERIFY(alone.waitForFinished(20000));
    QCOMPARE(alone.exitCode(), 0);
}

// HOME, XDG_CONFIG_HOME and XDG_CONFIG_DIRS ("-" unset, "@" the case's folder): a relative value, or a
// relative entry of the list, counts as unset; "~" is the account's home from the user database (an empty
// tmpfs over it in this test). The working folder holds a program key and both installation keys naming
// another game; none of them is read and nothing is written there.
void TestDiscovery::relativeConfigFolders_data() {
    // keyFile is where the new program key must appear after a successful start. An empty game
    // means nothing is found, and the empty browser answer ends the search.
    AddColumns<QString, QString, QString, QString, QString>("home", "configHome", "configDirs", "keyFile",
                                                            "game");
    // XDG_CONFIG_HOME is the relative cfg and counts as unset, so the key goes to HOME's .config
    // rather than to cwd/cfg.
    AddRow("configuration folder relative", "@/home", "cfg", "@/sys",
           "@/home/.config/Skylathe/ProgramKey.ini", "@/game");
    AddRow("configuration folder absolute", "@/home", "@/cfg", "@/sys", "@/cfg/Skylathe/ProgramKey.ini",
           "@/game");
    // With HOME relative and XDG_CONFIG_HOME unset, the key goes below the account's home taken
    // from the user database.
    AddRow("HOME relative", "cfg", "-", "@/sys", "~/.config/Skylathe/ProgramKey.ini", "@/game");
    // The relative cfg and sys entries are skipped, and @/sys supplies the publisher key naming
    // @/game.
    AddRow("relative entries of the folder list", "@/home", "@/cfg", "cfg:sys:@/sys",
           "@/cfg/Skylathe/ProgramKey.ini", "@/game");
    // No usable entry is left, so no installation key is found and the browser is shown once.
    AddRow("folder list of relative entries only", "@/home", "@/cfg", "cfg:sys",
           "@/cfg/Skylathe/ProgramKey.ini", "");
}

void TestDiscovery::relativeConfigFolders() {
    QFETCH(QString, home);
    QFETCH(QString, configHome);
    QFETCH(QString, configDirs);
    QFETCH(QString, keyFile);
    QFETCH(QString, game);

    QString accountHome;
    if (keyFile.startsWith('~')) {
        // Only the ~ row needs the account's home; a 1 MiB tmpfs is mounted over it, so the real
        // folder is neither read nor written.
        const passwd* pw = ::getpwuid(::geteuid());
        accountHome = pw != nullptr && pw->pw_dir != nullptr ? QFile::decodeName(pw->pw_dir) : QString();
        // A non-empty answer from mountTinyDisk is taken as a failed mount, and the row is skipped
        // rather than touching the real home.
        if (accountHome.isEmpty() || !QFileInfo(accountHome).isDir() ||
            !fulldisk::mountTinyDisk(accountHome, 1 << 20).isEmpty())
            QSKIP("No empty tmpfs over the account's home");
    }
    // Unmounts on every exit from the slot, a failed check included, so the account's home is
    // never left covered.
    const auto unmount = qScopeGuard([&] {
        if (!accountHome.isEmpty())
            fulldisk::unmount(accountHome);
    });
    QTemporaryDir tmp;
    const QString root = tmp.path();
    // Besides @, ~ becomes the account's home, which stays empty in the rows that do not use it.
    const auto at = [&](QString s) { return s.replace('@', root).replace('~', accountHome); };
    const QString cwd = root + "/cwd";
    MakeGame(root + "/game");
    // Every key planted below the working folder names this decoy, so finding it would mean a
    // relative value was resolved against the working folder.
    MakeGame(cwd + "/decoy");
    WriteFile(root + "/sys/Kestrow/Velmora.ini", ("InstallDir=" + root + "/game\n").toUtf8());
    // Plants a program key and both installation keys under cwd/cfg and cwd/sys, the folders that
    // the relative values would reach.
    for (const QString& folder : {QStringLiteral("cfg"), QStringLiteral("sys")}) {
        WriteFile(cwd + "/" + folder + "/Skylathe/ProgramKey.ini",
                  ("GameLocation=" + cwd + "/decoy\nModLocation=" + cwd + "/decoy/mods/\n").toUtf8());
        WriteFile(cwd + "/" + folder + "/Kestrow/Velmora.ini", ("InstallDir=" + cwd + "/decoy\n").toUtf8());
        WriteFile(cwd + "/" + folder + "/Kestrow/Launcher/Installs/4553.ini",
                  ("InstallDir=" + cwd + "/decoy/\n").toUtf8());
    }
    QDir().mkpath(root + "/home");
    // - unsets the variable; any other value has @ and ~ replaced before it is set.
    for (const auto& [name, value] : {std::pair{"HOME", home}, std::pair{"XDG_CONFIG_HOME", configHome},
                                      std::pair{"XDG_CONFIG_DIRS", configDirs}}) {
        if (value == "-")
            qunsetenv(name);
        else
            qputenv(name, at(value).toUtf8());
    }
    // Records every entry below the working folder with its size and modification time, so even a
    // rewrite that keeps the size is caught.
    const auto entries = [&] {
        QStringList list;
        for (QDirIterator it(cwd, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            it.next();
            list << it.filePath() + "|" + QString::number(it.fileInfo().size()) + "|" +
                        it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
        }
        list.sort();
        return list;
    };
    const QStringList before = entries();
    const QString oldCurrent = QDir::currentPath();
    // The working folder is cwd only around the call, so any relative value would land on the
    // planted files.
    QDir::setCurrent(cwd);
    AppFolders() = Folders::ForProgramFolder(root + "/prog");

    RecordingUi ui;
    const bool ok = FindGameFolder(ui);

    // The working folder and HOME go back before any check, since a failing QCOMPARE returns from
    // the slot at once.
    QDir::setCurrent(oldCurrent);
    qputenv("HOME", m_emptyHome.path().toUtf8());
    QCOMPARE(entries(), before);
    QCOMPARE(ok, !game.isEmpty());
    QCOMPARE(AppFolders().GameFolder, at(game));
    // Exactly one browser call when nothing is found, none otherwise.
    QCOMPARE(ui.browsed, game.isEmpty() ? 1 : 0);
    // A successful start writes the new program key exactly where the row expects it.
    if (!game.isEmpty())
        QVERIFY2(QFileInfo(at(keyFile)).isFile(), qPrintable(at(keyFile)));
}

namespace {

// Builds a fixture home from lines "<kind> <path>[|<argument>]"; "@" is the case's root, "%" the root as
// a Windows path below Z: with the backslashes doubled as in a registry file, "\n" a line break.
//   F path|content     a file          L path|target   a symbolic link
//   D path             a folder        P path          a FIFO
//   H path|bytes       a sparse file of that size      X path|age   the game's executable, age in days
//   M path             a file nobody may read
void BuildHome(const QStringList& lines, const QString& root) {
    // Example: root /tmp/r turns % into Z:\\tmp\\r, with two backslash characters for each slash,
    // as registry files store them.
    QString windowsRoot = root;
    windowsRoot.replace('/', "\\\\");
    for (QString line : lines) {
        // Order matters: @ and % are replaced first, then the two characters backslash and n
        // become a line break.
        line.replace('@', root).replace('%', "Z:" + windowsRoot).replace("\\n", "\n");
        const QChar kind = line.at(0);
        // The kind letter and one space come first; the path runs to the first |, and the argument
        // is everything after it, so content may itself hold |.
        const QString path = line.mid(2).section('|', 0, 0);
        const QString argument = line.mid(2).section('|', 1);
        // Every kind gets its parent folders made first, links and FIFOs included.
        QDir().mkpath(QFileInfo(path).path());
        if (kind == 'F' || kind == 'M') {
            WriteFile(path, argument.toUtf8());
            if (kind == 'M') {
                // Clears all permission bits, so opening the file for reading fails for an
                // ordinary user.
                QFile(path).setPermissions(QFileDevice::Permissions());
            }
        } else if (kind == 'L') {
            // The link target may be relative to the link's folder, as ../drive_c is in the drive
            // links.
            QVERIFY2(QFile::link(argument, path), qPrintable(line));
        } else if (kind == 'D') {
            QDir().mkpath(path);
        } else if (kind == 'P') {
            // Opening a FIFO for reading waits for a writer that never comes, so a reader that
            // does not avoid it hangs.
            QVERIFY(::mkfifo(path.toLocal8Bit().constData(), 0644) == 0);
        } else if (kind == 'H') {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing an empty file leaves a sparse file, so even the 4 GiB rows take almost no
            // disk space.
            QVERIFY(f.resize(argument.toLongLong()));
        } else if (kind == 'X') {
            MakeGame(path);
            QFile exe(GameExecutableIn(path));
            QVERIFY(exe.open(QIODevice::ReadWrite));
            // Backdates the executable by the argument in days: |30 sets its modification time
            // thirty days back, which lets rows rank copies by age.
            QVERIFY(exe.setFileTime(QDateTime::currentDateTime().addDays(-argument.toInt()),
                                    QFileDevice::FileModificationTime));
        }
    }
}

// Returns a BuildHome F line for a prefix's system.reg with one key below
// Software\\Wow6432Node\\Kestrow; key and value are inserted as given, so callers double their
// backslashes themselves.
QString Registry(const QString& key, const QString& value) {
    return "F @/PREFIX/system.reg|WINE REGISTRY Version 2\n;; All keys relative to "
           "\\\\Machine\n\n#arch=win64\n\n"
           "[Software\\\\Wow6432Node\\\\Kestrow\\\\" +
           key +
           "] 1733900000\n#time=1d94b1c2a3e4f50\n"
           "\"InstallDir\"=\"" +
           value + "\"\n\"Version\"=dword:00000012\n";
}

// A registry file of a prefix: "@/PREFIX" in the line is the prefix folder.
QString RegistryIn(const QString& prefix, const QString& key, const QString& value) {
    return Registry(key, value).replace("@/PREFIX", prefix);
}

// Returns a BuildHome F line for the library list file: one block per library in the order given,
// keyed by its index and holding its path.
QString Vdf(const QStringList& libraries) {
    QString vdf = "F @/home/.local/share/Steam/steamapps/libraryfolders.vdf|\"libraryfolders\"\n{\n";
    for (int i = 0; i < libraries.size(); ++i) {
        vdf += QString("\t\"%1\"\n\t{\n\t\t\"path\"\t\t\"%2\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n"
                       "\t\t\t\"228980\"\t\t\"0\"\n\t\t}\n\t}\n")
                   .arg(i)
                   .arg(libraries[i]);
    }
    return vdf + "}\n";
}

} // namespace

void TestDiscovery::playerHome_data() {
    QTest::addColumn<QStringList>("home");    // the fixture, see BuildHome
    QTest::addColumn<QString>("winePrefix");  // $WINEPREFIX ("" = unset)
    QTest::addColumn<QString>("game");        // the folder found ("" = none: the browser is cancelled)
    QTest::addColumn<QString>("browseStart"); // where the browser opened ("" = not shown)

    // These paths still hold @; BuildHome resolves them in fixtures, and at() resolves them in
    // expected results.
    const QString steam = "@/home/.local/share/Steam";
    const QString lib2 = "@/mnt/games/SteamLibrary";
    const QString protonPfx = steam + "/steamapps/compatdata/2239550/pfx";
    // Drive links of that prefix, c: to its drive_c and z: to the file system root, so C: and Z:
    // values can be turned into paths.
    const QStringList proton = {"L " + protonPfx + "/dosdevices/c:|../drive_c",
                                "L " + protonPfx + "/dosdevices/z:|/"};

    // The game sits only in the second library; the other game's folder in the first must not be
    // taken.
    AddRow("native Steam with a second library",
           QStringList{Vdf({steam, lib2}), "X " + lib2 + "/steamapps/common/Velmora|1",
                       "D " + steam + "/steamapps/common/Other Game"},
           "", lib2 + "/steamapps/common/Velmora", "");
    AddRow("Flatpak Steam",
           QStringList{"X "
                       "@/home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/"
                       "Velmora|1"},
           "", "@/home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Velmora", "");
    AddRow("Snap Steam through ~/.steam/steam",
           QStringList{"L @/home/.steam/steam|@/home/snap/steam/common/.local/share/Steam",
                       "X @/home/snap/steam/common/.local/share/Steam/steamapps/common/Velmora|1"},
           "", "@/home/snap/steam/common/.local/share/Steam/steamapps/common/Velmora", "");
    AddRow("Proton prefix: publisher key, game in drive_c",
           (QStringList{RegistryIn(protonPfx, "Velmora", "C:\\\\Program Files (x86)\\\\Kestrow\\\\Velmora"),
                        "X " + protonPfx + "/drive_c/Program Files (x86)/Kestrow/Velmora|1"} +
            proton),
           "", protonPfx + "/drive_c/Program Files (x86)/Kestrow/Velmora", "");
    // The key spells GAMES\\velmora while the disk has Games/Velmora; the expected result uses the
    // spelling on disk.
    AddRow(
        "~/.wine: launcher key ending in a backslash, other letter case",
        QStringList{RegistryIn("@/home/.wine", "Launcher\\\\Installs\\\\4553", "C:\\\\GAMES\\\\velmora\\\\"),
                    "L @/home/.wine/dosdevices/c:|../drive_c", "X @/home/.wine/drive_c/Games/Velmora|1"},
        "", "@/home/.wine/drive_c/Games/Velmora", "");
    // % turns the value into a Z: path below the root; the \xfc escape must come out as the ü of
    // the expected folder.
    AddRow("$WINEPREFIX: a Z: path, escaped characters",
           QStringList{RegistryIn("@/pfx", "Velmora", "%\\\\Spiele\\\\M\\xfcnze"), "L @/pfx/dosdevices/z:|/",
                       "X @/Spiele/Münze|1"},
           "@/pfx", "@/Spiele/Münze", "");
    AddRow("Lutris game prefix",
           QStringList{"F @/home/.config/lutris/games/velmora-1700000000.yml|game:\n  exe: x.exe\n  prefix: "
                       "~/Games/velmora\nwine:\n  version: lutris-7.2\n",
                       RegistryIn("@/home/Games/velmora", "Velmora", "C:\\\\Velmora"),
                       "L @/home/Games/velmora/dosdevices/c:|../drive_c",
                       "X @/home/Games/velmora/drive_c/Velmora|1"},
           "", "@/home/Games/velmora/drive_c/Velmora", "");
    // The prefix has a drive_c but no executable; the key's folder is still taken because no
    // source has the game, and its mods folder must exist afterwards.
    AddRow("Lutris game of a newer Lutris, launcher key",
           QStringList{"F @/home/.local/share/lutris/games/velmora.yml|wine:\n  prefix: '@/Lutris Prefix'\n",
                       RegistryIn("@/Lutris Prefix", "Launcher\\\\Installs\\\\4553", "C:\\\\Velmora\\\\"),
                       "L @/Lutris Prefix/dosdevices/c:|../drive_c", "D @/Lutris Prefix/drive_c"},
           "", "@/Lutris Prefix/drive_c/Velmora", "");
    const QString bottle = "@/home/.var/app/com.usebottles.bottles/data/bottles/bottles/Kestrow";
    AddRow("bottle of the Flatpak Bottles",
           QStringList{RegistryIn(bottle, "Velmora", "C:\\\\Games\\\\Velmora"),
                       "L " + bottle + "/dosdevices/c:|../drive_c",
                       "X " + bottle + "/drive_c/Games/Velmora|1"},
           "", bottle + "/drive_c/Games/Velmora", "");
    AddRow("game of the Flatpak Lutris",
           QStringList{
               "F @/home/.var/app/net.lutris.Lutris/data/lutris/games/kestrow-1700000000.yml|game:\n  "
               "prefix: ~/Games/kestrow\n",
               RegistryIn("@/home/Games/kestrow", "Launcher\\\\Installs\\\\4553", "C:\\\\Velmora\\\\"),
               "L @/home/Games/kestrow/dosdevices/c:|../drive_c", "X @/home/Games/kestrow/drive_c/Velmora|1"},
           "", "@/home/Games/kestrow/drive_c/Velmora", "");
    // The same fixture once for each prefix location, each row named after its prefix path.
    for (const QString& prefix : {QStringLiteral("@/home/Games/Heroic/Prefixes/default/Velmora"),
                                  QStringLiteral("@/home/Games/Heroic/Prefixes/Velmora"),
                                  QStringLiteral("@/home/.local/share/wineprefixes/kestrow")}) {
        AddRow(qPrintable("prefix " + prefix),
               QStringList{RegistryIn(prefix, "Velmora", "C:\\\\Velmora"),
                           "L " + prefix + "/dosdevices/c:|../drive_c", "X " + prefix + "/drive_c/Velmora|1"},
               "", prefix + "/drive_c/Velmora", "");
    }
    // The copies are 30 days old in the first library and 2 days old in lib2, and the lib2 copy is
    // expected.
    AddRow("several Steam libraries: the newest executable",
           QStringList{Vdf({steam, lib2}), "X " + steam + "/steamapps/common/Velmora|30",
                       "X " + lib2 + "/steamapps/common/Velmora|2",
                       "X " + lib2 + "/steamapps/common/Velmora Old|9"},
           "", lib2 + "/steamapps/common/Velmora", "");
    AddRow("several prefixes: the one holding the game",
           (QStringList{RegistryIn("@/home/.wine", "Velmora", "C:\\\\Old\\\\Velmora"),
                        "L @/home/.wine/dosdevices/c:|../drive_c",
                        RegistryIn(protonPfx, "Velmora", "C:\\\\Velmora"),
                        "X " + protonPfx + "/drive_c/Velmora|1"} +
            proton),
           "", protonPfx + "/drive_c/Velmora", "");
    // The expected game is the one named by the .wine publisher key, over both the launcher key's
    // copy and the library copy.
    AddRow("publisher key before the launcher key and the Steam libraries",
           (QStringList{RegistryIn(protonPfx, "Launcher\\\\Installs\\\\4553", "C:\\\\Launcher\\\\"),
                        "X " + protonPfx + "/drive_c/Launcher|3",
                        RegistryIn("@/home/.wine", "Velmora", "C:\\\\Velmora"),
                        "L @/home/.wine/dosdevices/c:|../drive_c", "X @/home/.wine/drive_c/Velmora|1",
                        "X " + steam + "/steamapps/common/Velmora|2"} +
            proton),
           "", "@/home/.wine/drive_c/Velmora", "");
    // A key left behind by an earlier installation names a folder without the game: it loses to a source
    // that has the game, and counts only where no source has it (the Lutris row above).
    AddRow("key of a removed installation: the launcher key's game",
           (QStringList{RegistryIn("@/home/.wine", "Velmora", "C:\\\\Games\\\\Velmora"),
                        "L @/home/.wine/dosdevices/c:|../drive_c", "D @/home/.wine/drive_c",
                        RegistryIn(protonPfx, "Launcher\\\\Installs\\\\4553", "C:\\\\Kestrow\\\\Velmora\\\\"),
                        "X " + protonPfx + "/drive_c/Kestrow/Velmora|1",
                        "X " + steam + "/steamapps/common/Velmora|2"} +
            proton),
           "", protonPfx + "/drive_c/Kestrow/Velmora", "");
    // The key's Z: path points into a library folder that no longer exists; lib2 from the library
    // list has the game and wins.
    AddRow("key of a moved Steam library: the game where it is now",
           (QStringList{Vdf({steam, lib2}),
                        RegistryIn(protonPfx, "Velmora", "Z:\\\\old\\\\steamapps\\\\common\\\\Velmora"),
                        "X " + lib2 + "/steamapps/common/Velmora|1"} +
            proton),
           "", lib2 + "/steamapps/common/Velmora", "");
    AddRow("unmapped drive, relative and device values: lookup goes on",
           QStringList{RegistryIn("@/home/.wine", "Velmora", "D:\\\\Velmora"),
                       "L @/home/.wine/dosdevices/c:|../drive_c", RegistryIn("@/pfx", "Velmora", "Velmora"),
                       "F @/sys/Kestrow/Velmora.ini|InstallDir=C:\\Program Files (x86)\\Kestrow\\Velmora",
                       "F @/sys/Kestrow/Launcher/Installs/4553.ini|InstallDir=Games/Velmora/",
                       "X @/home/.local/share/Steam/steamapps/common/Velmora|1"},
           "@/pfx", "@/home/.local/share/Steam/steamapps/common/Velmora", "");
    // The browser opens in the common folder of lib2, the first listed library, even though the
    // default library's steamapps folder exists too.
    AddRow("nothing found: browser in the first Steam library",
           QStringList{Vdf({lib2}), "D " + lib2 + "/steamapps/common", "D " + steam + "/steamapps"}, "", "",
           lib2 + "/steamapps/common");
    AddRow("nothing found, no Steam: browser in the home folder", QStringList{"D @/home/.wine"}, "", "",
           "@/home");

    // Files that are damaged, empty, huge, unreadable or loop: skipped without a word.
    const QString found = "X @/home/snap/steam/common/.local/share/Steam/steamapps/common/Velmora|1";
    const QString foundAt = "@/home/snap/steam/common/.local/share/Steam/steamapps/common/Velmora";
    AddRow("damaged files",
           QStringList{"F " + steam +
                           "/steamapps/libraryfolders.vdf|\"libraryfolders\" { \"0\" { \"path\" "
                           "\"@/nowhere\" } } } \"",
                       "F @/home/.wine/system.reg|WINE REGISTRY Version "
                       "2\n[Software\\\\Wow6432Node\\\\Kestrow\\\\Velmora\n"
                       "\"InstallDir\"=\"C:\\\\Velmora",
                       "F "
                       "@/pfx/"
                       "system.reg|REGEDIT4\n[Software\\\\Wow6432Node\\\\Kestrow\\\\Velmora]\n\"InstallDir\"="
                       "\"C:\\\\V\"",
                       "F @/home/.config/lutris/games/broken.yml|game: [\n  prefix: \"@/home/.wine", found},
           "@/pfx", foundAt, "");
    AddRow("empty files",
           QStringList{"F " + steam + "/steamapps/libraryfolders.vdf|", "F @/home/.wine/system.reg|",
                       "F @/home/.config/lutris/games/empty.yml|", found},
           "", foundAt, "");
    // Sparse files of 1 GiB and 4 GiB; the row passes only once the search has got past them.
    AddRow("huge files",
           QStringList{"H " + steam + "/steamapps/libraryfolders.vdf|1073741824",
                       "H @/home/.wine/system.reg|4294967296", found},
           "", foundAt, "");
    // A folder where the library list should be, FIFOs that would block a read, and a file without
    // read permission.
    AddRow("unreadable files",
           QStringList{"D " + steam + "/steamapps/libraryfolders.vdf", "P @/home/.wine/system.reg",
                       "M @/pfx/system.reg|WINE REGISTRY Version 2\n",
                       "P @/home/.config/lutris/games/fifo.yml", found},
           "@/pfx", foundAt, "");
    // Links to themselves and in a pair, a listed library that is a looping link, a looping prefix
    // link and a .wine that points to itself.
    AddRow("symbolic link loops",
           QStringList{"L @/home/.steam/steam|@/home/.steam/steam",
                       "L @/home/.steam/root|@/home/.steam/loop2", "L @/home/.steam/loop2|@/home/.steam/root",
                       Vdf({"@/home/.steam/steam", steam + "/steamapps/common/loop"}),
                       "L " + steam + "/steamapps/common/loop|loop",
                       "L " + steam + "/steamapps/compatdata/1/pfx|pfx", "L @/home/.wine|@/home/.wine",
                       found},
           "", foundAt, "");
}

void TestDiscovery::playerHome() {
    QFETCH(QStringList, home);
    QFETCH(QString, winePrefix);
    QFETCH(QString, game);
    QFETCH(QString, browseStart);

    QTemporaryDir tmp;
    const QString root = tmp.path();
    const auto at = [&](QString s) { return s.replace('@', root); };
    // The fixture is built before the environment points at it; home and cwd are made even when
    // the fixture leaves them out.
    BuildHome(home, root);
    QDir().mkpath(root + "/home");
    QDir().mkpath(root + "/cwd");
    // HOME, both configuration variables and, where the row gives one, WINEPREFIX point into the
    // fixture; XDG_DATA_HOME stays unset from initTestCase.
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + "/sys").toUtf8());
    if (!winePrefix.isEmpty()) {
        qputenv("WINEPREFIX", at(winePrefix).toUtf8());
    }
    const QString oldCurrent = QDir::currentPath();
    // An empty working folder, checked afterwards to be still empty.
    QDir::setCurrent(root + "/cwd");
    AppFolders() = Folders::ForProgramFolder(root + "/prog");

    RecordingUi ui;
    const bool ok = FindGameFolder(ui);

    // Process state is restored before the checks, because a failing check leaves the slot at
    // once.
    QDir::setCurrent(oldCurrent);
    qunsetenv("WINEPREFIX");
    qputenv("HOME", m_emptyHome.path().toUtf8());

    // Nothing is ever made relative to the working directory.
    QCOMPARE(QDir(root + "/cwd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), {});
    // A start folder is recorded only if the browser was shown.
    QCOMPARE(ui.startFolders, browseStart.isEmpty() ? QStringList() : QStringList{at(browseStart)});
    if (game.isEmpty()) {
        QVERIFY(!ok);
        QCOMPARE(ui.shown,
                 {GameFolderTexts::startErrorCaption() + "|" + GameFolderTexts::notTheGameFolder()});
        return;
    }
    QVERIFY(ok);
    QCOMPARE(ui.shown, {});
    QCOMPARE(AppFolders().GameFolder, at(game));
    // The mod folder is the game folder plus /mods/ and must exist on disk afterwards.
    QCOMPARE(AppFolders().ModFolder, at(game) + "/mods/");
    QVERIFY(QFileInfo(at(game) + "/mods").isDir());
}

// The bytes this process has read so far (the kernel's count, /proc/self/io).
qint64 BytesRead() {
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // rchar counts every byte this process has read through read calls, whatever the file, so the
    // measure also includes the small read of /proc/self/io itself.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    // -1 when the file or its rchar line is missing; the caller checks that the first value is not
    // negative.
    return -1;
}

// A search that goes on to the launcher's key and the Steam libraries reads each prefix's registry once: a
// Proton prefix's registry runs to megabytes.
void TestDiscovery::eachSourceReadOnce() {
    QTemporaryDir tmp;
    const QString root = tmp.path();
    const QString pfx = root + "/home/.local/share/Steam/steamapps/compatdata/2239550/pfx";
    // The registry holds only the launcher key, so the search must go past the publisher key
    // before it finds the game.
    QString registry = RegistryIn(pfx, "Launcher\\\\Installs\\\\4553", "C:\\\\Velmora\\\\");
    registry.replace("@", root);
    // 40000 filler keys of some fifty bytes each push the file past the 2 MB the next check asks
    // for.
    for (int i = 0; i < 40000; ++i)
        registry += QString("\n[Software\\\\Filler\\\\%1] 1733900000\n\"Value\"=\"abcdefgh\"").arg(i);
    BuildHome({registry, "L " + pfx + "/dosdevices/c:|../drive_c", "X " + pfx + "/drive_c/Velmora|1"}, root);
    const qint64 registryBytes = QFileInfo(pfx + "/system.reg").size();
    QVERIFY(registryBytes > 2'000'000);
    QDir().mkpath(root + "/home");
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + "/sys").toUtf8());
    AppFolders() = Folders::ForProgramFolder(root + "/prog");

    RecordingUi ui;
    // Only FindGameFolder is measured; building the fixture above does not count.
    const qint64 before = BytesRead();
    const bool ok = FindGameFolder(ui);
    const qint64 read = BytesRead() - before;
    qputenv("HOME", m_emptyHome.path().toUtf8());

    QVERIFY(ok);
    QCOMPARE(AppFolders().GameFolder, pfx + "/drive_c/Velmora");
    // At least one full read and less than one and a half: for a 2.4 MB registry the allowed range
    // runs from 2.4 MB up to just under 3.6 MB, so a second full read fails.
    QVERIFY2(before >= 0 && read >= registryBytes && read < registryBytes + registryBytes / 2,
             qPrintable(QString("%1 bytes read of a registry of %2").arg(read).arg(registryBytes)));
}

void TestDiscovery::storedValuesOnAFullDisk_data() {
    // message is the expected caption|text, with @ standing for the mounted configuration folder.
    AddColumns<bool, QString>("sameProgramFolder", "message");
    AddRow("values current: nothing to write, no message", true, "");
    AddRow("program folder moved: the failed write is reported", false,
           GameFolderTexts::startErrorCaption() +
               "|Die Programmeinstellungen können nicht gespeichert werden.\n\n"
               "Die Datei \"@/Skylathe/ProgramKey.ini\" kann nicht geschrieben werden: "
               "Auf dem Datenträger ist kein Platz mehr frei. "
               "Bitte schaffen Sie Platz auf dem Datenträger und versuchen Sie es dann erneut.");
}

// A start stores the program values; on a full disk it writes only when they changed, and the stored key
// stays byte for byte either way.
void TestDiscovery::storedValuesOnAFullDisk() {
    QFETCH(bool, sameProgramFolder);
    QFETCH(QString, message);
    // Needs the private mount namespace that main tries to enter; without it the case is skipped
    // and the reason is given.
    if (!fulldisk::namespaceProblem().isEmpty()) {
        QSKIP(qPrintable("Kein privater Mount-Namensraum: " + fulldisk::namespaceProblem()));
    }
    QTemporaryDir tmp;
    const QString config = tmp.path() + "/config";
    QDir().mkpath(config);
    // A 64 KiB tmpfs over the configuration folder, small enough to be filled completely.
    if (!fulldisk::mountTinyDisk(config, 65536).isEmpty()) {
        QSKIP("Im privaten Namensraum lässt sich kein tmpfs einhängen.");
    }
    // Unmounts on every exit from the slot, a failed check included.
    const auto unmount = qScopeGuard([&] { fulldisk::unmount(config); });
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_CONFIG_DIRS", (tmp.path() + "/sys").toUtf8());
    MakeGame(tmp.path() + "/game");
    WriteFile(config + "/Skylathe/ProgramKey.ini",
              ("GameLocation=" + tmp.path() + "/game\nModLocation=" + tmp.path() + "/game/mods/\n").toUtf8());
    AppFolders() = Folders::ForProgramFolder(tmp.path() + "/prog");
    RecordingUi first;
    // The first start writes the full program key while the disk still has room, with no message.
    QVERIFY(FindGameFolder(first));
    QCOMPARE(first.shown, QStringList());

    // From here on, every write to the configuration folder fails for lack of space.
    fulldisk::fill(config);
    const auto stored = [&] {
        QFile f(config + "/Skylathe/ProgramKey.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = stored();
    // The first start stored this program folder, which decides whether the second start has
    // anything to write.
    QVERIFY(before.contains(("PrgPath=" + tmp.path() + "/prog/\n").toUtf8()));
    // Same folder: the values are current and nothing is written. Moved: PrgPath changes, the
    // write fails and the failure is reported.
    AppFolders() = Folders::ForProgramFolder(tmp.path() + (sameProgramFolder ? "/prog" : "/moved"));
    RecordingUi second;
    QVERIFY(FindGameFolder(second)); // the folders are known: the program runs either way
    QCOMPARE(second.shown.join(";"), QString(message).replace('@', config));
    // The key is unchanged byte for byte, so a failed write must neither truncate nor replace it.
    QCOMPARE(stored(), before);
    // No temporary file may be left behind, hidden ones included.
    QCOMPARE(QDir(config + "/Skylathe").entryList(QDir::Files | QDir::Hidden), QStringList{"ProgramKey.ini"});
}

int main(int argc, char* argv[]) {
    // Entered before the application object and before any test; namespaceProblem later tells the
    // full-disk case whether this worked.
    fulldisk::enterPrivateMountNamespace();
    QCoreApplication app(argc, argv);
    TestDiscovery test;
    // qExec runs the slots with the command-line arguments, so single slots or rows can still be
    // picked.
    return QTest::qExec(&test, argc, argv);
}
#include "test_discovery.moc"
