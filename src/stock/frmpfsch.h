#pragma once

#include "documentkinds.h"
#include "documentlines.h"
#include "documentsave.h"

#include "core/childwindowcommands.h"
#include "core/openrequest.h"

#include <QDialog>
#include <QPointer>

#include <optional>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QWidget;

namespace core {
class ListView;
}

namespace stock {

// The stock document editor: one window for food norms, day menus, expenses, receipts,
// write-offs and supplier orders, built from the kind's header fields and columns. The
// journals show it modally; the menu-requirement editor shows it on the expense it wrote.
class frmPFSch : public QDialog, public core::ChildWindowCommands, public core::OpenedWindow {
    Q_OBJECT
public:
    explicit frmPFSch(const core::OpenRequest& request, QWidget* parent = nullptr);
    ~frmPFSch() override;

    void Toolbar1_ButtonClick(QAction* button) override;
    void bPrint_Click() override;
    void ref() override;
    void Form_Activate() override;
    int exec() override;

    // The OK command; the window closes when it has done its work.
    void OKButton_Click();
    void bCancel_Click();
    void AskSaveAndClose();
    // Moves the selected dish of a day menu one place up (0) or down (1).
    void MoveDayMenuDish(int direction);

    DocumentSession& session() { return m_session; }
    bool vanished() const { return m_vanished; }
    core::ListView* lines() const { return m_lines; }
    QLabel* totalLabel() const { return m_summa; }
    // The header control of a field, nullptr for none.
    QWidget* headerControl(int field) const;
    QString titleText() const;
    QComboBox* costBasisBox() const { return m_costBasis; }
    QToolBar* toolbar() const { return m_toolbar; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Fields;
    friend class Fields;

    void Form_Load();
    void buildWindow();
    void buildHeader(const std::optional<db::Row>& header);
    void presetNew();
    bool isAutomaticExpense() const;
    void writeAutomaticExpense();
    void setCaptionFor();
    void setDayMenuColumns();
    void fillNextNumber();
    void markModified();
    void showGroupNorm();
    void Form_Resize();
    void focusNextHeaderField(int field);
    int headerFieldOf(const QObject* object) const;
    void watchHeaderControl(QWidget* control);
    void textChangeCheck(QWidget* box);
    void Cm1_LostFocus(int field);
    bool Form_KeyDown(QKeyEvent* key);
    bool linesKey(QKeyEvent* key);
    void initialFocus();
    void updateTotals();
    void fillList(int field, QComboBox* box);
    bool saveGate();
    void openLineEditor(std::int64_t lineId, int copyFlag);
    void addLine();
    void editLine();
    void copyLine();
    void deleteLines();
    void deleteAllLines();
    void printDayMenu();
    void selectLine(std::int64_t lineId, int column);
    void finish(bool changed);
    void removeAbandonedNorm();
    int twips(int value) const;
    QString currency() const;

    DocumentSession m_session;
    std::unique_ptr<Fields> m_fields;
    std::vector<LineColumn> m_columns;
    std::vector<QWidget*> m_controls;
    std::vector<QLabel*> m_labels;
    std::vector<QString> m_tags;
    LinesRequest m_linesRequest;
    std::int64_t m_record = 0; // the document read at load, 0 for a new one
    int m_menuTypeStatus = 0;
    int m_lastRowOfFirstColumn = 0;
    bool m_loading = true;
    bool m_vanished = false;
    bool m_closing = false;
    bool m_hintAsked = false;
    // Whether the main window showed its "Действия" menu before this window came up: the
    // window shows it while it is open and leaves it as it found it, unless another window
    // took the front meanwhile and set it for itself.
    std::optional<bool> m_actionsMenuBefore;
    QPointer<QWidget> m_frontBefore;
    QString m_commentTag;

    QGroupBox* m_frame1 = nullptr;
    QWidget* m_frame2 = nullptr;
    QWidget* m_frame3 = nullptr;
    QWidget* m_frame4 = nullptr;
    QToolBar* m_toolbar = nullptr;
    core::ListView* m_lines = nullptr;
    QLabel* m_summa = nullptr;
    QLineEdit* m_comment = nullptr;
    QLabel* m_commentLabel = nullptr;
    QComboBox* m_costBasis = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace stock
