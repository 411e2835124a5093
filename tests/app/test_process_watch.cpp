// The game watch on a fake /proc: what it notices and when, in looks 50 ms apart on its own clock, and what a
// look costs in files read.
#include "app/platform/ProcFs.h"
#include "app/platform/ProcessMatch.h"
#include "app/platform/ProcessWatch.h"
#include "tests/support/DataRows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using platform::ProcessWatch;
using namespace std::chrono_literals;

namespace {

const std::string kGame = "Velmora.exe";

// A /proc tree of fake processes: a numeric folder each with "comm", "cmdline" and "stat", and "loadavg",
// whose last field is the last process id handed out, as the kernel keeps it.
class FakeProc {
public:
    explicit FakeProc(bool withLoadavg = true) : m_loadavg(withLoadavg) { QVERIFY(m_dir.isValid()); }
    std::string root() const { return m_dir.path().toStdString(); }
    QString folder(int pid) const { return m_dir.path() + "/" + QString::number(pid); }

    // `args` separated by "|".
    void add(int pid, const QByteArray& comm, const QByteArray& args, int startTime = 100) {
        QDir(m_dir.path()).mkpath(QString::number(pid));
        write(pid, comm, args, startTime, 'S');
        handOut(pid);
    }
    // A thread of the kernel: no command line, the kernel-thread flag in "stat".
    void addKernelThread(int pid, const QByteArray& name) {
        QDir(m_dir.path()).mkpath(QString::number(pid));
        writeTo(folder(pid), pid, name, QByteArray(), 100, 'S', 0x00200040);
        handOut(pid);
    }
    // The program changes in place, as by exec(): same folder, same start time.
    void exec(int pid, const QByteArray& comm, const QByteArray& args, int startTime = 100) {
        write(pid, comm, args, startTime, 'S');
    }
    void becomeZombie(int pid, const QByteArray& comm, int startTime = 100) {
        write(pid, comm, QByteArray(), startTime, 'Z');
    }
    // The state letter of "stat": R running, S asleep, Z ended but not yet collected, ...
    void enterState(int pid, const QByteArray& comm, const QByteArray& args, char state,
                    int startTime = 100) {
        write(pid, comm, args, startTime, state);
    }
    void remove(int pid) { QDir(folder(pid)).removeRecursively(); }
    // A new thread of the process `process`: as in /proc, a folder reachable by its id but no entry of the
    // listing, which does not count among the processes (here a link to a folder outside the tree).
    void addThread(int tid, int process) {
        const QString outside = m_threads.path() + "/" + QString::number(tid);
        QVERIFY(QDir().mkpath(outside));
        writeTo(outside, tid, "worker", QByteArray(), 100, 'S', 0x00400040, process);
        QVERIFY(QFile::link(outside, folder(tid)));
        handOut(tid);
    }
    void endThread(int tid) {
        QVERIFY(QFile::remove(folder(tid)));
        QVERIFY(QDir(m_threads.path() + "/" + QString::number(tid)).removeRecursively());
    }
    // The id was handed out to a task that has ended again before the look.
    void handOutGone(int id) { handOut(id); }
    // Another process gets the id: the kernel makes the folder anew.
    void reuse(int pid, const QByteArray& comm, const QByteArray& args, int startTime) {
        const QString fresh = m_dir.path() + "/new";
        QDir(m_dir.path()).mkpath("new");
        writeTo(fresh, pid, comm, args, startTime, 'S');
        remove(pid);
        QVERIFY(QDir(m_dir.path()).rename("new", QString::number(pid)));
        handOut(pid);
    }
    // The kernel made its folder anew, the process is the same.
    void remake(int pid) {
        QVERIFY(QDir(m_dir.path()).rename(QString::number(pid), "old"));
        QVERIFY(QDir().mkpath(folder(pid)));
        for (const char* name : {"comm", "cmdline", "stat", "status"})
            QVERIFY(QFile::rename(m_dir.path() + "/old/" + name, folder(pid) + "/" + name));
        QVERIFY(QDir(m_dir.path() + "/old").removeRecursively());
    }
    void writeFile(int pid, const QString& name, const QByteArray& content) {
        QFile file(folder(pid) + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

private:
    void handOut(int pid) {
        if (!m_loadavg)
            return;
        QFile file(m_dir.path() + "/loadavg");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("0.00 0.01 0.05 1/123 " + QByteArray::number(pid) + "\n");
    }
    void write(int pid, const QByteArray& comm, const QByteArray& args, int startTime, char state) {
        writeTo(folder(pid), pid, comm, args, startTime, state);
    }
    static void writeTo(const QString& dir, int pid, const QByteArray& comm, const QByteArray& args,
                        int startTime, char state, unsigned flags = 0x00400100, int process = 0) {
        const auto put = [&](const char* name, const QByteArray& content) {
            QFile file(dir + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        };
        put("comm", comm + "\n");
        put("status", "Name:\t" + comm.left(15) + "\nUmask:\t0022\nState:\t" + state + "\nTgid:\t" +
                          QByteArray::number(process == 0 ? pid : process) + "\nNgid:\t0\nPid:\t" +
                          QByteArray::number(pid) + "\n");
        put("cmdline", args.isEmpty() ? QByteArray() : QByteArray(args).replace('|', '\0') + '\0');
        put("stat", QByteArray::number(pid) + " (" + comm.left(15) + ") " + state + " 1 1 1 0 -1 " +
                        QByteArray::number(flags) + " 0 0 0 0 0 0 0 0 20 0 1 0 " +
                        QByteArray::number(startTime) + " 1000 100 18446744073709551615\n");
    }
    QTemporaryDir m_dir;
    QTemporaryDir m_threads;
    bool m_loadavg;
};

// Looks 50 ms apart on the watch's own clock.
class Ticker {
public:
    explicit Ticker(ProcessWatch& watch) : m_watch(watch) {}
    bool look() {
        m_now += 50ms;
        return m_watch.IsRunning(kGame, m_now);
    }
    ProcessWatch::Clock::time_point now() const { return m_now; }

private:
    ProcessWatch& m_watch;
    ProcessWatch::Clock::time_point m_now{};
};

void addOthers(FakeProc& proc, int count, int firstPid = 1000) {
    for (int i = 0; i < count; ++i)
        proc.add(firstPid + i, "helper", "/usr/bin/helper|--serve");
}

} // namespace

class TestProcessWatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newProcessShowsAtTheNextLook_data();
    void newProcessShowsAtTheNextLook();
    void endedProcessGoesAtTheNextLook_data();
    void endedProcessGoesAtTheNextLook();
    void bothLooksAgreeOnTheProcessState_data();
    void bothLooksAgreeOnTheProcessState();
    void reusedProcessId_data();
    void reusedProcessId();
    void sameProcessWithFolderMadeAnewIsNotReread();
    void execIntoTheGameWithinASecond();
    void youngProcessTakingTheGameNameShowsAtTheNextLook_data();
    void youngProcessTakingTheGameNameShowsAtTheNextLook();
    void youngProcessIsReadAtEveryLookForItsFirstSecond();
    void realProcessRenamedSoonAfterItsStart();
    void steadyStateReadsFewFiles_data();
    void steadyStateReadsFewFiles();
    void newThreadsNeedNoListing();
    void otherNameAskedForLater();
    void badEntriesAreSkipped_data();
    void badEntriesAreSkipped();
    void missingProcFolder();
    void keptFilesFollowTheProcess();
    void watchKeepsNoFileOfAnEndedProcess();
};

void TestProcessWatch::newProcessShowsAtTheNextLook_data() {
    QTest::addColumn<bool>("anotherEnds");
    AddRow("alone", false);
    AddRow("while another ends: as many processes as before", true);
}

void TestProcessWatch::newProcessShowsAtTheNextLook() {
    QFETCH(bool, anotherEnds);
    FakeProc proc;
    addOthers(proc, 20);
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    QVERIFY(!ticker.look());
    QVERIFY(!ticker.look());
    if (anotherEnds)
        proc.remove(1005);
    proc.add(4711, "Velmora.exe", "Z:\\home\\me\\Velmora\\Bin\\Win64\\Velmora.exe");
    QVERIFY(ticker.look());
    QCOMPARE(watch.KnownProcesses(), std::size_t(anotherEnds ? 20 : 21));
}

void TestProcessWatch::endedProcessGoesAtTheNextLook_data() {
    QTest::addColumn<bool>("zombie");
    AddRow("folder gone", false);
    AddRow("ended, not yet collected by its parent", true);
}

void TestProcessWatch::endedProcessGoesAtTheNextLook() {
    QFETCH(bool, zombie);
    FakeProc proc;
    addOthers(proc, 20);
    proc.add(4711, "Velmora.exe", "C:\\Games\\Velmora\\Bin\\Win64\\Velmora.exe");
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    QVERIFY(ticker.look());
    QVERIFY(ticker.look());
    if (zombie)
        proc.becomeZombie(4711, "Velmora.exe");
    else
        proc.remove(4711);
    QVERIFY(!ticker.look());
    QVERIFY(!ticker.look());
}

// The watch and the one-off look of a generation run (ExecutableNamesFromProc) tell the same for the game in
// each state of its "stat". An ended process has no command line any more.
void TestProcessWatch::bothLooksAgreeOnTheProcessState_data() {
    AddColumns<QByteArray, bool>("state", "running");
    AddRow("running", QByteArray("R"), true);
    AddRow("asleep", QByteArray("S"), true);
    AddRow("waiting for the disk", QByteArray("D"), true);
    AddRow("stopped", QByteArray("T"), true);
    AddRow("ended, not yet collected by its parent", QByteArray("Z"), false);
    AddRow("dead, about to go", QByteArray("X"), false);
}

void TestProcessWatch::bothLooksAgreeOnTheProcessState() {
    QFETCH(QByteArray, state);
    QFETCH(bool, running);
    const QByteArray args = "Z:\\home\\me\\Velmora\\Bin\\Win64\\Velmora.exe";
    FakeProc proc;
    addOthers(proc, 5);
    proc.add(4711, "Velmora.exe", args);
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    QVERIFY(ticker.look());
    proc.enterState(4711, "Velmora.exe", running ? args : QByteArray(), state.front());

    QCOMPARE(ticker.look(), running);
    QCOMPARE(platform::AnyExecutableMatches(platform::ExecutableNamesFromProc(proc.root()), kGame), running);
    ProcessWatch fresh(proc.root());
    QCOMPARE(fresh.IsRunning(kGame, ticker.now()), running);
}

void TestProcessWatch::reusedProcessId_data() {
    AddColumns<QByteArray, QByteArray>("before", "after");
    AddRow("game ends, another program gets its id", QByteArray("Velmora.exe"), QByteArray("bash"));
    AddRow("another program ends, the game gets its id", QByteArray("bash"), QByteArray("Velmora.exe"));
}

void TestProcessWatch::reusedProcessId() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    FakeProc proc;
    proc.add(4711, before, "/usr/bin/" + before, 100);
    // Ids are handed out in turn: others came after 4711 before the id came round again.
    addOthers(proc, 20);
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    QCOMPARE(ticker.look(), before == "Velmora.exe");
    proc.reuse(4711, after, "/usr/bin/" + after, 900);
    QCOMPARE(ticker.look(), after == "Velmora.exe");
}

void TestProcessWatch::sameProcessWithFolderMadeAnewIsNotReread() {
    // The kernel may drop a folder from its cache and make it again; the start time tells it is the same
    // process, so the next listing reads only its "stat" (besides "loadavg" and the new process's files).
    FakeProc proc;
    proc.add(4711, "bash", "/bin/bash");
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    QVERIFY(!ticker.look());
    proc.remake(4711);
    proc.add(5000, "sleep", "/bin/sleep|60");
    QVERIFY(!ticker.look());
    QVERIFY(watch.ListedByLastLook());
    QCOMPARE(watch.FilesReadByLastLook(), std::size_t(1 + 1 + 3));
}

void TestProcessWatch::execIntoTheGameWithinASecond() {
    FakeProc proc;
    addOthers(proc, 50);
    proc.add(4711, "wine64-preload", "wine64-preloader|/usr/lib/wine/wine64|start.exe");
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    QVERIFY(!ticker.look());
    proc.exec(4711, "Velmora.exe", "Z:\\home\\me\\Velmora\\Bin\\Win64\\Velmora.exe");
    int looks = 1;
    std::size_t most = 0;
    while (!ticker.look()) {
        most = std::max(most, watch.FilesReadByLastLook());
        QVERIFY2(++looks <= 20, "not noticed within a second");
    }
    // ... without reading every process at every look.
    QVERIFY2(most <= 10, qPrintable(QString("a look read %1 files").arg(most)));
}

// A process that has just appeared takes the game's name a few looks later: by exec() (seen between fork and
// exec it still bears its parent's name), or as Wine does, by naming itself (prctl PR_SET_NAME changes its
// "comm" only). The watch notices at the next look throughout the process's first second.
void TestProcessWatch::youngProcessTakingTheGameNameShowsAtTheNextLook_data() {
    AddColumns<int, bool>("looksBefore", "byExec");
    AddRow("fork caught before its exec", 1, true);
    AddRow("exec after 150 ms", 3, true);
    AddRow("names itself after 100 ms", 2, false);
    AddRow("names itself after 300 ms", 6, false);
    AddRow("names itself after 600 ms", 12, false);
    AddRow("names itself after 950 ms", 19, false);
}

void TestProcessWatch::youngProcessTakingTheGameNameShowsAtTheNextLook() {
    QFETCH(int, looksBefore);
    QFETCH(bool, byExec);
    FakeProc proc;
    addOthers(proc, 50);
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    QVERIFY(!ticker.look());
    const QByteArray loader = "wine64-preloader|/usr/lib/wine/wine64|start.exe";
    proc.add(5000, byExec ? "steam" : "wine64-preload", byExec ? "/home/me/.steam/steam" : loader);
    QVERIFY(!ticker.look());
    for (int i = 1; i < looksBefore; ++i)
        QVERIFY(!ticker.look());
    if (byExec)
        proc.exec(5000, "Velmora.exe", "Z:\\home\\me\\Velmora\\Bin\\Win64\\Velmora.exe");
    else
        proc.exec(5000, "Velmora.exe", loader);
    QVERIFY(ticker.look());
}

// What the first second of a new process costs: one more "comm" at every look, and from then on once a second
// like every other process, so that the looks read as many files as before it came.
void TestProcessWatch::youngProcessIsReadAtEveryLookForItsFirstSecond() {
    FakeProc proc;
    addOthers(proc, 300);
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    for (int i = 0; i < 40; ++i)
        QVERIFY(!ticker.look());
    proc.add(5000, "helper", "/usr/bin/helper|--serve");
    QVERIFY(!ticker.look());
    QVERIFY(watch.ListedByLastLook());
    const auto readsOfASecond = [&] {
        std::size_t total = 0;
        for (int i = 0; i < 20; ++i) {
            ticker.look();
            total += watch.FilesReadByLastLook();
        }
        return total;
    };
    // Each second: every old process's "comm" and "loadavg" at every look.
    QCOMPARE(readsOfASecond(), std::size_t(300 + 20 + 20));
    QCOMPARE(readsOfASecond(), std::size_t(301 + 20));
    QCOMPARE(readsOfASecond(), std::size_t(301 + 20));
}

// On the real /proc, with the watch's own clock: a process started under another name that becomes the game
// a few looks later shows at the next look.
void TestProcessWatch::realProcessRenamedSoonAfterItsStart() {
    QTemporaryDir dir;
    const QString exe = dir.path() + "/Velmora.exe";
    QVERIFY(QFile::copy("/bin/sleep", exe));
    QVERIFY(QFile::setPermissions(exe, QFileDevice::ExeOwner | QFileDevice::ReadOwner));
    ProcessWatch watch;
    Ticker ticker(watch);
    QVERIFY(!ticker.look());
    QProcess child;
    child.start("/bin/sh", {"-c", "read line; exec \"$0\" 30", exe});
    QVERIFY(child.waitForStarted());
    for (int i = 0; i < 6; ++i)
        QVERIFY(!ticker.look());
    child.write("go\n");
    const QString comm = "/proc/" + QString::number(child.processId()) + "/comm";
    QTRY_VERIFY([&] {
        QFile file(comm);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "Velmora.exe\n";
    }());
    QVERIFY(ticker.look());
    child.kill();
    QVERIFY(child.waitForFinished());
}

void TestProcessWatch::steadyStateReadsFewFiles_data() {
    AddColumns<int, int, bool>("others", "kernelThreads", "loadavg");
    AddRow("300 processes", 300, 0, true);
    AddRow("1500 processes", 1500, 0, true);
    AddRow("300 processes, no loadavg: a listing at every look", 300, 0, false);
    AddRow("150 processes and 150 threads of the kernel", 150, 150, true);
}

void TestProcessWatch::steadyStateReadsFewFiles() {
    QFETCH(int, others);
    QFETCH(int, kernelThreads);
    QFETCH(bool, loadavg);
    FakeProc proc(loadavg);
    for (int i = 0; i < kernelThreads; ++i)
        proc.addKernelThread(2 + i, "kworker/" + QByteArray::number(i));
    addOthers(proc, others);
    proc.add(4711, "Velmora.exe", "C:\\Games\\Velmora\\Bin\\Win64\\Velmora.exe");
    const std::size_t processes = std::size_t(others) + 1;
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);

