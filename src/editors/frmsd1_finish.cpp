// The end of loading: per-mode choices and defaults, the tab order, the sizes of the
// frame and the window, the buttons and the caption.
#include "editorvalues.h"
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"

#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listdialogstate.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace editors {

using namespace detail;

namespace {

QString withoutStars(QString text) {
    return text.remove(QLatin1Char('*'));
}

// A mode outside the caption table gives an empty caption. The title then starts with ": ", for
// example ": Новая".
QString singularCaption(int mode) {
    const auto& captions = core::globals().Modes.SingularCaptions;
    return mode >= 0 && mode < static_cast<int>(captions.size())
               ? captions[static_cast<std::size_t>(mode)]
               : QString();
}

} // namespace

// Only fields that have a control are listed. The stable sort keeps field order among equal tab
// indexes. For example, tab indexes 2, 1 and 2 for fields 0, 1 and 2 give the order 1, 0, 2.
std::vector<QWidget*> frmSD1::fieldsInTabOrder() const {
    std::vector<std::pair<int, QWidget*>> order;
    for (int i = 0; i < count(); ++i)
        if (QWidget* w = m_controls[static_cast<std::size_t>(i)])
            order.emplace_back(m_geometry.fields[static_cast<std::size_t>(i)].tabIndex, w);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> fields;
    for (const auto& entry : order)
        fields.push_back(entry.second);
    return fields;
}

// The steps run in order. Option state and the tab chain come first, then mode values, window
// placement, list choices and defaults, then the titles. setCaption runs last but returns early
// for modes 40, 45 and 46, so the titles set here stay.
void frmSD1::finishLoading() {
    const int m = EditorMode;
    const core::OpenRequest& r = request();
    if (m == 59 || m == 55)
        Guarded([this] { exactOrInterval(); });

    // The buttons follow every field in the tab order.
    QWidget* previous = nullptr;
    // Each setTabOrder(previous, w) puts w right after previous, so the calls chain the fields in
    // sorted order. OK, Cancel and Help are then appended in that order.
    for (QWidget* w : fieldsInTabOrder()) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    for (QWidget* w : {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel),
                       static_cast<QWidget*>(m_help)}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    // A new row in modes 19, 24 and 28 gets "0" in fields 2, 3 and 4. Mode 28 skips the expiry
    // date recalculation.
    if ((m == 19 || m == 24 || m == 28) && r.RecordId < 1) {
        if (m != 28)
            RecalcExpiryDate();
        for (int field : {2, 3, 4})
            setText(field, QStringLiteral("0"));
    }
    placeWindow();
    // The title is the card's cname from card_recipes, with its asterisks removed.
    if (m == 45)
        setWindowTitle(
            withoutStars(core::LookupValue(QStringLiteral("SELECT * FROM card_recipes WHERE id=?"),
                                           QStringLiteral("cname"), {Id(r.RequirementCardId)})
                             .toString()));
    // The find field starts empty, the title names the searched window, and OK becomes "find
    // next".
    if (m == 40) {
        if (FieldCombo* find = Cm1(0))
            find->setEditText(QString());
        setWindowTitle(QStringLiteral("Найти: ") + core::findState().SearchWindowCaption);
        m_ok->setText(QStringLiteral("Найти далее"));
    }
    if (m == 6 || m == 11)
        Guarded([this] { planMenuChoices(); });
    if (m == 39 || m == 58)
        printOptionsFromSettings();
    // Runs after planMenuChoices, so its list choices for mode 6 are made after the category work.
    perModeDefaults();
    if (m == 46)
        setWindowTitle(
            QStringLiteral("Продукт: ") +
            withoutStars(core::LookupValue(QStringLiteral("SELECT * FROM products WHERE id=?"),
                                           QStringLiteral("pname"), {Id(r.RequirementProductId)})
                             .toString()));
    setCaption();
}

void frmSD1::placeWindow() {
    placeControl(m_frame, m_geometry.frame);
    // Only a check box's caption can reach past the grid's frame; the frame then grows.
    int widen = 0;
    // widen is the largest amount by which a box's right edge plus px(120) passes the frame width,
    // or 0. For example, a box reaching 30 pixels too far widens the frame and the window by 30.
    for (const QCheckBox* box : m_frame->findChildren<QCheckBox*>())
        widen = std::max(widen, box->geometry().right() + px(120) - m_frame->width());
    m_frame->resize(m_frame->width() + widen, m_frame->height());
    placeControl(m_ok, m_geometry.ok);
    placeControl(m_cancel, m_geometry.cancel);
    placeControl(m_help, m_geometry.help);
    // The window's outer size in twips counts the title bar (360) and the borders (90 and
    // 50); Qt sizes the inner area.
    setFixedSize(px(m_geometry.windowWidth - 90) + widen, px(m_geometry.windowHeight - 360 - 50));
    // The window is centred on the free area of its own screen, or of the primary screen when it
    // has none.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
}

