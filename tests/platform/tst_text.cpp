#include "platform/errors.h"
#include "platform/text.h"

#include <QtTest>
#include <clocale>

class TstText : public QObject {
    Q_OBJECT
private slots:
    void field_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("want");
        QTest::newRow("inside") << QByteArray("ABCDEFGH") << 3 << 4 << QByteArray("CDEF");
        QTest::newRow("runs past the end") << QByteArray("ABCDEFGH") << 6 << 10 << QByteArray("FGH");
        QTest::newRow("starts past the end") << QByteArray("ABC") << 4 << 2 << QByteArray();
        QTest::newRow("column 1") << QByteArray("ABC") << 1 << 1 << QByteArray("A");
        QTest::newRow("empty line") << QByteArray() << 1 << 5 << QByteArray();
        QTest::newRow("form feed is a character") << QByteArray("\fAB") << 1 << 2 << QByteArray("\fA");
    }
    void field() {
        QFETCH(QByteArray, line);
        QFETCH(int, col);
        QFETCH(int, n);
        QFETCH(QByteArray, want);
        QCOMPARE(text::field(QByteArrayView(line), col, n), want);
        QCOMPARE(text::field(QString::fromLatin1(line), col, n), QString::fromLatin1(want));
    }

    void trimBlanksKeepsFormFeeds() {
        QCOMPARE(text::trimBlanks(QByteArrayView("  \fK17  ")), QByteArray("\fK17"));
        QCOMPARE(text::trimBlanks(QByteArrayView("\tA\t")), QByteArray("\tA\t"));
        QCOMPARE(text::trimBlanks(QByteArrayView("    ")), QByteArray());
        QCOMPARE(text::trimRightBlanks(QByteArrayView(" AB  ")), QByteArray(" AB"));
        QCOMPARE(text::trimBlanks(QStringLiteral(" x ")), QStringLiteral("x"));
    }

    void val_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<double>("want");
        QTest::newRow("plain") << QByteArray("123.45") << 123.45;
        QTest::newRow("leading blanks") << QByteArray("   42") << 42.0;
        QTest::newRow("blanks inside") << QByteArray(" 1 2 3") << 123.0;
        QTest::newRow("negative") << QByteArray("-7.5Dr") << -7.5;
        QTest::newRow("stops at comma") << QByteArray("1,234.00") << 1.0;
        QTest::newRow("no number") << QByteArray("ABC") << 0.0;
        QTest::newRow("empty") << QByteArray() << 0.0;
        QTest::newRow("point only") << QByteArray(".") << 0.0;
        QTest::newRow("leading point") << QByteArray(".5") << 0.5;
        QTest::newRow("exponent") << QByteArray("1.5E2") << 150.0;
        QTest::newRow("bad exponent") << QByteArray("2E") << 2.0;
        QTest::newRow("plus sign") << QByteArray("+3") << 3.0;
        QTest::newRow("trailing text") << QByteArray("12.50 CR") << 12.5;
    }
    void val() {
        QFETCH(QByteArray, in);
        QFETCH(double, want);
        QCOMPARE(text::val(QByteArrayView(in)), want);
    }

    void valIgnoresTheLocale() {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        const QByteArray keep(old ? old : "C");
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
            QSKIP("no German locale on this machine");
        QCOMPARE(text::val(QByteArrayView("1.25")), 1.25);
        std::setlocale(LC_NUMERIC, keep.constData());
    }

    void containsNoCase_data() {
        QTest::addColumn<QByteArray>("hay");
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<bool>("found");
        QTest::newRow("inside a word") << QByteArray("For information see") << QByteArray("FORM") << true;
        QTest::newRow("mixed case at the end") << QByteArray("see the ForM") << QByteArray("FORM") << true;
        QTest::newRow("cut short at the end") << QByteArray("see the FOR") << QByteArray("FORM") << false;
        QTest::newRow("first letter many times") << QByteArray("fofoRfoXM") << QByteArray("FORM") << false;
        QTest::newRow("anchor after decoys") << QByteArray("A: b: REPORT no.:") << QByteArray("REPORT NO.:") << true;
        QTest::newRow("anchor too early") << QByteArray(":REPORT NO.") << QByteArray("REPORT NO.:") << false;
        QTest::newRow("needle longer than the line") << QByteArray("Name") << QByteArray("Name :") << false;
        QTest::newRow("letters beyond ASCII keep their case") << QByteArray("\xc9T\xc9") << QByteArray("\xe9t\xe9") << false;
        QTest::newRow("line with a NUL") << QByteArray("x\0sebi reg.no.:", 16) << QByteArray("SEBI REG.NO.:") << true;
    }
    void containsNoCase() {
        QVERIFY(!text::contains(QByteArrayView("xx report no.: 63"), QByteArrayView("REPORT NO.:")));
        QFETCH(QByteArray, hay);
        QFETCH(QByteArray, needle);
        QFETCH(bool, found);
        QCOMPARE(text::containsNoCase(QByteArrayView(hay), QByteArrayView(needle)), found);
    }

    void latin1RoundTrip() {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(text::toLatin1(text::fromLatin1(all)), all);
        QCOMPARE(text::toLatin1(QStringLiteral("a\u20ACb")), QByteArray("a?b"));
    }

    void errorTexts_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("want");
        QTest::newRow("53") << 53 << "File not found";
        QTest::newRow("62") << 62 << "Input past end of file";
        QTest::newRow("76") << 76 << "Path not found";
        QTest::newRow("70") << 70 << "Permission denied";
        QTest::newRow("61") << 61 << "Disk full";
        QTest::newRow("3021") << 3021 << "No current record.";
        QTest::newRow("32755") << 32755 << "Cancel was selected.";
        QTest::newRow("13") << 13 << "Type mismatch";
    }
    void errorTexts() {
        QFETCH(int, number);
        QFETCH(QString, want);
        AppError e(number);
        QCOMPARE(e.number, number);
        QCOMPARE(e.description, want);
        QVERIFY(QString::fromUtf8(e.what()).startsWith(QString::number(number) + " "));
    }
};

QTEST_APPLESS_MAIN(TstText)
#include "tst_text.moc"
