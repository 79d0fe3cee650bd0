/*
 * Checks the rule that turns a typed text into the file prefix, and the clean-up of earlier output
 * files that follows, against a FrameWorld of fake files, settings and boxes. fileNameAccept takes
 * or refuses a text for either way out of the dialog. On acceptance it resets the output folder
 * and deletes that prefix's earlier files. On refusal it records one box and leaves all state
 * alone. FrmFileName and runFileNameDialog are driven through their line edit, button, close box
 * and Escape key. PthSet is checked on which names it deletes, on an empty prefix, and on a
 * missing stored drive or path.
 */
#include "frame/file_name.h"
#include "frame/file_name_form.h"
#include "frame/pth_set.h"
#include "platform/errors.h"
#include "frame_world.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The exact box texts for a text that is too short and for one with a disallowed form; prefixRule
// compares the recorded box text with these.
const QString kShort = QStringLiteral("You must enter any Two Character");
const QString kBad = QStringLiteral("Under Scrore is not allowed");

// Only plain files directly in the folder are listed, sorted by name ignoring case, so a matching
// subfolder such as BC_SUB.PRN never shows up in the comparison.
QStringList filesIn(const QString& nativeDir) {
    QStringList names = QDir(nativeDir).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    return names;
}

}  // namespace

class TstFileName : public QObject {
    Q_OBJECT
private slots:
    void prefixRule_data();
    void prefixRule();
    void dialogKeepsRefusedTextOpen();
    void escapeCancels();
    void pthSetDeletesEarlierOutputsOnly();
    void pthSetWithoutStoredValueChangesNothing_data();
    void pthSetWithoutStoredValueChangesNothing();
};

// The cases show that the text is trimmed and upper-cased before the check. " bc " becomes BC, but
// "x " trims to one character and gets kShort, while "abcdef" has six characters and gets kBad
// rather than kShort.
void TstFileName::prefixRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("viaOk");
    QTest::addColumn<QString>("prefix");  // empty: refused
    QTest::addColumn<QString>("message");

    struct Case {
        const char* name;
        const char* text;
        const char* prefix;
        QString message;
    };
    const Case cases[] = {
        {"default kept", "BC", "BC", {}},
        {"lower case", "bc", "BC", {}},
        {"letter and digit", "a1", "A1", {}},
        {"five characters", "ab12z", "AB12Z", {}},
        {"blanks around", " bc ", "BC", {}},
        {"letter and blank", "x ", "", kShort},
        {"blank and letter", " x", "", kShort},
        {"empty", "", "", kShort},
        {"one character", "a", "", kShort},
        {"underscore", "A_B", "", kBad},
        {"too long", "abcdef", "", kBad},
        {"punctuation", "b.c", "", kBad},
        {"wildcard", "b*", "", kBad},
        {"path", "..\\x", "", kBad},
        {"blank inside", "b c", "", kBad},
    };
    // Every case runs once for OK and once for the close box, because both ways out must apply the
    // same rule; rows are named "case, OK" and "case, close box".
    for (bool viaOk : {true, false})
        for (const Case& c : cases)
            QTest::addRow("%s, %s", c.name, viaOk ? "OK" : "close box")
                << QString::fromLatin1(c.text) << viaOk << QString::fromLatin1(c.prefix)
                << c.message;
}

