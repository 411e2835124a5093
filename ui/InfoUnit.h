#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>

class ScreenFit;

namespace Ui {
class TInfoForm;
}

// The information window: the help page of the data folder, closed only by its "OK" button. On a screen
// whose free area is lower (or narrower) than the window, the page gives way, so that the whole window and
// its "OK" button stay on the screen; the page scrolls anyway.
class TInfoForm : public QDialog {
    Q_OBJECT

public:
    explicit TInfoForm(QWidget* parent = nullptr);
    ~TInfoForm() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Without a close box Escape does not close either; only "OK" does.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::TInfoForm* ui;
    ScreenFit* m_screenFit = nullptr;
    QSize m_designedPage;
    QPoint m_designedOk;
    void FormShow();
    void OKBtnClick();
    // Lays the window out for the room the screen leaves its client area; returns the client size it takes.
    QSize FitToScreen(QSize client, QSize room);
};
