#include "app/FindGameFolder.h"
#include "tests/support/DataRows.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Two starts of the program, each a process of its own under an account and an XDG_RUNTIME_DIR: the second
// start is refused exactly when the first copy of the same account runs, wherever the lock has to go. The
// test runs in a private mount namespace with empty /tmp and /run, so the lock folders of the real system
// are neither seen nor touched.
class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void twoStarts_data();
    void twoStarts();
};

namespace {

constexpr uid_t kOtherAccount = 65534;

QString& NamespaceProblem() {
    static QString problem;
    return problem;
}

// A fresh tmpfs on /tmp and /run, seen by this process and the copies it starts only. The probe, when it
// lies below /tmp, is bound back into place.
void EnterPrivateSystemFolders() {
    const auto fail = [](const char* step) {
        NamespaceProblem() = QString::fromLatin1(step) + ": " + QString::fromLocal8Bit(std::strerror(errno));
    };
    const QByteArray probeFolder =
        QFileInfo(QStringLiteral(SHELL_DISCOVERY_PROBE)).absolutePath().toLocal8Bit();
    if (::unshare(CLONE_NEWNS) != 0)
        return fail("unshare(CLONE_NEWNS)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail("mount --make-rprivate /");
    const int probe = ::open(probeFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (probe < 0)
        return fail("open probe folder");
    for (const char* folder : {"/tmp", "/run"}) {
        if (::mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
            return fail("mount tmpfs");
    }
    if (probeFolder.startsWith("/tmp/")) {
        QDir().mkpath(QString::fromLocal8Bit(probeFolder));
        const QByteArray source = "/proc/self/fd/" + QByteArray::number(probe);
        if (::mount(source.constData(), probeFolder.constData(), nullptr, MS_BIND, nullptr) != 0)
            return fail("mount --bind probe folder");
    }
    ::close(probe);
    ::chmod("/run", 0755);
}

void MakeOwned(const QString& path, uid_t uid, mode_t mode) {
    QVERIFY2(::chown(QFile::encodeName(path).constData(), uid, uid) == 0, qPrintable(path));
    QVERIFY2(::chmod(QFile::encodeName(path).constData(), mode) == 0, qPrintable(path));
}

// Lines "<kind> <path>|<argument>|…", "@" standing for the case's folder:
//   D path|uid|mode    a folder        F path|uid|mode    an empty file        L path|target    a link
void Build(const QStringList& lines, const QString& root) {
    for (QString line : lines) {
        line.replace('@', root);
        const QStringList parts = line.mid(2).split('|');
        const QString& path = parts.at(0);
        QDir().mkpath(QFileInfo(path).path());
        if (line.startsWith('L')) {
            QVERIFY2(QFile::link(parts.at(1), path), qPrintable(line));
            continue;
        }
        if (line.startsWith('D')) {
            QVERIFY2(QDir().mkpath(path), qPrintable(line));
        } else {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(line));
        }
        MakeOwned(path, parts.at(1).toUInt(), parts.at(2).toUInt(nullptr, 8));
    }
}

// Every lock file below /tmp and /run as "path|uid|mode".
QStringList LockFiles() {
    QStringList found;
    for (const QString& top : {QStringLiteral("/tmp"), QStringLiteral("/run")}) {
        QDirIterator it(top, {QStringLiteral("Skylathe.lock")}, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st {};
            ::lstat(QFile::encodeName(path).constData(), &st);
            found << QStringLiteral("%1|%2|%3").arg(path).arg(st.st_uid).arg(st.st_mode & 07777, 0, 8);
        }
    }
    found.sort();
    return found;
}

// The paths below the folder, sorted.
QStringList Entries(const QString& folder) {
    QStringList entries;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        entries << it.next();
    entries.sort();
    return entries;
}

// One start: "<uid> <XDG_RUNTIME_DIR>", "-" for an unset one.
class Start {
public:
    Start(const QString& who, const QString& root) {
        const uid_t uid = who.section(' ', 0, 0).toUInt();
        const QString runtime = who.section(' ', 1).replace('@', root);
        const QString own = root + "/account-" + QString::number(uid);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        if (runtime != "-")
            env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("HOME", own + "/home");
        env.insert("XDG_CONFIG_HOME", own + "/config");
        env.insert("XDG_CONFIG_DIRS", root + "/sys");
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(root + "/cwd");
        const QString probe = QStringLiteral(SHELL_DISCOVERY_PROBE);
        if (uid == 0) {
            m_process.start(probe, {"hold"});
        } else {
            m_process.start("setpriv", {"--reuid=" + QString::number(uid), "--regid=" + QString::number(uid),
                                        "--clear-groups", probe, "hold"});
        }
    }
    ~Start() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }
    // The lines the start printed until it runs ("läuft") or has ended.
    QStringList outcome() {
        QStringList lines;
        while (true) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                lines << line;
                if (line == QStringLiteral("läuft"))
                    return lines;
            }
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(30000)) {
                if (!m_process.canReadLine())
                    break;
            }
        }
        const QString rest = QString::fromUtf8(m_process.readAll()).trimmed();
        if (!rest.isEmpty())
            lines << rest;
        lines << QString::fromUtf8(m_process.readAllStandardError()).trimmed();
        return lines;
    }

