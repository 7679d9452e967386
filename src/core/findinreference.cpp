#include "findinreference.h"

#include "dbhelpers.h"
#include "globals.h"
#include "listview.h"
#include "windowregistry.h"

#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QComboBox>

namespace core {

namespace {

// One find step's view of the list: rows are counted from 1 in the order the user sees.
struct Scan {
    ListView* list;
    int column;
    bool columnValid;
    QString pattern;
    int direction;

    int step() const { return direction == 0 ? 1 : -1; }
    int rows() const { return list->rowCount(); }
    bool matches(long row) const {
        return vb::Like(list->text(static_cast<int>(row - 1), column).toLower(), pattern);
    }
};

// A row that shows in the list's own colours: neither marked nor coloured by its window.
bool isPlain(const ListView* list, long row) {
    const ListModel* model = list->listModel();
    const int source = list->sourceRow(static_cast<int>(row - 1));
    if (model->isMarked(source))
        return false;
    const QColor c = model->colour(source, 1);
    return !c.isValid() || c == QColor(Qt::black);
}

void endRound(const QString& text, long& position) {
    FindState& s = findState();
    prompt::information(text);
    position = s.FindStart;
    s.FindSectionsVisited = -1;
    s.FindWrapped = 0;
    s.FindHits = 0;
    // The find dialog comes back, ready for a new round.
    for (QWidget* w : LoadedWindows())
        if (WindowClassName(w) == QLatin1String("frmSD1") && TaggedMode(w) < 0) {
            w->show();
            w->raise();
        }
}

// Shows the match at row; answers the next position. The mark moves to the match when a
// row was marked before, as the row whose details a window shows is.
void showMatch(const Scan& scan, long row, bool hadMark, bool wrapAtEnd, long& position) {
    FindState& s = findState();
    scan.list->selectRow(static_cast<int>(row - 1));
    scan.list->repaint();
    if (hadMark && isPlain(scan.list, row))
        scan.list->listModel()->setMarked(scan.list->sourceRow(static_cast<int>(row - 1)), true);
    position = row + scan.step();
    ++s.FindHits;
    const long last = scan.direction == 0 ? scan.rows() : 1;
    if (wrapAtEnd && row == last && s.FindWrapped != -1) {
        s.FindWrapped = -1;
        position = scan.direction == 0 ? 1 : scan.rows();
    }
    scan.list->setFocus();
}

// Scans from position in the direction up to the end, or once wrapped up to the row before
// the round's start. Answers the row where the scan stopped, or 0 with a match shown.
struct ScanResult {
    bool matched = false;
    long stoppedAt = 0;
};

ScanResult scanRows(const Scan& scan, bool hadMark, bool wrapAtEnd, long& position) {
    const FindState& s = findState();
    const long n = scan.rows();
    long limit;
    if (s.FindWrapped != -1)
        limit = scan.direction == 0 ? n : 1;
    else
        limit = scan.direction == 0 ? s.FindStart - 1 : s.FindStart + 1;
    long r = position;
    for (; scan.direction == 0 ? r <= limit : r >= limit; r += scan.step()) {
        if (r >= 1 && r <= n && scan.matches(r)) {
            showMatch(scan, r, hadMark, wrapAtEnd, position);
            return {true, r};
        }
    }
    return {false, r};
}

bool pastEnd(const Scan& scan, long row) {
    return scan.direction == 0 ? row > scan.rows() : row < 1;
}

// Moves the section box to the next section in the direction, over empty sections.
void changeSection(const Scan& scan, QComboBox* sections, long& position) {
    FindState& s = findState();
    const int count = sections->count();
    if (count == 0)
        return;
    s.FindSwitchingSection = -1;
    do {
        int index = sections->currentIndex();
        index = scan.direction == 0 ? (index + 1) % count : (index - 1 + count) % count;
        sections->setCurrentIndex(index);
        ++s.FindSectionsVisited;
    } while (scan.rows() == 0 && s.FindSectionsVisited < count);
    if (sections->currentIndex() == s.FindSectionStartIndex)
        s.FindWrapped = -1;
    position = scan.direction == 0 ? 1 : scan.rows();
}

// A list of fewer than three rows is never searched; answers whether it was one.
bool reportedShortList(long rows) {
    if (rows >= 3)
        return false;
    if (rows == 0)
        prompt::warning(QStringLiteral("Справочник пуст! Поиск невозможен."));
    else
        prompt::information(QStringLiteral("Поиск завершен."));
    return true;
}

void singleListSearch(const Scan& scan, long& position) {
    FindState& s = findState();
    const long n = scan.rows();
    if (reportedShortList(n))
        return;
    if (position == s.FindStart && s.FindWrapped == -1 && s.FindHits > 0) {
        endRound(QStringLiteral("Поиск завершен."), position);
        return;
    }
    // A field whose column the list lacks ends the step, as reading its cells failed.
    if (!scan.columnValid)
        return;
    const bool hadMark = scan.list->listModel()->clearMarks();
    for (;;) {
        const ScanResult r = scanRows(scan, hadMark, true, position);
        if (r.matched)
            return;
        if (s.FindWrapped != -1) {
            s.FindWrapped = -1;
            position = scan.direction == 0 ? 1 : n;
            continue;
        }
        if (r.stoppedAt == s.FindStart)
            endRound(s.FindHits > 0 ? QStringLiteral("Поиск завершен.")
                                    : QStringLiteral("Поиск завершен. Образец не найден"),
                     position);
        return;
    }
}

void allSectionsSearch(const Scan& scan, QComboBox* sections, long& position) {
    FindState& s = findState();
    if (scan.rows() < 3 && sections->count() == 1)
        return;
    if (s.FindSectionStartPending == -1) {
        s.FindSectionStartIndex = sections->currentIndex();
        s.FindSectionStartPending = 0;
    }
    if (position == s.FindStart && s.FindWrapped == -1 && s.FindHits > 0) {
        endRound(QStringLiteral("Поиск завершен."), position);
        return;
    }
    // Every section is visited at most a few times in one step; the bound only guards
    // against a list window that refills itself differently from one visit to the next.
    const long guard = 4L * (sections->count() + 2);
    for (long turn = 0; turn < guard; ++turn) {
        scan.list->clearSelection();
        const bool hadMark = scan.list->listModel()->clearMarks();
        if (s.FindWrapped != -1 && (pastEnd(scan, position) || scan.rows() == 0))
            changeSection(scan, sections, position);
        s.FindSwitchingSection = 0;
        if (!scan.columnValid && scan.rows() > 0)
            return;
        const ScanResult r = scanRows(scan, hadMark, false, position);
        if (r.matched)
            return;
        if (s.FindWrapped != -1) {
            changeSection(scan, sections, position);
            s.FindSwitchingSection = 0;
            continue;
        }
        if (r.stoppedAt == s.FindStart && s.FindHits > 0)
            endRound(QStringLiteral("Поиск завершен."), position);
        else if ((r.stoppedAt == 0 || r.stoppedAt == 1) && scan.rows() == 0 && s.FindHits == 0)
            endRound(QStringLiteral("Поиск завершен. Справочник пуст."), position);
        else if (r.stoppedAt == s.FindStart && s.FindHits == 0)
            endRound(QStringLiteral("Поиск завершен. Образец не найден"), position);
        return;
    }
    s.FindSwitchingSection = 0;
}

} // namespace

FindState& findState() {
    static FindState state;
    return state;
}

void RestartFindRound(long row) {
    FindState& s = findState();
    s.FindStart = row;
    s.FindPosition = row;
    s.FindHits = 0;
    s.FindWrapped = 0;
    s.FindSectionsVisited = -1;
}

void RestartFindRoundFromPosition() {
    FindState& s = findState();
    s.FindHits = 0;
    s.FindSectionStartPending = -1;
    s.FindSectionsVisited = -1;
    s.FindWrapped = 0;
    s.FindStart = s.FindPosition;
}

bool IsSectionedMode(int mode) {
    const auto m = ModeFromNumber(mode);
    return m && Describe(*m).sectioned;
}

void FindInReference(ListView* list, QComboBox* sections, QString& text, int field, int direction,
                     int allSections, int wholeWord, long& position) {
    if (!list)
        return;
    const int searchMode = globals().SearchMode;
    const int sectionCount = sections ? sections->count() : 0;
    if (sectionCount == 0 && IsSectionedMode(searchMode)) {
        prompt::warning(QStringLiteral("Справочник пуст! Поиск невозможен."));
        return;
    }
    const bool everySection =
        allSections != 0 && (allSections != 1 || IsSectionedMode(searchMode)) && sections;
    // An empty or short list is reported before its columns are looked at.
    if (!everySection && reportedShortList(list->rowCount()))
        return;
    const db::Value xpole = LookupValue(QStringLiteral("select * from nametable where idnt=?;"),
                                        QStringLiteral("xpole"), {field});
    // A field that names no column ends the step, as an unreadable number did.
    if (xpole.isNull() || xpole.toString().isEmpty())
        return;
    const int column = xpole.toInt();
    const QString lower = text.toLower();
    const Scan scan{list, column, column >= 0 && column < list->listModel()->columnCount(),
                    wholeWord == 1 ? lower : QStringLiteral("*") + lower + QStringLiteral("*"),
                    direction == 1 ? 1 : 0};
    if (everySection)
        allSectionsSearch(scan, sections, position);
    else
        singleListSearch(scan, position);
}

} // namespace core
