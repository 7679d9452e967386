#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace exchange {

// Registers the commands of the import that the reference-book window and the dish picker
// start by name.
void RegisterWindows();

// The package or recipe-collection file the card import reads, chosen over the parent
// starting in the folder; nothing when the choice is cancelled.
using CardFileChooser =
    std::function<std::optional<QString>(QWidget* parent, const QString& folder)>;
// Replaces the file dialog (tests answer it); an empty chooser puts the dialog back.
void SetCardFileChooser(CardFileChooser chooser);

} // namespace exchange
