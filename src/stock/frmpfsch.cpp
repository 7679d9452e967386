// The stock document editor: its load, header and lines.
#include "frmpfsch.h"

#include "documentopen.h"
#include "frmpfsch_fields.h"

#include "calc/documentsum.h"
#include "core/dbhelpers.h"
#include "core/docnumbering.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/reflistqueries.h"
#include "core/settingsrow.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "vb/clock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

namespace stock {

namespace {

// The open database of the program, used by every query in this file.
db::Database& Db() {
    return *core::CurrentDatabase();
}

// Gives a null value when there is no header row (a new document) or the row lacks the column, so
// callers read such fields as empty or zero.
db::Value Column(const std::optional<db::Row>& row, const QString& name) {
    return row && row->has(name) ? row->value(name) : db::Value();
}

// The menu types with their planned days, one line each: "type (season) (day)".
QString MenuTypeLines(const QString& keys) {
    // The keys are pairs "typeId*dayId" separated by '/', so "3*7/5*9" gives two lines; a type id
    // with no row gives an empty name followed by the season suffix of season 0.
    QStringList lines;
    for (const QString& pair : keys.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QStringList ids = pair.split(QLatin1Char('*'));
        const auto type = Db().queryFirst(
            QStringLiteral("SELECT tname, ifnull(sezon,0) FROM type_menu WHERE id=?"),
            {db::Value(ids.value(0).toLongLong())});
        const int season = type ? type->at(1).toInt() : 0;
        const QString name =
            (type ? type->at(0).toString() : QString()) + core::MenuSeasonSuffix(season);
        const QString day = Db().scalar(QStringLiteral("SELECT dname FROM days WHERE id=?"),
                                        {db::Value(ids.value(1).toLongLong())})
                                .toString();
        lines << name + QStringLiteral(" (") + day + QStringLiteral(")");
    }
    // Lines are joined with CR LF for the multi-line text box.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// Fields is built before the window so that buildWindow and Form_Load can use it; Form_Load runs
// under RunGuarded.
frmPFSch::frmPFSch(const core::OpenRequest& request, QWidget* parent)
    : QDialog(parent), core::OpenedWindow(request), m_session(core::ModeNumber(request.mode)) {
    setObjectName(QStringLiteral("frmPFSch"));
    m_fields = std::make_unique<Fields>(*this);
    buildWindow();
    core::RunGuarded(QStringLiteral("frmPFSch.Form_Load"), [this] { Form_Load(); });
}

frmPFSch::~frmPFSch() = default;

// A record that was gone at load is never shown; the caller just sees Rejected.
int frmPFSch::exec() {
    return m_vanished ? QDialog::Rejected : QDialog::exec();
}

// Converts twips at the logical DPI: 1440 twips is one inch, so at 96 DPI 360 twips gives 24
// pixels.
int frmPFSch::twips(int value) const {
    return value * logicalDpiX() / 1440;
}

QString frmPFSch::currency() const {
    return MainCurrency(Db());
}

// Reads the request into the session, loads the header row, builds the header controls, then fills
// the number, handles copies and automatic expenses, and last loads the lines; the header controls
// must exist before the number and the caption are filled.
void frmPFSch::Form_Load() {
    const core::OpenRequest& r = request();
    DocumentSession& s = m_session;
    core::Globals& g = core::globals();
    g.ChangedFlag = 0;
    // The menu-requirement editor opens its expense by DocumentId alone.
    m_record = r.RecordId != 0 || s.kind == kind::DayMenu ? r.RecordId : r.DocumentId;
    s.copyFlag = r.CopyFlag;
    s.copySourceId = r.CopySourceId != 0 ? r.CopySourceId : m_record;
    // A copy or a new document starts as modified (-1), an opened one as unmodified.
    s.modifiedFlag = (r.CopyFlag != 0 || m_record == 0) ? -1 : 0;
    s.requirementExpense = g.RequirementExpenseDone;
    // Cancelled at a food norm's question: closed as "Нет" to saving closes it.
    s.closeEditor = [this] {
        core::RunGuarded(QStringLiteral("frmPFSch.removeAbandonedNorm"),
                         [this] { removeAbandonedNorm(); });
        m_session.modifiedFlag = 0;
        close();
    };
    // Every kind but food norms runs RemoveOrphanRecipeLines first.
    if (s.kind != kind::FoodNorm)
        RemoveOrphanRecipeLines(Db());
    s.documentId = s.kind == kind::DayMenu ? r.RecordId : r.DocumentId;
    std::optional<db::Row> header;
    if (m_record > 0) {
        header = ReadHeaderRow(Db(), s.kind, m_record);
        if (!header) {
            prompt::warning(
                QStringLiteral("Не найдена ") +
                (r.CopyFlag != 0 ? QStringLiteral("копируемая") : QStringLiteral("редактируемая")) +
                QStringLiteral(" запись. Обновите окно (F5), выделите другую "
                               "строку."));
            // Makes exec return Rejected without showing the window.
            m_vanished = true;
            return;
        }
        s.documentId = m_record;
    }
    const core::SettingsRow settings = core::SettingsRow::read(Db());
    if (s.kind == kind::DayMenu) {
        m_costBasis->addItems(CostBases(settings.VestSkl));
        const int stored = Column(header, QStringLiteral("filtr")).toInt();
        // A stored cost basis out of range falls back to the first one: a stored 5 with two bases
        // gives index 0.
        m_costBasis->setCurrentIndex(stored >= 0 && stored < m_costBasis->count() ? stored : 0);
        m_menuTypeStatus = m_record != 0 ? DayMenuTypeStatus(Db(), m_record) : r.MenuTypeStatus;
        s.menuTypeId =
            header ? Column(header, QStringLiteral("id_type_menu")).toInt64() : r.ChosenTypeId;
        s.dayMenuTypeKeys =
            header ? Column(header, QStringLiteral("idd_tm")).toString() : r.DayMenuTypeKeys;
        // A new day menu belongs to the menu type of its first planned day.
        if (s.menuTypeId == 0 && s.dayMenuTypeKeys.contains(QLatin1Char('*')))
            s.menuTypeId = s.dayMenuTypeKeys.section(QLatin1Char('*'), 0, 0).toLongLong();
        // Day-menu columns depend on the menu type status and the chosen cost basis, so they are
        // set only after both are known.
        setDayMenuColumns();
    } else {
        m_columns = LineColumns(s.kind, currency());
    }
    std::vector<core::ListColumn> listColumns;
    for (const LineColumn& c : m_columns)
        listColumns.push_back({c.caption, c.alignment});
    core::SetListColumns(m_lines, listColumns);
    buildHeader(header);
    // The follow-up of the header: presets, the totals line, the number, the comment.
    if (m_record == 0)
        presetNew();
    if (s.kind == kind::FoodNorm)
        showGroupNorm();
    // A negative stored sum is shown as 0.
    m_summa->setText(
        QStringLiteral("Итого: ") +
        (header ? ListNumber(std::max(0.0, Column(header, QStringLiteral("sum")).toDouble()))
                : QStringLiteral("0")) +
        QStringLiteral(" ") + currency());
    if (r.CopyFlag != 0 || m_record == 0)
        fillNextNumber();
    m_commentTag = header ? Column(header, QStringLiteral("comment")).toString() : QString();
    m_comment->setText(m_commentTag);
    // Only a brand-new write-off that is not a copy is filled at opening; a filled one raises
    // ChangedFlag.
    if (s.kind == kind::WriteOff && s.documentId == 0 && r.CopyFlag == 0) {
        s.comment = m_comment->text();
        if (FillNewWriteOff(s, *m_fields, Db(), vb::Clock::today(), g.RoundDigits))
            g.ChangedFlag = -1;
    }
    if (s.copyFlag != 0) {
        s.comment = m_comment->text();
        // The copy is written at once; a changed document id shows that a new record was made,
        // which raises ChangedFlag.
        const std::int64_t before = s.documentId;
        WriteCopyAtOpening(s, *m_fields, Db());
        if (s.documentId != before)
            g.ChangedFlag = -1;
    }
    setCaptionFor();
    if (r.RecalcSumOnOpen != 0 && (s.kind == kind::Order || s.kind == kind::Receipt) &&
        s.documentId != 0)
        calc::UpdateDocumentSum(s.kind, s.documentId);
    if (s.kind == kind::Expense && IsRequirementExpense(Db(), s.documentId))
        for (const char* key : {"keyAdd", "keyCopy", "keyDel", "keyAllDay"})
            if (QAction* a = m_toolbar->findChild<QAction*>(QLatin1String(key)))
                a->setVisible(false);
    // From here on the header controls' handlers count changes as edits, since each of them
    // returns early while m_loading is set.
    m_loading = false;
    for (const char* key : {"keyUpdateSumma", "keyUp", "keyDown", "keySepUpdate", "keySSSS"})
        if (QAction* a = m_toolbar->findChild<QAction*>(QLatin1String(key)))
            a->setVisible(s.kind == kind::DayMenu);
    if (isAutomaticExpense())
        writeAutomaticExpense();
    m_costBasis->setVisible(s.kind == kind::DayMenu);
    m_print->setVisible(s.kind != kind::DayMenu && s.kind != kind::FoodNorm);
    const bool withTotals = s.kind != kind::FoodNorm;
    m_summa->setVisible(withTotals);
    m_frame4->setVisible(withTotals);
    if (s.kind == kind::FoodNorm)
        m_frame1->setTitle(QString());
    // The lines are loaded only after the header, because for a day menu ref reads the cost basis
    // and the header date control.
    ref();
    Form_Resize();
}

// A new expense asked for hidden is one that code writes and fills (the day-menu expense,
// a menu-requirement's issue); its date comes in SelectedDate.
bool frmPFSch::isAutomaticExpense() const {
    // Only a new expense asked for hidden counts; an opened one never does.
    return m_session.kind == kind::Expense && m_record == 0 && request().hidden;
}

// The automatic expense's header is written at once; the window stays hidden until the
// caller has added the lines and shows it.
void frmPFSch::writeAutomaticExpense() {
    DocumentSession& s = m_session;
    // autoExpense is -1 only for this one header save and goes back to 0 whatever the outcome.
    s.autoExpense = -1;
    s.comment = m_comment->text();
    const SaveOutcome outcome = SaveDocumentHeader(s, *m_fields, Db());
    s.autoExpense = 0;
    // finish runs only when the header was saved and got an id; the window is hidden either way.
    if (outcome == SaveOutcome::Saved && s.documentId != 0) {
        m_commentTag = s.comment;
        finish(true);
    }
    hide();
}

void frmPFSch::setDayMenuColumns() {
    // Ensures a cost basis is chosen whenever any exist, so the columns are built for a real
    // basis.
    if (m_costBasis->currentIndex() < 0 && m_costBasis->count() > 0)
        m_costBasis->setCurrentIndex(0);
    m_columns =
        LineColumns(kind::DayMenu, currency(), m_menuTypeStatus, m_costBasis->currentText());
}

// The field's parameter names the list that FillList loads into the box.
void frmPFSch::fillList(int field, QComboBox* box) {
    const int list = m_session.layout[static_cast<std::size_t>(field)].parameter;
    core::FillList(box, list);
}

void frmPFSch::buildHeader(const std::optional<db::Row>& header) {
    const DocumentSession& s = m_session;
    const core::OpenRequest& r = request();
    // row starts at -1 because it is raised at the top of each pass, so the first field lands on
    // row 0.
    int row = -1;
    int column = 0;
    m_lastRowOfFirstColumn = 0;
    const bool requirementExpense =
        s.kind == kind::Expense && m_record != 0 && IsRequirementExpense(Db(), m_record);
    const bool automaticExpense = isAutomaticExpense();
    for (int i = 0; i < static_cast<int>(s.layout.size()); ++i) {
        const HeaderField& f = s.layout[static_cast<std::size_t>(i)];
        ++row;
        const db::Value stored = Column(header, f.source);
        const QString storedText = stored.isNull() ? QString() : stored.toString();
        QWidget* control = nullptr;
        QString tag;
        // Columns are 4590 twips apart and rows 360 apart from 240: the field in row 2 of column 0
        // sits at left 2000, top 960.
        const int left = 2000 + 4590 * column;
        const int top = 360 * row + 240;
        switch (f.control) {
        case control::List: {
            auto* box = new QComboBox(m_frame3);
            box->setObjectName(QStringLiteral("Cm1_%1").arg(i));
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            fillList(i, box);
            // The box starts blank, so a new document shows no choice until one is made.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            if (header) {
                // The norm group of a food norm is matched by text, the request's group name
                // winning over the stored one; other lists are matched by the stored id when it is
                // positive.
                if (s.kind == kind::FoodNorm && i == 1)
                    box->setCurrentIndex(
                        box->findText(r.NormGroupName.isEmpty() ? storedText : r.NormGroupName));
                else if (stored.toInt64() > 0)
                    core::SelectItemData(box, stored.toInt64());
            }
            // The tag records the starting value; the change handlers compare against it to tell a
            // real edit from a return to the original.
            tag = QString::number(box->currentIndex());
            box->setEnabled(!f.locked);
            control = box;
            connect(box, &QComboBox::currentIndexChanged, this, [this, i, box] {
                if (m_loading)
                    return;
                if (m_tags[static_cast<std::size_t>(i)].toInt() != box->currentIndex())
                    markModified();
                if (m_session.kind == kind::FoodNorm && i <= 1)
                    showGroupNorm();
            });
            // Any typed text marks the document modified, even if it is typed back to the
            // original.
            connect(box, &QComboBox::editTextChanged, this, [this, i] {
                if (m_loading)
                    return;
                markModified();
                if (m_session.kind == kind::FoodNorm && i <= 1)
                    showGroupNorm();
            });
            break;
        }
        case control::Check: {
            auto* check = new QCheckBox(m_frame3);
            check->setObjectName(QStringLiteral("Ch1_%1").arg(i));
            check->setChecked(stored.toInt() != 0);
            tag = check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            connect(check, &QCheckBox::toggled, this, [this, i, check] {
                if (!m_loading &&
                    m_tags[static_cast<std::size_t>(i)] !=
                        (check->isChecked() ? QStringLiteral("1") : QStringLiteral("0")))
                    markModified();
            });
            control = check;
            break;
        }
        case control::Date:
        case control::Time: {
            auto* picker = new QDateTimeEdit(m_frame3);
            picker->setObjectName(QStringLiteral("DT1_%1").arg(i));
            const bool time = f.control == control::Time;
            picker->setDisplayFormat(time ? QStringLiteral("HH:mm:ss")
                                          : QStringLiteral("dd.MM.yyyy"));
            picker->setCalendarPopup(!time);
            // The date starts at now, then takes the requested date for an automatic expense, then
            // the stored value, which wins.
            const QDateTime now = vb::Clock::now();
            picker->setDateTime(now);
            if (automaticExpense && !time && r.SelectedDate.isValid())
                picker->setDate(r.SelectedDate);
            if (header && !stored.isNull()) {
                if (time)
                    picker->setTime(
                        QTime::fromString(storedText.right(8), QStringLiteral("HH:mm:ss")));
                else
                    picker->setDate(stored.toDate());
            }
            // The tag is the ISO text of the starting date and time.
            tag = picker->dateTime().toString(Qt::ISODate);
            // An expense written by code keeps the date and time it was written with.
            picker->setEnabled(!requirementExpense && !automaticExpense);
            connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
                if (!m_loading)
                    markModified();
            });
            control = picker;
            break;
        }
        case control::Text2: {
            auto* box = new QPlainTextEdit(m_frame3);
            box->setObjectName(QStringLiteral("Text2_%1").arg(i));
            box->setReadOnly(f.locked);
            const QString text =
                f.source == QLatin1String("idd_tm") ? MenuTypeLines(s.dayMenuTypeKeys) : storedText;
            box->setPlainText(text);
            tag = box->toPlainText();
            control = box;
            break;
        }
        default: {
            auto* box = new QLineEdit(m_frame3);
            box->setObjectName(QStringLiteral("Text1_%1").arg(i));
            if (f.parameter > 0)
                box->setMaxLength(f.parameter);
            box->setReadOnly(f.locked);
            QString text = storedText;
            // A new day menu shows in "st" whether it is built by dish categories (status 1) or by
            // meals.
            if (s.kind == kind::DayMenu && f.source == QLatin1String("st") && !header)
                text = m_menuTypeStatus == 1 ? QStringLiteral("категориям блюд")
                                             : QStringLiteral("приемам пищи");
            box->setText(text);
            tag = text;
            control = box;
            break;
        }
        }
        watchHeaderControl(control);
        // Controls are 6400 twips wide; the multi-line box is twice as tall as the others.
        control->setGeometry(twips(left), twips(top), twips(3200 * 2),
                             twips(f.control == control::Text2 ? 600 : 300));
        control->show();
        auto* label = new QLabel(f.caption, m_frame3);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
        // A caption wider than 1775 twips gets a taller, two-line label raised by 120 twips.
        const bool wide = label->fontMetrics().horizontalAdvance(f.caption) > twips(1775);
        label->setGeometry(twips(130 + 4590 * column),
                           twips(360 * row + 340 - (wide ? 120 : 0)) - twips(100), twips(1775),
                           twips(wide ? 435 : 255));
        label->show();
        m_controls.push_back(control);
        m_labels.push_back(label);
        m_tags.push_back(tag);
        // After row 18 of the first column, that is its nineteenth field, the rest go to the
        // second column, starting again at row 0.
        if (row > 17 && column == 0) {
            m_lastRowOfFirstColumn = row;
            row = -1;
            column = 1;
        }
    }
    // With no column switch the last row reached is used; with no fields row is still -1 and the
    // frame is 240 twips high.
    if (m_lastRowOfFirstColumn == 0)
        m_lastRowOfFirstColumn = row;
    // Height comes from the first column alone: with its last row at 18 it is 360 * 19 + 240 =
    // 7080 twips.
    m_frame3->setFixedHeight(twips(360 * (m_lastRowOfFirstColumn + 1) + 240));
}

