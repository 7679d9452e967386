/*
 * Tests a dialog that shows one check box per caption, pages through the boxes a column at a time
 * and keeps their ticks in a user setting. Each test builds a fresh dialog through the fixture's
 * load, which passes the captions to univers and then calls Form_Load. The helpers read back which
 * boxes are visible and in what order. A setting written by one load is read by the next load in
 * the same test, so the order of loads, OK and close matters.
 */
#include "printfixture.h"

#include "core/globals.h"
#include "core/twips.h"
#include "reports/frmurdial.h"
#include "settings/appsettings.h"

#include <QCheckBox>

using reports::frmUrDial;

namespace {

// The empty first entry and the trailing "id" get no box. A count of 4 yields four boxes, and box
// 1 carries "Графа 2".
QStringList Captions(int count) {
    QStringList captions{QString()};
    for (int i = 0; i < count; ++i)
        captions << QStringLiteral("Графа %1").arg(i + 1);
    return captions << QStringLiteral("id");
}

// The entries shown, in the order of their places: first column, then second.
QList<int> Shown(const frmUrDial& dialog) {
    // Sorting by x, then by y, puts the visible boxes in column-major order, so a page of two
    // 15-box columns reads 0..14 and then 15..29.
    QList<QPair<QPoint, int>> shown;
    for (int i = 0; i < dialog.boxes().size(); ++i)
        if (!dialog.boxes().at(i)->isHidden())
            shown.append({dialog.boxes().at(i)->pos(), i});
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.first.x() != b.first.x() ? a.first.x() < b.first.x() : a.first.y() < b.first.y();
    });
    QList<int> indexes;
    for (const auto& s : shown)
        indexes << s.second;
    return indexes;
}

QList<int> Range(int first, int last) {
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r << i;
    return r;
}

} // namespace

class UrDialTest : public PrintTest {
protected:
    // Each call replaces m_dialog and destroys the previous dialog, so a reference from an earlier
    // load must not be used after the next one.
    frmUrDial& load(int count, const QString& key = QStringLiteral("Spr29")) {
        m_dialog = std::make_unique<frmUrDial>();
        int minus = 0;
        m_dialog->univers(Captions(count), QString(), key, 0, QString(), minus, false);
        m_dialog->Form_Load();
        return *m_dialog;
    }
    std::unique_ptr<frmUrDial> m_dialog;
};

TEST_F(UrDialTest, PagingMovesByOneColumnAndStopsAtTheLast) {
    struct Case {
        int count;
        int clicks; // of ">"
        QList<int> shown;
    };
    // Columns hold 15 boxes and a page shows two; ">" shifts by one column and stops once the last
    // column is shown. For 46 boxes the columns start at 0, 15, 30 and 45, so two clicks end on
    // 30..45. With 15 or 30 boxes everything fits one page and nothing moves.
    const Case cases[] = {
        {15, 1, Range(0, 14)},  {30, 1, Range(0, 29)},  {31, 1, Range(15, 30)},
        {31, 2, Range(15, 30)}, {46, 2, Range(30, 45)},
    };
    for (const Case& c : cases) {
        frmUrDial& dialog = load(c.count);
        for (int i = 0; i < c.clicks; ++i)
            dialog.Cmd1_Click(1);
        EXPECT_EQ(Shown(dialog), c.shown) << c.count << " " << c.clicks;
    }
    frmUrDial& dialog = load(31);
    // Going back on the first block keeps the page index at 0 instead of going below it.
    dialog.Cmd1_Click(0);
    EXPECT_EQ(dialog.pageIndex(), 0);
    dialog.Cmd1_Click(1);
    EXPECT_EQ(dialog.pageIndex(), 1);
    dialog.Cmd1_Click(0);
    EXPECT_EQ(Shown(dialog), Range(0, 29));
    EXPECT_EQ(load(31).pageIndex(), 0); // a new load starts at the first block
}

TEST_F(UrDialTest, StoredTicksAndWhatOkAndCancelLeave) {
    const auto ticks = [](const frmUrDial& dialog) {
        QString t;
        for (QCheckBox* box : dialog.boxes())
            t += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return t;
    };
    EXPECT_EQ(ticks(load(4)), QStringLiteral("1111")); // nothing stored: all ticked
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Spr29"), QStringLiteral("01"));
    EXPECT_EQ(ticks(load(4)), QStringLiteral("1111")); // shorter: all ticked
    // A stored string longer than the row of boxes is read from its start, so "010110" ticks the
    // four boxes as "0101". Loading alone leaves ChangedFlag at 0.
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Spr29"), QStringLiteral("010110"));
    frmUrDial& dialog = load(4);
    EXPECT_EQ(ticks(dialog), QStringLiteral("0101"));
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    EXPECT_EQ(dialog.boxes().at(1)->text(), QStringLiteral("Графа 2"));
    dialog.boxes().at(0)->setChecked(true);
    // OK stores the current ticks, "0101" with box 0 now ticked, as "1101" and sets ChangedFlag to
    // -1.
    dialog.OKButton_Click();
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("Spr29")),
              QStringLiteral("1101"));

    frmUrDial& again = load(4);
    again.boxes().at(3)->setChecked(false);
    again.close(); // the close box: nothing stored, ChangedFlag 0
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("Spr29")),
              QStringLiteral("1101"));
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Печатная форма"));
}

TEST_F(UrDialTest, TheLoadedWindowTakesItsOuterSizeAndPlacesItsButtons) {
    frmUrDial& dialog = load(20);
    dialog.show();
    const auto twips = [&dialog](int value) { return core::TwipsToPixels(value, &dialog); };
    // Without a frame reported by the window system, the design's own frame is assumed.
    const QRect outer = dialog.frameGeometry();
    const QSize extra = outer.height() > dialog.height() ? QSize(outer.width() - dialog.width(),
                                                                 outer.height() - dialog.height())
                                                         : QSize(twips(90), twips(450));
    // The outer window, client area plus frame, must come to 4365 by 7200 twips, converted to
    // pixels for this widget.
    EXPECT_EQ(dialog.height() + extra.height(), twips(7200));
    EXPECT_EQ(dialog.width() + extra.width(), twips(4365));
    for (const char* name : {"OKButton", "CancelButton", "cmdApply"})
        EXPECT_EQ(dialog.findChild<QWidget*>(QString::fromLatin1(name))->y(), twips(6360)) << name;
    const QWidget* frame = dialog.findChild<QWidget*>(QStringLiteral("Frame1"));
    const QWidget* next = dialog.findChild<QWidget*>(QStringLiteral("Cmd1_1"));
    EXPECT_EQ(frame->width(), twips(4095));
    // Frame1 is 4095 twips wide and the paging button sits flush with its right edge. The button
    // stays visible even though 20 boxes fit on one page.
    EXPECT_EQ(next->x() + next->width(), frame->x() + frame->width());
    EXPECT_TRUE(next->isVisible());
}
