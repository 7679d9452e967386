#pragma once

#include <QString>

// A look at XML text before a parser sees it.
namespace office::xml {

// The offset of the first character reference to the character 0 ("&#0;", "&#x00;") outside
// comments, CDATA sections and instructions; -1 when there is none. XML allows no such
// character, and a parser that took it would end the text there without a word.
qsizetype nullCharacterReference(const char* data, qsizetype size);

// Whether decoded UTF-16 holds half of a surrogate pair standing alone: the decoder passes
// it on, and turned into UTF-8 it would become another character without a word.
bool hasLoneSurrogate(const QString& text);

} // namespace office::xml