void TstFileName::prefixRule() {
    QFETCH(QString, text);
    QFETCH(bool, viaOk);
    QFETCH(QString, prefix);
    QFETCH(QString, message);
    FrameWorld w;
    // An earlier output for prefix BC sits in C:\REPORTS while OutFolder and the dialog's start
    // folder point elsewhere, so both the folder reset and the deletion can be seen.
    w.put(QStringLiteral("C:\\REPORTS\\BC_1.PRN"), "old page\r\n");
    w.rs.FilePrefix = QStringLiteral("BC");
    w.rs.OutFolder = QStringLiteral("C:\\ELSE\\");
    w.ui.CmDialog1.InitDir = w.rs.OutFolder;

    const bool accepted = fileNameAccept(w.rs, w.ui, text, viaOk);

    QCOMPARE(accepted, !prefix.isEmpty());
    if (accepted) {
        QVERIFY(w.ui.boxes.isEmpty());
        QCOMPARE(w.rs.FilePrefix, prefix);
        // Both ways out reset the output folder and clear the prefix's earlier files.
        QCOMPARE(w.rs.OutFolder, QStringLiteral("C:\\REPORTS\\"));
        QCOMPARE(w.ui.CmDialog1.InitDir, QStringLiteral("C:\\REPORTS\\"));
        // The old file goes only when the accepted prefix is BC: " bc " gives BC and deletes
        // BC_1.PRN, while "a1" gives A1 and leaves it.
        QCOMPARE(w.rs.FileSys().fileExists(QStringLiteral("C:\\REPORTS\\BC_1.PRN")), prefix != "BC");
    } else {
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, message);
        QCOMPARE(w.ui.boxes[0].title, QStringLiteral("Vantrell Status"));
        QCOMPARE(w.rs.FilePrefix, QStringLiteral("BC"));
        QCOMPARE(w.rs.OutFolder, QStringLiteral("C:\\ELSE\\"));
        QCOMPARE(w.ui.CmDialog1.InitDir, QStringLiteral("C:\\ELSE\\"));
        QVERIFY(w.rs.FileSys().fileExists(QStringLiteral("C:\\REPORTS\\BC_1.PRN")));
    }
}

void TstFileName::dialogKeepsRefusedTextOpen() {
    FrameWorld w;
    w.rs.FilePrefix = QStringLiteral("BC");
    // The dialog opens showing the current prefix and caps typing at five characters.
    FrmFileName dialog(w.rs, w.ui, nullptr);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("TxtFileName"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("CmdFileName"));
    QVERIFY(box && ok);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Vantrell File Character"));
    QCOMPARE(box->text(), QStringLiteral("BC"));
    QCOMPARE(box->maxLength(), 5);
    dialog.open();
    QVERIFY(dialog.isVisible());

    box->clear();
    QTest::keyClicks(box, QStringLiteral("a_b"));
    // OK with a refused text records the box but keeps the dialog open.
    ok->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(w.ui.boxTexts(), QStringList{kBad});

    // The close box refuses the same text: the dialog cannot be left without a prefix.
    dialog.close();
    QVERIFY(dialog.isVisible());
    QCOMPARE(w.ui.boxTexts(), (QStringList{kBad, kBad}));
    QCOMPARE(w.rs.FilePrefix, QStringLiteral("BC"));

    box->clear();
    QTest::keyClicks(box, QStringLiteral("kx9"));
    // A valid text through the close box accepts: the dialog hides with Accepted, the prefix is
    // stored upper-cased as KX9, and no third box is added.
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(w.rs.FilePrefix, QStringLiteral("KX9"));
    QCOMPARE(w.ui.boxes.size(), 2);
}

// Escape backs out of the command: no prefix taken, no earlier output deleted, the cancel error.
void TstFileName::escapeCancels() {
    FrameWorld w;
    w.rs.FilePrefix = QStringLiteral("BC");
    w.put(QStringLiteral("C:\\REPORTS\\KX_1.PRN"), "earlier");
    bool raised = false;
    // runFileNameDialog blocks in the dialog's modal loop, so the typing has to run from a
    // zero-delay timer that fires inside that loop and finds the dialog as the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmFileName*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("TxtFileName"));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("kx"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    try {
        runFileNameDialog(w.rs, w.ui, nullptr);
    } catch (const AppError& e) {
        // Escape does not return normally; runFileNameDialog throws AppError with CancelSelected,
        // and any other error number leaves raised false.
        raised = e.number == err::CancelSelected;
    }
    QVERIFY(raised);
    QCOMPARE(w.rs.FilePrefix, QStringLiteral("BC"));
    // KX_1.PRN survives because "kx" was typed but never taken as the prefix.
    QVERIFY(w.rs.FileSys().fileExists(QStringLiteral("C:\\REPORTS\\KX_1.PRN")));
    QVERIFY(w.ui.boxes.isEmpty());
}

