// The product window: loading, keys, fields, save and closing.
#include "frmprod.h"

#include "cardchecks.h"
#include "cardcomposition.h"
#include "cardentry.h"
#include "cardtables.h"
#include "fieldcontrols.h"
#include "fieldwidgets.h"
#include "numberentry.h"
#include "saverun.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/settingsrow.h"
#include "core/statustext.h"
#include "core/unexpectederror.h"
#include "prompt/prompt.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace editors {

namespace {

CardFormRules productRules() {
    CardFormRules rules;
    rules.lastRowOfColumn = ProductLastRowOfColumn;
    rules.compositionPage = ProductCompositionPage;
    rules.vitaminUnit = false;
    rules.presetList = ProductGroupField;
    rules.zeroInNumberFields = true;
    return rules;
}

const QString SaveAndCloseQuestion =
    QStringLiteral("Были внесены изменения. Сохранить и закрыть? \"Да\" – сохранить, \"Нет\" – "
                   "не сохранять, \"Отмена\" – не выходить.");

} // namespace

FrmProd::FrmProd(const core::OpenRequest& request, QWidget* parent)
    : CardForm(request, productRules(), parent) {
    setObjectName(QStringLiteral("FrmProd"));
    m_state.productId = request.CurrentProductId;
    m_state.copy = request.CopyFlag != 0;
    const QString plural = core::globals().Modes.PluralCaptions[56];
    if (m_state.productId == 0 || m_state.copy) {
        setWindowTitle(plural + QStringLiteral(": Новый продукт"));
    } else {
        QString name = core::LookupValue(QStringLiteral("SELECT pname FROM products WHERE id=?"),
                                         QStringLiteral("pname"), {IdValue(m_state.productId)})
                           .toString();
        name.remove(QLatin1Char('*'));
        setWindowTitle(plural + QStringLiteral(": ") + name);
    }
    Loading = true;
    handBack().ChangedFlag = 0;
    handBack().CurrentProductId = m_state.productId;
    Changed = m_state.copy;
    db::Database& database = *core::CurrentDatabase();
    std::optional<db::Row> row;
    if (m_state.productId >= 1) {
        row = database.queryFirst(QStringLiteral("SELECT * FROM products WHERE id=?"),
                                  {IdValue(m_state.productId)});
        if (!row) {
            ShowVanishedRecord(m_state.copy);
            return;
        }
    }
    buildFields(ProductFieldTable(MainCurrencyShortName()), row, request.ProductGroupId);
    const FieldLayout entries = CompositionTable(CompositionVitamins(true));
    buildComposition(entries, ReadProductComposition(database, m_state.productId, entries),
                     m_fieldGeometry.laidOut);
    m_ok = makeButton("Ok", QStringLiteral("OK"));
    m_cancel = makeButton("Cancel", QStringLiteral("Отмена"));
    m_help = makeButton("Комманда2", QStringLiteral("Справка"));
    core::ConnectCommand(m_ok, &QPushButton::clicked, this, QStringLiteral("FrmProd.Ok"),
                         [this] { Ok_Click(); });
    core::ConnectCommand(m_cancel, &QPushButton::clicked, this, QStringLiteral("FrmProd.Cancel"),
                         [this] { close(); });
    core::ConnectCommand(m_help, &QPushButton::clicked, this, QStringLiteral("FrmProd.Комманда2"),
                         [this] { Комманда2_Click(); });
    std::vector<QWidget*> order = m_controls;
    order.insert(order.end(), m_amounts.boxes.begin(), m_amounts.boxes.end());
    order.insert(order.end(), {m_ok, m_cancel, m_help});
    chainTabOrder(order);
    placeAll();
    Loading = false;
    m_loaded = true;
    Form_Activate();
    focusBox(Cm1(ProductGroupField));
}

void FrmProd::placeAll() {
    const ProductWindowGeometry g = LayOutProductWindow(m_fieldGeometry, m_amounts.geometry);
    placeIn(m_fieldsFrame, g.fieldsFrame);
    placeIn(m_compositionFrame, g.compositionFrame);
    placeIn(m_ok, g.ok);
    placeIn(m_cancel, g.cancel);
    placeIn(m_help, g.help);
    setFixedSize(px(g.width), px(g.height));
}

