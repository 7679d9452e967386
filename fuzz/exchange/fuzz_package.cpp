// Feeds bytes to the package reader without a database: as an archive (first byte with its
// high bit set) to the unpacking with its checks of names and sizes and then to the loading
// of every package file it leaves, or as one XML file straight to the loading. Every loaded
// file is walked as the readers walk it: paths and the search by path, texts, the finders
// by name and position, and every text turned into every kind of field value.
#include "exchange/fieldvalues.h"
#include "exchange/packagefiles.h"
#include "exchange/xmlaccess.h"
#include "prompt/scriptedprompt.h"
#include "settings/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Fixture {
    Fixture() {
        static int argc = 1;
        static char name[] = "fuzz_package";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        prompt::install(std::make_unique<prompt::ScriptedPrompt>());
        settings::setDataFolder(folder.path());
        archive = QDir(folder.path()).filePath(QStringLiteral("пакет.zip"));
    }
    QCoreApplication* app;
    QTemporaryDir folder;
    QString archive;
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

// The names the readers look for below an item.
const char* const kFieldNames[] = {"pname",  "ename",  "shname", "vname",  "name", "rejim",
                                   "sanpin", "isCard", "netto",  "brutto", "time", "koef"};

void readValues(const QString& text) {
    for (db::JetType type : {db::JetType::Text, db::JetType::Boolean, db::JetType::Date,
                             db::JetType::Long, db::JetType::Integer, db::JetType::Byte,
                             db::JetType::Single, db::JetType::Double, db::JetType::Currency}) {
        db::ColumnInfo column;
        column.type = type;
        (void)exchange::ConvertText(column, text);
    }
    (void)exchange::DecimalText(text);
    (void)exchange::LeadingNumber(text);
    (void)exchange::FlagText(text);
    (void)exchange::TruthValue(text);
    (void)exchange::NotFiniteNumber(text);
}

// Walks the first nodes of the document as the readers would, checking what must hold.
void walk(const exchange::XmlDocument& document) {
    const pugi::xml_node root = document.root();
    (void)exchange::NodeText(root.first_child());
    (void)exchange::SelectFirst(document, QStringLiteral("entities"), QStringLiteral("replaces"));
    for (const char* name : kFieldNames)
        (void)exchange::DescendantText(document.document(), QString::fromLatin1(name));
    int budget = 300;
    for (pugi::xml_node n = root; n && budget-- > 0;) {
        readValues(exchange::NodeText(n));
        if (exchange::IsElement(n)) {
            const QString path = exchange::XmlNodePath(n);
            // An element's own path always finds an element, searched from the root.
            const bool plain = !path.isEmpty() && !path.contains(QLatin1Char('@')) &&
                               path.count(QLatin1Char('/')) < 64;
            if (plain && !exchange::XmlFindElement(root, path))
                std::abort();
            const pugi::xml_attribute a = n.first_attribute();
            const QString attribute = a ? QString::fromUtf8(a.name()) : QString();
            if (plain && !attribute.isEmpty() && !attribute.contains(QLatin1Char('/')) &&
                !exchange::XmlFindElement(root, path + QStringLiteral("/@") + attribute))
                std::abort();
            (void)exchange::ChildAt(n, 1);
            (void)exchange::ChildElementAt(n, 1);
            (void)exchange::LocalName(n);
            (void)exchange::XmlHasAttributes(n);
        }
        // The next node of the root's subtree in document order.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        n = (n && n != root) ? n.next_sibling() : pugi::xml_node();
    }
}

void readAsArchive(const QByteArray& bytes) {
    QFile file(fixture().archive);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    file.close();
    if (!exchange::UnzipToTemp(fixture().archive))
        return;
    // The norms file is chosen by its content: every candidate is loaded.
    (void)exchange::FindXmlFile(exchange::NormsFilePart, QString(), QStringLiteral("1"));
    const QDir temp(exchange::TempFolderPath());
    for (const QString& name : temp.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        exchange::XmlDocument document;
        if (!exchange::LoadXmlFile(temp.filePath(name), document))
            walk(document);
    }
}

void readAsFile(const QByteArray& bytes) {
    exchange::XmlDocument document;
    if (!exchange::LoadXmlBytes(bytes, QStringLiteral("Сборник.xml"), document))
        walk(document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    fixture();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    if (data[0] & 0x80)
        readAsArchive(bytes);
    else
        readAsFile(bytes);
    static_cast<prompt::ScriptedPrompt&>(prompt::current()).clear();
    return 0;
}
