#pragma once
// The client list page: the whole client master as one HTML page "Master.htm" in the program
// folder (code, name and addresses in name order under the firm's name), opened with the
// desktop's handler for HTML pages.
#include <QByteArray>
#include <QString>

#include <functional>

struct RunState;
class Ui;

// Writes the page and hands it to openURL. An empty master gives "No records..." and leaves an
// older page as it was. A database or file error gives its number, two blanks and its text;
// the older page then stays too. When openURL reports that nothing could show the page, a box
// says so and names where the page is. titleStrip is the main window's title strip text.
void PrintMastHtm(RunState& rs, Ui& ui, const QString& titleStrip,
                  const std::function<bool(const QString&)>& openURL);

// Hands a page to the desktop's handler for its type; true when the desktop took it.
bool OpenURL(const QString& sURL);

// Text for a page declared iso-8859-1: "&", "<" and ">" as entities, characters beyond
// Latin-1 as numeric references, everything else one byte a character.
QByteArray htmlText(const QString& text);
