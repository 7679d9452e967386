// Loading the record editor: the row, the layout and one control per field with its value.
#include "editorvalues.h"
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"
#include "layoutcontext.h"

#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/twips.h"
#include "prompt/prompt.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace editors {

using namespace detail;

void frmSD1::Form_Load() {
    const core::OpenRequest& r = request();
    // The list queries read the record, copy flag and card of this opening.
    core::PublishOpenRequest(r);
    ParentRow = {};
    core::findState().SearchDialogMode = core::globals().SearchMode;
    EditorMode = core::ModeNumber(r.mode);
    if (EditorMode == 22)
        DocumentDate = r.SelectedDate;
    else if (EditorMode == 25)
        DocumentDate = r.WriteOffDate;
    Loading = true;
    core::globals().ChangedFlag = 0;
    // A copy is unsaved from the start.
    Modified = r.CopyFlag != 0;
    if (r.RecordId == 0)
        IsCommentLine = false;
    SaveFailed = false;
    MenuTypeStatus = r.MenuTypeStatus;
    PrintChoicePreset = r.PrintChoicePreset;
    RequirementEaterCount = r.RequirementEaterCount;

    RecordQueryInputs q;
    q.mode = EditorMode == 58 ? 39 : EditorMode;
    q.RecordId = r.RecordId;
    q.MenuTypeStatus = MenuTypeStatus;
    q.RequirementEaterTypeId = r.RequirementEaterTypeId;
    q.RequirementCardId = r.RequirementCardId;
    q.RequirementMealId = r.RequirementMealId;
    q.RequirementProductId = r.RequirementProductId;
    q.WorkingRequirementId = r.WorkingRequirementId;
    Guarded([&] { RecordSql = BuildRecordQuery(q, core::globals().Modes); });
    if ((EditorMode == 45 || EditorMode == 46) && r.RecordId == 0)
        EditedRow = QueryRows(RecordSql.sql, RecordSql.params);
    if (EditorMode != 40 && EditorMode != 51 && r.RecordId >= 1) {
        EditedRow = QueryRows(RecordSql.sql, RecordSql.params);
        if (EditedRow.isEmpty()) {
            loadFailed();
            return;
        }
    }

    LayoutInputs in;
    in.mode = EditorMode;
    in.RecordId = r.RecordId;
    in.CopyFlag = r.CopyFlag;
    in.MenuTypeStatus = MenuTypeStatus;
    in.IsCommentLine = IsCommentLine;
    in.RemaindersListFlag = r.RemaindersListFlag;
    in.RequirementProductId = r.RequirementProductId;
    const LayoutContext context = ReadLayoutContext(in);
    static_cast<FieldLayout&>(*this) = BuildFieldLayout(EditorMode, context);
    if (EditorMode == 4) {
        IsCommentLine = context.IsCommentLine;
        IsCardLine = context.IsCardLine;
    }
    if (EditorMode == 11)
        core::listState().EditorCategoryId = DayMenuLineCategory(r.RecordId);
    if (r.RecordId == 0 && EditorMode == 12)
        ParentRow =
            QueryRows(QStringLiteral("SELECT * FROM product_group WHERE id=?"), {Id(r.ParentId)});
    if (r.RecordId == 0 && EditorMode == 5)
        ParentRow =
            QueryRows(QStringLiteral("SELECT * FROM card_recipes WHERE id=?"), {Id(r.ParentId)});

    m_geometry = LayOutFields(EditorMode, FieldKinds, FieldWidths, r.RecordId > 0 && hasRow());
    m_controls.assign(static_cast<std::size_t>(count()), nullptr);
    m_labels.assign(static_cast<std::size_t>(count()), nullptr);
    m_upDowns.assign(static_cast<std::size_t>(count()), nullptr);
    for (int i = 0; i < count(); ++i)
        buildField(i, m_geometry.fields[static_cast<std::size_t>(i)]);
    finishLoading();
    for (int i = 0; i < count(); ++i)
        settleChoice(i);
    Loading = false;
    m_loaded = true;
}

void frmSD1::loadFailed() {
    const QString which =
        request().CopyFlag != 0 ? QStringLiteral("копируемая") : QStringLiteral("редактируемая");
    prompt::warning(QStringLiteral("Не найдена ") + which +
                    QStringLiteral(" запись. Обновите окно (F5), выделите другую строку."));
    Loading = false;
    m_loaded = false;
    m_unloading = true;
}

void frmSD1::buildField(int i, const FieldPlace& place) {
    switch (FieldKinds[static_cast<std::size_t>(i)]) {
    case KindText:
    case KindPassword:
        loadTextField(i);
        break;
    case KindList:
        loadListField(i);
        break;
    case KindCheck:
        loadCheckBox(i);
        break;
    case KindDate:
        loadDate(i, false);
        break;
    case KindTime:
        loadDate(i, true);
        break;
    case KindMemo:
        loadMemo(i);
        break;
    case KindFreeList:
        loadFreeListField(i);
        break;
    case KindSpin:
        loadSpin(i);
        break;
    case KindOption:
        loadOption(i);
        break;
    default:
        break;
    }
    if (place.hasLabel)
        buildLabel(i, place);
}

