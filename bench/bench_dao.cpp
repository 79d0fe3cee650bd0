// Client master of 5,000 and 50,000 rows: Seek, moves, dynaset and snapshot opens, single adds.
#include "frame/schema.h"
#include "platform/dao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds a zero-padded five-digit account code, so i = 42 gives "C00042"; the codes sort in the
// same order as their numbers, and each row gets its own key.
QString code(int i) {
    return QStringLiteral("C%1").arg(i, 5, 10, QChar(u'0'));
}

// Prints the time per operation in microseconds and the total in milliseconds; ns = 2,000,000 over
// n = 1000 gives 2.0 us/op and 2.0 ms. n must not be zero.
void report(const char* what, qint64 ns, int n) {
    std::printf("  %-44s %10.1f us/op  (%d ops, %.1f ms)\n", what, ns / 1000.0 / n, n, ns / 1e6);
}

void run(int rows) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DRAVO.MDB"));
    schema::createMainDb(path, QStringLiteral("C:\\V"));
    auto db = dao::Database::open(path, false);
    auto rs = db->openTable(QStringLiteral("MASTER"));
    std::printf("MASTER with %d rows\n", rows);

    QElapsedTimer t;
    t.start();
    db->beginTrans();
    for (int i = 0; i < rows; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("MSACCODE"), code(i));
        // Spreads the name numbers so that name order differs from code order; with 5000 rows, i =
        // 1 gives "Client 2919". 7919 shares no factor with 5000 or 50000, so every name is
        // distinct.
        rs->setValue(QStringLiteral("MSACNAME"), QStringLiteral("Client %1").arg((i * 7919) % rows));
        rs->setValue(QStringLiteral("MSEMAIL"), QStringLiteral("c%1@example.in").arg(i));
        rs->setValue(QStringLiteral("EMAILFILE"), i % 3 != 0);
        rs->update();
    }
    db->commitTrans();
    report("AddNew+Update in one transaction", t.nsecsElapsed(), rows);

    auto* rnd = QRandomGenerator::global();
    // Seek works on the current index, so the index is chosen before each group of seeks.
    rs->setIndex(QStringLiteral("MSACCODE"));
    const int seeks = 10000;
    t.restart();
    int found = 0;
    for (int i = 0; i < seeks; ++i) {
        // bounded(rows) yields 0..rows-1, so each key names a row inserted above.
        rs->seek(QStringLiteral("="), {code(rnd->bounded(rows))});
        // Counts hits whose EMAILFILE is set; the total is printed at the end, so the field reads
        // are not thrown away.
        found += rs->noMatch() ? 0 : rs->value(QStringLiteral("EMAILFILE")).toInt() != 0;
    }
    report("Seek \"=\" on MSACCODE and read a field", t.nsecsElapsed(), seeks);

    rs->setIndex(QStringLiteral("MSACNAME"));
    t.restart();
    for (int i = 0; i < seeks; ++i)
        rs->seek(QStringLiteral(">="), {QStringLiteral("client %1").arg(rnd->bounded(rows))});
    report("Seek \">=\" on MSACNAME", t.nsecsElapsed(), seeks);

    t.restart();
    // Walks in the order of the MSACNAME index set before the ">=" seeks.
    rs->moveFirst();
    int moves = 0;
    while (!rs->eof()) {
        rs->moveNext();
        ++moves;
    }
    report("MoveNext over the MSACNAME index", t.nsecsElapsed(), moves);

    t.restart();
    // The open is timed alone, and the walk over the dynaset is timed apart from it.
    auto dyn = db->openRecordset(QStringLiteral("SELECT * FROM MASTER ORDER BY MSACNAME"));
    report("open dynaset SELECT * ORDER BY MSACNAME", t.nsecsElapsed(), 1);
    t.restart();
    moves = 0;
    while (!dyn->eof()) {
        dyn->moveNext();
        ++moves;
    }
    report("MoveNext over the dynaset", t.nsecsElapsed(), moves);

    t.restart();
    auto snap =
        db->openRecordset(QStringLiteral("select msaccode,msacname,msemail from master order by msacname"),
                          dao::RecordsetType::Snapshot);
    report("open snapshot of the client list page", t.nsecsElapsed(), 1);

    t.restart();
    {
        // The second handle lives only in this block, so it is closed again before the single
        // adds.
        auto again = dao::Database::open(path, false);
        report("open shared, with its integrity check", t.nsecsElapsed(), 1);
    }

    t.restart();
    const int adds = 200;
    // No beginTrans is made here, so each update stands alone, unlike the batch above.
    for (int i = 0; i < adds; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("N%1").arg(i));
        rs->update();
    }
    report("AddNew+Update, each its own commit", t.nsecsElapsed(), adds);
    std::printf("  (found %d)\n", found);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    run(5000);
    // Each run makes its own temporary folder and database.
    run(50000);
    return 0;
}
