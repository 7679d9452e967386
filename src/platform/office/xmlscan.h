#pragma once

#include <QtGlobal>

// A look at XML text before a parser sees it.
namespace office::xml {

// The offset of the first character reference to the character 0 ("&#0;", "&#x00;") outside
// comments, CDATA sections and instructions; -1 when there is none. XML allows no such
// character, and a parser that took it would end the text there without a word.
qsizetype nullCharacterReference(const char* data, qsizetype size);

} // namespace office::xml
