// Opening a row in the editor that serves the window's mode, and the edit and copy commands.
#include "frmsprav.h"

#include "choices.h"
#include "listrules.h"
#include "sqltexts.h"

#include "calc/documentsum.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "core/listview.h"
#include "core/requirereference.h"
#include "core/settingsrow.h"
#include "core/windowregistry.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementrepost.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "stock/expiredstock.h"

#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QPointer>

namespace refbooks {

namespace {

// Food norms open, like the stock documents, in the document window with their per-meal lines.
bool IsDocumentMode(int mode) {
    return mode == 8 || mode == 11 || mode == 22 || mode == 24 || mode == 25 || mode == 28;
}

// The filter entry of the edited row: the lookup of the mode, 0 for none.
std::int64_t EditedRowFilter(int mode, const core::OpenWindowValues& v, std::int64_t edited) {
    QString text;
    std::int64_t key = edited;
    switch (mode) {
    case 4:
    case 5:
        text = QStringLiteral("SELECT id_type_meal FROM card_recipes WHERE id=?");
        key = v.SecondPresetId;
        break;
    case 14:
        text = QStringLiteral("SELECT p.id_product_group FROM products AS p, vitamin_quantity AS q "
                              "WHERE q.id_product=p.id AND q.id_product=?");
        key = v.SecondPresetId;
        break;
    case 19:
        text = QStringLiteral("SELECT idss FROM storage WHERE id=?");
        break;
    case 31:
        text = QStringLiteral("SELECT id FROM type_menu WHERE id=?");
        key = v.FilterItemId;
        break;
    case 55:
        text = QStringLiteral("SELECT id_type_eating FROM sobblud WHERE idso=?");
        break;
    case 57:
        text = QStringLiteral("SELECT id_product FROM sezon WHERE idsez=?");
        break;
    default:
        return 0;
    }
    return sql::QuietValue(text, {db::Value(key)}).toInt64();
}

} // namespace

int frmSprav::selectedRow(core::ListView* list) const {
    const int row = list->currentRow();
    if (row < 0 || !list->selectionModel()->isRowSelected(row, {}))
        return -1;
    return row;
}

std::int64_t frmSprav::selectedKey(core::ListView* list) const {
    const int row = selectedRow(list);
    return row >= 0 ? keyOf(list, row) : 0;
}

std::int64_t frmSprav::filterId() const {
    return m_filter->currentIndex() >= 0 ? core::ItemData(m_filter, m_filter->currentIndex()) : 0;
}

bool frmSprav::filterShown() const {
    return !m_frame->isHidden() && !m_filter->isHidden();
}

int frmSprav::reselectRow(core::ListView* list, std::int64_t key) {
    for (int row = 0; row < list->rowCount(); ++row)
        if (keyOf(list, row) == key) {
            list->selectRow(row);
            return row;
        }
    return -1;
}

// Choosing the entry refreshes the list, as the user's choice does.
void frmSprav::reselectFilter(std::int64_t id) {
    for (int i = 0; i < m_filter->count(); ++i)
        if (core::ItemData(m_filter, i) == id) {
            if (i != m_filter->currentIndex())
                m_filter->setCurrentIndex(i);
            return;
        }
}

// The other book opens on the entry of this window's filter.
void frmSprav::openAnotherBook(int mode) {
    settings::SaveSetting(settings::SectionUser, RememberedFilterKey(mode),
                          QString::number(m_filter->currentIndex()));
    core::OpenWindowByMode(core::OpenRequest(static_cast<core::WindowMode>(mode)));
}

core::OpenRequest frmSprav::nextRequest(core::WindowMode mode) const {
    core::OpenRequest request(mode);
    static_cast<core::OpenWindowValues&>(request) = m_next;
    return request;
}

// A fresh editor for every row, shown modally and released when it closes.
void frmSprav::showEditor(const QString& className, core::WindowMode mode) {
    core::globals().ChangedFlag = 0;
    QPointer<QWidget> editor = core::CreateWindowFor(className, nextRequest(mode));
    if (!editor)
        return;
    core::ShowModal(editor);
    if (editor) {
        core::ForgetLoadedWindow(editor);
        editor->deleteLater();
    }
}

void frmSprav::openCardWindow(std::int64_t cardId, std::int64_t categoryId, int copyFlag) {
    core::OpenRequest request = nextRequest(core::WindowMode::CardEditor);
    request.CurrentCardId = cardId;
    request.CardCategoryId = categoryId;
    request.CopyFlag = copyFlag;
    request.CopySourceId = copyFlag != 0 ? cardId : 0;
    core::OpenWindowByMode(request);
}

void frmSprav::openProductWindow(std::int64_t productId, std::int64_t groupId) {
    core::OpenRequest request = nextRequest(core::WindowMode::ProductCard);
    request.CurrentProductId = productId;
    request.ProductGroupId = groupId;
    core::OpenWindowByMode(request);
}

void frmSprav::OpenRecordEditor(core::ListView* list) {
    emit commandRun(QStringLiteral("OpenRecordEditor ") + list->objectName());
    if (!core::RequireReference(m_mode))
        return;
    for (QWidget* w : core::LoadedWindows()) {
        const QString name = core::WindowClassName(w);
        if (w != this && (name == QLatin1String("frmSD1") || name == QLatin1String("frmPFSch")))
            core::UnloadWindow(w);
    }
    core::OpenWindowValues& v = m_next;
    core::Globals& g = core::globals();
    if (m_mode == 19) {
        if (v.RecordId == 0)
            v.DocumentId = 0;
        v.RemaindersListFlag = -1;
    }
    if ((m_mode == 4 || m_mode == 15) && selectedRow(m_master) >= 0)
        v.PresetItemId = v.SecondPresetId = selectedKey(m_master);
    const bool chosen = filterShown() && m_filter->currentIndex() >= 0;
    if (chosen) {
        v.FilterItemId = filterId();
        v.ParentId = filterId();
    }
    if (m_mode == 8)
        v.NormGroupName = core::LookupValue(QStringLiteral("SELECT gname FROM norms WHERE id=?"),
                                            QStringLiteral("gname"), {db::Value(v.RecordId)})
                              .toString();
    if (m_mode == 32)
        v.FilterItemId = m_filter->currentIndex();

    if (m_mode == 2 || m_mode == 32) {
        if (m_mode == 32 && v.CopyFlag == 0)
            v.CurrentCardId = v.RecordId;
        openCardWindow(v.CurrentCardId, filterId(), v.CopyFlag);
        // The card window may have moved the card to another category: it is followed.
        reselectFilter(g.CardCategoryId);
        ref();
        if (const int row = reselectRow(m_master, g.CurrentCardId); row >= 0)
            FillDetailList(row);
        return;
    }
    if (m_mode == 12) {
        openProductWindow(v.RecordId, filterId());
        reselectFilter(g.ProductGroupId);
        ref();
        reselectRow(m_master, g.CurrentProductId);
        return;
    }
    if (m_mode == 4 && v.CopyFlag != 0 && selectedRow(m_detail) >= 0)
        v.RecordId = selectedKey(m_detail);
    if (m_mode == 5) {
        v.FilterItemId = v.PresetItemId;
        v.ParentId = v.PresetItemId;
    }
    if (m_mode == 44) {
        openRequirement(v.RequirementDayMenuId, v.RecordId);
        return;
    }
    if (IsDocumentMode(m_mode)) {
        v.DocumentId = v.RecordId;
        showEditor(QStringLiteral("frmPFSch"), static_cast<core::WindowMode>(m_mode));
    } else {
        showEditor(QStringLiteral("frmSD1"), static_cast<core::WindowMode>(m_mode));
    }
    // An editor that saved a new row leaves its key where it found the request's.
    const std::int64_t edited = g.RecordId;
    v.ProtectedVitamin = 0;
    if (g.ChangedFlag == -1) {
        refreshAfterSave(list, edited);
        // The counter names the rows as the save left them, the new one counted.
        ShowRowStatus(list);
    } else {
        list->setFocus();
    }
    if (m_mode == 8 && selectedRow(m_master) >= 0)
        FillDetailList(selectedRow(m_master));
    if (m_mode == 19 && edited != 0) {
        const auto batch = core::CurrentDatabase()->queryFirst(
            QStringLiteral("SELECT status, id_receipt FROM storage WHERE id=?"),
            {db::Value(edited)});
        if (batch && batch->at(0).toInt64() == 0) {
            v.DocumentId = batch->at(1).toInt64();
            calc::UpdateDocumentSum(calc::documentmode::Receipt, v.DocumentId);
        }
    }
}

void frmSprav::refreshAfterSave(core::ListView* list, std::int64_t edited) {
    const core::OpenWindowValues& v = m_next;
    if (m_mode == 8)
        reselectFilter(v.FilterItemId);
    if (m_mode == 19) {
        const QDate day =
            core::LookupValue(QStringLiteral("SELECT iif(s.status=0,r.rdate,s.rddate) AS d FROM "
                                             "storage AS s LEFT JOIN receipt AS r ON "
                                             "s.id_receipt=r.id WHERE s.id=?"),
                              QStringLiteral("d"), {db::Value(edited)})
                .toDate();
        menureq::RepostLaterRequirements(day);
    }
    if (m_mode == 5 || m_mode == 8 || m_mode == 14 || m_mode == 15) {
        if (m_mode == 8)
            ref();
        if (selectedRow(m_master) >= 0)
            FillDetailList(selectedRow(m_master));
    } else {
        ref();
    }
    const std::int64_t group = EditedRowFilter(m_mode, v, edited);
    if (m_filter->count() > 0 && group >= 1)
        reselectFilter(group);
    if (m_mode == 4 || m_mode == 14 || m_mode == 19) {
        ref();
        if (const int row = reselectRow(m_master, v.SecondPresetId); row >= 0)
            FillDetailList(row);
        if (reselectRow(m_detail, edited) >= 0)
            m_detail->setFocus();
        return;
    }
    reselectRow(list, edited);
}

void frmSprav::EditRecordChecks(core::ListView* list) {
    emit commandRun(QStringLiteral("EditRecordChecks ") + list->objectName());
    core::OpenWindowValues& v = m_next;
    v.FilterItemId = v.PresetItemId = v.SecondPresetId = v.RecordId = 0;
    const int row = selectedRow(list);
    if (m_mode == 2) {
        if (row < 0)
            return;
        v.CurrentCardId = keyOf(list, row);
        v.CardCategoryId = filterId();
        v.CopyFlag = 0;
        OpenRecordEditor(list);
        return;
    }
    const ListLayout& layout = list == m_master ? m_layout.master : m_layout.detail;
    if (m_mode == 5 && row >= 0 && list->text(row, layout.last()).trimmed().isEmpty()) {
        prompt::information(QStringLiteral("Выбранную строку невозможно отредактировать, она "
                                           "является вспомогательной."));
        return;
    }
    if (list->rowCount() > 0 && row >= 0) {
        v.RecordId = keyOf(list, row);
        if (m_mode == 30 && (v.RecordId == 1 || v.RecordId == 2)) {
            prompt::warning(
                QStringLiteral("Невозможно редактировать базовую единицу измерения \"") +
                list->text(row, 1) + QStringLiteral("\"!"));
            return;
        }
        if (m_mode == 13 && v.RecordId >= 1 && v.RecordId <= 6) {
            prompt::warning(QStringLiteral("У базового витамина/минерала \"") + list->text(row, 1) +
                            QStringLiteral("\" возможно отредактировать только поле "
                                           "\"Участвует в расчетах\"!"));
            v.ProtectedVitamin = -1;
        }
        if (m_mode == 44)
            v.RequirementDayMenuId =
                sql::QuietValue(QStringLiteral("SELECT id_day_menu FROM menutm WHERE idm=?"),
                                {db::Value(v.RecordId)})
                    .toInt64();
        // The contents belong to the product chosen in the master list.
        if (m_mode == 14)
            v.SecondPresetId = selectedKey(m_master);
        if (v.RecordId > 0) {
            if (m_mode == 11)
                v.ChosenTypeId =
                    sql::QuietValue(QStringLiteral("SELECT id_type_menu FROM day_menu WHERE id=?"),
                                    {db::Value(v.RecordId)})
                        .toInt64();
            v.CopyFlag = 0;
            OpenRecordEditor(list);
        }
    }
    v.ProtectedVitamin = 0;
}

void frmSprav::dishPrompt(const QString& warning, core::ListView* list) {
    if (list->rowCount() > 0) {
        prompt::warning(warning);
        return;
    }
    if (askToOpen(QStringLiteral("Список блюд пуст. Сначала заполните справочник "
                                 "\"Технологические карты\", после чего можно будет вводить "
                                 "рецептуры. Открыть справочник технологических карт?")))
        openAnotherBook(32);
}

void frmSprav::CopyRecordChecks(core::ListView* list) {
    emit commandRun(QStringLiteral("CopyRecordChecks ") + list->objectName());
    core::OpenWindowValues& v = m_next;
    const int row = selectedRow(list);
    if (m_mode == 2 || m_mode == 32) {
        if (row < 0)
            return;
        v.CurrentCardId = keyOf(list, row);
        v.CardCategoryId = filterId();
        v.CopyFlag = -1;
        v.CopySourceId = v.CurrentCardId;
        OpenRecordEditor(list);
        return;
    }
    if (m_mode == 4)
        v.CopyFlag = -1;
    const ListLayout& layout = list == m_master ? m_layout.master : m_layout.detail;
    if (m_mode == 5 && row >= 0 && list->text(row, layout.last()).trimmed().isEmpty()) {
        prompt::information(QStringLiteral("Выбранную строку невозможно скопировать, она является "
                                           "вспомогательной."));
        return;
    }
    if (m_mode == 35)
        v.CopySourceMenuTypeId = selectedKey(list);
    if (m_mode == 4) {
        v.SecondPresetId = selectedKey(m_detail);
        if (v.SecondPresetId != 0) {
            OpenRecordEditor(m_detail);
            return;
        }
        dishPrompt(QStringLiteral("Сначала выберите блюдо, для которого необходимо ввести "
                                  "рецептуру."),
                   list);
    }
    if (m_mode == 5) {
        // The copied output belongs to the dish chosen in the master list.
        const std::int64_t output = selectedKey(m_detail);
        if (output != 0) {
            v.PresetItemId = selectedKey(m_master);
            v.CopyFlag = -1;
            v.RecordId = output;
            OpenRecordEditor(m_detail);
            return;
        }
        dishPrompt(QStringLiteral("Сначала выберите блюдо, для которого необходимо ввести выход."),
                   list);
    }
    if (m_mode == 3)
        v.ChosenTypeId = selectedKey(list);
    v.FilterItemId = v.PresetItemId = v.RecordId = v.SecondPresetId = v.CopySourceId = 0;
    if (list->rowCount() > 0)
        v.RecordId = selectedKey(list);
    if (v.RecordId <= 0)
        return;
    v.CopyFlag = -1;
    v.CopySourceId = v.RecordId;
    if (m_mode == 11)
        v.ChosenTypeId =
            sql::QuietValue(QStringLiteral("SELECT id_type_menu FROM day_menu WHERE id=?"),
                            {db::Value(v.RecordId)})
                .toInt64();
    OpenRecordEditor(list);
}

// The write-off of expired batches, in the document editor so that the user can approve it.
void frmSprav::showExpiredWriteOff() {
    if (core::SettingsRow::read().AvtSpis)
        return;
    const std::int64_t writeOff = stock::CalcStockBalances();
    if (writeOff == 0)
        return;
    const core::OpenWindowValues kept = m_next;
    m_next.RecordId = m_next.DocumentId = writeOff;
    m_next.CopyFlag = 0;
    showEditor(QStringLiteral("frmPFSch"), core::WindowMode::WriteOffs);
    m_next = kept;
}

bool frmSprav::openRequirement(std::int64_t dayMenuId, std::int64_t requirementId) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return false;
    if (m_mode == 44)
        showExpiredWriteOff();
    std::int64_t saved = requirementId;
    if (saved == 0) {
        const long long made = core::CountRows(
            QStringLiteral("SELECT idm FROM menutm WHERE id_day_menu=?"), {db::Value(dayMenuId)});
        const bool fresh =
            made == 0 ||
            prompt::question(QStringLiteral("Уже есть составленные меню-требования. Создать новый "
                                            "документ меню-требования?"),
                             prompt::Buttons::YesNo) == prompt::Answer::Yes;
        if (!fresh && made <= 1) {
            saved = sql::QuietValue(QStringLiteral("SELECT idm FROM menutm WHERE id_day_menu=? "
                                                   "ORDER BY idtm"),
                                    {db::Value(dayMenuId)})
                        .toInt64();
        } else if (!fresh) {
            core::listState().RequirementDayMenuId = dayMenuId;
            ListChoice choice;
            choice.dialogMode = 1;
            choice.caption = QStringLiteral("Выберите меню-требование");
            choice.frameCaption = QStringLiteral("Меню-требования");
            choice.entries = ReferenceEntries(42);
            const auto answer = choiceDialogs().chooseFromList(choice);
            if (!answer)
                return false;
            if (*answer == NothingChosen) {
                prompt::warning(QStringLiteral("Не был выбран документ меню-требования."));
                return false;
            }
            saved = *answer;
        }
    }
    core::OpenRequest request(core::WindowMode::RequirementEditor);
    static_cast<core::OpenWindowValues&>(request) = m_next;
    request.RecordId = saved;
    request.RequirementDayMenuId = dayMenuId;
    request.RequirementWindowMode = 50;
    request.WorkingRequirementId =
        saved != 0 ? menureq::OpenSavedRequirement(*database, dayMenuId, saved)
                   : menureq::BuildRequirementFromDayMenu(*database, dayMenuId,
                                                          menureq::NewCopyStock::EditorStock);
    if (!core::OpenWindowByMode(request).NewWindowMade) {
        // No editor took the working copy: nothing of it may stay behind.
        menureq::ClearRequirementDraft(*database, request.WorkingRequirementId);
        return false;
    }
    if (m_mode == 11)
        // The day menu's products are to be issued again by this requirement.
        database->execute(QStringLiteral("UPDATE day_menu SET status=0 WHERE id=?"),
                          {db::Value(dayMenuId)});
    return true;
}

} // namespace refbooks
