/*
 * Reads and writes single key values of ini files line by line, leaving every other line as it
 * stands. value() returns the first matching key in a section of the wanted name, undoing the
 * quoting that quoted() applies when setValue writes. setValue reads the whole file into lines and
 * replaces or inserts one entry. It writes the result through QSaveFile, so the file is replaced
 * only on commit.
 */
#include "platform/ini_file.h"

#include "platform/errors.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cctype>

namespace ini {

namespace {

// The settings writer's escapes: \" \\ \n \r \t and \xHHHH (characters beyond ASCII).
QString unescape(const QString& v) {
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        // A final backslash with nothing after it is kept as is.
        if (c != u'\\' || i + 1 >= v.size()) {
            out += c;
            continue;
        }
        const QChar e = v[++i];
        if (e == u'n') {
            out += u'\n';
        } else if (e == u'r') {
            out += u'\r';
        } else if (e == u't') {
            out += u'\t';
        } else if (e == u'x') {
            qsizetype j = i + 1;
            uint code = 0;
            // Reads at most four hex digits after "x"; "\x00e9" gives U+00E9.
            while (j < v.size() && j < i + 5 && isxdigit(v[j].toLatin1()))
                code = code * 16 + uint(QString(v[j++]).toUInt(nullptr, 16));
            // When no hex digit follows, the "x" is kept and the backslash dropped.
            if (j == i + 1) {
                out += e;
            } else {
                out += QChar(char16_t(code));
                // Leaves i on the last digit, so the loop's ++i moves past it.
                i = j - 1;
            }
        } else {
            out += e;
        }
    }
    return out;
}

QString quoted(const QString& v) {
    // A value stays bare only when it is non-empty, has no outer blanks and holds no escaped
    // character nor ; , = #. For example, "abc" stays bare, "A, B" is written in quotes, and an
    // empty value becomes a pair of quotes.
    bool plain = !v.isEmpty() && v.trimmed() == v;
    QString out;
    for (QChar c : v) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
            plain = false;
        } else if (c == u'\n' || c == u'\r' || c == u'\t') {
            out += c == u'\n' ? QStringLiteral("\\n") : c == u'\r' ? QStringLiteral("\\r") : QStringLiteral("\\t");
            plain = false;
        } else if (c.unicode() >= 0x80 || c.unicode() < 0x20) {
            // Other control characters and everything from 0x80 up take four hex digits, e.g.
            // U+00E9 as \x00e9, which unescape reads back.
            out += QStringLiteral("\\x%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            plain = false;
        } else {
            if (c == u';' || c == u',' || c == u'=' || c == u'#')
                plain = false;
            out += c;
        }
    }
    return plain ? out : u'"' + out + u'"';
}

bool isSectionLine(const QString& line) { return line.trimmed().startsWith(u'['); }

}  // namespace

void setValue(const QString& iniPath, const QString& section, const QString& key, const QString& value) {
    QStringList lines;
    {
        QFile f(iniPath);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split(u'\n');
    }
    // split leaves an empty last element when the file ends in a newline; dropping it keeps the
    // newline added on write from doubling.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString wantSection = u'[' + section + u']';
    // New lines end as the file's lines do.
    const QString cr = !lines.isEmpty() && lines.first().endsWith(u'\r') ? QStringLiteral("\r") : QString();
    const QString entry = key + u'=' + quoted(value) + cr;
    qsizetype sectionAt = -1;
    qsizetype insertAt = -1;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (isSectionLine(line)) {
            // The next section header ends the wanted section; a second section of the same name
            // further down is not looked at.
            if (sectionAt >= 0)
                break;
            if (line.trimmed().compare(wantSection, Qt::CaseInsensitive) == 0)
                sectionAt = insertAt = i + 1;
            continue;
        }
        if (sectionAt < 0)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            // Only the first matching key line is replaced.
            lines[i] = entry;
            done = true;
        } else if (!line.trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionAt < 0) {
            // A blank line separates a new section from non-blank text before it; a missing file
            // yields just the header and the entry.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << cr;
            lines << wantSection + cr << entry;
        } else {
            lines.insert(insertAt, entry);
        }
    }
    QSaveFile out(iniPath);
    // Any failure to open, write or commit is raised as err::PermissionDenied; without a commit,
    // QSaveFile leaves the old file in place.
    if (!out.open(QIODevice::WriteOnly) || out.write((lines.join(u'\n') + u'\n').toUtf8()) < 0 || !out.commit())
        throw AppError(err::PermissionDenied, iniPath);
}

std::optional<QString> value(const QString& iniPath, const QString& section, const QString& key) {
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString wantSection = u'[' + section + u']';
    bool inSection = false;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        const QString t = line.trimmed();
        // Any line starting with "[" switches sections, and every section of the wanted name is
        // searched.
        if (t.startsWith(u'[')) {
            inSection = t.compare(wantSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const QString v = line.mid(eq + 1).trimmed();
        // Surrounding quotes are stripped before unescaping. An unquoted value is unescaped as
        // well, so a hand-typed backslash sequence is read as an escape.
        if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
            return unescape(v.mid(1, v.size() - 2));
        return unescape(v);
    }
    return std::nullopt;
}

}  // namespace ini
