// The main window's ship list, detail view and cost rows.
#include "app/Forms.h"
#include "app/ImageCollection.h"
#include "app/MainFormUnit.h"
#include "data/DataFiles.h"
#include "data/Error.h"
#include "data/Folders.h"
#include "data/ShipTable.h"
#include "data/ValueFields.h"
#include "editor/ProductCatalogue.h"
#include "editor/ProductFormUnit.h"
#include "editor/ShipIndex.h"
#include "editor/ShipRecord.h"
#include "editor/XMLInfoOrg.h"
#include "ui/ValueFieldControls.h"
#include "ui/WindowControls.h"
#include "ui/XMLMessage.h"
#include "ui_MainFormUnit.h"

#include <algorithm>

namespace {

// Case-insensitive for the letters a to z only; every other character compares by its code.
char16_t foldAsciiCase(char16_t c) {
    // Folding to upper case puts "_" (0x5F) after every letter, so "ab" sorts before "a_" because
    // 'B' is 0x42.
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

// Painting stays locked for the whole load, also when a step fails.
class PaintLock {
public:
    // The previous state is restored rather than forced on, so a lock nested inside another leaves
    // painting off until the outer one ends.
    explicit PaintLock(QWidget* window) : m_window(window), m_wasEnabled(window->updatesEnabled()) {
        m_window->setUpdatesEnabled(false);
    }
    ~PaintLock() { m_window->setUpdatesEnabled(m_wasEnabled); }
    PaintLock(const PaintLock&) = delete;
    PaintLock& operator=(const PaintLock&) = delete;

private:
    QWidget* m_window;
    bool m_wasEnabled;
};

QString normalisedLineBreaks(QString text) {
    // Pairs are replaced before single carriage returns; the other order would turn each "\r\n"
    // into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

// Compares the shared prefix after folding; when it is equal the shorter text sorts first, so "A1"
// comes before "a10", while "ab" and "AB" compare equal.
int TMainForm::ShipViewCompare(const QString& pos1, const QString& pos2) {
    const qsizetype n = qMin(pos1.size(), pos2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = foldAsciiCase(pos1.at(i).unicode());
        const char16_t b = foldAsciiCase(pos2.at(i).unicode());
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return pos1.size() == pos2.size() ? 0 : (pos1.size() < pos2.size() ? -1 : 1);
}

// Rereads the ship index from disk for the current gas, refills ShipImages and shows the ships
// sorted by position; always returns true.
bool TMainForm::FillShipList() {
    ui->ShipView->clear();
    ShipImages.clear();
    ShipIndexDocument = XmlDocument::load(AppFolders().DataFolder + DataFile::ShipIndex);
    const QList<ShipIndexEntry> entries = ReadShipIndex(ShipIndexDocument, CurrentGasType);

    QList<int> order;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        ShipImages.append(entries[i].icon);
        order.append(int(i));
    }
    // Stable, so ships with the same position keep the order of the index file.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ShipViewCompare(entries[a].pos, entries[b].pos) < 0; });

    ui->ShipView->setUpdatesEnabled(false);
    for (const int i : order) {
        auto* line = new QTreeWidgetItem(ui->ShipView);
        line->setText(0, entries[i].guid);
        // The caption belongs to the icon column, which is only as wide as the icon.
        line->setForeground(0, QBrush(Qt::transparent));
        // Index into entries and ShipImages, which stay in file order while the lines are in
        // sorted order.
        line->setData(0, Qt::UserRole, i);
        // An icon name the collection does not hold gives an empty icon.
        line->setIcon(0, QIcon(PixmapFromCollection(ShipImages[i], 64, 64)));
        line->setText(1, entries[i].name);
        line->setText(2, entries[i].pos);
    }
    ui->ShipView->setUpdatesEnabled(true);
    return true;
}

void TMainForm::DrawGasPictures() {
    // Any gas other than "Arcticgas" counts as helium; the current gas gets its "Selected"
    // picture.
    const bool arctic = CurrentGasType == QLatin1String("Arcticgas");
    ui->HeliumGasImage->clear();
    ui->ArcticGasImage->clear();
    ui->ArcticGasImage->setPixmap(PixmapFromCollection(
        arctic ? QStringLiteral("ArcticgasSelected") : QStringLiteral("Arcticgas"), 100, 100));
    ui->HeliumGasImage->setPixmap(PixmapFromCollection(
        arctic ? QStringLiteral("Heliumgas") : QStringLiteral("HeliumgasSelected"), 100, 100));
}

void TMainForm::SelectShipLine(int index) {
    // A line out of range, such as -1 when nothing was selected or a position past the end of a
    // shorter list, is ignored.
    if (index >= 0 && index < ui->ShipView->topLevelItemCount()) {
        ui->ShipView->setCurrentItem(ui->ShipView->topLevelItem(index));
    }
}

// Rebuilds the list and shows the ship at the line position selected before.
void TMainForm::RefillShipListKeepingLine() {
    QTreeWidgetItem* current = ui->ShipView->currentItem();
    // -1 when no line is current.
    const int line = current ? ui->ShipView->indexOfTopLevelItem(current) : -1;
    FillShipList();
    SelectShipLine(line);
    LoadShipDetails();
}

void TMainForm::HeliumGasImageClick() {
    ShowShipsOfGas(QStringLiteral("Heliumgas"));
}

void TMainForm::ArcticGasImageClick() {
    ShowShipsOfGas(QStringLiteral("Arcticgas"));
}

// Both gas pictures keep the line position, so the other gas's twin of the selected hull is shown. Pending
// edits are asked about first, as when another line of the list is clicked: "Ja" saves them, "Nein" drops
// them.
void TMainForm::ShowShipsOfGas(const QString& gas) {
    // The save runs before CurrentGasType changes, while the window still shows the ship being
    // left.
    if (AskToSaveEdits(CurrentShipIcon))
        SaveCurrentShip();
    CurrentGasType = gas;
    DrawGasPictures();
    RefillShipListKeepingLine();
    // Cleared after the reload, so edits declined with "Nein" are dropped rather than asked about
    // again.
    ValuesChanged = false;
    CostsChanged = false;
}

bool TMainForm::AskToSaveEdits(const QString& icon) {
    // The dialog appears only when something changed; true only for "Ja".
    return (ValuesChanged || CostsChanged) && MessageForm->Ask(icon, QStringLiteral("Sicherheitsabfrage"),
                                                               QStringLiteral("Änderungen speichern ?"),
                                                               QStringLiteral("Ja"), QStringLiteral("Nein"));
}

void TMainForm::ShipViewClick() {
    // On "Ja" the ship being left is saved from the window's controls before the clicked line's
    // details replace them.
    if (AskToSaveEdits(CurrentShipIcon)) {
        SaveCurrentShip();
        LoadShipDetails();
        return;
    }
    ValuesChanged = false;
    CostsChanged = false;
    LoadShipDetails();
}

bool TMainForm::LoadShipDetails() {
    // Locks the whole window, so the many control updates of one load are painted once when the
    // lock ends.
    PaintLock lock(this);
    try {
        return showSelectedShip();
    } catch (...) {
        // A record that fails half-way leaves the window with the new ship's name beside the previous
        // ship's values; no ship counts as loaded then, so that neither a save nor the question on
        // leaving it can write that mix into the selected ship's record.
        CurrentShipGUID.clear();
        ValuesChanged = false;
        CostsChanged = false;
        throw;
    }
}

bool TMainForm::showSelectedShip() {
    ui->ShipInfoMemo->clear();

    const QString folder = AppFolders().DataFolder;
    // All four documents are reread on every load, so the window reflects files written by a save
    // or reset.
    WorkingAssetDocument = XmlDocument::load(folder + DataFile::Working);
    OriginalAssetDocument = XmlDocument::load(folder + DataFile::Original);
    ShipIndexDocument = XmlDocument::load(folder + DataFile::ShipIndex);
    ProductDocument = XmlDocument::load(folder + DataFile::Products);
    WorkingAssetDocument.root();
    OriginalAssetDocument.root();
    ShipIndexDocument.root();
    ProductDocument.root();

    // Without a selected line (a click below the last one) the first line is shown.
    if (!ui->ShipView->currentItem()) {
        if (ui->ShipView->topLevelItemCount() == 0) {
            // With an empty list nothing else is loaded and the current-ship members keep their
            // earlier values.
            return true;
        }
        ui->ShipView->setCurrentItem(ui->ShipView->topLevelItem(0));
    }
    const QString guid = ui->ShipView->currentItem()->text(0);
    const XmlNode working = SelectShipRecord(WorkingAssetDocument, guid, false);
    const XmlNode original = SelectShipRecord(OriginalAssetDocument, guid, false);
    const ShipIndexInfo info = ReadShipIndexInfo(ShipIndexDocument, guid);
    const QString name = working.requireText(QStringLiteral("Standard/Name"));
    const QString type = working.requireText(QStringLiteral("Standard/Typ"));
    const QString description = working.requireText(QStringLiteral("Standard/InfoDescriptionText"));

    // The members change only after every read of the new record has succeeded.
    CurrentShipGUID = guid;
    WorkingShipNode = working;
    OriginalShipNode = original;
    CurrentShipIcon = info.icon;
    CurrentShipArmed = info.armed;
    CurrentShipName = name;
    CurrentShipType = type;
    ui->ShipInfoMemo->setPlainText(normalisedLineBreaks(description));

    // Names the collection does not hold leave the label empty.
    ui->ShipIconImage->setPixmap(PixmapFromCollection(CurrentShipIcon, 118, 118));
    ui->ShipTypImage->setPixmap(PixmapFromCollection(CurrentShipType, 36, 36));
    ui->ShipNameEdit->setText(CurrentShipName);

    // Only the exact text "true" counts as armed.
    const bool armed = CurrentShipArmed == QLatin1String("true");
    ShowArmedOnlyPanels(this, armed);
    ui->ArmedImage->setVisible(armed);

    // The cost rows and values load their original copies first; MarkChangedValues compares
    // against them.
    LoadCostRows();
    LoadShipValues(CurrentShipGUID);
    MarkChangedValues();
    return true;
}

void TMainForm::LoadShipValues(const QString& guid) {
    WindowControls c(this);
    QMap<QString, QString> shown;
    for (const ValueField& field : ValueFields()) {
        // The boxes' current texts, taken before they are overwritten, go to ReadShipValues along
        // with the working record.
        shown.insert(field.box, c.box(field.box)->text());
    }
    const RecordValues working = ReadShipValues(WorkingShipNode, false, DecimalSeparatorIsPoint, shown);
    const RecordValues original =
        ReadShipValues(OriginalShipNode, true, DecimalSeparatorIsPoint, OriginalValues);

    if (working.speed) {
        ShipSpeedText = working.texts.value(QStringLiteral("ForwardSpeed"));
        // Both limits scale the record's speed by the ship's factors; a factor of 1.5 on a speed
        // of 20 gives a maximum of 30 knots.
        ShipSpeedMaxKnots = GetMaxSpeedFactor(guid) * *working.speed;
        ShipSpeedMinKnots = GetMinSpeedFactor(guid) * *working.speed;
    }
    for (const ValueField& field : ValueFields()) {
        // These two boxes are filled elsewhere: InfluenceCostPoints by LoadCostRows, ForwardSpeed
        // from ShipSpeedText just below.
        if (field.box != QLatin1String("InfluenceCostPoints") && field.box != QLatin1String("ForwardSpeed")) {
            c.box(field.box)->setText(working.texts.value(field.box));
        }
    }
    ui->ForwardSpeed->setText(ShipSpeedText);
    ui->ForwardSpeedMaxValue->setText(FormatKnots(ShipSpeedMaxKnots, 1));
    ui->ForwardSpeedMinValue->setText(FormatKnots(ShipSpeedMinKnots, 1));

    OriginalValues = original.texts;
    if (original.speed) {
        OriginalSpeedRangeMax = GetMaxSpeedFactor(guid) * *original.speed;
        OriginalSpeedRangeMin = GetMinSpeedFactor(guid) * *original.speed;
    }
}

void TMainForm::LoadCostRows() {
    const RecordCosts working = ReadWorkingCosts(WorkingShipNode, ProductDocument);
    const RecordCosts original = ReadOriginalCosts(OriginalShipNode, ProductDocument);
    for (int n = 0; n < 7; ++n) {
        WorkingCosts[n] = working.rows[n];
        m_costRows[n].show(working.rows[n]);
    }
    // Reads WorkingCosts, so the rows must be filled first.
    ResetChangeCostArrows();
    ui->InfluenceCostPoints->setText(working.influenceCostPoints);
    for (int n = 0; n < 7; ++n) {
        OriginalCosts[n] = original.rows[n];
    }
    OriginalInfluenceCostPoints = original.influenceCostPoints;
}

void TMainForm::ResetChangeCostArrows() {
    for (int n = 0; n < 7; ++n) {
        // A lift-gas row gets the red arrow, a disabled picker and a minimum amount of 1, so it
        // can be neither swapped nor emptied.
        const bool liftGas = IsLiftGasGuid(WorkingCosts[n].guid);
        const CostRowControls& row = m_costRows[n];
        ShowPicture(row.changeArrow, liftGas ? QStringLiteral("RedArrow") : QStringLiteral("BrownArrow"), 36);
        row.changeArrow->setEnabled(!liftGas);
        row.amount->setMinimum(liftGas ? 1 : 0);
    }
}

bool TMainForm::MarkChangedValues() {
    // Clears ValuesChanged itself; callers that record an edit set it to true after this call.
    ValuesChanged = false;
    WindowControls c(this);
    // Every marker is hidden first and shown again only where a control differs from the original.
    for (const CostRowControls& row : m_costRows) {
        row.marker->setVisible(false);
    }
    for (const ValueField& field : ValueFields()) {
        c.label(field.marker)->setVisible(false);
    }
    update();

    for (int j = 0; j < 7; ++j) {
        const CostRowControls& row = m_costRows[j];
        const CostRow& original = OriginalCosts[j];
        const QString amount = row.amount->text();
        // A row is marked when its product or its amount differs from the record as shipped.
        if (row.guid->text() != original.guid || amount != original.amount) {
            row.marker->setVisible(true);
        }
        // A row the shipped record leaves empty is empty again as soon as its amount is 0.
        if (amount == original.amount && amount == QLatin1String("0")) {
            row.marker->setVisible(false);
            row.showEmpty();
        }
    }

    for (const ValueField& field : ValueFields()) {
        const QString text = c.box(field.box)->text();
        const QString original = field.box == QLatin1String("InfluenceCostPoints")
                                     ? OriginalInfluenceCostPoints
                                     : OriginalValues.value(field.box);
        bool differs = text != original;
        if (field.conversion == ValueConversion::MillisToSeconds) {
            // "0900" equals "900"; a text that is no whole number (an emptied box) counts as changed.
            const std::optional<qint64> seconds = ParseWholeNumber(text);
            differs = !seconds || QString::number(*seconds) != original;
        }
        if (differs) {
            c.label(field.marker)->setVisible(true);
        }
    }
    return true;
}

void TMainForm::UNIClick() {
    MarkChangedValues();
    ValuesChanged = true;
}

void TMainForm::ShipNameEditChange() {
    MarkChangedValues();
    ValuesChanged = true;
}

void TMainForm::ForwardSpeedChangeValue() {
    // Recomputes both limits from the spin box with the current ship's factors, without touching
    // ValuesChanged.
    const double speed = ui->ForwardSpeed->value();
    ShipSpeedMaxKnots = GetMaxSpeedFactor(CurrentShipGUID) * speed;
    ShipSpeedMinKnots = GetMinSpeedFactor(CurrentShipGUID) * speed;
    ui->ForwardSpeedMaxValue->setText(FormatKnots(ShipSpeedMaxKnots, 1));
    ui->ForwardSpeedMinValue->setText(FormatKnots(ShipSpeedMinKnots, 1));
}

namespace {
// The main window's normal (restored) outer rectangle.
QRect restoredFrame(const QWidget* window) {
    // normalGeometry is the restored client area; it is shifted by the frame's left and top
    // border, so a frame at x 100 with the client at x 108 moves it 8 to the left. Only the
    // top-left corner is adjusted.
    if (window->isMaximized() || window->isMinimized() || window->isFullScreen()) {
        const QRect normal = window->normalGeometry();
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        return normal.adjusted(frame.left() - client.left(), frame.top() - client.top(), 0, 0);
    }
    return window->frameGeometry();
}
} // namespace

void TMainForm::ChangeCostClick() {
    // Set before the picker opens, so even a cancelled picker counts as a cost edit.
    CostsChanged = true;
    if (OrgDataForm && OrgDataForm->isVisible()) {
        // The picker and the original-values window are not shown together.
        OrgDataForm->hide();
    }
    const QRect frame = restoredFrame(this);
    WindowControls(this).setPicture(ClickedImageName, QStringLiteral("GreenArrow"), 36);
    if (ClickedImageName.contains(QLatin1String("ChangeCost"))) {
        // Placed from the restored rectangle, so a maximized window places the picker where it
        // would be at its normal size.
        ProductForm->placeAt(QPoint(frame.left() + 320, frame.top() + 174));
    }
    ProductForm->exec();
    // However the picker was closed, the arrows show the loaded rows again.
    ResetChangeCostArrows();
    const QString picked = ProductForm->pickedGuid();
    if (!picked.isEmpty() && !ClickedImageName.isEmpty()) {
        // The row is the last character of the image name: a name ending in "3" gives row 3, a
        // non-digit gives row 0.
        applyPickedProduct(ClickedImageName.right(1).toInt(), picked);
    }
    MarkChangedValues();
}

void TMainForm::applyPickedProduct(int row, const QString& guid) {
    const CostRowControls& controls = m_costRows.at(row);
    if (guid != kRemoveCostGuid) {
        const Product product = LookupProduct(ProductDocument, guid);
        controls.showProduct(guid, product.name, product.icon);
        // A newly picked product gets at least 1, since an amount of 0 equal to the original would
        // make MarkChangedValues empty the row again.
        if (controls.amount->value() == 0) {
            controls.amount->setValue(1);
        }
    } else {
        controls.showEmpty();
        controls.amount->setValue(0);
        controls.marker->setVisible(false);
    }
}
