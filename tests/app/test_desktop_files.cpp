/*
 * Each check starts a real program and judges it only by exit code and output. The validators and
 * the two built binaries run through RunProgram, and every _data slot feeds its rows to the test
 * slot of the same name. The display checks strip the display variables from a copy of the system
 * environment, so no window can open. The install check runs cmake --install into a temporary
 * prefix and inspects what lands there. RunProgram turns a failed start, a timeout or a crash into
 * exit code -1, so each of these shows up as a plain mismatch.
 */
#include "tests/support/DataRows.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// What a desktop sees of the program: the launcher entry, the AppStream metadata, the installed files,
// and the answers to --version and --help without a display.
class TestDesktopFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs the slot named without the _data suffix once for each row added here;
    // installedFiles and answerToAFullDisk take no rows.
    void validators_data();
    void validators();
    void informationOptions_data();
    void informationOptions();
    void installedFiles();
    void noDisplay_data();
    void noDisplay();
    void answerToAFullDisk();
};

namespace {
// Source-tree folder, so the validators check the files as they are written rather than an
// installed copy; the trailing slash lets file names be appended directly.
const QString kDesktopDir = QStringLiteral(SKYLATHE_SOURCE_DIR "/app/desktop/");

// Outcome of one child run: exitCode stays -1 and both texts stay empty when the child did not
// start or did not finish in time.
struct Run {
    int exitCode = -1;
    QString out, err;
};

Run RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run run;
    // Two minutes per run; on a timeout the empty Run goes back and the QProcess destructor kills
    // the child.
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return run;
    // A crash also counts as -1, whatever exitCode() would report, while its output is still
    // collected for the failure text.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
} // namespace

void TestDesktopFiles::validators_data() {
    // tool is looked up on PATH at run time; the arguments carry absolute paths, so the working
    // folder does not matter.
    AddColumns<QString, QStringList>("tool", "arguments");
    AddRow("desktop file", "desktop-file-validate",
           QStringList{kDesktopDir + "org.skylathe.Skylathe.desktop"});
    // --no-net keeps the metadata check offline.
    AddRow("AppStream metadata", "appstreamcli",
           QStringList{"validate", "--no-net", kDesktopDir + "org.skylathe.Skylathe.metainfo.xml"});
}

void TestDesktopFiles::validators() {
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    const QString program = QStandardPaths::findExecutable(tool);
    // A missing tool fails the row instead of skipping it, and the failure text says how to get
    // it.
    QVERIFY2(!program.isEmpty(), qPrintable(tool + " is missing; scripts/install-deps installs it"));
    const Run run = RunProgram(program, arguments, QProcessEnvironment::systemEnvironment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    // Exit code 0 is not enough: the lowercase word error anywhere in either stream also fails the
    // row.
    QVERIFY2(!run.out.contains("error") && !run.err.contains("error"), qPrintable(run.out + run.err));
}

void TestDesktopFiles::informationOptions_data() {
    AddColumns<QString, QString, QString>("program", "option", "firstLine");
    // Both binaries come from the build tree, not from an installation.
    const QString editor = QStringLiteral(SKYLATHE_BINARY_DIR "/app/Skylathe");
    const QString cli = QStringLiteral(SKYLATHE_BINARY_DIR "/tools/skylathe-cli");
    AddRow("editor --version", editor, "--version", "Skylathe 18.3.7.3");
    // --help and -h must print the same first line.
    AddRow("editor --help", editor, "--help", "Aufruf: Skylathe [--version | --help]");
    AddRow("editor -h", editor, "-h", "Aufruf: Skylathe [--version | --help]");
    AddRow("cli --version", cli, "--version", "Skylathe 18.3.7.3");
    AddRow("cli --help", cli, "--help", "Skylathe – Kommandozeile");
}

void TestDesktopFiles::informationOptions() {
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, firstLine);
    // No display of any kind, and no platform chosen for Qt.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only these four variables go; the child keeps the rest of the system environment, so a
    // desktop session running the tests cannot hide a program that needs a display just to print
    // text.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    const Run run = RunProgram(program, {option}, env);
    QCOMPARE(run.exitCode, 0);
    // Standard error must stay empty, so even a warning about the missing display fails the row.
    QCOMPARE(run.err, QString());
    // For --help only the first line is fixed; the rest may change as long as the output ends with
    // a line break.
    QCOMPARE(run.out.section('\n', 0, 0), firstLine);
    QVERIFY(run.out.endsWith('\n'));
    // --version output must be exactly firstLine plus one newline.
    if (option == "--version")
        QCOMPARE(run.out, firstLine + "\n");
}

void TestDesktopFiles::noDisplay_data() {
    QTest::addColumn<QString>("display"); // "" = no display variable at all
    AddRow("no display variable", "");
    // A display nobody answers on: the first free number of the X server's sockets.
    int free = 200;
    // Counts up from 200 past every socket present: with X200 and X201 present and X202 absent,
    // the row uses ":202", where no server listens.
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    AddRow("a display nobody answers on", QStringLiteral(":%1").arg(free));
}

