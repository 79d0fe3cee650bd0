#include "split/vyaj_badla.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/client_pages.h"
#include "split/run_frame.h"

namespace split {

namespace {

bool isAnalysisHeading(QByteArrayView line) {
    return text::containsNoCase(line, "VYAJ BADLA ANALYSIS");
}

// The code line is the 2nd after the heading, or the 4th after a page end; the code is its
// columns 8-13.
constexpr ClientPageLayout kLayout{isAnalysisHeading, 2, 8, 6, 4};

// The client's own file, when the code can stand in a file name; otherwise empty.
QString ownFile(const RunState& rs, QByteArrayView field) {
    const QString name = text::fromLatin1(text::trimBlanks(field));
    if (!isFileNamePart(name))
        return {};
    return rs.OutFolder + rs.FilePrefix + QStringLiteral("_") + name + QStringLiteral(".PRN");
}

}  // namespace

const SplitterSpec& vyajBadlaSpec() {
    static const SplitterSpec spec{QStringLiteral("VB"), Reading::Lines, AllFormatTests, {},
                                   PrnFilter};
    return spec;
}

void splitVyajBadla(SplitRun& run) {
    RunState& rs = run.rs;
    const QByteArray header = run.readLine();
    QByteArray text;
    QByteArray line;
    if (run.readLine(line)) {
        text += line;
        text += "\r\n";
    }
    ClientPageHooks hooks;
    hooks.takeClient = [&](const QByteArray& field, bool atPageEnd) {
        if (atPageEnd)
            return;
        const QString file = ownFile(rs, field);
        run.ui.setStatus(QStringLiteral("Spliting your ") + run.printFile() +
                         QStringLiteral(" into ") + (file.isEmpty() ? localFile(rs) : file));
    };
    // Every code gets its own file, in the master or not; a code that cannot be a file name
    // (blank, before any heading, or holding other characters) sends its text to the shared
    // local file, logged. A client met again is appended to.
    hooks.write = [&](const QByteArray& field, const QByteArray& text) {
        const QString file = ownFile(rs, field);
        if (file.isEmpty()) {
            run.nobody(field);
            run.write(header, text);
        } else {
            run.write(ClientTargets{file, {}}, header, text);
        }
    };
    run.unwritten().header = header;
    splitClientPages(run, kLayout, std::move(text), hooks);
}

}  // namespace split

void MnuVyajBadla(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::vyajBadlaSpec(), split::splitVyajBadla);
}
