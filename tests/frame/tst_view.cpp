/*
 * Tests the file viewer. readViewLines splits raw file bytes into lines, and ViewBox shows them.
 * The FrmView open button adds each chosen file below the text already shown. FrameWorld fakes the
 * files, the open-dialog answers and the message boxes. Some tests open the form through
 * MnuFileView on a FakeHost and find it by object name; others build FrmView directly and call its
 * click handler, with each click taking the next entry of openAnswers.
 */
#include "frame/frame_commands.h"
#include "frame/view_form.h"
#include "frame_world.h"
#include "platform/errors.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the box line by line, so an LF inside a line stays separate from a line boundary, which
// toPlainText would blur.
QStringList linesOf(const ViewBox* box) {
    QStringList out;
    for (qsizetype i = 0; i < box->lineCount(); ++i)
        out << box->lineText(i);
    return out;
}

}  // namespace

class TstView : public QObject {
    Q_OBJECT
private slots:
    void readsLinesAsSplittersDo_data();
    void readsLinesAsSplittersDo();
    void filesAppendBelowEachOther();
    void cancelKeepsText();
    void unreadableFileShowsErrorAndKeepsText();
    void closeFileDiscardsForm();
    void selectionCopiesText();
};

// Only CR ends a line: CR LF counts as one line end, a lone LF stays inside its line, and a last
// line without a line end still counts. Bytes are read as Latin-1, so 0xE9 becomes é.
void TstView::readsLinesAsSplittersDo_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF lines") << QByteArray("AB\r\nCD\r\n") << QStringList{"AB", "CD"};
    QTest::newRow("CR alone ends a line") << QByteArray("AB\rCD\r") << QStringList{"AB", "CD"};
    QTest::newRow("last line without line end") << QByteArray("AB\r\nCD") << QStringList{"AB", "CD"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
    QTest::newRow("lone LF stays in its line") << QByteArray("A\nB\r\n") << QStringList{"A\nB"};
    QTest::newRow("form feed and control bytes")
        << QByteArray("\fPAGE\x1b\x0e\r\n") << QStringList{"\fPAGE\x1b\x0e"};
    QTest::newRow("Latin-1 bytes") << QByteArray("R\xe9sum\xe9 \xa3\r\n")
                                   << QStringList{QStringLiteral("R\u00e9sum\u00e9 \u00a3")};
}

void TstView::readsLinesAsSplittersDo() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    FrameWorld w;
    w.put("C:\\REPORTS\\IN.PRN", bytes);
    // Starting with "before" checks that readViewLines adds to the lines it is given instead of
    // replacing them.
    ViewLines read;
    read.append(QByteArrayView("before"));
    readViewLines(w.native("C:\\REPORTS\\IN.PRN"), read);
    ViewBox box;
    box.appendLines(read);
    QCOMPARE(linesOf(&box), QStringList{"before"} + lines);
}

