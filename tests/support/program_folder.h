#pragma once
// A fresh program folder for one test: the four databases as the installation creates them,
// VANTRELL_HOME pointing at it while the object lives.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace dao {
class Database;
}

class TempProgramFolder {
public:
    explicit TempProgramFolder(const QString& zipFolder = QStringLiteral("C:\\Program Files\\Vantrell"));
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const;
    QString nativeRoot() const;
    QString mainDbPath() const;      // DRAVO.MDB
    QString contractDbPath() const;  // CONTRACT.MDB
    QString sendListDbPath() const;  // system/CLI32.MDB
    QString uploadDbPath() const;    // UPLOAD/PRNFILE.MDB

    // The adds keep one shared connection to DRAVO.MDB open while the folder lives.
    // One MASTER row. A null QString leaves its field without a value; an empty one stores "".
    void addClient(const QString& code, const QString& name, const QString& email, bool emailFile,
                   const QString& printFile = {}, const QString& pwd = {}, const QString& group = {});
    // One MASTER row from field names and values (an invalid QVariant leaves the field unset).
    void addMasterRow(const QVariantMap& fields);

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    bool hadHome_;
    std::shared_ptr<dao::Database> main_;
};