    // The first look reads every process: "stat", "comm" and "cmdline" (of a kernel thread "stat" only);
    // besides "loadavg" and the game's "stat".
    QVERIFY(ticker.look());
    QCOMPARE(watch.FilesReadByLastLook(), 3 * processes + std::size_t(kernelThreads) + 2);

    // From then on each process's "comm" once a second (a kernel thread never becomes the game), spread
    // over the looks; at every look "loadavg",
    // to see whether a process has come or gone, and the game's "stat", to notice its end. Nothing comes
    // or goes, so the folder is listed once a second only.
    for (int second = 0; second < 3; ++second) {
        std::size_t total = 0;
        std::size_t most = 0;
        int listings = 0;
        for (int i = 0; i < 20; ++i) {
            QVERIFY(ticker.look());
            total += watch.FilesReadByLastLook();
            most = std::max(most, watch.FilesReadByLastLook());
            listings += watch.ListedByLastLook() ? 1 : 0;
        }
        QCOMPARE(total, processes + 20 + 20);
        QVERIFY2(most <= processes / 10 + 3, qPrintable(QString("a look read %1 files").arg(most)));
        QCOMPARE(listings, loadavg ? 1 : 20);
    }
}

// Programs start and end threads all the time (a browser, the game's launcher). Each new thread moves the
// last id handed out, but a look tells threads from processes by the "status" of the new ids and lists /proc
// no more often than without them; a new process among the new ids is noticed at once.
void TestProcessWatch::newThreadsNeedNoListing() {
    FakeProc proc;
    addOthers(proc, 300);
    const std::size_t processes = 300;
    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    QVERIFY(!ticker.look());
    int id = 1300; // the next id after the processes', as the kernel hands them out
    int listings = 0;
    std::size_t most = 0;
    // Within the second after the first look's listing: one new id per look, the third of them a thread that
    // has ended again before the look.
    for (int i = 0; i < 19; ++i) {
        if (i % 3 == 2)
            proc.handOutGone(id++);
        else
            proc.addThread(id++, 1000 + i);
        QVERIFY(!ticker.look());
        listings += watch.ListedByLastLook() ? 1 : 0;
        most = std::max(most, watch.FilesReadByLastLook());
    }
    QCOMPARE(listings, 0);
    QVERIFY2(most <= processes / 10 + 4, qPrintable(QString("a look read %1 files").arg(most)));

    // A new process beside a new thread, while another process ends: as many processes as before.
    proc.remove(1005);
    proc.addThread(id++, 1001);
    proc.add(id++, "Velmora.exe", "Z:\\home\\me\\Velmora\\Bin\\Win64\\Velmora.exe");
    QVERIFY(ticker.look());
    QVERIFY(watch.ListedByLastLook());

    // More new ids at once than a look reads the "status" of: a listing.
    QVERIFY(ticker.look());
    QVERIFY(!watch.ListedByLastLook());
    id += 40;
    proc.handOutGone(id);
    QVERIFY(ticker.look());
    QVERIFY(watch.ListedByLastLook());
}

