// Every label, button and check box shows its whole text at the default font, in every form
// the program opens, and the forms that place their controls by hand make room for the texts.
// With VANTRELL_FORM_SHOTS naming a folder, each form's picture is saved there to look at.
#include "frame/form_fit.h"
#include "frame/form_place.h"
#include "frame/file_name_form.h"
#include "frame/frame_commands.h"
#include "frame/install.h"
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "html/html_commands.h"
#include "mail/mail_commands.h"
#include "master/frm_video.h"
#include "master/master_commands.h"
#include "platform/dao.h"
#include "split/split_commands.h"
#include "split_special/special_splitters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Where a control draws its text (in its parent's terms) and, when that is too small for it,
// why.
struct TextPlace {
    QRect text;
    QString cut;
};

TextPlace textPlace(QWidget* w) {
    const QFontMetrics fm(w->font());
    auto place = [w](QRect area, QSize text, Qt::Alignment align, const QString& shown) {
        TextPlace p;
        const QRect r = QStyle::alignedRect(w->layoutDirection(), align, text.boundedTo(area.size()), area);
        p.text = r.translated(w->pos());
        if (text.width() > area.width() || text.height() > area.height())
            p.cut = QStringLiteral("%1 \"%2\": needs %3 x %4 px, has %5 x %6")
                        .arg(w->objectName(), shown)
                        .arg(text.width())
                        .arg(text.height())
                        .arg(area.width())
                        .arg(area.height());
        return p;
    };
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const QString text = l->text();
        if (text.isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            return {};
        const int m = l->margin();
        const QRect area = l->contentsRect().adjusted(m, m, -m, -m);
        if (l->wordWrap()) {
            const QRect lines = fm.boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap, text);
            return place(area, lines.size(), l->alignment(), text);
        }
        return place(area, fm.size(l->buddy() ? Qt::TextShowMnemonic : 0, text), l->alignment(), text);
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (b->autoDefault() || b->isDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        QSize need = fm.size(Qt::TextShowMnemonic, b->text());
        if (!b->icon().isNull())
            need.rwidth() += b->iconSize().width() + 4;
        return place(area, need, Qt::AlignCenter, b->text());
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const bool check = qobject_cast<QCheckBox*>(w);
        const QRect area = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        return place(area, fm.size(Qt::TextShowMnemonic, b->text()), Qt::AlignLeft | Qt::AlignVCenter,
                     b->text());
    }
    return {};
}

// The texts of the form that are cut: by their own size, by the edge of a parent, or by
// a sibling drawn in their place.
QStringList cutTexts(QWidget* form) {
    QStringList out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || w->isWindow())
            continue;
        // The tool bar lays out its own buttons.
        if (qobject_cast<QToolBar*>(w->parentWidget()))
            continue;
        const TextPlace p = textPlace(w);
        if (p.text.isNull())
            continue;
        if (!p.cut.isEmpty())
            out << p.cut;
        QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(p.text))
            out << QStringLiteral("%1 reaches beyond %2").arg(w->objectName(), parent->objectName());
        for (QWidget* s : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A frame shown in the place of controls covers them whole, as designed.
            if (s != w && s->isVisibleTo(form) && !s->isWindow() && s->geometry().intersects(p.text) &&
                !(s->autoFillBackground() && s->geometry().contains(w->geometry())))
                out << QStringLiteral("%1 lies on the text of %2").arg(s->objectName(), w->objectName());
        }
    }
    // A form framed smaller than its controls cuts them all.
    if (form->layout() && (form->width() < form->minimumSizeHint().width() ||
                           form->height() < form->minimumSizeHint().height()))
        out << QStringLiteral("%1 is smaller than its layout").arg(form->objectName());
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        if (!frame->rect().contains(form->geometry()))
            out << QStringLiteral("%1 reaches beyond its window").arg(form->objectName());
        // The title bar shows the whole title: the sub-window draws it within a border of 4
        // pixels, at the title bar's font, and cuts it to the label's width.
        QStyleOptionTitleBar opt;
        opt.initFrom(frame);
        opt.subControls = QStyle::SC_All;
        opt.titleBarFlags = frame->windowFlags();
        opt.text = frame->windowTitle();
        opt.rect = QRect(4, 4, frame->width() - 8, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame));
        const int label =
            frame->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, frame).width();
        const int need = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(frame->windowTitle());
        if (need > label)
            out << QStringLiteral("the title \"%1\" needs %2 px, has %3").arg(frame->windowTitle()).arg(need).arg(label);
    }
    out.removeDuplicates();
    return out;
}

