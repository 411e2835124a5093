/*
 * Runs a dialog whose picture switches each stand for one row of a mine XML file. The constructor
 * builds the Switch list from HeliumMines() and pairs each picture label with a click handler;
 * mouse releases caught by eventFilter and keyboard activation from PictureLabel both reach toggle
 * through ErrorBoundary::run. FormShow reloads the file on every showing and reads each state;
 * toggle flips the text at attribute position 2, saves at once, and restores the value in memory
 * when saving fails, so the picture keeps showing what the file holds.
 */
#include "modgen/GasFormUnit.h"

#include "app/ImageCollection.h"
#include "data/DataFiles.h"
#include "data/Error.h"
#include "data/Folders.h"
#include "modgen/MineTable.h"
#include "ui/ErrorBoundary.h"
#include "ui/PictureLabel.h"
#include "ui/ScreenFit.h"
#include "ui_GasFormUnit.h"

#include <QHash>
#include <QMouseEvent>
#include <algorithm>

namespace {

// FormCreate fixes the dialog to this size, and ScreenFit is given it as the outer size to fit.
const QSize kOuterSize(372, 341);
// The yes/no pictures are drawn square at this edge length.
constexpr int kSwitchPictureSize = 32;

} // namespace

TGasForm::TGasForm(QWidget* parent) : QDialog(parent), ui(new Ui::TGasForm) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(236, 210, 164));
    setPalette(background);
    setAutoFillBackground(true);

    // Each switch with the caption beside it, which assistive technology reads with the switch's state.
    const QHash<QLabel*, QLabel*> captions{{ui->CoalMineImage, ui->CoalMineLabel},
                                           {ui->IronMineImage, ui->IronMineLabel},
                                           {ui->CopperMIneImage, ui->CopperMineLabel},
                                           {ui->TinMineImage, ui->TinMineLabel},
                                           {ui->GoldMineImage, ui->GoldMineLabel}};
    for (const HeliumMine& mine : HeliumMines()) {
        // The label is found by the object name the mine table gives, and `captions` supplies the
        // text shown beside it.
        QLabel* image = findChild<QLabel*>(QLatin1String(mine.switchControl));
        image->installEventFilter(this);
        // The state starts empty; FormShow fills it in from the file.
        m_switches.append(
            Switch{QLatin1String(mine.guid), captions.value(image)->text(), image, std::nullopt});
    }
    // One handler per picture; the activated signal and eventFilter both look up this list.
    m_handlers = {{ui->CoalMineImage, &TGasForm::CoalMineImageClick},
                  {ui->IronMineImage, &TGasForm::IronMineImageClick},
                  {ui->CopperMIneImage, &TGasForm::CopperMIneImageClick},
                  {ui->TinMineImage, &TGasForm::TinMineImageClick},
                  {ui->GoldMineImage, &TGasForm::GoldMineImageClick}};
    // The keyboard's way: Tab reaches each switch, Space or Enter toggle it.
    for (const auto& [image, handler] : std::as_const(m_handlers)) {
        // The labels are connected as PictureLabel, whose activated signal carries the keyboard
        // activation named in the comment above.
        connect(static_cast<PictureLabel*>(image), &PictureLabel::activated, this,
                [this, handler = handler] { ErrorBoundary::run([this, handler] { (this->*handler)(); }); });
    }
    // The captions lie inside the switches' clickable areas; clicks on them reach the switch.
    for (QLabel* caption : captions) {
        // With this attribute a caption lets mouse events pass through to the switch beneath it.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ui->GasImage->setPixmap(PixmapFromCollection(QStringLiteral("icon_gas_buff"), 96, 96));
    connect(ui->CloseBtn, &QPushButton::clicked, this,
            [this] { ErrorBoundary::run([this] { CloseBtnClick(); }); });
    // The fixed size is set before ScreenFit is created with the same outer size.
    FormCreate();
    // The outer size includes the frame, which the window system reports some time after the window is
    // shown: the client gives way to it then, and the frame is centred over the main window again.
    m_screenFit = new ScreenFit(this, kOuterSize, [](QSize client, QSize) { return client; });
    m_screenFit->centreOverOwner();
}

TGasForm::~TGasForm() {
    delete ui;
}

void TGasForm::FormCreate() {
    // A fixed size also keeps the user from resizing the dialog.
    setFixedSize(kOuterSize);
}

