/*
 * Tests the platform text helpers: fixed-column fields, blank trimming, reading a number from
 * report text, case-insensitive search, Latin-1 conversion and the texts of error numbers.
 * text::val is held against strtodVal, which gathers the characters of a number and hands them to
 * strtod. That check runs on listed texts and on a million texts from awkwardNumber with a fixed
 * seed, bit for bit, so negative zero and last-bit rounding count. containsNoCase is held against
 * a plain byte-by-byte scan written in the test, over random lines.
 */
#include "platform/errors.h"
#include "platform/text.h"

#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

namespace {

// The number's characters gathered and given to strtod, every text the long way: what the quick
// path must give, bit for bit.
double strtodVal(QByteArrayView s) {
    // Accepted: an optional sign, digits, an optional point and digits, then an optional exponent
    // letter e, E, d or D with a sign and digits; blanks may stand anywhere between these.
    std::string num;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Only space, tab and newline count as blanks, so a form feed ends the number.
    auto skip = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n'))
            ++i;
    };
    auto digits = [&] {
        bool any = false;
        // skip runs before every digit, so " 1 2 3" gathers "123".
        for (skip(); i < n && s[i] >= '0' && s[i] <= '9'; skip()) {
            num.push_back(s[i++]);
            any = true;
        }
        return any;
    };
    skip();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        num.push_back(s[i++]);
    bool mant = digits();
    if (i < n && s[i] == '.') {
        num.push_back('.');
        ++i;
        // digits() stands first so the fraction is always consumed; put after mant, the || would
        // skip it whenever the whole part had digits.
        mant = digits() || mant;
    }
    // A sign or point alone ("+.", ".") has no digits and reads as 0.0.
    if (!mant)
        return 0.0;
    // Blanks may also stand between the mantissa and the exponent letter.
    skip();
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // A letter with no digits after it is dropped: "3.3e" reads as "3.3" and "-7.5Dr" as -7.5,
        // while "2D3" becomes "2e3", 2000.
        const std::string keep = num;
        num.push_back('e');
        ++i;
        skip();
        if (i < n && (s[i] == '+' || s[i] == '-'))
            num.push_back(s[i++]);
        if (!digits())
            num = keep;
    }
    return std::strtod(num.c_str(), nullptr);
}

// A text of the kind a report holds: blanks, a sign, digits with a point somewhere, something
// after; or anything at all from the characters a number is made of.
QByteArray awkwardNumber(QRandomGenerator& gen) {
    // Besides the number characters, ',' and 'x' stop a number; sizeof - 1 leaves out the
    // terminating NUL.
    static const char kAlphabet[] = " \t\n+-.0123456789eEdD,x";
    QByteArray s;
    // One text in four is random characters, 0 to 11 of them.
    if (gen.bounded(4u) == 0) {
        const int len = int(gen.bounded(12u));
        for (int i = 0; i < len; ++i)
            s += kAlphabet[gen.bounded(int(sizeof kAlphabet - 1))];
        return s;
    }
    s += QByteArray(int(gen.bounded(3u)), ' ');
    // sign 0 gives '+', 1 gives '-', 2 and 3 give no sign.
    if (const unsigned sign = gen.bounded(4u); sign < 2)
        s += sign ? '-' : '+';
    const int digits = 1 + int(gen.bounded(20u));
    // point runs 0 to digits + 1: with 3 digits, 0 gives ".ddd", 3 gives "ddd." and 4 no point.
    const int point = int(gen.bounded(unsigned(digits + 2)));
    for (int i = 0; i < digits; ++i) {
        if (i == point)
            s += '.';
        // Zeros are common in amounts: leading, trailing, in between.
        s += gen.bounded(3u) == 0 ? '0' : char('0' + gen.bounded(10u));
        // About one digit in 30 is followed by a blank, to test blanks inside a number.
        if (gen.bounded(30u) == 0)
            s += ' ';
    }
    if (point == digits)
        s += '.';
    // Three empty tails make no tail the most common case; the others test exponents, a bare 'd',
    // a comma stop and trailing text.
    static const char* const kTails[] = {"", "", "", " CR", "Dr", "E5", "e-3", "d", ",00", "  "};
    s += kTails[gen.bounded(int(std::size(kTails)))];
    return s;
}

}  // namespace

