#pragma once

#include <QString>

// The list of changes of newer versions turned into the page the update window shows.
namespace support {

// The running version as the list writes it: "12.0.4".
QString RunningVersionText();

// "&amp;", then "&lt;", then "&gt;" replaced, each over the whole text.
QString UnescapeChanges(const QString& text);
// Drops the entry of the running version and every older one after it: the text is cut
// before the last "<br" that lies wholly before the two characters ahead of the version's
// first occurrence. Unchanged when the version does not occur or no such "<br" exists.
QString CutAtVersion(const QString& text, const QString& version);
// Every tag beginning with "<a" up to the next "</a>" is replaced by the text between the
// tag's ">" and the "</a>". A tag without its ">" before the "</a>" goes with its text; a
// tag without a "</a>" ends the work. Each pass shortens the text, so the loop ends.
QString ReplaceLinksWithTexts(const QString& text);
// The whole page: unescaped, cut at the version, framed in "<HTML><body>", links replaced
// by their texts, and "Смотреть все изменения >>" removed.
QString BuildChangesPage(const QString& changes, const QString& runningVersion);
// The notice shown under the list.
QString UpdateNotice();

} // namespace support
