/*
 * Owns a book's sheets through unique pointers, alongside a style pool shared with them and a
 * calculation engine bound to the book. Each sheet points back to its book, so the move operations
 * call adopt to re-point the sheets and rebind the engine. Sheet names are unique regardless of
 * case and are checked on every add and copy. The active index is adjusted on each insert and
 * removal so that it keeps its sheet. forEachFormula reaches the formulas of all cells and defined
 * names, which removeSheet uses, along with the structural edits that pass through the book.
 */
#include "office/workbook.h"

#include "office/calcengine.h"
#include "office/officeerror.h"
#include "office/workbookreader.h"
#include "office/workbookwriter.h"

#include <QFileInfo>

namespace office {

Workbook::Workbook()
    : styles_(std::make_shared<StylePool>()), calc_(std::make_unique<CalcEngine>(*this)) {
    // A new book starts with one sheet, so the rule in removeSheet that a book never runs out of
    // sheets holds from the start.
    addSheet(QStringLiteral("Лист1"));
}

Workbook::Workbook(Workbook&& o) noexcept
    : styles_(std::move(o.styles_)), sheets_(std::move(o.sheets_)), names_(std::move(o.names_)),
      active_(o.active_), nextId_(o.nextId_), generation_(o.generation_), calc_(std::move(o.calc_)),
      fileName_(std::move(o.fileName_)), lost_(std::move(o.lost_)) {
    adopt();
}

Workbook& Workbook::operator=(Workbook&& o) noexcept {
    styles_ = std::move(o.styles_);
    sheets_ = std::move(o.sheets_);
    names_ = std::move(o.names_);
    active_ = o.active_;
    nextId_ = o.nextId_;
    generation_ = o.generation_;
    calc_ = std::move(o.calc_);
    fileName_ = std::move(o.fileName_);
    lost_ = std::move(o.lost_);
    adopt();
    return *this;
}

Workbook::~Workbook() = default;

// The moved sheets still point to the old book until they are re-pointed here.
void Workbook::adopt() {
    for (auto& s : sheets_)
        s->book_ = this;
    if (calc_)
        calc_->rebind(*this);
}

Workbook Workbook::open(const QString& path) {
    return WorkbookReader::read(path);
}

Sheet& Workbook::sheet(int index) {
    if (index < 0 || index >= sheetCount())
        throw OfficeError(
            aboutFile(fileName_, QStringLiteral("В книге нет листа с номером %1.").arg(index + 1)));
    return *sheets_[index];
}

const Sheet& Workbook::sheet(int index) const {
    // The const version delegates so that both share one range check and error.
    return const_cast<Workbook*>(this)->sheet(index);
}

Sheet* Workbook::findSheet(const QString& name) {
    const int i = indexOf(name);
    return i < 0 ? nullptr : sheets_[i].get();
}

int Workbook::indexOf(const QString& name) const {
    for (int i = 0; i < sheetCount(); ++i) {
        // Names are matched without regard to case, so "лист1" finds "Лист1"; -1 means there is no
        // such sheet.
        if (sheets_[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Sheet* Workbook::sheetById(int id) const {
    for (const auto& s : sheets_) {
        if (s->id() == id)
            return s.get();
    }
    return nullptr;
}

int Workbook::sheetId(const QString& name) const {
    const int i = indexOf(name);
    // 0 stands for an unknown name; copyRange depends on this when it moves references between
    // books.
    return i < 0 ? 0 : sheets_[i]->id();
}

QString Workbook::sheetName(int id) const {
    const Sheet* s = sheetById(id);
    return s ? s->name() : QString();
}

void Workbook::checkSheetName(const QString& name, const Sheet* renamed) const {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // A name is rejected when it is empty, longer than 31 UTF-16 units, starts or ends with an
    // apostrophe, or holds a forbidden or control character.
    bool bad = name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\'');
    for (QChar ch : name)
        bad = bad || forbidden.contains(ch) || ch.category() == QChar::Other_Control;
    if (bad)
        throw OfficeError(
            aboutFile(fileName_, QStringLiteral("Недопустимое имя листа \"%1\".").arg(name)));
    const int i = indexOf(name);
    // renamed lets a sheet keep its own name, including a change of case only.
    if (i >= 0 && sheets_[i].get() != renamed)
        throw OfficeError(aboutFile(
            fileName_, QStringLiteral("Лист с именем \"%1\" уже есть в книге.").arg(name)));
}

Sheet& Workbook::addSheet(const QString& name, int position) {
    checkSheetName(name, nullptr);
    std::unique_ptr<Sheet> s(new Sheet(name, nextId_++, this, styles_));
    // A position out of range appends the sheet at the end.
    if (position < 0 || position > sheetCount())
        position = sheetCount();
    // The active index moves up when a sheet goes in at or before it, so the same sheet stays
    // active; the very first sheet leaves it at 0.
    if (!sheets_.empty() && position <= active_)
        ++active_;
    sheets_.insert(sheets_.begin() + position, std::move(s));
    touch();
    return *sheets_[position];
}

Sheet& Workbook::copySheet(int index, const QString& newName, int position) {
    const Sheet& source = sheet(index);
    checkSheetName(newName, nullptr);
    std::unique_ptr<Sheet> s(new Sheet(source, nextId_++));
    s->name_ = newName;
    if (position < 0 || position > sheetCount())
        position = sheetCount();
    if (position <= active_)
        ++active_;
    sheets_.insert(sheets_.begin() + position, std::move(s));
    touch();
    return *sheets_[position];
}

void Workbook::removeSheet(int index) {
    // sheet(index) checks the index before the last-sheet rule is applied.
    const int id = sheet(index).id();
    if (sheetCount() == 1)
        throw OfficeError(
            aboutFile(fileName_, QStringLiteral("Нельзя удалить единственный лист книги.")));
    sheets_.erase(sheets_.begin() + index);
    // A later active sheet steps back one place. With three sheets, removing the active third
    // makes the second active; removing the active second leaves index 1, now the former third.
    if (active_ > index || active_ >= sheetCount())
        active_ = std::max(0, active_ - 1);
    // Defined names that belong to the removed sheet go with it, and formulas are told which id
    // disappeared.
    std::erase_if(names_, [&](const DefinedName& n) { return n.sheet == id; });
    forEachFormula([&](Formula& f, int) { f.sheetRemoved(id); });
    touch();
}

void Workbook::setActiveSheet(int index) {
    // Called only for its range check, which throws before active_ changes.
    sheet(index);
    active_ = index;
}

void Workbook::save(const QString& path) {
    XlsxWriter::save(*this, path);
    // Only the file name part is kept, for error messages.
    fileName_ = QFileInfo(path).fileName();
}

void Workbook::noteLost(const QString& what) {
    if (!lost_.contains(what))
        lost_.append(what);
}

bool Workbook::needsRecalculation() const {
    for (const auto& s : sheets_) {
        for (const Sheet::Row& r : s->rows()) {
            for (const Sheet::Cell& c : r.cells) {
                if (c.formula && !c.formula->isComputable() && !c.formula->toA1().isEmpty())
                    return true;
            }
        }
    }
    return false;
}

void Workbook::forEachFormula(const std::function<void(Formula&, int)>& f) {
    for (auto& s : sheets_) {
        for (Sheet::Row& r : s->rows_) {
            for (Sheet::Cell& c : r.cells) {
                // Opaque formulas are skipped; defined names are passed with owner 0 because they
                // belong to no sheet.
                if (c.formula && !c.formula->isOpaque())
                    f(*c.formula, s->id());
            }
        }
    }
    for (DefinedName& n : names_) {
        if (!n.refersTo.isOpaque())
            f(n.refersTo, 0);
    }
}

} // namespace office