QWidget* frmSD1::makeControl(int i, int kind) {
    QWidget* w = nullptr;
    switch (kind) {
    case KindText:
    case KindPassword:
    case KindSpin:
        w = new QLineEdit(m_frame);
        break;
    case KindList:
    case KindFreeList:
        w = new FieldCombo(m_frame);
        break;
    case KindCheck:
        w = new QCheckBox(m_frame);
        break;
    case KindDate:
    case KindTime:
        w = new QDateTimeEdit(m_frame);
        break;
    case KindMemo:
        w = new MemoEdit(m_frame);
        break;
    case KindOption:
        w = new QRadioButton(m_frame);
        break;
    default:
        return nullptr;
    }
    const QString array = ArrayOfKind(kind);
    w->setObjectName(ElementName(array, i));
    w->setProperty("array", array);
    w->setProperty("field", i);
    w->setEnabled(!SaveFailed);
    w->installEventFilter(this);
    m_controls[static_cast<std::size_t>(i)] = w;
    const FieldPlace& place = m_geometry.fields[static_cast<std::size_t>(i)];
    placeControl(w, place.control);
    w->show();

    // Qt's signals stand for the events the handlers answer.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (kind == KindSpin)
            connect(e, &QLineEdit::textChanged, this,
                    [this, i] { Guarded([&] { Text3_Change(i); }); });
        else
            connect(e, &QLineEdit::textChanged, this,
                    [this, i] { Guarded([&] { Text1_Change(i); }); });
    } else if (auto* c = qobject_cast<FieldCombo*>(w)) {
        const bool free = kind == KindFreeList;
        connect(c, &QComboBox::currentIndexChanged, this,
                [this, i, free] { Guarded([&] { free ? Cm2_Click(i) : Cm1_Click(i); }); });
        // Picking the entry already chosen is a choice too, though Qt sees no change.
        connect(c, &QComboBox::activated, this, [this, i, c, free](int index) {
            if (index == c->indexAtPopup())
                Guarded([&] { free ? Cm2_Click(i) : Cm1_Click(i); });
        });
        connect(c->lineEdit(), &QLineEdit::textEdited, this,
                [this, i, free] { Guarded([&] { free ? Cm2_Change(i) : Cm1_Change(i); }); });
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
        connect(b, &QCheckBox::toggled, this, [this, i] { Guarded([&] { Ch1_Click(i); }); });
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this,
                [this, i] { Guarded([&] { DT1_Change(i); }); });
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        connect(m, &QPlainTextEdit::textChanged, this,
                [this, i] { Guarded([&] { Text2_Change(i); }); });
    } else if (auto* o = qobject_cast<QRadioButton*>(w)) {
        connect(o, &QRadioButton::clicked, this, [this, i] { Guarded([&] { Option1_Click(i); }); });
    }
    return w;
}

void frmSD1::placeControl(QWidget* control, const TwipRect& rect) {
    control->setGeometry(px(rect.left), px(rect.top), px(rect.width), px(rect.height));
}

void frmSD1::buildLabel(int i, const FieldPlace& place) {
    auto* label = new QLabel(FieldCaptions[static_cast<std::size_t>(i)], m_frame);
    label->setObjectName(ElementName(Label1Array, i));
    m_labels[static_cast<std::size_t>(i)] = label;
    placeControl(label,
                 ShapeFieldLabel(label, place.label, place.headingLabel, core::TwipDpi(this)));
    label->show();
}

void frmSD1::loadTextField(int i) {
    const auto at = static_cast<std::size_t>(i);
    auto* e = static_cast<QLineEdit*>(makeControl(i, FieldKinds[at]));
    const core::OpenRequest& r = request();
    if (FieldKinds[at] == KindPassword)
        e->setEchoMode(QLineEdit::Password);
    e->setReadOnly(FieldLocked[at] == 1);
    const QString column = FieldNames[at];
    if (EditorMode == 13 && r.ProtectedVitamin == -1)
        e->setEnabled(false);
    else if ((EditorMode == 24 || EditorMode == 19) &&
             column.compare(QLatin1String("sum_NDS"), Qt::CaseInsensitive) == 0)
        e->setEnabled(false);
    e->setMaxLength(FieldLengths[at] > 0 ? FieldLengths[at] : 32767);
    if (r.RecordId < 1)
        loadTextOfNewRow(i, e);
    else
        loadTextOfStoredRow(i, e);
    if (core::globals().Modes.ModeColumns.at(static_cast<std::size_t>(EditorMode)) == i)
        RecordTitle = e->text();
    if (column.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0 && hasRow() && i >= 2)
        Guarded([&] {
            const double sum =
                rowValue(FieldNames[at - 1]).toDouble() * rowValue(FieldNames[at - 2]).toDouble();
            e->setText(vb::NumberToText(vb::Round(sum, core::globals().RoundDigits)));
        });
    if (EditorMode == 51)
        e->setText(QStringLiteral("0"));
}

