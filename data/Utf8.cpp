/*
 * Checks that bytes are well-formed UTF-8 and, when they are not, turns the offset of the first
 * bad byte into a German message giving that byte in hex with its line and column. FindInvalidUtf8
 * finds the offset, DescribeTextPosition converts it, InvalidUtf8Message combines both, and
 * DecodeUtf8Strictly throws that message as a SkylatheError before it would decode anything.
 */
#include "data/Utf8.h"

#include "data/Error.h"

#include <QDir>

#include <cstdint>
#include <cstring>

// Returns the offset of the lead byte of the first ill-formed sequence, or -1 when all bytes are
// valid; an empty array gives -1.
qsizetype FindInvalidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Text is mostly ASCII: eight bytes at a time while none has its high bit set.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            i += 8;
        }
        if (i >= n) {
            break;
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned min = 0;
        unsigned code = 0;
        // 0xC0 and 0xC1 are refused because they could only start an overlong two-byte form; 0xF4
        // is the highest lead byte whose sequences can stay at or below U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            min = 0x80;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            min = 0x800;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return i;
        }
        // A sequence cut short by the end of the data is reported at its lead byte.
        if (i + length > n) {
            return i;
        }
        for (int k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                return i;
            }
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms, values past U+10FFFF and UTF-16 surrogates; e.g. E0 80 80
        // decodes to 0, which is below the minimum of 0x800 for three bytes.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return i;
        }
        i += length;
    }
    return -1;
}

// Lines count LF bytes and columns count characters: continuation bytes and CR add nothing, so a
// two-byte 'ä' adds one column and CR LF resets the column like a lone LF. An offset past the end
// is clamped to the size.
QString DescribeTextPosition(const QByteArray& bytes, qsizetype offset) {
    qsizetype line = 1;
    qsizetype column = 1;
    const qsizetype end = qMin(offset, bytes.size());
    for (qsizetype i = 0; i < end; ++i) {
        const unsigned char c = uchar(bytes[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80 && c != '\r') {
            ++column;
        }
    }
    return QStringLiteral("Zeile %1, Spalte %2").arg(line).arg(column);
}

QString InvalidUtf8Message(const QByteArray& bytes, const QString& pathForMessages) {
    const qsizetype bad = FindInvalidUtf8(bytes);
    if (bad < 0) {
        return QString();
    }
    return QStringLiteral(
               "Die Datei „%1“ ist keine gültige UTF-8-Datei: Das Byte 0x%2 in %3 ist kein gültiges "
               "UTF-8-Zeichen. Es wurde nichts verändert. Bitte speichern Sie die Datei in der "
               "Kodierung UTF-8.")
        .arg(QDir::toNativeSeparators(pathForMessages))
        .arg(uchar(bytes[bad]), 2, 16, QLatin1Char('0'))
        .arg(DescribeTextPosition(bytes, bad));
}

QString DecodeUtf8Strictly(const QByteArray& bytes, const QString& pathForMessages) {
    const QString message = InvalidUtf8Message(bytes, pathForMessages);
    if (!message.isEmpty()) {
        throw SkylatheError(message);
    }
    return QString::fromUtf8(bytes);
}