void TGasForm::showEvent(QShowEvent* event) {
    // The base class runs first; the fit is applied once the window is shown, and the mine file is
    // read again each time, so a reopened dialog shows the file as it is now.
    QDialog::showEvent(event);
    m_screenFit->fitNow();
    FormShow();
    // Enter on opening closes the dialog, as it always did; the switches come after a Tab.
    ui->CloseBtn->setFocus(Qt::OtherFocusReason);
}

QString TGasForm::mineFilePath() const {
    // WithTrailingSlash makes the join correct whether or not the configured folder ends in a
    // separator.
    return WithTrailingSlash(AppFolders().DataFolder) + DataFile::Mines;
}

void TGasForm::RequireReadableMineList() const {
    // The root element must be "GasMines"; the third argument is the reason text used in the error
    // when it is not.
    XmlDocument::loadWithRoot(mineFilePath(), QStringLiteral("GasMines"),
                              QStringLiteral("sie ist beschädigt oder keine Liste der Minen."));
}

void TGasForm::FormShow() {
    // Loading replaces the whole document kept in m_mines, which toggle later edits and saves.
    m_mines = XmlDocument::load(mineFilePath());
    for (Switch& mine : m_switches) {
        mine.state = ReadMineState(m_mines, mine.guid);
        showState(mine);
    }
}

void TGasForm::showState(const Switch& mine) {
    // Clearing first means a state that is neither "true" nor "false" leaves the switch without
    // any picture.
    mine.image->clear();
    QString picture;
    // Comparing a std::optional with a string is false when it holds nothing, so a missing row
    // shows no picture either.
    if (mine.state == QLatin1String("true")) {
        picture = QStringLiteral("Ja");
    } else if (mine.state == QLatin1String("false")) {
        picture = QStringLiteral("Nein");
    }
    if (!picture.isEmpty()) {
        mine.image->setPixmap(PixmapFromCollection(picture, kSwitchPictureSize, kSwitchPictureSize));
    }
    // Assistive technology reads the caption and the state: "Goldmine: Nein".
    mine.image->setAccessibleName(picture.isEmpty() ? mine.name : mine.name + QStringLiteral(": ") + picture);
}

void TGasForm::toggle(const QLabel* image) {
    // Linear search; the list holds one entry per mine in the table.
    const auto found = std::find_if(m_switches.begin(), m_switches.end(),
                                    [image](const Switch& mine) { return mine.image == image; });
    if (found == m_switches.end()) {
        return;
    }
    Switch& mine = *found;
    QString next;
    if (mine.state == QLatin1String("true")) {
        next = QStringLiteral("false");
    } else if (mine.state == QLatin1String("false")) {
        next = QStringLiteral("true");
    } else {
        // A missing or unrecognised state is never toggled, so a click on such a switch does
        // nothing.
        return;
    }
    // The row is looked up in the document again by its GUID instead of keeping a node in the
    // Switch.
    XmlNode row = m_mines.selectSingle(MineQuery(mine.guid));
    if (row.isNull()) {
        return;
    }
    // The old text is kept so that a failed save can put the document back as it was.
    const QString previous = *mine.state;
    // The same attribute position that the Switch's `state` describes.
    row.setAttributeAt(2, next);
    try {
        m_mines.save(mineFilePath());
    } catch (const SkylatheError&) {
        // The switch keeps showing what the file holds.
        row.setAttributeAt(2, previous);
        // Rethrown so that ErrorBoundary::run, which wraps every handler, reports the failure.
        throw;
    }
    // The remembered state and the picture change only once the file has been written.
    mine.state = next;
    showState(mine);
}

void TGasForm::CoalMineImageClick() {
    toggle(ui->CoalMineImage);
}
void TGasForm::IronMineImageClick() {
    toggle(ui->IronMineImage);
}
void TGasForm::CopperMIneImageClick() {
    toggle(ui->CopperMIneImage);
}
void TGasForm::TinMineImageClick() {
    toggle(ui->TinMineImage);
}
void TGasForm::GoldMineImageClick() {
    toggle(ui->GoldMineImage);
}

void TGasForm::CloseBtnClick() {
    // Closes the dialog with the Accepted result.
    accept();
}

bool TGasForm::eventFilter(QObject* watched, QEvent* event) {
    // A click counts on release, not on press.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (const auto& [image, handler] : m_handlers) {
            if (watched == image && mouse->button() == Qt::LeftButton &&
                image->rect().contains(mouse->position().toPoint())) {
                ErrorBoundary::run([this, handler] { (this->*handler)(); });
                // Returning true consumes the event, so the label does not handle the click as
                // well.
                return true;
            }
        }
    }
    // Every other event on every watched object goes on as usual.
    return QDialog::eventFilter(watched, event);
}
