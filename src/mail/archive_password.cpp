#include "mail/archive_password.h"

#include "frame/install.h"
#include "frame/run_state.h"
#include "platform/ini_file.h"

QString defaultArchivePassword(const RunState& rs) {
    // A present key holds, also when empty: the firm then chose archives without a password.
    if (const auto set = ini::value(rs.ProgramFolder + QStringLiteral("/vantrell.ini"),
                                    QStringLiteral("Archive"), QStringLiteral("DefaultPassword")))
        return *set;
    return firmNamePassword(rs.FirmName);
}

