/*
 * Shows the program's message boxes and its open-file dialog, and holds back user input while a
 * command runs. messageBox builds an AnswerBox whose default and escape buttons follow the set of
 * buttons asked for. OpenFileDialog turns the program's filter text into FilterItems with
 * parseFilter and gives the toolkit dialog name filters built by toolkitNameFilters. It also keeps
 * the chosen item's own patterns in patterns_ for lists(). accept() and chosenDosPath() together
 * return the picked file in DOS form through the DosFs the dialog holds by reference. InputBlock
 * filters every event of the application from its construction to its destruction.
 */
#include "platform/forms.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/dos_path.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QUrl>

#include <functional>

namespace forms {

namespace {

// A question with Yes and No and no Cancel can only be answered by a button: Escape and the
// close box do nothing, so that no answer is given by a slip of the hand.
class AnswerBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Set by messageBox before exec; while true, Escape is swallowed and a close request is
    // refused until a button has been clicked.
    bool needsAnswer = false;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Accepting the key without passing it on keeps QMessageBox from pressing an escape button
        // or closing the box.
        if (needsAnswer && e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        // A clicked button means an answer was given, so the close that follows it goes ahead; any
        // other close is ignored.
        if (needsAnswer && !clickedButton()) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

}  // namespace

QString programName() { return QStringLiteral("Vantrell"); }

QMessageBox::StandardButton messageBox(QWidget* parent, const QString& text,
                                       QMessageBox::StandardButtons buttons,
                                       const QString& title, QMessageBox::Icon icon) {
    AnswerBox box(icon, title.isEmpty() ? programName() : title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // Example: Yes|No gives true; Yes|No|Cancel gives false because Cancel is itself a way out.
    // When true, the close box is also removed from the frame.
    box.needsAnswer = buttons.testFlag(QMessageBox::Yes) && buttons.testFlag(QMessageBox::No) &&
                      !buttons.testFlag(QMessageBox::Cancel);
    if (box.needsAnswer)
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The first button in the platform's order (OK, Yes) is the default.
    for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No,
                                          QMessageBox::Cancel}) {
        // Example: Yes|No|Cancel makes Yes the default, No|Cancel makes No the default.
        if (buttons.testFlag(b)) {
            box.setDefaultButton(b);
            break;
        }
    }
    // Escape maps to Cancel when present, and a lone OK lets Escape press OK; other sets get no
    // escape button here.
    if (buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons == QMessageBox::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // NoButton when the box ended without a button click.
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

QStringList toolkitNameFilters(const QString& dosPattern) {
    QString p = dosPattern;
    // The toolkit reads "[" as the start of a set; the platform has none.
    p.replace(u'[', QStringLiteral("[[]"));
    const qsizetype dot = p.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : p.mid(dot + 1);
    QStringList out;
    // The extension is all stars, as in "*" or "**"; an empty extension, as in "NAME.", falls
    // through to the loop below.
    if (dot >= 0 && !ext.isEmpty() && ext.count(u'*') == ext.size()) {
        // "NAME.*": with any extension, or none.
        out << p;
        const QString base = p.left(dot);
        // A base ending in "*" other than "*" itself adds nothing; "*" alone replaces the list,
        // since it matches every name.
        if (!base.endsWith(u'*'))
            out << base;
        else if (base == u"*")
            out = QStringList{base};
        return out;
    }
    // Each "?" at the end of the pattern's extension may stand for none.
    qsizetype trailing = 0;
    // Counts the run of "?" at the end of the extension; without a dot there is no extension and
    // the count stays 0.
    while (dot >= 0 && trailing < ext.size() && ext.at(ext.size() - 1 - trailing) == u'?')
        ++trailing;
    for (qsizetype drop = 0; drop <= trailing; ++drop) {
        QString v = p.left(p.size() - drop);
        if (v.endsWith(u'.'))
            v.chop(1);  // "NAME." is the name without an extension
        if (!out.contains(v))
            out << v;
    }
    return out;
}

// Reads the parts in pairs, description then pattern list: "Text|*.txt|All|*.*" gives two items,
// and "A|*.a|" gives one, because its empty trailing part is skipped. An empty text splits to one
// empty part and gives no item.
QList<FilterItem> parseFilter(const QString& filter) {
    QList<FilterItem> items;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 <= parts.size(); i += 2) {
        const QString description = parts[i];
        const QString patternText = i + 1 < parts.size() ? parts[i + 1] : QString();
        if (description.isEmpty() && patternText.isEmpty())
            continue;
        FilterItem item;
        item.description = description;
        // An item whose patterns are all blank keeps an empty list, which the dialog treats as
        // every file.
        for (const QString& p : patternText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                item.patterns << t;
        }
        items << item;
    }
    return items;
}

OpenFileDialog::OpenFileDialog(QWidget* parent, const dos::DosFs& fs, const QString& title,
                               const QString& filter, const QString& initDir, int filterIndex)
    : QFileDialog(parent), fs_(fs), items_(parseFilter(filter)) {
    setObjectName(QStringLiteral("CmDialog1"));
    setOption(QFileDialog::DontUseNativeDialog, true);
    // The choices show their descriptions only.
    setOption(QFileDialog::HideNameFilterDetails, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(title.isEmpty() ? QStringLiteral("Open") : title);

    // Letter case never decides what is listed, and a name the filter leaves out is not shown.
    setFilter(QFileDialog::filter() & ~QDir::CaseSensitive);
    // The file model exists only in the toolkit's own dialog. With disables off, names outside the
    // filter are hidden rather than shown greyed.
    if (auto* model = findChild<QFileSystemModel*>())
        model->setNameFilterDisables(false);

    QString start;
    // initDir is tried first, then C:\. toNativeFolder throws AppError for a folder it cannot map,
    // and the home folder is the last fallback.
    for (const QString& dir : {initDir, QStringLiteral("C:\\")}) {
        if (dir.isEmpty())
            continue;
        try {
            start = fs_.toNativeFolder(dir);
            break;
        } catch (const AppError&) {
        }
    }
    setDirectory(start.isEmpty() ? QDir::homePath() : start);

    // The drives, then the user's home, beside the folder list.
    QList<QUrl> places;
    // Only letters whose root toNativeFolder can map become sidebar places; the others are
    // skipped.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        try {
            places << QUrl::fromLocalFile(fs_.toNativeFolder(QLatin1Char(letter) + QStringLiteral(":\\")));
        } catch (const AppError&) {
        }
    }
    places << QUrl::fromLocalFile(QDir::homePath());
    setSidebarUrls(places);

