/*
 * Builds a throwaway program setup inside a QTemporaryDir and drives the application's windows
 * from tests. The constructor does several things: it saves the XDG and HOME variables and creates
 * the program, config, runtime and fake game folders. It writes a program key naming the game and
 * mod folders and points the environment there. It also sets the TMainForm test hooks and turns on
 * error collection. start() creates and shows the windows, and stop() destroys them and resets
 * AppFolders. The destructor calls stop() before restoring the hooks and environment. onNextModal
 * arms timer-driven polls that share two process-wide counters, so dropPendingModalActions can
 * cancel every poll still waiting.
 */
#include "tests/support/AppFixture.h"

#include "app/Forms.h"
#include "app/MainFormUnit.h"
#include "data/Folders.h"
#include "ui/ErrorBoundary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Walks `from` recursively, hidden entries included, and rebuilds each relative path under `to`.
// Each copied file gets exactly owner read and write, so tests can change or delete the copies. A
// failed copy is ignored, and QFile::copy does not overwrite a target that already exists.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // For example, from "/b/XMLD" with the entry "/b/XMLD/sub/x.xml", the target becomes to +
        // "/sub/x.xml".
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else {
            QFile::copy(it.filePath(), target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

// Creates the parent folders first. An empty byte array still creates an empty file, which is
// enough for the fake executable. If the file cannot be opened, nothing is written and nothing is
// reported.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

AppFixture::AppFixture(Data data) : m_root(std::make_unique<QTemporaryDir>()) {
    // The old values are kept so the destructor can put them back. Only XDG_DATA_HOME is checked
    // there for having been unset (a null QByteArray).
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    m_oldConfigDirs = qgetenv("XDG_CONFIG_DIRS");
    m_oldRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
    m_oldHome = qgetenv("HOME");
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    const QString root = m_root->path();
    QDir().mkpath(root + QStringLiteral("/program"));
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/configdirs"));
    QDir().mkpath(root + QStringLiteral("/runtime"));
    writeFile(gameFolder() + QStringLiteral("/Bin/Win64/Velmora.exe"), QByteArray());
    QDir().mkpath(gameFolder() + QStringLiteral("/mods"));
    // The key file lands in root/config/Skylathe, which becomes XDG_CONFIG_HOME below, for example
    // "GameLocation=<root>/game" and "ModLocation=<root>/game/mods/".
    writeFile(root + QStringLiteral("/config/Skylathe/ProgramKey.ini"),
              (QStringLiteral("GameLocation=") + gameFolder() + QStringLiteral("\nModLocation=") +
               modFolder() + QStringLiteral("\n"))
                  .toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/configdirs")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    // Steam and Wine of the real home are never looked at; an installed start keeps its data in here.
    qputenv("HOME", (root + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/home/.local/share")).toUtf8());

    // Data::Unpack matches neither branch, so the program folder then has no XMLD folder at all.
    if (data == Data::Package)
        copyTree(QStringLiteral(SKYLATHE_BINARY_DIR "/package/XMLD"), dataFolder());
    else if (data == Data::EmptyFolder)
        QDir().mkpath(dataFolder());

    // The program folder points into the temporary tree, and the game-running check always answers
    // false. takeCollected empties whatever an earlier fixture left, so takeErrors reports only
    // this fixture's errors.
    TMainForm::SetProgramFolderForTests(programFolder());
    TMainForm::SetGameRunningCheckForTests([](const QString&) { return false; });
    ErrorBoundary::setCollecting(true);
    ErrorBoundary::takeCollected();
}

AppFixture::~AppFixture() {
    // The windows must be gone before the hooks and the environment they were built with are
    // restored.
    stop();
    TMainForm::SetProgramFolderForTests(QString());
    TMainForm::SetGameRunningCheckForTests({});
    ErrorBoundary::setCollecting(false);
    qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    qputenv("XDG_CONFIG_DIRS", m_oldConfigDirs);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntimeDir);
    qputenv("HOME", m_oldHome);
    if (m_oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldDataHome);
}

bool AppFixture::start() {
    // m_started records success, so stop() only destroys windows that were really created.
    const bool created = CreateApplicationWindows();
    m_started = created;
    if (created) {
        MainForm->show();
        if (!QTest::qWaitForWindowExposed(MainForm))
            qWarning("main window not exposed");
        QTest::qWait(20); // the window settles its outer size once shown
    }
    return created;
}

void AppFixture::stop() {
    if (m_started) {
        DestroyApplicationWindows();
        m_started = false;
    }
    // This runs whether or not start() succeeded, so no folder state reaches the next fixture;
    // calling stop() twice is harmless.
    AppFolders() = Folders();
}

QString AppFixture::programFolder() const {
    return m_root->path() + QStringLiteral("/program/");
}
QString AppFixture::dataFolder() const {
    return programFolder() + QStringLiteral("XMLD/");
}
QString AppFixture::gameFolder() const {
    return m_root->path() + QStringLiteral("/game");
}
QString AppFixture::modFolder() const {
    return gameFolder() + QStringLiteral("/mods/");
}

QStringList AppFixture::takeErrors() {
    return ErrorBoundary::takeCollected();
}

QWidget* AppFixture::findWidget(const QString& name) {
    if (!MainForm)
        return nullptr;
    // The main window's own control: the dialogs it owns hold controls of the same names.
    for (QWidget* candidate : MainForm->findChildren<QWidget*>(name)) {
        // window() is the top-level widget, so controls inside dialogs parented to MainForm are
        // skipped. The first match in findChildren order wins.
        if (candidate->window() == MainForm)
            return candidate;
    }
    return nullptr;
}

void AppFixture::click(const QString& name) {
    click(findWidget(name));
}

void AppFixture::click(QWidget* widget) {
    // A null widget is ignored, so click(name) with an unknown name silently does nothing.
    if (!widget)
        return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

int AppFixture::countPixels(const QImage& drawn, QRgb colour) {
    // RGB32 pixels read back as 0xffRRGGBB, so `colour` must be opaque to match. For example, a
    // 10×10 all-red grab gives 100 for qRgb(255, 0, 0).
    const QImage pixels = drawn.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            count += pixels.pixel(x, y) == colour ? 1 : 0;
    return count;
}

void AppFixture::hover(QWidget* widget, QPoint pos) {
    if (!widget)
        return;
    // (-1, -1) is the sentinel for the middle, so that exact point cannot be targeted.
    QTest::mouseMove(widget, pos == QPoint(-1, -1) ? widget->rect().center() : pos);
}

namespace {

// Counts the armed modal actions that have not run yet, across all fixtures.
int& pendingModalActions() {
    static int pending = 0;
    return pending;
}

// Each increment makes every poll armed under an older generation stop at its next tick.
int& modalGeneration() {
    static int generation = 0;
    return generation;
}

} // namespace

// The poll holds a shared pointer to itself so it can reschedule, and it clears itself once it has
// run or been cancelled, which breaks the cycle. It polls every 10 ms with no limit until a modal
// widget appears or the generation changes.
void AppFixture::onNextModal(std::function<void(QWidget*)> action) {
    ++pendingModalActions();
    const int generation = modalGeneration();
    auto poll = std::make_shared<std::function<void()>>();
    auto waited = std::make_shared<int>(0);
    *poll = [action, generation, poll, waited] {
        if (generation != modalGeneration()) {
            *poll = nullptr;
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        // A user acts on a dialog once it is shown and active; windows that fill themselves on activation
        // are only complete then. Give activation a moment, but never wait forever.
        if (!modal || !modal->isVisible() || (!modal->isActiveWindow() && ++*waited < 50)) {
            QTimer::singleShot(10, *poll);
            return;
        }
        // The count drops before the action, so it stays correct even when the action itself runs
        // a nested modal loop.
        --pendingModalActions();
        action(modal);
        *poll = nullptr;
    };
    QTimer::singleShot(10, *poll);
}

void AppFixture::answerNextModal(const QString& buttonName, QMap<QString, QString>* texts) {
    // With `texts`, labels are inserted first, then push buttons, then "window". A button with the
    // same object name as a label replaces the label's entry.
    onNextModal([buttonName, texts](QWidget* modal) {
        if (texts) {
            for (QLabel* l : modal->findChildren<QLabel*>()) {
                texts->insert(l->objectName(), l->text());
            }
            for (QPushButton* b : modal->findChildren<QPushButton*>()) {
                texts->insert(b->objectName(), b->text());
            }
            texts->insert(QStringLiteral("window"), modal->objectName());
        }
        QAbstractButton* button = modal->findChild<QAbstractButton*>(buttonName);
        if (!button) {
            for (QAbstractButton* candidate : modal->findChildren<QAbstractButton*>()) {
                // A second try matches the visible text with mnemonic markers removed, so "&Ja"
                // matches "Ja".
                if (candidate->text().remove(QLatin1Char('&')) == buttonName) {
                    button = candidate;
                    break;
                }
            }
        }
        if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            modal->close();
        }
    });
}

// The count is read before it is reset, and the generation bump stops every poll still running.
int AppFixture::dropPendingModalActions() {
    const int left = pendingModalActions();
    pendingModalActions() = 0;
    ++modalGeneration();
    return left;
}
