#pragma once

#include <QTreeWidget>

// The ship list: one line per ship, each exactly as tall as its icon plus a one-pixel gap, so the eight ships
// of a lift gas fill the list's height without a scroll bar. Names longer than the line are elided.
class ShipListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ShipListView(QWidget* parent = nullptr);

    // The height of every line.
    int lineHeight() const;

    // Typed letters find a ship by its name (the first column holds its GUID).
    void keyboardSearch(const QString& search) override;

Q_SIGNALS:
    // A key moved the selection to another line (arrows, Page Up/Down, Home, End, a typed letter): the
    // keyboard's click on that line.
    void lineChosenByKey();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
