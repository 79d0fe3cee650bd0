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
constexpr int InvalidUseOfNull = 94;
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int CannotFindFile = 3024;
constexpr int ReservedError = 3000;
constexpr int FileInUse = 3045;
constexpr int SyntaxError = 3075;
constexpr int TableNotFound = 3078;
constexpr int FieldTooSmall = 3163;
constexpr int NotSupported = 3251;
constexpr int ItemNotFound = 3265;
constexpr int UnrecognizedFormat = 3343;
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
