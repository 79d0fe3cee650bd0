#include "html/page_files.h"

#include "frame/run_state.h"
#include "html/layout_store.h"
#include "platform/dao.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"

#include <cstring>
#include <utility>

namespace html {

namespace {

// How much of a page is gathered before it is written.
constexpr qsizetype kGathered = 1 << 16;

}  // namespace

namespace {

// Where the next character that needs an entity is, or end.
const char* nextSpecial(const char* p, const char* end) {
    for (; p < end; ++p)
        if (*p == '&' || *p == '<' || *p == '>')
            return p;
    return end;
}

}  // namespace

bool needsEscape(QByteArrayView text) {
    return nextSpecial(text.data(), text.data() + text.size()) != text.data() + text.size();
}

void appendEscaped(QByteArray& out, QByteArrayView text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        const char* special = nextSpecial(p, end);
        out.append(p, special - p);
        if (special == end)
            return;
        switch (*special) {
        case '&': out.append("&amp;", 5); break;
        case '<': out.append("&lt;", 4); break;
        default: out.append("&gt;", 4); break;
        }
        p = special + 1;
    }
}

char* escapeInto(char* out, QByteArrayView text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        const char* special = nextSpecial(p, end);
        if (special != p)
            std::memcpy(out, p, size_t(special - p));
        out += special - p;
        if (special == end)
            return out;
        const QByteArrayView entity = *special == '&' ? QByteArrayView("&amp;")
                                      : *special == '<' ? QByteArrayView("&lt;")
                                                        : QByteArrayView("&gt;");
        std::memcpy(out, entity.data(), size_t(entity.size()));
        out += entity.size();
        p = special + 1;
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

PageFiles::PageFiles(split::SplitRun& run) : rs(run.rs), ui(run.ui), run_(&run) { block_.reserve(kGathered + 4096); }

PageFiles::~PageFiles() {
    // A run's error path has written its page already (and reports a write that failed);
    // only a failure of another kind than the run's errors ends it with a page pending.
    try {
        flush();
    } catch (...) {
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
    // The page being gathered is there once its blocks are written: no need to write them now.
    if (run_ && pendingWrite() && page == pendingPage_)
        return true;
    flush();
    return run_ ? run_->fileExists(page) : own_->exists(page);
}

void PageFiles::create(const QString& page) {
    if (!run_) {
        own_->append(page, nullptr, {}, false);
        return;
    }
    // Within a run the page is made with its first blocks, in one write.
    if (page != pendingPage_)
        flush();
    pendingPage_ = page;
    createPending_ = true;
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
    if (block_.size() >= kGathered)
        flush();
}

void PageFiles::appendBlock(const QString& page, QByteArrayView block) {
    if (!run_) {
        own_->append(page, nullptr, block, false);
        return;
    }
    if (page != pendingPage_)
        flush();
    block_ += block;
    pendingPage_ = page;
    if (block_.size() >= kGathered)
        flush();
}

bool PageFiles::pendingWrite() const { return createPending_ || !block_.isEmpty(); }

void PageFiles::flush() {
    if (!pendingWrite())
        return;
    // Gone with the write, whether it works or not: a failed write is not tried again.
    struct Emptied {
        QByteArray& block;
        bool& create;
        ~Emptied() {
            block.resize(0);
            create = false;
        }
    } emptied{block_, createPending_};
    run_->appendBytes(std::exchange(pendingPage_, QString()), block_);
}

const QList<LayoutRecord>& PageFiles::layoutSet(const char* sql, const QByteArray& tag) {
    // Most writers of a page ask for their set every page: by the literal's address first.
    for (const Known& k : known_)
        if (k.sql == sql && k.tag == tag && k.tag.isNull() == tag.isNull())
            return k.records;
    known_.push_back({sql, tag, layoutSet(QLatin1String(sql), tag)});
    return known_.back().records;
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
