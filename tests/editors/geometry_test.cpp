// Where the editor puts its fields, in twips.
#include "editors/fieldgeometry.h"

#include <gtest/gtest.h>

using editors::EditorGeometry;
using editors::LayOutFields;
using editors::TwipRect;

namespace {

EditorGeometry textFields(int mode, int n) {
    return LayOutFields(mode, std::vector<int>(static_cast<std::size_t>(n), 0),
                        std::vector<int>(static_cast<std::size_t>(n), 2));
}

} // namespace

TEST(FieldGeometry, FramesAndWindowsOfThePartsExamples) {
    struct Case {
        int mode, fields, frameWidth, frameHeight;
    };
    const Case cases[] = {
        {1, 1, 7140, 700},
        {1, 19, 7140, 19 * 360 + 340},
        // From the 20th field on, a second column: the frame stays 19 rows high.
        {1, 20, 7140 + 6500, 7180},
        {1, 35, 7140 + 6500, 7180},
        {43, 2, 6100, 2 * 360 + 340},
        {43, 20, 6100 + 3300, 7180},
    };
    for (const Case& c : cases) {
        const EditorGeometry g = textFields(c.mode, c.fields);
        EXPECT_EQ(g.frame, (TwipRect{0, 0, c.frameWidth, c.frameHeight}))
            << c.mode << "/" << c.fields;
        EXPECT_EQ(g.windowWidth, c.frameWidth + 90);
        EXPECT_EQ(g.windowHeight, c.frameHeight + 910);
        EXPECT_EQ(g.ok, (TwipRect{50, c.frameHeight + 100, 1215, 315}));
        EXPECT_EQ(g.cancel.left, 1370);
        EXPECT_EQ(g.help.left, 2690);
    }
    const EditorGeometry one = textFields(1, 1);
    EXPECT_EQ(one.windowWidth, 7230);
    EXPECT_EQ(one.windowHeight, 1610);
}

TEST(FieldGeometry, TheSecondColumnStartsAfterRowEighteen) {
    const EditorGeometry g = textFields(1, 20);
    EXPECT_EQ(g.fields[18].row, 18);
    EXPECT_EQ(g.fields[18].column, 0);
    EXPECT_EQ(g.fields[19].row, 0);
    EXPECT_EQ(g.fields[19].column, 1);
    EXPECT_EQ(g.fields[19].control, (TwipRect{6500 + 2500, 240, 4400, 315}));
    EXPECT_EQ(g.fields[19].label, (TwipRect{6500 + 120, 340, 2275, 255}));
    // Exactly 19 fields stay in one column.
    EXPECT_EQ(textFields(1, 19).fields[18].column, 0);
    EXPECT_EQ(textFields(1, 19).lastColumn, 0);
}

TEST(FieldGeometry, AMemoTakesTwoRowsAndPushesTheColumnBreak) {
    // A memo as the second of 20 fields: every later field one row further down, so the
    // break comes one field earlier.
    std::vector<int> kinds(20, 0);
    kinds[1] = 4;
    const EditorGeometry g = LayOutFields(1, kinds, std::vector<int>(20, 2));
    EXPECT_EQ(g.fields[1].control, (TwipRect{2500, 600, 4400, 675}));
    // Its label stands beside the memo's second row.
    EXPECT_EQ(g.fields[1].label.top, 2 * 360 + 340);
    EXPECT_EQ(g.fields[2].row, 3);
    EXPECT_EQ(g.fields[17].row, 18);
    EXPECT_EQ(g.fields[18].column, 1);
    EXPECT_EQ(g.fields[18].row, 0);
    EXPECT_EQ(g.frame.height, 7180);

    // A single memo: the frame is one row higher than one text field's.
    EXPECT_EQ(LayOutFields(1, {4}, {2}).frame.height, 700 + 360);

    // The row of the break equals the last field number: the break is skipped once, the
    // last field stays in the first column, and the break then falls after it (a window
    // sized for two columns, the second empty).
    std::vector<int> skip(19, 0);
    skip[0] = 4;
    const EditorGeometry s = LayOutFields(1, skip, std::vector<int>(19, 2));
    EXPECT_EQ(s.fields[17].row, 18);
    EXPECT_EQ(s.fields[18].row, 19);
    EXPECT_EQ(s.fields[18].column, 0);
    EXPECT_EQ(s.lastColumn, 1);
    EXPECT_EQ(s.frame, (TwipRect{0, 0, 7140 + 6500, 20 * 360 + 340}));
}

