#pragma once

#include "vb/vberror.h"

namespace db {

// A failure reported by the database engine: its number and its description, which
// callers put into their messages ("... Ошибка: <number> <description>").
class Error : public vb::RuntimeError {
public:
    using vb::RuntimeError::RuntimeError;
};

// Error numbers of our own for failures the engine does not report itself.
namespace errors {
constexpr int NotOpen = 3420;         // object no longer set (no open database)
constexpr int FieldTooLong = 3163;    // the field is too small for the data
constexpr int ExclusiveDenied = 3045; // file already in use
constexpr int NoSuchField = 3265;     // item not found in this collection
} // namespace errors

} // namespace db
