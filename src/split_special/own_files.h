#pragma once
// The files of a run that names each client's file after his code without the client master.
// A file is made anew at its first write of the run and appended to at the later ones, so a
// client met twice in one print file keeps both stretches. A code that cannot name a file in
// the output folder sends its text to the shared local file, the run's nobody() logging the
// code. These files are written here, not through the page writer: they follow their own rule
// (made anew at the first write of the run, no clean-up of the prefix's files at the first
// write, no line end added), and no master names them.
#include <QByteArrayView>
#include <QSet>
#include <QString>

namespace split {
class SplitRun;
}

namespace split_special {

class OwnFiles {
public:
    explicit OwnFiles(split::SplitRun& run) : run_(run) {}

    // The file the code's text goes to.
    QString target(QByteArrayView code) const;
    // The file's first write of the run: head then body, replacing a file of that name; a later
    // write appends body, after head again when repeatHead.
    void write(QByteArrayView code, QByteArrayView head, QByteArrayView body, bool repeatHead = false);
    // The same for text whose owner the layout leaves unknown: the shared local file, the code
    // (blank, or as far as it was read) in the missing-code log.
    void writeOwnerless(QByteArrayView head, QByteArrayView body, bool repeatHead = false, QByteArrayView code = {});

private:
    void writeFile(const QString& file, QByteArrayView head, QByteArrayView body, bool repeatHead);

    split::SplitRun& run_;
    QSet<QString> made_;  // the files this run made (upper case)
};

}  // namespace split_special
