/*
 * Supplies the forms run time's drive, folder and file lists and the helpers they share.
 * driveLetters reads the drive links in the program folder's dosdevices, and both DriveListBox and
 * DirListBox build on it. All three boxes map DOS paths to native folders through the DosFs they
 * hold by reference. DirListBox keeps path_ in DOS form plus the last folder per drive, and
 * setPath checks a path through resolve before changing any state. FileListBox lists its folder
 * once per pattern and merges the results with sortAsListed, which also orders the folder names.
 */
#include "platform/list_boxes.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/dos_path.h"
#include "platform/errors.h"

namespace {

// The platform lists names in the order of their upper-case forms.
void sortAsListed(QStringList& names) {
    // Pairs sort by upper-case form, then by exact text, so "b.txt", "a.txt", "A.TXT" come out as
    // A.TXT, a.txt, b.txt.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString& n : std::as_const(names))
        keyed.emplace_back(n.toUpper(), n);
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    // Equal names end up next to each other, so comparing with the last kept name drops a file
    // listed by two patterns.
    for (auto& [key, name] : keyed)
        if (names.isEmpty() || names.back() != name)
            names << name;
}

QString rootOf(QChar drive) {
    return QString(drive) + QStringLiteral(":\\");
}

}  // namespace

namespace lists {

QStringList driveLetters(const dos::DosFs& fs) {
    const QStringList names =
        QDir(fs.programFolder() + QStringLiteral("/dosdevices"))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList out;
    for (const QString& n : names) {
        // Only two-character names made of an ASCII letter and a colon count; "c:" and "C:" both
        // give "C", kept once. Whether the link leads anywhere is not checked here.
        if (n.size() != 2 || n[1] != u':' || n[0].unicode() > 0x7f || !n[0].isLetter())
            continue;
        const QString letter = n.left(1).toUpper();
        if (!out.contains(letter))
            out << letter;
    }
    out.sort();
    return out;
}

QStringList splitPatterns(const QString& patterns) {
    QStringList out;
    for (const QString& p : patterns.split(u';')) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

}  // namespace lists

// ---- DriveListBox ----------------------------------------------------------------------

DriveListBox::DriveListBox(const dos::DosFs& fs, QWidget* parent) : QComboBox(parent), fs_(fs) {
    refresh();
    const int c = findData(QStringLiteral("C"));
    // C is preferred, else the first listed drive. On this first choice chooseIndex sets current_
    // without emitting driveChanged.
    chooseIndex(c >= 0 ? c : (count() > 0 ? 0 : -1));
    // Connected only after the first choice, so construction emits nothing.
    connect(this, &QComboBox::currentIndexChanged, this, &DriveListBox::chooseIndex);
}

QString DriveListBox::drive() const {
    // Empty before any drive was chosen. Item data hold the upper-case letter, and the shown text
    // is lower case.
    return current_.isNull() ? QString() : QString(current_.toLower()) + u':';
}

void DriveListBox::setDrive(const QString& drive) {
    if (drive.isEmpty())
        return;
    const QString letter = drive.left(1).toUpper();
    int i = findData(letter);
    // An unknown letter triggers one re-read of the links, for a drive linked after the list was
    // built.
    if (i < 0) {
        refresh();
        i = findData(letter);
    }
    if (i < 0)
        throw AppError(lists::DeviceUnavailable);
    {
        // Signals are blocked so chooseIndex runs once, below. Calling it directly also covers a
        // combo that already shows index i while current_ names another drive.
        const QSignalBlocker block(this);
        setCurrentIndex(i);
    }
    chooseIndex(i);
}

void DriveListBox::refresh() {
    // Blocking signals keeps clear() and addItem() from calling chooseIndex; current_ is left
    // unchanged.
    const QSignalBlocker block(this);
    clear();
    for (const QString& letter : lists::driveLetters(fs_))
        addItem(letter.toLower() + u':', letter);
    const int i = current_.isNull() ? -1 : findData(QString(current_));
    if (i >= 0)
        setCurrentIndex(i);
}

void DriveListBox::chooseIndex(int index) {
    if (index < 0)
        return;
    const QString letter = itemData(index).toString();
    // Choosing the same drive again changes nothing and emits nothing.
    if (letter.isEmpty() || letter[0] == current_)
        return;
    const bool first = current_.isNull();
    current_ = letter[0];
    if (!first)
        emit driveChanged();
}

// ---- DirListBox ------------------------------------------------------------------------

DirListBox::DirListBox(const dos::DosFs& fs, QWidget* parent) : QListWidget(parent), fs_(fs) {
    const QStringList drives = lists::driveLetters(fs_);
    QStringList order = drives;
    // C is tried first, then every linked drive in order; the first whose root folder exists
    // becomes the start. With none, path_ stays empty and the list is blank.
    order.prepend(QStringLiteral("C"));
    for (const QString& d : std::as_const(order)) {
        if (drives.contains(d) && fs_.folderExists(rootOf(d[0]))) {
            path_ = rootOf(d[0]);
            break;
        }
    }
    fill();
    connect(this, &QListWidget::itemDoubleClicked, this, &DirListBox::openEntry);
}

// Builds the target in DOS form, then takes its spelling from the native folder. With current
// "C:\REPORTS", "SUB" gives C:\REPORTS\SUB and "\X" gives C:\X. "D:" gives the folder last current
// on D:, or D:\.
QString DirListBox::resolve(const QString& given) const {
    QString t = given;
    t.replace(u'/', u'\\');
    const QChar currentDrive = path_.isEmpty() ? QChar(u'C') : path_[0];
    QChar drive = currentDrive;
    QString rest = t;
    if (t.size() >= 2 && t[1] == u':') {
        drive = t[0].toUpper();
        rest = t.mid(2);
        if (drive.unicode() > 0x7f || !drive.isLetter())
            throw AppError(lists::DeviceUnavailable);
    }
    const QString onDrive = drive == currentDrive && !path_.isEmpty()
                                ? path_
                                : lastOnDrive_.value(drive, rootOf(drive));
    QString target;
    if (rest.isEmpty())
        target = onDrive;
    else if (rest.startsWith(u'\\'))
        target = QString(drive) + u':' + rest;
    else
        target = onDrive + (onDrive.endsWith(u'\\') ? QString() : QStringLiteral("\\")) + rest;

    // A drive whose root cannot be found raises 68 before the folder itself is tried. A folder
    // that cannot be mapped raises err::PathNotFound.
    if (!fs_.folderExists(rootOf(drive)))
        throw AppError(lists::DeviceUnavailable);
    QString native, root;
    try {
        native = fs_.toNativeFolder(target);
        root = fs_.toNativeFolder(rootOf(drive));
    } catch (const AppError&) {
        throw AppError(err::PathNotFound);
    }
    // The native root is cut off the front and the remaining parts are joined with backslashes;
    // e.g. root "/d" and native "/d/Reports/2020" give C:\Reports\2020.
    const QStringList parts = native.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    return rootOf(drive) + parts.join(u'\\');
}

void DirListBox::setPath(const QString& path) {
    // resolve throws before any member changes, so a failing path leaves the current folder and
    // the list as they were.
    const QString next = resolve(path);
    if (next == path_) {
        fill();
        return;
    }
    // The folder being left is remembered for its drive, which resolve uses for a bare "D:".
    if (!path_.isEmpty())
        lastOnDrive_.insert(path_[0], path_);
    path_ = next;
    fill();
    emit pathChanged();
}

void DirListBox::refresh() {
    fill();
}

QString DirListBox::entryPath(int i) const {
    const QListWidgetItem* it = item(i);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

void DirListBox::fill() {
    clear();
    if (path_.isEmpty())
        return;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The first three characters are the drive root, as resolve and the constructor build path_.
    const QString root = path_.left(3);
    const QStringList parts = path_.mid(3).split(u'\\', Qt::SkipEmptyParts);

    // Each level indents by two spaces. The item data hold the full DOS path that entryPath and
    // openEntry read.
    auto add = [this](const QIcon& icon, int depth, const QString& text, const QString& full) {
        auto* it = new QListWidgetItem(icon, QString(depth * 2, u' ') + text, this);
        it->setData(Qt::UserRole, full);
        return it;
    };
    // Example for C:\A\B: "c:\" at depth 0, "A" at 1, "B" at 2 and B's subfolders at 3, with B
    // made the current item.
    QListWidgetItem* current = add(open, 0, root.toLower(), root);
    QString full = root;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        full = (i == 0 ? full : full + u'\\') + parts[i];
        current = add(open, int(i) + 1, parts[i], full);
    }
    QStringList subs;
    try {
        // A folder that can no longer be mapped shows its ancestors and no subfolders.
        subs = QDir(fs_.toNativeFolder(path_)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    } catch (const AppError&) {
    }
    sortAsListed(subs);
    const QString base = path_.endsWith(u'\\') ? path_ : path_ + u'\\';
    for (const QString& s : std::as_const(subs))
        add(closed, int(parts.size()) + 1, s, base + s);
    setCurrentItem(current);
}

void DirListBox::openEntry(QListWidgetItem* item) {
    if (!item)
        return;
    try {
        setPath(item->data(Qt::UserRole).toString());
    } catch (const AppError&) {
        fill();  // the folder went away meanwhile
    }
}

void DirListBox::keyPressEvent(QKeyEvent* event) {
    // Enter opens the highlighted entry instead of the list's default handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- FileListBox -----------------------------------------------------------------------

FileListBox::FileListBox(const dos::DosFs& fs, QWidget* parent) : QListWidget(parent), fs_(fs) {}

void FileListBox::setPath(const QString& path) {
    // Called only for the AppError it raises on a missing folder, before path_ changes; the native
    // path is not kept.
    fs_.toNativeFolder(path);
    // Paths are compared as exact text, so a change of letter case alone also emits pathChanged.
    const bool changed = path != path_;
    path_ = path;
    refresh();
    if (changed)
        emit pathChanged();
}

void FileListBox::setPattern(const QString& pattern) {
    const bool changed = pattern != pattern_;
    pattern_ = pattern;
    refresh();
    if (changed)
        emit patternChanged();
}

QString FileListBox::fileName() const {
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}

void FileListBox::refresh() {
    QStringList names;
    if (!path_.isEmpty()) {
        // Each pattern is listed on its own and its failures skipped; names matched by several
        // patterns are merged by sortAsListed. An empty pattern text or an empty path lists
        // nothing.
        for (const QString& p : lists::splitPatterns(pattern_)) {
            try {
                names << fs_.list(path_, p);
            } catch (const AppError&) {
                // A pattern that can match nothing, or a folder gone meanwhile, lists nothing.
            }
        }
    }
    sortAsListed(names);
    clear();
    addItems(names);
}

QStringList FileListBox::entries() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

QStringList FileListBox::selectedEntries() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            out << item(i)->text();
    return out;
}
