#include "jettypes.h"

#include <QRegularExpression>

namespace db {

QString declaredType(JetType type, int size) {
    switch (type) {
    case JetType::Boolean:
        return QStringLiteral("BOOLEAN");
    case JetType::Byte:
        return QStringLiteral("TINYINT");
    case JetType::Integer:
        return QStringLiteral("SMALLINT");
    case JetType::Long:
        return QStringLiteral("INTEGER");
    case JetType::Currency:
        return QStringLiteral("DECIMAL(19,4)");
    case JetType::Single:
        return QStringLiteral("FLOAT");
    case JetType::Double:
        return QStringLiteral("DOUBLE");
    case JetType::Date:
        return QStringLiteral("DATETIME");
    case JetType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case JetType::Binary:
    case JetType::LongBinary:
        return QStringLiteral("LONGBLOB");
    case JetType::Memo:
        return QStringLiteral("LONGTEXT");
    }
    return QStringLiteral("LONGTEXT");
}

QString quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString columnDefinition(const QString& name, JetType type, int size, int attributeBits) {
    const QString id = quoteIdentifier(name);
    if (type == JetType::Long && (attributeBits & attributes::AutoIncrField))
        return id + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString def = id + QLatin1Char(' ') + declaredType(type, size);
    switch (type) {
    case JetType::Boolean:
        def += QStringLiteral(" NOT NULL DEFAULT 0");
        break;
    case JetType::Text: {
        const int n = size > 0 ? size : 255;
        // An over-long text is refused, never cut.
        def += QStringLiteral(" COLLATE NOCASE CONSTRAINT %1 CHECK (length(%2) <= %3)")
                   .arg(quoteIdentifier(QStringLiteral("size_") + name), id)
                   .arg(n);
        break;
    }
    case JetType::Memo:
        def += QStringLiteral(" COLLATE NOCASE");
        break;
    default:
        break;
    }
    return def;
}

int jetTypeSize(JetType type) {
    switch (type) {
    case JetType::Boolean:
    case JetType::Byte:
        return 1;
    case JetType::Integer:
        return 2;
    case JetType::Long:
    case JetType::Single:
        return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::Date:
        return 8;
    default:
        return 0;
    }
}

JetType jetTypeFromDeclared(const QString& declared, int* size) {
    const QString t = declared.trimmed().toUpper();
    JetType type = JetType::Memo;
    int textSize = 0;
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    const auto m = varchar.match(t);
    if (m.hasMatch()) {
        type = JetType::Text;
        textSize = m.captured(1).toInt();
    } else if (t == QLatin1String("BOOLEAN")) {
        type = JetType::Boolean;
    } else if (t == QLatin1String("TINYINT")) {
        type = JetType::Byte;
    } else if (t == QLatin1String("SMALLINT")) {
        type = JetType::Integer;
    } else if (t == QLatin1String("INTEGER") || t == QLatin1String("INT")) {
        type = JetType::Long;
    } else if (t.startsWith(QLatin1String("DECIMAL"))) {
        type = JetType::Currency;
    } else if (t == QLatin1String("FLOAT")) {
        type = JetType::Single;
    } else if (t == QLatin1String("DOUBLE")) {
        type = JetType::Double;
    } else if (t == QLatin1String("DATETIME")) {
        type = JetType::Date;
    } else if (t == QLatin1String("LONGBLOB")) {
        type = JetType::LongBinary;
    }
    if (size)
        *size = type == JetType::Text ? textSize : jetTypeSize(type);
    return type;
}

} // namespace db
