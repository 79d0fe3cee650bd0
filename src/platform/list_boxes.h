#pragma once
// The forms run time's drive, folder and file lists. They show DOS paths and walk the Linux
// folders behind the drive links; names and patterns match without regard to letter case.
#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace dos {
class DosFs;
}

namespace lists {

// The error of a drive that has no link or whose link leads nowhere.
constexpr int DeviceUnavailable = 68;

// Drive letters ("C", "Z") that have a link in the program folder's dosdevices, sorted.
QStringList driveLetters(const dos::DosFs& fs);

// Splits a ";"-separated pattern list ("*.PRN;*.TXT") into its patterns, blanks trimmed.
QStringList splitPatterns(const QString& patterns);

}  // namespace lists

// The drive list: one entry per drive link. drive() is the chosen drive as "c:".
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(const dos::DosFs& fs, QWidget* parent = nullptr);

    QString drive() const;
    // The first character names the drive ("C:\" and "c" both choose c:). A drive without
    // link raises 68; an empty text changes nothing. driveChanged follows a change.
    void setDrive(const QString& drive);
    // Lists the drives again; the chosen drive stays chosen while its link exists.
    void refresh();

signals:
    void driveChanged();

private:
    void chooseIndex(int index);

    const dos::DosFs& fs_;
    QChar current_;
};

// The folder list: the current folder's ancestors from the drive's root, the current folder,
// then its subfolders. A double click or Enter on an entry makes it the current folder.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(const dos::DosFs& fs, QWidget* parent = nullptr);

    // The current folder in DOS form, as the file system spells it: "C:\REPORTS", "C:\".
    QString path() const { return path_; }
    // "D:" alone goes to the folder last current on drive D:; a path without drive is taken
    // on the current drive, one without leading backslash below the current folder.
    // 68 for a drive without link or whose link leads nowhere, 76 for a missing folder;
    // the current folder stays then. pathChanged follows a change.
    void setPath(const QString& path);
    // Reads the subfolders again.
    void refresh();
    // The full DOS path of entry i.
    QString entryPath(int i) const;

signals:
    void pathChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString resolve(const QString& path) const;
    void fill();
    void openEntry(QListWidgetItem* item);

    const dos::DosFs& fs_;
    QString path_;
    QHash<QChar, QString> lastOnDrive_;
};

// The file list: the files of one folder whose names match one of the patterns, sorted as the
// platform lists them. Entries are bare file names.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(const dos::DosFs& fs, QWidget* parent = nullptr);

    QString path() const { return path_; }
    // A DOS folder (76 when missing; the list stays then). pathChanged follows a change.
    void setPath(const QString& path);
    QString pattern() const { return pattern_; }
    // ";"-separated patterns; an empty text lists nothing. patternChanged follows a change.
    void setPattern(const QString& pattern);
    // The entry at the current position, or empty.
    QString fileName() const;
    // Reads the folder again.
    void refresh();

    QStringList entries() const;
    QStringList selectedEntries() const;  // in list order

signals:
    void pathChanged();
    void patternChanged();

private:
    const dos::DosFs& fs_;
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};
