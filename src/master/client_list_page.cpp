/*
 * Writes the client master's codes, names and email addresses as the HTML page Master.htm in the
 * program folder, then asks the desktop to show it. PrintMastHtm reads the master sorted by name
 * and writes the page through HtmPage, which ends each line with CR LF and writes in blocks. The
 * helpers below write the page head, headings and table cells, each escaping its text through
 * htmlText. The page is written to a temporary file that dos::replaceWhole puts in place of the
 * old one. An error while reading or writing shows in a message box and skips the showing.
 */
#include "master/client_list_page.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/master_table.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

// The page file: one line per write, each ended by CR LF.
class HtmPage {
public:
    // A failed open of any kind is reported as PermissionDenied with the path.
    explicit HtmPage(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly))
            throw AppError(err::PermissionDenied, QStringLiteral("Permission denied: ") + path);
    }
    void line(const QByteArray& bytes) {
        buf_ += bytes;
        buf_ += "\r\n";
        // Once the buffer reaches 65536 bytes (1 << 16) it is written out, so a large page is
        // written in blocks.
        if (buf_.size() >= 1 << 16)
            flush();
    }
    // There is no destructor of its own, so lines still in buf_ reach the file only through close.
    void close() {
        flush();
        if (!file_.flush())
            throw AppError(err::DiskFull, QStringLiteral("Disk full"));
        file_.close();
    }

private:
    void flush() {
        // A short write is reported as a full disk.
        if (file_.write(buf_) != buf_.size())
            throw AppError(err::DiskFull, QStringLiteral("Disk full"));
        buf_.clear();
    }
    QFile file_;
    QByteArray buf_;
};

// The font tag is left open for the colour that cell appends.
const QByteArray kFont = "<font size = 2 face='Verdana, Arial, Helvetica, sans-serif' color=";

void CreateHtmPg(HtmPage& f, const QString& TITLE, const QString& BGCOLOR) {
    f.line("<HTML>");
    f.line("<HEAD>");
    f.line("<META NAME='GENERATOR' Content='Microsoft Developer Studio'>");
    f.line("<META HTTP-EQUIV='Content-Type' content='text/html; charset=iso-8859-1'>");
    // Only the title is escaped; the background colour is written as given.
    f.line("<TITLE>" + htmlText(TITLE) + "</TITLE>");
    f.line("</HEAD>");
    f.line("<BODY bgcolor=" + BGCOLOR.toLatin1() + ">");
}

void HtmHead(HtmPage& f, const QString& XX, qint16 Head) {
    // Head gives the heading level (1 or 2 here) for both the opening and the closing tag.
    const QByteArray level = QByteArray::number(Head);
    f.line("<h" + level + " align = 'center'>");
    f.line("<font size = 3 face='Verdana, Arial, Helvetica, sans-serif'>");
    f.line("<font style='LINE-HEIGHT: 80%' >");
    f.line("<strong>");
    f.line(htmlText(XX));
    f.line("</font>");
    f.line("</STRONG>");
    f.line("</font>");
    f.line("</h" + level + ">");
}

void cell(HtmPage& f, const char* tag, const QString& Color, const QString& Color1, const QString& Border,
          const QString& Allignment, const QString& SSS) {
    // th and td cells share this; border, colours and alignment go into attributes as given, and
    // only the cell text is escaped, so an empty colour writes bgcolor=''.
    f.line(QByteArray("<") + tag + " style='" + Border.toLatin1() + "' bgcolor='" + Color.toLatin1() +
           "' align = '" + Allignment.toLatin1() + "' >");
    f.line(kFont + Color1.toLatin1() + " >");
    f.line(htmlText(SSS));
    f.line("</font>");
    f.line(QByteArray("</") + tag + ">");
}

void TblHead(HtmPage& f, const QString& Color, const QString& Color1, const QString& Border,
             const QString& Allignment, const QString& SSS) {
    cell(f, "th", Color, Color1, Border, Allignment, SSS);
}

