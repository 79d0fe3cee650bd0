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
        f.write("[Mail]\r\nFrom = desk@firm.example\r\n[install]\r\nfirmname=Kapoor, Shah & Co.\r\nEmpty=\r\n");
        f.close();
        QCOMPARE(ini::value(path, "Install", "FirmName"), std::optional<QString>("Kapoor, Shah & Co."));
        QCOMPARE(ini::value(path, "MAIL", "from"), std::optional<QString>("desk@firm.example"));
        QCOMPARE(ini::value(path, "Install", "Empty"), std::optional<QString>(""));
        QCOMPARE(ini::value(path, "Install", "From"), std::nullopt);
        QCOMPARE(ini::value(path, "Archive", "DefaultPassword"), std::nullopt);
        QCOMPARE(ini::value(dir.filePath("missing.ini"), "Install", "FirmName"), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TstIniFile)
#include "tst_ini_file.moc"