void frmSD1::setCaption() {
    const int m = EditorMode;
    const core::OpenRequest& r = request();
    switch (m) {
    case 40:
    case 45:
    case 46:
        return;
    // Both print-option modes take mode 39's caption.
    case 39:
    case 58:
        setWindowTitle(withoutStars(singularCaption(39)));
        return;
    case 51:
        setWindowTitle(QStringLiteral("Выход по категориям блюд"));
        return;
    case 34:
        // Mode 34 always shows RecordTitle, even for a new row.
        setWindowTitle(withoutStars(singularCaption(34) + QStringLiteral(": ") + RecordTitle));
        return;
    case 16:
        // Here asterisks are removed only from text field 2, not from the mode's caption.
        setWindowTitle(singularCaption(16) + QStringLiteral(": ") + withoutStars(text(2)));
        return;
    default: {
        // A copy (CopyFlag nonzero) counts as new and is titled "Новая".
        const bool isNew = r.RecordId < 1 || r.CopyFlag != 0;
        setWindowTitle(withoutStars(singularCaption(m) + QStringLiteral(": ") +
                                    (isNew ? QStringLiteral("Новая") : RecordTitle)));
        return;
    }
    }
}

// A true stored status column means the interval form. Turning the chosen option on also runs its
// click.
void frmSD1::exactOrInterval() {
    bool byInterval = false;
    if (request().RecordId >= 1 && hasRow())
        Guarded([&] { byInterval = rowValue(QStringLiteral("status")).toBool(); });
    setOption(
        FieldIndexByCaption(byInterval ? QStringLiteral("Интервал") : QStringLiteral("Точно")),
        true);
    enableExactOrInterval(byInterval);
}

void frmSD1::enableExactOrInterval(bool byInterval) {
    const bool volumes = EditorMode == 55;
    // Mode 59 looks up the exact field by an empty caption. When Text1 finds no control for that
    // index, enable does nothing.
    const int exactField =
        FieldIndexByCaption(volumes ? QStringLiteral("Объем блюд, г") : QString());
    const int from =
        FieldIndexByCaption(volumes ? QStringLiteral("Объем блюд (min), г") : QStringLiteral("от"));
    const int to =
        FieldIndexByCaption(volumes ? QStringLiteral("Объем блюд (max), г") : QStringLiteral("до"));
    const auto enable = [this](int field, bool on) {
        if (QLineEdit* e = Text1(field))
            e->setEnabled(on);
    };
    enable(exactField, !byInterval);
    enable(from, byInterval);
    enable(to, byInterval);
    // The other option is turned off without a click.
    setOption(
        FieldIndexByCaption(byInterval ? QStringLiteral("Точно") : QStringLiteral("Интервал")),
        false);
}

void frmSD1::planMenuChoices() {
    const int m = EditorMode;
    const core::OpenRequest& r = request();
    core::ListDialogState& lists = core::listState();
    // A new cell with PlanCellGroupId -1 takes the first group, otherwise the cell's group.
    // Neither choice sets a tag.
    if (m == 6 && r.RecordId < 1) {
        if (r.PlanCellGroupId == -1)
            selectPosition(2, 0, false);
        else
            selectItemData(2, r.PlanCellGroupId, false);
        // The dishes follow the category the cell presets, not the first one listed.
        if (MenuTypeStatus == 1)
            if (const auto category = chosenId(2)) {
                lists.EditorCategoryId = *category;
                core::FillList(Cm1(3), FieldLengths[3]);
            }
    }
    // Only an existing row in mode 6 (field 2), or mode 11 with MenuTypeStatus 1 (field 0), keeps
    // a category. Every other case, including the new mode-6 row just refilled, resets it to -1.
    const int categoryField = m == 6 && r.RecordId >= 1        ? 2
                              : m == 11 && MenuTypeStatus == 1 ? 0
                                                               : -1;
    if (categoryField < 0) {
        lists.EditorCategoryId = -1;
        return;
    }
    if (const auto category = chosenId(categoryField))
        lists.EditorCategoryId = *category;
}

