#include "exchange/windows.h"

#include "exchange/cardimport.h"
#include "exchange/frmimport.h"
#include "exchange/impcar.h"

#include "core/commandregistry.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/heapdialog.h"
#include "core/requirereference.h"
#include "core/windowmodes.h"
#include "core/windowregistry.h"
#include "refbooks/namedcommands.h"
#include "settings/datafolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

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

std::optional<QString> ChooseCardFileInDialog(QWidget* parent, const QString& folder) {
    const QStringList filters = {
        QStringLiteral("Пакет справочных данных или сборник рецептур (*.zip *.xml)"),
        QStringLiteral("Пакет справочных данных (*.zip)"),
        QStringLiteral("Сборник рецептур (*.xml)"), QStringLiteral("Все файлы (*)")};
    core::HeapDialog<QFileDialog> dialog(
        parent, QStringLiteral("Импорт технологических карт из XML"), folder);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || !dialog)
        return std::nullopt;
    return dialog->selectedFiles().value(0);
}

CardFileChooser& CardChooser() {
    static CardFileChooser chooser;
    return chooser;
}

// The folder the file dialog opens in: the one of the last file chosen in this run, else
// the data folder's "Импорт".
QString& LastCardFolder() {
    static QString folder;
    return folder;
}

// Started from the dishes' reference book or from the dish picker, which refresh their
// lists when it returns. The dialogs stand over the window that started it.
void ImportTechCards() {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) {
        QWidget* child = core::ActiveChildWindow();
        parent = child ? child->window() : QApplication::activeWindow();
    }
    db::Database* database = core::CurrentDatabase();
    if (!database || !core::RequireReference(core::ModeNumber(core::WindowMode::DishOutputs)))
        return;
    QString folder = LastCardFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = settings::dataPath(QStringLiteral("Импорт"));
    const std::optional<QString> path =
        CardChooser() ? CardChooser()(parent, folder) : ChooseCardFileInDialog(parent, folder);
    if (!path || path->isEmpty())
        return;
    LastCardFolder() = QFileInfo(*path).absolutePath();
    ImportCardsFromFile(*database, *path, [parent, database](const pugi::xml_node& recipe) {
        return AskCardHeader(parent, *database, recipe);
    });
}

} // namespace

void SetCardFileChooser(CardFileChooser chooser) {
    CardChooser() = std::move(chooser);
}

void RegisterWindows() {
    core::RegisterCommand(refbooks::commands::ImportReferenceRows(), OpenSpreadsheetImport);
    core::RegisterCommand(refbooks::commands::ImportTechCardsXml(), ImportTechCards);
}

} // namespace exchange
