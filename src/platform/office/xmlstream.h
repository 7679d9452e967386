#pragma once

#include <QString>

#include <functional>
#include <string>

struct _xmlTextReader;

// Inside the layer only: an XML part read as a stream of elements through libxml2's pull
// reader, for parts too large to hold as a tree (sheets, shared strings). No DTD is
// allowed, no entity expanded and no network touched; nesting deeper than libxml2's limit
// (256) ends the reading as an error. An empty element (<c/>) gives its end as well, so
// every start has an end.
namespace office {

class XmlStream {
public:
    enum Token { Start, End, Text, Finished, Failed };
    // read fills a buffer and returns the bytes given, 0 at the end, -1 on failure.
    using Source = std::function<int(char* buffer, int size)>;

    explicit XmlStream(Source source);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    Token next();
    // The local name of the current element (without its prefix).
    bool is(const char* localName) const;
    const char* name() const;
    // An attribute of the current start element by local name; nullptr when absent.
    // Valid until the next call of next() or attribute().
    const char* attribute(const char* localName);
    // The text inside the current element (its text children); moves to its end.
    QString text();
    bool failed() const { return failed_; }
    // Whether it failed on one of libxml2's bounds (a text, a name or a value over 10 MB)
    // rather than on damaged XML.
    bool overBound() const { return overBound_; }

private:
    _xmlTextReader* reader_ = nullptr;
    Source source_;
    std::string value_;
    bool pendingEnd_ = false;
    bool failed_ = false;
    bool overBound_ = false;
};

} // namespace office