void TstView::filesAppendBelowEachOther() {
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    w.put("C:\\REPORTS\\ONE.PRN", "L1\r\n\fL2\nx\r\n");
    w.put("C:\\REPORTS\\two.prn", "M1\r\nM2");
    w.ui.openAnswers = {"C:\\REPORTS\\ONE.PRN", "C:\\REPORTS\\TWO.PRN"};
    MnuFileView(host);
    auto* view = qobject_cast<FrmView*>(host.child("FrmView"));
    QVERIFY(view);
    QCOMPARE(view->windowTitle(),
             QStringLiteral("Vantrell View Files 4.1 Orvanti Software Consultants (Prop.)"));

    view->CmdOpenFile->click();
    view->CmdOpenFile->click();

    // The two.prn file is found through the answer "TWO.PRN", so file lookup here ignores case.
    // The LF in "\fL2\nx" keeps that text as one line.
    QCOMPARE(linesOf(view->TxtView), (QStringList{"L1", "\fL2\nx", "M1", "M2"}));
    // Plain text puts an LF after every line, so the embedded LF and the line ends look the same
    // here.
    QCOMPARE(view->TxtView->toPlainText(), QStringLiteral("L1\n\fL2\nx\nM1\nM2\n"));
    // A successful open shows no message box.
    QVERIFY(w.ui.boxes.isEmpty());
    QCOMPARE(w.ui.openDialogs.size(), 2);
    for (const CommonDialog& d : w.ui.openDialogs) {
        QCOMPARE(d.DialogTitle, QStringLiteral("Vantrell Open View File "));
        QCOMPARE(d.Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|"));
        QVERIFY(d.CancelError);
        QCOMPARE(d.InitDir, QStringLiteral("C:\\REPORTS\\"));
    }
    // Nothing restores the shared dialog: the next command finds the viewer's title and filter.
    QCOMPARE(w.ui.CmDialog1.DialogTitle, QStringLiteral("Vantrell Open View File "));
    QCOMPARE(w.ui.CmDialog1.Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|"));
}

void TstView::cancelKeepsText() {
    FrameWorld w;
    w.put("C:\\REPORTS\\ONE.PRN", "L1\r\n");
    // The second answer, nullopt, is a cancelled dialog: the first file's text must stay and no
    // box may appear.
    w.ui.openAnswers = {"C:\\REPORTS\\ONE.PRN", std::nullopt};
    FrmView view(w.rs, w.ui, nullptr);
    view.CmdOpenFile_Click();
    view.CmdOpenFile_Click();
    QCOMPARE(view.TxtView->toPlainText(), QStringLiteral("L1\n"));
    QVERIFY(w.ui.boxes.isEmpty());
}

void TstView::unreadableFileShowsErrorAndKeepsText() {
    FrameWorld w;
    w.put("C:\\REPORTS\\ONE.PRN", "L1\r\n");
    w.ui.openAnswers = {"C:\\REPORTS\\ONE.PRN", "C:\\REPORTS\\GONE.PRN"};
    FrmView view(w.rs, w.ui, nullptr);
    view.CmdOpenFile_Click();
    view.CmdOpenFile_Click();
    QCOMPARE(view.TxtView->toPlainText(), QStringLiteral("L1\n"));
    // A missing file shows error 53 with an empty title and leaves the text already shown
    // unchanged.
    QCOMPARE(w.ui.boxTexts(), QStringList{"53  File not found"});
    QCOMPARE(w.ui.boxes[0].title, QString());
}

void TstView::closeFileDiscardsForm() {
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    w.put("C:\\REPORTS\\ONE.PRN", "L1\r\n");
    w.ui.openAnswers = {"C:\\REPORTS\\ONE.PRN"};
    MnuFileView(host);
    auto* view = qobject_cast<FrmView*>(host.child("FrmView"));
    view->CmdOpenFile->click();
    view->CmdClosefile->click();
    // QTRY_VERIFY keeps checking while events are processed, because the form may be removed only
    // after the click returns.
    QTRY_VERIFY(!host.child("FrmView"));
    // A new "View Files" starts with an empty box.
    MnuFileView(host);
    view = qobject_cast<FrmView*>(host.child("FrmView"));
    QVERIFY(view);
    QCOMPARE(view->TxtView->toPlainText(), QString());
}

void TstView::selectionCopiesText() {
    FrameWorld w;
    w.put("C:\\REPORTS\\ONE.PRN", "first\r\nsecond\r\nthird\r\n");
    w.ui.openAnswers = {"C:\\REPORTS\\ONE.PRN"};
    FrmView view(w.rs, w.ui, nullptr);
    view.CmdOpenFile_Click();
    view.show();
    // Right moves past "f". Shift+Down then extends the selection to the same column on the next
    // line, which gives "irst\ns".
    QTest::keyClick(view.TxtView, Qt::Key_Right);
    QTest::keyClick(view.TxtView, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(view.TxtView->selectedText(), QStringLiteral("irst\ns"));
    QTest::keyClick(view.TxtView, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(view.TxtView->selectedText(), QStringLiteral("irst\nsecond\nthird"));
    view.TxtView->selectAll();
    view.TxtView->copy();
    // Unlike toPlainText, the copied text has no LF after the last line.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first\nsecond\nthird"));
}

QTEST_MAIN(TstView)
#include "tst_view.moc"
