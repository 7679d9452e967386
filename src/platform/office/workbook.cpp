#include "office/workbook.h"

#include "office/officeerror.h"
#include "office/workbookreader.h"
#include "office/workbookwriter.h"

namespace office {

Workbook::Workbook() : styles_(std::make_shared<StylePool>()) {
    addSheet(QStringLiteral("Лист1"));
}

Workbook::Workbook(Workbook&& other) noexcept
    : styles_(std::move(other.styles_)), sheets_(std::move(other.sheets_)), active_(other.active_) {
    adopt();
}

Workbook& Workbook::operator=(Workbook&& other) noexcept {
    styles_ = std::move(other.styles_);
    sheets_ = std::move(other.sheets_);
    active_ = other.active_;
    adopt();
    return *this;
}

Workbook::~Workbook() = default;

void Workbook::adopt() {
    for (auto& s : sheets_)
        s->book_ = this;
}

Workbook Workbook::open(const QString& path) {
    return WorkbookReader::read(path);
}

Sheet& Workbook::sheet(int index) {
    if (index < 0 || index >= sheetCount())
        throw OfficeError(QStringLiteral("В книге нет листа с номером %1.").arg(index + 1));
    return *sheets_[index];
}

const Sheet& Workbook::sheet(int index) const {
    return const_cast<Workbook*>(this)->sheet(index);
}

Sheet* Workbook::findSheet(const QString& name) {
    const int i = indexOf(name);
    return i < 0 ? nullptr : sheets_[i].get();
}

int Workbook::indexOf(const QString& name) const {
    for (int i = 0; i < sheetCount(); ++i) {
        if (sheets_[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Workbook::checkSheetName(const QString& name, const Sheet* renamed) const {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    bool bad = name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\'');
    for (QChar ch : name)
        bad = bad || forbidden.contains(ch);
    if (bad)
        throw OfficeError(QStringLiteral("Недопустимое имя листа \"%1\".").arg(name));
    const int i = indexOf(name);
    if (i >= 0 && sheets_[i].get() != renamed)
        throw OfficeError(QStringLiteral("Лист с именем \"%1\" уже есть в книге.").arg(name));
}

Sheet& Workbook::addSheet(const QString& name, int position) {
    checkSheetName(name, nullptr);
    std::unique_ptr<Sheet> s(new Sheet(name, this, styles_));
    if (position < 0 || position > sheetCount())
        position = sheetCount();
    if (!sheets_.empty() && position <= active_)
        ++active_;
    sheets_.insert(sheets_.begin() + position, std::move(s));
    return *sheets_[position];
}

Sheet& Workbook::copySheet(int index, const QString& newName, int position) {
    const Sheet& source = sheet(index);
    checkSheetName(newName, nullptr);
    std::unique_ptr<Sheet> s(new Sheet(source));
    s->name_ = newName;
    s->coverIndex_.reset();
    if (position < 0 || position > sheetCount())
        position = sheetCount();
    if (position <= active_)
        ++active_;
    sheets_.insert(sheets_.begin() + position, std::move(s));
    return *sheets_[position];
}

void Workbook::removeSheet(int index) {
    sheet(index);
    if (sheetCount() == 1)
        throw OfficeError(QStringLiteral("Нельзя удалить единственный лист книги."));
    sheets_.erase(sheets_.begin() + index);
    if (active_ > index || active_ >= sheetCount())
        active_ = std::max(0, active_ - 1);
}

void Workbook::setActiveSheet(int index) {
    sheet(index);
    active_ = index;
}

void Workbook::save(const QString& path) {
    XlsxWriter::save(*this, path);
}

} // namespace office
