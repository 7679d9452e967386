#pragma once

#include "core/openrequest.h"
#include "db/database.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace menureq {

// What the print settings dialog shows: five options and three font sizes, and where its rows
// stand (twips) in the layout of the template chosen.
struct PrintSettingsState {
    std::array<bool, 5> ticked{true, false, false, false, false};
    std::array<bool, 5> enabled{true, true, true, true, true};
    std::array<bool, 5> visible{true, true, true, true, false};
    std::array<QString, 3> sizes;
    bool okudLayout = false; // the form ОКУД 0504202 shows "Dub" and the sizes only
    std::array<int, 3> rowTops{2160, 2520, 3120};
    int frameHeight = 3855, buttonTop = 4080, dialogHeight = 5025;
};

// The settings keys of section "User", in the order of the boxes.
inline const std::array<QString, 5> kPrintOptionKeys{
    QStringLiteral("Dub"), QStringLiteral("ProdMT"), QStringLiteral("GroupMT"),
    QStringLiteral("MinGr"), QStringLiteral("SortShif")};
inline const std::array<QString, 3> kPrintFontKeys{
    QStringLiteral("Schrif"), QStringLiteral("Schrif1"), QStringLiteral("Schrif2")};

// The print settings of the menu-requirement prints without their window: loaded from the
// settings store, the "ProdMT" interplay, the size steps, and OK's storing of all eight keys.
class PrintSettings {
public:
    const PrintSettingsState& state() const { return m_state; }
    // -1 once the user confirmed the settings with OK (the print may go on with them), 0
    // while they are unconfirmed or were cancelled.
    int confirmed() const { return m_confirmed; }

    void Form_Load(db::Database& database);
    // A box's state set by the user or the load: its click handling runs when it changes.
    void setTicked(int index, bool ticked);
    void Check1_Click(int index);
    void UpDn1_UpClick(int index);
    void UpDn1_DownClick(int index);
    void setSize(int index, const QString& text) {
        m_state.sizes.at(static_cast<size_t>(index)) = text;
    }
    void Ok_Click();
    void Cancel_Click();

private:
    void step(int index, bool up);
    PrintSettingsState m_state;
    int m_confirmed = 0;
};

// "Параметры печати меню-требования", opened modally by the print that needs it through the
// window registry (class "FrmParamMT"); it hands back ChangedFlag -1 when confirmed with OK.
class FrmParamMT : public QDialog, public core::OpenedWindow {
public:
    explicit FrmParamMT(const core::OpenRequest& request = {}, QWidget* parent = nullptr);
    PrintSettings& model() { return m_model; }
    void showState();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(bool confirmed);
    PrintSettings m_model;
    QGroupBox* m_frame = nullptr;
    std::array<QCheckBox*, 5> m_checks{};
    std::array<QLabel*, 3> m_labels{};
    std::array<QLineEdit*, 3> m_texts{};
    std::array<QToolButton*, 3> m_ups{}, m_downs{};
    std::array<QPushButton*, 3> m_buttons{};
    bool m_syncing = false;
};

} // namespace menureq
