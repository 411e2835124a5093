#pragma once

#include <QIcon>

// The application's icon, drawn from its SVG at the sizes a title bar, task bar and window switcher show
// (up to 128 pixels): the windows' icon. Launchers and larger views take the pictures the icon theme gets
// at installation, from the same SVG.
QIcon ApplicationIcon();
