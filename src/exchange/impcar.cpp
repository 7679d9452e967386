#include "impcar.h"

#include "fieldvalues.h"

#include "core/actionlog.h"
#include "core/comboautocomplete.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/twips.h"
#include "prompt/prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace exchange {

CardImportParameters& cardImportParameters() {
    static CardImportParameters parameters;
    return parameters;
}

std::vector<XmlEaterOutput>& xmlEaterOutputs() {
    static std::vector<XmlEaterOutput> outputs;
    return outputs;
}

namespace {

QString indexed(const char* name, int k) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(k);
}

// The item data of a combo's chosen entry; nothing when no entry is chosen (text typed).
std::optional<std::int64_t> chosenData(const QComboBox* combo) {
    const int index = core::ChosenIndex(combo);
    if (index < 0)
        return std::nullopt;
    return combo->itemData(index).toLongLong();
}

} // namespace

int ImpCar::twips(int value) const {
    return core::TwipsToPixels(value, this);
}

ImpCar::ImpCar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImpCar"));
    setWindowTitle(QStringLiteral("Параметры импорта"));
    setModal(true);
    // The layout is fixed in twips for 8-point type.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    resize(twips(5715), twips(6600));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(0, 0, twips(5535), twips(3375));
    auto label = [this](QWidget* owner, const QString& text, int top, int width) {
        auto* l = new QLabel(text, owner);
        // A caption longer than its column takes a second line within its row.
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setGeometry(twips(120), twips(top - 20), twips(width), twips(355));
        return l;
    };
    auto edit = [this](QWidget* owner, const QString& name, int top, int width) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(name);
        e->setGeometry(twips(2880), twips(top), twips(width), twips(315));
        watchKeys(e);
        return e;
    };
    auto combo = [this](QWidget* owner, const QString& name, int top, int width) {
        auto* c = new QComboBox(owner);
        c->setObjectName(name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setGeometry(twips(2880), twips(top), twips(width), twips(315));
        // A name longer than the box is read from its first letter.
        core::ShowTextFromStart(c);
        watchKeys(c);
        return c;
    };
    auto note = [this](const QString& name, int top) {
        auto* l = new QLabel(Frame1);
        l->setObjectName(name);
        l->setGeometry(twips(2880), twips(top), twips(2535), twips(240));
        return l;
    };
    label(Frame1, QStringLiteral("Название технологической карты"), 240, 2700);
    Text3 = edit(Frame1, QStringLiteral("Text3"), 240, 2535);
    label(Frame1, QStringLiteral("Номер карты"), 600, 2700);
    Text2 = edit(Frame1, QStringLiteral("Text2"), 600, 2535);
    label(Frame1, QStringLiteral("Номер рецептуры"), 960, 2700);
    Text6 = edit(Frame1, QStringLiteral("Text6"), 960, 2535);
    label(Frame1, QStringLiteral("Сборник рецептур"), 1320, 2700);
    Combo1 = combo(Frame1, QStringLiteral("Combo1"), 1320, 2535);
    Label5 = note(QStringLiteral("Label5"), 1680);
    label(Frame1, QStringLiteral("Категория блюд"), 1920, 2700);
    Combo4 = combo(Frame1, QStringLiteral("Combo4"), 1920, 2535);
    Label10 = note(QStringLiteral("Label10"), 2280);
    label(Frame1, QStringLiteral("Вид обработки"), 2520, 2700);
    Combo2 = combo(Frame1, QStringLiteral("Combo2"), 2520, 2535);
    Label6 = note(QStringLiteral("Label6"), 2880);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setGeometry(0, twips(3600), twips(5535), twips(360));
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twips(120), twips(3960), twips(5295), twips(1695));
    label(Frame2, QStringLiteral("Тип довольствующегося из XML"), 240, 2700);
    label(Frame2, QStringLiteral("Выход1 блюда из XML"), 600, 2700);
    label(Frame2, QStringLiteral("Выход2 блюда из XML"), 960, 2700);
    label(Frame2, QStringLiteral("Выход3 блюда из XML"), 1320, 2700);

    auto button = [this](const QString& name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setGeometry(twips(left), twips(5880), twips(1215), twips(315));
        watchKeys(b);
        return b;
    };
    Ok = button(QStringLiteral("Ok"), QStringLiteral("OK"), 3000);
    Cancel = button(QStringLiteral("Cancel"), QStringLiteral("Отмена"), 4320);

    connect(Combo1, &QComboBox::currentIndexChanged, this,
            [this] { newRowLabel(Combo1, Label5, QStringLiteral("Новый сборник")); });
    connect(Combo1, &QComboBox::editTextChanged, this,
            [this] { newRowLabel(Combo1, Label5, QStringLiteral("Новый сборник")); });
    connect(Combo4, &QComboBox::currentIndexChanged, this,
            [this] { newRowLabel(Combo4, Label10, QStringLiteral("Новая категория")); });
    connect(Combo4, &QComboBox::editTextChanged, this,
            [this] { newRowLabel(Combo4, Label10, QStringLiteral("Новая категория")); });
    connect(Combo2, &QComboBox::currentIndexChanged, this,
            [this] { newRowLabel(Combo2, Label6, QStringLiteral("Новый вид")); });
    connect(Combo2, &QComboBox::editTextChanged, this,
            [this] { newRowLabel(Combo2, Label6, QStringLiteral("Новый вид")); });
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    connect(Ok, &QPushButton::clicked, this, &ImpCar::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &ImpCar::Cancel_Click);
}

