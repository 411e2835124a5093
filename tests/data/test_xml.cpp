/*
 * Tests the XML layer and the helpers around it. It checks the canonical layout that formatting
 * and saving produce, the refusal of references the parser cannot keep, the error texts for
 * cut-off files, and UTF-8 validation. It also covers queries by position and value, building and
 * serialising nodes, comment and escape helpers, reading ahead on another thread, and line files.
 * Each test writes its inputs through one helper into a temporary directory owned by the test
 * object and compares the results byte for byte. Every data-driven test pairs a _data slot, which
 * declares the columns and rows, with the slot of the same name that fetches them.
 */
#include "data/Error.h"
#include "data/TextFile.h"
#include "data/Utf8.h"
#include "data/Xml.h"
#include "tests/support/DataRows.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>

class TestXml : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files from earlier slots stay there. Reusing a name
    // such as f.xml replaces the earlier file.
    QTemporaryDir m_dir;
    // Writes the bytes under the name in m_dir and returns the full path, ready for the loaders
    // and the formatter.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        WriteFileAtomically(path, bytes);
        return path;
    }

private Q_SLOTS:
    // The rows spell out the canonical layout. The byte order mark and the encoding attribute are
    // dropped, and a declaration appears only if the input had one. Each nesting level gets one
    // tab, and every line ends in CR LF, the last one included. Empty elements take the short
    // form, and comments get their own lines. Escapes and text are kept, except that a lone LF in
    // text becomes CR LF.
    void formatLayouts_data() {
        AddColumns<QByteArray, QByteArray>("input", "expected");

        AddRow(
            "declaration with encoding and BOM",
            QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A><B x=\"1\">t</B></A>"),
            QByteArray("<?xml version=\"1.0\"?>\r\n<A>\r\n\t<B x=\"1\">t</B>\r\n</A>\r\n"));
        // The formatter adds no declaration where there was none.
        AddRow("no declaration stays none", QByteArray("<ModOps>\n  <ModOp Type=\"add\"/>\n</ModOps>"),
               QByteArray("<ModOps>\r\n\t<ModOp Type=\"add\"/>\r\n</ModOps>\r\n"));
        // An element written as start and end tag with nothing between comes out as <Item/>.
        AddRow(
            "short empty elements and nesting",
            QByteArray(
                "<Costs><Item></Item><Item><Ingredient>838</Ingredient><Amount>25</Amount></Item></Costs>"),
            QByteArray("<Costs>\r\n\t<Item/>\r\n\t<Item>\r\n\t\t<Ingredient>838</Ingredient>\r\n"
                       "\t\t<Amount>25</Amount>\r\n\t</Item>\r\n</Costs>\r\n"));
        AddRow(
            "comments on their own lines",
            QByteArray(
                "<!--head--><Item><Ingredient>1010196</Ingredient><!--Bretter--><Amount>9</Amount></Item>"),
            QByteArray("<!--head-->\r\n<Item>\r\n\t<Ingredient>1010196</Ingredient>\r\n\t<!--Bretter-->\r\n"
                       "\t<Amount>9</Amount>\r\n</Item>\r\n"));
        // Text that already ends in CR LF is kept as it is, so this input is already canonical and
        // comes out unchanged.
        AddRow("text ending in a line break",
               QByteArray("<S>\r\n\t<T>Zeile eins\r\nZeile zwei\r\n</T>\r\n</S>\r\n"),
               QByteArray("<S>\r\n\t<T>Zeile eins\r\nZeile zwei\r\n</T>\r\n</S>\r\n"));
        AddRow("line feed only texts come out as CR LF", QByteArray("<S><T>a\nb\n</T></S>"),
               QByteArray("<S>\r\n\t<T>a\r\nb\r\n</T>\r\n</S>\r\n"));
        // The two blanks between the attributes shrink to one, while the blank inside the Category
        // value stays.
        AddRow("escapes and attribute blanks kept",
               QByteArray("<P GUID=\"0\"  Category=\"notAllowed \"><N>A &amp; B &lt;c&gt;</N></P>"),
               QByteArray(
                   "<P GUID=\"0\" Category=\"notAllowed \">\r\n\t<N>A &amp; B &lt;c&gt;</N>\r\n</P>\r\n"));
        AddRow("umlauts as UTF-8", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><T>Münzen</T>"),
               QByteArray("<?xml version=\"1.0\"?>\r\n<T>Münzen</T>\r\n"));
    }

    // The second FormatXmlFile call is checked only through the bytes it leaves: a formatted file
    // must not change again.
    void formatLayouts() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        const QString path = write(QStringLiteral("f.xml"), input);
        QVERIFY(FormatXmlFile(path));
        QCOMPARE(ReadFileBytes(path), expected);
        // The layout is a fixed point.
        FormatXmlFile(path);
        QCOMPARE(ReadFileBytes(path), expected);
    }

    // A refused file keeps its exact bytes. A path that does not exist throws as well.
    void formatRefusesBrokenFilesAndLeavesThem() {
        const QByteArray broken("<A><B></A>");
        const QString path = write(QStringLiteral("broken.xml"), broken);
        QVERIFY_THROWS_EXCEPTION(SkylatheError, FormatXmlFile(path));
        QCOMPARE(ReadFileBytes(path), broken);
        QVERIFY_THROWS_EXCEPTION(SkylatheError, FormatXmlFile(m_dir.filePath(QStringLiteral("missing.xml"))));
    }

    // Loading never throws for a missing or malformed file. It returns a document without a root
    // that carries an error text. Queries on it give a null node or an empty list, and only root()
    // throws, so callers check hasRoot() first.
    void missingAndMalformedFilesLoadWithoutRoot() {
        XmlDocument missing = XmlDocument::load(m_dir.filePath(QStringLiteral("none.xml")));
        QVERIFY(!missing.hasRoot());
        QVERIFY(missing.errorText().contains(QStringLiteral("none.xml")));
        QVERIFY(missing.selectSingle(QStringLiteral("//A")).isNull());
        QVERIFY(missing.selectAll(QStringLiteral("//A")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(SkylatheError, missing.root());

        XmlDocument bad = XmlDocument::load(write(QStringLiteral("bad.xml"), "<A>"));
        QVERIFY(!bad.hasRoot());
        QVERIFY(!bad.errorText().isEmpty());
    }

    // A reference to an entity other than the five predefined ones is refused wherever the parser would keep
    // it as literal text, and so is a character reference to a character the parser cannot keep (it would cut
    // the text at a null character or garble it); inside comments, CDATA, processing instructions and the
    // document type neither is a reference. What is no complete reference stays text.
    void refusedReferences_data() {
        // An empty "refused" means the document must parse. Otherwise the error text must quote
        // that reference between „ and “.
        AddColumns<QString, QString>("xml", "refused");
        // Accepted are &#1;, the highest code point &#x10FFFF;, and &#xd7ff; just below the
        // surrogates, which also shows that lowercase hex digits are accepted.
        AddRow("predefined and numeric",
               QString("<a x=\"&quot;&apos;&#65;\">&amp;&lt;&gt;&#160;&#xA0;&#x10FFFF;&#xd7ff;&#1;</a>"),
               QString());
        AddRow("in text", QString("<a>x&nbsp;y</a>"), QString("&nbsp;"));
        AddRow("in an attribute", QString("<a x=\"&copy;\"/>"), QString("&copy;"));
        AddRow("after a comment", QString("<a><!-- &x; --><b>&y;</b></a>"), QString("&y;"));
        AddRow("in a comment", QString("<a><!-- &x; &#0; --></a>"), QString());
        AddRow("in CDATA", QString("<a><![CDATA[&x;&#0;]]></a>"), QString());
        AddRow("in a processing instruction", QString("<?p &x; &#0;?><a/>"), QString());
        AddRow("in the document type", QString("<!DOCTYPE a [<!ENTITY x \"&y;\">]><a/>"), QString());
        // Only the first refused reference is named in the message.
        AddRow("first of two", QString("<a>&one;&two;</a>"), QString("&one;"));
        // A reference after the root element is refused too.
        AddRow("at the very end", QString("<a/>&z;"), QString("&z;"));
        AddRow("null character in text", QString("<a>x&#0;y</a>"), QString("&#0;"));
        AddRow("null character, hex and padded", QString("<a>x&#x0000;y</a>"), QString("&#x0000;"));
        AddRow("null character in an attribute", QString("<a b=\"x&#00;y\"/>"), QString("&#00;"));
        AddRow("surrogate", QString("<a>&#xD800;</a>"), QString("&#xD800;"));
        // One past the last code point 10FFFF.
        AddRow("beyond Unicode", QString("<a>&#x110000;</a>"), QString("&#x110000;"));
        // Too long for any integer type: it is refused instead of wrapping around to some other
        // number.
        AddRow("number too long for any type", QString("<a>&#99999999999999999999999;</a>"),
               QString("&#99999999999999999999999;"));
        // Each piece lacks digits, lacks the semicolon or holds a non-digit, so none is a complete
        // reference and all stay text.
        AddRow("incomplete or malformed, kept as text", QString("<a>&#; &#x; &#0 &#12a; &#xZZ;</a>"),
               QString());
    }

    void refusedReferences() {
        QFETCH(QString, xml);
        QFETCH(QString, refused);
        const XmlDocument doc = XmlDocument::parse(xml, "probe.xml");
        if (refused.isEmpty()) {
            QVERIFY2(doc.hasRoot(), qPrintable(doc.errorText()));
        } else {
            QVERIFY(!doc.hasRoot());
            QVERIFY2(doc.errorText().contains(QStringLiteral("„%1“").arg(refused)),
                     qPrintable(doc.errorText()));
        }
    }

    // A file that ends before its content does (cut off by a crash or a full disk elsewhere) is named
    // incomplete, whatever the parser found missing at the end; a fault before the end keeps its own reason.
    void cutOffFiles_data() {
        AddColumns<QString, QString>("xml", "reason");
        const QString cutOff = QStringLiteral("Sie endet mitten im Inhalt und ist unvollständig (%1).");
        AddRow("after a start tag", QString("<A><B>"), cutOff.arg("Zeile 1, Spalte 6"));
        AddRow("in a text", QString("<A><B>text"), cutOff.arg("Zeile 1, Spalte 10"));
        AddRow("in an attribute", QString("<A x='1"), cutOff.arg("Zeile 1, Spalte 7"));
        AddRow("in an end tag", QString("<A></A"), cutOff.arg("Zeile 1, Spalte 6"));
        AddRow("in a comment", QString("<A><!-- x"), cutOff.arg("Zeile 1, Spalte 9"));
        AddRow("in CDATA", QString("<A><![CDATA[x"), cutOff.arg("Zeile 1, Spalte 13"));
        AddRow("white space after the cut", QString("<A><B/>\r\n  "), cutOff.arg("Zeile 2, Spalte 2"));
        // A mismatched end tag is a fault before the end, so it keeps its own reason even though
        // the input stops right after it.
        AddRow("end tag of another element", QString("<A></B>"),
               QString("Ein End-Tag passt nicht zum offenen Element (Zeile 1, Spalte 6)."));
        // A declaration with no element is reported as a missing root, not as a cut-off file.
        AddRow("no element at all", QString("<?xml version=\"1.0\"?>\r\n"),
               QString("Es gibt kein Wurzelelement."));
    }

    // The reason sits between the prefix that names the file and the closing sentence saying
    // nothing was changed.
    void cutOffFiles() {
        QFETCH(QString, xml);
        QFETCH(QString, reason);
        const XmlDocument doc = XmlDocument::parse(xml, "probe.xml");
        QVERIFY(!doc.hasRoot());
        QCOMPARE(doc.errorText(),
                 QStringLiteral("Die Datei „probe.xml“ ist keine gültige XML-Datei: %1 Es wurde "
                                "nichts verändert.")
                     .arg(reason));
    }

    // The first byte that is no UTF-8, wherever it stands among runs of ASCII (read eight bytes at a time).
    void firstInvalidUtf8Byte() {
        // Lengths 0 to 20 put each bad sequence before, inside and after full eight-byte blocks
        // and their tails. The expected index is always the first byte of the bad sequence, and -1
        // when the whole text is valid.
        for (int length = 0; length <= 20; ++length) {
            const QByteArray ascii(length, 'a');
            QCOMPARE(FindInvalidUtf8(ascii), qsizetype(-1));
            for (int at = 0; at < length; ++at) {
                // A byte that never occurs in UTF-8, lead bytes without enough continuation bytes,
                // an overlong form and an encoded surrogate.
                for (const QByteArray& bad : {QByteArray("\xFF"), QByteArray("\xC3"), QByteArray("\xE2\x82"),
                                              QByteArray("\xC0\xAF"), QByteArray("\xED\xA0\x80")}) {
                    const QByteArray text = ascii.left(at) + bad + ascii.mid(at);
                    QCOMPARE(FindInvalidUtf8(text), qsizetype(at));
                }
                // Valid two-, three- and four-byte sequences at the same place must not be
                // reported.
                const QByteArray good =
                    ascii.left(at) + "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80" + ascii.mid(at);
                QCOMPARE(FindInvalidUtf8(good), qsizetype(-1));
            }
        }
    }

    void queriesAttributesAndText() {
        XmlDocument doc = XmlDocument::parse(
            QStringLiteral("<Productlist><Product GUID=\"1010017\" Name=\"Münzen\"/><Product "
                           "Name=\"Bretter\" GUID=\"1010196\"/>"
                           "<Product GUID=\"0000000\" Name=\"Baukosten entfernen\"/></Productlist>"));
        XmlNode root = doc.root();
        // The number form of a query compares numerically: 0 finds "0000000".
        QCOMPARE(root.selectSingle(QStringLiteral("Product[@GUID=0]")).attributeAt(1),
                 QStringLiteral("Baukosten entfernen"));
        // Attributes are taken by position, not by name.
        XmlNode second = root.selectSingle(QStringLiteral("Product[@GUID=\"1010196\"]"));
        // Name is the first attribute of this element, so position 0 gives "Bretter".
        QCOMPARE(second.attributeAt(0), QStringLiteral("Bretter"));
        // A write by position changes the attribute that is read back by its name.
        second.setAttributeAt(0, QStringLiteral("Planken"));
        QCOMPARE(second.attribute(QStringLiteral("Name")), QStringLiteral("Planken"));
        // Position 5 is past the two attributes. A missing required child and a malformed query
        // also throw instead of yielding a null node.
        QVERIFY_THROWS_EXCEPTION(SkylatheError, second.attributeAt(5));
        QVERIFY_THROWS_EXCEPTION(SkylatheError, root.require(QStringLiteral("Nothing")));
        QVERIFY_THROWS_EXCEPTION(SkylatheError, root.selectSingle(QStringLiteral("[[bad")));
    }

    void buildRemoveCloneAndSerialise() {
        XmlDocument a =
            XmlDocument::parse(QStringLiteral("<L><Asset><V>1</V></Asset><Asset><V>2</V></Asset></L>"));
        XmlDocument b = XmlDocument::parse(QStringLiteral("<L/>"));
        XmlNode first = a.root().selectSingle(QStringLiteral("Asset[V=\"1\"]"));
        // The copy is independent of its source: after first.remove() the copy in b still holds
        // V=1, as the comparison below shows.
        b.root().appendCopy(first);
        first.remove();
        XmlNode item = a.root().appendElement(QStringLiteral("Item"));
        item.appendElement(QStringLiteral("Ingredient"), QStringLiteral("838"));
        // The double hyphen comes out as "- -", which keeps the comment well-formed.
        item.appendComment(QStringLiteral("A--B"));
        // appendChild returns the appended node, so setText can follow directly. The & is escaped
        // only when serialised.
        item.appendChild(a.createElement(QStringLiteral("Amount"))).setText(QStringLiteral("5 & 6"));
        QCOMPARE(a.root().outerXml(),
                 QStringLiteral("<L><Asset><V>2</V></Asset><Item><Ingredient>838</Ingredient><!--A- -B-->"
                                "<Amount>5 &amp; 6</Amount></Item></L>"));
        QCOMPARE(b.root().outerXml(), QStringLiteral("<L><Asset><V>1</V></Asset></L>"));
        // text() joins the text of all descendants, leaving the comment out: "838" followed by "5
        // & 6".
        QCOMPARE(item.text(), QStringLiteral("8385 & 6"));
        // Setting an empty text leaves the element without content, so it serialises in the short
        // form.
        item.setText(QString());
        QCOMPARE(item.outerXml(), QStringLiteral("<Item/>"));
    }

    void commentSafeText_data() {
        AddColumns<QString, QString>("text", "safe");
        // The rules: a hyphen followed by another hyphen, or at the very end, gets a blank after
        // it. Control characters below 0x20 other than tab, CR and LF each become one blank.
        const struct {
            const char* row;
            QString text;
            QString safe;
        } rows[] = {
            {"plain", QStringLiteral("Bretter <&>"), QStringLiteral("Bretter <&>")},
            {"double hyphen", QStringLiteral("A--B"), QStringLiteral("A- -B")},
            {"three hyphens", QStringLiteral("A---B"), QStringLiteral("A- - -B")},
            {"trailing hyphen", QStringLiteral("A-"), QStringLiteral("A- ")},
            {"forbidden control character", QStringLiteral("A\x01") + QStringLiteral("B\x1F"),
             QStringLiteral("A B ")},
            {"tab and line breaks stay", QStringLiteral("A\tB\r\nC"), QStringLiteral("A\tB\r\nC")},
        };
        for (const auto& r : rows) {
            AddRow(r.row, r.text, r.safe);
        }
    }

    // A comment holds any text and the file stays well-formed: it reads back with the same comment.
    void commentSafeText() {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        QCOMPARE(CommentSafeText(text), safe);
        XmlDocument doc = XmlDocument::parse(QStringLiteral("<L/>"));
        doc.root().appendComment(text);
        // The serialised comment has to survive a parse and come out byte-identical, which proves
        // the made-safe text is accepted by the parser.
        const XmlDocument reread = XmlDocument::parse(doc.root().outerXml());
        QVERIFY(reread.hasRoot());
        QCOMPARE(reread.root().outerXml(), doc.root().outerXml());
    }

    // Text and attribute values escape what their place needs and nothing more.
    void escaping() {
        const QString text = QStringLiteral("a&b<c>d\"e\tf\ng\rh'i");
        // Text escapes only &, < and >. Quotes, apostrophe, tab and line breaks stay literal.
        QCOMPARE(XmlEscapeText(text), QStringLiteral("a&amp;b&lt;c&gt;d\"e\tf\ng\rh'i"));
        // In an attribute the double quote is escaped, and tab, LF and CR become character
        // references. Without them, attribute value normalisation would turn them into blanks on
        // reading. The apostrophe stays, as values are quoted with double quotes.
        QCOMPARE(XmlEscapeAttribute(text), QStringLiteral("a&amp;b&lt;c&gt;d&quot;e&#9;f&#10;g&#13;h'i"));
        const XmlDocument doc = XmlDocument::parse(
            QStringLiteral("<L A=\"%1\">%2</L>").arg(XmlEscapeAttribute(text), XmlEscapeText(text)));
        // Reading back yields the original text, tab and line breaks included.
        QCOMPARE(doc.root().attribute(QStringLiteral("A")), text);
    }

    void saveIsAtomicAndCanonical() {
        const QString path = write(QStringLiteral("s.xml"), "<?xml version=\"1.0\"?><A><B>x</B></A>");
        XmlDocument doc = XmlDocument::load(path);
        doc.root().require(QStringLiteral("B")).setText(QStringLiteral("y"));
        // save writes the same canonical layout as the formatter, shown by the expected bytes
        // below.
        doc.save(path);
        QCOMPARE(ReadFileBytes(path), QByteArray("<?xml version=\"1.0\"?>\r\n<A>\r\n\t<B>y</B>\r\n</A>\r\n"));
        // A directory that does not exist makes save throw.
        QVERIFY_THROWS_EXCEPTION(SkylatheError,
                                 doc.save(m_dir.filePath(QStringLiteral("no/such/dir/s.xml"))));
    }

    // A file read ahead is handed to its first load only while it is unchanged; a load waits for the reading
    // that has been announced, and never sees anything but what the file holds now.
    void readingAhead() {
        const QByteArray first = "<A><B>first</B></A>";
        const QString kept = write(QStringLiteral("kept.xml"), first);
        const QString rewritten = write(QStringLiteral("rewritten.xml"), first);
        const QString removed = write(QStringLiteral("removed.xml"), first);
        const QString late = m_dir.filePath(QStringLiteral("late.xml"));
        const QString broken = write(QStringLiteral("broken.xml"), "<A><B></A>");
        const auto text = [](const QString& path) {
            const XmlDocument doc = XmlDocument::load(path);
            return doc.hasRoot() ? doc.root().require(QStringLiteral("B")).text() : doc.errorText();
        };

        // The list includes a file that does not exist yet (late.xml) and a malformed one, so the
        // handover rules below are tested for each case.
        XmlReadAhead::Announce({kept, rewritten, removed, late, broken});
        // The loads below wait for this reading, which starts only after a while.
        std::thread reader([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            XmlReadAhead::ReadAnnounced();
        });
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(text(kept), QStringLiteral("first"));
        // 150 rather than 200 leaves room for timer granularity while still proving the load
        // waited.
        QVERIFY(waited.elapsed() >= 150);
        reader.join();

        // Without the pause the rewrite could share the modification time the reading recorded,
        // and the changed file could not be told apart.
        QTest::qWait(20); // a later modification time than the reading saw
        write(QStringLiteral("rewritten.xml"), "<A><B>other</B></A>");
        QVERIFY(QFile::remove(removed));
        write(QStringLiteral("late.xml"), "<A><B>late</B></A>");
        // The file changed after it was read ahead, so the load reads it from disk again.
        QCOMPARE(text(rewritten), QStringLiteral("other"));
        // A file removed since the reading gives the missing-file error rather than the bytes read
        // ahead.
        QVERIFY(text(removed).contains(QStringLiteral("fehlt")));
        // The file did not exist when the reading ran, so its load reads the file now.
        QCOMPARE(text(late), QStringLiteral("late"));
        QVERIFY(text(broken).contains(QStringLiteral("broken.xml")));
        // Handed out once: a later load reads the file.
        write(QStringLiteral("kept.xml"), "<A><B>again</B></A>");
        QCOMPARE(text(kept), QStringLiteral("again"));
    }

    void lineFiles() {
        const QString path = m_dir.filePath(QStringLiteral("lines.txt"));
        // With true, the file starts with the UTF-8 byte order mark, and every line, the last one
        // included, ends in CR LF.
        WriteTextLines(path, {QStringLiteral("ä"), QStringLiteral("b")}, true);
        QCOMPARE(ReadFileBytes(path), QByteArray("\xEF\xBB\xBF\xC3\xA4\r\nb\r\n"));
        // Reading back drops the byte order mark and the line ends.
        QCOMPARE(ReadTextLines(path), QStringList({QStringLiteral("ä"), QStringLiteral("b")}));
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestXml)
#include "test_xml.moc"
