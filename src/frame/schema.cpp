/*
 * Builds the program's database files at installation. Each public function passes a lambda to
 * createFile, which creates the file, runs the lambda inside one transaction, commits and closes.
 * Any exception deletes the half-built file and is rethrown to the caller. createMainDb also seeds
 * SETTING with one row that carries the given zip folder, and fills fieldname with the filterable
 * column names. The other files get only their tables, plus a unique index on the upload
 * catalogue.
 */
#include "frame/schema.h"

#include "platform/dao.h"

#include <QFile>
#include <QStringList>

namespace schema {

using dao::FieldType;

namespace {

// A file that could not be completed is removed, so that the next attempt starts afresh.
template <class Fill>
void createFile(const QString& path, Fill fill) {
    // Creation runs outside the try, so if it throws, the catch below is never reached and nothing
    // is removed.
    auto db = dao::Database::create(path);
    try {
        // The whole fill runs in one transaction, so the commit is reached only after every table,
        // index and row has been made.
        db->beginTrans();
        fill(*db);
        db->commitTrans();
        db->close();
    } catch (...) {
        // The file is closed before the remove, so it is no longer held open when it is deleted.
        db->close();
        QFile::remove(path);
        // Rethrows the original exception unchanged, so the caller sees the real failure rather
        // than one from the cleanup.
        throw;
    }
}

}  // namespace

// zipFolder becomes SETTING.winzip. The other SETTING fields get fixed starting values.
void createMainDb(const QString& nativePath, const QString& zipFolder) {
    createFile(nativePath, [&](dao::Database& db) {
        // In the grid's column order, so that a table-wide query shows them so.
        db.createTable(QStringLiteral("MASTER"), {
                                                     {QStringLiteral("FLAG"), FieldType::YesNo},
                                                     {QStringLiteral("MSACCODE"), FieldType::Text, 6},
                                                     {QStringLiteral("MSACNAME"), FieldType::Text, 40},
                                                     {QStringLiteral("MSEMAIL"), FieldType::Text},
                                                     {QStringLiteral("EMAILFILE"), FieldType::YesNo},
                                                     {QStringLiteral("PRINTFILE"), FieldType::Text},
                                                     {QStringLiteral("MSGROUP"), FieldType::Text},
                                                     {QStringLiteral("MSSUBJECT"), FieldType::Text},
                                                     {QStringLiteral("MSMESSAGE"), FieldType::Text},
                                                     {QStringLiteral("PWD"), FieldType::Text},
                                                 });
        // The unique index refuses a second MASTER row with the same account code.
        db.createIndex(QStringLiteral("MSACCODE"), QStringLiteral("MASTER"), {QStringLiteral("MSACCODE")},
                       true);
        // Unlike the code index, this one is not unique, so several accounts may share a name.
        db.createIndex(QStringLiteral("MSACNAME"), QStringLiteral("MASTER"), {QStringLiteral("MSACNAME")},
                       false);

        // These five text columns are the ones readSettings and startUp read back by name.
        db.createTable(QStringLiteral("SETTING"), {
                                                      {QStringLiteral("outlook"), FieldType::Text},
                                                      {QStringLiteral("winzip"), FieldType::Text},
                                                      {QStringLiteral("Drive"), FieldType::Text},
                                                      {QStringLiteral("Path"), FieldType::Text},
                                                      {QStringLiteral("DsPath"), FieldType::Text},
                                                  });
        // Values bind by position: outlook "", winzip zipFolder, Drive "C:\", Path "\REPORTS",
        // DsPath "". Because outlook and DsPath start empty, saveSettings refuses until the user
        // fills them in. The empty outlook also makes start-up show its "Outlook Path not Defined"
        // box, since an empty value counts as blank there.
        db.execute(QStringLiteral(
                       "INSERT INTO SETTING (outlook, winzip, Drive, Path, DsPath) VALUES (?, ?, ?, ?, ?)"),
                   {QStringLiteral(""), zipFolder, QStringLiteral("C:\\"), QStringLiteral("\\REPORTS"),
                    QStringLiteral("")});

        // The text fields a typed criterion can sensibly match; the password stays out of reach.
        db.createTable(QStringLiteral("fieldname"), {{QStringLiteral("field"), FieldType::Text}});
        // Seven of MASTER's ten columns are listed. The YesNo fields FLAG and EMAILFILE, and PWD,
        // are left out.
        const QStringList offered{QStringLiteral("MSACCODE"), QStringLiteral("MSACNAME"),
                                  QStringLiteral("MSEMAIL"),  QStringLiteral("PRINTFILE"),
                                  QStringLiteral("MSGROUP"),  QStringLiteral("MSSUBJECT"),
                                  QStringLiteral("MSMESSAGE")};
        // One row per name, inserted in list order within the file's single transaction.
        for (const QString& f : offered)
            db.execute(QStringLiteral("INSERT INTO fieldname (field) VALUES (?)"), {f});
    });
}

// Only the contract table is made, with no index; L4 is a Long and L1 to L3 are text.
void createContractDb(const QString& nativePath) {
    createFile(nativePath, [](dao::Database& db) {
        db.createTable(QStringLiteral("contract"), {
                                                       {QStringLiteral("L1"), FieldType::Text},
                                                       {QStringLiteral("L2"), FieldType::Text},
                                                       {QStringLiteral("L3"), FieldType::Text},
                                                       {QStringLiteral("L4"), FieldType::Long},
                                                   });
    });
}

// The send list holds one row per outgoing message with its attachment. Each startUp empties it
// with a DELETE before opening it.
void createSendListDb(const QString& nativePath) {
    createFile(nativePath, [](dao::Database& db) {
        db.createTable(QStringLiteral("DRAVO"), {
                                                    {QStringLiteral("MSACCODE"), FieldType::Text},
                                                    {QStringLiteral("msemail"), FieldType::Text},
                                                    {QStringLiteral("MSSUBJECT"), FieldType::Text},
                                                    {QStringLiteral("MSMESSAGE"), FieldType::Text},
                                                    {QStringLiteral("MSATTACHMENT"), FieldType::Text},
                                                });
    });
}

// Holds the upload catalogue, where FileName must be unique through the FILENAME index.
void createUploadDb(const QString& nativePath) {
    createFile(nativePath, [](dao::Database& db) {
        db.createTable(QStringLiteral("prnfile"), {
                                                      {QStringLiteral("Code"), FieldType::Text},
                                                      {QStringLiteral("FileName"), FieldType::Text},
                                                      {QStringLiteral("filedload"), FieldType::Text},
                                                      {QStringLiteral("FILETYPE"), FieldType::Text},
                                                      {QStringLiteral("FILEDATE"), FieldType::Text},
                                                      {QStringLiteral("EXCH"), FieldType::Text},
                                                  });
        // One row per catalogued name.
        db.createIndex(QStringLiteral("FILENAME"), QStringLiteral("prnfile"), {QStringLiteral("FileName")},
                       true);
    });
}

}  // namespace schema
