#pragma once

#include "savefixture.h"

#include "editors/cardinputs.h"
#include "editors/fieldlayout.h"

#include <QStringList>

// The technological cards and products of a kitchen built by each test: the reference books
// the card and product windows read start empty, and rows are added as a case needs them.
class CardTest : public SaveTest {
protected:
    void SetUp() override;

    std::int64_t vitaminFor(const QString& shortName, bool forCards);
    std::int64_t collection(const QString& name);
    std::int64_t culinary(const QString& name);
    std::int64_t group(const QString& name);
    // A stored card with the collection, processing kind and category given.
    std::int64_t storedCard(const QString& name, const QString& number, std::int64_t category,
                            std::int64_t collectionId, std::int64_t culinaryId,
                            db::Fields more = {});
    std::int64_t line(std::int64_t card, std::int64_t product, double brutto, double netto,
                      db::Fields more = {});
    std::int64_t nestedLine(std::int64_t card, std::int64_t nestedCard, double netto,
                            db::Fields more = {});
    std::int64_t output(std::int64_t card, std::int64_t eaterTypeId, int output1, int output2 = 0,
                        int output3 = 0);

    // The tables the windows build, with the vitamins as they stand.
    static editors::FieldLayout cardFields();
    static editors::FieldLayout productFields();
    static editors::FieldLayout cardEntries();
    static editors::FieldLayout productEntries();

    // The schema of the file: every table, index and view, as sqlite_master lists them.
    QStringList schema();
};