void frmSD1::loadTextOfNewRow(int i, QLineEdit* e) {
    const auto at = static_cast<std::size_t>(i);
    const int m = EditorMode;
    if (m == 11)
        InitialQuantityRead = false;
    if (m == 22 || m == 25 || m == 19 || m == 28)
        e->setText(QString());
    if (FieldTypes[at] > 0)
        e->setText(QStringLiteral("0"));
    if (m == 35 && i == 4)
        e->setText(QStringLiteral("10"));
    if (m == 32 && i >= 8)
        e->setText(QStringLiteral("0"));
    if ((m == 45 || m == 46) && hasRow())
        Guarded([&] {
            SetStoredText(e, FieldText(rowValue(FieldNames[at])));
            SetTag(e, e->text());
        });
    if (m == 4 && i == 0)
        e->setText(QStringLiteral("100"));
    if (m == 38 && i >= 7)
        e->setText(QStringLiteral("0"));
    if (m == 55 && (i == 2 || i == 3))
        e->setText(QStringLiteral("0"));
    if (m == 35 && i == FieldIndexByCaption(QStringLiteral("Сумма долей сут. потребности, %"))) {
        // The daily-need share of a new menu type: the settings' default, else the shares
        // of the meals when they make a part of the day.
        const double preset = NumericValue(FieldText(core::LookupValue(
            QStringLiteral("SELECT * FROM inf"), QStringLiteral("type_dou_proc"))));
        if (preset != 0) {
            e->setText(vb::NumberToText(preset));
            return;
        }
        e->setText(QStringLiteral("100"));
        const db::RowSet shares =
            QueryRows(QStringLiteral("SELECT sum(iif(status=0,proz1,proz2)) AS s FROM rasps_call"));
        if (!shares.isEmpty()) {
            const double s = shares.first().value(QStringLiteral("s")).toDouble();
            if (s > 0 && s < 100)
                e->setText(vb::NumberToText(s));
        }
    }
}

void frmSD1::loadTextOfStoredRow(int i, QLineEdit* e) {
    if (!hasRow())
        return;
    const auto at = static_cast<std::size_t>(i);
    const int m = EditorMode;
    const QString column = FieldNames[at];
    const auto loadAs = [&](const QString& shown, const QString& tag) {
        SetStoredText(e, shown);
        SetTag(e, tag);
    };
    if (m == 32 && i >= 8) {
        Guarded([&] {
            const db::Value v = rowValue(column);
            loadAs(v.isNull() ? QStringLiteral("0") : FieldText(v), FieldText(v));
        });
    } else if (m == 35 && column.isEmpty()) {
        loadAs(QStringLiteral("0"), QStringLiteral("0"));
    } else if (m == 11 && column.compare(QLatin1String("quantity"), Qt::CaseInsensitive) == 0) {
        InitialQuantityRead = false;
        LoadEaterCount();
    } else if (rowHolds(column)) {
        Guarded([&] {
            const QString v = FieldText(rowValue(column));
            loadAs(v, v);
        });
    }
    if ((m == 22 || m == 25) && i == 1)
        loadAs(request().DayMenuLineCategory, request().DayMenuLineCategory);
    if ((m == 22 || m == 25) && i == 4)
        ShowBatchStore();
    if (m == 4 && i == 0)
        Guarded([&] {
            const db::Value v = rowValue(column);
            const QString shown =
                v.isNull() || v.toDouble() == 0 ? QStringLiteral("100") : FieldText(v);
            loadAs(shown, shown);
        });
    if (m == 4 && (i == 4 || i == 5))
        Guarded([&] {
            // The weights for another dish weight are kept beside those per 100.
            const QString read =
                text(0) == QLatin1String("100") ? column : column + QLatin1Char('2');
            const db::Value v = rowValue(read);
            const QString shown = v.isNull() ? QStringLiteral("0") : FieldText(v);
            loadAs(shown, shown);
        });
    const bool vitamin = column.startsWith(QLatin1Char('$'));
    if (vitamin && ((m == 38 && i >= 7) || (m == 12 && i >= 14))) {
        const db::Value vitaminId =
            core::LookupValue(QStringLiteral("SELECT * FROM vitamin WHERE shname=?"),
                              QStringLiteral("id"), {db::Value(column.mid(1))});
        const db::RowSet content =
            m == 38 ? QueryRows(QStringLiteral("SELECT kol AS v FROM fnorms_vit WHERE idf=? AND "
                                               "id_vitamin=?"),
                                {Id(request().RecordId), vitaminId})
                    : QueryRows(QStringLiteral("SELECT quantity AS v FROM vitamin_quantity WHERE "
                                               "id_product=? AND id_vitamin=?"),
                                {Id(request().RecordId), vitaminId});
        if (content.isEmpty()) {
            e->setText(QStringLiteral("0"));
        } else {
            const db::Value v = content.first().at(0);
            const QString shown = v.isNull() ? QStringLiteral("0") : FieldText(v);
            loadAs(shown, shown);
        }
    }
}

} // namespace editors