// Returns null for a field index that has no control, which callers test through qobject_cast.
QWidget* frmPFSch::headerControl(int field) const {
    if (field < 0 || field >= static_cast<int>(m_controls.size()))
        return nullptr;
    return m_controls[static_cast<std::size_t>(field)];
}

// A new day menu takes the menu type chosen in the journal, a new norm its type of eaters
// and group.
void frmPFSch::presetNew() {
    const core::OpenRequest& r = request();
    // Only food norms are preset here; every other kind returns.
    if (m_session.kind != kind::FoodNorm)
        return;
    // The tags are updated along with the choice, so the preset is not taken as an edit.
    if (auto* types = qobject_cast<QComboBox*>(headerControl(0)); types && r.FilterItemId != 0)
        if (core::SelectItemData(types, r.FilterItemId))
            m_tags[0] = QString::number(types->currentIndex());
    if (auto* groups = qobject_cast<QComboBox*>(headerControl(1))) {
        const int at = groups->findText(r.SelectedRowGroupName);
        if (at >= 0) {
            groups->setCurrentIndex(at);
            m_tags[1] = QString::number(at);
        }
    }
}

// The number control is found by its caption "Номер"; with no such field headerControl gives null
// and nothing is filled.
void frmPFSch::fillNextNumber() {
    if (m_session.kind == kind::FoodNorm)
        return;
    auto* number =
        qobject_cast<QLineEdit*>(headerControl(m_session.fieldByCaption(QStringLiteral("Номер"))));
    // A number already typed is kept, except on a copy, which always gets a fresh number.
    if (!number || (!number->text().trimmed().isEmpty() && m_session.copyFlag == 0))
        return;
    number->setText(m_session.kind == kind::DayMenu ? core::NextDayMenuNumber()
                                                    : core::NextDocNumber(m_session.kind));
}

