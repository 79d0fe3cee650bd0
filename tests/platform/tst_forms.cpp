// Message boxes and the open dialog of the forms run time, driven offscreen.
#include "platform/dos_path.h"
#include "platform/forms.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A program folder with drive C: holding REPORTS and some files.
struct Drives {
    // Removed with its contents when the Drives object is destroyed, and its path is the program
    // folder that each test hands to DosFs.
    QTemporaryDir dir;
    QString reports;

    // Installs the drive links first and only then builds drive_c/REPORTS, so the folder sits
    // where drive C: points. Each file gets three bytes, and a file that fails to open is skipped
    // without error, so it shows up only as a missing name in a listing.
    explicit Drives(const QStringList& files) {
        dos::DosFs::installDriveLinks(dir.path());
        reports = dir.path() + QStringLiteral("/drive_c/REPORTS");
        QDir().mkpath(reports);
        for (const QString& f : files) {
            QFile file(reports + QLatin1Char('/') + f);
            if (file.open(QIODevice::WriteOnly))
                file.write("x\r\n");
        }
    }
};

// The file names the dialog lists in its current folder.
QStringList listed(forms::OpenFileDialog& d) {
    // Returns a single marker entry when the dialog has no file system model, so a comparison
    // fails with a readable value instead of dereferencing null.
    auto* model = d.findChild<QFileSystemModel*>();
    if (!model)
        return {QStringLiteral("<no model>")};
    // The model fills a folder in the background, so rowCount can be zero or partial on early
    // calls; callers poll this through QTRY_COMPARE until the listing settles.
    const QModelIndex folder = model->index(d.directory().absolutePath());
    QStringList names;
    for (int r = 0; r < model->rowCount(folder); ++r) {
        const QModelIndex i = model->index(r, 0, folder);
        // Folders are dropped, and so are disabled rows, because the model can keep names that
        // fail its filters as disabled rows instead of hiding them.
        if (!model->isDir(i) && (model->flags(i) & Qt::ItemIsEnabled))
            names << model->fileName(i);
    }
    // Sorted without regard to case, so the expected lists do not depend on the model's own order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace

class TstForms : public QObject {
    Q_OBJECT
private slots:
    void parseFilter_data();
    void parseFilter();
    void dialogListsByThePlatformsWildcards();
    void dialogStartsAtDriveCWhenTheFolderIsMissing();
    void messageBoxTitle_data();
    void messageBoxTitle();
    void escapeAndCloseBox_data();
    void escapeAndCloseBox();
    void toolkitFiltersListAsThePlatform();
    void listingUnderAScreenReader();
};

// Fields alternate description and patterns, so "Reports|*.prn;*.TXT|All Files (*.*)|*.*" yields
// two items. A trailing bar adds no item, a description with an empty pattern field gives an item
// with no patterns, and an empty filter gives none.
void TstForms::parseFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("items");  // "description=pattern;pattern"

    QTest::newRow("one with trailing bar") << QStringLiteral("PRN FILES (*.prn)|*.prn|")
                                           << QStringList{QStringLiteral("PRN FILES (*.prn)=*.prn")};
    QTest::newRow("two, several patterns")
        << QStringLiteral("Reports|*.prn;*.TXT|All Files (*.*)|*.*")
        << QStringList{QStringLiteral("Reports=*.prn;*.TXT"), QStringLiteral("All Files (*.*)=*.*")};
    QTest::newRow("description without pattern") << QStringLiteral("Everything|")
                                                  << QStringList{QStringLiteral("Everything=")};
    QTest::newRow("empty") << QString() << QStringList{};
}

// Each parsed item is flattened to "description=p1;p2" so that a whole parse compares as one
// string list.
void TstForms::parseFilter() {
    QFETCH(QString, filter);
    QFETCH(QStringList, items);
    QStringList got;
    for (const forms::FilterItem& i : forms::parseFilter(filter))
        got << i.description + QLatin1Char('=') + i.patterns.join(QLatin1Char(';'));
    QCOMPARE(got, items);
}

