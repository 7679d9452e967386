#pragma once

class QAction;
class QComboBox;

namespace core {

class ListView;

// What a child window offers the main window's generic commands. A window implements the
// operations it has; the others keep these defaults, which do nothing, so a command sent
// to a window that lacks it is simply lost.
class ChildWindowCommands {
public:
    virtual ~ChildWindowCommands() = default;
    // Handles a button of the window's own toolbar "Toolbar1" as if the user pressed it.
    virtual void Toolbar1_ButtonClick(QAction* button) { (void)button; }
    virtual void bPrint_Click() {}
    // Refills the window.
    virtual void ref() {}
    // Re-reads the window's filters and lists when it comes to the front.
    virtual void Form_Activate() {}
};

// A list window that can be searched: its list "Спр" and its section box "Cm1", which is
// empty for lists without sections. Changing the section box refills the list at once.
class FindTarget {
public:
    virtual ~FindTarget() = default;
    virtual ListView* findList() = 0;
    virtual QComboBox* findSections() = 0;
};

} // namespace core
