/*
 * Loads, checks, queries, edits and writes XML with pugixml. parseInto decodes the bytes to UTF-8,
 * refuses null characters and references the parser would alter, parses in fragment mode and has
 * checkTree refuse stray text, a second root, deep nesting and repeated attributes while dropping
 * layout whitespace; a failure leaves a document with a German error and no root. XmlDocument and
 * the nodes it hands out share one DocumentData through a shared_ptr, so any node keeps the tree
 * alive. writeNode produces the canonical tab-indented CR LF text that save and FormatXmlFile
 * write. A store lets announced files be parsed ahead and taken once by load.
 */
#include "data/Xml.h"

#include "data/Error.h"
#include "data/Folders.h"
#include "data/TextFile.h"
#include "data/Utf8.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <pugixml.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace xmldetail {
// The state a document shares with all its nodes: the pugixml tree, the path used in messages, the
// German error text when loading failed, and whether parsing and checking succeeded.
struct DocumentData {
    pugi::xml_document doc;
    QString path;
    QString error;
    bool loaded = false;
};
} // namespace xmldetail

using xmldetail::DocumentData;

namespace {

// pcdata keeps its line breaks (no end-of-line normalisation); comments, processing instructions, the
// declaration, a DOCTYPE and whitespace-only text are kept. The fragment mode lets text and further
// elements after the root show up as nodes, so that they can be refused instead of silently dropped.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_comments |
                                   pugi::parse_declaration | pugi::parse_pi | pugi::parse_doctype |
                                   pugi::parse_ws_pcdata | pugi::parse_fragment;

// QString::fromUtf8 drops a byte order mark at the start of its input; a text node that begins with
// U+FEFF must keep it.
QString fromUtf8(const char* s) {
    // ConvertInitialBom makes the decoder pass a leading U+FEFF through as a character instead of
    // swallowing it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(s));
}

QByteArray toUtf8(const QString& s) {
    return s.toUtf8();
}

// Deepest element nesting checkTree accepts; the root counts as level 1.
constexpr int kMaxXmlDepth = 1000;

// Names the document in messages: the native path, or a generic label for text parsed without a
// name.
QString fileLabel(const QString& path) {
    return path.isEmpty() ? QStringLiteral("XML-Dokument") : QDir::toNativeSeparators(path);
}

// Line breaks inside texts come out as CR LF, whatever form they had in memory.
void appendWithLineBreaks(QByteArray& out, const QString& escaped) {
    // Works on UTF-8 bytes, where CR and LF never occur inside a multi-byte sequence. A lone CR, a
    // lone LF and a CR LF pair each become one CR LF; e.g. "a\rb\r\nc" gives "a\r\nb\r\nc".
    const QByteArray utf8 = escaped.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r') {
            out.append("\r\n");
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.append(c);
        }
    }
}

// Names are written as pugixml holds them; values go through XmlEscapeAttribute, so quotes, tabs
// and line breaks survive as references inside the double quotes.
void appendAttributes(QByteArray& out, const pugi::xml_node& node) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        out.append(' ');
        out.append(a.name());
        out.append("=\"");
        out.append(XmlEscapeAttribute(fromUtf8(a.value())).toUtf8());
        out.append('"');
    }
}

// True when any direct child is text or CDATA; writeNode then writes that element without adding
// layout.
bool hasTextChildren(const pugi::xml_node& node) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            return true;
        }
    }
    return false;
}

// CDATA content is written raw between its delimiters, ordinary text is escaped first; both get
// their line breaks turned into CR LF.
void appendText(QByteArray& out, const pugi::xml_node& c) {
    if (c.type() == pugi::node_cdata) {
        out.append("<![CDATA[");
        appendWithLineBreaks(out, fromUtf8(c.value()));
        out.append("]]>");
    } else {
        appendWithLineBreaks(out, XmlEscapeText(fromUtf8(c.value())));
    }
}

// indent < 0: everything on one line (outerXml); otherwise canonical layout at that depth.
void writeNode(QByteArray& out, const pugi::xml_node& node, int depth, bool pretty) {
    // In pretty mode each level adds one tab and each node ends its line with CR LF; otherwise
    // both are empty and the node and its subtree come out on one line.
    const QByteArray indent = pretty ? QByteArray(depth, '\t') : QByteArray();
    const char* eol = pretty ? "\r\n" : "";
    switch (node.type()) {
    case pugi::node_declaration:
        // The declaration is always written as version 1.0 alone; any encoding or standalone
        // attribute it had is not written, and all output is UTF-8.
        out.append("<?xml version=\"1.0\"?>");
        out.append(eol);
        break;
    case pugi::node_comment:
        out.append(indent);
        out.append("<!--");
        appendWithLineBreaks(out, fromUtf8(node.value()));
        out.append("-->");
        out.append(eol);
        break;
    case pugi::node_pi:
        out.append(indent);
        out.append("<?");
        // A processing instruction's name and value are written as stored, without escaping.
        out.append(node.name());
        if (*node.value()) {
            out.append(' ');
            out.append(node.value());
        }
        out.append("?>");
        out.append(eol);
        break;
    case pugi::node_pcdata:
    case pugi::node_cdata:
        out.append(indent);
        appendText(out, node);
        out.append(eol);
        break;
    case pugi::node_element: {
        out.append(indent);
        out.append('<');
        out.append(node.name());
        appendAttributes(out, node);
        // An element without children becomes an empty-element tag, so <a></a> read in is written
        // as <a/>.
        if (!node.first_child()) {
            out.append("/>");
            out.append(eol);
            break;
        }
        out.append('>');
        if (hasTextChildren(node)) {
            // Text beside other nodes is content: no line break or indentation may be added to it.
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
                if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                    appendText(out, c);
                } else {
                    // Child elements inside mixed content are written at depth 0 and not pretty,
                    // so neither they nor their descendants get tabs or line breaks.
                    writeNode(out, c, 0, false);
                }
            }
        } else {
            // Element-only content: the start tag ends its line, the children go one tab deeper,
            // and the end tag is indented like the start tag.
            out.append(eol);
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
                writeNode(out, c, depth + 1, pretty);
            }
            out.append(indent);
        }
        out.append("</");
        out.append(node.name());
        out.append('>');
        out.append(eol);
        break;
    }
    case pugi::node_doctype:
        out.append(indent);
        out.append("<!DOCTYPE ");
        // The DOCTYPE text, internal subset included, is written back as pugixml stored it.
        out.append(node.value());
        out.append('>');
        out.append(eol);
        break;
    // Any other node type writes nothing.
    default:
        break;
    }
}

