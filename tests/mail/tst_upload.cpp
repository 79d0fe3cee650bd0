// The selector's "&Upload" frame with its "&Copy" (dated copies and catalogue rows in the
// program folder's Upload folder) and "Send &Digital" (the send list's attachments in the
// signature folder), driven through the window FILE on a temporary program folder.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "frame/run_state.h"
#include "mail/file_form.h"
#include "mail/mail_commands.h"
#include "mail/upload.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "support/fake_host.h"
#include "support/mail_world.h"

namespace {

// Box text shared by the empty-selection rows of both Copy and Send Digital.
const QString kNothingSelected =
    QStringLiteral("Please Select the filename first \r\nand then click Send Prn");

// One row of the prnfile table. The defaulted operator== compares all six fields, which lets
// QCOMPARE check whole lists of rows.
struct CatalogRow {
    QString code, fileName, filedload, fileType, fileDate, exch;
    bool operator==(const CatalogRow&) const = default;
};

// The world of the selector: clients K00123 and K17, the two list files and three files in
// C:\REPORTS.
struct UploadWorld : MailWorld {
    // Declared as a member, so it is built after the MailWorld base and rs and ui already exist
    // when it takes them.
    FakeHost host{rs, ui};

    // Lists are written with CRLF lines, so each list file yields two items. A.PRN exists as the
    // short-name case that Copy passes over.
    UploadWorld() {
        addClient(QStringLiteral("K00123"), true);
        addClient(QStringLiteral("K17"), true);
        write(QStringLiteral("exch.txt"), "BSE\r\nNSE\r\n");
        write(QStringLiteral("FileType.txt"), "CONTRACT\r\nBILL\r\n");
        putFile(QStringLiteral("C:\\REPORTS\\BC_K00123.PRN"), "K00123 contract\r\n");
        putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "K17 contract\r\n");
        putFile(QStringLiteral("C:\\REPORTS\\A.PRN"), "short name\r\n");
    }