void TstForms::dialogListsByThePlatformsWildcards() {
    Drives drives({QStringLiteral("A.PRN"), QStringLiteral("b.prn"), QStringLiteral("c.txt"),
                   QStringLiteral("BC_1.0"), QStringLiteral("BC_1.001"), QStringLiteral("BC_1.0001")});
    // The start folder "c:\reports\" is given in lower case with a trailing backslash and must
    // still open drive_c/REPORTS.
    dos::DosFs fs(drives.dir.path());
    forms::OpenFileDialog d(nullptr, fs, QStringLiteral("Vantrell File Select"),
                            QStringLiteral("PRN FILES (*.prn)|*.prn|Old Splits|*.0??|"),
                            QStringLiteral("c:\\reports\\"));
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Vantrell File Select"));
    // Both sides are made canonical so that symbolic links in either path do not break the
    // comparison.
    QCOMPARE(QFileInfo(d.directory().absolutePath()).canonicalFilePath(),
             QFileInfo(drives.reports).canonicalFilePath());
    QTRY_COMPARE(listed(d), (QStringList{QStringLiteral("A.PRN"), QStringLiteral("b.prn")}));

    // The user picks the second choice of the filter.
    auto* combo = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    // Setting the index by code emits neither activation signal, so both are emitted by hand to
    // act as a user's pick, whichever one the dialog listens to.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    emit combo->textActivated(combo->currentText());
    QCOMPARE(d.currentPatterns(), QStringList{QStringLiteral("*.0??")});
    QTRY_COMPARE(listed(d), (QStringList{QStringLiteral("BC_1.0"), QStringLiteral("BC_1.001")}));

    // The user types the name in another letter case and presses Enter.
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setFocus();
    // The name is typed in lower case; the dialog answers with the spelling on disk, an upper-case
    // drive letter and backslashes: C:\REPORTS\BC_1.001.
    QTest::keyClicks(name, QStringLiteral("bc_1.001"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.chosenDosPath(), std::optional<QString>(QStringLiteral("C:\\REPORTS\\BC_1.001")));
}

// A start folder that does not exist falls back to the root of drive C:, an empty title becomes
// "Open", and an empty filter lists any name at all.
void TstForms::dialogStartsAtDriveCWhenTheFolderIsMissing() {
    Drives drives({});
    dos::DosFs fs(drives.dir.path());
    forms::OpenFileDialog d(nullptr, fs, QString(), QString(), QStringLiteral("C:\\NOPE\\"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Open"));
    QCOMPARE(QFileInfo(d.directory().absolutePath()).canonicalFilePath(),
             QFileInfo(drives.dir.path() + QStringLiteral("/drive_c")).canonicalFilePath());
    QVERIFY(d.lists(QStringLiteral("anything.at.all")));
}

void TstForms::messageBoxTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // An empty title makes the box show "Vantrell"; a given title is shown unchanged.
    QTest::newRow("none given") << QString() << QStringLiteral("Vantrell");
    QTest::newRow("given") << QStringLiteral("Vantrell Status") << QStringLiteral("Vantrell Status");
}

void TstForms::messageBoxTitle() {
    QFETCH(QString, title);
    QFETCH(QString, shown);
    const QString text = QStringLiteral("You have Selected the Wrong File format\r\n Please Check the file format ");
    QString seenTitle, seenText;
    // messageBox blocks in the modal box's event loop, so this zero-delay timer runs inside that
    // loop. It records what the box shows, then clicks No to end it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        box->button(QMessageBox::No)->click();
    });
    const auto answer = forms::messageBox(nullptr, text, QMessageBox::Yes | QMessageBox::No, title);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(seenTitle, shown);
    // The text, including its CR-LF and its leading and trailing blanks, reaches the box
    // unchanged.
    QCOMPARE(seenText, text);
}

// Escape and the close box answer a box only where it has a Cancel (or is a plain OK box); a
// Yes/No question stays up until a button is pressed.
void TstForms::escapeAndCloseBox_data() {
    // A NoButton answer marks a row where Escape or the close box must leave the box up; the test
    // then answers it with its first button.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("answer");
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    const int yesNoCancel = yesNo | QMessageBox::Cancel;
    QTest::newRow("yes/no, escape") << yesNo << false << int(QMessageBox::NoButton);
    QTest::newRow("yes/no, close box") << yesNo << true << int(QMessageBox::NoButton);
    // With a Cancel present, Escape answers Cancel; a box holding only OK answers OK.
    QTest::newRow("yes/no/cancel, escape") << yesNoCancel << false << int(QMessageBox::Cancel);
    QTest::newRow("ok, escape") << int(QMessageBox::Ok) << false << int(QMessageBox::Ok);
}

