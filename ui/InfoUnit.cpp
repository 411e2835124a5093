#include "ui/InfoUnit.h"

#include "app/ImageCollection.h"
#include "data/DataFiles.h"
#include "data/Folders.h"
#include "ui/ScreenFit.h"
#include "ui_InfoUnit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {
constexpr int kOuterWidth = 590;
constexpr int kOuterHeight = 716;
// The least the page keeps on the smallest screen: a few lines of text beside a picture.
constexpr int kLeastPageWidth = 240;
constexpr int kLeastPageHeight = 160;
} // namespace

TInfoForm::TInfoForm(QWidget* parent) : QDialog(parent), ui(new Ui::TInfoForm) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kOuterWidth, kOuterHeight);
    QPalette parchment = palette();
    parchment.setColor(QPalette::Window, QColor(236, 210, 164));
    setPalette(parchment);
    setAutoFillBackground(true);
    ui->Background->setPixmap(PixmapFromCollection(QStringLiteral("Background"), kOuterWidth, kOuterHeight));
    ui->Background->lower();
    m_designedPage = ui->browser->size();
    m_designedOk = ui->OKBtn->pos();
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    m_screenFit = new ScreenFit(this, QSize(kOuterWidth, kOuterHeight),
                                [this](QSize client, QSize room) { return FitToScreen(client, room); });
    m_screenFit->centreOverOwner();
}

TInfoForm::~TInfoForm() {
    delete ui;
}

void TInfoForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    m_screenFit->fitNow();
}

void TInfoForm::FormShow() {
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        QFont bold = owner->font();
        bold.setBold(true);
        setFont(bold);
    }
    ui->browser->showPage(AppFolders().DataFolder + DataFile::HelpPage);
}

void TInfoForm::OKBtnClick() {
    accept();
}

void TInfoForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TInfoForm::closeEvent(QCloseEvent* event) {
    event->ignore();
}

QSize TInfoForm::FitToScreen(QSize client, QSize room) {
    // What the free area lacks comes off the page, down to its least size; the button moves with the
    // page's lower right corner.
    const QSize missing(std::max(0, client.width() - room.width()),
                        std::max(0, client.height() - room.height()));
    const QSize spare = (m_designedPage - QSize(kLeastPageWidth, kLeastPageHeight)).expandedTo(QSize(0, 0));
    const QSize cut = missing.boundedTo(spare);
    ui->browser->resize(m_designedPage - cut);
    ui->OKBtn->move(m_designedOk - QPoint(cut.width(), cut.height()));
    const QSize size = client - cut;
    // The backdrop is drawn for the designed window and only cut off by a frame; a shorter window gets it
    // drawn anew for its own size.
    const QSize backdrop = cut == QSize(0, 0) ? QSize(kOuterWidth, kOuterHeight) : size;
    if (ui->Background->size() != backdrop) {
        ui->Background->setGeometry(QRect(QPoint(0, 0), backdrop));
        ui->Background->setPixmap(
            PixmapFromCollection(QStringLiteral("Background"), backdrop.width(), backdrop.height()));
    }
    return size;
}
