#include "importparameters.h"

namespace exchange {

std::optional<EaterTypeSelection> ComputeEaterTypeSelection(int stayTimeChoice, int shiftChoice) {
    const QString pupils = QStringLiteral("Учащиеся");
    const QString general = QStringLiteral("Общая");
    const QString pupils1 = QStringLiteral("Учащиеся 14-18 лет (1 смена)");
    const QString general1 = QStringLiteral("Общая (1 смена)");
    const QString pupils2 = QStringLiteral("Учащиеся 14-18 лет (2 смена)");
    const QString general2 = QStringLiteral("Общая (2 смена)");
    // The rows are tried in this order; the first that holds applies.
    if (stayTimeChoice == 0 && shiftChoice == 0)
        return EaterTypeSelection{{pupils, 0.225}, {general, 0.225}};
    if (stayTimeChoice == 1 && shiftChoice == 0)
        return EaterTypeSelection{{pupils, 0.55}, {general, 0.55}};
    if (stayTimeChoice == 2)
        return EaterTypeSelection{{pupils, 1}, {general, 1}};
    if (stayTimeChoice == 0 && shiftChoice == 1)
        return EaterTypeSelection{
            {pupils1, 0.225}, {general1, 0.225}, {pupils2, 0.325}, {general2, 0.325}};
    if (stayTimeChoice == 1 && shiftChoice == 1)
        return EaterTypeSelection{
            {pupils1, 0.55}, {general1, 0.55}, {pupils2, 0.45}, {general2, 0.45}};
    return std::nullopt;
}

int RegimeForStayTime(int stayTimeChoice) {
    return stayTimeChoice == 6 ? 1 : 2;
}

} // namespace exchange