// A saved document is named by its first header field (its number) as it stands now, so
// that the first save names the number it was saved with.
QString frmPFSch::titleText() const {
    QWidget* first = headerControl(0);
    if (const auto* box = qobject_cast<QComboBox*>(first))
        return box->currentText();
    if (const auto* line = qobject_cast<QLineEdit*>(first))
        return line->text();
    return {};
}

void frmPFSch::setCaptionFor() {
    const DocumentSession& s = m_session;
    QString caption = s.tables().caption;
    // A saved day menu is captioned with its stored number and date, a new one with the number
    // typed so far; any '*' is removed from it.
    if (s.kind == kind::DayMenu) {
        QString n;
        if (s.documentId != 0) {
            const auto row =
                Db().queryFirst(QStringLiteral("SELECT nom, ddate FROM day_menu WHERE id=?"),
                                {db::Value(s.documentId)});
            if (row)
                n = row->at(0).toString() + QStringLiteral(" от ") +
                    row->at(1).toDate().toString(QStringLiteral("dd.MM.yyyy"));
        } else if (auto* number = qobject_cast<QLineEdit*>(headerControl(0))) {
            n = number->text();
        }
        caption += QStringLiteral(" №") + n.remove(QLatin1Char('*'));
    } else {
        caption += QStringLiteral(": ") +
                   (s.documentId == 0 || s.copyFlag != 0 ? QStringLiteral("Новое") : titleText());
    }
    // The star shows unsaved changes only on a saved, non-copy document once loading is over.
    if (s.modifiedFlag != 0 && s.documentId != 0 && s.copyFlag == 0 && !m_loading)
        caption += QStringLiteral(" *");
    setWindowTitle(caption);
}

