// The main window's saving, resets and the original-values window.
#include "app/Forms.h"
#include "app/ImageCollection.h"
#include "app/MainFormUnit.h"
#include "app/ProgramGeneration.h"
#include "app/Services.h"
#include "data/DataFiles.h"
#include "data/Error.h"
#include "data/Folders.h"
#include "data/ModFolders.h"
#include "data/ValueFields.h"
#include "editor/ProductFormUnit.h"
#include "editor/ShipReset.h"
#include "editor/ShipSave.h"
#include "editor/XMLInfoOrg.h"
#include "ui/WindowControls.h"
#include "ui/XMLMessage.h"
#include "ui_MainFormUnit.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

namespace {

// The description as typed. The plain-text export would turn a no-break space into an ordinary one; only the
// paragraph ends of the text box become line breaks.
QString descriptionText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    // QTextDocument separates paragraphs with U+2029 in its raw text; turned into "\n" they match
    // the line breaks the description had when it was loaded.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Reads every edit from the window's controls, not from the loaded record: costs as (GUID, amount)
// text pairs for all seven rows, values keyed by box name.
ShipEdits collectEdits(QWidget* form, const Ui::TMainForm* ui, const CostRowTable& costRows) {
    WindowControls c(form);
    ShipEdits edits;
    edits.name = ui->ShipNameEdit->text();
    edits.description = descriptionText(ui->ShipInfoMemo);
    for (int i = 0; i < 7; ++i) {
        edits.costs[i] = {costRows[i].guid->text(), costRows[i].amount->text()};
    }
    edits.influenceCostPoints = ui->InfluenceCostPoints->text();
    for (const ValueField& field : ValueFields()) {
        edits.values.insert(field.box, c.box(field.box)->text());
    }
    return edits;
}

// The hourglass for a longer action, restored however the action ends.
class WaitCursor {
public:
    // Each instance pushes one override cursor and pops it when destroyed, so nested waits stack
    // correctly.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

bool TMainForm::SaveCurrentShip() {
    // An empty GUID means no ship finished loading (see LoadShipDetails), so nothing is written.
    if (CurrentShipGUID.isEmpty()) {
        throw SkylatheError(
            QStringLiteral("Es ist kein Luftschiff vollständig geladen; es gibt nichts zu speichern."));
    }
    const QString folder = AppFolders().DataFolder;
    SaveShip(folder, CurrentShipGUID, collectEdits(this, ui, m_costRows));
    ValuesChanged = false;
    CostsChanged = false;

    // Reread so the list and the window show what was written.
    WorkingAssetDocument = XmlDocument::load(folder + DataFile::Working);
    ShipIndexDocument = XmlDocument::load(folder + DataFile::ShipIndex);
    RefillShipListKeepingLine();

    const QString modFolder = AppFolders().ModFolder;
    // True only when the mod folder already holds the modification and CreateModificationOrReport
    // has run; otherwise false with no modification written, which SingleResetImageClick relies
    // on.
    if (!modFolder.isEmpty() && QDir(modFolder + kModName).exists()) {
        CreateModificationOrReport(
            QStringLiteral("Die Änderungen sind gespeichert, die Modifikation ist aber nicht erneuert."));
        return true;
    }
    return false;
}

void TMainForm::SaveBtnClick() {
    SaveCurrentShip();
    ValuesChanged = false;
}

void TMainForm::SingleResetImageClick() {
    const QString message =
        ui->ShipNameEdit->text() + QStringLiteral("\r\r") +
        QStringLiteral("Alle Werte für dieses Luftschiff auf die Standardwerte zurücksetzen?\r") +
        QStringLiteral("Die entsprechende Modifikation wird komplett neu erzeugt.\r");
    if (!MessageForm->Ask(CurrentShipIcon, QStringLiteral("Sicherheitsabfrage"), message,
                          QStringLiteral("Ja"), QStringLiteral("Nein"))) {
        return;
    }
    // The reset reloads the window from the record as reset, and the save then writes those
    // controls, so the two calls cannot swap places.
    ResetCurrentShip();
    // Only after the question, so the dialog shows the normal cursor.
    WaitCursor wait;
    // When no modification exists yet, one is created here.
    if (!SaveCurrentShip())
        CreateModificationOrReport(
            QStringLiteral("Das Luftschiff ist zurückgesetzt, die Modifikation ist aber nicht erneuert."));
}

bool TMainForm::ResetCurrentShip() {
    if (CurrentShipGUID.isEmpty()) {
        throw SkylatheError(
            QStringLiteral("Es ist kein Luftschiff vollständig geladen; es gibt nichts zurückzusetzen."));
    }
    const QString folder = AppFolders().DataFolder;
    ResetShipRecord(folder, CurrentShipGUID);
    WorkingAssetDocument = XmlDocument::load(folder + DataFile::Working);
    OriginalAssetDocument = XmlDocument::load(folder + DataFile::Original);
    // The gas pictures are redrawn for the unchanged CurrentGasType before the list is refilled at
    // the same line.
    DrawGasPictures();
    RefillShipListKeepingLine();
    ValuesChanged = false;
    CostsChanged = false;
    return true;
}

void TMainForm::FullResetImageClick() {
    // The full reset removes the mods from the mods folder; the game may still read them while it runs.
    if (IsGameRunning(GameExecutableName())) {
        throw SkylatheError(QStringLiteral(
            "Velmora läuft gerade; solange das Spiel läuft, entfernt Skylathe keine Modifikation. Bitte das "
            "Spiel beenden und dann erneut alles zurücksetzen. Es wurde nichts verändert."));
    }
    const QString message = QStringLiteral("Diese Aktion setzt alle Einstellungen aller\r") +
                            QStringLiteral("Luftschiffe auf die Standardwerte zurück.\r") +
                            QStringLiteral("Vorhandene Modifikationen werden entfernt\r");
    if (MessageForm->Ask(QStringLiteral("Frage"), QStringLiteral("Sicherheitsabfrage"), message,
                         QStringLiteral("  Zurücksetzen  "), QStringLiteral("Abbrechen"))) {
        // Only "Zurücksetzen" resets; "Abbrechen" leaves everything as it is.
        ResetAllShips();
    }
}

bool TMainForm::ResetAllShips() {
    // The files first: when they cannot be reset, the window keeps showing what is on disk.
    ResetAllShipFiles(AppFolders().DataFolder, AppFolders().ModFolder);
    // After a full reset the window starts over on the first line of the helium list.
    CurrentGasType = QStringLiteral("Heliumgas");
    DrawGasPictures();
    FillShipList();
    SelectShipLine(0);
    LoadShipDetails();
    ValuesChanged = false;
    CostsChanged = false;
    return true;
}

void TMainForm::ShowOrgDataFormClick() {
    if (ProductForm && ProductForm->isVisible()) {
        // The picker and this window are not shown together; the arrows are reset here just as
        // they are after the picker closes.
        ProductForm->hide();
        ResetChangeCostArrows();
    }
    WindowControls(this).setPicture(ClickedImageName, QStringLiteral("GreenList"), 36);

    // A snapshot of the loaded ship's original values, costs, influence points and speed range.
    OriginalShipData original;
    original.values = OriginalValues;
    std::copy(std::begin(OriginalCosts), std::end(OriginalCosts), original.costs.begin());
    original.influenceCostPoints = OriginalInfluenceCostPoints;
    original.speedRangeMax = OriginalSpeedRangeMax;
    original.speedRangeMin = OriginalSpeedRangeMin;
    original.armed = CurrentShipArmed == QLatin1String("true");
    OrgDataForm->setOriginalData(original);

    // Only "ImagePanelNameCost" opens the cost panel, every other clicked name the detail panel;
    // the window goes 412 or 720 pixels right of the main frame's left edge.
    const bool costs = ClickedImageName == QLatin1String("ImagePanelNameCost");
    OrgDataForm->showPanel(costs ? TOrgDataForm::Panel::Cost : TOrgDataForm::Panel::Detail);
    const QRect frame = frameGeometry();
    OrgDataForm->placeAt(QPoint(frame.left() + (costs ? 412 : 720), frame.top() + 55));
    OrgDataForm->exec();
}
