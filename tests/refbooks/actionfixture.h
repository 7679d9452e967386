#pragma once

#include "bookfixture.h"

#include "core/openrequest.h"
#include "core/statustext.h"
#include "refbooks/choices.h"
#include "refbooks/frmsprav.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// The reference-book window with its editors stood in for: each editor opened is recorded with
// its request, and when shown runs what the test asks of it (save a row, set the changed
// flag) and closes at once. The choice dialogs answer from queues and record what they were
// asked; the status bar's texts are kept.
class ActionTest : public BookTest {
protected:
    struct Opened {
        QString windowClass;
        core::OpenRequest request;
    };

    void SetUp() override;
    void TearDown() override;

    refbooks::frmSprav& open(int mode);
    // Selects the list's rows (view positions) and makes the first of them current.
    static void select(core::ListView* list, std::initializer_list<int> rowsToSelect);
    static QStringList column(core::ListView* list, int at);
    // The row whose key column holds the key, -1 for none.
    static int rowOfKey(refbooks::frmSprav& w, core::ListView* list, std::int64_t key);
    // Runs the toolbar button of the key as the user's click does.
    static void click(refbooks::frmSprav& w, const QString& key);
    static QStringList logLines();
    // The classes of the editors opened, in order.
    QStringList openedClasses() const;

    std::vector<Opened> opened;
    // What a shown editor does; the default saves nothing.
    std::function<void(const Opened&)> onShow;
    std::deque<std::optional<std::int64_t>> listAnswers;
    std::vector<refbooks::ListChoice> listsAsked;
    std::deque<std::optional<refbooks::DishChoice>> dishAnswers;
    std::deque<std::optional<std::vector<menureq::PlanDayPair>>> dayAnswers;
    QStringList statusTexts;
    QDateTime clock{QDate(2026, 3, 15), QTime(10, 30, 0)};

private:
    std::vector<std::unique_ptr<refbooks::frmSprav>> m_windows;
    core::StatusTextSink m_previousSink;
};
