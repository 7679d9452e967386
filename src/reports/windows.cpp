#include "windows.h"

#include "cardprints.h"
#include "columnchoice.h"
#include "frmhassp.h"
#include "frmurdial.h"
#include "registerprints.h"

#include "core/dispatcher.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/heapdialog.h"
#include "core/listdialogstate.h"
#include "core/settingsrow.h"
#include "core/windowregistry.h"
#include "settings/appsettings.h"
#include "vb/clock.h"

#include <QApplication>

namespace reports {

namespace {

// The goods-movement journal asks for its period unless it is given one.
void GoodsMovementJournal(const core::PrintArgs& args) {
    QDate from = args.value(QStringLiteral("PeriodStart")).toDate();
    QDate to = args.value(QStringLiteral("PeriodEnd")).toDate();
    if (!from.isValid() || !to.isValid()) {
        core::globals().ChangedFlag = 0;
        core::HeapDialog<core::FrmInput> dialog(17, QApplication::activeWindow());
        dialog->setWindowTitle(QStringLiteral("Журнал учета движения товаров"));
        dialog.exec();
        if (core::globals().ChangedFlag != -1)
            return;
        from = core::listState().PeriodStart;
        to = core::listState().PeriodEnd;
    }
    PrintGoodsMovementJournal(args.value(QStringLiteral("StorageId")).toLongLong(),
                              ProductUnits(args), from, to);
}

// The calculation card asks for the date and the prices first.
void CalcCard(const core::PrintArgs& args, bool byOutputs) {
    const std::int64_t cardId = args.value(QStringLiteral("CardId")).toLongLong();
    if (cardId == 0) {
        PrintCalcCard(0, byOutputs, QDate(), true); // says that no dish is chosen
        return;
    }
    core::globals().ChangedFlag = 0;
    core::HeapDialog<core::FrmInput> dialog(3, QApplication::activeWindow());
    dialog.exec();
    if (core::globals().ChangedFlag != -1)
        return;
    QDate date =
        QDate::fromString(settings::GetSetting(settings::SectionUser, QStringLiteral("dat")),
                          QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = vb::Clock::today();
    const bool planned = settings::GetSetting(settings::SectionUser, QStringLiteral("calcPrice")) ==
                         QLatin1String("1");
    PrintCalcCard(cardId, byOutputs, date, planned);
}

// The technological cards: the print parameters first (the full ones, or only what to print
// for the second form), which the record editor stores in the settings row on OK; a cancel
// prints nothing.
void TechCards(const core::PrintArgs& args, bool secondForm) {
    core::OpenRequest request(secondForm ? core::WindowMode::CardPrintOptions
                                         : core::WindowMode::PrintOptions);
    request.RecordId = core::SettingsRow::read().IDLU;
    request.PrintChoicePreset = args.value(QStringLiteral("PrintOptionPreset")).toInt();
    core::Globals& g = core::globals();
    const int callerMode = g.WindowMode; // the window that prints keeps its mode
    g.ChangedFlag = 0;
    core::OpenWindowByMode(request);
    g.WindowMode = callerMode;
    if (g.ChangedFlag == -1)
        PrintChosenTechCards(args, secondForm);
}

} // namespace

void RegisterWindows() {
    RegisterPrints();
    core::RegisterPrint(core::prints::GoodsMovementJournal, GoodsMovementJournal);
    core::RegisterPrint(core::prints::CalcCardPer100g,
                        [](const core::PrintArgs& args) { CalcCard(args, false); });
    core::RegisterPrint(core::prints::CalcCardByOutputs,
                        [](const core::PrintArgs& args) { CalcCard(args, true); });
    core::RegisterPrint(core::prints::TechCards,
                        [](const core::PrintArgs& args) { TechCards(args, false); });
    core::RegisterPrint(core::prints::TechCardsSecondForm,
                        [](const core::PrintArgs& args) { TechCards(args, true); });
    InstallColumnChooser();
    SetFindWindowCloser([] {
        for (QWidget* window : core::LoadedWindows())
            if (core::WindowCaption(window).startsWith(QStringLiteral("Найти")))
                core::UnloadWindow(window);
    });
    core::RegisterWindowClass(QStringLiteral("frmHASSP"), [] { return new frmHASSP; });
}

} // namespace reports
