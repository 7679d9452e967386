// Finding elements of a loaded package file. Every walk here is iterative or bounded by a
// path's length, so that a deeply nested file cannot exhaust the stack.
#include "xmlaccess.h"

#include "packagebounds.h"

#include <QStringList>

namespace exchange {

[[noreturn]] void RefuseOverlongText(const pugi::xml_node& element); // xmlload.cpp

namespace {

QString text(const char* s) {
    return QString::fromUtf8(s);
}

// The next node after `node` in document order within the subtree of `top`, descending
// into children first; a null node at the end.
pugi::xml_node nextInSubtree(pugi::xml_node node, const pugi::xml_node& top) {
    if (node.first_child())
        return node.first_child();
    while (node && node != top) {
        if (node.next_sibling())
            return node.next_sibling();
        node = node.parent();
    }
    return {};
}

bool nameIs(const pugi::xml_node& node, const QByteArray& name) {
    return node.type() == pugi::node_element && name == node.name();
}

// Matches the remaining steps below `node`, children in document order, each step one level.
pugi::xml_node matchSteps(const pugi::xml_node& node, const QList<QByteArray>& steps, int next,
                          const QByteArray& attribute) {
    if (next == steps.size()) {
        if (attribute.isEmpty() || node.attribute(attribute.constData()))
            return node;
        return {};
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (!nameIs(child, steps[next]))
            continue;
        if (pugi::xml_node found = matchSteps(child, steps, next + 1, attribute))
            return found;
    }
    return {};
}

} // namespace

bool IsElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element;
}

QString NodeName(const pugi::xml_node& node) {
    return text(node.name());
}

QString LocalName(const pugi::xml_node& node) {
    const QString name = NodeName(node);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

QString NodeText(const pugi::xml_node& node) {
    switch (node.type()) {
    case pugi::node_element:
    case pugi::node_document: {
        // Measured as it grows: a value spread over child elements is refused at its bound,
        // before its pieces are gathered.
        QByteArray out;
        qsizetype chars = 0;
        for (pugi::xml_node n = node.first_child(); n; n = nextInSubtree(n, node)) {
            if (n.type() != pugi::node_pcdata && n.type() != pugi::node_cdata)
                continue;
            chars += bounds::utf8Chars(n.value());
            if (chars > bounds::kMaxValueChars)
                RefuseOverlongText(node);
            out += n.value();
        }
        return QString::fromUtf8(out);
    }
    case pugi::node_null:
        return {};
    default:
        return text(node.value());
    }
}

QString XmlNodePath(const pugi::xml_node& node) {
    if (!node || node.type() == pugi::node_document)
        return {};
    QStringList names{NodeName(node)};
    pugi::xml_node current = node;
    for (int steps = 0;; ++steps) {
        const pugi::xml_node parent = current.parent();
        if (!parent || parent.type() != pugi::node_element)
            break;
        if (steps >= 2000)
            return {};
        names.prepend(NodeName(parent));
        current = parent;
    }
    return names.join(QLatin1Char('/'));
}

pugi::xml_node XmlFindElement(const pugi::xml_node& node, const QString& path) {
    if (!IsElement(node) || path.isEmpty())
        return {};
    QString elementPath = path;
    QByteArray attribute;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = path.mid(slash + 1);
    if (last.startsWith(QLatin1Char('@'))) {
        attribute = last.mid(1).toUtf8();
        elementPath = slash < 0 ? QString() : path.left(slash);
        if (attribute.isEmpty() || elementPath.isEmpty())
            return {};
    }
    // Only the node's own subtree can match: the path must run through the node.
    const QString own = XmlNodePath(node);
    if (own.isEmpty())
        return {};
    if (elementPath == own)
        return (attribute.isEmpty() || node.attribute(attribute.constData())) ? node
                                                                              : pugi::xml_node();
    if (!elementPath.startsWith(own + QLatin1Char('/')))
        return {};
    QList<QByteArray> steps;
    for (const QString& step : elementPath.mid(own.size() + 1).split(QLatin1Char('/')))
        steps << step.toUtf8();
    return matchSteps(node, steps, 0, attribute);
}

bool XmlHasAttributes(const pugi::xml_node& node) {
    return static_cast<bool>(node.first_attribute());
}

pugi::xml_node FirstDescendant(const pugi::xml_node& node, const QString& name) {
    const QByteArray wanted = name.toUtf8();
    for (pugi::xml_node n = node.first_child(); n; n = nextInSubtree(n, node))
        if (nameIs(n, wanted))
            return n;
    return {};
}

std::optional<QString> DescendantText(const pugi::xml_node& node, const QString& name) {
    const pugi::xml_node found = FirstDescendant(node, name);
    if (!found)
        return std::nullopt;
    return NodeText(found);
}

pugi::xml_node SelectFirst(const XmlDocument& document, const QString& parent,
                           const QString& name) {
    const QByteArray wantedParent = parent.toUtf8();
    const QByteArray wanted = name.toUtf8();
    const pugi::xml_node top = document.document();
    for (pugi::xml_node n = top.first_child(); n; n = nextInSubtree(n, top))
        if (nameIs(n, wanted) && nameIs(n.parent(), wantedParent))
            return n;
    return {};
}

pugi::xml_node ChildAt(const pugi::xml_node& node, int position) {
    pugi::xml_node child = node.first_child();
    for (int i = 0; child && i < position; ++i)
        child = child.next_sibling();
    return position < 0 ? pugi::xml_node() : child;
}

pugi::xml_node ChildElementAt(const pugi::xml_node& node, int position) {
    int i = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (!IsElement(child))
            continue;
        if (i++ == position)
            return child;
    }
    return {};
}

} // namespace exchange
