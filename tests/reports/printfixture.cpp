#include "printfixture.h"

#include "core/statustext.h"
#include "office/documentopener.h"
#include "reports/registerprints.h"
#include "settings/datafolder.h"
#include "support/readableprint.h"
#include "templatecatalog.h"

#include <QDir>
#include <QFile>

void PrintTest::SetUp() {
    BookTest::SetUp();
    QDir().mkpath(settings::dataPath(QStringLiteral("Документы")));
    reports::RegisterPrints();
    core::SetStatusTextSink([this](const QString& text) { m_status << text; });
    m_previousOpener = office::setDocumentOpener([this](const QString& path) {
        m_shown << path;
        return true;
    });
}

void PrintTest::TearDown() {
    // To look at the prints outside the suite (converted to PDF, say), name a folder in
    // SNEDARA_KEEP_PRINTS: each test's documents are copied there.
    const QString keep = qEnvironmentVariable("SNEDARA_KEEP_PRINTS");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        const QDir folder(settings::dataPath(QStringLiteral("Документы")));
        for (const QString& name : documents())
            QFile::copy(folder.filePath(name), QDir(keep).filePath(name));
    }
    core::SetStatusTextSink({});
    office::setDocumentOpener(m_previousOpener);
    BookTest::TearDown();
}

bool PrintTest::writeTemplate(const QString& relativePath) {
    return templates::WriteTemplate(settings::dataPath(QStringLiteral("Шаблоны")), relativePath);
}

QStringList PrintTest::documents() const {
    return QDir(settings::dataPath(QStringLiteral("Документы"))).entryList(QDir::Files, QDir::Name);
}

office::Workbook PrintTest::printed(const QString& fileName) const {
    return ReadablePrint(settings::dataPath(QStringLiteral("Документы/") + fileName));
}

QString PrintTest::documentText(const QString& fileName) const {
    return office::DocxTemplate::open(settings::dataPath(QStringLiteral("Документы/") + fileName))
        .text();
}

reports::ListSnapshot PrintTest::list(const QStringList& captions,
                                      const std::vector<QStringList>& rows,
                                      std::vector<int> selected) {
    reports::ListSnapshot snapshot;
    snapshot.captions = QStringList{QString()} + captions + QStringList{QStringLiteral("id")};
    int key = 0;
    for (const QStringList& row : rows)
        snapshot.rows.push_back(QStringList{QString()} + row + QStringList{QString::number(++key)});
    snapshot.selected = std::move(selected);
    return snapshot;
}
