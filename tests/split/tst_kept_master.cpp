#include "split/kept_master.h"

#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// A code as the code index compares it: A-Z as a-z, every other character as it is.
QString plainKey(QString code) {
    for (QChar& c : code)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return code;
}

// Short codes, so that many rows share a code: letters and their neighbours around A-Z,
// blanks, one-byte letters beyond ASCII, letters beyond one byte and beyond 16 bits.
QString randomCode(QRandomGenerator& rnd) {
    static const QStringList chars = {
        "A", "a", "K", "k", "Z", "z", "@", "[", "`", "{", "0", "9", " ", "-", "/",
        "\u00a0", "\u00c4", "\u00e4", "\u00ff", "\u0100", "\u0101", "\u03a3", "\u03c3",
        "\u212a", "\U00010400"};
    QString code;
    const int n = int(rnd.bounded(5u));
    for (int i = 0; i < n; ++i)
        code += chars[int(rnd.bounded(quint32(chars.size())))];
    return code;
}

}  // namespace

class TstKeptMaster : public QObject {
    Q_OBJECT

private slots:
    // The compact table finds what a plain table of folded codes finds, the first row of
    // equal codes included.
    void findsWhatAPlainTableFinds() {
        const QStringList groups = {QString(), "", "G1", " G1 ", "g1", "G2", "\u00c4G", "\u0100G"};
        QRandomGenerator rnd(25);
        split::KeptMaster kept;
        QHash<QString, split::MasterRow> plain;
        for (int i = 0; i < 20000; ++i) {
            const QString code = randomCode(rnd);
            const split::MasterRow row{rnd.bounded(2u) == 1,
                                       groups[int(rnd.bounded(quint32(groups.size())))]};
            kept.add(code, row.emailFile, row.printFile);
            const QString key = plainKey(code);
            if (!plain.contains(key))
                plain.insert(key, row);
        }
        int found = 0;
        for (int i = 0; i < 50000; ++i) {
            const QString code = randomCode(rnd);
            const split::MasterRow* row = kept.find(code);
            const auto want = plain.constFind(plainKey(code));
            QCOMPARE(row != nullptr, want != plain.constEnd());
            if (!row)
                continue;
            ++found;
            QCOMPARE(row->emailFile, want->emailFile);
            QCOMPARE(row->printFile, want->printFile);
        }
        QVERIFY(found > 1000 && found < 49000);  // both kinds of answer were asked for
        QVERIFY(!split::KeptMaster().find(QStringLiteral("K17")));
    }
};

QTEST_GUILESS_MAIN(TstKeptMaster)
#include "tst_kept_master.moc"
