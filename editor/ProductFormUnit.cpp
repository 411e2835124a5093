#include "editor/ProductFormUnit.h"

#include "app/ImageCollection.h"
#include "ui/PictureLabel.h"
#include "ui_ProductFormUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kClientWidth = 330;
constexpr int kClientHeight = 361;
constexpr int kBottomMargin = 8;

// The picker closes on the first click; a double-click's second click would then land on what lies under
// the tile in the main window (a line of the ship list, which loads another ship). For the length of a
// double-click, clicks at that place go nowhere.
class SecondClickGuard : public QObject {
public:
    explicit SecondClickGuard(QPoint at) : m_at(at) {
        m_since.start();
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(QApplication::doubleClickInterval() + 1, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease) {
            return QObject::eventFilter(watched, event);
        }
        if (m_since.elapsed() > QApplication::doubleClickInterval()) {
            finish();
            return QObject::eventFilter(watched, event);
        }
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if ((at - m_at).manhattanLength() > 2 * QApplication::startDragDistance()) {
            finish(); // a click elsewhere: no double-click
            return QObject::eventFilter(watched, event);
        }
        if (type == QEvent::MouseButtonRelease) {
            finish(); // the second click is over
        }
        return true;
    }

private:
    void finish() {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    QPoint m_at;
    QElapsedTimer m_since;
};

} // namespace

TProductForm::TProductForm(QWidget* parent) : PlacedDialog(parent), ui(new Ui::TProductForm) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);
    // The look of the window it belongs to: the heading in its display font and text colour.
    if (const QWidget* owner = parent ? parent->window() : nullptr) {
        setFont(owner->font());
        setPalette(owner->palette());
    }
    ui->ShipBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->ShipBox->viewport()->installEventFilter(this);
    ui->ShipBoxContents->installEventFilter(this);
}

TProductForm::~TProductForm() {
    delete ui;
}

void TProductForm::FormCreate(const QList<Product>& products) {
    FillProductGrid(QStringLiteral("Ship"), products);
}

void TProductForm::FillProductGrid(const QString& prefix, const QList<Product>& products) {
    QWidget* box = ui->ShipBoxContents;
    int x = 12;
    int y = 14;
    int bottom = 0;
    for (const Product& product : products) {
        auto* frame = new QLabel(box);
        frame->setObjectName(prefix + product.guid);
        frame->setPixmap(PixmapFromCollection(QStringLiteral("ProductShape"), 60, 60));
        frame->setGeometry(x, y, 60, 60);

        auto* tile = new PictureLabel(box);
        tile->setObjectName(QStringLiteral("GUID") + product.guid);
        tile->setToolTip(product.name);
        tile->setAccessibleName(product.name);
        tile->setPixmap(PixmapFromCollection(product.icon, 58, 58));
        tile->setGeometry(x + 2, y + 2, 56, 56);
        tile->installEventFilter(this);
        // The keyboard's pick: Space or Enter on the tile that has the focus.
        connect(tile, &PictureLabel::activated, this, [this, guid = product.guid] {
            m_picked = guid;
            accept();
        });
        m_tileGuids.insert(tile, product.guid);
        m_tiles.append(tile);
        bottom = y + 60;

        x += 76;
        if (x > 304) {
            x = 12;
            y += 77;
        }
    }
    // The tiles' area is the scroll box's viewport without scroll bars: four lines of a catalogue of sixteen
    // fit without a scroll bar; a longer catalogue grows downwards and scrolls.
    const QSize inside = ui->ShipBox->maximumViewportSize();
    box->resize(inside.width(), qMax(inside.height(), bottom + kBottomMargin));
    ui->ScrollBoxes->setEnabled(true);
    ui->ShipBox->setEnabled(true);
}

QString TProductForm::pickedGuid() const {
    return m_picked;
}

void TProductForm::showEvent(QShowEvent* event) {
    PlacedDialog::showEvent(event);
    FormShow();
}

void TProductForm::FormShow() {
    m_picked.clear();
    ui->ShipBox->setVisible(true);
    // The keyboard starts on the first tile, with its focus frame shown.
    if (!m_tiles.isEmpty()) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        focusTile(0);
    }
}

void TProductForm::focusTile(qsizetype index) {
    QWidget* tile = m_tiles.at(std::clamp<qsizetype>(index, 0, m_tiles.size() - 1));
    tile->setFocus(Qt::TabFocusReason);
    ui->ShipBox->ensureWidgetVisible(tile, 0, 0);
}

// The arrow keys move through the grid: left and right to the neighbouring tile, up and down by a line.
bool TProductForm::moveByKey(QWidget* tile, int key) {
    const qsizetype index = m_tiles.indexOf(tile);
    if (index < 0)
        return false;
    qsizetype columns = 0;
    while (columns < m_tiles.size() && m_tiles.at(columns)->y() == m_tiles.first()->y())
        ++columns;
    switch (key) {
    case Qt::Key_Left:
        focusTile(index - 1);
        return true;
    case Qt::Key_Right:
        focusTile(index + 1);
        return true;
    case Qt::Key_Up:
        if (index >= columns)
            focusTile(index - columns);
        return true;
    case Qt::Key_Down:
        if (index + columns < m_tiles.size())
            focusTile(index + columns);
        return true;
    case Qt::Key_Home:
        focusTile(0);
        return true;
    case Qt::Key_End:
        focusTile(m_tiles.size() - 1);
        return true;
    default:
        return false;
    }
}

bool TProductForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        moveByKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint())) {
            // A click on the scroll area's viewport counts as a click on ShipBox itself.
            ShipBoxClick(widget == ui->ShipBox->viewport() ? ui->ShipBox : widget);
            if (!isVisible()) {
                new SecondClickGuard(mouse->globalPosition().toPoint());
            }
            return true;
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

void TProductForm::ShipBoxClick(const QObject* clickedControl) {
    const auto tile = m_tileGuids.constFind(clickedControl);
    if (tile == m_tileGuids.constEnd()) {
        return;
    }
    m_picked = tile.value();
    accept();
}
