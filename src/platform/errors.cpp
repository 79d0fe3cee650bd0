/*
 * Gives each error number its platform text and builds the error objects the program throws. A
 * fixed table pairs numbers with texts, and standardDescription scans it to fill the description
 * when an AppError is built from a number alone. An AppError built with its own text keeps that
 * text. what() joins the number and the description into a string held inside the error.
 */
#include "platform/errors.h"

#include <utility>

namespace {
// A table row: an error number and its text, kept as a plain C string so the whole table can be a
// constant array.
struct Entry {
    int number;
    const char* text;
};

// Searched front to back by standardDescription, so the first row with a number wins and the order
// of the rows matters for nothing else. Numbers that have no named constant in err appear as bare
// literals.
const Entry kTexts[] = {
    {err::InvalidCall, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {err::SubscriptRange, "Subscript out of range"},
    {11, "Division by zero"},
    {err::TypeMismatch, "Type mismatch"},
    {err::BadFileNumber, "Bad file name or number"},
    {err::FileNotFound, "File not found"},
    {54, "Bad file mode"},
    {err::FileAlreadyOpen, "File already open"},
    {57, "Device I/O error"},
    {err::FileExists, "File already exists"},
    {err::DiskFull, "Disk full"},
    {err::InputPastEnd, "Input past end of file"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {err::PermissionDenied, "Permission denied"},
    {71, "Disk not ready"},
    {err::PathFileAccess, "Path/File access error"},
    {err::PathNotFound, "Path not found"},
    {err::InvalidPattern, "Invalid pattern string"},
    {err::ObjectNotSet, "Object variable or With block variable not set"},
    {err::InvalidUseOfNull, "Invalid use of Null"},
    {err::ReservedError, "Reserved error; there is no message for this error."},
    {err::TableExists, "Table already exists."},
    {err::NoCurrentIndex, "Operation invalid without a current index."},
    {err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
    {err::NoCurrentRecord, "No current record."},
    {err::DuplicateKey,
     "The changes you requested to the table were not successful because they would create "
     "duplicate values in the index, primary key, or relationship."},
    {err::CannotFindFile, "Couldn't find file."},
    {err::NotEnoughSpace, "Not enough space on disk."},
    {err::ReadOnlyObject, "Cannot update. Database or object is read-only."},
    {err::NoTransaction,
     "You tried to commit or rollback a transaction without first beginning a transaction."},
    {err::DiskOrNetwork, "Disk or network error."},
    {err::InvalidPath, "Not a valid path."},
    {err::FileInUse, "Couldn't use the file; file already in use."},
    {err::CannotOpenFile,
     "The database engine cannot open the file. It is already opened exclusively by another "
     "user, or you need permission to view its data."},
    {err::TooFewParameters, "Too few parameters."},
    {err::CannotExecuteSelect, "Cannot execute a select query."},
    {err::SyntaxError, "Syntax error in expression."},
    {err::TableNotFound, "The database engine cannot find the input table or query."},
    {err::UndefinedFunction, "Undefined function in expression."},
    {err::TextAfterStatement, "Characters found after end of SQL statement."},
    {err::InvalidBookmark, "Not a valid bookmark."},
    {err::FieldTooSmall, "The field is too small to accept the amount of data you attempted to add."},
    {err::FieldNotUpdatable, "Field cannot be updated."},
    {err::RecordDeleted, "Record is deleted."},
    {err::DatabaseExists, "Database already exists."},
    {err::RecordLocked, "Could not update; currently locked."},
    {err::InvalidOperation, "Invalid operation."},
    {err::NotSupported, "Operation is not supported for this type of object."},
    {err::ItemNotFound, "Item not found in this collection."},
    {err::FieldRequired, "The field cannot contain a Null value."},
    {err::ValidationRule,
     "One or more values are prohibited by the validation rule set for the field."},
    {err::UnrecognizedFormat, "Unrecognized database format."},
    {err::ObjectInvalid, "Object invalid or no longer set."},
    {err::ConversionError, "Data type conversion error."},
    {err::NotAnIndex, "Not an index in this table."},
    {err::CancelSelected, "Cancel was selected."},
    {err::WrongFormat, "Wrong file format"},
};
}  // namespace

// The text is looked up once, here, so a later change to number leaves description as it was.
AppError::AppError(int n) : number(n), description(standardDescription(n)) {}

AppError::AppError(int n, QString text) : number(n), description(std::move(text)) {}

// Rebuilds what_ on every call, so it follows any change to the public number or description; e.g.
// AppError(53) gives "53 File not found". The returned pointer stays valid until the next what()
// call on this object or its destruction; what_ is mutable because what() is const.
const char* AppError::what() const noexcept {
    what_ = QString::number(number).toStdString() + " " + description.toStdString();
    return what_.c_str();
}

// A linear scan over the table. A number with no row, e.g. 1234, gets the generic
// application-defined text. fromLatin1 turns each byte of the text into one character.
QString AppError::standardDescription(int n) {
    for (const Entry& e : kTexts)
        if (e.number == n)
            return QString::fromLatin1(e.text);
    return QStringLiteral("Application-defined or object-defined error");
}
