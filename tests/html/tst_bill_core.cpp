#include "html/bill_core.h"

#include <QTest>

using html::bills::BillHead;
using html::bills::Head;

class TstBillCore : public QObject {
    Q_OBJECT
private slots:
    // What a client line leaves of the head values read before it.
    void headValues_data() {
        QTest::addColumn<QByteArray>("second");    // the next client's code
        QTest::addColumn<bool>("newNumber");       // the next bill has its own "Bill No." line
        QTest::addColumn<bool>("totalBetween");    // the first bill ended with its total
        QTest::addColumn<QByteArray>("billNo");    // what the next bill's head shows
        QTest::newRow("same client goes on") << QByteArray("A001") << false << false << QByteArray("B/1");
        QTest::newRow("another client starts empty") << QByteArray("B22") << false << false << QByteArray();
        QTest::newRow("after the total nothing is left") << QByteArray("A001") << false << true << QByteArray();
        QTest::newRow("the next bill's own number") << QByteArray("B22") << true << false << QByteArray("B/2");
        QTest::newRow("own number after a total") << QByteArray("B22") << true << true << QByteArray("B/2");
    }
    void headValues() {
        QFETCH(QByteArray, second);
        QFETCH(bool, newNumber);
        QFETCH(bool, totalBetween);
        QFETCH(QByteArray, billNo);
        BillHead h;
        h.set(Head::BillNo, "B/1");
        h.set(Head::SettNo, "2005001");
        h.atClient("A001");
        h.set(Head::Code, "A001  ");
        QCOMPARE(h[Head::BillNo], QByteArray("B/1"));
        if (totalBetween)
            h.endBill();
        if (newNumber)
            h.set(Head::BillNo, "B/2");
        h.atClient(second);
        QCOMPARE(h[Head::BillNo], billNo);
        // A value this client's line sets again is the new one whatever came before.
        h.set(Head::Code, second);
        QCOMPARE(h[Head::Code], second);
    }

    void title() {
        BillHead h;
        h.set(Head::BillNo, "B/000123");
        h.set(Head::BillDate, "08/04/2005");
        h.set(Head::SettNo, "2005001    ");
        h.set(Head::SettPeriod, "01/04/2005  - 05/04/2005");
        h.set(Head::Code, "A001  ");
        h.set(Head::Name, "RAM   ");
        QCOMPARE(h.title(), QByteArray("Bill No.B/000123 Bill Date:08/04/2005 Sett.No.=2005001     "
                                       "Sett.Date=01/04/2005  - 05/04/2005 for Code=A001   Name=RAM   "));
    }
};

QTEST_MAIN(TstBillCore)
#include "tst_bill_core.moc"
