// The information panel of the menu-requirement editor: what the selected cell of the grid
// stands for.
#include "frmhpos.h"
#include "frmhpos_grid.h"
#include "requirementids.h"

#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/rounding.h"
#include "core/settingsrow.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace menureq {

namespace {

const QString Dash = QStringLiteral("-");

bool Blank(const QString& text) {
    return text.isEmpty() || text == QLatin1String(" ") || text == Dash;
}

// A digits count of the panel: the rule as stored, the setting "tochOkrugl" for -1.
int PanelDigits(const db::Value& rule) {
    const int digits = rule.toInt();
    if (digits != -1)
        return digits;
    return settings::GetSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                                QStringLiteral("3"))
        .toInt();
}

} // namespace

void frmHPos::клик1() {
    if (List1->rowCount() == 0) {
        Label2->setText(QString());
        for (QLabel* l : {Label11, Label1, Label17, Label12, Label13, Label9})
            l->setText(Dash);
        Label10->setText(QStringLiteral("0"));
        return;
    }
    const int rows = m_grid->rowCount();
    const int cols = m_grid->columnCount();
    const int row = HF1->currentIndex().row();
    const int col = HF1->currentIndex().column();
    const auto cell = [this](int r, int c) { return m_grid->text(r, c); };
    const bool allEaters = Cm1->currentText() == AllEatersEntry;
    const bool onTotals = row < 0 || row >= rows - 2 || col == cols - 1;
    const bool stock = core::SettingsRow::read(Db()).VestSkl;
    const auto stockLine = [&](const QString& product, bool withGrams) {
        if (!stock) {
            Label9->setText(Dash);
            return;
        }
        const auto line = Db().queryFirst(
            QStringLiteral("SELECT m.ost AS ost, p.rule_okr AS rule_okr, e.ename AS ename, "
                           "e.koef AS koef FROM MENUTR_POINT1 AS m JOIN products AS p ON "
                           "p.id=m.id_product LEFT JOIN ed_izmer AS e ON e.id=p.id_ed_izmer "
                           "WHERE p.pname=? AND m.IDM1=? ORDER BY m.IDMP1 LIMIT 1"),
            {product, Id(DraftId)});
        if (!line) {
            Label9->setText(Dash);
            return;
        }
        const int digits = PanelDigits(line->at(1));
        const double ost = line->at(0).toDouble();
        QString text = vb::NumberToText(core::RoundValue(ost, digits)) + QLatin1Char(' ') +
                       line->at(2).toString();
        if (withGrams)
            text += row % 2 == 1 ? QStringLiteral(" (") +
                                       vb::NumberToText(core::RoundValue(
                                           vb::Round(line->at(3).toDouble(), 0) * ost, digits)) +
                                       QStringLiteral("г)")
                                 : QStringLiteral(" ");
        Label9->setText(text);
    };

    if (onTotals) {
        Label2->setText(SelectedProductName);
        for (QLabel* l : {Label11, Label1, Label17, Label12})
            l->setText(Dash);
        stockLine(SelectedProductName, false);
        Label10->setText(QStringLiteral("0"));
        Label13->setText(Dash);
    } else {
        const std::int64_t view = core::ChosenItemData(Cm1, -1);
        if (allEaters)
            Label2->setText(cell(row, 0) == QLatin1String(" ") ? Dash : cell(row, 0));
        else
            Label2->setText(List1->currentRow() >= 0 ? List1->text(List1->currentRow(), 1)
                                                     : SelectedProductName);
        Label11->setText(cell(1, col) == QLatin1String(" ") ? Dash : cell(1, col));
        Label1->setText(cell(2, col) == QLatin1String(" ") ? Dash : cell(2, col));
        if (view != 0)
            Label12->setText(Cm1->currentText());
        else
            Label12->setText(Blank(cell(row, 0)) ? Dash : cell(row, 0));
        const std::int64_t card = Blank(Label1->text()) ? 0 : m_table->dishOf(col);
        const std::int64_t eaterType =
            Blank(Label12->text())
                ? 0
                : Db().scalar(QStringLiteral("SELECT id AS id FROM type_eating WHERE shname=? "
                                             "ORDER BY id LIMIT 1"),
                              {Label12->text()})
                      .toInt64();
        if (allEaters || card == 0)
            Label17->setText(Dash);
        else
            Label17->setText(Db().scalar(QStringLiteral("SELECT output AS output FROM "
                                                        "MENUTR_POINT1 WHERE id_card=? AND "
                                                        "id_type_eating=? ORDER BY IDMP1 LIMIT 1"),
                                         {Id(card), Id(eaterType)})
                                 .toString());
        const auto number = [](const QString& text) { return vb::CDbl(text); };
        if (row == 1 || row == 2 || col == 0) {
            if (allEaters) {
                Label10->setText(QStringLiteral("0"));
                Label13->setText(Dash);
            } else {
                // The figures for all portions of the dish, or of every dish of the meal. They
                // are the rows the table marks as such: in the blocks by type of eaters and in
                // one type's table those rows are odd, and the even ones are empty spacers.
                double sum = 0;
                if (col != 0)
                    for (int c = 1; c < cols; ++c) {
                        if (row == 2 ? c != col : cell(1, c) != Label11->text())
                            continue;
                        for (int r = 3; r <= rows - 3; ++r)
                            if (r < m_table->rows && c < m_table->cols &&
                                m_table->cells[r][c].large)
                                sum += number(cell(r, c)).value_or(0);
                    }
                Label10->setText(vb::NumberToText(sum));
            }
        } else {
            const QString unit =
                Db().scalar(QStringLiteral("SELECT e.ename AS ename FROM products AS p JOIN "
                                           "ed_izmer AS e ON e.id=p.id_ed_izmer WHERE p.pname=? "
                                           "ORDER BY p.id LIMIT 1"),
                            {Label2->text()})
                    .toString();
            const QString quantity =
                cell(row, col).isEmpty() ? QStringLiteral("0") : cell(row, col);
            const bool grams = row >= 3 && cell(row, 0) != cell(row - 1, 0);
            Label10->setText(grams ? quantity + QStringLiteral(" г")
                                   : quantity + QLatin1Char(' ') + unit);
        }
        if (Label10->text() != QLatin1String("0"))
            stockLine(Label2->text(), !(row == 1 || row == 2 || col == 0));
        if (row != 1 && row != 2 && col != 0) {
            // The eaters of the dish: in all meals of a category menu, else at the meal.
            QString eaters = Dash;
            if (card != 0) {
                const bool byCategory = core::globals().MenuTypeKind == 1;
                QString sql = QStringLiteral(
                    "SELECT %1 AS q FROM quantity_eating AS q JOIN day_menu_point AS d ON "
                    "d.id=q.id_day_menu_point JOIN type_eating AS t ON t.id=q.id_type_eating "
                    "LEFT JOIN eating AS e ON e.id=d.id_eating WHERE d.id_day_menu=? AND "
                    "d.id_card_recipe=?");
                db::Params params{Id(DayMenuId), Id(card)};
                if (!allEaters) {
                    sql += QStringLiteral(" AND t.shname=?");
                    params.push_back(Label12->text());
                }
                if (!byCategory) {
                    sql += QStringLiteral(" AND e.ename=?");
                    params.push_back(Label11->text());
                }
                sql = sql.arg(allEaters ? QStringLiteral("ifnull(sum(q.quantity),0)")
                                        : QStringLiteral("q.quantity"));
                eaters = vb::NumberToText(
                    Db().scalar(sql + QStringLiteral(" LIMIT 1"), params).toDouble());
            }
            Label13->setText(eaters);
        }
    }
    if (!allEaters)
        Command2->setEnabled(row >= 0 && !cell(row, col).isEmpty() && row != 1 && row != 2 &&
                             row < rows - 2);
}

} // namespace menureq
