#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

// Opening files of the data folder and of a user's choice so that nothing hangs on them and
// nothing outside is touched through a link: a file is read only when it is a regular one,
// and what the program writes, clears or unpacks it makes and removes without following a
// link. Reading through a link stays allowed (a kitchen may keep its templates elsewhere).
namespace files {

// A descriptor open for reading on a regular file (a link to one is followed); -1 when the
// file is missing, unreadable or of another kind: a device, a FIFO or a socket is refused at
// once, never waited on.
int openRegularForReading(const QString& path);
// The same into file, which then owns the descriptor; false when refused.
bool openRegular(QFile& file, const QString& path);

// Opens a regular file for appending, made when missing; never through a link, and never a
// FIFO or a device standing at the name.
bool openForAppend(QFile& file, const QString& path);

// A folder worked in through its own handle: its files are listed, made and removed there,
// so that neither a link standing at the folder's name nor one inside it leads anywhere else.
class OwnFolder {
public:
    // The folder at path, made when missing. A link standing at the name is removed as a
    // link (its target untouched) and a real folder made in its place; nothing when the name
    // holds a file of another kind or the folder cannot be made.
    static std::optional<OwnFolder> open(const QString& path);
    OwnFolder(OwnFolder&& other) noexcept;
    OwnFolder& operator=(OwnFolder&&) = delete;
    OwnFolder(const OwnFolder&) = delete;
    ~OwnFolder();

    const QString& path() const { return path_; }
    // The names of the entries that are no folders (files, links, anything else).
    QStringList fileNames() const;
    // Removes an entry that is no folder; a link is removed as a link.
    bool remove(const QString& name) const;
    // A new file of that name open for writing: whatever stands at the name (a file, a link)
    // is removed first, and the file is made without following a link. False when it cannot
    // be made (a folder of that name, a name with a folder in it).
    bool create(const QString& name, QFile& file) const;

private:
    OwnFolder(int fd, const QString& path) : fd_(fd), path_(path) {}
    int fd_ = -1;
    QString path_;
};

} // namespace files