void TstFileName::pthSetDeletesEarlierOutputsOnly() {
    FrameWorld w;
    // The deleted names all start with the prefix in some letter case, including BCX_123.PRN. The
    // kept names include some that also start with it but fall outside what PthSet removes.
    const QStringList deleted = {"BC_123.PRN",  "bc_local.prn", "BC_123_01012004.HTM",
                                 "BC_123.ZIP",  "BC.DAT",       "BC_1.001",
                                 "BCX_123.PRN", "Bc_7.Csv"};
    const QStringList kept = {"BCLog.txt", "BC_1.0001", "XBC_1.PRN", "BC_NOTE.TXT",
                              "BC_INPUT.PRN"};
    for (const QString& name : deleted + kept)
        w.put(QStringLiteral("C:\\REPORTS\\") + name, "x\r\n");
    // A matching folder holding a matching file, plus a match at the drive root, show that only
    // plain files directly in the output folder are removed.
    QDir(w.native(QStringLiteral("C:\\REPORTS"))).mkdir(QStringLiteral("BC_SUB.PRN"));
    w.put(QStringLiteral("C:\\REPORTS\\BC_SUB.PRN\\BC_2.PRN"), "x\r\n");
    w.put(QStringLiteral("C:\\BC_3.PRN"), "x\r\n");
    // The print file the run is about to read stays, though it matches.
    dos::ProtectGuard input(w.rs.FileSys(), w.native(QStringLiteral("C:\\REPORTS\\BC_INPUT.PRN")));
    w.rs.FilePrefix = QStringLiteral("BC");
    w.rs.OutFolder = QStringLiteral("C:\\ELSE\\");

    PthSet(w.rs, w.ui);

    QCOMPARE(w.rs.DefaultDrive, QStringLiteral("C:\\"));
    QCOMPARE(w.rs.DefaultPath, QStringLiteral("\\REPORTS"));
    QCOMPARE(w.rs.OutFolder, QStringLiteral("C:\\REPORTS\\"));
    QCOMPARE(w.ui.CmDialog1.InitDir, QStringLiteral("C:\\REPORTS\\"));
    QStringList expected = kept;
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(filesIn(w.native(QStringLiteral("C:\\REPORTS"))), expected);
    QVERIFY(w.rs.FileSys().fileExists(QStringLiteral("C:\\REPORTS\\BC_SUB.PRN\\BC_2.PRN")));
    QVERIFY(w.rs.FileSys().fileExists(QStringLiteral("C:\\BC_3.PRN")));
    QVERIFY(w.ui.boxes.isEmpty());

    // An empty prefix would match every file: it deletes nothing.
    w.rs.FilePrefix.clear();
    PthSet(w.rs, w.ui);
    QCOMPARE(filesIn(w.native(QStringLiteral("C:\\REPORTS"))), expected);
}

void TstFileName::pthSetWithoutStoredValueChangesNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("drive") << "Drive";
    QTest::newRow("path") << "Path";
}

void TstFileName::pthSetWithoutStoredValueChangesNothing() {
    QFETCH(QString, field);
    FrameWorld w;
    // A null value for Drive or Path leaves that setting unset. PthSet then keeps the folder and
    // dialog directory as they were, deletes nothing and shows no box.
    w.setSettings({{field, QVariant()}});
    w.put(QStringLiteral("C:\\REPORTS\\BC_1.PRN"), "x\r\n");
    w.rs.FilePrefix = QStringLiteral("BC");
    w.rs.OutFolder = QStringLiteral("C:\\ELSE\\");
    w.ui.CmDialog1.InitDir = w.rs.OutFolder;

    PthSet(w.rs, w.ui);

    QCOMPARE(w.rs.OutFolder, QStringLiteral("C:\\ELSE\\"));
    QCOMPARE(w.ui.CmDialog1.InitDir, QStringLiteral("C:\\ELSE\\"));
    QVERIFY(w.rs.FileSys().fileExists(QStringLiteral("C:\\REPORTS\\BC_1.PRN")));
    QVERIFY(w.ui.boxes.isEmpty());
}

QTEST_MAIN(TstFileName)
#include "tst_file_name.moc"
