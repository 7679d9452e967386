#include "cardimport.h"

#include "packagefiles.h"
#include "readers.h"
#include "referenceimport.h"

#include "db/dberror.h"
#include "db/schemainfo.h"
#include "db/transaction.h"
#include "prompt/prompt.h"

#include <QFileInfo>

namespace exchange {

namespace {

// The collection file to read: the file itself, or the one a package holds; "" after the
// message when there is none.
QString collectionFileOf(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) != 0)
        return path;
    if (!UnzipToTemp(path))
        return QString();
    const QString collection = FindXmlFile(CollectionFilePart);
    if (collection.isEmpty())
        prompt::warning(importmessages::NoCollectionFile +
                        QStringLiteral(" Технологические карты не импортированы."));
    return collection;
}

void importCards(db::Database& database, const QString& path, const CardHeaderConfirmation& confirm,
                 CardFileImport& result);

// Why the file did not take a card: its name longer than the card's name column holds,
// told with that length, or else the file's refusal.
QString cardRefused(db::Database& database, const QString& cardName) {
    int limit = 0;
    for (const db::ColumnInfo& column : db::tableColumns(database, QStringLiteral("card_recipes")))
        if (column.name.compare(QLatin1String("cname"), Qt::CaseInsensitive) == 0 &&
            column.type == db::JetType::Text)
            limit = column.size;
    if (limit > 0 && cardName.size() > limit)
        return QStringLiteral("Технологическая карта \"%1…\" не записана: ее наименование "
                              "слишком длинное (%2 символов, допускается не более %3).")
            .arg(cardName.left(60))
            .arg(cardName.size())
            .arg(limit);
    return QStringLiteral("Технологическая карта \"%1\" не записана: база данных ее не приняла.")
        .arg(cardName);
}

} // namespace

CardFileImport ImportCardsFromFile(db::Database& database, const QString& path,
                                   const CardHeaderConfirmation& confirm) {
    CardFileImport result;
    try {
        importCards(database, path, confirm, result);
    } catch (const ValueTooLong& e) {
        // Found as the cards are read: those written before it stay, each whole.
        prompt::warning(FormatErrorText(e.error()));
        if (!result.cards.empty())
            prompt::information(
                cardimportmessages::Imported(static_cast<int>(result.cards.size())));
    }
    return result;
}

namespace {

void importCards(db::Database& database, const QString& path, const CardHeaderConfirmation& confirm,
                 CardFileImport& result) {
    using namespace importmessages;
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        prompt::warning(FileNotFound);
        return;
    }
    // Every card gets its outputs per type of eaters.
    if (!database.queryFirst(QStringLiteral("SELECT 1 AS one FROM type_eating"))) {
        prompt::warning(cardimportmessages::NoEaterTypes);
        return;
    }
    const QString collection = collectionFileOf(path);
    if (collection.isEmpty())
        return;
    const auto document = LoadEntitiesFile(collection, NoCardBooks);
    if (!document)
        return;

    NoProgress progress;
    ImportRun run(database, ImportParameters{}, progress);
    const std::vector<pugi::xml_node> nodes = ScanRecipes(run, document->root());
    if (run.RecipeList.empty()) {
        prompt::information(NoRecipes);
        return;
    }
    result.read = true;
    const RecipeOrder order = OrderOfImport(run.RecipeList);
    std::vector<size_t> positions = order.firstPass;
    positions.insert(positions.end(), order.secondPass.begin(), order.secondPass.end());
    for (size_t n = 0; n < positions.size(); ++n) {
        const size_t at = positions[n];
        const std::optional<CardImportParameters> header = confirm(nodes[at]);
        if (!header) {
            ++result.passedOver;
            if (n + 1 < positions.size() && !prompt::ask(cardimportmessages::GoOn))
                break;
            continue;
        }
        try {
            db::Transaction transaction(database);
            std::int64_t cardId = 0;
            ImportTechCardsXml(run, nodes[at], static_cast<int>(at), cardId, &*header);
            if (cardId != 0) {
                transaction.commit();
                result.cards.push_back(cardId);
            } else {
                prompt::warning(cardRefused(database, header->CardName));
            }
        } catch (const db::Error& e) {
            prompt::critical(QStringLiteral("Не удалось импортировать технологическую карту "
                                            "\"%1\". Ошибка: %2 %3. Изменения по этой карте "
                                            "отменены.")
                                 .arg(header->CardName)
                                 .arg(e.number())
                                 .arg(e.description()));
            break;
        }
    }
    prompt::information(cardimportmessages::Imported(static_cast<int>(result.cards.size())));
}

} // namespace

} // namespace exchange