private:
    QProcess m_process;
};

// The account's settings: the program key naming a game folder, so that a start needs no search.
void PrepareAccount(const QString& root, uid_t uid) {
    const QString own = root + "/account-" + QString::number(uid);
    QDir().mkpath(own + "/config/Skylathe");
    QFile key(own + "/config/Skylathe/ProgramKey.ini");
    QVERIFY(key.open(QIODevice::WriteOnly));
    key.write(("GameLocation=" + root + "/game\nModLocation=" + root + "/game/mods/\n").toUtf8());
    key.close();
    for (const QString& path : {own, own + "/config", own + "/config/Skylathe", key.fileName()})
        MakeOwned(path, uid, QFileInfo(path).isDir() ? 0700 : 0600);
}

} // namespace

void TestSingleInstance::initTestCase() {
    if (!NamespaceProblem().isEmpty())
        QSKIP(qPrintable("no private /tmp and /run: " + NamespaceProblem()));
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("setpriv is missing (util-linux)");
}

void TestSingleInstance::twoStarts_data() {
    // setup: see Build; first, second: see Start; locks: every lock file afterwards, "path|uid|mode".
    AddColumns<QStringList, QString, QString, bool, QStringList>("setup", "first", "second", "refused",
                                                                 "locks");
    const QString root = "/tmp/Skylathe-0/Skylathe.lock|0|600";
    const QString other = "/tmp/Skylathe-65534/Skylathe.lock|65534|600";
    const QString session = "/run/user/65534/Skylathe.lock|65534|600";
    const QStringList sessionFolder = {"D /run/user|0|755", "D /run/user/65534|65534|700"};

    // Without XDG_RUNTIME_DIR each account has a lock of its own.
    AddRow("no runtime folder: the second copy of an account", QStringList(), "65534 -", "65534 -", true,
           QStringList{other});
    AddRow("no runtime folder: another account runs", QStringList(), "0 -", "65534 -", false,
           QStringList{root, other});
    AddRow("no runtime folder: another account ran first", QStringList(), "65534 -", "0 -", false,
           QStringList{root, other});
    AddRow("no runtime folder: meets the session's copy", sessionFolder, "65534 /run/user/65534", "65534 -",
           true, QStringList{session});
    // An XDG_RUNTIME_DIR that cannot hold the lock counts as unset.
    AddRow("runtime folder relative", QStringList{"D @/cwd/rt|0|777"}, "0 rt", "0 rt", true,
           QStringList{root});
    AddRow("runtime folder missing", QStringList(), "0 /nonexistent", "0 /nonexistent", true,
           QStringList{root});
    AddRow("runtime folder is a file", QStringList{"F @/file|0|644"}, "0 @/file", "0 @/file", true,
           QStringList{root});
    AddRow("runtime folder not writable", QStringList{"D @/closed|0|755"}, "65534 @/closed", "65534 @/closed",
           true, QStringList{other});
    const QStringList shared = {"D @/shared|0|1777", "F @/shared/Skylathe.lock|0|644"};
    const QString sharedLock = "/tmp/case/shared/Skylathe.lock|0|644";
    AddRow("runtime folder holds another account's lock file", shared, "65534 @/shared", "65534 @/shared",
           true, QStringList{sharedLock, other});
    AddRow("runtime folder shared with another account", shared, "0 @/shared", "65534 @/shared", false,
           QStringList{sharedLock, other});
    AddRow("unusable runtime folder meets the session's copy", sessionFolder, "65534 /run/user/65534",
           "65534 /nonexistent", true, QStringList{session});
    // A fallback folder that is not the account's own is never used: without any place the copies run
    // without a guard, as where no lock can be made at all.
    AddRow("own folder in /tmp belongs to another account", QStringList{"D /tmp/Skylathe-0|65534|700"}, "0 -",
           "0 -", false, QStringList());
    AddRow("own folder in /tmp is a symbolic link", QStringList{"D @/mine|0|700", "L /tmp/Skylathe-0|@/mine"},
           "0 -", "0 -", false, QStringList());
    AddRow("own folder in /tmp is open to others", QStringList{"D /tmp/Skylathe-0|0|777"}, "0 -", "0 -",
           false, QStringList());
}