    if (!items_.isEmpty()) {
        // The detail, the toolkit's patterns, is not shown.
        QStringList names;
        for (const FilterItem& item : items_) {
            QStringList shown;
            for (const QString& p : item.patterns)
                shown << toolkitNameFilters(p);
            names << item.description + QStringLiteral(" (") +
                         (shown.isEmpty() ? QStringLiteral("*") : shown.join(u' ')) + u')';
        }
        setNameFilters(names);
        // filterIndex counts from 1 and is clamped: 0 selects the first item, and 9 with two items
        // selects the second.
        const int index = qBound(0, filterIndex - 1, int(items_.size()) - 1);
        selectNameFilter(names[index]);
        // The dialog's name filters only shape the listing, while patterns_ holds the item's own
        // patterns for lists().
        selectFilterItem(index);
        // The chosen filter comes back in its shown form, without the detail.
        connect(this, &QFileDialog::filterSelected, this, [this, names](const QString& chosen) {
            // With details hidden, the signal may carry the bare description instead of the full
            // name, so both forms are compared. Unmatched text gives -1, which empties patterns_.
            int index = -1;
            for (int i = 0; i < names.size() && index < 0; ++i)
                if (chosen == names[i] || chosen == items_[i].description.trimmed())
                    index = i;
            selectFilterItem(index);
        });
    }
}

void OpenFileDialog::selectFilterItem(int index) {
    // An index out of range leaves no patterns, so lists() accepts every name.
    patterns_ = index >= 0 && index < items_.size() ? items_[index].patterns : QStringList();
}

bool OpenFileDialog::lists(const QString& fileName) const {
    if (patterns_.isEmpty())
        return true;
    for (const QString& p : patterns_)
        if (dos::wildcardMatch(p, fileName))
            return true;
    return false;
}

void OpenFileDialog::accept() {
    chosen_.clear();
    const QStringList files = selectedFiles();
    // Only a single name that does not exist as typed is looked up, e.g. "report.prn" typed for a
    // stored "REPORT.PRN".
    if (files.size() == 1 && !QFileInfo::exists(files.first())) {
        const QFileInfo typed(files.first());
        const QDir dir = typed.absoluteDir();
        // Hidden and system files are searched too. The first case-insensitive match in
        // entryList's order wins.
        for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (e.compare(typed.fileName(), Qt::CaseInsensitive) == 0) {
                chosen_ = dir.filePath(e);
                // QDialog::accept is called directly, skipping QFileDialog's own handling of the
                // name as typed; chosen_ carries the stored spelling.
                QDialog::accept();
                return;
            }
        }
    }
    QFileDialog::accept();
}

std::optional<QString> OpenFileDialog::chosenDosPath() const {
    if (result() != QDialog::Accepted)
        return std::nullopt;
    // chosen_, set by accept(), comes before selectedFiles() because it holds the spelling found
    // on disk.
    if (!chosen_.isEmpty())
        return fs_.toDos(chosen_);
    const QStringList files = selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return fs_.toDos(files.first());
}

std::optional<QString> openFile(QWidget* parent, const dos::DosFs& fs, const QString& title,
                                const QString& filter, const QString& initDir, int filterIndex) {
    OpenFileDialog dialog(parent, fs, title, filter, initDir, filterIndex);
    // chosenDosPath can still give nullopt when the selection is empty.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenDosPath();
}

// ---- InputBlock --------------------------------------------------------------------------

InputBlock::InputBlock() { QCoreApplication::instance()->installEventFilter(this); }

InputBlock::~InputBlock() {
    // The application may already be gone when the block outlives it, so the pointer is checked.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the event before it reaches any object, since the filter sits on the
    // application.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    case QEvent::Close:
        // The window system's close box; the program's own closing goes on.
        if (event->spontaneous()) {
            // ignore() clears the accepted flag, so the window stays open while the event is
            // consumed here.
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    // Every other event goes on to its target.
    return QObject::eventFilter(watched, event);
}

}  // namespace forms
