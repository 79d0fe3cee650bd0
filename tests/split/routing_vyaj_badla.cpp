// The routing grammar of the vyaj badla statement: pages whose analysis heading names the
// client two lines below it, the 4th line after a page end; every code gets a file of its
// own, in the master or not, unless no file name can hold it.
#include "split/vyaj_badla.h"
#include "split/client_pages_print_file.h"

namespace {

const routing_pages::Layout& layout() {
    static const routing_pages::Layout l{
        "VYAJ BADLA STATEMENT PRINTED 02/01/2004",
        {"                 ACME SHARE BROKERS LIMITED"},
        "           VYAJ BADLA ANALYSIS FOR SETTLEMENT 2004001",
        {"------------------------------------------------------------"},
        8,
        "   Scrip                  Qty     Rate   Vyaj",
        {"A12", "B7", "C31", "D44", "A/B", "..", "*", "K 1"},
        4};
    return l;
}

routing::Grammar vyajBadla() {
    routing::Grammar g;
    g.name = QStringLiteral("vyaj_badla");
    // No master is consulted: these only say whose file is whose.
    for (const QByteArray& c : layout().codes)
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return routing_pages::PrintFile(layout(), seed).make(); };
    g.codeFields = [](const QByteArray& in) { return routing_pages::codeFields(layout(), in); };
    g.cutEnd = [](const QByteArray& in, qsizetype cut) { return routing_pages::cutEnd(layout(), in, cut); };
    g.command = MnuVyajBadla;
    g.flagsMatter = false;
    return g;
}

const routing::RegisterGrammar registered(vyajBadla);

}  // namespace
