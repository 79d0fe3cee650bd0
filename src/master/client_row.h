#pragma once
// The current row of a MASTER record set, read field by field with its type: the one place
// that names the client master's fields. A text field without a value reads as a null QString
// (or nullopt where the caller tells the two apart); a Yes/No field without a value is No.
#include <QString>

#include <optional>

namespace dao {
class Recordset;
}

namespace master {

// The field names of table MASTER.
namespace field {
inline const QString Flag = QStringLiteral("FLAG");
inline const QString Code = QStringLiteral("MSACCODE");
inline const QString Name = QStringLiteral("MSACNAME");
inline const QString Email = QStringLiteral("MSEMAIL");
inline const QString EmailFile = QStringLiteral("EMAILFILE");
inline const QString PrintFile = QStringLiteral("PRINTFILE");
inline const QString Group = QStringLiteral("MSGROUP");
inline const QString Subject = QStringLiteral("MSSUBJECT");
inline const QString Message = QStringLiteral("MSMESSAGE");
inline const QString Password = QStringLiteral("PWD");
}  // namespace field

class ClientRow {
public:
    explicit ClientRow(const dao::Recordset& row) : row_(row) {}

    QString code() const { return text(field::Code); }
    QString name() const { return text(field::Name); }
    std::optional<QString> email() const { return optionalText(field::Email); }
    bool emailFile() const { return yesNo(field::EmailFile); }
    QString printFile() const { return text(field::PrintFile); }
    QString group() const { return text(field::Group); }
    QString subject() const { return text(field::Subject); }
    QString message() const { return text(field::Message); }
    std::optional<QString> password() const { return optionalText(field::Password); }

private:
    QString text(const QString& name) const;
    std::optional<QString> optionalText(const QString& name) const;
    bool yesNo(const QString& name) const;

    const dao::Recordset& row_;
};

}  // namespace master
