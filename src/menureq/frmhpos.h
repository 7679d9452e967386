#pragma once

#include "requirementtables.h"

#include "menureq/print/requirementcost.h"

#include "core/childwindowcommands.h"
#include "core/openrequest.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolBar;

namespace core {
class ListView;
}

namespace menureq {

class BreakdownGridModel;

// The editor of one menu-requirement: the working copy its opener made (the request's
// WorkingRequirementId), of the day menu RequirementDayMenuId, saved as RecordId (0 while it
// never was). It shows the copy's products with their stock in the chosen store, breaks them
// down by dish, posts, approves or issues the copy, and removes it when it closes.
class frmHPos : public QWidget, public core::ChildWindowCommands, public core::OpenedWindow {
    Q_OBJECT
public:
    explicit frmHPos(const core::OpenRequest& request, QWidget* parent = nullptr);

    // The entry of Cm1 that shows every type of eaters at once.
    static inline const QString AllEatersEntry = QStringLiteral("Все довольствующиеся");

    // The public operations of the window.
    void Cm1_Click();
    void Command1_Click();
    void Command2_Click();
    void ref() override;
    // Settles what is still to be saved and removes the working copy; false when a posting
    // failed and the window is to stay open.
    bool Form_Unload();
    void клик1();
    void bPrint_Click() override;
    void bPrint(int kind, bool quiet, bool brutto);
    // Issues the products; answers whether the issue went ahead.
    bool ВыполнитьРасход(bool silent, bool fromSharedIds, bool keepStatuses);
    void Toolbar1_ButtonClick(QAction* button) override;
    void Toolbar1_ButtonMenuClick(QAction* entry);
    void Form_Activate() override;
    void Form_Resize();

    // For the double click and Enter on the grid, and the product list's handlers.
    void HF1_DblClick();
    void List1_Click();

    std::int64_t dayMenuId() const { return DayMenuId; }
    std::int64_t draftId() const { return DraftId; }
    double extraWidth() const { return ExtraWidth; }
    const BreakdownTable& table() const { return *m_table; }
    QString caption() const { return windowTitle(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildToolbar();
    void Form_Load();
    void setCaptionText();
    bool captionMarked() const;
    void markChanged();
    void unmark();
    bool stockKeeping() const;

    void Cm2_Click();
    void CmdS_Click();
    void Check1_Click();
    void FillProductList();
    void sizeProductColumns();
    void measureProductNames();
    void ArrangeColumns();
    void showTable();
    void clearGrid();
    void refreshTotal();
    void setViewParts(BreakdownView view);
    BreakdownView currentView() const;

    // Posting through the services; a failure is shown and answers false.
    bool post(bool approve, bool updateDayMenu);
    bool runPrint(const QString& name, const QVariantMap& args);
    void openJournal();
    // The issue after a Yes of this window: closes the window and opens the journal when it
    // went ahead, else takes the confirmation back.
    bool confirmedIssue();
    void saveQuantityKind();
    void closeLater();
    void watchActivation();
    // Typing in the view and filter boxes: completion, the view redrawn at each key release
    // in Cm1, Enter in Cm2 to the list, and a typed choice taken when the box is left.
    void comboEvent(QComboBox* box, QEvent* event);
    // The panel, and for the list the grid, follow a key once the selection has moved.
    void followKey(QObject* watched);

    // The window's own state.
    std::int64_t DayMenuId = 0;
    std::int64_t DraftId = 0;
    std::int64_t PostedId = 0;
    std::int64_t ProductFilter = 0;
    QString SelectedProductName;
    int BusyFlag = 0;
    int ClosingBySave = 0;
    double ExtraWidth = 0;
    int m_longestName = 0; // pixels, with the cell's margins
    bool m_namesMeasured = true;
    // The breakdown last built, which the grid shows once drawn.
    std::shared_ptr<const BreakdownTable> m_table = std::make_shared<const BreakdownTable>();
    // The last-delivery prices of the total, read once an activation: nothing the editor does
    // changes them, and its refreshes ask for the same products.
    print::LastDeliveryPriceMemo m_prices;
    // Within one Cm2_Click the file does not change, and its two refreshes ask for the same
    // grid and total: the second takes them from the first, and keeps the grid drawn when
    // the columns are as wide as they were drawn (ExtraWidth then).
    struct RefreshMemo {
        BreakdownInputs asked;
        BreakdownInputs answered;
        std::optional<double> total;
        std::optional<double> drawnWidth;
    };
    bool m_inProductClick = false;
    std::optional<RefreshMemo> m_refreshMemo;
    int m_ownRowHeight = 0; // the grid's own row height, before a table made another its default
    // A Yes of this window's own commands lets it close without questions, until a new
    // change marks its caption again.
    bool m_quietClose = false;
    bool m_unloaded = false;
    bool m_active = false;
    QWidget* m_sub = nullptr;
    QComboBox* m_typedIn = nullptr;
    bool m_panelPending = false;
    bool m_listPending = false;

    QToolBar* Toolbar1 = nullptr;
    QMenu* m_printMenu = nullptr;
    QComboBox* Cm1 = nullptr;
    QComboBox* CmPar = nullptr;
    QComboBox* Cm2 = nullptr;
    QComboBox* CmdS = nullptr;
    QCheckBox* Check1 = nullptr;
    core::ListView* List1 = nullptr;
    QTableView* HF1 = nullptr;
    BreakdownGridModel* m_grid = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;  // dish
    QLabel* Label2 = nullptr;  // product
    QLabel* Label6 = nullptr;  // "Прием пищи:" / "Категория блюда:"
    QLabel* Label8 = nullptr;  // "Необходимое количество:"
    QLabel* Label9 = nullptr;  // stock
    QLabel* Label10 = nullptr; // needed quantity
    QLabel* Label11 = nullptr; // meal or dish category
    QLabel* Label12 = nullptr; // type of eaters
    QLabel* Label13 = nullptr; // eaters
    QLabel* Label17 = nullptr; // output
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* SummText = nullptr;
    QLabel* Label16 = nullptr;
};

// The twips of the window's layout in pixels of the screen the widget is on.
int Twips(const QWidget* widget, double twips);

} // namespace menureq