void frmPFSch::markModified() {
    // The star is not added again while the title has one and the flag is set; if only one of the
    // two holds, another " *" is appended.
    if ((windowTitle() + QStringLiteral(" ")).contains(QLatin1Char('*')) &&
        m_session.modifiedFlag != 0)
        return;
    setWindowTitle(windowTitle() + QStringLiteral(" *"));
    m_session.modifiedFlag = -1;
}

// The norm of the chosen group for the chosen type of eaters.
void frmPFSch::showGroupNorm() {
    if (m_session.kind != kind::FoodNorm)
        return;
    auto* types = qobject_cast<QComboBox*>(headerControl(0));
    auto* groups = qobject_cast<QComboBox*>(headerControl(1));
    auto* norm = qobject_cast<QLineEdit*>(headerControl(2));
    if (!types || !groups || !norm)
        return;
    // With no type of eaters chosen, or no group chosen or typed, the norm box is emptied.
    if (types->count() == 0 || groups->count() == 0 || types->currentIndex() < 0 ||
        (groups->currentIndex() < 0 && groups->currentText().trimmed().isEmpty())) {
        norm->clear();
        return;
    }
    // Text typed into the group box that is not exactly the selected item leaves the norm as it
    // is.
    if (groups->currentIndex() < 0 ||
        groups->currentText() != groups->itemText(groups->currentIndex()))
        return;
    const auto row =
        Db().queryFirst(QStringLiteral("SELECT norm FROM norms WHERE gname=? AND id_type_eating=?"),
                        {db::Value(groups->currentText()),
                         db::Value(core::ItemData(types, types->currentIndex()))});
    if (row)
        norm->setText(ListNumber(row->at(0).toDouble()));
}

