// The templates of the menu-requirement and the day's menus.
#include "templatecatalog.h"

namespace templates {

std::vector<TemplateFile> MenuRequirementTemplates() {
    return {};
}

} // namespace templates