// Joins the text and CDATA of all descendants in document order, skipping comments and processing
// instructions; the bytes stay raw and the caller decodes them once.
void collectText(const pugi::xml_node& node, QByteArray& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out.append(c.value());
        } else if (c.type() == pugi::node_element) {
            collectText(c, out);
        }
    }
}

// The query is compiled on each call; a pugi::xpath_exception from it becomes a SkylatheError
// naming the query, the file and pugixml's own reason.
pugi::xpath_node_set evaluate(const pugi::xml_node& context, const QString& xpath, const QString& path) {
    try {
        pugi::xpath_query query(toUtf8(xpath).constData());
        return query.evaluate_node_set(context);
    } catch (const pugi::xpath_exception& e) {
        throw SkylatheError(QStringLiteral("Ungültige XML-Abfrage „%1“ für %2: %3")
                                .arg(xpath, fileLabel(path), fromUtf8(e.what())));
    }
}

QString quoted(const QString& path) {
    return QStringLiteral("„%1“").arg(fileLabel(path));
}

// A damaged file of the data folder comes back with the shipped data when the folder is deleted.
QString damagedFileAdvice(const QString& path) {
    // A document without a file gets no advice.
    if (path.isEmpty()) {
        return QString();
    }
    // Advice is added only when the file sits directly in the configured data folder, or in any
    // folder named XMLD.
    const QString folder = QFileInfo(path).absolutePath();
    const QString dataFolder = AppFolders().DataFolder;
    const bool inDataFolder =
        (!dataFolder.isEmpty() && QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath()) == folder) ||
        QFileInfo(folder).fileName() == QLatin1String("XMLD");
    if (!inDataFolder) {
        return QString();
    }
    return QStringLiteral(" Um die mitgelieferten Daten zurückzubekommen, beenden Sie Skylathe, löschen den "
                          "Ordner „%1“ und starten Skylathe neu; dabei gehen alle Ihre Änderungen an den "
                          "Luftschiffen und den Minen verloren.")
        .arg(QDir::toNativeSeparators(folder));
}

// The full refusal message: quoted file name, reason, the note that nothing changed and, for
// data-folder files, how to get the shipped data back.
QString refused(const QString& path, const QString& what) {
    return QStringLiteral("Die Datei %1 ist keine gültige XML-Datei: %2 Es wurde nichts verändert.%3")
        .arg(quoted(path), what, damagedFileAdvice(path));
}

// Maps pugixml's parse status to a German reason; statuses without their own text get a general
// one.
QString parserReason(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_out_of_memory:
        return QStringLiteral("Der Arbeitsspeicher reicht zum Lesen nicht aus");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("Ein Tag ist unvollständig oder unbekannt");
    case pugi::status_bad_pi:
        return QStringLiteral("Eine Verarbeitungsanweisung oder die XML-Deklaration ist fehlerhaft");
    case pugi::status_bad_comment:
        return QStringLiteral("Ein Kommentar ist fehlerhaft");
    case pugi::status_bad_cdata:
        return QStringLiteral("Ein CDATA-Abschnitt ist fehlerhaft");
    case pugi::status_bad_doctype:
        return QStringLiteral("Die Dokumenttyp-Deklaration (DOCTYPE) ist fehlerhaft");
    case pugi::status_bad_pcdata:
        return QStringLiteral("Ein Text ist fehlerhaft");
    case pugi::status_bad_start_element:
        return QStringLiteral("Ein Start-Tag ist fehlerhaft");
    case pugi::status_bad_attribute:
        return QStringLiteral("Ein Attribut ist fehlerhaft");
    case pugi::status_bad_end_element:
        return QStringLiteral("Ein End-Tag ist fehlerhaft oder fehlt");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("Ein End-Tag passt nicht zum offenen Element");
    case pugi::status_no_document_element:
        return QStringLiteral("Es gibt kein Wurzelelement");
    default:
        return QStringLiteral("Der Inhalt ist fehlerhaft");
    }
}

// White space as XML knows it.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether nothing but white space follows the position (a null byte is no white space).
bool onlySpaceFrom(const QByteArray& text, qsizetype at) {
    // The start is clamped into [0, size], so an offset one past the end gives true because
    // nothing follows.
    return std::all_of(text.cbegin() + std::clamp<qsizetype>(at, 0, text.size()), text.cend(), isXmlSpace);
}

// Returns the encoding named in the XML declaration, lower-cased, or empty when there is no
// declaration or no encoding pseudo-attribute.
QByteArray declaredEncoding(const QByteArray& bytes) {
    // Only the declaration itself, not a processing instruction whose name merely starts with "xml".
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !QChar::isSpace(uchar(bytes[5]))) {
        return QByteArray();
    }
    const qsizetype end = bytes.indexOf("?>");
    // The declaration must close within the first 1024 bytes; a later or missing "?>" means no
    // declared encoding, and the file is then taken as UTF-8.
    if (end < 0 || end > 1024) {
        return QByteArray();
    }
    static const QRegularExpression pattern(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // The bytes up to "?>" are read as Latin-1, one character per byte, so the name can be matched
    // before the real encoding is known.
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(bytes.left(end)));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

