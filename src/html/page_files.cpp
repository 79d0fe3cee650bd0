#include "html/page_files.h"

#include "frame/run_state.h"
#include "html/layout_store.h"
#include "platform/dao.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"

#include <utility>

namespace html {

QByteArray escaped(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

PageFiles::PageFiles(RunState& r, Ui& u)
    : rs(r), ui(u), own_(std::make_unique<split::OutputFolder>(r, r.OutFolder, QString())) {}

PageFiles::PageFiles(split::SplitRun& run) : rs(run.rs), ui(run.ui), run_(&run) {}

PageFiles::~PageFiles() {
    try {
        flush();
    } catch (...) {
        // The run is ending on an earlier failure, which is the one reported.
    }
    if (own_) {
        try {
            own_->closeWriters();
        } catch (...) {
            // Every write was flushed as it was made; nothing waits in a handle.
        }
    }
}

bool PageFiles::exists(const QString& page) {
    flush();
    return run_ ? run_->fileExists(page) : own_->exists(page);
}

void PageFiles::create(const QString& page) {
    flush();
    if (run_)
        run_->appendBytes(page, {});
    else
        own_->append(page, nullptr, {}, false);
}

void PageFiles::append(const QString& page, const QList<QByteArray>& lines) {
    if (!run_) {
        QByteArray block;
        for (const QByteArray& l : lines) {
            block += l;
            block += "\r\n";
        }
        own_->append(page, nullptr, block, false);
        return;
    }
    if (page != pendingPage_)
        flush();
    for (const QByteArray& l : lines) {
        block_ += l;
        block_ += "\r\n";
    }
    pendingPage_ = page;
    if (block_.size() >= (1 << 16))
        flush();
}

void PageFiles::flush() {
    if (block_.isEmpty())
        return;
    // Gone before the write: a failed write is not tried again.
    const QString page = std::exchange(pendingPage_, QString());
    const QByteArray bytes = std::exchange(block_, QByteArray());
    run_->appendBytes(page, bytes);
}

const QList<LayoutRecord>& PageFiles::layoutSet(const QString& sql, const QByteArray& tag) {
    const QString key = sql + QChar(0) + text::fromLatin1(tag);
    if (auto it = sets_.constFind(key); it != sets_.constEnd())
        return *it;
    QList<LayoutRecord> records;
    QVariantList params;
    if (!tag.isNull())
        params << text::fromLatin1(tag);
    if (openLayoutSet(rs, sql, params)) {
        dao::Recordset& c = *rs.ContractRs;
        for (; !c.eof(); c.moveNext())
            records.push_back({text::toLatin1(c.value(QStringLiteral("L2")).toString()),
                               text::toLatin1(c.value(QStringLiteral("L1")).toString())});
    }
    return *sets_.insert(key, records);
}

}  // namespace html