// Rebuilds the line list from the database and then stores and shows the totals through
// updateTotals.
void frmPFSch::ref() {
    DocumentSession& s = m_session;
    LinesRequest& r = m_linesRequest;
    r.kind = s.kind;
    r.documentId = s.documentId;
    r.roundDigits = core::globals().RoundDigits;
    if (s.kind == kind::DayMenu) {
        if (s.documentId != 0)
            m_menuTypeStatus = DayMenuTypeStatus(Db(), s.documentId);
        r.menuTypeStatus = m_menuTypeStatus;
        r.costBasis = m_costBasis->currentIndex();
        QAction* byDate = m_toolbar->findChild<QAction*>(QStringLiteral("keyUpdateSumma"));
        auto* date = qobject_cast<QDateTimeEdit*>(headerControl(1));
        // The cost date is the header date (field 1) while keyUpdateSumma is checked, otherwise
        // today.
        r.costDate = byDate && byDate->isChecked() && date ? date->date() : vb::Clock::today();
    }
    const LineRows rows = DocumentLines(Db(), r, m_columns);
    core::ListModel* model = m_lines->listModel();
    model->clearRows();
    const int last = static_cast<int>(m_columns.size()) - 1;
    // The last column's text serves as each row's key.
    for (const QStringList& cells : rows)
        model->appendRow(cells.value(last), cells);
    updateTotals();
    m_lines->setVisible(true);
}