    // A failing QVERIFY here returns only from this helper, so the calling test goes on running.
    void write(const QString& rel, const QByteArray& bytes) {
        QFile f(folder.path() + u'/' + rel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QString uploadFolder() const { return folder.path() + QStringLiteral("/UPLOAD"); }

    // Sorted by name, and hidden files are included so that any leftover piece of a copy would
    // appear in the comparison.
    QStringList uploadFiles() const {
        return QDir(uploadFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Reads every prnfile row in table order and closes the database before returning, so the test
    // holds no handle on the catalogue afterwards.
    QList<CatalogRow> catalogue() const {
        QList<CatalogRow> out;
        auto db = dao::Database::open(folder.uploadDbPath(), false);
        auto t = db->openTable(QStringLiteral("prnfile"));
        for (; !t->eof(); t->moveNext())
            out.append({t->value("Code").toString(), t->value("FileName").toString(),
                        t->value("filedload").toString(), t->value("FILETYPE").toString(),
                        t->value("FILEDATE").toString(), t->value("EXCH").toString()});
        db->close();
        return out;
    }

    // The selector with the chosen files selected and Select run.
    FileForm* selected(const QStringList& names) {
        // Replaces whatever the selector listed with exactly these names and then clicks Select
        // (CmdOK).
        FileForm* form = openFileForm(host);
        form->lstselect->clear();
        form->lstselect->addItems(names);
        form->CmdOK->click();
        return form;
    }

    // Upload, then the frame set to type, exchange and date.
    void upload(FileForm* form, const QString& type, const QString& exch, const QString& date) {
        QVERIFY(form->CmdUpload->isEnabled());
        form->CmdUpload->click();
        QVERIFY(form->Frame1->isVisible());
        form->CboFileType->setEditText(type);
        form->CboExch->setEditText(exch);
        form->TxtFileDate->setText(date);
    }
};

// Makes a folder read-only; false when this user writes into it all the same (root).
bool makeReadOnly(const QString& dir) {
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(dir + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.remove();
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return false;
}

// Expected Copy report for n files, with the program folder given in DOS form.
QString copiedBox(int n, UploadWorld& w) {
    return QStringLiteral("Your %1 Files are copied into \r\n").arg(n) +
           w.rs.FileSys().toDos(w.folder.path()) + QStringLiteral("\\UPLOAD folder .. ");
}

}  // namespace

class TestUpload : public QObject {
    Q_OBJECT

private slots:
    void uploadCode_data();
    void uploadCode();
    void fileType_data();
    void fileType();
    void uploadFrame();
    void copyCatalogues();
    void copyAgainKeepsOneRow();
    void copyRefused_data();
    void copyRefused();
    void sendDigital();
    void sendDigitalRefused_data();
    void sendDigitalRefused();
};

// As the rows show, the code is the name with its two leading letters and the extension removed,
// cut at the first underscore after that point. "BC_K00123.PRN" keeps "_K00123", but
// "BC_K00123_14122004.HTM" cuts at its leading underscore and leaves "". Case is kept as it is.
void TestUpload::uploadCode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("no underscore") << "BCK00123.PRN"
                                   << "K00123";
    QTest::newRow("split file keeps its underscore") << "BC_K00123.PRN"
                                                     << "_K00123";
    QTest::newRow("page without underscore after the prefix") << "BCK00123_14122004.HTM"
                                                              << "K00123";
    QTest::newRow("page with underscore after the prefix") << "BC_K00123_14122004.HTM"
                                                           << "";
    QTest::newRow("long page without any underscore") << "BCK00123X.HTM"
                                                      << "K00123X";
    QTest::newRow("page of 12 characters") << "bck00123.htm"
                                           << "k00123";
}

void TestUpload::uploadCode() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(upload::uploadCode(name), code);
}

// The first two letters choose the type: BC and NC give CONTRACT, OS gives O/S STATEMENT and DM
// gives DEMAT INTIMATION. The match is case-sensitive on both the name and the type.
void TestUpload::fileType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("fits");
    QTest::newRow("BSE contract") << "BC_K1.PRN"
                                  << "CONTRACT" << true;
    QTest::newRow("NSE contract") << "NC_K1.PRN"
                                  << "CONTRACT" << true;
    QTest::newRow("bill as contract") << "BL_K1.PRN"
                                      << "CONTRACT" << false;
    QTest::newRow("statement") << "OS_K1.PRN"
                               << "O/S STATEMENT" << true;
    QTest::newRow("demat") << "DM_K1.PRN"
                           << "DEMAT INTIMATION" << true;
    QTest::newRow("lower-case name") << "bc_k1.prn"
                                     << "CONTRACT" << false;
    QTest::newRow("lower-case type") << "BC_K1.PRN"
                                     << "contract" << false;
    QTest::newRow("unknown letters") << "XY_K1.PRN"
                                     << "CONTRACT" << false;
}

void TestUpload::fileType() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, fits);
    QCOMPARE(upload::fitsFileType(name, type), fits);
}