void TstForms::escapeAndCloseBox() {
    QFETCH(int, buttons);
    QFETCH(bool, closeBox);
    QFETCH(int, answer);
    bool stillShown = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (closeBox)
            box->close();
        else
            QTest::keyClick(box, Qt::Key_Escape);
        // Lets the close request or the key press take effect before the box's visibility is read.
        QCoreApplication::processEvents();
        stillShown = box->isVisible();
        // Whatever Escape did not answer, the first button does.
        if (stillShown)
            box->buttons().first()->click();
    });
    const auto got = forms::messageBox(nullptr, QStringLiteral("Do you Want to ZIP the PRN file"),
                                       QMessageBox::StandardButtons(buttons));
    // The box stays up exactly for the rows that expect NoButton.
    QCOMPARE(stillShown, answer == QMessageBox::NoButton);
    if (answer != QMessageBox::NoButton)
        QCOMPARE(int(got), answer);
    else
        QVERIFY(got == QMessageBox::Yes || got == QMessageBox::No);
}

// The toolkit's name filters made of each pattern the program offers list exactly the names
// the platform's wildcards match.
void TstForms::toolkitFiltersListAsThePlatform() {
    // These patterns and names include bracketed names, a trailing dot, several dots and names
    // with no extension, where Qt's wildcard syntax and the platform's wildcards can differ.
    const QStringList patterns{"*.prn", "*.PRN", "*.TXT", "BR*.dat", "TR*.0??", "TRADE*.TXT", "TRADE*.CSV",
                               "*.DBF", "*.*", "BC_*.prn", "A[1].prn", "NAME."};
    const QStringList names{"BC_K17.PRN", "bc_k17.prn", "x.prn.bak", "a.b.prn", "prn", "BR0101.DAT", "br.dat",
                            "XBR01.dat", "TR01.001", "TR01.0", "TR01.01", "tr01.0123", "TR.1.05", "TR01.1",
                            "TRADE.TXT", "trade01.txt", "TRADE.CSV", "MASTER.DBF", "noext", ".hidden",
                            "A[1].prn", "A1.prn", "NAME", "NAME.TXT", "a.b.c"};
    // A pattern may become several toolkit filters; a name counts as listed if any one of them
    // matches without regard to case, and that must equal dos::wildcardMatch for every pattern and
    // name.
    for (const QString& p : patterns) {
        const QStringList filters = forms::toolkitNameFilters(p);
        for (const QString& n : names) {
            bool listed = false;
            for (const QString& f : filters)
                listed = listed || QRegularExpression::fromWildcard(f, Qt::CaseInsensitive).match(n).hasMatch();
            // On a mismatch the message gives the pattern, the name and the filters it was turned
            // into.
            QVERIFY2(listed == dos::wildcardMatch(p, n),
                     qPrintable(QStringLiteral("%1 on %2: %3").arg(p, n, filters.join(u' '))));
        }
    }
}

// A screen reader asking the dialog's list about every change while 2,000 files load and sort:
// the dialog survives its openings. Needs a display with the accessibility bridge.
void TstForms::listingUnderAScreenReader() {
    // The offscreen and minimal platforms provide no accessibility bridge, so the test is skipped
    // there.
    if (QGuiApplication::platformName() == u"offscreen" || QGuiApplication::platformName() == u"minimal")
        QSKIP("the accessibility bridge needs a display");
    QStringList files;
    // Names run BC_C0.PRN through BC_C1999.PRN, so they all pass the *.prn filter used below.
    for (int k = 0; k < 2000; ++k)
        files << QStringLiteral("BC_C%1.PRN").arg(k);
    Drives drives(files);
    dos::DosFs fs(drives.dir.path());
    // For every update the handler reads the names of up to 50 children and the parent's child
    // count, the way a screen reader does, while the model is still loading and sorting.
    QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
        QAccessibleInterface* i = e->accessibleInterface();
        if (!i)
            return;
        for (int c = 0, n = i->childCount(); c < n && c < 50; ++c)
            if (QAccessibleInterface* ch = i->child(c))
                (void)ch->text(QAccessible::Name);
        if (QAccessibleInterface* up = i->parent())
            (void)up->childCount();
    });
    QAccessible::setActive(true);
    // Five rounds: each dialog is opened without blocking, given three seconds to load, then
    // rejected, and it is destroyed at the end of the round.
    for (int round = 0; round < 5; ++round) {
        forms::OpenFileDialog d(nullptr, fs, QString(), QStringLiteral("PRN FILES (*.prn)|*.prn|"),
                                QStringLiteral("C:\\REPORTS\\"));
        d.open();
        QTest::qWait(3000);
        d.reject();
    }
    // Removing the handler keeps it from running after the dialogs it was meant for are gone.
    QAccessible::installUpdateHandler(nullptr);
}

QTEST_MAIN(TstForms)
#include "tst_forms.moc"