void ImpCar::watchKeys(QWidget* widget) {
    widget->installEventFilter(this);
}

int ImpCar::addEaterTab(const QString& caption, std::int64_t typeEatingId) {
    const int k = static_cast<int>(Cmm1.size());
    auto* box = new QComboBox(Frame2);
    box->setObjectName(indexed("Cmm1", k));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(twips(2880), twips(240), twips(2415), twips(315));
    watchKeys(box);
    Cmm1.push_back(box);
    auto output = [this, k](const char* name, int top) {
        auto* e = new QLineEdit(Frame2);
        e->setObjectName(indexed(name, k));
        e->setGeometry(twips(2880), twips(top), twips(2415), twips(315));
        watchKeys(e);
        return e;
    };
    Text1.push_back(output("Text1", 600));
    Text4.push_back(output("Text4", 960));
    Text5.push_back(output("Text5", 1320));
    connect(box, &QComboBox::currentIndexChanged, this, [this, k] { xmlTypeChosen(k); });
    // The new tab's row stays hidden until its tab is chosen.
    const int tab = TabStrip1->addTab(caption);
    TabStrip1->setTabData(tab, QVariant::fromValue<qlonglong>(typeEatingId));
    TabStrip1_Click();
    return tab;
}

void ImpCar::newRowLabel(QComboBox* combo, QLabel* label, const QString& text) {
    const auto chosen = chosenData(combo);
    label->setText(!chosen || *chosen == 0 ? text : QString());
}

void ImpCar::xmlTypeChosen(int row) {
    if (row < 0 || row >= static_cast<int>(Cmm1.size()))
        return;
    const auto chosen = chosenData(Cmm1[static_cast<size_t>(row)]);
    const auto& outputs = xmlEaterOutputs();
    if (!chosen || *chosen < 0 || *chosen >= static_cast<std::int64_t>(outputs.size()))
        return;
    const XmlEaterOutput& o = outputs[static_cast<size_t>(*chosen)];
    Text1[static_cast<size_t>(row)]->setText(QString::number(o.Output1));
    Text4[static_cast<size_t>(row)]->setText(QString::number(o.Output2));
    Text5[static_cast<size_t>(row)]->setText(QString::number(o.Output3));
}

void ImpCar::TabStrip1_Click() {
    const int shown = TabStrip1->currentIndex();
    for (size_t k = 0; k < Cmm1.size(); ++k) {
        const bool visible = static_cast<int>(k) == shown;
        Cmm1[k]->setVisible(visible);
        Text1[k]->setVisible(visible);
        Text4[k]->setVisible(visible);
        Text5[k]->setVisible(visible);
    }
}

