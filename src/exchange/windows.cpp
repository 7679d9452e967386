#include "exchange/windows.h"

#include "exchange/frmimport.h"

#include "core/commandregistry.h"
#include "core/globals.h"
#include "core/windowregistry.h"
#include "refbooks/namedcommands.h"

#include <QComboBox>

namespace exchange {

namespace {

// The entry chosen in the window's filter "Cm1", empty when none is chosen.
QString ChosenFilterText(const QWidget* window) {
    const auto* filter = window ? window->findChild<QComboBox*>(QStringLiteral("Cm1")) : nullptr;
    if (!filter || filter->currentIndex() < 0)
        return QString();
    return filter->itemText(filter->currentIndex());
}

// The reference-book window has set the mode, and for the stock remainders the store, and
// is the active window.
void OpenSpreadsheetImport() {
    const core::Globals& g = core::globals();
    QWidget* source = core::ActiveChildWindow();
    ImportWindowRequest request;
    request.mode = g.WindowMode;
    request.storeId = g.ImportStoreId;
    request.chosenGroup = ChosenFilterText(source);
    ShowSpreadsheetImport(request, source ? source->window() : nullptr);
}

} // namespace

void RegisterWindows() {
    core::RegisterCommand(refbooks::commands::ImportReferenceRows(), OpenSpreadsheetImport);
}

} // namespace exchange
