/*
 * Tests HoverHelp on a hand-built window with an id table from object names to record ids and a
 * small XML help document. It checks three things: direct ShowHelpText calls, mouse hover over
 * controls, and keyboard focus moving through controls and a panel.
 */
#include "tests/support/WindowTestMain.h"
#include "ui/HoverHelp.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// The hover help as a component: a root widget, an id table and a help document.
class TestHoverHelp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void helpTextRules();
    void hoverShowsTheControlsRecord();
    void tabShowsTheRecordOfTheControlOrItsPanel();
};

namespace {

// Record 1 has a header, Text1 and Text3. Record 2 has a header and only Text2. Record 3 has only
// Text1.
const char* const kHelp =
    "<Texts><Text><GUID>1</GUID><Header>Kopf</Header><Text1>Eins</Text1><Text3>Drei</Text3></Text>"
    "<Text><GUID>2</GUID><Header>Ohne</Header><Text2>Zwei</Text2></Text>"
    "<Text><GUID>3</GUID><Text1>Nur</Text1></Text></Texts>";

// A window with the help panel's two labels and two buttons, one of them with hover help.
struct HelpWindow {
    // Members are built in declaration order, so root exists before the children parented to it
    // and destroys them when it goes.
    QWidget root;
    QLabel* header = new QLabel(&root);
    QLabel* text = new QLabel(&root);
    QPushButton* withHelp = new QPushButton(QStringLiteral("Hilfe"), &root);
    QPushButton* withoutHelp = new QPushButton(QStringLiteral("Keine"), &root);
    QWidget* panel = new QWidget(&root);
    QPushButton* inPanel = new QPushButton(QStringLiteral("Innen"), panel);
    HoverHelp* help = nullptr;

    HelpWindow() {
        root.resize(400, 200);
        header->setObjectName(QStringLiteral("HelpHeaderLabel"));
        header->setGeometry(10, 150, 200, 20);
        text->setObjectName(QStringLiteral("HelpLabel"));
        text->setGeometry(10, 170, 200, 20);
        withHelp->setObjectName(QStringLiteral("SaveBtn"));
        withHelp->setGeometry(10, 10, 100, 30);
        withoutHelp->setObjectName(QStringLiteral("CloseBtn"));
        withoutHelp->setGeometry(10, 60, 100, 30);
        panel->setObjectName(QStringLiteral("StackLimitPanel"));
        panel->setGeometry(200, 10, 150, 80);
        inPanel->setObjectName(QStringLiteral("StackLimit"));
        inPanel->setGeometry(10, 10, 100, 30);
        // Only SaveBtn and StackLimitPanel have ids. CloseBtn has none, and StackLimit has none of
        // its own, so it can only get help through its panel.
        help = new HoverHelp(&root, {{QStringLiteral("SaveBtn"), 1}, {QStringLiteral("StackLimitPanel"), 3}},
                             header, text);
        help->setHelpDocument(XmlDocument::parse(QString::fromUtf8(kHelp)));
    }
};

} // namespace

void TestHoverHelp::helpTextRules() {
    HelpWindow window;
    QLabel* header = window.header;
    QLabel* text = window.text;
    HoverHelp* help = window.help;
    // Text1 and Text3 are joined by a blank line, which gives "Eins\n\nDrei".
    help->ShowHelpText(QStringLiteral("1"));
    QCOMPARE(header->text(), QStringLiteral("Kopf"));
    QCOMPARE(text->text(), QStringLiteral("Eins\n\nDrei"));
    // According to the checks, a record without Text1 and an unknown id both leave the labels as
    // they were.
    help->ShowHelpText(QStringLiteral("2"));  // no Text1: unchanged
    help->ShowHelpText(QStringLiteral("99")); // no record: unchanged
    QCOMPARE(header->text(), QStringLiteral("Kopf"));
    help->ShowHelpText(QStringLiteral("3")); // no header: empty
    QCOMPARE(header->text(), QString());
    // With no Text3, the trailing separator stays.
    QCOMPARE(text->text(), QStringLiteral("Nur\n\n"));
    // With an empty document, the same id leaves the text unchanged.
    help->setHelpDocument(XmlDocument());
    help->ShowHelpText(QStringLiteral("1"));
    QCOMPARE(text->text(), QStringLiteral("Nur\n\n"));
}

void TestHoverHelp::hoverShowsTheControlsRecord() {
    HelpWindow window;
    window.root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    // Hovering a control without a record leaves the header empty.
    QTest::mouseMove(window.withoutHelp, window.withoutHelp->rect().center());
    QCOMPARE(window.header->text(), QString());
    QTest::mouseMove(window.withHelp, window.withHelp->rect().center());
    QCOMPARE(window.header->text(), QStringLiteral("Kopf"));
    QCOMPARE(window.text->text(), QStringLiteral("Eins\n\nDrei"));
    // Both labels are expected to show the text as plain text.
    QCOMPARE(window.header->textFormat(), Qt::PlainText);
    QCOMPARE(window.text->textFormat(), Qt::PlainText);
}

// The keyboard gets the help the mouse gets: Tab to a control shows its record, to a control inside a panel
// the panel's; a control without a record anywhere around it leaves the panel, and a click's focus does too.
void TestHoverHelp::tabShowsTheRecordOfTheControlOrItsPanel() {
    HelpWindow window;
    window.root.show();
    // The window must be active for setFocus to deliver focus events.
    QVERIFY(QTest::qWaitForWindowActive(&window.root));
    QWidget::setTabOrder(window.withHelp, window.withoutHelp);
    QWidget::setTabOrder(window.withoutHelp, window.inPanel);
    // Focus given by a click on a control inside the panel must not show the panel's record.
    window.inPanel->setFocus(Qt::MouseFocusReason);
    QCOMPARE(window.text->text(), QString());
    window.withHelp->setFocus(Qt::TabFocusReason);
    QCOMPARE(window.text->text(), QStringLiteral("Eins\n\nDrei"));
    // Tabbing onto a control without a record keeps the previous help text.
    QTest::keyClick(window.withHelp, Qt::Key_Tab);
    QVERIFY(window.withoutHelp->hasFocus());
    QCOMPARE(window.text->text(), QStringLiteral("Eins\n\nDrei"));
    QTest::keyClick(window.withoutHelp, Qt::Key_Tab);
    QVERIFY(window.inPanel->hasFocus());
    QCOMPARE(window.text->text(), QStringLiteral("Nur\n\n"));
    // Two back-tabs return to SaveBtn, which shows record 1 again.
    QTest::keyClick(window.inPanel, Qt::Key_Backtab);
    QTest::keyClick(window.withoutHelp, Qt::Key_Backtab);
    QCOMPARE(window.text->text(), QStringLiteral("Eins\n\nDrei"));
}

SKYLATHE_WINDOW_TEST_MAIN(TestHoverHelp)
#include "test_hoverhelp.moc"