void TestProcessWatch::otherNameAskedForLater() {
    FakeProc proc;
    proc.add(4711, "Velmora.exe", "C:\\Games\\Velmora\\Bin\\Win64\\Velmora.exe");
    proc.add(4712, "Launcher.exe", "C:\\Games\\Launcher.exe");
    ProcessWatch watch(proc.root());
    const auto t = ProcessWatch::Clock::time_point{};
    QVERIFY(watch.IsRunning("Velmora.exe", t + 50ms));
    QVERIFY(!watch.IsRunning("Other.exe", t + 100ms));
    QVERIFY(watch.IsRunning("LAUNCHER.EXE", t + 150ms));
}

// Each row makes process 4711 odd in some way; the game runs as 4712 beside it whenever `gameBeside` is set.
void TestProcessWatch::badEntriesAreSkipped_data() {
    AddColumns<QString, bool, bool>("kind", "gameBeside", "running");
    for (const bool beside : {false, true}) {
        const char* suffix = beside ? ", game beside" : "";
        AddRow(qPrintable(QString("vanished, folder without files%1").arg(suffix)), "empty", beside, beside);
        AddRow(qPrintable(QString("unreadable comm and cmdline%1").arg(suffix)), "directories", beside,
               beside);
        AddRow(qPrintable(QString("cmdline a FIFO%1").arg(suffix)), "fifo", beside, beside);
        AddRow(qPrintable(QString("cmdline a link to /dev/zero%1").arg(suffix)), "link", beside, beside);
        AddRow(qPrintable(QString("process folder is a file%1").arg(suffix)), "file", beside, beside);
        AddRow(qPrintable(QString("garbage stat%1").arg(suffix)), "badstat", beside, beside);
        AddRow(qPrintable(QString("huge argv0 without an end%1").arg(suffix)), "hugeargv0", beside, beside);
    }
    AddRow("10 MB cmdline, game as argv0", "hugegame", false, true);
    AddRow("game named only behind 64 KB of arguments", "gamefar", false, false);
}