// Upload fills the frame with the first item of each list and today's date in dd/MM/yyyy.
void TestUpload::uploadFrame() {
    UploadWorld w;
    FileForm* form = w.selected({QStringLiteral("BC_K17.PRN")});
    QVERIFY(form->CmdDigital->isEnabled());
    form->CmdUpload->click();
    QVERIFY(form->Frame1->isVisible());
    QCOMPARE(form->CboExch->currentText(), QStringLiteral("BSE"));
    QCOMPARE(form->CboFileType->currentText(), QStringLiteral("CONTRACT"));
    QCOMPARE(form->TxtFileDate->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Upload puts every send button aside until the next Select.
    QVERIFY(form->CmdOK->isEnabled());
    for (QPushButton* b : {form->CmdSendPrn, form->CmdSendZip, form->CmdDigital, form->CmdUpload})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

    // Cancel brings them back; a second Upload lists every item once more.
    form->CmdNo->click();
    QVERIFY(form->Frame1->isHidden());
    QVERIFY(!form->CmdOK->isEnabled());
    for (QPushButton* b : {form->CmdSendPrn, form->CmdSendZip, form->CmdDigital, form->CmdUpload})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    form->CmdUpload->click();
    // Each list file has two lines, so a count of 4 shows that a second Upload appends the items
    // again rather than replacing them. Item 3 is the second line of the second load.
    QCOMPARE(form->CboExch->count(), 4);
    QCOMPARE(form->CboFileType->itemText(3), QStringLiteral("BILL"));

    // Without either list in the program folder there is nothing to upload with.
    QFile::remove(w.folder.path() + QStringLiteral("/exch.txt"));
    QFile::remove(w.folder.path() + QStringLiteral("/FileType.txt"));
    // Select re-reads the program folder, so with the lists gone only Upload stays off.
    form->CmdOK->click();
    QVERIFY(form->CmdDigital->isEnabled());
    QVERIFY(!form->CmdUpload->isEnabled());
}

// Four files are selected. A.PRN is skipped, which leaves 3 counted. Each PRN copy gets _ddMMyyyy
// before its extension (BC_K00123 becomes BC_K00123_14122004.PRN), while the page, already dated,
// keeps its name. The catalogue's FileName for the PRN also carries the exchange
// (BC_K00123_BSE14122004.PRN). BL_K17 does not fit CONTRACT, so it gets a copy but no row.
void TestUpload::copyCatalogues() {
    UploadWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\BCK00123_14122004.HTM"), "<html>page</html>");
    w.putFile(QStringLiteral("C:\\REPORTS\\BL_K17.PRN"), "K17 bill\r\n");
    FileForm* form = w.selected({QStringLiteral("BC_K00123.PRN"), QStringLiteral("A.PRN"),
                                 QStringLiteral("BCK00123_14122004.HTM"),
                                 QStringLiteral("BL_K17.PRN")});
    w.upload(form, QStringLiteral("CONTRACT"), QStringLiteral("BSE"), QStringLiteral("14/12/2004"));
    form->CmdCopy->click();

    // The short name is passed over and not counted; the bill is copied, not catalogued.
    QCOMPARE(w.ui.boxTexts(), QStringList{copiedBox(3, w)});
    QCOMPARE(w.ui.boxes[0].title, QStringLiteral("Vantrell Message"));
    QVERIFY(form->Frame1->isHidden());
    QCOMPARE(w.uploadFiles(),
             (QStringList{"BCK00123_14122004.HTM", "BC_K00123_14122004.PRN", "BL_K17_14122004.PRN",
                          "PRNFILE.MDB"}));
    QCOMPARE(w.catalogue(),
             (QList<CatalogRow>{{"_K00123", "BC_K00123_BSE14122004.PRN", "BC_K00123_BSE14122004.PRN",
                                 "CONTRACT", "14/12/2004", "BSE"},
                                {"K00123", "BCK00123_14122004.HTM", "BCK00123_14122004.HTM",
                                 "CONTRACT", "14/12/2004", "BSE"}}));
    QFile copy(w.uploadFolder() + QStringLiteral("/BC_K00123_14122004.PRN"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("K00123 contract\r\n"));
    // The catalogue is closed again: another program may open it now.
    QVERIFY(!w.rs.UploadDb && !w.rs.UploadRs);
    auto other = dao::Database::open(w.folder.uploadDbPath(), true);
    other->close();
}

// The second copy uses the same date typed as 14-12-2004. It maps to the same copy name,
// overwrites the bytes with the corrected file and leaves a single row whose FILEDATE is the text
// as typed.
void TestUpload::copyAgainKeepsOneRow() {
    UploadWorld w;
    FileForm* form = w.selected({QStringLiteral("BC_K00123.PRN")});
    w.upload(form, QStringLiteral("CONTRACT"), QStringLiteral("BSE"), QStringLiteral("14/12/2004"));
    form->CmdCopy->click();
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K00123.PRN"), "corrected\r\n");
    form->CmdOK->click();
    w.upload(form, QStringLiteral("CONTRACT"), QStringLiteral("BSE"), QStringLiteral("14-12-2004"));
    form->CmdCopy->click();

    QCOMPARE(w.uploadFiles(), (QStringList{"BC_K00123_14122004.PRN", "PRNFILE.MDB"}));
    const QList<CatalogRow> rows = w.catalogue();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].fileDate, QStringLiteral("14-12-2004"));  // as typed
    QFile copy(w.uploadFolder() + QStringLiteral("/BC_K00123_14122004.PRN"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("corrected\r\n"));
}

// Each expected box is matched by prefix, so only the leading error number or message is fixed.
// 31/02/2004 is not a real date.
void TestUpload::copyRefused_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("box");
    QTest::newRow("catalogue held by another program") << "held" << "3045";
    // The catalogue beside the copies cannot be written there either.
    QTest::newRow("read-only upload folder") << "readonly" << "3027";
    QTest::newRow("upload folder missing") << "missing" << "76   Path not found";
    QTest::newRow("catalogue without its table") << "notable" << "3078";
    QTest::newRow("source gone since Select") << "source" << "53   File not found: C:\\REPORTS\\BC_K17.PRN";
    QTest::newRow("date that is none") << "date" << "Please Enter the File Date as DD/MM/YYYY";
    QTest::newRow("empty selection") << "empty" << kNothingSelected;
}

