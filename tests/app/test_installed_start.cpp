#include "app/Forms.h"
#include "app/MainFormUnit.h"
#include "app/platform/Platform.h"
#include "data/Folders.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DataRows.h"
#include "tests/support/WindowTestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>

// An installed program: its folder is read-only (a read-only bind mount in a private mount namespace of
// this test process, so that nothing outside changes). The data goes to the user's data location.
class TestInstalledStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsFromReadOnlyFolder_data();
    void startsFromReadOnlyFolder();
    void installedLayoutInWritablePrefix_data();
    void installedLayoutInWritablePrefix();
    void windowCarriesIcon();
};

namespace {

// Collects and closes every message box that opens while the test runs.
class BoxWatch : public QObject {
public:
    QStringList texts;
    BoxWatch() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    texts << box->windowTitle() + "|" + box->text();
                    box->close();
                }
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// The account's home from the user database, the one the program takes where HOME gives none.
QString AccountHome() {
    const passwd* pw = ::getpwuid(::geteuid());
    return pw != nullptr && pw->pw_dir != nullptr ? QFile::decodeName(pw->pw_dir) : QString();
}

// Makes the folder read-only and puts an empty tmpfs over the account's home, so that a start that falls
// back to that home writes nothing the test has not made.
QString MakeReadOnly(const QString& folder) {
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no private mount namespace: ") + QString::fromLocal8Bit(strerror(errno));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: ") + QString::fromLocal8Bit(strerror(errno));
    const QByteArray home = QFile::encodeName(AccountHome());
    if (home.isEmpty() || !QFileInfo(AccountHome()).isDir())
        return QStringLiteral("the account has no home folder");
    if (::mount("tmpfs", home.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=700") != 0)
        return QStringLiteral("no tmpfs over the home: ") + QString::fromLocal8Bit(strerror(errno));
    const QByteArray path = folder.toLocal8Bit();
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return QStringLiteral("no read-only bind mount: ") + QString::fromLocal8Bit(strerror(errno));
    return {};
}

} // namespace

// HOME and XDG_DATA_HOME of the start ("-" unset, "@" a folder of the case) and the program folder it
// takes ("~" the account's home from the user database): a relative value counts as unset.
void TestInstalledStart::startsFromReadOnlyFolder_data() {
    AddColumns<QString, QString, QString>("home", "dataHome", "programFolder");
    AddRow("data location set", "@/home", "@/data", "@/data/Skylathe/");
    AddRow("data location relative", "@/home", "data", "@/home/.local/share/Skylathe/");
    AddRow("no HOME", "-", "-", "~/.local/share/Skylathe/");
    AddRow("HOME relative", "home", "-", "~/.local/share/Skylathe/");
}

void TestInstalledStart::startsFromReadOnlyFolder() {
    QFETCH(QString, home);
    QFETCH(QString, dataHome);
    QFETCH(QString, programFolder);
    AppFixture app(AppFixture::Data::Unpack);
    QTemporaryDir user;
    const auto at = [&](QString value) {
        return value.replace('@', user.path()).replace('~', AccountHome());
    };
    const bool rootDataExisted = QFileInfo::exists("/.local/share/Skylathe");
    for (const auto& [name, value] : {std::pair{"HOME", home}, std::pair{"XDG_DATA_HOME", dataHome}}) {
        if (value == "-")
            qunsetenv(name);
        else
            qputenv(name, at(value).toUtf8());
    }
    const QString reason = MakeReadOnly(app.programFolder());
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    // Undone before the fixture removes its folders.
    struct Unmount {
        QByteArray path, home;
        ~Unmount() {
            ::umount2(path.constData(), MNT_DETACH);
            ::umount2(home.constData(), MNT_DETACH);
        }
    } unmount{app.programFolder().toLocal8Bit(), QFile::encodeName(AccountHome())};
    QFile probe(app.programFolder() + "probe");
    QVERIFY(!probe.open(QIODevice::WriteOnly)); // the folder really is read-only
    QDir().mkpath(user.path() + "/cwd");
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(user.path() + "/cwd");

    BoxWatch boxes;
    const bool started = app.start();
    QDir::setCurrent(oldCurrent);
    QVERIFY(started);
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(app.takeErrors(), QStringList());

    QCOMPARE(AppFolders().ProgramFolder, at(programFolder));
    QCOMPARE(AppFolders().DataFolder, at(programFolder) + "XMLD/");
    QVERIFY(QFileInfo(at(programFolder) + "XMLD/AirShipFull.xml").isFile());
    QVERIFY(!QFile::exists(at(programFolder) + "XMLD.zip"));
    QCOMPARE(QDir(app.programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(AppFixture::find<QTreeWidget>("ShipView")->topLevelItemCount() > 0);
    QCOMPARE(QString::fromStdString(platform::ReadProgramValue("PrgPath")), at(programFolder));
    // Nothing lands at the root of the file system or relative to the working folder.
    QCOMPARE(QFileInfo::exists("/.local/share/Skylathe"), rootDataExisted);
    QCOMPARE(QDir(user.path() + "/cwd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    app.stop();
}

// The executable's folder ("@" the prefix) with the launcher entry as the installation puts it (or none),
// and whether the start keeps its data in the user's data location instead of beside the executable.
void TestInstalledStart::installedLayoutInWritablePrefix_data() {
    AddColumns<bool, QString, bool>("launcherEntry", "folder", "installed");
    AddRow("installed to a prefix the user may write", true, "@/bin", true);
    AddRow("a copy in a folder named bin", false, "@/bin", false);
    AddRow("a copy beside an installation", true, "@/Skylathe", false);
}

void TestInstalledStart::installedLayoutInWritablePrefix() {
    QFETCH(bool, launcherEntry);
    QFETCH(QString, folder);
    QFETCH(bool, installed);
    AppFixture app(AppFixture::Data::Unpack);
    QTemporaryDir prefix;
    const QString executableFolder = QString(folder).replace('@', prefix.path()) + "/";
    QVERIFY(QDir().mkpath(executableFolder));
    if (launcherEntry) {
        QVERIFY(QDir().mkpath(prefix.path() + "/share/applications"));
        QVERIFY(QFile::copy(SKYLATHE_SOURCE_DIR "/app/desktop/org.skylathe.Skylathe.desktop",
                            prefix.path() + "/share/applications/org.skylathe.Skylathe.desktop"));
    }
    TMainForm::SetProgramFolderForTests(executableFolder);

    BoxWatch boxes;
    QVERIFY(app.start());
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(app.takeErrors(), QStringList());
    const QString dataLocation = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + "/Skylathe/";
    const QString programFolder = installed ? dataLocation : executableFolder;
    QCOMPARE(AppFolders().ProgramFolder, programFolder);
    QVERIFY(QFileInfo(programFolder + "XMLD/AirShipFull.xml").isFile());
    QCOMPARE(QFileInfo::exists(executableFolder + "XMLD"), !installed);
    app.stop();
}

// The main window shows the same picture the icon theme gets installed.
void TestInstalledStart::windowCarriesIcon() {
    AppFixture app;
    QVERIFY(app.start());
    const QImage shown =
        MainForm->windowIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage installed = QImage(SKYLATHE_BINARY_DIR "/desktop/icons/48x48/org.skylathe.Skylathe.png")
                                 .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(48, 48));
    QCOMPARE(shown, installed);
}

SKYLATHE_WINDOW_TEST_MAIN(TestInstalledStart)
#include "test_installed_start.moc"
