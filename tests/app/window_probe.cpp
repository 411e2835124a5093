// Starts the program on the display it is given (a real X server with a window manager) and reports the
// outer sizes the window manager gave its windows, one "name key=value …" line each on stdout. With a
// folder argument it also saves a picture of the whole screen after each window has settled.
#include "app/Forms.h"
#include "app/MainFormUnit.h"
#include "modgen/GasFormUnit.h"
#include "tests/support/AppFixture.h"
#include "ui/ErrorBoundary.h"
#include "ui/InfoUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <cstdio>

namespace {

// The window's outer rectangle as the window system knows it now.
QRect outer(const QWidget* window) {
    return window->windowHandle()->frameGeometry();
}

// The window manager reports its frame some time after a window is shown, and the window then corrects
// its client area; settled is a frame that is known and has stayed the same for a while.
bool waitUntilSettled(QWidget* window) {
    QElapsedTimer total;
    total.start();
    QElapsedTimer still;
    QRect last;
    while (total.elapsed() < 10000) {
        QTest::qWait(20);
        const QRect frame = outer(window);
        if (frame != last || frame.size() == window->geometry().size()) {
            last = frame;
            still.restart();
        } else if (still.elapsed() > 400) {
            return true;
        }
    }
    return false;
}

QString sizeText(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

void report(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The pixels of the game notice's colour on the screen where the notice's label is, as far as it is inside
// the window.
int noticePixelsOnScreen() {
    const QWidget* label = MainForm->findChild<QWidget*>(QStringLiteral("VelmoraLabel"));
    const QRect area = QRect(label->mapToGlobal(QPoint(0, 0)), label->size())
                           .intersected(QRect(MainForm->mapToGlobal(QPoint(0, 0)), MainForm->size()));
    return AppFixture::countPixels(QGuiApplication::primaryScreen()
                                       ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                       .toImage(),
                                   qRgb(128, 0, 0));
}

void shoot(const QString& folder, const QString& name) {
    if (!folder.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + ".png");
}

} // namespace

int main(int argc, char** argv) {
    SkylatheApplication app(argc, argv);
    const QString shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    AppFixture fixture;
    if (!fixture.start()) {
        report(QStringLiteral("error start"));
        return 1;
    }
    const QRect area = MainForm->screen()->availableGeometry();
    const bool mainSettled = waitUntilSettled(MainForm);
    // A window manager still placing the window may move it after its frame has settled; the window puts
    // itself back within a few seconds (its placement is confirmed up to 3.1 s after the frame is known).
    (void)QTest::qWaitFor([&] { return area.contains(outer(MainForm)); }, 4000);
    auto* scroll = MainForm->findChild<QScrollArea*>(QStringLiteral("ScreenScrollArea"));
    auto* closeBtn = MainForm->findChild<QPushButton*>(QStringLiteral("CloseBtn"));
    QString scrolled = QStringLiteral("none");
    if (scroll) {
        // The last button of the layout can be brought into view.
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QTest::qWait(50);
        const QRect button(closeBtn->mapTo(MainForm, QPoint(0, 0)), closeBtn->size());
        scrolled = MainForm->rect().contains(button) ? QStringLiteral("reaches-close")
                                                     : QStringLiteral("misses-close");
    }
    report(QStringLiteral(
               "main settled=%1 outer=%2 frame=%3 client=%4 layout=%5 avail=%6 inside=%7 scroll=%8 at=%9")
               .arg(mainSettled)
               .arg(sizeText(outer(MainForm).size()), sizeText(outer(MainForm).size() - MainForm->size()),
                    sizeText(MainForm->size()),
                    sizeText(MainForm->findChild<QWidget*>(QStringLiteral("centralwidget"))->size()),
                    sizeText(area.size()))
               .arg(area.contains(outer(MainForm)))
               .arg(scrolled, QStringLiteral("%1,%2 in %3,%4")
                                  .arg(outer(MainForm).x())
                                  .arg(outer(MainForm).y())
                                  .arg(area.x())
                                  .arg(area.y())));
    shoot(shots, QStringLiteral("main"));

    // The game watch as the window manager minimizes and restores the window: no look while it is off the
    // screen, and the notice of a game started meanwhile on the screen as soon as it is back.
    int looks = 0;
    bool running = false;
    TMainForm::SetGameRunningCheckForTests([&](const QString&) {
        ++looks;
        return running;
    });
    const int noticeBefore = noticePixelsOnScreen();
    MainForm->showMinimized();
    const bool minimized = QTest::qWaitFor([] { return !MainForm->windowHandle()->isExposed(); }, 10000);
    looks = 0;
    running = true;
    QTest::qWait(300);
    const int restingLooks = looks;
    MainForm->showNormal();
    const bool restored = QTest::qWaitFor([] { return MainForm->windowHandle()->isExposed(); }, 10000);
    const bool noticeShown = QTest::qWaitFor([] { return noticePixelsOnScreen() > 50; }, 10000);
    report(QStringLiteral("watch minimized=%1 looks=%2 restored=%3 before=%4 notice=%5")
               .arg(minimized)
               .arg(restingLooks)
               .arg(restored)
               .arg(noticeBefore)
               .arg(noticeShown));
    shoot(shots, QStringLiteral("restored"));

    InfoForm->show();
    const bool infoSettled = waitUntilSettled(InfoForm);
    // The "OK" button as it is drawn on the screen: its dark letters, where none are off the screen.
    const QWidget* ok = InfoForm->findChild<QWidget*>(QStringLiteral("OKBtn"));
    const QRect okArea(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    const QImage okShown = QGuiApplication::primaryScreen()
                               ->grabWindow(0, okArea.x(), okArea.y(), okArea.width(), okArea.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    int okLetters = 0;
    for (int y = 0; y < okShown.height(); ++y)
        for (int x = 0; x < okShown.width(); ++x) {
            const QRgb pixel = okShown.pixel(x, y);
            okLetters += qAbs(qRed(pixel) - 65) + qAbs(qGreen(pixel) - 55) + qAbs(qBlue(pixel) - 40) < 60;
        }
    const QRect infoArea = InfoForm->screen()->availableGeometry();
    report(QStringLiteral("info settled=%1 outer=%2 inside=%3 ok=%4")
               .arg(infoSettled)
               .arg(sizeText(outer(InfoForm).size()))
               .arg(infoArea.contains(outer(InfoForm)) && infoArea.contains(okArea))
               .arg(okLetters > 10));
    shoot(shots, QStringLiteral("info"));
    InfoForm->hide();

    // The mine dialog opened twice: both times at one place, centred over the main window.
    QStringList places;
    for (int showing = 0; showing < 2; ++showing) {
        GasForm->show();
        waitUntilSettled(GasForm);
        const QRect gas = outer(GasForm);
        places.append(QStringLiteral("%1,%2")
                          .arg(gas.center().x() - outer(MainForm).center().x())
                          .arg(gas.center().y() - outer(MainForm).center().y()));
        GasForm->hide();
        QTest::qWait(100);
    }
    report(QStringLiteral("gas first=%1 second=%2").arg(places.value(0), places.value(1)));
    const QStringList errors = fixture.takeErrors();
    report(QStringLiteral("errors %1").arg(errors.size()));
    return 0;
}