TEST(FieldGeometry, HeadingsBoxesAndTheirLabels) {
    const EditorGeometry g = LayOutFields(1, {10, 2, 11, 0}, {2, 2, 2, 2});
    EXPECT_FALSE(g.fields[0].hasControl);
    EXPECT_TRUE(g.fields[0].headingLabel);
    EXPECT_EQ(g.fields[0].label, (TwipRect{120, 340, 6900, 255}));
    // Boxes sit 80 twips lower than a text in the same row.
    EXPECT_EQ(g.fields[1].control.top, 360 + 320);
    EXPECT_EQ(g.fields[2].control.top, 2 * 360 + 320);
    // Tab order: a counter over the controls; an option takes its field number.
    EXPECT_EQ(g.fields[1].tabIndex, 0);
    EXPECT_EQ(g.fields[2].tabIndex, 2);
    EXPECT_EQ(g.fields[3].tabIndex, 1);
    EXPECT_EQ(g.okTab, 4);

    // The print options: only headings get a label; the boxes carry their captions.
    const EditorGeometry print = LayOutFields(39, {10, 2, 2}, {1, 1, 0}, true);
    EXPECT_TRUE(print.fields[0].hasLabel);
    EXPECT_FALSE(print.fields[1].hasLabel);
    EXPECT_EQ(print.fields[1].control, (TwipRect{150, 360 + 320, 5800, 255}));
    EXPECT_EQ(print.fields[0].label.width, 2 * 2800 + 150);

    // The technological card's two headings of the second column stand further in.
    std::vector<int> card(30, 0);
    card[4] = 4;
    card[18] = 10;
    card[28] = 10;
    const EditorGeometry c = LayOutFields(32, card, std::vector<int>(30, 2));
    EXPECT_EQ(c.fields[18].label.left, 6500 + 550);
    EXPECT_EQ(c.fields[28].label.left, 6500 + 550);
    EXPECT_EQ(c.fields[27].label.left, 6500 + 120);
}

TEST(FieldGeometry, ModesWithTheirOwnMeasures) {
    EXPECT_EQ(editors::LabelWidthOf(34), 1500);
    EXPECT_EQ(editors::LabelWidthOf(68), 3000);
    EXPECT_EQ(editors::WidthUnitOf(45), 1800);
    // Recipe collections: text boxes 50 twips narrower.
    EXPECT_EQ(textFields(43, 1).fields[0].control.width, 2 * 1800 - 50);
    // The find window: the search text on the top row, its label just before it.
    const EditorGeometry find = LayOutFields(40, {1, 10, 1, 1, 2, 2}, {2, 1, 1, 1, 2, 2});
    EXPECT_EQ(find.fields[0].control, (TwipRect{700, 250, 6300, 315}));
    EXPECT_EQ(find.fields[0].label.left, -1650);
    // A spin field: the up-down button at the right end of its width.
    const EditorGeometry spin = LayOutFields(1, {8}, {2});
    EXPECT_EQ(spin.fields[0].upDown, (TwipRect{2500 + 4400 - 255, 240, 255, 315}));
    EXPECT_EQ(spin.fields[0].control.width, 4400 - 255);
    EXPECT_EQ(editors::TwoLineLabel({120, 340, 2275, 255}), (TwipRect{120, 220, 2275, 435}));
    EXPECT_EQ(editors::TwipsToPixels(1440, 96), 96);
    EXPECT_EQ(editors::TwipsToPixels(360, 96), 24);
}
