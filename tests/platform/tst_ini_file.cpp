/*
 * Checks the INI reader and writer against three sources: files that QSettings writes, files typed
 * by hand, and files that ini::setValue changes in place. Lookups ignore the letter case of
 * sections and keys, trim the blanks around "=", and give nullopt for a missing file, section or
 * key. A write must keep every other byte of the file, append a missing section or key in the
 * file's own line endings, quote and escape the value, and keep group and other users unable to
 * read the file.
 */
#include "platform/ini_file.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TstIniFile : public QObject {
    Q_OBJECT
private slots:
    // Whatever the settings writer stores comes back exactly, commas and blanks included.
    void writtenBySettings_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("comma and blank") << "Kapoor, Shah & Co.";
        QTest::newRow("password with comma") << "Zq9, 7";
        QTest::newRow("leading and trailing blanks") << "  ACME  ";
        QTest::newRow("quote and backslash") << "a\"b\\c";
        QTest::newRow("beyond ASCII") << QString::fromUtf8("Sh\xc3\xa9th \xe2\x82\xac");
        QTest::newRow("empty") << "";
        QTest::newRow("folder") << "/home/u/Outbox";
    }
    void writtenBySettings() {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("vantrell.ini");
        {
            // The inner scope destroys QSettings and so writes the file before ini::value reads
            // it.
            QSettings s(path, QSettings::IniFormat);
            s.setValue("Install/FirmName", text);
        }
        QCOMPARE(ini::value(path, "Install", "FirmName"), std::optional<QString>(text));
    }

    void writtenByHand() {
        QTemporaryDir dir;
        const QString path = dir.filePath("vantrell.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written by hand with CR-LF endings, blanks around "=", a lower-case section name and an
        // empty value, all of which the lookups below must get through.
        f.write("[Mail]\r\nFrom = desk@firm.example\r\n[install]\r\nfirmname=Kapoor, Shah & Co.\r\nEmpty=\r\n");
        f.close();
        QCOMPARE(ini::value(path, "Install", "FirmName"), std::optional<QString>("Kapoor, Shah & Co."));
        QCOMPARE(ini::value(path, "MAIL", "from"), std::optional<QString>("desk@firm.example"));
        // An empty value reads as an empty string, not as nullopt.
        QCOMPARE(ini::value(path, "Install", "Empty"), std::optional<QString>(""));
        // From exists only under [Mail], so a lookup never looks into another section.
        QCOMPARE(ini::value(path, "Install", "From"), std::nullopt);
        QCOMPARE(ini::value(path, "Archive", "DefaultPassword"), std::nullopt);
        QCOMPARE(ini::value(dir.filePath("missing.ini"), "Install", "FirmName"), std::nullopt);
    }

    // A value set in place: the rest of a hand-typed file stays byte for byte, and the value
    // comes back exactly, whatever it holds.
    void setInPlace_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The blank line between sections is part of what must survive byte for byte.
        const QByteArray hand = "[Install]\r\nFirmName=Kapoor, Shah & Co.\r\n\r\n[Mail]\r\nFrom=desk@firm.example\r\n";
        QTest::newRow("new section at the end") << hand << "Archive" << "KAP"
                                                << hand + "\r\n[Archive]\r\nDefaultPassword=KAP\r\n";
        // A missing key goes after the section's last key and before the blank line that ends the
        // section.
        QTest::newRow("key at the end of its section")
            << hand << "Install" << "KAP"
            << QByteArray("[Install]\r\nFirmName=Kapoor, Shah & Co.\r\nDefaultPassword=KAP\r\n\r\n[Mail]\r\nFrom=desk@firm.example\r\n");
        // The old key is found whatever its letter case and rewritten with the given spelling. The
        // value is quoted because it holds a comma, and the file's LF endings are kept.
        QTest::newRow("key replaced, any letter case")
            << QByteArray("[archive]\ndefaultpassword=OLD\n[Mail]\nFrom=a@b.c\n") << "Archive" << "Zq9, 7"
            << QByteArray("[archive]\nDefaultPassword=\"Zq9, 7\"\n[Mail]\nFrom=a@b.c\n");
        // A file that does not exist is created with LF endings, and an empty value is written as
        // "".
        QTest::newRow("empty value") << QByteArray() << "Archive" << ""
                                     << QByteArray("[Archive]\nDefaultPassword=\"\"\n");
        QTest::newRow("quote, backslash, beyond ASCII")
            << QByteArray() << "Archive" << QString::fromUtf8("a\"b\\c \xe2\x82\xac")
            << QByteArray("[Archive]\nDefaultPassword=\"a\\\"b\\\\c \\x20ac\"\n");
    }
    void setInPlace() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("vantrell.ini");
        if (!before.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
            f.close();
            // The file is restricted to its owner beforehand, so the check below can tell whether
            // writing widened its permissions.
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        ini::setValue(path, section, "DefaultPassword", value);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), after);
        // Reading back through ini::value must return exactly the value that was written.
        QCOMPARE(ini::value(path, section, "DefaultPassword"), std::optional<QString>(value));
        if (!before.isEmpty())
            QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
};

QTEST_APPLESS_MAIN(TstIniFile)
#include "tst_ini_file.moc"