void TestProcessWatch::badEntriesAreSkipped() {
    QFETCH(QString, kind);
    QFETCH(bool, gameBeside);
    QFETCH(bool, running);
    FakeProc proc;
    addOthers(proc, 5);
    const QString odd = proc.folder(4711);
    if (kind == "file") {
        QFile file(odd);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(odd));
    }
    if (kind == "directories") {
        QVERIFY(QDir().mkpath(odd + "/comm"));
        QVERIFY(QDir().mkpath(odd + "/cmdline"));
        QVERIFY(QDir().mkpath(odd + "/stat"));
    } else if (kind == "fifo") {
        proc.add(4711, "bash", "");
        QFile::remove(odd + "/cmdline");
        QCOMPARE(::mkfifo(QFile::encodeName(odd + "/cmdline").constData(), 0600), 0);
    } else if (kind == "link") {
        proc.add(4711, "bash", "");
        QFile::remove(odd + "/cmdline");
        QVERIFY(QFile::link("/dev/zero", odd + "/cmdline"));
    } else if (kind == "badstat") {
        proc.add(4711, "Velmora.exe", "");
        proc.writeFile(4711, "stat", "4711 (Velmora.exe");
        proc.writeFile(4711, "comm", "bash\n");
    } else if (kind == "hugeargv0") {
        proc.add(4711, "bash", "");
        proc.writeFile(4711, "cmdline", QByteArray(1 << 20, 'x') + "\\Velmora.exe");
    } else if (kind == "hugegame") {
        proc.add(4711, "bash", "");
        QByteArray args = "C:\\Games\\Velmora.exe";
        args += '\0';
        for (int i = 0; i < 10 * 1024; ++i)
            args += QByteArray(1023, 'a') + '\0';
        proc.writeFile(4711, "cmdline", args);
    } else if (kind == "gamefar") {
        proc.add(4711, "wine64-preload", "");
        QByteArray args = "wine64-preloader";
        args += '\0';
        for (int i = 0; i < 64; ++i)
            args += "--" + QByteArray(1021, 'o') + '\0';
        args += "C:\\Games\\Velmora.exe";
        args += '\0';
        proc.writeFile(4711, "cmdline", args);
    }
    if (gameBeside)
        proc.add(4712, "Velmora.exe", "C:\\Games\\Velmora\\Bin\\Win64\\Velmora.exe");

    ProcessWatch watch(proc.root());
    Ticker ticker(watch);
    for (int i = 0; i < 25; ++i)
        QCOMPARE(ticker.look(), running);
}