// Started without a display, the editor ends with the German reason and exit code 1, not with Qt's English
// message and an abort.
void TestDesktopFiles::noDisplay() {
    QFETCH(QString, display);
    // One fresh empty folder stands in for HOME and the three XDG folders, so the check at the end
    // can tell whether the failed start left anything behind.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), home.path());
    // An empty row value leaves DISPLAY unset after the removal above.
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    const Run run = RunProgram(QStringLiteral(SKYLATHE_BINARY_DIR "/app/Skylathe"), {}, env);
    // A crash would come back as -1 from RunProgram, so this also rules out an abort; the German
    // message is compared whole.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err,
             QStringLiteral(
                 "Skylathe kann sein Fenster nicht öffnen: Es ist keine grafische Oberfläche erreichbar.\n"
                 "Starten Sie Skylathe in einer Desktop-Sitzung (DISPLAY oder WAYLAND_DISPLAY muss auf sie "
                 "zeigen).\n"
                 "Die Befehle ohne Fenster bietet skylathe-cli (siehe skylathe-cli --help).\n"));
    // Hidden entries count too, so even a dot-folder created during the start fails the row.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

// An answer that cannot be written is no success.
void TestDesktopFiles::answerToAFullDisk() {
    for (const QString& program : {QStringLiteral(SKYLATHE_BINARY_DIR "/app/Skylathe"),
                                   QStringLiteral(SKYLATHE_BINARY_DIR "/tools/skylathe-cli")}) {
        // Not run through RunProgram, because standard output goes to a device here instead of a
        // pipe.
        QProcess process;
        // Every write to /dev/full fails with a no-space error, which the --version answer must
        // notice.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(program, {QStringLiteral("--version")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // Standard error still works because only standard output is redirected.
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 QStringLiteral("Die Ausgabe kann nicht geschrieben werden.\n"));
    }
}

void TestDesktopFiles::installedFiles() {
    QTemporaryDir prefix;
    const QString cmake = QStandardPaths::findExecutable("cmake");
    QVERIFY(!cmake.isEmpty());
    // Installs the build tree into the temporary prefix, which is removed when the slot ends.
    const Run run = RunProgram(cmake, {"--install", SKYLATHE_BINARY_DIR, "--prefix", prefix.path()},
                               QProcessEnvironment::systemEnvironment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));

    QStringList files;
    // Collects every regular file below the prefix as a path relative to it; sorting removes any
    // dependence on the iterator's order.
    for (QDirIterator it(prefix.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(prefix.path()).relativeFilePath(it.next());
    files.sort();
    // The list is exact: a missing file or an extra installed file fails the check.
    QCOMPARE(files, (QStringList{"bin/Skylathe", "bin/skylathe-cli",
                                 "share/applications/org.skylathe.Skylathe.desktop",
                                 "share/icons/hicolor/128x128/apps/org.skylathe.Skylathe.png",
                                 "share/icons/hicolor/256x256/apps/org.skylathe.Skylathe.png",
                                 "share/icons/hicolor/48x48/apps/org.skylathe.Skylathe.png",
                                 "share/icons/hicolor/scalable/apps/org.skylathe.Skylathe.svg",
                                 "share/man/man1/Skylathe.1.gz", "share/man/man1/skylathe-cli.1.gz",
                                 "share/metainfo/org.skylathe.Skylathe.metainfo.xml"}));
    // For size 48, pixel (0,0) must be fully transparent and pixel (24,24) fully opaque.
    for (const int size : {48, 128, 256}) {
        const QImage icon(prefix.path() +
                          QString("/share/icons/hicolor/%1x%1/apps/org.skylathe.Skylathe.png").arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);                 // a shaped icon, not a square
        QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255); // the picture in the middle
    }
    // The launcher starts what was installed and shows the installed icon.
    QFile entry(prefix.path() + "/share/applications/org.skylathe.Skylathe.desktop");
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    // Lines are compared whole; Exec names the bare binary, so the next check makes sure
    // bin/Skylathe was installed with execute permission.
    QVERIFY(lines.contains("Exec=Skylathe"));
    QVERIFY(QFileInfo(prefix.path() + "/bin/Skylathe").isExecutable());
    QVERIFY(lines.contains("Icon=org.skylathe.Skylathe"));
    QVERIFY(lines.contains("Categories=Game;Utility;"));

    // Runs the installed copy from the prefix, so it must start outside the build tree and print
    // the same single version line.
    const Run version = RunProgram(prefix.path() + "/bin/skylathe-cli", {"--version"},
                                   QProcessEnvironment::systemEnvironment());
    QCOMPARE(version.out, QStringLiteral("Skylathe 18.3.7.3\n"));
}

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "test_desktop_files.moc"
