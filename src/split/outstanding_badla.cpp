#include "split/outstanding_badla.h"

#include "frame/run_state.h"
#include "platform/text.h"
#include "split/client_pages.h"
#include "split/run_frame.h"

namespace split {

namespace {

bool isCodeHeading(QByteArrayView line) {
    return text::field(line, 10, 17) == QByteArrayView("-QUANTITY  -CODE-");
}

// The client line is the 3rd after the heading, or the 11th after a page end; the client
// field is its columns 21-26.
constexpr ClientPageLayout kLayout{isCodeHeading, 3, 21, 6, 11};

}  // namespace

const SplitterSpec& outstandingBadlaSpec() {
    static const SplitterSpec spec{QStringLiteral("OS"), Reading::Lines, AllFormatTests,
                                   QByteArrayLiteral("49"), PrnFilter};
    return spec;
}

void splitOutstandingBadla(SplitRun& run) {
    const QByteArray header = run.readLine();
    run.unwritten().header = header;
    ClientPageHooks hooks;
    hooks.takeClient = [&](const QByteArray& field, bool) { run.lookup(field); };
    hooks.write = [&](const QByteArray& field, const QByteArray& text) {
        // Text that no client line names (before the first heading, or under a blank client
        // field) goes to the shared local file, logged, never to a client's own file.
        if (text::trimBlanks(QByteArrayView(field)).isEmpty())
            run.nobody(field);
        run.write(header, text);
    };
    splitClientPages(run, kLayout, {}, hooks);
}

}  // namespace split

void MnuSplitfilesOutstandingBadla(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::outstandingBadlaSpec(), split::splitOutstandingBadla);
}
