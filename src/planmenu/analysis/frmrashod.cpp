#include "frmrashod.h"

#include "analysisperiod.h"
#include "analysisprint.h"
#include "analysiswindows.h"
#include "dayexpense.h"
#include "dishrepeats.h"
#include "frmparanaliz.h"
#include "mealshares.h"
#include "productdishes.h"
#include "stockneed.h"

#include "calc/calculation.h"
#include "core/comboautocomplete.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/printregistry.h"
#include "core/reflistqueries.h"
#include "core/statustext.h"
#include "core/twips.h"
#include "core/unexpectederror.h"
#include "core/windowregistry.h"
#include "prompt/prompt.h"
#include "vb/clock.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace planmenu::analysis {

namespace {

constexpr int kNeedMode = 33;
constexpr int kNormsMode = 51;
constexpr int kSharesMode = 60;
constexpr int kRepeatsMode = 61;
constexpr int kProductsMode = 70;

db::Database& database() {
    return calc::OpenDatabase();
}

using Columns = std::vector<AnalysisColumn>;

Columns columnsOf(std::initializer_list<AnalysisColumn> visible) {
    Columns c{AnalysisColumn{}};
    c.insert(c.end(), visible);
    return c;
}

// One step of the norms analysis; a step that fails says so in the analysis' own words and
// answers false, and the operation ends there.
template <class Work> bool analysisStep(Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("frmRashod"), e);
        prompt::warning(
            QStringLiteral("Извините, невозможно создать \"Анализ\", сообщите разработчику!"));
        return false;
    }
}

} // namespace

QString AnalysedMenuTitle(db::Database& db, std::int64_t menuTypeId) {
    const auto row = db.queryFirst(
        QStringLiteral("SELECT tname AS tname, sezon AS sezon FROM type_menu WHERE id=?"),
        {IdValue(menuTypeId)});
    if (!row)
        return {};
    QString title = row->at(0).toString() +
                    core::MenuSeasonSuffix(row->at(1).isNull() ? 0 : row->at(1).toInt());
    title.remove(QLatin1Char('*'));
    return title;
}

