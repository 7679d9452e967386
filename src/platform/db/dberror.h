#pragma once

#include "vb/vberror.h"

namespace db {

// A failure reported by the database layer: its number and its description, which callers
// put into their messages ("... Ошибка: <number> <description>").
//
// Numbers: the engine's own failures are numbered EngineBase + the engine's (extended) result
// code, a range of their own apart from the runtime's numbers (type mismatch 13 is not the
// engine's "disk full" 13); failures the layer finds itself carry the Jet error numbers
// below (3000s), which callers test for.
class Error : public vb::RuntimeError {
public:
    using vb::RuntimeError::RuntimeError;

    // A failure of the engine, by its result code, with the description the program shows.
    static Error fromEngine(int engineCode, const QString& description);

    // The engine's result code, or 0 when the layer found the failure itself.
    int engineCode() const;
    // The file could not be read or written: disk full, input/output error, damaged file,
    // no right to write, not a database. Callers that pass a failure over to go on with
    // neutral values must never pass these over silently.
    bool isStorageFailure() const;
};

namespace errors {
constexpr int EngineBase = 40000;     // + the engine's result code
constexpr int NotOpen = 3420;         // object no longer set (no open database)
constexpr int FieldTooLong = 3163;    // the field is too small for the data
constexpr int ExclusiveDenied = 3045; // file already in use
constexpr int NoSuchField = 3265;     // item not found in this collection
} // namespace errors

} // namespace db