// Each fault is applied after the frame is filled and before Copy, with two files selected.
void TestUpload::copyRefused() {
    QFETCH(QString, fault);
    QFETCH(QString, box);
    UploadWorld w;
    FileForm* form = w.selected({QStringLiteral("BC_K00123.PRN"), QStringLiteral("BC_K17.PRN")});
    w.upload(form, QStringLiteral("CONTRACT"), QStringLiteral("BSE"), QStringLiteral("14/12/2004"));
    // Keeps the catalogue open with true for the whole Copy; it is released only after the box has
    // been checked.
    std::shared_ptr<dao::Database> holder;
    if (fault == "held")
        holder = dao::Database::open(w.folder.uploadDbPath(), true);
    if (fault == "readonly" && !makeReadOnly(w.uploadFolder()))
        QSKIP("this user writes into read-only folders");
    if (fault == "missing")
        QVERIFY(QDir(w.uploadFolder()).removeRecursively());
    if (fault == "notable") {
        QVERIFY(QFile::remove(w.folder.uploadDbPath()));
        // Swaps the catalogue for a freshly created database that has no prnfile table.
        dao::Database::create(w.folder.uploadDbPath())->close();
    }
    if (fault == "source")
        QFile::remove(w.native(QStringLiteral("C:\\REPORTS\\BC_K17.PRN")));
    if (fault == "date")
        form->TxtFileDate->setText(QStringLiteral("31/02/2004"));
    if (fault == "empty")
        form->lstselect->clear();

    form->CmdCopy->click();
    QCOMPARE(w.ui.boxes.size(), 1);
    QVERIFY2(w.ui.boxes[0].text.startsWith(box), qPrintable(w.ui.boxes[0].text));
    // The frame stays open for another try or Cancel.
    QVERIFY(form->Frame1->isVisible());
    if (holder)
        holder->close();
    // Write permission is restored before inspecting, so the folder can be read and the temporary
    // tree removed whichever row ran.
    QFile::setPermissions(w.uploadFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!w.rs.UploadDb);
    // A file copied whole has its row; the one that failed has neither copy nor row, and no
    // piece of a copy is left behind.
    const QStringList files = w.uploadFiles();
    // No catalogue can be read when the folder is gone or the table is missing, so those rows
    // expect none.
    const QList<CatalogRow> rows =
        fault == "missing" || fault == "notable" ? QList<CatalogRow>{} : w.catalogue();
    // The catalogue is free again for the upload step.
    if (fault != "missing")
        dao::Database::open(w.folder.uploadDbPath(), true)->close();
    // Files are handled in list order: BC_K00123 is copied and catalogued before the missing
    // BC_K17 stops the run, and that earlier copy and its row are kept. Every other fault leaves
    // no copies, and only PRNFILE.MDB remains, or nothing at all when the folder is gone.
    if (fault == "source") {
        QCOMPARE(files, (QStringList{"BC_K00123_14122004.PRN", "PRNFILE.MDB"}));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].code, QStringLiteral("_K00123"));
    } else {
        QCOMPARE(files, fault == "missing" ? QStringList{} : QStringList{"PRNFILE.MDB"});
        QCOMPARE(rows.size(), 0);
    }
}

