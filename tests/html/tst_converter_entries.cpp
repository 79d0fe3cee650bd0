// The converters' entries of "Split Files In HTM format" as a new user meets them: the real main
// window, its menu, the open dialog, the prefix dialog and the boxes, on the print file of each
// converter's main golden case with its layout records in the layout database. The pages each
// entry leaves are the golden case's, byte for byte.
#include "html/html_commands.h"
#include "platform/dao.h"
#include "support/converter_suite.h"
#include "support/golden.h"
#include "support/window_world.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QString caseDir(const QString& converter) {
    return QStringLiteral(VANTRELL_FIXTURES "/html/") + converter + u'/' + kConverterMainCase;
}

}  // namespace

class TstConverterEntries : public QObject {
    Q_OBJECT
private slots:
    void entry_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("converter");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("party ledger") << "MnuSplitfilesPL42" << "HtmPtyLed" << "LD";
        QTest::newRow("normal bill") << "MnuSplitfilesNbill" << "bill" << "NB";
        QTest::newRow("F&O bill") << "MnuSplitfilesHtmFOBill" << "FObill" << "FB";
    }
    void entry() {
        QFETCH(QString, entry);
        QFETCH(QString, converter);
        QFETCH(QString, prefix);
        Installed home;
        {
            auto db = dao::Database::open(home.folder + QStringLiteral("/DRAVO.MDB"), false);
            auto master = db->openTable(QStringLiteral("MASTER"));
            loadMasterRows(*master, caseDir(converter) + QStringLiteral("/master.csv"));
            master.reset();
            db->close();
        }
        {
            auto db = dao::Database::open(home.folder + QStringLiteral("/CONTRACT.MDB"), false);
            auto table = db->openTable(QStringLiteral("contract"));
            loadLayoutRows(*table, caseDir(converter) + QStringLiteral("/contract.txt"));
            table.reset();
            db->close();
        }
        QDir().mkpath(home.driveC(QStringLiteral("PRN")));
        const QString printFile = home.driveC(QStringLiteral("PRN/INPUT.PRN"));
        QVERIFY(QFile::copy(caseDir(converter) + QStringLiteral("/input.prn"), printFile));

        ShownWindow shown(home.folder);
        registerHtmlCommands(shown.w);
        // The golden cases' firm and day.
        shown.rs.FirmName = QStringLiteral("ACME SHARE BROKERS LTD");
        shown.rs.RunDate = QDate(2005, 4, 30);
        shown.watcher.boxes.clear();
        shown.watcher.chooseFile(printFile);

        QAction* action = shown.w.menuEntry(entry);
        QVERIFY2(action && action->isVisible() && action->isEnabled(), qPrintable(entry));
        action->trigger();

        QCOMPARE(shown.watcher.prefixDialogs, 1);
        QCOMPARE(shown.watcher.boxes.size(), 1);
        QCOMPARE(shown.watcher.boxes[0].title, QStringLiteral("Vantrell Status"));
        QCOMPARE(shown.watcher.boxes[0].text, QStringLiteral("Your C:\\PRN\\INPUT.PRN file is \r\nSuccessfully Splited"));
        QCOMPARE(shown.rs.FilePrefix, prefix);
        QCOMPARE(shown.rs.SplitDone, 1);
        const QMap<QString, QByteArray> want = golden::folderFiles(caseDir(converter) + QStringLiteral("/expected"));
        const QMap<QString, QByteArray> got = golden::folderFiles(home.driveC(QStringLiteral("REPORTS")));
        QCOMPARE(got.keys(), want.keys());
        for (auto [name, bytes] : want.asKeyValueRange())
            QVERIFY2(got.value(name) == bytes, qPrintable(name));
    }
};

QTEST_MAIN(TstConverterEntries)
#include "tst_converter_entries.moc"
