#include "mail/archive_password.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include "frame/run_state.h"

QString defaultArchivePassword(const RunState& rs) {
    const QSettings ini(rs.ProgramFolder + QStringLiteral("/vantrell.ini"), QSettings::IniFormat);
    const QString key = QStringLiteral("Archive/DefaultPassword");
    // A present key holds, also when empty: the firm then chose archives without a password.
    if (ini.contains(key)) {
        const QVariant v = ini.value(key);
        // An unquoted value with a comma reads back as a list.
        return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
    }
    return firmNamePassword(rs.FirmName);
}

QString firmNamePassword(const QString& firmName) {
    QString out;
    for (QChar c : firmName) {
        if (out.size() == 3)
            break;
        // Plain ASCII: every client's zip program reads these bytes alike.
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            out += c.toUpper();
    }
    return out;
}
