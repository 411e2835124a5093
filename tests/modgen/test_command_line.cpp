// skylathe-cli as a script or a plain shell runs it: every command still does its work and says nothing on
// stderr but its own messages.
#include "app/ProgramGeneration.h"
#include "app/Services.h"
#include "data/TextFile.h"
#include "support/ModgenFixture.h"
#include "tests/support/CliRun.h"
#include "tests/support/DataRows.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace modgentest;

// Each slot starts the command-line program through runCli and judges only its exit code, its
// stdout or stderr bytes and the files it leaves. No slot needs a widget, which fits the GUI-less
// test main below.
class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void format_data() {
        AddColumns<QByteArray, QByteArray>("input", "formatted");
        // Formatting indents with tabs, ends every line with CRLF including the last, and keeps
        // "<B/>" self-closed.
        AddRow("elements", QByteArray("<A><B/></A>"), QByteArray("<A>\r\n\t<B/>\r\n</A>\r\n"));
        // The declaration loses its encoding attribute, while the attributes of GasMine keep their
        // order and quoting.
        AddRow("mine list",
               QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><GasMines><GasMine GUID=\"1010304\" "
                          "Name=\"Kohlenmine\" Status=\"false\"/></GasMines>"),
               QByteArray("<?xml version=\"1.0\"?>\r\n<GasMines>\r\n\t<GasMine "
                          "GUID=\"1010304\" Name=\"Kohlenmine\" Status=\"false\"/>\r\n</GasMines>\r\n"));
    }

    void format() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, formatted);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("small.xml"));
        WriteFileAtomically(file, input);
        const CliRun run = runCli({QStringLiteral("format"), file});
        // Stderr is compared before the exit code, so a failing run shows its own messages in the
        // test output.
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // The result is read back from the file itself, since format rewrites it in place.
        QCOMPARE(ReadFileBytes(file), formatted);
    }

    void formatFailureSaysOnlyWhy() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("broken.xml"));
        // An unclosed element, so the parse must fail.
        WriteFileAtomically(file, "<A>");
        const CliRun run = runCli({QStringLiteral("format"), file});
        QCOMPARE(run.exitCode, 1);
        // trimmed() drops the final newline, so one message counts as one line and any extra
        // output makes the count larger.
        const QList<QByteArray> lines = run.err.trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("broken.xml"), run.err.constData());
    }

    void unpack() {
        QTemporaryDir program;
        // The empty temporary directory stands for the program folder, which unpack must fill.
        const CliRun run = runCli({QStringLiteral("unpack"), program.path()});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFile::exists(program.filePath(QStringLiteral("XMLD/AirShipFull.xml"))));
    }

    // The whole mod, byte for byte as the program's own generation run writes it (the header's time line
    // aside), pictures included.
    void generate() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString cliData = dir.filePath(QStringLiteral("cli/XMLD/"));
        const QString ownData = dir.filePath(QStringLiteral("own/XMLD/"));
        // Both trees get the same fixture data, so their outputs can be compared file by file.
        copyFixtureData(cliData);
        copyFixtureData(ownData);

        const CliRun run =
            runCli({QStringLiteral("generate"), cliData, dir.filePath(QStringLiteral("cli/mods"))});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // The in-process generation on the second copy serves as the reference.
        QVERIFY(
            CreateModification(ProgramGenerationContext(ownData, dir.filePath(QStringLiteral("own/mods")))));

        const auto cli = snapshot(dir.filePath(QStringLiteral("cli")));
        const auto own = snapshot(dir.filePath(QStringLiteral("own")));
        // The keys are the relative file paths under each tree, so no file may be missing or extra
        // on either side.
        QCOMPARE(cli.keys(), own.keys());
        // assets.xml is left out of the byte comparison because its fourth line (index 3) carries
        // the time.
        const QString assets = kMod + QStringLiteral("data/config/export/main/asset/assets.xml");
        QVERIFY(cli.contains(assets));
        for (const QString& name : cli.keys()) {
            if (name != assets) {
                QVERIFY2(cli.value(name) == own.value(name), qPrintable(name));
            }
        }
        QStringList cliLines = ReadTextLines(dir.filePath(QStringLiteral("cli/") + assets));
        const QStringList ownLines = ReadTextLines(dir.filePath(QStringLiteral("own/") + assets));
        // Equal counts are checked before index 3 is overwritten, so only that one line is excused
        // from the comparison.
        QCOMPARE(cliLines.size(), ownLines.size());
        cliLines[3] = ownLines[3];
        QCOMPARE(cliLines, ownLines);
    }

    void generateNeedsADataFolder_data() {
        AddColumns<QString, QString>("given", "message");
        // The path does not exist, and arg() fills in the full path that was passed.
        AddRow("missing", "nirgends", "Der Datenordner „%1“ fehlt.\n");
        // This path names the AirShipFull.xml written below, a file rather than a folder.
        AddRow("a file", "AirShipFull.xml", "„%1“ ist kein Ordner; angegeben werden muss der Datenordner.\n");
    }

    void generateNeedsADataFolder() {
        QFETCH(QString, given);
        QFETCH(QString, message);
        QTemporaryDir dir;
        WriteFileAtomically(dir.filePath(QStringLiteral("AirShipFull.xml")), "<AssetList/>");
        const QString path = dir.filePath(given);
        const CliRun run = runCli({QStringLiteral("generate"), path, dir.filePath(QStringLiteral("mods"))});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.err), message.arg(path));
        // A rejected data folder must leave no output folder behind.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("mods"))));
    }

    void usageAndUnknownCommand() {
        const CliRun help = runCli({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("skylathe-cli generate"));
        QCOMPARE(help.err, QByteArray());

        const CliRun unknown = runCli({QStringLiteral("draw")});
        // Exit code 2 for an unknown command is distinct from the 1 of a command that fails.
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY(unknown.err.startsWith("Unbekannter Befehl „draw“."));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
