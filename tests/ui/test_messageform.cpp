/*
 * Tests the MessageForm question dialog and the InfoForm page through a fully started AppFixture.
 * Ask and the help click run a modal loop and return only after a button ends it, so each test
 * arms onNextModal before that call. The armed action measures or grabs the open dialog, then
 * answers it. The tests cover layout geometry, texts under larger desktop fonts, answers by
 * keyboard, and how the info window can and cannot be closed.
 */
#include "app/Forms.h"
#include "app/MainFormUnit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DataRows.h"
#include "tests/support/WindowTestMain.h"
#include "ui/InfoUnit.h"
#include "ui/XMLMessage.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

class TestMessageForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layout_data() {
        // '\r' separates lines. The second message has three, the last one trailing, and the row
        // expects at least four lines of height.
        AddColumns<QString, int>("message", "lines");
        AddRow("one line", QStringLiteral("Änderungen speichern ?"), 1);
        AddRow("three lines",
               QStringLiteral("Diese Aktion setzt alle Einstellungen aller\rLuftschiffe auf die "
                              "Standardwerte zurück.\rVorhandene Modifikationen werden entfernt\r"),
               4);
    }

    void layout() {
        QFETCH(QString, message);
        // A fresh fixture per row, so each data row starts the program anew.
        AppFixture app;
        QVERIFY(app.start());
        // The dialog's controls by their object names.
        const struct {
            QLabel* MsgBoxLabel;
            QPushButton* AbortBtn;
            QPushButton* OKBtn;
            QLabel* RemarkImage;
            QWidget* Line;
        } controls{MessageForm->findChild<QLabel*>(QStringLiteral("MsgBoxLabel")),
                   MessageForm->findChild<QPushButton*>(QStringLiteral("AbortBtn")),
                   MessageForm->findChild<QPushButton*>(QStringLiteral("OKBtn")),
                   MessageForm->findChild<QLabel*>(QStringLiteral("RemarkImage")),
                   MessageForm->findChild<QWidget*>(QStringLiteral("Line"))};
        const auto* ui = &controls;
        QVERIFY(ui->MsgBoxLabel && ui->AbortBtn && ui->OKBtn && ui->RemarkImage && ui->Line);
        QRect label, abort, ok, image, line;
        QSize size;
        QPoint at;
        bool abortFocused = false;
        // The geometry can only be read while the dialog is open, so it is captured inside the
        // action before AbortBtn ends Ask with false.
        AppFixture::onNextModal([&](QWidget*) {
            label = ui->MsgBoxLabel->geometry();
            abort = ui->AbortBtn->geometry();
            ok = ui->OKBtn->geometry();
            image = ui->RemarkImage->geometry();
            line = ui->Line->geometry();
            size = MessageForm->size();
            at = MessageForm->pos();
            abortFocused = ui->AbortBtn->hasFocus();
            ui->AbortBtn->click();
        });
        QVERIFY(!MessageForm->Ask(QStringLiteral("Frage"), QStringLiteral("Sicherheitsabfrage"), message,
                                  QStringLiteral("Ja"), QStringLiteral("Nein")));

        QFETCH(int, lines);
        QString shown = message;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QSize natural = ui->MsgBoxLabel->fontMetrics().size(0, shown);
        // Worked example: for a 200×16 text, the label is (105, 60, 230, 16) and bottom is 76.
        // Abort is then (16, 116, 105, 30), the line is at y 108 and OK is at x 230. The size is
        // 342×154 and the image is at y 45.
        QCOMPARE(label, QRect(105, 60, natural.width() + 30, natural.height()));
        QVERIFY(natural.height() >= lines * ui->MsgBoxLabel->fontMetrics().height());
        const int bottom = 60 + natural.height();
        QCOMPARE(abort, QRect(16, bottom + 40, 105, 30));
        QCOMPARE(line.y(), bottom + 32);
        QCOMPARE(ok, QRect(105 + label.width() - 105, bottom + 40, 105, 30));
        QCOMPARE(size, QSize(64 + label.width() + 48, bottom + 30 + 48));
        QCOMPARE(image, QRect(8, size.height() / 2 - 32, 64, 64));
        const QRect screen = MessageForm->screen()->geometry();
        // The dialog is centred on the screen. On a 1920×1080 screen, a 342×154 dialog sits at
        // (789, 463). std::abs keeps the position non-negative when the dialog is larger than the
        // screen.
        QCOMPARE(at, QPoint(std::abs(screen.width() - size.width()) / 2,
                            std::abs(screen.height() - size.height()) / 2));
        QVERIFY(abortFocused);
        QCOMPARE(ui->OKBtn->text(), QStringLiteral("Ja"));
        QCOMPARE(ui->AbortBtn->text(), QStringLiteral("Nein"));
        // Neither button is the default, and OK is left out of the Tab chain, so Enter acts on
        // whichever button has focus.
        QVERIFY(!ui->OKBtn->isDefault() && !ui->AbortBtn->isDefault());
        QVERIFY(!(ui->OKBtn->focusPolicy() & Qt::TabFocus));
    }

    void textsShowWholeInALargerDesktopFont_data() {
        AddColumns<int>("points");
        AddRow("12 pt", 12);
        AddRow("14 pt", 14);
        AddRow("18 pt", 18);
    }

    // The desktop's font, which the dialog takes for its header and buttons, chosen larger than usual: each
    // text has room for its whole width and height, the header's descenders inside the band.
    void textsShowWholeInALargerDesktopFont() {
        QFETCH(int, points);
        const QFont desktop = QApplication::font();
        // The guard restores the application font even when a QVERIFY returns early.
        const auto restore = qScopeGuard([desktop] { QApplication::setFont(desktop); });
        QFont larger = desktop;
        larger.setPointSize(points);
        QApplication::setFont(larger);
        AppFixture app;
        QVERIFY(app.start());
        QStringList cut;
        AppFixture::onNextModal([&](QWidget*) {
            for (const char* name : {"OKBtn", "AbortBtn"}) {
                auto* button = MessageForm->findChild<QPushButton*>(QLatin1String(name));
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                // SE_PushButtonContents is the area the style leaves for the text. A text is
                // reported as cut when its advance or line height is larger than that area.
                const QRect room =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                const QFontMetrics metrics = button->fontMetrics();
                if (metrics.horizontalAdvance(button->text()) > room.width() ||
                    metrics.height() > room.height())
                    cut << button->text();
            }
            auto* header = MessageForm->findChild<QLabel*>(QStringLiteral("HeaderLabel"));
            const QRect band = MessageForm->findChild<QWidget*>(QStringLiteral("Shape1"))->geometry();
            const QFontMetrics metrics = header->fontMetrics();
            // The header text's rectangle is the label's position plus its contents offset. It
            // must fit both the label and the Shape1 band.
            const QRect text(header->geometry().topLeft() + header->contentsRect().topLeft(),
                             QSize(metrics.horizontalAdvance(header->text()), metrics.height()));
            if (!header->geometry().contains(text) || !band.contains(text))
                cut << header->text();
            MessageForm->findChild<QPushButton*>(QStringLiteral("AbortBtn"))->click();
        });
        // The size check only means something if the buttons really took the larger font.
        QVERIFY(
            QFontInfo(MessageForm->findChild<QPushButton*>(QStringLiteral("OKBtn"))->font()).pointSize() >=
            points);
        QVERIFY(!MessageForm->Ask(QStringLiteral("Frage"), QStringLiteral("Sicherheitsabfrage"),
                                  QStringLiteral("Alle Luftschiffe zurücksetzen ?"),
                                  QStringLiteral("Zurücksetzen"), QStringLiteral("Abbrechen")));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // The keyboard answers both ways: Enter and Space press the button that shows the focus frame, "Nein"
    // when the dialog opens; the arrows reach the confirming button, which is no tab stop.
    void answerByKeyboard_data() {
        AddColumns<QList<int>, bool>("keys", "yes");
        AddRow("Enter at once", QList<int>{Qt::Key_Return}, false);
        AddRow("Space at once", QList<int>{Qt::Key_Space}, false);
        AddRow("right arrow, Enter", QList<int>{Qt::Key_Right, Qt::Key_Return}, true);
        AddRow("right arrow, Space", QList<int>{Qt::Key_Right, Qt::Key_Space}, true);
        AddRow("right and back, Enter", QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}, false);
        AddRow("Tab, Enter", QList<int>{Qt::Key_Tab, Qt::Key_Return}, false);
        AddRow("Escape, then Enter", QList<int>{Qt::Key_Escape, Qt::Key_Return}, false);
    }

    void answerByKeyboard() {
        QFETCH(QList<int>, keys);
        QFETCH(bool, yes);
        AppFixture app;
        QVERIFY(app.start());
        auto* ok = MessageForm->findChild<QPushButton*>(QStringLiteral("OKBtn"));
        auto* abort = MessageForm->findChild<QPushButton*>(QStringLiteral("AbortBtn"));
        QImage abortShown, okShown, abortLeft, okReached;
        AppFixture::onNextModal([&](QWidget*) {
            QVERIFY(QTest::qWaitForWindowActive(MessageForm));
            abortShown = abort->grab().toImage();
            okShown = ok->grab().toImage();
            // A leading right arrow is sent alone, so the buttons can be grabbed again after focus
            // moves and compared with the first grabs.
            if (keys.first() == Qt::Key_Right) {
                QTest::keyClick(MessageForm->focusWidget(), Qt::Key_Right);
                abortLeft = abort->grab().toImage();
                okReached = ok->grab().toImage();
                keys.removeFirst();
            }
            // The remaining keys go to whichever widget has focus at that moment, so arrows and
            // Tab act on the current focus.
            for (const int key : std::as_const(keys))
                QTest::keyClick(MessageForm->focusWidget(), static_cast<Qt::Key>(key));
        });
        QCOMPARE(MessageForm->Ask(QStringLiteral("Frage"), QStringLiteral("Sicherheitsabfrage"),
                                  QStringLiteral("Änderungen speichern ?"), QStringLiteral("Ja"),
                                  QStringLiteral("Nein")),
                 yes);
        // The focus frame is drawn where the keys act: on "Nein" first, on "Ja" once an arrow has moved it.
        if (!okReached.isNull()) {
            QVERIFY(abortLeft != abortShown);
            QVERIFY(okReached != okShown);
            // The focus frame moves without changing the button's size.
            QCOMPARE(abortLeft.size(), abortShown.size());
        }
    }

    void infoWindow() {
        AppFixture app;
        QVERIFY(app.start());
        QString first;
        bool stillShown = false;
        AppFixture::onNextModal([&](QWidget*) {
            first = InfoForm->findChild<QTextBrowser*>("browser")->toPlainText();
            // The OK click is deferred by 50 ms, so it runs inside the dialog's modal loop after
            // this action has returned, and the checks above see the dialog still open.
            QTest::keyClick(InfoForm, Qt::Key_Escape); // does not close
            InfoForm->windowHandle()->close();         // nor does a close request of the window system
            stillShown = InfoForm->isVisible();
            QTimer::singleShot(50, [] { InfoForm->findChild<QPushButton*>("OKBtn")->click(); });
        });
        AppFixture::click("HelpImage");
        QVERIFY(stillShown);
        QVERIFY(!InfoForm->isVisible());
        QVERIFY(!first.isEmpty());
        QVERIFY(!first.contains(QStringLiteral("Seite nicht gefunden")));
        QCOMPARE(InfoForm->windowTitle(), QStringLiteral("Informationen"));

        // Without Help.html, the browser shows its not-found page instead.
        QFile::remove(app.dataFolder() + QStringLiteral("Help.html"));
        QString missing;
        AppFixture::onNextModal([&](QWidget*) {
            missing = InfoForm->findChild<QTextBrowser*>("browser")->toPlainText();
            InfoForm->findChild<QPushButton*>("OKBtn")->click();
        });
        AppFixture::click("HelpImage");
        QVERIFY(missing.contains(QStringLiteral("Seite nicht gefunden")));

        // Enter closes it, whether the keyboard is on its button or on the page.
        for (const char* focused : {"OKBtn", "browser"}) {
            bool closed = false;
            // If Enter does not close the dialog, OK is clicked anyway, so the help click returns
            // and the failure names the focused control.
            AppFixture::onNextModal([focused, &closed](QWidget*) {
                QVERIFY(QTest::qWaitForWindowActive(InfoForm));
                QWidget* target = InfoForm->findChild<QWidget*>(QLatin1String(focused));
                target->setFocus(Qt::TabFocusReason);
                QTest::keyClick(target, Qt::Key_Return);
                closed = !InfoForm->isVisible();
                if (!closed)
                    InfoForm->findChild<QPushButton*>("OKBtn")->click();
            });
            AppFixture::click("HelpImage");
            QVERIFY2(closed, focused);
        }
    }
};

SKYLATHE_WINDOW_TEST_MAIN(TestMessageForm)
#include "test_messageform.moc"