bool ImpCar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && mods == Qt::NoModifier) {
        int k = 0;
        for (const auto* list : {&Cmm1})
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i] == watched)
                    k = static_cast<int>(i);
        for (const auto* list : {&Text1, &Text4, &Text5})
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i] == watched)
                    k = static_cast<int>(i);
        MoveToNextField(k);
        return true;
    }
    if (enter && mods == Qt::ControlModifier) {
        Ok_Click();
        return true;
    }
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        Cancel_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ImpCar::MoveToNextField(int k) {
    QWidget* active = focusWidget();
    const auto at = [k](const auto& list) -> QWidget* {
        return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : nullptr;
    };
    QWidget* next = nullptr;
    if (active == Text3)
        next = Text2;
    else if (active == Text2)
        next = Text6;
    else if (active == Text6)
        next = Combo1;
    else if (active == Combo1)
        next = Combo4;
    else if (active == Combo4)
        next = Combo2;
    else if (active == Combo2)
        next = at(Cmm1);
    else if (active && active == at(Cmm1))
        next = at(Text1);
    else if (active && active == at(Text1))
        next = at(Text4);
    else if (active && active == at(Text4))
        next = at(Text5);
    else if (active && active == at(Text5))
        next = Ok;
    else if (active == Ok) {
        Ok_Click();
        return;
    } else if (active == Cancel)
        next = Text3;
    // A field that cannot take the focus leaves it where it is.
    if (next && next->isVisible() && next->isEnabled())
        next->setFocus();
}

bool ImpCar::refuse(const QString& text, QWidget* focus) {
    prompt::warning(text);
    if (focus)
        focus->setFocus();
    return false;
}

void ImpCar::Ok_Click() {
    if (Text3->text().isEmpty()) {
        refuse(QStringLiteral("Обязательно заполните название технологической карты."), Text3);
        return;
    }
    if (Text2->text().isEmpty()) {
        refuse(QStringLiteral("Обязательно заполните номер технологической карты."), Text2);
        return;
    }
    const struct {
        QComboBox* combo;
        const char* text;
    } lists[] = {{Combo1, "Обязательно выберите сборник рецептур."},
                 {Combo4, "Обязательно выберите категорию блюд."},
                 {Combo2, "Обязательно выберите вид кулинарной обработки."}};
    for (const auto& list : lists) {
        const auto chosen = chosenData(list.combo);
        if (!chosen || *chosen == -1) {
            refuse(QString::fromUtf8(list.text), list.combo);
            return;
        }
    }
    for (int i = 0; i < TabStrip1->count(); ++i) {
        if (i >= static_cast<int>(Text1.size()) ||
            DecimalText(Text1[static_cast<size_t>(i)]->text()) <= 0) {
            prompt::warning(QStringLiteral("Выход блюда должен быть больше нуля."));
            TabStrip1->setCurrentIndex(i);
            return;
        }
    }
    core::globals().ChangedFlag = -1;
    CardImportParameters& p = cardImportParameters();
    p.CardName = Text3->text();
    p.CardNumber = Text2->text();
    p.RecipeNumber = Text6->text();
    const struct {
        QComboBox* combo;
        QString* name;
        std::int64_t* id;
    } hands[] = {{Combo1, &p.CollectionName, &p.CollectionId},
                 {Combo4, &p.CategoryName, &p.CategoryId},
                 {Combo2, &p.CulinaryKindName, &p.CulinaryKindId}};
    for (const auto& hand : hands) {
        const std::int64_t chosen = *chosenData(hand.combo);
        if (chosen == 0)
            *hand.name = hand.combo->currentText();
        else
            *hand.id = chosen;
    }
    p.Outputs.clear();
    for (int i = 0; i < TabStrip1->count(); ++i) {
        const auto k = static_cast<size_t>(i);
        p.Outputs.push_back({TabStrip1->tabData(i).toLongLong(), DecimalText(Text1[k]->text()),
                             DecimalText(Text4[k]->text()), DecimalText(Text5[k]->text())});
    }
    core::WriteLog(QStringLiteral("Импорт карты XML"));
    accept();
}

void ImpCar::Cancel_Click() {
    reject();
}

} // namespace exchange
