// The templates of the stock documents (receipt, expense, write-off, order).
#include "templatecatalog.h"

namespace templates {

std::vector<TemplateFile> StockDocumentTemplates() {
    return {};
}

} // namespace templates
