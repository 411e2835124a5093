// Start-up in two steps: the main window is shown and painted first; the five dialogs follow on the next
// turn of the message loop.
#include "app/AfterFirstPaint.h"
#include "app/Forms.h"
#include "app/ImageCollection.h"
#include "app/MainFormUnit.h"
#include "tests/support/AppFixture.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

namespace {

// Counts the paint events that reach the watched widget; it returns false so that the widget still
// paints.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsAfterTheFirstPaintOnce() {
        QWidget window;
        window.resize(200, 100);
        PaintCounter counter;
        window.installEventFilter(&counter);
        int runs = 0;
        int paintsBefore = -1;
        new AfterFirstPaint(&window, [&] {
            ++runs;
            paintsBefore = counter.paints;
        });
        // A pass of the event loop before show must not trigger the callback.
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        window.show();
        QTRY_COMPARE(runs, 1);
        // At least one paint had reached the window by the time the callback ran.
        QVERIFY(paintsBefore >= 1);
        window.repaint();
        QTest::qWait(1200);
        // A later repaint and more than a second of waiting must not run it again.
        QCOMPARE(runs, 1);
    }

    // The callback still runs without any paint, so a window that is never shown does not hold
    // back what follows.
    void runsForAWindowNeverShown() {
        QWidget window;
        bool ran = false;
        new AfterFirstPaint(&window, [&] { ran = true; });
        QTRY_VERIFY(ran);
    }

    void dialogsFollowTheMainWindow() {
        AppFixture fixture;
        QVERIFY(CreateMainWindow());
        QVERIFY(MainForm != nullptr);
        // Creating the main window makes none of the five dialogs.
        QVERIFY(MessageForm == nullptr && ProductForm == nullptr && OrgDataForm == nullptr &&
                GasForm == nullptr && InfoForm == nullptr);
        MainForm->show();
        new AfterFirstPaint(MainForm, [] { CreateDialogWindows(); });
        QTRY_VERIFY(InfoForm != nullptr);
        QVERIFY(MessageForm != nullptr && ProductForm != nullptr && OrgDataForm != nullptr &&
                GasForm != nullptr);
        TInfoForm* const info = InfoForm;
        // A second call leaves the existing dialogs in place: the same InfoForm pointer remains.
        CreateDialogWindows();
        QCOMPARE(InfoForm, info);
        QCOMPARE(fixture.takeErrors(), QStringList());
        DestroyApplicationWindows();
    }

    // At 100 % the main window's first picture is made of the pictures the build drew: none is drawn from its
    // artwork, and what the window shows is what the artwork gives.
    void firstWindowDrawsNoPicture() {
        AppFixture fixture;
        const int drawings = ImageCollection::drawingCount();
        QVERIFY(CreateMainWindow());
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        QCoreApplication::processEvents();
        // A difference of 0 means no picture was drawn while the window was first shown.
        QCOMPARE(ImageCollection::drawingCount() - drawings, 0);

        auto* backdrop = MainForm->findChild<QLabel*>("Background");
        QVERIFY(backdrop != nullptr);
        const QImage shown = backdrop->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const ImageCollection& c = ImageCollection::instance();
        // Both sides are converted to RGB32 so that only pixel values are compared, not image
        // formats.
        QCOMPARE(shown, c.image(c.indexOf("Background"), 1390, 716).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(fixture.takeErrors(), QStringList());
        DestroyApplicationWindows();
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