// The file's text as UTF-8: a byte-order mark or the declared encoding decides; without either the file is
// UTF-8. Empty error when the text could be decoded without a single replacement.
QByteArray decodeToUtf8(const QByteArray& bytes, const QString& path, QString* error) {
    // Decodes everything after the byte-order mark without state; any invalid sequence sets
    // hasError and the whole file is refused with a message naming the encoding family.
    auto decodeWith = [&](QStringConverter::Encoding encoding, qsizetype skip, const char* name) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        const QString text = decoder(bytes.mid(skip));
        if (decoder.hasError()) {
            *error = QStringLiteral("Die Datei %1 ist keine gültige %2-Datei. Es wurde nichts verändert.")
                         .arg(quoted(path), QLatin1String(name));
            return QByteArray();
        }
        return text.toUtf8();
    };
    // With a UTF-8 byte-order mark the mark is dropped and the rest must be strict UTF-8; the body
    // is returned even when invalid, and the message left in error makes the caller refuse it.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArray body = bytes.mid(3);
        *error = InvalidUtf8Message(body, path);
        return body;
    }
    // The four-byte UTF-32 marks are tested before the two-byte UTF-16 ones because FF FE 00 00
    // also starts with the UTF-16 LE mark FF FE.
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4))) {
        return decodeWith(QStringConverter::Utf32LE, 4, "UTF-32");
    }
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        return decodeWith(QStringConverter::Utf32BE, 4, "UTF-32");
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return decodeWith(QStringConverter::Utf16LE, 2, "UTF-16");
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return decodeWith(QStringConverter::Utf16BE, 2, "UTF-16");
    }
    // Without a mark, a declaration start "<?" with interleaved zero bytes still shows UTF-16 and
    // its byte order; decoding then starts at the first byte.
    if (bytes.startsWith(QByteArray("<\0?\0", 4))) {
        return decodeWith(QStringConverter::Utf16LE, 0, "UTF-16");
    }
    if (bytes.startsWith(QByteArray("\0<\0?", 4))) {
        return decodeWith(QStringConverter::Utf16BE, 0, "UTF-16");
    }
    const QByteArray encoding = declaredEncoding(bytes);
    // No declared encoding, or a UTF-8 or ASCII one, means the bytes are used as they are after a
    // strict UTF-8 check.
    if (encoding.isEmpty() || encoding == "utf-8" || encoding == "utf8" || encoding == "us-ascii" ||
        encoding == "ascii") {
        *error = InvalidUtf8Message(bytes, path);
        return bytes;
    }
    if (encoding == "iso-8859-1" || encoding == "iso8859-1" || encoding == "iso_8859-1" ||
        encoding == "latin1" || encoding == "latin-1" || encoding == "l1") {
        // Latin-1 decoding cannot fail: each byte maps to the code point of the same value.
        return QString::fromLatin1(bytes).toUtf8();
    }
    *error = QStringLiteral("Die Datei %1 ist in der Zeichenkodierung „%2“ gespeichert, die Skylathe nicht "
                            "liest. Es wurde nichts verändert. Bitte speichern Sie die Datei als UTF-8.")
                 .arg(quoted(path), QString::fromLatin1(encoding));
    // Any other declared encoding ends here with empty bytes; the message set just above names it.
    return QByteArray();
}

// Bytes accepted in an entity name: ASCII letters, digits, '_', ':', '.', '-' and every non-ASCII
// byte, so UTF-8 names pass without being decoded.
bool isNameByte(char c) {
    const auto u = uchar(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u == '_' || u == ':' || u == '.' || u == '-';
}

// The code point a complete character reference ("&#65;", "&#x41;") at `at` names, or -1 where the text
// there is no such reference (the parser keeps it as literal text); numbers beyond Unicode give 0x110000.
// `end` receives the offset after its ';'.
qint64 characterReference(QByteArrayView b, qsizetype at, qsizetype* end) {
    // `at` points at "&#"; the digits start after it, or after an 'x' for hexadecimal, which XML
    // allows only in lower case.
    qsizetype k = at + 2;
    const bool hex = k < b.size() && b[k] == 'x';
    if (hex) {
        ++k;
    }
    const qsizetype digits = k;
    qint64 value = 0;
    for (; k < b.size(); ++k) {
        const char d = b[k];
        int digit = -1;
        if (d >= '0' && d <= '9') {
            digit = d - '0';
        } else if (hex && d >= 'a' && d <= 'f') {
            digit = d - 'a' + 10;
        } else if (hex && d >= 'A' && d <= 'F') {
            digit = d - 'A' + 10;
        } else {
            break;
        }
        // The value stops growing at 0x110000, so a long digit run cannot overflow and still reads
        // as beyond Unicode; e.g. "&#x7FFFFFFFFFFF;" gives 0x110000.
        value = std::min<qint64>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
    // No digits, or digits not followed by ';', is no reference: "&#;" and "&#12 " both give -1.
    if (k == digits || k >= b.size() || b[k] != ';') {
        return -1;
    }
    *end = k + 1;
    return value;
}

// Whether the parser can keep the character a reference names: it ends its strings at a null character and
// has no text for a surrogate or a number beyond Unicode (each would silently cut or garble the text).
bool isKeepableCharacter(qint64 code) {
    // E.g. "&#0;" gives 0 and "&#xD800;" a surrogate, both refused; "&#x10FFFF;" is kept.
    return code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// The offset of the first reference the parser cannot read faithfully, or -1: a reference to an entity other
// than the five predefined ones (the parser would keep it as literal text, and writing it back would change
// its meaning) or a character reference to a character it cannot keep. `reference` receives the reference as
// it stands, `character` whether it is a character reference.
qsizetype findRefusedReference(const QByteArray& bytes, QByteArray* reference, bool* character) {
    // A view: nothing of the text is copied.
    const QByteArrayView b(bytes);
    const qsizetype n = b.size();
    // skipTo gives the offset just after the next `end` marker from `from`, or n when there is
    // none, which ends the scan.
    auto skipTo = [&](qsizetype from, const char* end) {
        const qsizetype at = b.indexOf(end, from);
        return at < 0 ? n : at + qsizetype(qstrlen(end));
    };
    // Only markup and references matter: the scan goes straight to the next '<' or '&', each found with
    // memchr and remembered until the scan has passed it.
    const char* const data = b.data();
    qsizetype nextMarkup = -1;
    qsizetype nextReference = -1;
    // Each cached offset is searched again only once the scan has passed it, so memchr covers
    // every byte at most once per wanted character.
    const auto nextOf = [&](char wanted, qsizetype from, qsizetype& found) {
        if (found < from) {
            const void* at = std::memchr(data + from, wanted, std::size_t(n - from));
            found = at == nullptr ? n : qsizetype(static_cast<const char*>(at) - data);
        }
        return found;
    };
    // The first '>' from `from` on that ends a tag or a DOCTYPE: none inside quotes, and for a DOCTYPE
    // (`subset`) none inside the brackets of its internal subset; `n` when there is none.
    const auto markupEnd = [&](qsizetype from, bool subset) {
        int brackets = 0;
        char quote = 0;
        qsizetype k = from;
        for (; k < n; ++k) {
            const char d = b[k];
            if (quote) {
                if (d == quote) {
                    quote = 0;
                }
            } else if (d == '"' || d == '\'') {
                quote = d;
            } else if (subset && d == '[') {
                ++brackets;
            } else if (subset && d == ']') {
                // A stray ']' can push the count below zero; a '>' still ends the markup then,
                // since only a positive count means inside the subset.
                --brackets;
            } else if (d == '>' && brackets <= 0) {
                break;
            }
        }
        return k;
    };
    // Where the last ordinary tag ends: a '<' before it stands in one of the tag's quoted values, which the
    // parser takes as a character of the value, so it starts no comment, CDATA section or DOCTYPE there
    // (skipping one of them would hide the references behind it). References inside the tag are looked at.
    qsizetype tagEnd = -1;
    qsizetype i = 0;
    while (i < n) {
        // The scan jumps to whichever of the next '<' and the next '&' comes first.
        i = std::min(nextOf('<', i, nextMarkup), nextOf('&', i, nextReference));
        if (i >= n) {
            break;
        }
        const char c = b[i];
        // A '<' before tagEnd lies inside a quoted attribute value of the current tag: it starts
        // nothing, while a '&' there is still checked.
        if (c == '<' && i < tagEnd) {
            ++i;
            continue;
        }
        if (c == '<') {
            // An ordinary tag: the markup that is no tag starts with "<!" or "<?".
            if (i + 1 < n && b[i + 1] != '!' && b[i + 1] != '?') {
                // Only the tag's end is recorded; the scan moves on by one byte instead of jumping
                // past the tag.
                tagEnd = markupEnd(i + 1, false);
                ++i;
                continue;
            }
            // Comments, CDATA sections and processing instructions are skipped whole, since no
            // reference inside them is resolved; an unclosed one skips to the end of the text.
            if (b.sliced(i).startsWith("<!--")) {
                i = skipTo(i + 4, "-->");
            } else if (b.sliced(i).startsWith("<![CDATA[")) {
                i = skipTo(i + 9, "]]>");
            } else if (b.sliced(i).startsWith("<?")) {
                i = skipTo(i + 2, "?>");
            } else if (b.sliced(i).startsWith("<!DOCTYPE")) {
                // The internal subset declares entities; it is kept as it stands.
                i = markupEnd(i + 9, true) + 1;
            } else {
                // A "<!" that starts none of these is passed one byte at a time.
                ++i;
            }
            continue;
        }
        // A character reference is refused only when it is complete and names a character the
        // parser cannot keep; an incomplete one is left to the parser.
        if (c == '&' && i + 1 < n && b[i + 1] == '#') {
            qsizetype end = i;
            const qint64 code = characterReference(b, i, &end);
            if (code >= 0 && !isKeepableCharacter(code)) {
                *reference = b.sliced(i, end - i).toByteArray();
                *character = true;
                return i;
            }
        } else if (c == '&' && i + 1 < n) {
            // An entity reference is a run of name bytes between '&' and ';'. "&nbsp;" is refused
            // while "&amp;" passes; a bare '&' or one without ';' is not refused here.
            qsizetype k = i + 1;
            while (k < n && isNameByte(b[k])) {
                ++k;
            }
            if (k < n && b[k] == ';' && k > i + 1) {
                const QByteArrayView entity = b.sliced(i + 1, k - i - 1);
                if (entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" &&
                    entity != "apos") {
                    *reference = b.sliced(i, k + 1 - i).toByteArray();
                    *character = false;
                    return i;
                }
            }
        }
        ++i;
    }
    return -1;
}

// True for an empty string too, so an empty text node counts as blank.
bool isBlank(const char* text) {
    for (; *text; ++text) {
        if (!isXmlSpace(*text)) {
            return false;
        }
    }
    return true;
}

// Indentation between elements is layout, not content: it goes, unless the element holds text beside its
// other children (mixed content, kept whole) or whitespace is its only content (kept as text).
void dropLayoutWhitespace(pugi::xml_node element) {
    // First pass: any CDATA or non-blank text means mixed content, and the element is left
    // untouched.
    int children = 0;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        ++children;
        if (c.type() == pugi::node_cdata || (c.type() == pugi::node_pcdata && !isBlank(c.value()))) {
            return;
        }
    }
    // E.g. <name> </name> keeps its single space, while a list whose children stand on their own
    // indented lines loses every blank text between them.
    if (children == 1 && element.first_child().type() == pugi::node_pcdata) {
        return;
    }
    for (pugi::xml_node c = element.first_child(); c;) {
        // The next sibling is taken before removing, since a removed node leads nowhere.
        const pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata) {
            element.remove_child(c);
        }
        c = next;
    }
}

// Compares every pair of attribute names, quadratic in their number; returns the first name that
// repeats, or empty when none does.
QString duplicateAttribute(const pugi::xml_node& element) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
            if (qstrcmp(a.name(), b.name()) == 0) {
                return fromUtf8(a.name());
            }
        }
    }
    return QString();
}

