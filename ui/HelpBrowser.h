#pragma once

#include <QTextBrowser>

// The information window's page view. The help page carries its pictures as data: URIs, which
// QTextBrowser does not fetch itself, so they are decoded here. A picture whose URI ends in "#<name>" is one
// of the program's image collection: it is shown from there, drawn for the screen's device pixel ratio.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // Shows the page in `path` (ISO-8859-1 HTML); a missing or unreadable page shows a German notice.
    void showPage(const QString& path);

    QVariant loadResource(int type, const QUrl& name) override;
};