void FrmProd::Form_Activate() {
    // A card's recalculated composition is the card window's own: a product never takes it.
    core::ShowStatusText(QString());
}

void FrmProd::Комманда2_Click() {
    if (const auto& openManual = core::listState().OpenHelpManual)
        openManual();
}

void FrmProd::Text1_GotFocus(int index) {
    if (index == ProductVatField)
        if (QLineEdit* box = Text1(index)) {
            const core::SettingsRow settings = core::SettingsRow::read();
            if (const auto rate = VatDefaultOnEntry(box->text(), settings.NDS, settings.NDS_PR))
                box->setText(*rate);
        }
    CardForm::Text1_GotFocus(index);
}

void FrmProd::Text1_LostFocus(int index) {
    QLineEdit* box = Text1(index);
    if (!box)
        return;
    const auto at = static_cast<std::size_t>(index);
    applyLeaveCheck(
        box, LeaveProductTextField(box->text(), m_fields.FieldTypes[at], m_fields.FieldMarks[at]));
}

void FrmProd::TextH_LostFocus(int index) {
    if (QLineEdit* box = TextH(index))
        applyLeaveCheck(box, LeaveProductCompositionBox(box->text()));
}

void FrmProd::TextH_Enter(int index) {
    if (index == m_amounts.count() - 1) {
        focusBox(m_ok);
        return;
    }
    FocusNextField(index, 1);
}

void FrmProd::focusNextAmount(int next) {
    QLineEdit* box = TextH(next);
    if (!box) {
        focusBox(m_ok);
        return;
    }
    // A box on a page not shown brings its page forward.
    if (!box->isVisibleTo(this))
        Cmd1_Click(1);
    focusBox(box);
}

void FrmProd::saveAndClose() {
    // A completed save closes this window itself.
    Ok_Click();
}

void FrmProd::escape() {
    // Esc does nothing in this window.
}

void FrmProd::reject() {
    // Esc does nothing here; the close box and "Отмена" close through closeEvent.
}

void FrmProd::Ok_Click() {
    m_saveCompleted = false;
    m_state.changed = Changed;
    const ProductSaveResult result =
        SaveProduct(*core::CurrentDatabase(), m_fields, m_entries, inputs(), m_state);
    if (!result.saved)
        return;
    if (result.groupId)
        handBack().ProductGroupId = *result.groupId;
    handBack().CurrentProductId = m_state.productId;
    m_changedFlag = -1;
    handBack().ChangedFlag = -1;
    core::Globals& g = core::globals();
    g.SelectNewCardCategory = 0;
    g.SelectNewCardRow = 0;
    // The norms book opens once this window has closed.
    if (AskToOpenFoodNorms(m_state.productId))
        handBack().OpenAfterClose = core::WindowMode::FoodNorms;
    Changed = false;
    if (windowTitle().endsWith(QLatin1Char('*')))
        setWindowTitle(windowTitle().chopped(2));
    m_saveCompleted = true;
    // The closing question that asked for this save closes the window itself.
    if (!m_closing)
        close();
}

void FrmProd::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    bool closes = false;
    core::RunGuarded(QStringLiteral("FrmProd.Form_QueryUnload"), [&] {
        handBack().CurrentProductId = m_state.productId;
        handBack().ChangedFlag = m_changedFlag;
        if (!windowTitle().endsWith(QLatin1Char('*'))) {
            closes = true;
            return;
        }
        const prompt::Answer answer =
            prompt::question(SaveAndCloseQuestion, prompt::Buttons::YesNoCancel, std::nullopt,
                             prompt::Icon::Warning);
        if (answer == prompt::Answer::Yes) {
            // The save must not close the window a second time from inside this question.
            m_closing = true;
            Ok_Click();
            m_closing = false;
            closes = m_saveCompleted;
        } else {
            closes = answer == prompt::Answer::No;
        }
    });
    finishClose(event, closes);
}

} // namespace editors