void frmSD1::printOptionsFromSettings() {
    // Without a preset, the allPrint setting N ticks box N when N is above 0.
    if (PrintChoicePreset == 0)
        if (const auto field = WholeNumberAfterZero(core::LookupValue(
                QStringLiteral("SELECT * FROM inf WHERE idlu=1"), QStringLiteral("allPrint"))))
            if (QCheckBox* box = Ch1(static_cast<int>(*field)); box && *field > 0)
                box->setChecked(true);
    // In mode 39, the out setting ticks a box counted from 4. For example, out 2 ticks box 6.
    if (EditorMode == 39)
        if (const auto out = WholeNumberAfterZero(core::LookupValue(
                QStringLiteral("SELECT * FROM inf WHERE idlu=1"), QStringLiteral("out"))))
            if (QCheckBox* box = Ch1(4 + static_cast<int>(*out)); box && *out > 0)
                box->setChecked(true);
    // The options open as changed, so that closing saves them.
    Modified = true;
    // The preset is used up by this opening; the next one reads the settings again.
    PrintChoicePreset = 0;
}

void frmSD1::perModeDefaults() {
    const int m = EditorMode;
    const core::OpenRequest& r = request();
    const bool isNew = r.RecordId < 1;
    if (m == 12 && isNew)
        Guarded([this] { newProductDefaults(); });
    // An existing row keeps its group's position in LoadedGroupIndex. A new row takes the caller's
    // item and group name. GroupNorm runs either way.
    if (m == 8) {
        if (!isNew) {
            if (FieldCombo* group = Cm1(1))
                LoadedGroupIndex = group->currentIndex();
        } else {
            selectItemData(0, r.PresetItemId);
            selectText(1, r.SelectedRowGroupName);
        }
        GroupNorm();
    }
    if (m == 5 || m == 31)
        selectItemData(0, r.PresetItemId);
    if (m == 19 && isNew) {
        // Choosing the product also chooses its unit, loading or not.
        if (selectItemData(0, r.SecondPresetId, false))
            SetTag(Cm1(0), QString::number(Cm1(0)->currentIndex()));
    }
    if (m == 14 && isNew)
        selectItemData(0, r.SecondPresetId);
    if (m == 4 && isNew)
        selectItemData(1, r.SecondPresetId);
    if ((m == 6 || m == 15) && isNew) {
        selectItemData(0, r.PresetItemId);
        selectItemData(1, r.SecondPresetId);
    }
    // These loaded values are kept for later comparison. The main-line list is enabled when the
    // comment box is ticked, otherwise only for a variant.
    if (m == 4) {
        QCheckBox* variant = Ch1(6);
        QCheckBox* comment = Ch1(7);
        LoadedIsVariant = variant && variant->isChecked();
        if (const auto mainLine = chosenId(8))
            LoadedMainCardId = *mainLine;
        if (FieldCombo* mainLine = Cm1(8))
            mainLine->setEnabled(comment && comment->isChecked() ? true : LoadedIsVariant);
    }
}

void frmSD1::newProductDefaults() {
    // The values most products have, the preset group, then the rounding rule most
    // products that have one use.
    const auto mostFrequent = [this](int field, const QString& sql, const QString& column) {
        const db::RowSet rows = QueryRows(sql);
        if (rows.isEmpty())
            return;
        const db::Value v = rows.first().value(column);
        if (!v.isNull())
            selectItemData(field, v.toInt64());
    };
    // The fill order is time period, unit, the preset group, then the rounding rule. The query
    // order ranks by count only, so a tie picks any of the tied values. An empty table, or a null
    // top value, leaves the field as it was.
    mostFrequent(9,
                 QStringLiteral("SELECT count(id) AS c,time_period FROM products GROUP BY "
                                "time_period ORDER BY count(id) DESC"),
                 QStringLiteral("time_period"));
    mostFrequent(2,
                 QStringLiteral("SELECT count(id) AS c,id_ed_izmer FROM products GROUP BY "
                                "id_ed_izmer ORDER BY count(id) DESC"),
                 QStringLiteral("id_ed_izmer"));
    selectItemData(0, request().PresetItemId);
    mostFrequent(10,
                 QStringLiteral("SELECT count(id) AS c,rule_okr FROM products WHERE NOT rule_okr "
                                "IS NULL GROUP BY rule_okr ORDER BY count(id) DESC"),
                 QStringLiteral("rule_okr"));
}

} // namespace editors
