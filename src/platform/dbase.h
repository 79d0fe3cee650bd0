#pragma once
// Read-only access to a dBASE III table (the vendor's client list MASTER.DBF).
//
// Values are text, Latin-1, one byte one character, as the file holds them except for
// the field's filler: a character field keeps its leading blanks and loses only the
// blanks that pad it to its width on the right (dBASE cannot tell them from data);
// every other field (numeric, date, logical) loses the blanks on both sides. A blank
// field gives an empty text, never a null value. Deleted records are skipped.
//
// The whole table is read and checked when it is opened, so a damaged file fails
// there, never half-way through a walk.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace dbase {

class DbfTable {
public:
    // Errors (AppError): 3024 when the file does not exist (or is not a file),
    // 70 when it cannot be read, 3343 when it is not a sound dBASE table (too short,
    // header or field list inconsistent with the file's size, garbage).
    static std::unique_ptr<DbfTable> open(const QString& nativePath);

    // Field names in the file's order, as stored.
    QStringList fieldNames() const;
    // Case-insensitive.
    bool hasField(const QString& field) const;

    // Number of records that are not deleted.
    int recordCount() const;
    bool eof() const;
    void moveFirst();
    // At the end: AppError 3021.
    void moveNext();

    // The current record's value of the field (case-insensitive name) as a QString.
    // Unknown field: AppError 3265; no current record: AppError 3021.
    QVariant value(const QString& field) const;

private:
    DbfTable() = default;
    int indexOf(const QString& field) const;

    QStringList names_;
    std::vector<QStringList> rows_;
    int current_ = 0;
};

}  // namespace dbase
