#pragma once

#include "templatecatalog.h"

#include <vector>

namespace templates {

// The seven HACCP documents, as .docx under "Шаблоны ХАССП", with the markers "<ДОО>",
// "<ФИОЗавДОО>" and "<ДатаТек>" in the body and in text boxes.
std::vector<TemplateFile> HaccpTemplates();

} // namespace templates
