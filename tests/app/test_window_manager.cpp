// The windows under a real window manager: an X server (Xvfb) of the given screen size with Openbox, and
// the program started on it by window_probe. Skips with the reason where either is not installed.
#include "tests/support/DataRows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <signal.h>

namespace {

// A process this test started, ended again when the test leaves its scope.
struct Started {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Started() {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
};

// Whether the display number can be used: no server's lock file, or one left by a server that has ended
// (killed before it could remove it), whose files are then removed as the next server would do itself.
// Such locks otherwise pile up until no number is left.
bool displayFree(int number) {
    const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    QFile file(lock);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const qint64 pid = file.readAll().trimmed().toLongLong();
        file.close();
        if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH || !QFile::remove(lock))
            return false;
    }
    return !QFile::exists(socket) || QFile::remove(socket);
}

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000)
            return false;
        QTest::qWait(25);
    }
    return true;
}

// "key=value" pairs of the probe's line that starts with `name`.
QMap<QString, QString> probeLine(const QString& output, const QString& name) {
    QMap<QString, QString> values;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.takeFirst() != name)
            continue;
        for (const QString& word : words)
            values.insert(word.section(QLatin1Char('='), 0, 0), word.section(QLatin1Char('='), 1));
    }
    return values;
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void outerSizes_data();
    void outerSizes();

private:
    QString m_xvfb;
    QString m_openbox;
};

void TestWindowManager::initTestCase() {
    m_xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (m_xvfb.isEmpty() || m_openbox.isEmpty())
        QSKIP("Xvfb and openbox are needed (scripts/install-deps installs them)");
}

void TestWindowManager::outerSizes_data() {
    AddColumns<QSize, QString, QString, QString, QString>("screen", "scale", "mainOuter", "scroll",
                                                          "infoOuter");
    // An ordinary desktop: the window as designed, outer size included the frame.
    AddRow("1920x1080", QSize(1920, 1080), "", "1390x716", "none", "590x716");
    // Laptop screens: the whole window on screen, the layout in a scrollable area.
    AddRow("1366x768", QSize(1366, 768), "", "", "reaches-close", "590x716");
    AddRow("1280x720", QSize(1280, 720), "", "", "reaches-close", "590x716");
    // Scaled to 125 %, the laptop screen has 614 pixels of height: the information window's page gives way.
    AddRow("1366x768 at 125 %", QSize(1366, 768), "1.25", "", "reaches-close", "");
}

void TestWindowManager::outerSizes() {
    QFETCH(QSize, screen);
    QFETCH(QString, mainOuter);
    QFETCH(QString, scroll);
    QFETCH(QString, scale);
    QFETCH(QString, infoOuter);
    QTemporaryDir home;
    QVERIFY(home.isValid());

    // A display number no other server holds.
    Started server;
    int display = 0;
    for (int candidate = 71; candidate < 200 && display == 0; ++candidate) {
        if (!displayFree(candidate))
            continue;
        server.process->start(m_xvfb, {QStringLiteral(":%1").arg(candidate), QStringLiteral("-screen"),
                                       QStringLiteral("0"),
                                       QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(candidate);
        if (waitFor(
                [&] { return QFile::exists(socket) || server.process->state() == QProcess::NotRunning; }) &&
            server.process->state() == QProcess::Running) {
            display = candidate;
        } else if (server.process->state() != QProcess::NotRunning) {
            // It never opened its socket: end it before the next number is tried.
            server.process->kill();
            server.process->waitForFinished(5000);
        }
    }
    QVERIFY2(display != 0, "no X server could be started");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scale.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);

    // Openbox runs its start-up command once it manages the screen.
    Started manager;
    const QString ready = home.path() + QStringLiteral("/wm-ready");
    manager.process->setProcessEnvironment(env);
    manager.process->start(m_openbox, {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    QVERIFY2(waitFor([&] { return QFile::exists(ready); }), "the window manager did not start");

    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(WINDOW_PROBE), {qEnvironmentVariable("SKYLATHE_SHOTS")});
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    qInfo().noquote() << output.trimmed();
    QVERIFY2(probe.exitCode() == 0, qPrintable(output + QString::fromUtf8(probe.readAllStandardError())));

    const QMap<QString, QString> main = probeLine(output, QStringLiteral("main"));
    QCOMPARE(main.value(QStringLiteral("settled")), QStringLiteral("1"));
    if (!mainOuter.isEmpty())
        QCOMPARE(main.value(QStringLiteral("outer")), mainOuter);
    QCOMPARE(main.value(QStringLiteral("inside")), QStringLiteral("1"));
    QCOMPARE(main.value(QStringLiteral("scroll")), scroll);
    // The layout keeps the client size the window has on a large screen: 1390 × 716 outer less the frame.
    const QStringList frame = main.value(QStringLiteral("frame")).split(QLatin1Char('x'));
    QCOMPARE(frame.size(), 2);
    QCOMPARE(main.value(QStringLiteral("layout")),
             QStringLiteral("%1x%2").arg(1390 - frame[0].toInt()).arg(716 - frame[1].toInt()));
    QVERIFY2(frame[1].toInt() > 0, "the window manager drew no title bar");

    const QMap<QString, QString> watch = probeLine(output, QStringLiteral("watch"));
    QCOMPARE(watch.value(QStringLiteral("minimized")), QStringLiteral("1"));
    QCOMPARE(watch.value(QStringLiteral("looks")), QStringLiteral("0"));
    QCOMPARE(watch.value(QStringLiteral("restored")), QStringLiteral("1"));
    QCOMPARE(watch.value(QStringLiteral("before")), QStringLiteral("0"));
    QCOMPARE(watch.value(QStringLiteral("notice")), QStringLiteral("1"));

    const QMap<QString, QString> info = probeLine(output, QStringLiteral("info"));
    QCOMPARE(info.value(QStringLiteral("settled")), QStringLiteral("1"));
    if (!infoOuter.isEmpty())
        QCOMPARE(info.value(QStringLiteral("outer")), infoOuter);
    // The whole window on the screen, and its "OK" button to be seen there.
    QCOMPARE(info.value(QStringLiteral("inside")), QStringLiteral("1"));
    QCOMPARE(info.value(QStringLiteral("ok")), QStringLiteral("1"));

    // The mine dialog's frame centred over the main window's, the second time as the first.
    const QMap<QString, QString> gas = probeLine(output, QStringLiteral("gas"));
    QCOMPARE(gas.value(QStringLiteral("second")), gas.value(QStringLiteral("first")));
    const QStringList offset = gas.value(QStringLiteral("first")).split(QLatin1Char(','));
    QCOMPARE(offset.size(), 2);
    QVERIFY2(qAbs(offset[0].toInt()) <= 1 && qAbs(offset[1].toInt()) <= 1, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("\nerrors 0\n")), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestWindowManager)
#include "test_window_manager.moc"
