/*
 * Sends a code's text to the file named after it. When the code names no file, the text goes to
 * the shared local file and nobody() logs the code. Every write ends in writeFile, whose made_ set
 * decides whether a file is new this run.
 */
#include "split_special/own_files.h"

#include "split/client_files.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

namespace split_special {

QString OwnFiles::target(QByteArrayView code) const {
    const QString own = ownFile(run_.rs, code);
    return own.isEmpty() ? split::localFile(run_.rs) : own;
}

void OwnFiles::write(QByteArrayView code, QByteArrayView head, QByteArrayView body, bool repeatHead) {
    const QString own = ownFile(run_.rs, code);
    if (own.isEmpty()) {
        run_.nobody(code);
        writeFile(split::localFile(run_.rs), head, body, repeatHead);
        return;
    }
    writeFile(own, head, body, repeatHead);
}

void OwnFiles::writeOwnerless(QByteArrayView head, QByteArrayView body, bool repeatHead, QByteArrayView code) {
    run_.nobody(code);
    writeFile(split::localFile(run_.rs), head, body, repeatHead);
}

void OwnFiles::writeFile(const QString& file, QByteArrayView head, QByteArrayView body, bool repeatHead) {
    // Upper-cased so that X_ab.PRN and X_AB.PRN count as one file, made only once.
    const QString key = file.toUpper();
    const bool first = !made_.contains(key);
    if (first) {
        if (run_.fileExists(file))
            run_.createFile(file);
        made_.insert(key);
    }
    // The head goes in at a file's first write of the run, and later only on repeatHead.
    if (first || repeatHead)
        run_.appendBytes(file, head);
    run_.appendBytes(file, body);
}

}  // namespace split_special
