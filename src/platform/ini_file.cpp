#include "platform/ini_file.h"

#include <QFile>

#include <cctype>

namespace ini {

namespace {

// The settings writer's escapes: \" \\ \n \r \t and \xHHHH (characters beyond ASCII).
QString unescape(const QString& v) {
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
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
            while (j < v.size() && j < i + 5 && isxdigit(v[j].toLatin1()))
                code = code * 16 + uint(QString(v[j++]).toUInt(nullptr, 16));
            if (j == i + 1) {
                out += e;
            } else {
                out += QChar(char16_t(code));
                i = j - 1;
            }
        } else {
            out += e;
        }
    }
    return out;
}

}  // namespace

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
        if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
            return unescape(v.mid(1, v.size() - 2));
        return unescape(v);
    }
    return std::nullopt;
}

}  // namespace ini