class TstText : public QObject {
    Q_OBJECT
private slots:
    void field_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("want");
        // Columns count from 1: column 3 for 4 characters of "ABCDEFGH" is "CDEF"; a field running
        // past the end is cut, and one starting past it is empty.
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
        // The byte and QString forms must give the same field.
        QCOMPARE(text::field(QByteArrayView(line), col, n), want);
        QCOMPARE(text::field(QString::fromLatin1(line), col, n), QString::fromLatin1(want));
    }

    // Only spaces are trimmed; tabs and form feeds stay.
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
        // Rows follow strtodVal's rules: the comma ends "1,234.00" at 1, and "2E" keeps 2 with its
        // exponent dropped.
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

    // The quick reading of a plain decimal gives the double strtod gives, to the bit: halves,
    // 15 and 16 significant digits, 2^53, long fractions, leading zeros, negative zero.
    void valIsStrtodsDouble_data() {
        QTest::addColumn<QByteArray>("in");
        for (const char* t :
             {"0", "-0", "+0", "-0.000", "0.1", "0.3", "1.005", "2.675", "0.00005", "-0.00005", "123456789012345",
              "999999999999999.9", "9007199254740991", "9007199254740992", "9007199254740993", "12345678901234567890",
              "0.1234567890123456789", "1.0000000000000000000001", "0.0000000000000000000001",
              "0.00000000000000000000001", "000000000000000000000000012.5", "4.35", "1.15", "8.675", "1e22", "5 .",
              " - 5", "-.5", "+.", "1.2.3", "12 34.5 6", "\t\n7.25", "1234567.12345", "0.000000000000000123",
              "7205759403792793.5", "3.3e", "2D3", "1.5E-400", "1e400"})
            QTest::newRow(t) << QByteArray(t);
    }
    void valIsStrtodsDouble() {
        QFETCH(QByteArray, in);
        // Comparing bits tells -0 from +0 and catches any last-bit rounding difference.
        QCOMPARE(std::bit_cast<quint64>(text::val(QByteArrayView(in))), std::bit_cast<quint64>(strtodVal(in)));
    }
    void valIsStrtodsDoubleOnRandomTexts() {
        // The fixed seed gives the same million texts each run, so a failure repeats; the message
        // prints 17 significant digits, enough to tell any two doubles apart.
        QRandomGenerator gen(53);
        for (int n = 0; n < 1000000; ++n) {
            const QByteArray s = awkwardNumber(gen);
            const double got = text::val(QByteArrayView(s)), want = strtodVal(s);
            if (std::bit_cast<quint64>(got) != std::bit_cast<quint64>(want))
                QFAIL(qPrintable(QStringLiteral("\"%1\": %2, strtod %3")
                                     .arg(QLatin1String(s))
                                     .arg(got, 0, 'g', 17)
                                     .arg(want, 0, 'g', 17)));
        }
    }

    void valIgnoresTheLocale() {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        const QByteArray keep(old ? old : "C");
        // German uses a comma as its decimal separator, so a locale-aware reader would stop at the
        // point; without that locale the test is skipped.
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
        // The explicit length keeps the NUL inside the line; the match lies after it, so the
        // search must not stop at a NUL.
        QTest::newRow("line with a NUL") << QByteArray("x\0sebi reg.no.:", 16) << QByteArray("SEBI REG.NO.:") << true;
    }
    void containsNoCase() {
        // text::contains keeps case, so the lowercase line does not match.
        QVERIFY(!text::contains(QByteArrayView("xx report no.: 63"), QByteArrayView("REPORT NO.:")));
        QFETCH(QByteArray, hay);
        QFETCH(QByteArray, needle);
        QFETCH(bool, found);
        QCOMPARE(text::containsNoCase(QByteArrayView(hay), QByteArrayView(needle)), found);
    }

    // Lines of every length around the scan's 16-place blocks, over an alphabet of letters in
    // both cases and the bytes next to them whose case bit differs ('@' '`' '[' '{', Latin-1),
    // held to a plain compare at every place.
    void containsNoCaseMatchesPlainScan() {
        const QByteArray alphabet("fFoOrRmM:.@`[{ \xc6\xe6");
        // Only A to Z are lowered, so '@', '[' and bytes above 127 must match exactly.
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
        auto plain = [&](const QByteArray& hay, const QByteArray& needle) {
            for (qsizetype at = 0; at + needle.size() <= hay.size(); ++at) {
                qsizetype i = 0;
                while (i < needle.size() && fold(hay[at + i]) == fold(needle[i]))
                    ++i;
                if (i == needle.size())
                    return true;
            }
            return needle.isEmpty();
        };
        const QByteArray needles[] = {"FORM", "fo", "O:", "@m", "`[", "M", "r.\xc6", "FORM:FORM:FORM:FORM"};
        std::mt19937 random(25);
        for (int round = 0; round < 20000; ++round) {
            // Lengths 0 to 69 span from empty lines up to four 16-byte blocks plus a tail.
            QByteArray hay(qsizetype(random() % 70), Qt::Uninitialized);
            for (char& c : hay)
                c = alphabet[qsizetype(random() % alphabet.size())];
            const QByteArray& needle = needles[random() % std::size(needles)];
            // One round in three plants a lowercased copy of the needle, so real matches occur
            // often.
            if (random() % 3 == 0 && hay.size() >= needle.size())  // a real match somewhere
                hay.replace(qsizetype(random() % (hay.size() - needle.size() + 1)), needle.size(), needle.toLower());
            QCOMPARE(text::containsNoCase(QByteArrayView(hay), QByteArrayView(needle)), plain(hay, needle));
        }
    }

    void latin1RoundTrip() {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        // All 256 byte values must survive the round trip; a character outside Latin-1 becomes
        // '?'.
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
        // The what() text must begin with the number and a blank.
        QVERIFY(QString::fromUtf8(e.what()).startsWith(QString::number(number) + " "));
    }
};

QTEST_APPLESS_MAIN(TstText)
#include "tst_text.moc"
