#include "html/page_files.h"

#include "frame/run_state.h"
#include "html/layout_store.h"
#include "platform/dao.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"

#include <utility>

namespace html {

void appendEscaped(QByteArray& out, QByteArrayView text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

QByteArray escaped(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

PageFiles::PageFiles(RunState& r, Ui& u)
    : rs(r), ui(u), own_(std::make_unique<split::OutputFolder>(r, r.OutFolder, QString())) {}

PageFiles::PageFiles(split::SplitRun& run) : rs(run.rs), ui(run.ui), run_(&run) {}

PageFiles::~PageFiles() {
    try {
        flush();
    } catch (...) {
        // A failed write ends the run already; the page keeps what reached it.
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
    // Within a run the blocks of one page are gathered and go out in one write when another
    // page is named, when the gathered text is large, and when the run's pages close.
    if (page != pending_)
        flush();
    for (const QByteArray& l : lines) {
        block_ += l;
        block_ += "\r\n";
    }
    pending_ = page;
    if (!run_ || block_.size() >= kGatherBytes)
        flush();
}

void PageFiles::flush() {
    if (pending_.isEmpty())
        return;
    const QString page = std::exchange(pending_, QString());
    const QByteArray bytes = std::exchange(block_, QByteArray());
    block_.reserve(bytes.capacity());
    if (run_)
        run_->appendBytes(page, bytes);
    else
        own_->append(page, nullptr, bytes, false);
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
