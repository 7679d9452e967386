#pragma once

#include <QString>

namespace db {

// Whether a database file can be used for work here. The engine writes its journal beside
// the file, so the folder must be writable too. A file or folder without any write
// permission counts as read-only even for a user whom the system would let write (the
// administrator): its owner marked it so.
enum class FileAccess {
    Writable,            // the file exists and it and its folder can be written
    Missing,             // no file; the folder exists and can be written
    FolderMissing,       // the folder does not exist
    FolderReadOnly,      // the folder cannot be written
    FileReadOnly,        // the file exists and cannot be written
    CompanionNotRegular, // a file the engine keeps beside it is no regular file
};

FileAccess fileAccess(const QString& path);

// The journal, write-ahead log or shared-memory file beside the database that exists and is
// no regular file (a FIFO, a folder, a device, a symbolic link, also one that leads
// nowhere), empty when there is none. The engine opens them while it opens the database: a
// FIFO there would hold the start for ever, a link would take its writes elsewhere.
QString irregularCompanion(const QString& path);

// The folder of a file path, as the user writes it.
QString folderOf(const QString& path);

} // namespace db