// Checks what the parser lets through and tidies the layout whitespace, without recursion (the depth is
// what is being checked). Returns a German reason, or an empty string for a sound document.
QString checkTree(pugi::xml_document& doc) {
    // Top level: blank text around the declaration, comments and the root is removed; any other
    // text, CDATA or a second element is refused. Comments, processing instructions and a DOCTYPE
    // stay wherever they are.
    pugi::xml_node root;
    for (pugi::xml_node c = doc.first_child(); c;) {
        const pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (c.type() == pugi::node_cdata || !isBlank(c.value())) {
                return root ? QStringLiteral("Nach dem Wurzelelement „%1“ steht noch Text.")
                                  .arg(fromUtf8(root.name()))
                            : QStringLiteral("Vor dem Wurzelelement steht Text.");
            }
            doc.remove_child(c);
        } else if (c.type() == pugi::node_element) {
            if (root) {
                return QStringLiteral("Nach dem Wurzelelement „%1“ steht ein zweites Element „%2“.")
                    .arg(fromUtf8(root.name()), fromUtf8(c.name()));
            }
            root = c;
        }
        c = next;
    }
    if (!root) {
        return QStringLiteral("Es gibt kein Wurzelelement.");
    }
    // Walks the tree in document order with a cursor: down to the first child, else to the next
    // sibling, climbing parents until one has a sibling; reaching the root again ends the walk.
    // Depth rises by one on each step down and falls on each step up.
    pugi::xml_node node = root;
    int depth = 1;
    for (;;) {
        if (node.type() == pugi::node_element) {
            if (depth > kMaxXmlDepth) {
                return QStringLiteral("Die Elemente sind tiefer als %1 Ebenen verschachtelt.")
                    .arg(kMaxXmlDepth);
            }
            const QString duplicate = duplicateAttribute(node);
            if (!duplicate.isEmpty()) {
                return QStringLiteral("Das Element „%1“ hat das Attribut „%2“ zweimal.")
                    .arg(fromUtf8(node.name()), duplicate);
            }
            // Layout whitespace is dropped before stepping down, so the walk never visits a
            // removed node.
            dropLayoutWhitespace(node);
            if (node.first_child()) {
                node = node.first_child();
                ++depth;
                continue;
            }
        }
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == root) {
            break;
        }
        node = node.next_sibling();
    }
    return QString();
}