void saveShot(QWidget* w, const QString& name) {
    const QString folder = qEnvironmentVariable("VANTRELL_FORM_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Closes whatever box comes up while a form opens.
class BoxCloser : public QObject {
public:
    BoxCloser() {
        connect(&timer_, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->done(0);
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
};

// The installed program with every library's commands, its window as large as a 1280 x 1024
// screen gives it, and clients with long names and addresses.
struct Program {
    QTemporaryDir dir;
    BoxCloser boxes;
    RunState rs;
    std::unique_ptr<VODEzevivudu> w;

    Program() {
        const QString folder = dir.path() + QStringLiteral("/home");
        installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
        {
            auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
            db->execute(QStringLiteral("UPDATE SETTING SET outlook = ?"), {QStringLiteral("C:\\Mail\\mail.exe")});
            auto m = db->openTable(QStringLiteral("MASTER"));
            const char* rows[][3] = {
                {"A001", "HARBOURSIDE EQUITY TRADERS & INVESTORS", "accounts.desk@harboursideequity.example.com"},
                {"B017", "RAVI SHANKAR", "ravi@example.com,ravi.shankar@office.example.com"},
                {"K17", "ASHA", "asha@example.com"},
            };
            for (const auto& r : rows) {
                m->addNew();
                m->setValue(QStringLiteral("MSACCODE"), QString::fromLatin1(r[0]));
                m->setValue(QStringLiteral("MSACNAME"), QString::fromLatin1(r[1]));
                m->setValue(QStringLiteral("MSEMAIL"), QString::fromLatin1(r[2]));
                m->setValue(QStringLiteral("EMAILFILE"), true);
                m->setValue(QStringLiteral("FLAG"), false);
                m->setValue(QStringLiteral("MSGROUP"), QStringLiteral("WEST"));
                m->update();
            }
            db->close();
        }
        {
            QFile ini(iniFilePath(folder));
            if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
                ini.write("[Install]\nFirmName=ACME Stock Brokers\n");
        }
        rs.ProgramFolder = folder;
        w = std::make_unique<VODEzevivudu>(rs);
        registerFrameCommands(*w);
        registerMasterCommands(*w);
        registerSplitCommands(*w);
        registerSpecialSplitCommands(*w);
        registerMailCommands(*w);
        registerHtmlCommands(*w);
        w->load();
        w->showNormal();
        w->setGeometry(0, 0, 1280, 1024 - 40);
        QTest::qWait(20);
    }

    QWidget* run(const char* menuName, const char* formName) {
        w->menuEntry(QLatin1String(menuName))->trigger();
        QTest::qWait(20);
        return w->child(QLatin1String(formName));
    }
};

using Opener = std::function<QWidget*(Program&)>;

}  // namespace

Q_DECLARE_METATYPE(Opener)

class TstFormFit : public QObject {
    Q_OBJECT

private slots:
    void grownTextsMakeRoom();
    void everyFormShowsItsTexts_data();
    void everyFormShowsItsTexts();
    void browserColumnsShowTheirContent();
};

// A form placed by hand, as its design gives the places, with texts too long for them.
void TstFormFit::grownTextsMakeRoom() {
    QWidget form;
    form.resize(330, 120);
    auto placed = [&form](auto* w, const char* name, QRect r) {
        w->setParent(&form);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(r);
        return w;
    };
    auto* label = placed(new QLabel(QStringLiteral("Enter Default Subject for All")), "label", {8, 10, 100, 17});
    auto* box = placed(new QLineEdit, "box", {112, 10, 200, 19});
    auto* one = placed(new QPushButton(QStringLiteral("Send &Digital")), "one", {8, 60, 30, 25});
    auto* two = placed(new QPushButton(QStringLiteral("&Upload")), "two", {45, 60, 30, 25});
    auto* far = placed(new QPushButton(QStringLiteral("E&xit")), "far", {290, 60, 36, 25});
    // A control that the design lays over others (a frame shown in their place) stays put.
    auto* over = new QLabel(QStringLiteral("x"), &form);
    over->setGeometry(20, 60, 10, 17);
    over->hide();
    QVERIFY(!cutTexts(&form).isEmpty());

    const QSize size = form::fitted(&form, form.size());
    form.resize(size);

    const QStringList cut = cutTexts(&form);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    // The box gives up width on its left and keeps its right edge.
    QVERIFY(box->x() > label->geometry().right());
    QCOMPARE(box->geometry().right(), 112 + 200 - 1);
    // Buttons in a row move along and keep their gap.
    QCOMPARE(two->x() - one->geometry().right(), 45 - (8 + 30 - 1));
    QVERIFY(far->x() > two->geometry().right());
    QCOMPARE(over->geometry(), QRect(20, 60, 10, 17));
    QVERIFY(size.width() >= far->geometry().right() + 1);
    QCOMPARE(size.height(), 120);

    // Fitted once, the form stays as it is.
    const QRect twoWas = two->geometry();
    QCOMPARE(form::fitted(&form, form.size()), size);
    QCOMPARE(two->geometry(), twoWas);
}

void TstFormFit::everyFormShowsItsTexts_data() {
    QTest::addColumn<Opener>("open");
    QTest::newRow("main window") << Opener([](Program& p) -> QWidget* { return p.w.get(); });
    QTest::newRow("settings") << Opener([](Program& p) { return p.run("MnuSettings", "Setting"); });
    QTest::newRow("about box") << Opener([](Program& p) { return p.run("MnuAbout", "FrmAbout"); });
    QTest::newRow("file viewer") << Opener([](Program& p) { return p.run("MnuFileView", "FrmView"); });
    QTest::newRow("master browser") << Opener([](Program& p) { return p.run("MnuMaster", "frmVIDEO"); });
    QTest::newRow("record form") << Opener([](Program& p) -> QWidget* {
        auto* browser = qobject_cast<FrmVideo*>(p.run("MnuMaster", "frmVIDEO"));
        browser->button(1)->trigger();
        QTest::qWait(20);
        return p.w->child(QStringLiteral("Mast"));
    });
    QTest::newRow("query filter") << Opener([](Program& p) -> QWidget* {
        auto* browser = qobject_cast<FrmVideo*>(p.run("MnuMaster", "frmVIDEO"));
        browser->button(7)->trigger();
        QTest::qWait(20);
        return p.w->child(QStringLiteral("FRMVALID"));
    });
    QTest::newRow("common message") << Opener([](Program& p) -> QWidget* {
        QWidget* f = p.run("MnuSendfileCommonMessage", "FrmCommonMsg");
        f->findChild<QAbstractButton*>(QStringLiteral("OptGrp"))->click();
        return f;
    });
    QTest::newRow("attachment selector")
        << Opener([](Program& p) { return p.run("MnuSelectFiles", "FILE"); });
    QTest::newRow("attachment selector, upload frame") << Opener([](Program& p) -> QWidget* {
        QWidget* f = p.run("MnuSelectFiles", "FILE");
        f->findChild<QWidget*>(QStringLiteral("Frame1"))->show();
        return f;
    });
    QTest::newRow("prefix dialog") << Opener([](Program& p) -> QWidget* {
        auto* d = new FrmFileName(p.rs, *p.w, p.w.get());
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        QTest::qWait(20);
        return d;
    });
}

void TstFormFit::everyFormShowsItsTexts() {
    QFETCH(Opener, open);
    Program p;
    QWidget* shown = open(p);
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    saveShot(shown->isWindow() ? shown : form::frameOf(shown),
             QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u','));
    const QStringList cut = cutTexts(shown);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// Names and addresses show whole while the grid has room for them.
void TstFormFit::browserColumnsShowTheirContent() {
    Program p;
    auto* browser = qobject_cast<FrmVideo*>(p.run("MnuMaster", "frmVIDEO"));
    QVERIFY(browser);
    QTableView* grid = browser->DBGrid1;
    QHeaderView* header = grid->horizontalHeader();
    int used = 0;
    for (int c = 0; c < header->count(); ++c) {
        QVERIFY2(header->sectionSize(c) >= static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c),
                 qPrintable(QStringLiteral("column %1").arg(c)));
        used += header->sectionSize(c);
    }
    QVERIFY(used <= grid->viewport()->width());

    // Narrower than its content, the grid keeps every column's head readable and scrolls.
    form::frameOf(browser)->resize(420, 300);
    QTest::qWait(20);
    for (int c = 0; c < header->count(); ++c)
        QVERIFY(header->sectionSize(c) >= header->sectionSizeHint(c));
}

QTEST_MAIN(TstFormFit)
#include "tst_form_fit.moc"