void TestProcessWatch::missingProcFolder() {
    ProcessWatch watch("/nonexistent/proc");
    Ticker ticker(watch);
    QVERIFY(!ticker.look());
    QCOMPARE(watch.KnownProcesses(), std::size_t(0));
}

// A kept file of the real /proc reads the process's present name after an exec and fails once the process
// has gone; the files the watch keeps are closed with the processes it forgets.
void TestProcessWatch::keptFilesFollowTheProcess() {
    QProcess child;
    child.start("/bin/sh", {"-c", "read line; exec sleep 30"});
    QVERIFY(child.waitForStarted());
    const std::string comm = "/proc/" + std::to_string(child.processId()) + "/comm";
    platform::KeptProcFile file;
    QVERIFY(file.open(comm));
    std::string text;
    QVERIFY(file.read(text, 256));
    QCOMPARE(QByteArray::fromStdString(text), QByteArray("sh\n"));
    child.write("go\n");
    QTRY_VERIFY(file.read(text, 256) && text == "sleep\n");
    child.kill();
    QVERIFY(child.waitForFinished());
    QVERIFY(!file.read(text, 256));
    QVERIFY(text.empty());
}

void TestProcessWatch::watchKeepsNoFileOfAnEndedProcess() {
    const std::size_t before = platform::KeptProcFile::openCount();
    FakeProc proc;
    addOthers(proc, 50);
    {
        ProcessWatch watch(proc.root());
        Ticker ticker(watch);
        for (int i = 0; i < 30; ++i)
            ticker.look();
        QCOMPARE(platform::KeptProcFile::openCount(), before + 51); // each "comm" and "loadavg"
        for (int pid = 1000; pid < 1020; ++pid)
            proc.remove(pid);
        proc.reuse(1020, "helper", "/usr/bin/helper", 300);
        for (int i = 0; i < 30; ++i)
            ticker.look();
        QCOMPARE(watch.KnownProcesses(), std::size_t(30));
        QCOMPARE(platform::KeptProcFile::openCount(), before + 31);
    }
    QCOMPARE(platform::KeptProcFile::openCount(), before);
}

QTEST_GUILESS_MAIN(TestProcessWatch)
#include "test_process_watch.moc"