// Builds a fresh DocumentData: decoding, null check, reference check, parsing and tree check run
// in that order, and the first failure stores its message and returns with loaded left false.
std::shared_ptr<DocumentData> parseInto(const QByteArray& bytes, const QString& path, bool isUtf8) {
    auto data = std::make_shared<DocumentData>();
    data->path = path;
    QString error;
    // Text that came from a QString is UTF-8 already and skips decoding with its byte-order and
    // encoding checks.
    const QByteArray utf8 = isUtf8 ? bytes : decodeToUtf8(bytes, path, &error);
    if (!error.isEmpty()) {
        data->error = error + damagedFileAdvice(path);
        return data;
    }
    // Any null byte refuses the file before parsing, and its line and column are reported.
    const qsizetype nul = utf8.indexOf('\0');
    if (nul >= 0) {
        data->error = refused(path, QStringLiteral("In %1 steht ein Nullzeichen; die Datei ist beschädigt.")
                                        .arg(DescribeTextPosition(utf8, nul)));
        return data;
    }
    QByteArray reference;
    bool character = false;
    const qsizetype at = findRefusedReference(utf8, &reference, &character);
    if (at >= 0) {
        const QString what =
            character
                ? QStringLiteral("In %1 steht der Zeichenverweis „%2“ auf ein Zeichen, das es in XML nicht "
                                 "gibt; die Datei ist beschädigt.")
                : QStringLiteral("In %1 steht ein Verweis auf die Entität „%2“, die Skylathe nicht "
                                 "auflöst. Bitte ersetzen Sie ihn durch den gemeinten Text.");
        data->error = refused(path, what.arg(DescribeTextPosition(utf8, at), QString::fromUtf8(reference)));
        return data;
    }
    // load_buffer parses its own copy of the bytes; encoding_utf8 keeps pugixml from guessing the
    // encoding itself.
    const pugi::xml_parse_result result =
        data->doc.load_buffer(utf8.constData(), size_t(utf8.size()), kParseOptions, pugi::encoding_utf8);
    QString reason;
    if (!result) {
        // Stopped at the end of the text (the parser names the last byte): the file was cut off, whatever the
        // parser found missing there (an end tag, the rest of an attribute or comment); its own reason would
        // name a mismatch.
        const bool cutOff = result.status != pugi::status_no_document_element &&
                            result.status != pugi::status_out_of_memory &&
                            onlySpaceFrom(utf8, qsizetype(result.offset) + 1);
        // The position given is the parser's error offset in the UTF-8 text.
        reason = QStringLiteral("%1 (%2).")
                     .arg(cutOff ? QStringLiteral("Sie endet mitten im Inhalt und ist unvollständig")
                                 : parserReason(result.status),
                          DescribeTextPosition(utf8, qsizetype(result.offset)));
    } else {
        reason = checkTree(data->doc);
    }
    if (!reason.isEmpty()) {
        // A refused tree is cleared, so hasRoot is false and none of its nodes can be reached.
        data->doc.reset();
        data->error = refused(path, reason);
        return data;
    }
    data->loaded = true;
    return data;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// XmlDocument

XmlDocument::XmlDocument() : m_data(std::make_shared<DocumentData>()) {}

// ---------------------------------------------------------------------------------------------------
// Reading ahead

namespace {

// What tells that a file is still the one read: written anew or in place, one of these changes.
struct FileIdentity {
    // The default size of -1 matches no existing file.
    qint64 size = -1;
    QDateTime modified;
    QDateTime changed;
    bool operator==(const FileIdentity& other) const {
        return size == other.size && modified == other.modified && changed == other.changed;
    }
};

// Nothing for a path that is missing or is no regular file, e.g. a directory.
std::optional<FileIdentity> identityOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        return std::nullopt;
    }
    return FileIdentity{info.size(), info.lastModified(), info.metadataChangeTime()};
}

// Process-wide table of announced paths. An entry is pending from Announce until ReadAnnounced
// stores its result; `done` wakes waiters in takeReadAhead after each stored result, and the mutex
// guards all access to the table.
struct ReadAheadStore {
    struct Entry {
        bool pending = true;
        std::shared_ptr<DocumentData> data;
        FileIdentity identity;
    };
    std::mutex mutex;
    std::condition_variable done;
    QHash<QString, Entry> entries;

    // A function-local static, built on first use.
    static ReadAheadStore& instance() {
        static ReadAheadStore store;
        return store;
    }
};

// The document read ahead for `path` while its file is unchanged; null otherwise. Each is taken once.
std::shared_ptr<DocumentData> takeReadAhead(const QString& path) {
    ReadAheadStore& store = ReadAheadStore::instance();
    std::unique_lock lock(store.mutex);
    // With nothing announced, the load reads the file itself without waiting.
    if (store.entries.isEmpty()) {
        return nullptr;
    }
    // Blocks while this path is announced and not yet read; a path that was never announced does
    // not block.
    store.done.wait(lock, [&] {
        const auto found = store.entries.constFind(path);
        return found == store.entries.constEnd() || !found->pending;
    });
    const auto found = store.entries.constFind(path);
    if (found == store.entries.constEnd()) {
        return nullptr;
    }
    // Copied and erased under the lock, so each result is handed out at most once; the file
    // comparison runs after unlocking.
    const ReadAheadStore::Entry entry = *found;
    store.entries.erase(found);
    lock.unlock();
    // A failed read ahead (no data) or a file changed since it was read falls back to an ordinary
    // load.
    if (!entry.data || identityOf(path) != entry.identity) {
        return nullptr;
    }
    return entry.data;
}

} // namespace

// Marks each path pending, replacing any result still stored for it; a path given twice gives one
// entry.
void XmlReadAhead::Announce(const QStringList& paths) {
    ReadAheadStore& store = ReadAheadStore::instance();
    const std::lock_guard lock(store.mutex);
    for (const QString& path : paths) {
        store.entries.insert(path, ReadAheadStore::Entry{});
    }
}

