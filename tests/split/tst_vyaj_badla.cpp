/*
 * Runs the shared splitter suite for the vyaj badla entry, and checks that the command registered
 * under MnuVyajBadla, called through a fake host, splits a file.
 */
#include "frame/run_state.h"
#include "split/split_commands.h"
#include "split/vyaj_badla.h"
#include "support/fake_host.h"
#include "support/golden.h"
#include "support/splitter_suite.h"

#include <QTest>

class TstVyajBadla : public SplitterSuite {
    Q_OBJECT
public:
    TstVyajBadla() : SplitterSuite(QStringLiteral("vyaj_badla"), MnuVyajBadla) {}

private slots:
    // The entry is hidden and disabled, but its command is connected for whoever calls it.
    void hiddenEntryRunsTheSplitter() {
        SplitWorld world;
        FakeHost host(world.rs, world.ui);
        registerSplitCommands(host);
        const auto command = host.command(QStringLiteral("MnuVyajBadla"));
        QVERIFY(command);
        world.putFile(QStringLiteral("C:\\PRN\\VB.PRN"),
                      "TITLE\r\nfirm\r\nVYAJ BADLA ANALYSIS\r\n----\r\nCode : A12\r\nrow\r\n");
        // The fake open dialog answers with this path, so the command reads the file put just
        // above.
        world.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\VB.PRN"));
        command();
        QCOMPARE(world.rs.SplitDone, 1);
        QCOMPARE(world.rs.FilePrefix, QStringLiteral("VB"));
        QCOMPARE(world.ui.openDialogs[0].Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|"));
        // The output name joins the prefix VB and the code A12 from the "Code :" line; the row
        // after that line comes out as an empty line.
        QCOMPARE(world.fileBytes(QStringLiteral("C:\\REPORTS\\VB_A12.PRN")),
                 QByteArray("TITLE\r\nfirm\r\nVYAJ BADLA ANALYSIS\r\n----\r\nCode : A12\r\n\r\n"));
        QVERIFY(world.ui.statuses.contains(QStringLiteral("Spliting your C:\\PRN\\VB.PRN into C:\\REPORTS\\VB_A12.PRN")));
    }
};

QTEST_MAIN(TstVyajBadla)
#include "tst_vyaj_badla.moc"