void Htmcol(HtmPage& f, const QString& Color, const QString& Color1, const QString& Border,
            const QString& Allignment, const QString& SSS) {
    cell(f, "td", Color, Color1, Border, Allignment, SSS);
}

}  // namespace

QByteArray htmlText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Characters above 0xFF become numeric references, and a surrogate pair counts as one
        // character, so U+1F600 gives "&#128512;". The rest are single Latin-1 bytes, matching the
        // page's iso-8859-1 charset.
        if (c == u'&')
            out += "&amp;";
        else if (c == u'<')
            out += "&lt;";
        else if (c == u'>')
            out += "&gt;";
        else if (c > 0xFF)
            out += "&#" + QByteArray::number(uint(c)) + ';';
        else
            out += char(c);
    }
    return out;
}

bool OpenURL(const QString& sURL) { return shell::openDocument(sURL); }

void PrintMastHtm(RunState& rs, Ui& ui, const QString& titleStrip,
                  const std::function<bool(const QString&)>& openURL) {
    QString page;
    try {
        std::shared_ptr<dao::Database> db =
            dao::Database::open(rs.programFile(QStringLiteral("DRAVO.MDB")), false);
        std::unique_ptr<dao::Recordset> r = db->openRecordset(
            QStringLiteral("select msaccode,msacname,msemail from master order by msacname"),
            dao::RecordsetType::Dynaset);
        // With an empty master no page is written, and any older Master.htm stays as it was.
        if (r->recordCount() == 0) {
            ui.msgBox(QStringLiteral("No records..."));
            return;
        }
        page = rs.programFile(QStringLiteral("Master.htm"));
        // The page replaces the older one only once it is complete.
        dos::replaceWhole(page, dos::Whole::File, [&](const QString& temp) {
            HtmPage f(temp);
            CreateHtmPg(f, QStringLiteral("Client Master for Vantrell with Email Address"), QStringLiteral("#F7F3E1"));
            HtmHead(f, QStringLiteral("-:Zuduz:-"), 1);
            HtmHead(f, titleStrip, 2);
            f.line("<table>");
            f.line("<hr>");
            f.line("<tr>");
            const QString border = QStringLiteral("BORDER-BOTTOM: black thin solid");
            const QString head = QStringLiteral("#660000");
            TblHead(f, {}, head, border, QStringLiteral("middle"), QStringLiteral("Code"));
            TblHead(f, {}, head, border, QStringLiteral("Middle"), QStringLiteral("Name"));
            TblHead(f, {}, head, border, QStringLiteral("Middle"), QStringLiteral("Email Address"));
            f.line("</tr>");
            const QString left = QStringLiteral("left");
            // Rows come in name order because the query sorts by msacname.
            for (r->moveFirst(); !r->eof(); r->moveNext()) {
                f.line("<tr>");
                Htmcol(f, {}, QStringLiteral("330099"), {}, left, r->value(QStringLiteral("msaccode")).toString());
                Htmcol(f, {}, QStringLiteral("330099"), {}, left, r->value(QStringLiteral("msacname")).toString());
                Htmcol(f, {}, QStringLiteral("ff0000"), {}, left, r->value(QStringLiteral("msemail")).toString());
                f.line("</tr>");
            }
            f.line("</table>");
            f.line("</BODY>");
            f.line("</HTML>");
            // Closing inside the callback writes the last block and reports a full disk while
            // still within the try.
            f.close();
        });
    } catch (const AppError& e) {
        // Errors from opening the database, the query and the writing all end here, and the page
        // is not shown.
        ui.msgBox(errorBoxText(e, 2));
        return;
    }
    bool shown = false;
    try {
        // An error from the opener counts as a false return, so both lead to the message below.
        shown = openURL(page);
    } catch (const AppError&) {
        shown = false;
    }
    // The page stays written either way, and the message gives its path with native separators.
    if (!shown)
        ui.msgBox(QStringLiteral("The client list is written to ") + QDir::toNativeSeparators(page) +
                  QStringLiteral(",") + QStringLiteral("\r\n") +
                  QStringLiteral("but no program is set up on this desktop to show HTML pages."));
}