// Totals are taken from the cells now listed, not queried again, and for a saved document written
// back through StoreDocumentTotal.
void frmPFSch::updateTotals() {
    const DocumentSession& s = m_session;
    if (s.kind == kind::FoodNorm)
        return;
    LineRows rows;
    core::ListModel* model = m_lines->listModel();
    for (int i = 0; i < model->rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
            cells << model->text(i, c);
        rows.push_back(cells);
    }
    const double total = ListedTotal(rows, s.kind);
    // A document without an id shows a zero total and stores nothing.
    if (s.documentId == 0) {
        m_summa->setText(QStringLiteral("Итого: 0 ") + currency());
        return;
    }
    core::RunGuarded(QStringLiteral("frmPFSch.UpdateDocumentTotal"), [&] {
        StoreDocumentTotal(Db(), s.kind, s.documentId, total, core::globals().RoundDigits,
                           m_costBasis->currentIndex());
    });
    // The delivery-based caption is used only for a day menu with VestSkl set and the first cost
    // basis chosen.
    const bool byDelivery = s.kind == kind::DayMenu && core::SettingsRow::read(Db()).VestSkl &&
                            m_costBasis->currentIndex() == 0;
    m_summa->setText(TotalCaption(total, currency(), byDelivery));
}

} // namespace stock
