// Any bytes as the vendor's client list: the reader opens and walks it, or refuses it as a
// damaged table; it never crashes, reads past the file or fails in another way.
#include "platform/dbase.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> dir;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    dir = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = dir->filePath(QStringLiteral("MASTER.DBF"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        auto t = dbase::DbfTable::open(path);
        if (qint64(t->recordCount()) * 2 > qint64(size))
            std::abort();  // each record holds at least its flag and one byte
        const QStringList fields = t->fieldNames();
        for (t->moveFirst(); !t->eof(); t->moveNext())
            for (const QString& f : fields)
                (void)t->value(f).toString();
    } catch (const AppError& e) {
        if (e.number != err::UnrecognizedFormat) {
            std::fprintf(stderr, "%d %s\n", e.number, qPrintable(e.description));
            std::abort();
        }
    }
    return 0;
}
