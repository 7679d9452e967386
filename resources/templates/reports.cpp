// The templates of the reference books, journals, cards, plan-menus and HACCP documents.
#include "templatecatalog.h"

namespace templates {

std::vector<TemplateFile> ReportTemplates() {
    return {};
}

} // namespace templates
