/*
 * Lays out and drives the ship list's lines. The view's delegate overrides each line's height with
 * `lineHeight()` and gives icons a selected form equal to their normal one. Key presses that move
 * the current line emit `lineChosenByKey`. Typed searches move the current cell to the name column
 * first.
 */
#include "ui/ShipListView.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(ShipListView* view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The height comes from the view, not the content: 32-pixel icons give 33-pixel lines.
        size.setHeight(m_view->lineHeight());
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // A ship's picture keeps its colours in the selected line: the style would draw the tinted form an
        // icon has for its selected mode.
        if (!option->icon.isNull()) {
            const QPixmap picture = option->icon.pixmap(option->decorationSize, m_view->devicePixelRatioF());
            QIcon kept(picture);
            // Adding the same pixmap as the selected form leaves the style nothing to tint.
            kept.addPixmap(picture, QIcon::Selected);
            option->icon = kept;
        }
    }

private:
    ShipListView* m_view;
};

} // namespace

ShipListView::ShipListView(QWidget* parent) : QTreeWidget(parent) {
    setItemDelegate(new LineDelegate(this));
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int ShipListView::lineHeight() const {
    return iconSize().height() + 1;
}

void ShipListView::keyPressEvent(QKeyEvent* event) {
    // The signal fires only if the key moved to another line; a key that leaves the line
    // unchanged, as Down on the last line, emits nothing.
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() != nullptr && currentItem() != before)
        Q_EMIT lineChosenByKey();
}

void ShipListView::keyboardSearch(const QString& search) {
    constexpr int kNameColumn = 1;
    const QModelIndex current = currentIndex();
    // Typed letters match in the current index's column. NoUpdate moves it to the names without
    // changing the selection.
    if (current.isValid() && current.column() != kNameColumn)
        selectionModel()->setCurrentIndex(current.siblingAtColumn(kNameColumn),
                                          QItemSelectionModel::NoUpdate);
    QTreeWidget::keyboardSearch(search);
}