void TestUpload::sendDigital() {
    UploadWorld w;
    const QString sign = w.folder.path() + QStringLiteral("/drive_c/SIGN");
    QVERIFY(QDir().mkpath(sign));
    // The setting is written in lower case while the folder on disk is SIGN; the copies still land
    // in SIGN.
    w.rs.SignFolder = QStringLiteral("C:\\sign");
    w.putFile(QStringLiteral("C:\\SIGN\\BC_K17.PRN"), "older copy");
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_LOCAL.PRN"), "local pages");
    // BC_LOCAL.PRN is selected and present in REPORTS, yet it must not appear in SIGN afterwards.
    FileForm* form = w.selected({QStringLiteral("BC_K00123.PRN"), QStringLiteral("BC_K17.PRN"),
                                 QStringLiteral("BC_LOCAL.PRN")});
    form->CmdDigital->click();
    // Only the send list's files travel, without a message; older copies are replaced.
    QCOMPARE(w.ui.boxTexts(), QStringList{});
    QCOMPARE(QDir(sign).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"BC_K00123.PRN", "BC_K17.PRN"}));
    QCOMPARE(w.fileBytes(QStringLiteral("C:\\SIGN\\BC_K17.PRN")), QByteArray("K17 contract\r\n"));
    // After Send Digital, Select and Upload stay available while SendPrn and Digital are turned
    // off.
    QVERIFY(form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendPrn->isEnabled());
    QVERIFY(!form->CmdDigital->isEnabled());
    QVERIFY(form->CmdUpload->isEnabled());
}

void TestUpload::sendDigitalRefused_data() {
    QTest::addColumn<QString>("signFolder");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("box");
    // A setting of blanks only counts as no folder. The permission message ends with a backslash
    // after the folder name.
    QTest::newRow("no folder in the settings") << "  " << "" << "Digital Signature Path not Defined";
    QTest::newRow("folder missing") << "C:\\NOSIGN" << "" << "76   Path not found: C:\\NOSIGN";
    QTest::newRow("read-only folder") << "C:\\SIGN" << "readonly" << "70   Permission denied: C:\\SIGN\\";
    QTest::newRow("empty selection") << "C:\\SIGN" << "empty" << kNothingSelected;
}

void TestUpload::sendDigitalRefused() {
    QFETCH(QString, signFolder);
    QFETCH(QString, fault);
    QFETCH(QString, box);
    UploadWorld w;
    const QString sign = w.folder.path() + QStringLiteral("/drive_c/SIGN");
    QVERIFY(QDir().mkpath(sign));
    w.rs.SignFolder = signFolder;
    FileForm* form = w.selected({QStringLiteral("BC_K00123.PRN"), QStringLiteral("BC_K17.PRN")});
    if (fault == "readonly" && !makeReadOnly(sign))
        QSKIP("this user writes into read-only folders");
    if (fault == "empty")
        form->lstselect->clear();
    form->CmdDigital->click();
    // Permissions are restored before any assertion can end the test, so cleanup can still remove
    // the folder.
    QFile::setPermissions(sign, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(w.ui.boxes.size(), 1);
    QVERIFY2(w.ui.boxes[0].text.startsWith(box), qPrintable(w.ui.boxes[0].text));
    QCOMPARE(QDir(sign).entryList(QDir::Files | QDir::Hidden), QStringList{});
    // Nothing reached the top of the drive either.
    QCOMPARE(QDir(w.folder.path() + QStringLiteral("/drive_c")).entryList(QDir::Files), QStringList{});
}

QTEST_MAIN(TestUpload)
#include "tst_upload.moc"
