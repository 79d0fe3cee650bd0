// The routing grammar of the outstanding statement, badla option: pages whose code heading
// names the client three lines below it, the 11th line after a page end.
#include "split/outstanding_badla.h"
#include "split/client_pages_print_file.h"

namespace {

// Built once, on the first call, as a function-local static; the generator, code-field reader and
// cut-end judge all read this one layout, so they always agree on the page shape.
const routing_pages::Layout& layout() {
    static const routing_pages::Layout l{
        "                    ACME SHARE BROKERS LIMITED",
        {"                    ACME SHARE BROKERS LIMITED",
         "              OUTSTANDING STATEMENT - BADLA OPTION",
         "                                              Date : 02/01/2004",
         "Settlement   : 2004001",
         "----------------------------------------------------------------",
         "Branch : Fort",
         "----------------------------------------------------------------"},
        "         -QUANTITY  -CODE-   -NAME-",
        {"----------------------------------------------------------------",
         "                             CLIENT NAME"},
        21,
        "         (client details continued)",
        {"K17", "B22", "A05", "C31", "D44", "X99"},
        11};
    return l;
}

routing::Grammar outstandingBadla() {
    routing::Grammar g;
    g.name = QStringLiteral("outstanding_badla");
    g.master = routing::usualMaster();
    // Each call builds a new PrintFile from the shared layout and the given seed and returns what
    // its make() writes.
    g.generate = [](quint32 seed) { return routing_pages::PrintFile(layout(), seed).make(); };
    g.codeFields = [](const QByteArray& in) { return routing_pages::codeFields(layout(), in); };
    // The cut offset is handed through unchanged; the layout-aware judge decides what it means.
    g.cutEnd = [](const QByteArray& in, qsizetype cut) { return routing_pages::cutEnd(layout(), in, cut); };
    g.command = MnuSplitfilesOutstandingBadla;
    return g;
}

// A namespace-scope object, so the grammar factory is handed to the registry during static
// initialization.
const routing::RegisterGrammar registered(outstandingBadla);

}  // namespace
