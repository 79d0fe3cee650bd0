#pragma once
// One error type for the whole program: a number in the platform's numbering and its text.
#include <QString>
#include <exception>
#include <string>

namespace err {
// Numbers the commands test for by name.
constexpr int InvalidCall = 5;
constexpr int SubscriptRange = 9;
constexpr int TypeMismatch = 13;
constexpr int BadFileNumber = 52;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int FileExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPattern = 93;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int NoCurrentIndex = 3019;
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int CannotFindFile = 3024;
constexpr int ReservedError = 3000;
constexpr int TableExists = 3010;
constexpr int NotEnoughSpace = 3026;
constexpr int ReadOnlyObject = 3027;
constexpr int NoTransaction = 3034;
constexpr int DiskOrNetwork = 3043;
constexpr int InvalidPath = 3044;
constexpr int FileInUse = 3045;
constexpr int CannotOpenFile = 3051;
constexpr int TooFewParameters = 3061;
constexpr int CannotExecuteSelect = 3065;
constexpr int SyntaxError = 3075;
constexpr int TableNotFound = 3078;
constexpr int UndefinedFunction = 3085;
constexpr int TextAfterStatement = 3142;
constexpr int InvalidBookmark = 3159;
constexpr int FieldTooSmall = 3163;
constexpr int FieldNotUpdatable = 3164;
constexpr int RecordDeleted = 3167;
constexpr int DatabaseExists = 3204;
constexpr int RecordLocked = 3218;
constexpr int InvalidOperation = 3219;
constexpr int NotSupported = 3251;
constexpr int ItemNotFound = 3265;
constexpr int FieldRequired = 3314;
constexpr int ValidationRule = 3317;
constexpr int UnrecognizedFormat = 3343;
constexpr int ObjectInvalid = 3420;
constexpr int ConversionError = 3421;
constexpr int NotAnIndex = 3800;
constexpr int CancelSelected = 32755;
constexpr int WrongFormat = -1;  // raised by a splitter whose format test fails
}  // namespace err

class AppError : public std::exception {
public:
    // The platform's standard text for the number.
    explicit AppError(int number);
    AppError(int number, QString description);

    int number;
    QString description;

    const char* what() const noexcept override;
    // The standard text of a number ("Application-defined or object-defined error" when unknown).
    static QString standardDescription(int number);

private:
    mutable std::string what_;
};