frmRashod::frmRashod(const core::OpenRequest& request, QWidget* parent)
    : QWidget(parent), core::OpenedWindow(request), m_mode(core::ModeNumber(request.mode)),
      m_menuTypeId(core::globals().PlanMenuTypeId) {
    setObjectName(QStringLiteral("frmRashod"));
    // The designed client area; the analyses make the window taller below.
    resize(px(8445), px(5460));
    Спр = new core::ListView(this);
    Спр->setObjectName(QStringLiteral("Спр"));
    Спр2 = new core::ListView(this);
    Спр2->setObjectName(QStringLiteral("Спр2"));
    Рамка4 = new QFrame(this);
    Рамка4->setObjectName(QStringLiteral("Рамка4"));
    Рамка4->hide();
    Cm1 = new QComboBox(Рамка4);
    Cm1->setObjectName(QStringLiteral("Cm1"));
    Cm1->setEditable(true);
    core::InstallComboAutoComplete(Cm1);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Command1 = new QPushButton(QStringLiteral("Параметры"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Ok = new QPushButton(QStringLiteral("OK"), Frame1);
    Ok->setObjectName(QStringLiteral("Ok"));
    bCancel = new QPushButton(QStringLiteral("Отмена"), Frame1);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label1 = new QLabel(Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(12);
    Label1->setFont(big);
    Label1->setWordWrap(true);
    Спр->installEventFilter(this);

    if (request.mode == core::WindowMode::DayMenuExpense) {
        m_documentId = request.DocumentId;
        m_dayMenuDate = request.SelectedDate;
        m_dayMenuTypeId = request.ChosenTypeId;
    }
    const bool periodModes = m_mode == kNormsMode || m_mode == kSharesMode;
    Command1->setVisible(periodModes);
    if (periodModes)
        showRange();
    const QString title =
        QLatin1Char('"') + AnalysedMenuTitle(database(), m_menuTypeId) + QLatin1Char('"');
    switch (m_mode) {
    case kNeedMode:
        setWindowTitle(QStringLiteral("Расход продуктов питания"));
        break;
    case kNormsMode:
        setWindowTitle(QStringLiteral("Анализ плана-меню ") + title +
                       QStringLiteral(" на соответствие нормам питания"));
        Рамка4->show();
        fillDayList();
        break;
    case kSharesMode:
        setWindowTitle(
            QStringLiteral("Анализ распределения пищевых веществ и энергии плана-меню ") + title);
        Рамка4->show();
        for (const QString& f : {QStringLiteral("Калорийность"), QStringLiteral("Белки"),
                                 QStringLiteral("Жиры"), QStringLiteral("Углеводы")})
            Cm1->addItem(f, Cm1->count());
        m_suppressComboClick = true;
        Cm1->setCurrentIndex(0);
        m_suppressComboClick = false;
        Cm1->setToolTip(QStringLiteral("Выберите по какому фактору выполнить расчет"));
        break;
    case kRepeatsMode:
        setWindowTitle(QStringLiteral("Анализ плана-меню ") + title +
                       QStringLiteral(" на повтор блюд в разрезе 3х дней"));
        break;
    case kProductsMode:
        setWindowTitle(QStringLiteral("Анализ продуктов в разрезе блюд плана-меню ") + title);
        break;
    default:
        break;
    }
    setUpColumns();
    showRows(Спр, m_upper, {});
    if (m_mode != kNeedMode) {
        showRows(Спр2, m_lower, {});
        resize(width(), px(8500));
    } else {
        Спр2->hide();
    }

    core::ConnectCommand(Command1, &QPushButton::clicked, this, QStringLiteral("Command1_Click"),
                         [this] { Command1_Click(); });
    core::ConnectCommand(Ok, &QPushButton::clicked, this, QStringLiteral("Ok_Click"),
                         [this] { Ok_Click(); });
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    core::ConnectCommand(Cm1, &QComboBox::currentIndexChanged, this, QStringLiteral("Cm1_Click"),
                         [this] { Cm1_Click(); });
    connect(Спр, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        core::RunGuarded(QStringLiteral("Спр_ItemClick"), [this, index] {
            Спр_ItemClick(Спр->sourceRow(index.row()));
            showListPosition(Спр);
        });
    });
    Form_Activate();
}

void frmRashod::setUpColumns() {
    switch (m_mode) {
    case kNeedMode:
        m_upper = columnsOf(
            {{QStringLiteral("Продукт"), 4, 2000, 0, QStringLiteral("pname")},
             {QStringLiteral("Тип довольствующихся"), 8, 1000, 0, QStringLiteral("shname")},
             {QStringLiteral("Необходимое количество по типу"), 5, 1000, 0,
              QStringLiteral("kolgr")},
             {QStringLiteral("Необходимое количество, всего"), 5, 1000, 0, QStringLiteral("kol")},
             {QStringLiteral("Остаток на складе"), 6, 1000, 0, QStringLiteral("os")},
             {QStringLiteral("id"), 0, 0, 1, QStringLiteral("id"), 1}});
        break;
    case kNormsMode:
        m_upper =
            columnsOf({{QStringLiteral("Продукт"), 3, 2000, 0, QStringLiteral("pp")},
                       {QStringLiteral("План, г"), 8, 1000, 2, QStringLiteral("plan")},
                       {QStringLiteral("Норма, г"), 8, 1000, 2, QStringLiteral("norm")},
                       {QStringLiteral("Отклонение, +/-"), 8, 900, 2, QStringLiteral("otklRazn")},
                       {QStringLiteral("План к норме, %"), 8, 1000, 2, QStringLiteral("otkl")}});
        m_lower = m_upper;
        break;
    case kSharesMode:
        m_upper = columnsOf({{QStringLiteral("Прием пищи"), 4, 2000, 0, QStringLiteral("ename")},
                             {QStringLiteral("План, %"), 5, 1000, 2, QStringLiteral("prozz")},
                             {QStringLiteral("Норма, %"), 5, 1000, 2, QStringLiteral("norma")}});
        m_lower = m_upper;
        break;
    case kRepeatsMode:
        m_upper = columnsOf(
            {{QStringLiteral("№ карты/№ рецептуры"), 6, 500, 0, QStringLiteral("numrec_number")},
             {QStringLiteral("Блюдо"), 2, 3000, 0, QStringLiteral("cname")},
             {QStringLiteral("id"), 0, 0, 0, QStringLiteral("id")}});
        m_lower = columnsOf({{QStringLiteral("Дни подачи"), 4, 2000, 0, QStringLiteral("dname")}});
        break;
    case kProductsMode:
        m_upper = columnsOf({{QStringLiteral("Продукт"), 1, 2000, 0, QStringLiteral("pname")},
                             {QStringLiteral("id"), 0, 0, 0, QStringLiteral("pid")}});
        m_lower = columnsOf({{QStringLiteral("День"), 7, 500, 0, QStringLiteral("dname")},
                             {QStringLiteral("Основное блюдо № карты/№ рецептуры"), 3, 3000, 0,
                              QStringLiteral("numrec_number")},
                             {QStringLiteral("Вложенное блюдо № карты/№ рец."), 3, 3000, 0,
                              QStringLiteral("numrec_number_vloj")},
                             {QStringLiteral("did"), 0, 0, 0, QStringLiteral("did")},
                             {QStringLiteral("cidpr"), 0, 0, 0, QStringLiteral("cidpr")},
                             {QStringLiteral("cid"), 0, 0, 0, QStringLiteral("cid")}});
        break;
    default:
        break;
    }
}

void frmRashod::showRows(core::ListView* list, const std::vector<AnalysisColumn>& columns,
                         const AnalysisRows& rows) {
    ShowAnalysisRows(list, columns, rows);
    layOut();
}

int frmRashod::px(double twips) const {
    return core::TwipsToPixels(twips, this);
}

void frmRashod::layOut() {
    const double twipsPerPx = 1440.0 / core::TwipDpi(this);
    const double w = width() * twipsPerPx;
    const double h = height() * twipsPerPx;
    const double frameH = 315;
    const auto place = [this](QWidget* widget, double left, double top, double width,
                              double height) {
        if (width < 0 || height < 0)
            return; // too small a window: the control keeps its place
        widget->setGeometry(px(left), px(top), px(width), px(height));
    };
    const auto sizeColumns = &SizeAnalysisColumns;
    if (m_mode == kNeedMode) {
        place(Спр, 50, 0, w - 100, h - 490 - 50);
        sizeColumns(Спр, m_upper);
        place(Frame1, w - 3970 - 50, h - 490 - 50, 3970, 490);
    } else {
        const bool period = m_mode == kNormsMode || m_mode == kSharesMode;
        place(Спр, 50, m_mode == kSharesMode ? frameH + 50 : 0, w - 100,
              period ? 0.4 * h - frameH : 0.4 * h);
        sizeColumns(Спр, m_upper);
        place(Спр2, 50, m_mode == kNormsMode ? 0.4 * h + frameH - 200 : 0.4 * h + 50, w - 100,
              (h - 50) - 0.4 * h - 550);
        sizeColumns(Спр2, m_lower);
        if (m_mode == kNormsMode)
            place(Рамка4, 0, (Спр->y() + Спр->height()) * twipsPerPx + 50, 5880, frameH);
        else if (m_mode == kSharesMode)
            place(Рамка4, 50, 50, 5880, frameH);
        place(Frame1, w - 3970 - 100, h - 490 - 50, 3970, 490);
    }
    Cm1->setGeometry(0, 0, px(3825), px(315));
    Command1->setGeometry(px(120), px(120), px(1215), px(315));
    Ok->setGeometry(px(1440), px(120), px(1215), px(315));
    bCancel->setGeometry(px(2760), px(120), px(1215), px(315));
    const bool period = m_mode == kNormsMode || m_mode == kSharesMode;
    Frame2->setVisible(period);
    if (period) {
        place(Frame2, 10, Frame1->y() * twipsPerPx, w - 3970 - 300, 490);
        Label1->setGeometry(px(100), px(10), Frame2->width() - px(50), Frame2->height() - px(40));
    }
}

void frmRashod::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void frmRashod::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        core::RunGuarded(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

bool frmRashod::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Спр && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            showListPosition(Спр);
    }
    return QWidget::eventFilter(watched, event);
}

void frmRashod::Form_Activate() {
    // The load's own run and the activation of the first showing fall within one second:
    // an opening computes the analysis once.
    const QDateTime now = vb::Clock::now();
    const QDateTime second = now.addMSecs(-now.time().msec());
    if (m_lastActivation.isValid() && second == m_lastActivation)
        return;
    m_lastActivation = second;
    if (m_mode == kNormsMode || m_mode == kSharesMode) {
        Command1->show();
        showRange();
    }
    if (m_mode == kRepeatsMode)
        ListDishRepeats();
    else
        ref(); // the distribution over meals is the refresh of its mode
    if (m_mode == kProductsMode)
        Спр->setFocus();
}

void frmRashod::fillDayList() {
    m_suppressComboClick = true;
    Cm1->clear();
    for (const DayChoice& c : FillAnalysisDayList(database(), m_menuTypeId))
        Cm1->addItem(c.name, QVariant::fromValue<qlonglong>(c.dayId));
    Cm1->setCurrentIndex(0);
    m_suppressComboClick = false;
}

void frmRashod::showRange() {
    if (const auto sentence = ShowAnalysisRange(database(), m_menuTypeId))
        Label1->setText(*sentence);
}

void frmRashod::ref() {
    db::Database& db = database();
    if (m_mode == kNormsMode) {
        // A failed step leaves both lists as they were.
        NormsAnalysis built;
        if (!analysisStep([&] { built = BuildNormsAnalysis(db, m_menuTypeId); }))
            return;
        AnalysisRows upper;
        if (!analysisStep([&] { upper = NormListRows(db, built); }))
            return;
        m_norms = std::move(built);
        m_upperRows = std::move(upper);
        showRows(Спр, m_upper, m_upperRows);
        FillAnalysisDetail();
        core::ShowStatusText(QStringLiteral("Анализ плана-меню выполнен."));
    } else if (m_mode == kSharesMode) {
        const int factor = Cm1->currentIndex() < 0 ? 0 : Cm1->currentData().toInt();
        MealShares shares = FillMealShares(db, m_menuTypeId, static_cast<ShareFactor>(factor));
        m_upperRows = std::move(shares.period);
        m_lowerRows = std::move(shares.byDay);
        showRows(Спр, m_upper, m_upperRows);
        showRows(Спр2, m_lower, m_lowerRows);
        core::ShowStatusText(QStringLiteral("Анализ плана-меню выполнен."));
    }
    core::globals().ModalStock = 0;
    if (m_mode == kNeedMode) {
        StockNeed need = NeedAgainstStock(db, m_documentId, m_dayMenuDate);
        m_dayMenuDate = need.date;
        m_upperRows = std::move(need.rows);
        showRows(Спр, m_upper, m_upperRows);
        if (need.zeroStock)
            core::globals().ModalStock = -1;
    } else if (m_mode == kProductsMode) {
        m_uses = PlanProductUses(db, m_menuTypeId);
        m_upperRows = PlanProductRows(m_uses);
        m_selectedProductId = m_upperRows.empty() ? 0 : ProductIdOfRow(m_upperRows.front());
        FillAnalysisDetail();
    }
    if (Спр->rowCount() > 0)
        Спр->selectRow(0);
}

void frmRashod::FillAnalysisDetail() {
    db::Database& db = database();
    if (m_mode == kNormsMode) {
        const std::int64_t day = Cm1->currentIndex() < 0 ? -1 : Cm1->currentData().toLongLong();
        AnalysisRows lower;
        if (!analysisStep([&] { lower = NormsByDayRows(db, m_norms, day); }))
            return;
        m_lowerRows = std::move(lower);
        showRows(Спр2, m_lower, m_lowerRows);
    } else if (m_mode == kProductsMode) {
        MarkChosenProduct(m_upperRows, m_selectedProductId);
        const int current = Спр->currentRow();
        showRows(Спр, m_upper, m_upperRows);
        if (current >= 0)
            Спр->selectRow(current);
        m_lowerRows = ProductDishRows(db, m_uses, m_selectedProductId);
        showRows(Спр2, m_lower, m_lowerRows);
    }
}

void frmRashod::ListDishRepeats() {
    m_upperRows = DishRepeatRows(database(), m_menuTypeId);
    showRows(Спр, m_upper, m_upperRows);
    if (Спр->rowCount() > 0) {
        Спр->selectRow(0);
        ListServingDays(Спр->sourceRow(0));
    }
}

void frmRashod::ListServingDays(int row) {
    if (row < 0 || row >= static_cast<int>(m_upperRows.size()))
        return;
    const std::int64_t card = m_upperRows[static_cast<std::size_t>(row)].text(3).toLongLong();
    m_lowerRows = ServingDayRows(database(), m_menuTypeId, card);
    showRows(Спр2, m_lower, m_lowerRows);
}

void frmRashod::Спр_ItemClick(int row) {
    if (m_mode == kRepeatsMode) {
        ListServingDays(row);
    } else if (m_mode == kProductsMode && row >= 0 && row < static_cast<int>(m_upperRows.size())) {
        bool ok = false;
        const qlonglong id = m_upperRows[static_cast<std::size_t>(row)].text(2).toLongLong(&ok);
        if (ok)
            m_selectedProductId = id;
        FillAnalysisDetail();
    }
}

void frmRashod::Cm1_Click() {
    if (m_suppressComboClick)
        return;
    if (m_mode == kNormsMode)
        FillAnalysisDetail();
    else if (m_mode == kSharesMode)
        ref();
}

void frmRashod::Command1_Click() {
    FrmParAnaliz dialog(m_menuTypeId, this);
    if (!dialog.loaded() || dialog.exec() != QDialog::Accepted)
        return;
    if (m_mode == kNormsMode)
        fillDayList();
    showRange();
    ref();
}

void frmRashod::showListPosition(core::ListView* list) {
    if (list->rowCount() == 0 || list->currentRow() < 0)
        return;
    core::ShowStatusText(QStringLiteral("Строка: ") + QString::number(list->currentRow() + 1) +
                         QStringLiteral(". Всего строк: ") + QString::number(list->rowCount()) +
                         QStringLiteral(". "));
}

void frmRashod::bPrint_Click() {
    if (m_mode == kNormsMode) {
        if (prompt::question(QStringLiteral("Печатать Анализ \"План-меню\"?")) !=
            prompt::Answer::Yes)
            return;
    } else if (m_mode != kSharesMode) {
        return;
    }
    // Each list is printed under what it holds: the whole period above, the days below (in the
    // analysis against the norms, the day or days chosen in the list of days).
    const bool norms = m_mode == kNormsMode;
    const QString upper = norms ? QStringLiteral("Итог за анализируемый период")
                                : QStringLiteral("За анализируемый период");
    QString lower = QStringLiteral("По дням");
    if (norms && Cm1->currentIndex() >= 0)
        lower += QStringLiteral(": ") + Cm1->currentText();
    core::RunPrint(
        core::prints::MenuAnalysis,
        AnalysisPrintArgs(windowTitle(), Label1->text(),
                          norms ? QStringLiteral("Анализ плана-меню")
                                : QStringLiteral("Анализ распределения"),
                          {{m_upper, m_upperRows, upper}, {m_lower, m_lowerRows, lower}}));
}

void frmRashod::Ok_Click() {
    if (m_mode != kNeedMode) {
        close();
        return;
    }
    if (Спр->rowCount() == 0) {
        prompt::warning(QStringLiteral("Нет данных для расчета расхода продуктов!"));
        close();
        return;
    }
    if (core::globals().ModalStock == -1) {
        const prompt::Answer answer = prompt::question(
            QStringLiteral("На складе нет наименований продуктов! Сначала добавьте продукты на "
                           "склад. Вы можете добавить продукты на склад без поставки либо "
                           "выполнить приход. \"Да\" - открыть склад, \"Нет\" - открыть приход, "
                           "\"Отмена\" - вернуться."),
            prompt::Buttons::YesNoCancel, std::nullopt, prompt::Icon::Warning);
        if (answer == prompt::Answer::Cancel)
            return;
        core::OpenWindowByMode(core::OpenRequest(answer == prompt::Answer::Yes
                                                     ? core::WindowMode::StockBalances
                                                     : core::WindowMode::Receipts));
        close();
        return;
    }
    std::int64_t document = 0;
    try {
        document = WriteDayMenuExpense(database(), m_documentId, m_dayMenuTypeId, m_dayMenuDate);
    } catch (const std::exception& e) {
        prompt::critical(QString::fromUtf8(e.what()));
        return;
    }
    core::OpenRequest editor(core::WindowMode::Expenses);
    editor.RecordId = document;
    editor.DocumentId = document;
    if (QWidget* window = core::CreateWindowFor(QStringLiteral("frmPFSch"), editor))
        core::ShowModal(window);
    close();
}

void RegisterAnalysisWindows() {
    RegisterAnalysisPrints();
    core::RegisterWindowClass(QStringLiteral("frmRashod"),
                              [](const core::OpenRequest& r) { return new frmRashod(r); });
}

} // namespace planmenu::analysis
