#include "ui/ScreenFit.h"

#include "ui/FrameWatch.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

ScreenFit::ScreenFit(QWidget* window, QSize outer, LayOut layOut)
    : QObject(window), m_window(window), m_outer(outer), m_layOut(std::move(layOut)) {
    new FrameWatch(window, [this](QSize frame) { fit(frame, QSize(0, 0)); });
}

void ScreenFit::centreOverOwner() {
    centreOver([window = m_window] {
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        return owner ? owner->frameGeometry() : QRect();
    });
}

void ScreenFit::fitNow() {
    // Before the window manager has reported a frame: laid out and placed as if it drew none; the frame
    // watch corrects both once the frame is known. A window as large as the free area would be larger
    // than the screen with the frame added when it is mapped, and a window manager may then place it
    // across the screen's edge and keep it there; until the frame is known, room is left for a usual one.
    const QSize frame = FrameWatch::frameSize(m_window);
    fit(frame, frame.isEmpty() ? QSize(16, 48) : QSize(0, 0));
}

void ScreenFit::fit(QSize frame, QSize reserve) {
    const QSize client = m_outer - frame;
    const QScreen* screen = m_window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), m_outer);
    const QSize size = m_layOut(client, area.size() - frame - reserve);
    m_window->setFixedSize(size);
    const QSize outer = size + frame;
    QRect over = m_over ? m_over() : QRect();
    if (!over.isValid())
        over = area;
    // Centred over its owner, but never across an edge of the free area.
    const int x = over.x() + (over.width() - outer.width()) / 2;
    const int y = over.y() + (over.height() - outer.height()) / 2;
    const QPoint corner(std::max(area.x(), std::min(x, area.x() + area.width() - outer.width())),
                        std::max(area.y(), std::min(y, area.y() + area.height() - outer.height())));
    // The frame's corner: the window system places it; the widget's own idea of the frame may be stale.
    QWindow* handle = m_window->windowHandle();
    if (!handle) {
        m_window->move(corner);
        return;
    }
    handle->setFramePosition(corner);
    if (!frame.isEmpty() && m_window->isVisible()) {
        m_placedCorner = corner;
        ++m_placement;
        confirmPlacement(0);
    }
}

// A window manager that is still placing a newly shown window when it reports the frame may carry out its
// own placement after the request above and leave the window where it chose (a screen-wide window then
// lies partly off the screen). Until the window is seen at its corner, look again a few times and repeat
// the request; a later placement or a window that is where it was put ends the looking.
void ScreenFit::confirmPlacement(int look) {
    constexpr int kLooks = 5;
    QTimer::singleShot(100 << look, this, [this, look, placement = m_placement] {
        QWindow* handle = m_window->windowHandle();
        // A minimized window is left to the window system: moving it could bring it back on the screen.
        if (placement != m_placement || !handle || !m_window->isVisible() || m_window->isMinimized() ||
            handle->framePosition() == m_placedCorner)
            return;
        handle->setFramePosition(m_placedCorner);
        if (look + 1 < kLooks)
            confirmPlacement(look + 1);
    });
}