// Collects the pending paths under the lock, then reads and parses them without it, so loads can
// take results already finished meanwhile.
void XmlReadAhead::ReadAnnounced() {
    ReadAheadStore& store = ReadAheadStore::instance();
    QStringList paths;
    {
        const std::lock_guard lock(store.mutex);
        for (auto it = store.entries.cbegin(); it != store.entries.cend(); ++it) {
            if (it->pending) {
                paths.append(it.key());
            }
        }
    }
    for (const QString& path : paths) {
        ReadAheadStore::Entry entry;
        entry.pending = false;
        try {
            // The identity is taken before and after reading; when it differs the bytes may mix
            // two versions of the file, so no document is stored.
            const std::optional<FileIdentity> before = identityOf(path);
            if (before) {
                const QByteArray bytes = ReadFileBytes(path);
                if (identityOf(path) == before) {
                    entry.data = parseInto(bytes, path, false);
                    entry.identity = *before;
                }
            }
        } catch (...) {
            // Unreadable now: the load reads it again and reports what it finds.
            entry.data.reset();
        }
        // Stored as no longer pending whatever happened above, even without data, so a load
        // waiting for this path wakes.
        const std::lock_guard lock(store.mutex);
        store.entries.insert(path, entry);
        store.done.notify_all();
    }
}

// ---------------------------------------------------------------------------------------------------

XmlDocument XmlDocument::load(const QString& path) {
    // A read-ahead result is used whole, its error text included when parsing failed.
    XmlDocument result;
    if (std::shared_ptr<DocumentData> ahead = takeReadAhead(path)) {
        result.m_data = std::move(ahead);
        return result;
    }
    result.m_data->path = path;
    const QFileInfo info(path);
    // A dangling symbolic link is not reported as missing; it goes on to be read, and the read
    // error becomes the document's error text.
    if (!info.exists() && !info.isSymLink()) {
        result.m_data->error = QStringLiteral("Die Datei %1 fehlt.").arg(quoted(path));
        return result;
    }
    QByteArray bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const SkylatheError& error) {
        result.m_data->error = error.message();
        return result;
    }
    result.m_data = parseInto(bytes, path, false);
    return result;
}

// The text is taken as UTF-8 without any decoding checks; nameForMessages only labels the
// messages.
XmlDocument XmlDocument::parse(const QString& text, const QString& nameForMessages) {
    XmlDocument result;
    result.m_data = parseInto(text.toUtf8(), nameForMessages, true);
    return result;
}

bool XmlDocument::hasRoot() const {
    return bool(m_data->doc.document_element());
}

QString XmlDocument::errorText() const {
    return m_data->error;
}

QString XmlDocument::path() const {
    return m_data->path;
}

// A document whose load failed has no root, so root() throws the load error before names are
// compared; a wrong root name throws with `consequence` appended.
XmlDocument XmlDocument::loadWithRoot(const QString& path, const QString& rootName,
                                      const QString& consequence) {
    XmlDocument doc = load(path);
    const QString found = doc.root().name();
    if (found != rootName) {
        throw SkylatheError(QStringLiteral("Die Datei „%1“ beginnt mit dem Element „%2“ statt mit „%3“; %4")
                                .arg(QDir::toNativeSeparators(path), found, rootName, consequence));
    }
    return doc;
}

// Throws the load error when there is one, otherwise a no-root message; the returned node keeps
// the document data alive.
XmlNode XmlDocument::root() const {
    pugi::xml_node element = m_data->doc.document_element();
    if (!element) {
        throw SkylatheError(
            m_data->error.isEmpty()
                ? QStringLiteral("%1 enthält kein Wurzelelement.").arg(fileLabel(m_data->path))
                : m_data->error);
    }
    return XmlNode(element, m_data);
}

XmlNode XmlDocument::createElement(const QString& name) const {
    // Nodes not yet placed live in a scratch area below the document node, after the root; appendChild
    // moves them into place.
    pugi::xml_node node = m_data->doc.append_child(toUtf8(name).constData());
    return XmlNode(node, m_data);
}

XmlNode XmlDocument::createComment(const QString& text) const {
    // The comment is created in the same scratch area after the root as createElement's nodes.
    pugi::xml_node node = m_data->doc.append_child(pugi::node_comment);
    node.set_value(toUtf8(text).constData());
    return XmlNode(node, m_data);
}

XmlNode XmlDocument::selectSingle(const QString& xpath) const {
    pugi::xpath_node_set set = evaluate(m_data->doc, xpath, m_data->path);
    if (set.empty()) {
        return XmlNode();
    }
    // Results are sorted into document order, so the single result is the first match in the file.
    set.sort();
    return XmlNode(set.first().node(), m_data);
}

XmlNodeList XmlDocument::selectAll(const QString& xpath) const {
    pugi::xpath_node_set set = evaluate(m_data->doc, xpath, m_data->path);
    set.sort();
    XmlNodeList list;
    for (const pugi::xpath_node& n : set) {
        list.append(XmlNode(n.node(), m_data));
    }
    return list;
}

// Writes the top-level nodes in document order, from declaration to root; these are the bytes save
// writes and FormatXmlFile compares.
QByteArray XmlDocument::toCanonicalBytes() const {
    QByteArray out;
    const pugi::xml_node root = m_data->doc.document_element();
    for (pugi::xml_node c = m_data->doc.first_child(); c; c = c.next_sibling()) {
        // Elements created but never placed wait beside the root; they are not part of the file.
        if (c.type() == pugi::node_element && c != root) {
            continue;
        }
        writeNode(out, c, 0, true);
    }
    return out;
}

// A document without a root is never written, so a failed load cannot become an empty file.
void XmlDocument::save(const QString& path) const {
    if (!hasRoot()) {
        throw SkylatheError(
            QStringLiteral("%1 kann nicht gespeichert werden: das Dokument ist leer.").arg(fileLabel(path)));
    }
    WriteFileAtomically(path, toCanonicalBytes());
}

// ---------------------------------------------------------------------------------------------------
// XmlNode

struct XmlNode::Impl {
    // A node handle plus the shared document data; the shared_ptr keeps the pugixml tree alive as
    // long as any node refers to it.
    pugi::xml_node node;
    std::shared_ptr<DocumentData> data;
};

// A default node is null, with no tree node and no document data.
XmlNode::XmlNode() : d(std::make_unique<Impl>()) {}
XmlNode::~XmlNode() = default;
// A copy refers to the same tree node and document; no XML is duplicated.
XmlNode::XmlNode(const XmlNode& other) : d(std::make_unique<Impl>(*other.d)) {}
XmlNode& XmlNode::operator=(const XmlNode& other) {
    *d = *other.d;
    return *this;
}
XmlNode::XmlNode(const pugi::xml_node& node, std::shared_ptr<DocumentData> data)
    : d(std::make_unique<Impl>(Impl{node, std::move(data)})) {}

bool XmlNode::isNull() const {
    return !d->node;
}

