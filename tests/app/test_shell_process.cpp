/*
 * Tests how a running game is recognised among processes. The matching rows build a one-process
 * /proc tree in a temporary folder, read it with ExecutableNamesFromProc and check the result of
 * AnyExecutableMatches. Those rows cover plain comm names, Windows paths passed through Wine or
 * Proton, comm names cut short by the kernel, and look-alike names. The real-process tests start a
 * renamed copy of /bin/sleep and follow it with IsGameRunning and IsGameRunningWatched, including
 * a child that has exited but is never collected.
 */
#include "app/Services.h"
#include "app/platform/ProcFs.h"
#include "app/platform/ProcessMatch.h"
#include "tests/support/DataRows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestShellProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fake /proc with one process: its comm and its cmdline (arguments separated by "|").
    void matching_data() {
        // The comm values end in a newline, as the kernel writes them; the cmdline column is an
        // empty array where the process gives no arguments.
        AddColumns<QByteArray, QByteArray, QString, bool>("comm", "cmdline", "wanted", "running");

        AddRow("exact comm", QByteArray("Velmora.exe\n"), QByteArray(), "Velmora.exe", true);
        AddRow("letter case", QByteArray("VELMORA.EXE\n"), QByteArray(), "velmora.exe", true);
        // Only ASCII letters are folded, so the upper-case umlaut and its lower-case form count as
        // different names.
        AddRow("only a-z folded", QByteArray("VELMORÄ.EXE\n"), QByteArray(), "velmorä.exe", false);
        AddRow("wine, C: path argument", QByteArray("wine64-preload\n"),
               QByteArray("wine64-preloader|C:\\Games\\Velmora\\Bin\\Win64\\Velmora.exe"), "Velmora.exe",
               true);
        AddRow("proton, Z: path as argv0", QByteArray("Main\n"),
               QByteArray("Z:\\home\\u\\Velmora\\Bin\\Win64\\VELMORA.exe|-dx12"), "Velmora.exe", true);
        AddRow("linux path argv0", QByteArray("x\n"), QByteArray("/opt/v/Velmora.exe"), "Velmora.exe", true);
        AddRow("backup copy", QByteArray("Velmora.exe.bak\n"), QByteArray("/x/Velmora.exe.bak"),
               "Velmora.exe", false);
        AddRow("name containing the game", QByteArray("NotVelmora.exe\n"), QByteArray("NotVelmora.exe"),
               "Velmora.exe", false);
        AddRow("non-exe argument naming the game", QByteArray("editor\n"),
               QByteArray("editor|Velmora.exe.txt"), "Velmora.exe", false);
        // The kernel keeps at most 15 characters of comm, so here the 19-character name can only
        // be found through the cmdline.
        AddRow("comm cut to 15 characters, full name in cmdline", QByteArray("VelmoraLauncher\n"),
               QByteArray("/g/VelmoraLauncher.exe"), "VelmoraLauncher.exe", true);
        AddRow("comm cut to 15 characters, no cmdline", QByteArray("VelmoraLauncher\n"), QByteArray(),
               "VelmoraLauncher.exe", false);
        AddRow("proton, kernel name and C: path as argv0", QByteArray("Velmora.exe\n"),
               QByteArray("C:\\Games\\Velmora\\Bin\\Win64\\Velmora.exe"), "Velmora.exe", true);
        AddRow(
            "wine loader with its own options before the program", QByteArray("wine64-preload\n"),
            QByteArray("/usr/lib/wine/wine64-preloader|/usr/lib/wine/wine64|Z:\\g\\Bin\\Win64\\Velmora.exe"),
            "Velmora.exe", true);
        // The program is the first Windows path after the loader, which here is the patcher; the
        // bare game name later in the list does not count.
        AddRow("wine loader starting another program", QByteArray("wine64-preload\n"),
               QByteArray("wine64-preloader|C:\\Tools\\Patcher.exe|Velmora.exe"), "Velmora.exe", false);
        AddRow("editor opened on the game's file", QByteArray("vim\n"),
               QByteArray("vim|/home/me/Games/Velmora/Bin/Win64/Velmora.exe"), "Velmora.exe", false);
        AddRow("script given the game's name", QByteArray("python3\n"),
               QByteArray("python3|tool.py|Velmora.exe"), "Velmora.exe", false);
        // A launcher that is itself an .exe names the game only as an argument, so it is not the
        // game.
        AddRow("proton's launcher naming the game", QByteArray("steam.exe\n"),
               QByteArray("C:\\windows\\system32\\steam.exe|Z:\\g\\Bin\\Win64\\Velmora.exe"), "Velmora.exe",
               false);
    }

    void matching() {
        QFETCH(QByteArray, comm);
        QFETCH(QByteArray, cmdline);
        QFETCH(QString, wanted);
        QFETCH(bool, running);

        QTemporaryDir proc;
        // Folder 4711 is the only one holding both files, so it is the only process that can
        // match.
        QDir(proc.path()).mkpath("4711");
        QDir(proc.path()).mkpath("self"); // not a process folder
        QDir(proc.path()).mkpath("12");   // a process that ended while reading: no files
        QFile c(proc.path() + "/4711/comm");
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write(comm);
        c.close();
        QFile a(proc.path() + "/4711/cmdline");
        QVERIFY(a.open(QIODevice::WriteOnly));
        // Each '|' becomes a NUL and a NUL ends the last argument, giving the layout of
        // /proc/<pid>/cmdline; an empty row leaves an empty file, so only comm is left to match.
        a.write(cmdline.isEmpty() ? QByteArray() : cmdline.replace('|', '\0') + '\0');
        a.close();
        // Only numeric folders are processes, so self is given the wanted name as its comm.
        QFile other(proc.path() + "/self/comm");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(wanted.toUtf8()); // must not be looked at

        const auto names = platform::ExecutableNamesFromProc(proc.path().toStdString());
        QCOMPARE(platform::AnyExecutableMatches(names, wanted.toStdString()), running);
    }

    void realProcess() {
        // A copy of sleep named like the game shows up in the real process list while it runs.
        QTemporaryDir dir;
        const QString exe = dir.path() + "/Velmora.exe";
        // The running copy's comm is the file name, 11 characters, so the kernel does not cut it.
        QVERIFY(QFile::copy("/bin/sleep", exe));
        QVERIFY(QFile::setPermissions(exe, QFileDevice::ExeOwner | QFileDevice::ReadOwner));
        // Nothing by that name may run beforehand, or the later checks prove nothing.
        QVERIFY(!IsGameRunning("Velmora.exe"));
        QProcess game;
        game.start(exe, {"30"});
        QVERIFY(game.waitForStarted());
        // The upper-case query checks that case is folded on the real process list too.
        QTRY_VERIFY(IsGameRunning("VELMORA.exe"));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 20; ++i) {
            IsGameRunning("Velmora.exe");
        }
        // nsecsElapsed / 20e6 is nanoseconds divided by 20 calls and by 1e6 for milliseconds: for
        // example, 40,000,000 ns gives 2.00 ms for each check.
        qInfo("one game check over the real process list: %.2f ms", timer.nsecsElapsed() / 20e6);
        game.kill();
        game.waitForFinished();
        // waitForFinished collects the killed process, so its /proc folder goes away.
        QTRY_VERIFY(!IsGameRunning("Velmora.exe"));
    }

    void realProcessWatched() {
        // The watch of the main window follows the same process from start to end.
        QTemporaryDir dir;
        const QString exe = dir.path() + "/Velmora.exe";
        QVERIFY(QFile::copy("/bin/sleep", exe));
        QVERIFY(QFile::setPermissions(exe, QFileDevice::ExeOwner | QFileDevice::ReadOwner));
        QVERIFY(!IsGameRunningWatched("Velmora.exe"));
        QProcess game;
        game.start(exe, {"30"});
        QVERIFY(game.waitForStarted());
        QTRY_VERIFY(IsGameRunningWatched("Velmora.exe"));
        game.kill();
        game.waitForFinished();
        QTRY_VERIFY(!IsGameRunningWatched("Velmora.exe"));
    }

    void endedGameNotYetCollected() {
        // A stand-in game that ends at once, while its parent has become another program that never
        // collects it: the process list still holds it ("Z"), and neither look counts it as running.
        QTemporaryDir dir;
        const QString exe = dir.path() + "/Velmora.exe";
        QVERIFY(QFile::copy("/bin/sleep", exe));
        QVERIFY(QFile::setPermissions(exe, QFileDevice::ExeOwner | QFileDevice::ReadOwner));
        QProcess parent;
        // The exe path arrives as $0, is started in the background with argument 0 and its pid is
        // echoed; exec then replaces the shell with sleep, which never waits for that child.
        parent.start("/bin/sh", {"-c", "\"$0\" 0 & echo $!; exec sleep 30", exe});
        QVERIFY(parent.waitForStarted());
        QTRY_VERIFY(parent.canReadLine());
        // The first line printed is the child's pid.
        const QString folder = "/proc/" + QString::fromLatin1(parent.readLine().trimmed());
        const auto read = [&](const char* name) {
            QFile file(folder + "/" + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // In stat the state follows the closing parenthesis of the name; Z means the child has
        // exited but is not yet collected.
        QTRY_VERIFY(read("stat").contains(") Z "));
        // A child in that state still shows its comm, so the name alone would count it as running.
        QCOMPARE(read("comm"), QByteArray("Velmora.exe\n"));

        QVERIFY(!IsGameRunning("Velmora.exe"));
        QVERIFY(!IsGameRunningWatched("Velmora.exe"));
        // Once the parent is gone, the uncollected child is handed to another process to be
        // collected.
        parent.kill();
        parent.waitForFinished();
    }

    void version() {
        QCOMPARE(GetProgramVersion(), QStringLiteral("18.3.7.3"));
        QVERIFY(!GetCurrentUserName().isEmpty());
    }
};

// The guiless main creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestShellProcess)
#include "test_shell_process.moc"