void TestSingleInstance::twoStarts() {
    QFETCH(QStringList, setup);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, refused);
    QFETCH(QStringList, locks);

    // The lock folders of an earlier case go; everything of a case lies in /tmp and /run.
    for (const QString& top : {QStringLiteral("/tmp"), QStringLiteral("/run")}) {
        for (const QString& name :
             QDir(top).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            if (name.startsWith("Skylathe-") || name == "user" || name == "case")
                QVERIFY(QFileInfo(top + "/" + name).isSymLink() ? QFile::remove(top + "/" + name)
                                                                : QDir(top + "/" + name).removeRecursively());
        }
    }
    const QString caseRoot = "/tmp/case";
    QVERIFY(QDir().mkpath(caseRoot + "/cwd"));
    QVERIFY(QDir().mkpath(caseRoot + "/game/Bin/Win64"));
    QVERIFY(QDir().mkpath(caseRoot + "/game/mods"));
    QFile exe(caseRoot + "/game/Bin/Win64/Velmora.exe");
    QVERIFY(exe.open(QIODevice::WriteOnly));
    exe.close();
    MakeOwned(caseRoot, 0, 0755);
    MakeOwned(caseRoot + "/cwd", 0, 0777);
    PrepareAccount(caseRoot, 0);
    PrepareAccount(caseRoot, kOtherAccount);
    Build(setup, caseRoot);
    const QStringList cwdBefore = Entries(caseRoot + "/cwd");

    Start firstStart(first, caseRoot);
    QCOMPARE(firstStart.outcome().join(';'), QStringLiteral("läuft"));
    Start secondStart(second, caseRoot);
    const QString expected =
        refused ? GameFolderTexts::startErrorCaption() + "|" + GameFolderTexts::alreadyRunning() + ";"
                : QStringLiteral("läuft");
    QCOMPARE(secondStart.outcome().join(';'), expected);

    QStringList wanted = locks;
    wanted.sort();
    QCOMPARE(LockFiles(), wanted);
    for (const QString& lock : locks) {
        const QString folder = QFileInfo(lock.section('|', 0, 0)).path();
        if (folder.startsWith("/tmp/Skylathe-") || folder.startsWith("/run/user/")) // closed to others
            QCOMPARE(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x0077),
                     QFileDevice::Permissions());
    }
    // Nothing is made relative to the working folder.
    QCOMPARE(Entries(caseRoot + "/cwd"), cwdBefore);
}

int main(int argc, char* argv[]) {
    EnterPrivateSystemFolders();
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_single_instance.moc"