QString XmlNode::name() const {
    return fromUtf8(d->node.name());
}

bool XmlNode::isElement() const {
    return d->node.type() == pugi::node_element;
}

bool XmlNode::isComment() const {
    return d->node.type() == pugi::node_comment;
}

// A node without document data gives an empty path, which fileLabel turns into the generic label.
QString XmlNode::documentPath() const {
    return d->data ? d->data->path : QString();
}

// Text, CDATA and comment nodes give their value; an element gives all its descendant text joined;
// a null node gives an empty string.
QString XmlNode::text() const {
    if (!d->node) {
        return QString();
    }
    if (d->node.type() != pugi::node_element) {
        return fromUtf8(d->node.value());
    }
    QByteArray out;
    collectText(d->node, out);
    return QString::fromUtf8(out);
}

// Replaces every child, elements and comments included, by one text node; empty text leaves no
// children, so the element is written as <name/>.
void XmlNode::setText(const QString& text) {
    if (!d->node) {
        throw SkylatheError(QStringLiteral("Interner Fehler: Text für ein fehlendes Element in %1 gesetzt.")
                                .arg(fileLabel(documentPath())));
    }
    while (d->node.first_child()) {
        d->node.remove_child(d->node.first_child());
    }
    if (!text.isEmpty()) {
        d->node.append_child(pugi::node_pcdata).set_value(toUtf8(text).constData());
    }
}

XmlNode XmlNode::selectSingle(const QString& xpath) const {
    if (!d->node) {
        return XmlNode();
    }
    pugi::xpath_node_set set = evaluate(d->node, xpath, documentPath());
    if (set.empty()) {
        return XmlNode();
    }
    set.sort();
    return XmlNode(set.first().node(), d->data);
}

XmlNodeList XmlNode::selectAll(const QString& xpath) const {
    XmlNodeList list;
    if (!d->node) {
        return list;
    }
    pugi::xpath_node_set set = evaluate(d->node, xpath, documentPath());
    set.sort();
    for (const pugi::xpath_node& n : set) {
        list.append(XmlNode(n.node(), d->data));
    }
    return list;
}

// Throws with the query standing as the missing element's name when nothing matches.
XmlNode XmlNode::require(const QString& xpath) const {
    XmlNode found = selectSingle(xpath);
    if (found.isNull()) {
        throw SkylatheError(
            QStringLiteral("In %1 fehlt das Element „%2“.").arg(fileLabel(documentPath()), xpath));
    }
    return found;
}

QString XmlNode::requireText(const QString& xpath) const {
    return require(xpath).text();
}

int XmlNode::attributeCount() const {
    int count = 0;
    for (pugi::xml_attribute a = d->node.first_attribute(); a; a = a.next_attribute()) {
        ++count;
    }
    return count;
}

// Walks the attributes up to `position`; a negative or too large position gives a null attribute.
static pugi::xml_attribute attributeAtPosition(const pugi::xml_node& node, int position) {
    int i = 0;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute(), ++i) {
        if (i == position) {
            return a;
        }
    }
    return pugi::xml_attribute();
}

// Positions count attributes in document order from 0; a position without an attribute throws.
QString XmlNode::attributeAt(int position) const {
    pugi::xml_attribute a = attributeAtPosition(d->node, position);
    if (!a) {
        throw SkylatheError(QStringLiteral("In %1 hat ein Element „%2“ kein Attribut an Position %3.")
                                .arg(fileLabel(documentPath()), name())
                                .arg(position));
    }
    return fromUtf8(a.value());
}

void XmlNode::setAttributeAt(int position, const QString& value) {
    pugi::xml_attribute a = attributeAtPosition(d->node, position);
    if (!a) {
        throw SkylatheError(QStringLiteral("In %1 hat ein Element „%2“ kein Attribut an Position %3.")
                                .arg(fileLabel(documentPath()), name())
                                .arg(position));
    }
    a.set_value(toUtf8(value).constData());
}

// A missing attribute reads as an empty string, just like an empty value.
QString XmlNode::attribute(const QString& attrName) const {
    return fromUtf8(d->node.attribute(toUtf8(attrName).constData()).value());
}

// The first attribute of that name is changed in place, otherwise a new one is appended, so the
// other attributes keep their order.
void XmlNode::setAttribute(const QString& attrName, const QString& value) {
    const QByteArray n = toUtf8(attrName);
    pugi::xml_attribute a = d->node.attribute(n.constData());
    if (!a) {
        a = d->node.append_attribute(n.constData());
    }
    a.set_value(toUtf8(value).constData());
}

// The root's parent is the document node, which is no element.
XmlNode XmlNode::parent() const {
    if (!d->node) {
        return XmlNode();
    }
    return XmlNode(d->node.parent(), d->data);
}

XmlNodeList XmlNode::childElements() const {
    XmlNodeList list;
    for (pugi::xml_node c = d->node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            list.append(XmlNode(c, d->data));
        }
    }
    return list;
}

// Only a direct child whose name matches exactly; a null node when there is none.
XmlNode XmlNode::firstChildElement(const QString& childName) const {
    if (!d->node) {
        return XmlNode();
    }
    return XmlNode(d->node.child(toUtf8(childName).constData()), d->data);
}

// A node of the same document is moved, leaving its old place (for created nodes, the scratch
// area); a node of another document, or one append_move refuses, is copied instead and the
// original stays.
XmlNode XmlNode::appendChild(const XmlNode& child) {
    if (!d->node || !child.d->node) {
        throw SkylatheError(QStringLiteral("Interner Fehler: Element in %1 kann nicht angefügt werden.")
                                .arg(fileLabel(documentPath())));
    }
    if (child.d->data == d->data) {
        pugi::xml_node moved = d->node.append_move(child.d->node);
        if (moved) {
            return XmlNode(moved, d->data);
        }
    }
    return appendCopy(child);
}

XmlNode XmlNode::appendCopy(const XmlNode& node) {
    if (!d->node || !node.d->node) {
        throw SkylatheError(QStringLiteral("Interner Fehler: Element in %1 kann nicht kopiert werden.")
                                .arg(fileLabel(documentPath())));
    }
    // Copies the node with its whole subtree into this document; the source stays unchanged.
    return XmlNode(d->node.append_copy(node.d->node), d->data);
}

