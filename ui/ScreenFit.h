#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class FrameWatch;
class QWidget;

// Keeps a top-level window of a designed outer size on the free area of its screen. The outer size is what
// counts: where the system draws a frame, the client area gives way to it. Each time the frame becomes known
// or changes, and whenever the window is shown, moves to another screen or the screen's free area changes,
// `layOut` is handed the client size of the design (outer size less the frame) and the room the free area
// leaves for the client; it lays the window out for that room (with a scrollable area, a shorter page …) and
// returns the client size it took. The window then gets that size, and its frame's corner is centred on the
// free area, or over the rectangle `over` answers with, kept inside the free area.
class ScreenFit : public QObject {
    Q_OBJECT

public:
    using LayOut = std::function<QSize(QSize client, QSize room)>;

    ScreenFit(QWidget* window, QSize outer, LayOut layOut);

    // The outer rectangle the window is centred over (the window it belongs to); none: the free area.
    void centreOver(std::function<QRect()> over) { m_over = std::move(over); }
    // Centred over the outer rectangle of the window the window belongs to (its parent's window).
    void centreOverOwner();

    // Lays out and places the window now, with the frame the window system reports at this moment: for the
    // window's show event, before its first picture.
    void fitNow();

private:
    // `reserve`: room kept free beyond the frame.
    void fit(QSize frame, QSize reserve);
    void confirmPlacement(int look);

    QWidget* m_window;
    QSize m_outer;
    LayOut m_layOut;
    std::function<QRect()> m_over;
    // Where the frame's corner was last put once the frame was known; counts the placements.
    QPoint m_placedCorner;
    int m_placement = 0;
};