XmlNode XmlNode::appendElement(const QString& elementName, const QString& text) {
    if (!d->node) {
        throw SkylatheError(QStringLiteral("Interner Fehler: Element „%1“ in %2 ohne Elternelement.")
                                .arg(elementName, fileLabel(documentPath())));
    }
    // Empty text adds no text child, giving an empty element.
    XmlNode child(d->node.append_child(toUtf8(elementName).constData()), d->data);
    if (!text.isEmpty()) {
        child.setText(text);
    }
    return child;
}

XmlNode XmlNode::appendComment(const QString& text) {
    if (!d->node) {
        throw SkylatheError(QStringLiteral("Interner Fehler: Kommentar in %1 ohne Elternelement.")
                                .arg(fileLabel(documentPath())));
    }
    pugi::xml_node c = d->node.append_child(pugi::node_comment);
    // The text goes through CommentSafeText so the comment stays well-formed when written.
    c.set_value(toUtf8(CommentSafeText(text)).constData());
    return XmlNode(c, d->data);
}

// Control characters other than tab, LF and CR become spaces, "--" is split up, and a trailing '-'
// gets a space so the written comment cannot end in "--->".
QString CommentSafeText(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const bool forbidden =
            c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r');
        safe += forbidden ? QChar(QLatin1Char(' ')) : c;
    }
    // Repeated because one pass leaves "-- " behind: "---" becomes "- --", then "- - -".
    while (safe.contains(QLatin1String("--"))) {
        safe.replace(QLatin1String("--"), QLatin1String("- -"));
    }
    if (safe.endsWith(QLatin1Char('-'))) {
        safe += QLatin1Char(' ');
    }
    return safe;
}

// A null or parentless node is left as it is; afterwards this handle is null.
void XmlNode::remove() {
    if (d->node && d->node.parent()) {
        d->node.parent().remove_child(d->node);
        d->node = pugi::xml_node();
    }
}

// The node and its subtree on one line, with the same escaping and CR LF in texts as the file
// writer.
QString XmlNode::outerXml() const {
    QByteArray out;
    if (d->node) {
        writeNode(out, d->node, 0, false);
    }
    return QString::fromUtf8(out);
}

// ---------------------------------------------------------------------------------------------------

bool FormatXmlFile(const QString& path) {
    // A failed load is thrown with the document's own error text.
    XmlDocument doc = XmlDocument::load(path);
    if (!doc.hasRoot()) {
        throw SkylatheError(doc.errorText());
    }
    // Produce the canonical text, then make sure it parses again before it replaces the file.
    const QByteArray bytes = doc.toCanonicalBytes();
    XmlDocument check = XmlDocument::parse(QString::fromUtf8(bytes), path);
    // Any difference after a second parse and write refuses the rewrite, leaving the file as it
    // was.
    if (!check.hasRoot() || check.toCanonicalBytes() != bytes) {
        throw SkylatheError(
            QStringLiteral("Die Datei %1 lässt sich nicht verlustfrei neu einrücken; sie bleibt "
                           "unverändert.")
                .arg(quoted(path)));
    }
    WriteFileAtomically(path, bytes);
    return true;
}

namespace {

// Turns CR LF and lone CR into LF, so the description does not depend on the line-break form.
QString unifiedLineEnds(const char* text) {
    QString out = fromUtf8(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// One line per node, indented one space per level, with a letter for the node type, element
// attributes in brackets, and the children following recursively.
void describeNode(const pugi::xml_node& node, int depth, QString& out) {
    out += QString(depth, QLatin1Char(' '));
    switch (node.type()) {
    case pugi::node_element:
        out += QStringLiteral("E ") + fromUtf8(node.name());
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            out += QStringLiteral(" [%1=%2]").arg(fromUtf8(a.name()), fromUtf8(a.value()));
        }
        break;
    case pugi::node_pcdata:
    case pugi::node_cdata:
        out += QStringLiteral("T ") + unifiedLineEnds(node.value());
        break;
    case pugi::node_comment:
        out += QStringLiteral("C ") + unifiedLineEnds(node.value());
        break;
    case pugi::node_pi:
        out += QStringLiteral("P %1 %2").arg(fromUtf8(node.name()), fromUtf8(node.value()));
        break;
    case pugi::node_doctype:
        out += QStringLiteral("D ") + fromUtf8(node.value());
        break;
    case pugi::node_declaration:
        out += QStringLiteral("X");
        break;
    default:
        out += QStringLiteral("?");
        break;
    }
    out += QLatin1Char('\n');
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        describeNode(c, depth + 1, out);
    }
}

// The entity for `c` in XML text, or inside a double-quoted attribute value where quotes and the
// white-space characters a parser would normalise are escaped too; empty when `c` stays as it is.
QString xmlEntity(QChar c, bool attribute) {
    // Apostrophes need no entity because attribute values are always written in double quotes.
    switch (c.unicode()) {
    case '&':
        return QStringLiteral("&amp;");
    case '<':
        return QStringLiteral("&lt;");
    case '>':
        return QStringLiteral("&gt;");
    case '"':
        return attribute ? QStringLiteral("&quot;") : QString();
    case '\t':
        return attribute ? QStringLiteral("&#9;") : QString();
    case '\n':
        return attribute ? QStringLiteral("&#10;") : QString();
    case '\r':
        return attribute ? QStringLiteral("&#13;") : QString();
    default:
        return QString();
    }
}

// E.g. in attribute mode, a, a double quote, b and a line feed become "a&quot;b&#10;"; in text
// mode only '&', '<' and '>' change.
QString xmlEscaped(const QString& text, bool attribute) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QString entity = xmlEntity(c, attribute);
        if (entity.isEmpty()) {
            out += c;
        } else {
            out += entity;
        }
    }
    return out;
}

} // namespace

QString XmlEscapeText(const QString& text) {
    return xmlEscaped(text, false);
}

QString XmlEscapeAttribute(const QString& text) {
    return xmlEscaped(text, true);
}

// Lists every top-level node, unplaced created ones included; an empty string for a document
// without root.
QString DescribeXmlTree(const XmlDocument& doc) {
    QString out;
    if (!doc.hasRoot()) {
        return out;
    }
    for (pugi::xml_node c = doc.m_data->doc.first_child(); c; c = c.next_sibling()) {
        describeNode(c, 0, out);
    }
    return out;
}

// Decodes a file the same way loading does, without parsing it; a decoding failure throws with the
// data-folder advice appended.
QString ReadXmlText(const QString& path) {
    QString error;
    const QByteArray utf8 = decodeToUtf8(ReadFileBytes(path), path, &error);
    if (!error.isEmpty()) {
        throw SkylatheError(error + damagedFileAdvice(path));
    }
    return QString::fromUtf8(utf8);
}
